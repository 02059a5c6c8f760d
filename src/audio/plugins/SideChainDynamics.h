// What the compressor and the limiter share: the gain computer, the submix
// connector through which other voices feed a side chain, and whether the
// kernel is running.
#pragma once

#include "audio/core/CompressorLimiter1.h"
#include "audio/core/PlugIn.h"
#include "audio/plugins/SubMixConnector.h"

namespace qv { namespace audio { namespace core {

enum DynamicsState : uint8_t { STATE_OFF = 0, STATE_ON = 1 };

struct SideChainDynamics {
    // Answers the owner's connector, set up on the first request.
    void AnswerSubMixConnector(PlugIn* owner, Param* answer);
    void ReleaseConnector(PlugIn* owner);
    // A no-op block: the level follower starts afresh when the kernel next runs.
    void Bypass();
    // Runs the kernel over the owner's channels, keyed by the side chain
    // while anything feeds it.
    void Run(PlugIn* owner, Mixer* mixer);

    // One block. With no-op settings it passes, remembering the first
    // `noOpKept` settings; otherwise it runs the kernel, configuring it first
    // (`configure`) when it was off or any setting differs from the last.
    template <typename T>
    static void ProcessDynamics(T* owner, Mixer* mixer, bool noOp, const float* settings, float* const* last, int count,
                                int noOpKept, void (T::*configure)(float rate), float rate)
    {
        if (noOp) {
            owner->Bypass();
            for (int i = 0; i < noOpKept; ++i) *last[i] = settings[i];
            return;
        }
        bool changed = owner->mState == STATE_OFF;
        for (int i = 0; i < count; ++i)
            if (settings[i] != *last[i]) changed = true;
        owner->mState = STATE_ON;
        if (changed) {
            (owner->*configure)(rate);
            for (int i = 0; i < count; ++i) *last[i] = settings[i];
        }
        owner->Run(owner, mixer);
    }

    // A time attribute limited to [0, most] seconds.
    static float ClampTime(float seconds, float most) { return seconds < 0.0f ? 0.0f : seconds > most ? most : seconds; }

    CompressorLimiter1 mCompressorLimiter1;
    SubMixConnector mSubMixConnector;
    uint8_t mState = STATE_OFF;
};

}}}  // namespace qv::audio::core
