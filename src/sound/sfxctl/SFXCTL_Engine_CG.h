// The controller of a car's engine sound: the audible, visual and granular
// RPM, torque, volume, distance filter, redline factors and the engine's
// mixer inputs, from physics and the shift and throttle-stab controllers.
#pragma once

#include "core/Timer.h"
#include "core/math/bVector.h"
#include "core/tune/Average.h"
#include "events/Dudaza.h"
#include "sound/sfxctl/SFXCTL.h"
#include "sound/sfxctl/ZubSndUtil.h"

// Keeps the state of a car's engine sound from one update to the next and declares the steps that
// renew it. The RPM and torque setters store some history beside the new value, and the clutch
// flag caches the answer of a const query. Both message handlers are const as well. The RPM,
// torque, volume, redline and LFO steps are virtual, so a derived class can replace one and keep
// the rest.
class SFXCTL_Physics;
class SFXCTL_Shifting;
class SFXCTL_AccelTrans;
class SFXCTL_3DCarPos;
class Zub_CarState;
struct MNotifyVehicleDestroyed;
struct MCountdownDone;

class SFXCTL_Engine_CG : public SFXCTL {
public:
    // Frames between compression bumps while cruising: the least, and the random span above it.
    static constexpr int MIN_NUM_FRAME_BETWEEN_COMPRESS = 60;
    // Used as a span on top of the least value, this lets a wait approach 60 + 150 = 210 frames
    // rather than end at 150.
    static constexpr int MAX_NUM_FRAME_BETWEEN_COMPRESS = 150;
    // On the 1000 to 10000 scale that the physics controller publishes, 9800 corresponds to an RPM
    // fraction of 8800 / 9000, about 0.98.
    static constexpr float kRedlineRPM = 9800.0f;
    static constexpr int MaxLPF = 24000;

    SFXCTL_Engine_CG();
    ~SFXCTL_Engine_CG() override;
    const TypeInfo* GetTypeInfo() const override { return &s_TypeInfo; }
    const char* GetTypeName() const override { return s_TypeInfo.typeName; }
    int GetController(int i) override;
    void AttachController(SFXCTL* controller) override;
    void InitSFX() override;
    void UpdateParams(float dt) override;
    void UpdateMixerOutputs() override;
    virtual void UpdateRPM(float dt);
    virtual void UpdateTorque(float dt);
    virtual void UpdateVolume(float dt);
    virtual void UpdateRedlining(float dt);
    virtual void UpdateEngineLFO_FX(float dt);

    void MsgCountdownDone(const MCountdownDone&) const;
    void MessageVehicleDestroyed(const MNotifyVehicleDestroyed& m) const;
    bool ShouldTurnOnClutch() const;
    // Until the next call bClutchStateOn keeps the old answer, even if the conditions behind the
    // query have changed since.
    void UpdateClutchState() { bClutchStateOn = ShouldTurnOnClutch(); }
    void SetEngRPM(float r)
    {
        // The old value has to be saved first; in the other order both fields would hold r and the
        // change between them would be lost. A second call in the same frame makes m_fPrevRPM a
        // value from that frame, not from the one before.
        m_fPrevRPM = m_fEng_RPM;
        m_fEng_RPM = r;
    }
    void SetEngTorque(float t)
    {
        m_fEng_Trq = t;
        // A step from 0 to 100 gives 5 after one call and 9.75 after two. The weights apply per
        // call and not per second, so more calls a second make the smoothed torque follow faster.
        m_fSmoothedEng_Trq = 0.95f * m_fSmoothedEng_Trq + 0.05f * t;
    }
    void UpdateCompression(float dt);
    void UpdateFilterFX();
    void UpdateDeltaRPM(float dt);
    void UpdateTPos(float dt);

    static TypeInfo s_TypeInfo;
    static SndBase* CreateObject(unsigned int allocator) { return CreateSndObject<SFXCTL_Engine_CG>(allocator); }

    // The four controller pointers start out null, so code that can run before they are set has to
    // test them.
    SFXCTL_Physics* m_pPhysicsCtl = nullptr;
    SFXCTL_Shifting* m_pShiftCtl = nullptr;
    SFXCTL_AccelTrans* m_pAccelTransitionCtl = nullptr;
    SFXCTL_3DCarPos* m_p3DCarPosCtl = nullptr;
    float mfPrevSlickoScaledRPM = 0.0f;
    float mfDeltaRpm = 0.0f;
    cInterpLine m_InterpolatedDeltaRpm1;
    cInterpLine m_InterpolatedDeltaRpm2;
    bVector3 vCarPos = {0.0f, 0.0f, 0.0f};
    cInterpLine m_InterpolatedTorque;
    Average m_VisRpmAvg;
    cInterpLine m_InterpolatedPhysRpm;
    cInterpLine m_InterpolatedThrottlePos;
    // Changed by the countdown's message, which the bus hands over as const.
    mutable float tMergeWithPhysicsOffStart = 0.0f;
    mutable bool bPreRace = false;
    float m_fVisualRpm = 0.0f;
    float mtSteadyDuration = 0.0f;
    unsigned short mSteadyFrameCnt = 0;
    float m_fEngineVol = 0.0f;
    bool bIsRedlining = false;
    bool bWasRedlining = false;
    cInterpLine RedLineSampFactor;
    cInterpLine RedLineEngFactor;
    bool bRedliningBounce = false;
    float RedlineingVisualOffset = 0.0f;
    float m_fEng_RPM = 0.0f;
    float m_fPrevRPM = 0.0f;
    float m_fRpmRatio = 0.0f;
    float m_fSlickoRpm = 0.0f;
    float m_fEng_Trq = 0.0f;
    float m_fSmoothedEng_Trq = 0.0f;
    int m_Rotation = 0;
    bool m_bIsEngineBlown = false;
    int m_DistanceFltr = 0;
    bool bClutchStateOn = false;
    float m_VOL_LFO = 0.0f, m_RPM_LFO = 0.0f, m_TRQ_LFO = 0.0f;
    // In 16 unsigned bits a sum past 65535 wraps round to the low end; a wider type would lose
    // that wrap.
    unsigned short m_aglRPM_LFO = 0, m_aglTRQ_LFO = 0, m_aglVOL_LFO = 0;
    Timer mLastNonIdleTime;
    bool bPlayCompression = true;
    cPathLine m_ComppressionRPM;
    Dudaza::HHANDLER mmsgMVehicleDestroyed;
    Dudaza::HHANDLER mmsgMCoundown;

private:
    Zub_CarState* Car() const;
    bool ShiftActive() const;
    bool AccelTransRunning() const;
};
