// A voice of the audio core: what the system's voice lists and the load
// balancer read and call.
// Interim: only the fields and operations the system and the balancer use;
// a voice has no plug-ins yet, so pausing one pauses no plug-in timers.
#pragma once

#include <cstddef>
#include <cstdint>

#include "audio/core/CpuLoadBalancer.h"
#include "audio/core/List.h"

namespace qv { namespace audio { namespace core {

enum ExpelReason : uint32_t {
    EXPELREASON_NOTEXPELLED = 0,
    EXPELREASON_ERROR = 1,
    EXPELREASON_CPULIMIT = 2,
    EXPELREASON_PLAYBACKOVER = 3,
    EXPELREASON_HWVOICEDROPPED = 4,
};

// Which system list holds a voice.
enum VoiceHome : uint8_t {
    VOICEHOME_ACTIVE = 0,
    VOICEHOME_EXPELLING = 1,
    VOICEHOME_EXPELLED = 2,
    VOICEHOME_PAUSING = 3,
    VOICEHOME_PAUSED = 4,
    VOICEHOME_UNPAUSING = 5,
};

class System;

class Voice {
public:
    // The voice whose list link this is.
    static Voice* FromNode(ListDNode* node)
    {
        return reinterpret_cast<Voice*>(reinterpret_cast<char*>(node) - offsetof(Voice, mVoiceNode));
    }

    void ExpelImmediate(ExpelReason reason);
    void PauseActiveVoice();
    void UnpauseActiveVoice();
    // Pauses or resumes the pause timers of the voice's plug-ins.
    void SetPlugInTimersPaused(bool paused);
    // 1 when the voice joined the active array.
    int AddActiveVoice();
    int RemoveActiveVoice();

    System* mpSystem = nullptr;
    CpuCycleAverager mCpuCycleAverager;
    ListDNode mVoiceNode;
    float mDecaySamples = 0.0f;
    float mDecayEatenSamples = 0.0f;
    float mExpelAfterDecaySamples = 0.0f;
    uint32_t mCreationTimeStamp = 0;
    float mPriority = 100.0f;
    uint32_t mCpuTicks = 0;
    uint32_t mSize = 0;
    ExpelReason mExpelReason = EXPELREASON_NOTEXPELLED;
    uint8_t mHome = VOICEHOME_ACTIVE;
};

// One entry of the system's active-voice array.
struct VoiceListNode {
    Voice* pVoice;
    uint32_t size;
};

}}}  // namespace qv::audio::core
