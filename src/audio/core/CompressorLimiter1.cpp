// The compressor and limiter kernel over one mix frame.
#include "audio/core/CompressorLimiter1.h"

#include <cmath>
#include <cstring>

#include "audio/core/Mixer.h"

namespace qv { namespace audio { namespace core {

// A level of 0 and a gain of 1 make the first frame start from silence with no reduction applied.
CompressorLimiter1::CompressorLimiter1()
{
    for (uint32_t c = 0; c < kMaxChannels; ++c) {
        mEnvFollowerFilterHistory[c] = 0.0f;
        mAttackReleaseFilterHistory[c] = 1.0f;
    }
}

void CompressorLimiter1::Configure(float thresholdOn, float thresholdOff, float exponent, int32_t attackSamples,
                                   int32_t releaseSamples, bool group)
{
    mThresholdOn = thresholdOn;
    mThresholdOff = thresholdOff;
    mCompExponent = exponent;
    // At least one sample, because the steps below and the coefficients in Process divide by these
    // counts. The filter histories are left alone, so new settings take over from the current gain
    // without a jump.
    mAttackSamples = attackSamples < 1 ? 1 : attackSamples;
    mReleaseSamples = releaseSamples < 1 ? 1 : releaseSamples;
    mCompExponentStepOn = exponent / float(mAttackSamples);
    mCompExponentStepOff = exponent / float(mReleaseSamples);
    mGroupChannels = group ? 1 : 0;
}

void CompressorLimiter1::ClearBuffer()
{
    for (float& h : mEnvFollowerFilterHistory) h = 0.0f;
}

// The gain is (level / threshold) ^ exponent above the threshold and 1 below it. With a threshold
// of 0.5, an exponent of -0.5 and a level of 1, that is 2 ^ -0.5, about 0.71. n must be a multiple
// of 4, since the second loop reads and writes whole groups.
void CompressorLimiter1::CalcGainsUnVectorized(float* gains, const float* s, uint32_t channel, uint32_t n)
{
    float level = mEnvFollowerFilterHistory[channel];
    // Levels first, then the gains four at a time: a group wholly below the
    // threshold skips the power function.
    for (uint32_t i = 0; i < n; ++i) {
        level = FilterAbsSignal(s[i], level);
        gains[i] = level;
    }
    mEnvFollowerFilterHistory[channel] = level;
    for (uint32_t i = 0; i < n; i += 4) {
        float e[4], sum = 0.0f;
        // The exponents are either 0 or mCompExponent, so they cannot cancel out: a zero sum means
        // that no sample of the group needs the power function.
        for (uint32_t k = 0; k < 4; ++k) sum += e[k] = CalcExponent(gains[i + k]);
        for (uint32_t k = 0; k < 4; ++k) {
            const float l = gains[i + k];
            gains[i + k] = sum == 0.0f || l < mThresholdOn ? 1.0f : std::pow(l / mThresholdOn, e[k]);
        }
    }
}

// Process passes the poles negated, so subtracting negA * g adds back a share of the old gain.
// With a pole of 0.9, a gain of 1 and a target of 0.5, the next gain is 0.05 + 0.9 = 0.95. A
// target equal to the gain takes the release branch.
void CompressorLimiter1::FilterAttackRelease(float* gains, float negA, float oneMinusA, float negR, float oneMinusR,
                                             uint32_t channel)
{
    float g = mAttackReleaseFilterHistory[channel];
    for (uint32_t i = 0; i < kFrames; ++i) {
        const float h = gains[i];
        // g = c0 h - c1 g with (c1, c0) the attack pair while the gain falls.
        if (g > h)
            g = oneMinusA * h - negA * g + 1e-18f;
        else
            g = oneMinusR * h - negR * g + 1e-18f;
        gains[i] = g;
    }
    mAttackReleaseFilterHistory[channel] = g;
}

void CompressorLimiter1::VectorProduct(float* out, const float* a, const float* b, uint32_t n)
{
    for (uint32_t i = 0; i < n; ++i) out[i] = a[i] * b[i];
}

void CompressorLimiter1::VectorProductInPlace(float* out, const float* b, uint32_t n)
{
    for (uint32_t i = 0; i < n; ++i) out[i] *= b[i];
}

void CompressorLimiter1::Process(Mixer* mixer, uint32_t channels, float* sideChain, System*)
{
    if (channels > kMaxChannels) channels = kMaxChannels;
    // After mAttackSamples steps towards a constant target, exp(-2.2), about 0.11, of the distance
    // is left, so the time set is the one to cover some 89 percent of a change.
    const float a = std::exp(-2.2f / float(mAttackSamples));
    const float r = std::exp(-2.2f / float(mReleaseSamples));
    SampleBuffer* in = mixer->mpSampleBuffer[0];
    SampleBuffer* out = mixer->mpSampleBuffer[1];
    for (uint32_t ch = 0; ch < channels; ++ch) {
        const float* s = sideChain ? sideChain + ch * kFrames : in->LockChannel(ch);
        // Grouped channels gather their gains in output row 0; otherwise a channel's own output
        // row holds its gains until the input is multiplied in.
        float* row = out->LockChannel(mGroupChannels ? 0 : ch);
        if (!mGroupChannels || ch == 0) {
            CalcGainsUnVectorized(row, s, ch, kFrames);
        } else {
            float gains[kFrames];
            CalcGainsUnVectorized(gains, s, ch, kFrames);
            // The smaller gain wins: 0.8 from one channel and 0.5 from another leave 0.5 for the
            // group.
            for (uint32_t i = 0; i < kFrames; ++i)
                if (gains[i] < row[i]) row[i] = gains[i];
        }
        if (!mGroupChannels) {
            FilterAttackRelease(row, -a, 1.0f - a, -r, 1.0f - r, ch);
            VectorProductInPlace(row, in->LockChannel(ch), kFrames);
        }
    }
    if (mGroupChannels && channels) {
        float* shared = out->LockChannel(0);
        // The one shared gain keeps its smoothing history in the last channel's slot.
        FilterAttackRelease(shared, -a, 1.0f - a, -r, 1.0f - r, channels - 1);
        // Row 0 last, so the shared gains stay readable.
        for (uint32_t ch = channels; ch-- > 0;) VectorProduct(out->LockChannel(ch), in->LockChannel(ch), shared, kFrames);
    }
    if (sideChain) std::memset(sideChain, 0, channels * kFrames * sizeof(float));
    mixer->SwapBuffers();
}

}}}  // namespace qv::audio::core
