// Pan3D's block: feed the line, take records as their intervals run out,
// and render every sounding tap.
#include <cmath>
#include <cstring>

#include "audio/core/SampleBuffer.h"
#include "audio/plugins/Pan3D.h"

namespace qv { namespace audio { namespace core {

namespace {
// Stores a 256-sample input block in a circular delay line and renders it as a sum of moving taps.
// Process writes the block; PanOutput cuts it where a settings record's interval ends and applies
// the next record there. For each piece, PanPath takes a sounding slot through DelayPath, its
// filters and MixPath, cutting again where the slot's own delay or gain ramp ends. Slots carry
// read position, filter history and gains from piece to piece, so pieces must be rendered in order
// and without gaps.
constexpr int32_t kBlock = 256;
}

BufferStatus Pan3D::Process(PlugIn* plugIn, Mixer* mixer, bool discontinuity)
{
    auto* p = static_cast<Pan3D*>(plugIn);
    // Without the heap memory there is no line to write to; the mixer's buffers are then neither
    // written nor swapped.
    if (!p->mpMemoryOnHeap) return BUFFERSTATUS_AVAILABLE;
    if (mixer->mpMixerExecuteParams) p->mSampleRate = mixer->mpMixerExecuteParams->outputSampleRate;
    // The line is a multiple of the block, so a block never straddles its end.
    if (p->mWriteOffset >= p->mDelayLineLength) p->mWriteOffset = 0;
    std::memcpy(p->mpDelayLine + p->mWriteOffset, mixer->mpSampleBuffer[0]->LockChannel(0), kBlock * sizeof(float));
    // Taps count their delay back from this start, so it is kept while mWriteOffset moves on to
    // the next block.
    p->mBlockStart = p->mWriteOffset;
    p->mWriteOffset += kBlock;
    if (discontinuity) p->Reset();

    float* out[Pan2DKernel::kMaxChannels] = {};
    const uint32_t outputs = p->mOutputChannels < Pan2DKernel::kMaxChannels ? p->mOutputChannels : 8u;
    for (uint32_t c = 0; c < outputs; ++c) out[c] = mixer->mpSampleBuffer[1]->LockChannel(c);
    if (p->mPanState == PANSTATE_OFF_0QUEUED || p->mPanState == PANSTATE_OFF_1QUEUED) {
        for (uint32_t c = 0; c < outputs; ++c) std::memset(out[c], 0, kBlock * sizeof(float));
    } else {
        p->PanOutput(out);
        for (uint32_t c = p->mPanChannels + 1; c < outputs; ++c) std::memset(out[c], 0, kBlock * sizeof(float));
    }
    mixer->SwapBuffers();
    mixer->mSrcNumChannels = uint8_t(outputs);
    p->mLastPanState = p->mPanState;
    return BUFFERSTATUS_AVAILABLE;
}

void Pan3D::PanOutput(float* const* out)
{
    // MixPath adds into these channels, so they must start at zero.
    for (uint32_t c = 0; c < mPanChannels; ++c) std::memset(out[c], 0, kBlock * sizeof(float));
    int32_t remaining = kBlock;
    while (remaining > 0) {
        // A record may end inside the block. With 100 samples left of its interval, the first pass
        // renders 100 at offset 0 and the second starts at offset 100 with 156 remaining.
        if (mChangeSamplesRemaining <= 0) {
            switch (mPanState) {
            case PANSTATE_OFF_2QUEUED:
            case PANSTATE_ON_2QUEUED:
                ApplyChanges();
                mPanState = PANSTATE_ON;
                break;
            case PANSTATE_ON:
                if (mDspSettingPending[mDspSettingsReadIndex]) {
                    ApplyChanges();
                } else {
                    // With no record ready, the slots play on as they stand. Counting down the
                    // rest of the block brings the counter to 0 at its end, so the next block
                    // looks at the state again.
                    mPanState = PANSTATE_ON_0QUEUED;
                    mChangeSamplesRemaining = remaining;
                }
                break;
            default:  // one record queued waits for a second
                mChangeSamplesRemaining = remaining;
                break;
            }
            if (mChangeSamplesRemaining <= 0) continue;  // applied at once: take the next
        }
        const int32_t n = remaining < mChangeSamplesRemaining ? remaining : mChangeSamplesRemaining;
        const int32_t offset = kBlock - remaining;
        // Both slots of a path are rendered, because an old tap may still be fading out in one
        // while its successor fades in in the other.
        for (int i = 0; i < 2; ++i)
            if (mpDirPathInfo[i].pathState != PATH_OFF) PanPath(&mpDirPathInfo[i], &mpDirPathInfo[i], out, offset, n);
        for (uint32_t i = 0; i < mMaxNumberOfIndirectPaths; ++i)
            for (uint8_t s = 0; s < 2; ++s) {
                PathInfo* slot = IndirectSlot(i, s);
                if (slot->pathState != PATH_OFF) PanPath(slot, nullptr, out, offset, n);
            }
        remaining -= n;
        mChangeSamplesRemaining -= n;
    }
    // No path is mixed into the channel just past the panned ones. With 5 panned channels this
    // clears index 5, and Process clears from index 6.
    if (mPanChannels >= 5) std::memset(out[mPanChannels], 0, kBlock * sizeof(float));
}

void Pan3D::PanPath(PathInfo* s, DirPathInfo* direct, float* const* out, int32_t offset, int32_t n)
{
    float samples[kBlock];
    while (n > 0) {
        int32_t span = n;
        // The slope must be constant within a span. For n = 256 with 200 samples of delay change
        // and 64 of gain change left, the spans are 200 and 56, and the first is mixed as 64 +
        // 136.
        if (s->timeLeftDelayChange > 0 && s->timeLeftDelayChange < span) span = s->timeLeftDelayChange;
        DelayPath(s, samples, offset, span);
        Iir2Filter(&s->lowPassFilterData, samples, samples, span);
        if (direct) direct->lowShelfFilter.Filter(samples, samples, direct->lowShelfFilterCoefficients, span);
        if (s->timeLeftDelayChange > 0) {
            s->timeLeftDelayChange -= span;
            // The ramp is over, so the tap holds the delay it has reached.
            if (s->timeLeftDelayChange <= 0) s->delayDelta = 0.0f;
        }
        for (int32_t m = 0; m < span;) {
            int32_t g = span - m;
            if (s->timeLeftGainChange > 0 && s->timeLeftGainChange < g) g = s->timeLeftGainChange;
            MixPath(s, samples + m, out, offset + m, g);
            m += g;
            if (s->timeLeftGainChange > 0) {
                s->timeLeftGainChange -= g;
                if (s->timeLeftGainChange > 0) continue;
                for (int c = 0; c < PathInfo::kChannels; ++c) s->gainInc[c] = 0.0f;
                // When a fading path's ramp ends, the slot is switched off and the rest of the
                // piece is dropped; PanOutput then skips it.
                if (s->pathState == PATH_FADING) {
                    for (int c = 0; c < PathInfo::kChannels; ++c)
                        s->gainCurrent[c] = 0.0f, s->channelState[c] = CHANNEL_SILENT;
                    s->pathState = PATH_OFF;
                    return;
                }
            }
        }
        offset += span;
        n -= span;
    }
}

void Pan3D::DelayPath(PathInfo* s, float* dst, int32_t offset, int32_t n)
{
    const float length = float(mDelayLineLength);
    float position = float(mBlockStart + uint32_t(offset)) - s->delayOffset;
    while (position < 0.0f) position += length;
    const float whole = std::floor(position);
    uint32_t index = uint32_t(whole);
    // A tiny negative position plus the length can round to the length itself, which is index 0
    // again.
    if (index >= mDelayLineLength) index -= mDelayLineLength;
    const float fraction = position - whole;
    const float slope = s->delayDelta;
    // Samples the interpolation reads, as its fixed-point walk takes them.
    const uint32_t step = uint32_t(65536.0f * (1.0f - slope));
    const uint32_t start = uint32_t(65536.0f * fraction);
    // The last whole step plus two, since each output also reads the following sample. At slope 0
    // and n = 256 that is 257; at slope -3 it is 1022, within the internal buffer's 1026.
    const uint32_t count = ((start + uint32_t(n - 1) * step) >> 16) + 2;
    const float* src = mpDelayLine + index;
    // A read that runs over the line's end is joined in the internal buffer. Starting 10 samples
    // before the end with a count of 257, it takes 10 from the tail and 247 from the front.
    if (index + count > mDelayLineLength && count <= uint32_t(kInternalBufferFloats)) {
        const uint32_t first = mDelayLineLength - index;
        std::memcpy(mpInternalBuffer, src, first * sizeof(float));
        std::memcpy(mpInternalBuffer + first, mpDelayLine, (count - first) * sizeof(float));
        src = mpInternalBuffer;
    }
    DelayInterpolate(src, dst, fraction, slope, n);
    // Keeps the next piece continuous: at slope 0.5, 64 outputs add 32 to the delay, so the read
    // position has advanced by only 32.
    s->delayOffset += slope * float(n);
}

void Pan3D::DelayInterpolate(const float* src, float* dst, float fraction, float slope, int32_t n)
{
    // Must stay the same 16.16 step as in DelayPath, whose sample count decides how much is laid
    // out in src.
    const uint32_t step = uint32_t(65536.0f * (1.0f - slope));
    uint32_t position = uint32_t(65536.0f * fraction);
    for (int32_t i = 0; i < n; ++i, position += step) {
        const uint32_t k = position >> 16;
        const float f = float(position & 0xFFFFu) * 1.5258e-5f;
        dst[i] = (1.0f - f) * src[k] + f * src[k + 1];
    }
}

void Pan3D::MixPath(PathInfo* s, const float* samples, float* const* out, int32_t offset, int32_t n)
{
    for (uint32_t c = 0; c < mPanChannels; ++c) {
        if (s->channelState[c] == CHANNEL_SILENT) continue;
        float gain = s->gainCurrent[c];
        const float inc = s->gainInc[c];
        float* o = out[c] + offset;
        for (int32_t i = 0; i < n; ++i) {
            o[i] += samples[i] * gain;
            gain += inc;
            // Less than one step is left, so the channel ends at exactly zero instead of crossing
            // it with the sign reversed.
            if (s->channelState[c] == CHANNEL_FADING && std::fabs(gain) < std::fabs(inc)) {
                gain = 0.0f;
                s->channelState[c] = CHANNEL_SILENT;
                s->gainInc[c] = 0.0f;
                break;
            }
        }
        s->gainCurrent[c] = gain;
    }
}

void Pan3D::Iir2Filter(IIR2Data* d, const float* in, float* out, int32_t n)
{
    float x1 = d->x1, x2 = d->x2, y1 = d->y1, y2 = d->y2;
    for (int32_t i = 0; i < n; ++i) {
        const float x = in[i];
        // The tiny constant keeps the feedback from decaying into denormal floats, which are slow
        // to compute, when the input goes silent.
        const float y = d->b0 * x + d->b1 * x1 + d->b2 * x2 - d->a1 * y1 - d->a2 * y2 + 1e-18f;
        x2 = x1, x1 = x, y2 = y1, y1 = y;
        out[i] = y;
    }
    d->x1 = x1, d->x2 = x2, d->y1 = y1, d->y2 = y2;
}

void Pan3D::FcToLowPassIir2Coef(IIR2Data* d, float fc)
{
    // A cutoff of exactly 0 leaves the previous coefficients in place.
    if (fc == 0.0f) return;
    if (fc < 0.001f) fc = 0.001f;
    // fc is a fraction of the sample rate and must stay below 0.5, where the tangent has its pole.
    // At 0.25, k is 1, b0 is about 0.293 and a1 is 0; the gain at zero frequency is 1 for any
    // cutoff.
    const float k = std::tan(3.14159265f * fc);
    const float k2 = k * k;
    const float norm = 1.0f / (1.0f + 1.414f * k + k2);
    d->b0 = d->b2 = k2 * norm;
    d->b1 = 2.0f * k2 * norm;
    d->a1 = 2.0f * (k2 - 1.0f) * norm;
    d->a2 = (1.0f - 1.414f * k + k2) * norm;
}

void Pan3D::GainToLowShelfIir2Coef(Iir2::FilterCoefficients* c, float fc, float gain)
{
    // The shelf only boosts: smaller gains, and NaN through the negated test, take the fixed set.
    if (!(gain >= 1.001f)) {
        *c = {0.0f, 0.0f, 1.0f, 0.0f, 0.0f};
        return;
    }
    const float k = std::tan(3.14159265f * fc), v = gain;
    // At v = 1, r is about 1.414 and the numerator equals the denominator, so the shelf grows
    // smoothly out of a flat response. Low frequencies get gain v, the highest get 1.
    const float k2 = k * k, r = std::sqrt(2.0f * v);
    const float norm = 1.0f / (1.0f + 1.414f * k + k2);
    c->b0 = (1.0f + r * k + v * k2) * norm;
    c->b1 = 2.0f * (v * k2 - 1.0f) * norm;
    c->b2 = (1.0f - r * k + v * k2) * norm;
    c->a1 = 2.0f * (k2 - 1.0f) * norm;
    c->a2 = (1.0f - 1.414f * k + k2) * norm;
}

}}}  // namespace qv::audio::core
