// The up- and down-mix stage: nothing to do when the counts agree.
#include "audio/plugins/Rechannel.h"

#include "audio/core/ChannelFold.h"

namespace qv { namespace audio { namespace core {

// Folds the source's channels from sample buffer 0 into the voice's output count in buffer 1 at
// unity gain, then swaps the buffers and records the new channel count in the mixer. The number of
// samples does not change, so the pre-process asks for exactly the frames requested of it.
PlugInDescRunTime* Rechannel::GetPlugInDescRunTime() { return BindPlugInDescRunTime<Rechannel>(); }

uint32_t Rechannel::GetSize(const PlugInConfig1*) { return sizeof(Rechannel); }

int Rechannel::CreateInstance(PlugIn* memory, const Param*)
{
    PlugIn::Initialize<Rechannel>(memory, 0);
    return 1;
}

int32_t Rechannel::PreProcess(PlugIn*, Mixer*, bool, int32_t frames) { return frames; }

BufferStatus Rechannel::Process(PlugIn* plugIn, Mixer* mixer, bool)
{
    const int32_t n = mixer->mSrcNumSamples;
    const uint32_t inputs = mixer->mSrcNumChannels;
    const uint32_t outputs = plugIn->mOutputChannels;
    if (n == 0) plugIn->mInputChannels = uint8_t(inputs);
    // Returning here leaves the samples in buffer 0 without a swap. An empty block gets this far
    // only to note the source's channel count.
    if (inputs == outputs || n <= 0) return BUFFERSTATUS_AVAILABLE;
    constexpr uint32_t kMaxFolded = 8;
    const uint32_t sources = inputs < kMaxFolded ? inputs : kMaxFolded;
    const float* src[kMaxFolded];
    float* dst[kMaxFolded];
    for (uint32_t c = 0; c < sources; ++c) src[c] = mixer->mpSampleBuffer[0]->LockChannel(c);
    const uint32_t destinations = outputs < kMaxFolded ? outputs : kMaxFolded;
    for (uint32_t c = 0; c < destinations; ++c) dst[c] = mixer->mpSampleBuffer[1]->LockChannel(c);
    ReChannelGainWrite(dst, src, 1.0f, destinations, sources, uint32_t(n));
    mixer->SwapBuffers();
    mixer->mSrcNumChannels = uint8_t(outputs);
    return BUFFERSTATUS_AVAILABLE;
}

}}}  // namespace qv::audio::core
