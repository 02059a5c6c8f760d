// The driving situations of a car whose engine sound is synthesised rather
// than read from physics: debounced threshold detectors over steering,
// acceleration and throttle, and the small state machine they drive.
#pragma once

#include "core/tune/Average.h"

class SFXCTL_Physics;

// Fires when its averaged input stays past a threshold for a sustain time,
// or at once past an auto-trigger level; the sign flips the comparisons.
class SndAITrigger {
public:
    SndAITrigger();
    void Initialize(int samples);
    void BeginTrigger();
    void EndTrigger();
    void Update(float value, float dt);

    float m_fThreshold;
    float m_fAutoTrigger;
    float t_fSustain;
    float t_TriggerLength;
    float fSign;
    Average AvgMonitor;
    bool bTrigger;
    float CurSustain;
    float CurTriggerLength;
    float CurValue;
};

enum SND_AI_STATE {
    SND_AI_STATE_UNKNOWN = 0,
    SND_AI_STATE_PRERACE = 1,
    SND_AI_STATE_IDLE = 2,
    SND_AI_STATE_ACCEL = 3,
    SND_AI_STATE_DECEL = 4,
    SND_AI_STATE_CORNER_LEFT = 5,
    SND_AI_STATE_CORNER_RIGHT = 6,
};

class SndAIStateManager {
public:
    void Initialize(SFXCTL_Physics* ctl);
    void Update(float dt);
    void UpdateState(float dt);
    void SwitchState(SND_AI_STATE s);

    SndAITrigger SteeringMonitorLeft;
    SndAITrigger SteeringMonitorRight;
    SndAITrigger AccelMonitor;
    SndAITrigger DeccelMonitor;
    SndAITrigger ThrottleMonitor;
    SFXCTL_Physics* m_pPhysicsCTL = nullptr;
    SND_AI_STATE CurState = SND_AI_STATE_UNKNOWN;
    SND_AI_STATE PrevState = SND_AI_STATE_UNKNOWN;
    bool bTransition = false;
    float m_tLastSwitch = 0.0f;
};
