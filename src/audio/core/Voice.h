// A voice: one chain of plug-in instances that the mixer runs in order once
// per block, in one allocation with its plug-ins, moving between the
// system's voice lists as it plays, pauses and is expelled.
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

// The pause handshake.
enum PauseState : uint8_t {
    PAUSESTATE_PAUSED = 0,
    PAUSESTATE_PAUSEREQUESTED = 1,
    PAUSESTATE_RUNNING = 2,
    PAUSESTATE_RESUMEREQUESTED = 3,
};

class PlugIn;
class System;
struct Command;
struct PlugInConfig1;
struct PlugInLocationDesc;

class Voice {
public:
    static constexpr uint8_t kNoInputStage = 255;

    // The voice whose list link this is.
    static Voice* FromNode(ListDNode* node)
    {
        return reinterpret_cast<Voice*>(reinterpret_cast<char*>(node) - offsetof(Voice, mVoiceNode));
    }

    // Game thread, under the system lock: builds the voice at once; it
    // mixes from when its create command runs. Null without memory or when
    // a plug-in refuses (nothing is kept then).
    static Voice* CreateInstance(System* system, uint8_t stage, uint32_t numPlugIns, const PlugInConfig1* configs);
    // Game thread, under the system lock: frees the voice when the command runs.
    void Release();
    void SetPriority(float priority);

    // Audio thread.
    void ExpelImmediate(ExpelReason reason);
    void ExpelAfterDecay();
    void SetPauseState(uint8_t requested);
    void ReleaseImmediate(bool duringCreation);
    // 1 when the voice joined the active array.
    int AddActiveVoice();
    int RemoveActiveVoice();
    void PauseActiveVoice();
    void UnpauseActiveVoice();
    // Pauses or resumes the pause timers of the voice's plug-ins.
    void SetPlugInTimersPaused(bool paused);
    uint32_t GetPpuTicks() const;

    PlugIn* GetPlugIn(uint32_t index) const { return mpPlugIns[index]; }

    CpuCycleAverager mCpuCycleAverager;
    System* mpSystem = nullptr;
    const char* mpName = "Unknown";
    PlugInLocationDesc* mpPlugInLocationDescs = nullptr;
    ListDNode mVoiceNode;
    float mPitch = 1.0f;
    float mDecaySamples = 0.0f;
    float mDecayEatenSamples = 0.0f;
    float mExpelAfterDecaySamples = 0.0f;
    uint32_t mCreationTimeStamp = 0;
    float mPriority = 100.0f;
    uint32_t mCpuTicks = 0;
    uint32_t mSize = 0;
    uint8_t mNumPlugIns = 0;
    uint8_t mDiscontinuityPlugIn = 0;
    uint8_t mInputPlugInStartPoint = kNoInputStage;
    uint8_t mCurrentHomeList = VOICEHOME_ACTIVE;
    uint8_t mPauseState = PAUSESTATE_RUNNING;
    uint8_t mProcessingStage = 0;
    ExpelReason mExpelReason = EXPELREASON_NOTEXPELLED;
    void* mpHwContext = nullptr;
    // The plug-in pointers, in the voice block right after this record.
    PlugIn** mpPlugIns = nullptr;
};

// One entry of the system's active-voice array.
struct VoiceListNode {
    Voice* pVoice;
    uint32_t size;
};

// Visits the active array in order, then the expelled list from its head.
class VoiceIterator {
public:
    void Reset(System* system);
    void Next();
    Voice* GetVoice() const;

    System* mpSystem = nullptr;
    ListDNode* mpCurrentExpelledNode = nullptr;
    uint32_t mActiveVoiceIndex = 0;
};

uint32_t CreateInstanceHandler(Command* command);
uint32_t ReleaseHandler(Command* command);
uint32_t SetPriorityHandler(Command* command);

}}}  // namespace qv::audio::core
