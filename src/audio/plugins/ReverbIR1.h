// A convolution reverb: plays up to two impulse-response files through the
// fast FIR engine, each with its own gain and an optional linear or
// quadratic envelope. A response is applied as pending and starts on the
// next block; stopping one while the other plays lets the other go on.
#pragma once

#include "audio/core/FastFirEngine.h"
#include "audio/core/Mixer.h"
#include "audio/plugins/ImpulseResponseFile.h"
#include "audio/plugins/PlugInCatalogue.h"

namespace qv { namespace audio { namespace core {

class ReverbIR1 : public PlugIn, public ReverbIR1Catalogue {
public:
    enum reverbStatus : uint8_t {
        REVERBSTATUS_STOPPED = 0,
        REVERBSTATUS_PENDING = 1,
        REVERBSTATUS_STOPPING = 2,
        REVERBSTATUS_RUNNING = 3,
    };
    enum FilterState : uint8_t { FILTERSTATE_OFF = 0, FILTERSTATE_ON = 1 };
    static constexpr int32_t kMixFrame = 256;
    static constexpr float kMaxReverbSeconds = 100.0f;  // the descriptor's limit
    // A response whose engine load exceeds this many times the voice's
    // average takes over the average at once.
    static constexpr float kLoadOverrideFactor = 12.0f;

    struct FilterInfo {
        uint32_t id, version, numChannels, numSamplesPerChannel, sampleRate, samplesPerBlock,
            samplesPerBlockRetained, samplesPerFFTRetained;
        const uint8_t* pFilterBigEndianField;
        const int16_t* pFilter;
    };

    static PlugInDescRunTime* GetPlugInDescRunTime();
    static uint32_t GetSize(const PlugInConfig1* config);
    static int CreateInstance(PlugIn* memory, const Param* constructorParams);
    static BufferStatus Process(PlugIn* plugIn, Mixer* mixer, bool discontinuity);
    static uint32_t ApplyReverbCommand(Command* command);
    static uint32_t StopReverbCommand(Command* command);
    static uint32_t StopReverb1Command(Command* command);

    void EventEvent(int32_t event, Param* params) override;
    void ReleaseEvent() override { mFastFirEngine.Reset(); }

    // False (and a report) when the file or the engine's memory is refused.
    bool ApplyReverbHandler(const void* file, int32_t number);
    void StopReverb1Handler(int32_t number);
    void ResetAll();
    bool IsPlaying(int32_t slot) const
    {
        return mStatus[slot] == REVERBSTATUS_PENDING || mStatus[slot] == REVERBSTATUS_RUNNING;
    }

    float mMaxReverbLength;
    uint8_t mStatus[2];
    float mLastEnvelopeType[2], mLastEnvelopeStart[2], mLastEnvelopeLength[2];
    bool mInitialize;
    bool mEnvelopingEnabled;
    FilterInfo mFilter[2], mPendingFilter[2];
    FastFirEngine mFastFirEngine;
    Param mAttribute[NUM_ATTRIBUTES];
    uint8_t mFilterState;
};

}}}  // namespace qv::audio::core
