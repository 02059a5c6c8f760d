// The capture's block: the voice's channels folded to the recorded count,
// resampled to the recording rate in 16.16 fixed point from the kept
// history, and converted to 16-bit little-endian interleaved frames in mpBuf.
// The voice's own signal is left unchanged.
#include <cmath>
#include <cstring>

#include "audio/core/ChannelFold.h"
#include "audio/core/SampleBuffer.h"
#include "audio/core/System.h"
#include "audio/plugins/SampleCapture.h"

namespace qv { namespace audio { namespace core {

// Turns one block of the voice into 16-bit frames and leaves their byte count in
// mNumBytesBuffered. Process folds first; when the mix and recording rates are equal it stores the
// folded frames directly, otherwise ResampledCount sets how many frames the kept history plus this
// block can yield, and each is interpolated linearly. The history rows, mCurrentHistorySamples and
// mAcc16_16 carry the read position from block to block. History rows lie kMaxHistory floats
// apart, hence the size check here.
static_assert(SampleCapture::kMaxChannels * SampleCapture::kMaxHistory <= SampleCapture::kHistoryFloats);

uint32_t SampleCapture::ResampledCount(uint32_t available) const
{
    // A zero increment would divide by zero below, so a fixed count is answered, which Process
    // still limits to mNumResampledSamples.
    if (mIncr16_16 == 0) return 8192;
    if (available < mTargetHistorySamples) return 0;
    // Target 1, available 257, accumulator 0 and increment 65536 give a span of 256 * 65536 +
    // 65535, and so 256 frames.
    const uint64_t span = uint64_t(available - mTargetHistorySamples) * 65536u + 65535u;
    return span < mAcc16_16 ? 0u : uint32_t((span - mAcc16_16) / mIncr16_16);
}

BufferStatus SampleCapture::Process(PlugIn* plugIn, Mixer* mixer, bool)
{
    auto* s = static_cast<SampleCapture*>(plugIn);
    if (!s->mCallback || !s->mpBuf) return BUFFERSTATUS_AVAILABLE;
    constexpr uint32_t kFrames = Mixer::kBlockFrames;
    const uint32_t channels = s->mNumChannels;
    // The voice's channels folded to the recorded count, in scratch rows.
    float folded[kMaxChannels][kFrames];
    float* dst[8];
    const float* src[8];
    // Slots past the channels in use point at row or channel 0, so none of the eight is left
    // unset.
    for (uint32_t c = 0; c < 8; ++c) {
        dst[c] = folded[c < kMaxChannels ? c : 0];
        src[c] = mixer->mpSampleBuffer[0]->LockChannel(c < s->mInputChannels ? c : 0);
    }
    if (s->mInputChannels == channels)
        for (uint32_t c = 0; c < channels; ++c) std::memcpy(folded[c], src[c], sizeof(folded[c]));
    else
        ReChannelGainWrite(dst, src, 1.0f, channels, s->mInputChannels, kFrames);
    const float outputRate = mixer->mpMixerExecuteParams ? mixer->mpMixerExecuteParams->outputSampleRate
                                                         : s->mpSystemUseGetSystemAccessor->mSampleRate;
    // Whole frames that fit the delivery buffer.
    const uint32_t room = s->mSizeOfBuffer / (channels * s->mSizeOfSample);
    uint32_t count = kFrames;
    // Writes one sample low byte first and drops frames from room onwards; -1.0 becomes -32767,
    // stored as 01 80.
    auto store = [&](uint32_t i, uint32_t c, float v) {
        if (i >= room) return;
        v = v > 1.0f ? 1.0f : v < -1.0f ? -1.0f : v;
        const uint16_t q = uint16_t(int16_t(v * 32767.0f));
        uint8_t* b = s->mpBuf + (i * channels + c) * 2;
        b[0] = uint8_t(q & 0xFF), b[1] = uint8_t(q >> 8);
    };
    if (outputRate == s->mSamplingRate) {
        for (uint32_t i = 0; i < kFrames; ++i)
            for (uint32_t c = 0; c < channels; ++c) store(i, c, folded[c][i]);
    } else {
        // Input samples per output frame: 48000 to 24000 gives 2.0, an increment of 131072.
        const float ratio = outputRate / s->mSamplingRate;
        if (ratio != s->mRequestedResampleRatio) {
            s->mRequestedResampleRatio = ratio;
            const uint32_t incr = uint32_t(std::lround(65536.0 * double(ratio)));
            s->mIncr16_16 = incr > kMaxIncrement ? kMaxIncrement : incr;
        }
        const uint32_t available = s->mCurrentHistorySamples + kFrames;
        count = s->ResampledCount(available);
        if (count > s->mNumResampledSamples) count = s->mNumResampledSamples;
        uint64_t acc = 0;
        for (uint32_t c = 0; c < channels; ++c) {
            float* history = s->History() + c * kMaxHistory;
            float run[kMaxHistory + kFrames + 1];
            std::memcpy(run, history, s->mCurrentHistorySamples * sizeof(float));
            std::memcpy(run + s->mCurrentHistorySamples, folded[c], sizeof(folded[c]));
            // The last sample is repeated so that run[i + 1] can be read when i is available - 1.
            run[available] = run[available - 1];
            // Each channel starts from the same position, so the channels stay aligned and acc
            // ends equal for them.
            acc = s->mAcc16_16;
            for (uint32_t k = 0; k < count; ++k, acc += s->mIncr16_16) {
                const uint32_t i = uint32_t(acc >> 16) < available ? uint32_t(acc >> 16) : available - 1;
                const float frac = float(acc & 0xFFFFu) * (1.0f / 65536.0f);
                store(k, c, run[i] + (run[i + 1] - run[i]) * frac);
            }
            // What was not consumed is kept.
            const uint32_t used = uint32_t(acc >> 16) < available ? uint32_t(acc >> 16) : available;
            uint32_t keep = available - used;
            if (keep > kMaxHistory) keep = kMaxHistory;
            std::memcpy(history, run + available - keep, keep * sizeof(float));
            // Set on the last channel only, since the earlier passes still need the old count to
            // copy their history.
            if (c + 1 == channels) s->mCurrentHistorySamples = uint8_t(keep);
        }
        s->mAcc16_16 = uint32_t(acc & 0xFFFFu);
    }
    uint32_t bytes = channels * count * s->mSizeOfSample;
    if (bytes > s->mSizeOfBuffer) bytes = s->mSizeOfBuffer;
    s->mNumBytesBuffered = bytes;
    return BUFFERSTATUS_AVAILABLE;
}

}}}  // namespace qv::audio::core
