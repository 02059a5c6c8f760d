// Interim: the capture's conversion of a block, until the audio core's own
// SampleCapture::Process is built. It folds the voice's channels to the
// capture's count, resamples them linearly from the mix rate in fixed
// point (16 fractional bits) with one sample of history per channel, and appends 16-bit
// little-endian interleaved samples to mpBuf, never past its end.
#include <cstring>

#include "audio/core/ChannelFold.h"
#include "audio/core/SampleBuffer.h"
#include "audio/core/System.h"
#include "audio/plugins/SampleCapture.h"

namespace qv { namespace audio { namespace core {

BufferStatus SampleCapture::Process(PlugIn* plugIn, Mixer* mixer, bool)
{
    auto* p = static_cast<SampleCapture*>(plugIn);
    if (!p->mCallback || !p->mpBuf || mixer->mSrcNumSamples <= 0) return BUFFERSTATUS_AVAILABLE;
    const uint32_t n = uint32_t(mixer->mSrcNumSamples) < 256u ? uint32_t(mixer->mSrcNumSamples) : 256u;
    const float mixRate = mixer->mpMixerExecuteParams ? mixer->mpMixerExecuteParams->outputSampleRate : 0.0f;
    const float ratio = mixRate > 0.0f ? mixRate / p->mSamplingRate : 1.0f;
    if (ratio != p->mRequestedResampleRatio) {
        p->mRequestedResampleRatio = ratio;
        p->mIncr16_16 = uint32_t(ratio * 65536.0f);
        if (p->mIncr16_16 == 0) p->mIncr16_16 = 1;
    }
    System* system = p->mpSystemUseGetSystemAccessor;
    StackMemoryHandle scratch;
    system->mpStackAllocator->Alloc(&scratch, kMaxChannels * 256 * sizeof(float));
    auto* folded = static_cast<float*>(scratch.pMem);
    float* dst[kMaxChannels];
    const float* src[8];
    const uint32_t sources = mixer->mSrcNumChannels < 8 ? mixer->mSrcNumChannels : 8;
    for (uint32_t c = 0; c < p->mNumChannels; ++c) dst[c] = folded + c * 256;
    for (uint32_t c = 0; c < sources; ++c) src[c] = mixer->mpSampleBuffer[0]->LockChannel(c);
    ReChannelGainWrite(dst, src, 1.0f, p->mNumChannels, sources, n);

    // Position 0 is the last sample of the previous block (the history).
    float* history = p->History();
    const uint32_t frameBytes = p->mNumChannels * 2;
    uint8_t* out = p->mpBuf + p->mNumBytesBuffered;
    uint32_t room = (p->mSizeOfBuffer - p->mNumBytesBuffered) / frameBytes;
    uint32_t acc = p->mAcc16_16;
    while ((acc >> 16) < n && room > 0) {
        const uint32_t i = acc >> 16;
        const float f = float(acc & 0xFFFFu) / 65536.0f;
        for (uint32_t c = 0; c < p->mNumChannels; ++c) {
            const float a = i == 0 ? history[c] : dst[c][i - 1];
            float v = a + f * (dst[c][i] - a);
            v = v > 1.0f ? 1.0f : v < -1.0f ? -1.0f : v == v ? v : 0.0f;
            const int16_t s = int16_t(v * 32767.0f);
            out[0] = uint8_t(uint16_t(s) & 0xFF), out[1] = uint8_t(uint16_t(s) >> 8);
            out += 2;
        }
        p->mNumBytesBuffered += frameBytes;
        --room;
        acc += p->mIncr16_16;
    }
    p->mAcc16_16 = (acc >> 16) >= n ? acc - (n << 16) : 0;
    for (uint32_t c = 0; c < p->mNumChannels; ++c) history[c] = dst[c][n - 1];
    p->mCurrentHistorySamples = p->mTargetHistorySamples;
    system->mpStackAllocator->Free(scratch);
    return BUFFERSTATUS_AVAILABLE;
}

}}}  // namespace qv::audio::core
