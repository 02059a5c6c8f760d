// Linear or cubic resampling with the optional anti-alias low-pass.
#include "audio/plugins/ResampleHQ.h"

#include <cstring>

#include "audio/core/GainKernels.h"
#include "audio/core/System.h"

namespace qv { namespace audio { namespace core {

namespace {
// Converts a voice's source to the output rate by linear or cubic interpolation, with a low-pass
// placed on whichever side of the interpolation runs at the higher rate. CreateInstance fixes the
// method and with it the look-behind, target and history capacity. For each block PreProcess sets
// the step and the requested output count, then Process joins history and new samples,
// interpolates and keeps the unread tail. The step, position and filter coefficients are shared by
// all channels, while history and filter state are kept per channel.
constexpr float kResamplePi = 3.14159265358979f;
// The second-order filter's slope needs room below the alias limit.
constexpr float kIir2LimitDivisor = 1.5f;
}  // namespace

PlugInDescRunTime* ResampleHQ::GetPlugInDescRunTime() { return BindPlugInDescRunTime<ResampleHQ>(); }

uint32_t ResampleHQ::GetSize(const PlugInConfig1* config)
{
    // The method is not looked at here, so the cubic maximum of 8 floats per channel is reserved
    // even for linear, which uses 6.
    return InstanceSize<ResampleHQ>(NUM_ATTRIBUTES) +
           config->outputChannels * kReservedHistoryPerChannel * sizeof(float);
}

int ResampleHQ::CreateInstance(PlugIn* memory, const Param* constructorParams)
{
    auto* r = PlugIn::Initialize<ResampleHQ>(memory, AttributeOffset<ResampleHQ>());
    // The values bind in the order the descriptor lists them: filter, then method.
    r->mResampleLPF = constructorParams ? constructorParams[CONSTRUCTORPARAM_RESAMPLEFILTER].mSafeFloat.value
                                        : mDefaultResampleLPF;
    r->mResampleMethod = constructorParams ? constructorParams[CONSTRUCTORPARAM_RESAMPLEMETHOD].mSafeFloat.value
                                           : mDefaultResampleMethod;
    const bool cubic = r->mResampleMethod == float(RESAMPLEMETHOD_CUBIC_INTERPOLATION);
    r->mNumSamplesLookBehind = cubic ? 1 : 0;
    r->mMaxHistory = cubic ? 8 : 6;
    // Cubic needs one sample behind the position, the one at it and two ahead; linear needs the
    // one at it and the next.
    r->mTargetHistorySamples = cubic ? 4 : 2;
    // A cubic voice starts with one history sample, a zero from the memset below, so the first
    // output has something to read behind it.
    r->mCurrentHistorySamples = uint8_t(r->mNumSamplesLookBehind);
    // Must be set before the memset, because History computes its address from this offset.
    r->mHistoryBufferOffset = uint16_t(InstanceSize<ResampleHQ>(NUM_ATTRIBUTES));
    std::memset(r->History(0), 0, r->mOutputChannels * kReservedHistoryPerChannel * sizeof(float));
    r->mLastNormalizedFrequency = r->mpAttribute[ATTRIBUTE_SETLPFCUTOFFFREQUENCY].mSafeFloat.value;
    r->mPreviousSampleRate = r->mpSystemUseGetSystemAccessor->mSampleRate;
    r->mLatencyInSamples = float(r->mMaxHistory);
    r->SetDecay(float(r->mMaxHistory));
    return 1;
}

// Evaluates the cubic in nested form: x = 0 gives p0 and x near 1 approaches p1, so neighbouring
// segments join. The caller must provide one readable sample before `in` and two after the last
// position.
void ResampleHQ::CubicInterpolate(uint32_t n, const float* in, float* out, uint32_t* index, uint32_t* fraction,
                                  uint32_t step)
{
    uint32_t i = *index, f = *fraction;
    for (uint32_t k = 0; k < n; ++k) {
        // The factor is just under 1 / 65536, which keeps x below 1 even for a fraction of 65535.
        const float x = float(f) * 1.5258e-5f;
        // The signed cast lets position 0 read in[-1]; an unsigned subtraction would wrap.
        const float pm = in[int32_t(i) - 1], p0 = in[i], p1 = in[i + 1], p2 = in[i + 2];
        out[k] = p0 + x * (0.5f * (p1 - pm) +
                           x * (0.5f * (4.0f * p1 + 2.0f * pm - 5.0f * p0 - p2) + x * 0.5f * (p2 + 3.0f * (p0 - p1) - pm)));
        // Whole samples carry into the index: fraction 0xC000 plus step 0x18000 is 0x24000, so i
        // moves by 2 and 0x4000 remains.
        f += step;
        i += f >> 16;
        f &= 0xFFFF;
    }
    *index = i;
    *fraction = f;
}

// Reads buffer 0 and writes buffer 1, so Process has to swap the interpolated samples into buffer
// 0 before calling it.
void ResampleHQ::ApplyLPF(Mixer* mixer, uint32_t channels, uint32_t n)
{
    for (uint32_t c = 0; c < channels; ++c)
        mIir2[c].Filter(mixer->mpSampleBuffer[1]->LockChannel(c), mixer->mpSampleBuffer[0]->LockChannel(c),
                        mCoefficients, int32_t(n));
    mixer->SwapBuffers();
}

BufferStatus ResampleHQ::Process(PlugIn* plugIn, Mixer* mixer, bool)
{
    auto* r = static_cast<ResampleHQ*>(plugIn);
    if (r->TakeSourceRateChange(mixer)) return BUFFERSTATUS_AVAILABLE;
    const float outputRate = r->OutputRate(mixer);
    const uint32_t n = mixer->mSrcNumSamples > 0 ? uint32_t(mixer->mSrcNumSamples) : 0u;
    const uint32_t total = n + r->mCurrentHistorySamples;
    int32_t out = r->GetOutputSamples(int32_t(total), r->mTargetHistorySamples);
    if (out > r->mOutputSamplesRequested) out = r->mOutputSamplesRequested;
    uint32_t channels = mixer->mSrcNumChannels;
    if (channels > r->mOutputChannels) channels = r->mOutputChannels;
    // There is one filter state per channel in mIir2, and the loops below index it by channel.
    if (channels > kMaxChannels) channels = kMaxChannels;

    if (out == 0) {
        // Too few samples for one output: they wait in the history rather
        // than pass on unconverted.
        for (uint32_t c = 0; c < channels; ++c) {
            float* h = r->History(c);
            // At the largest step, 4.0, linear can have 5 samples and still give no output, as (3
            // * 65536 + 65535) / 262144 is 0. Those 5 fit the capacity of 6; for cubic it is 7 of
            // 8.
            const uint32_t room = r->mMaxHistory > r->mCurrentHistorySamples ? r->mMaxHistory - r->mCurrentHistorySamples : 0u;
            std::memcpy(h + r->mCurrentHistorySamples, mixer->mpSampleBuffer[0]->LockChannel(c),
                        (n < room ? n : room) * sizeof(float));
        }
        if (channels) r->mCurrentHistorySamples = uint8_t(total < r->mMaxHistory ? total : r->mMaxHistory);
        mixer->mSrcNumSamples = 0;
        mixer->mSrcSampleRate = outputRate;
        return BUFFERSTATUS_AVAILABLE;
    }

    const bool filtered = r->mResampleLPF == float(RESAMPLEFILTER_IIR2);
    const float pitch = r->mpAttribute[ATTRIBUTE_SETPITCH].mSafeFloat.value;
    const float sourceRate = r->mPreviousSampleRate;
    const bool downsampling = sourceRate * pitch >= outputRate;
    if (filtered) {
        // A source frequency comes out multiplied by the pitch, so it must stay below half the
        // output rate divided by the pitch. With both rates at 48000 and pitch 2 that is 12000,
        // and the divisor lowers it to 8000.
        float limit = downsampling ? outputRate / (2.0f * pitch) : sourceRate * 0.5f;
        limit /= kIir2LimitDivisor;
        float cutoff = r->mpAttribute[ATTRIBUTE_SETLPFCUTOFFFREQUENCY].mSafeFloat.value;
        if (cutoff > limit) cutoff = limit;
        // The cutoff is normalised by the rate the filter runs at: the source rate before
        // interpolation, the output rate after it.
        float w = 2.0f * kResamplePi * cutoff / (downsampling ? sourceRate : outputRate);
        // The negated comparison also catches a NaN, which would pass a plain `w < minimum` test.
        if (!(w >= kMinNormalizedFrequency)) w = kMinNormalizedFrequency;
        if (w != r->mLastNormalizedFrequency) {
            Iir2::CalculateLowPassFilterCoefficients(&r->mCoefficients, w);
            r->mLastNormalizedFrequency = w;
        }
    }

    System* system = r->mpSystemUseGetSystemAccessor;
    const uint32_t floats = n + r->mMaxHistory;
    // The second handle is value-initialised because its pMem is read below even when nothing was
    // allocated for it.
    StackMemoryHandle scratch, filteredScratch{};
    system->mpStackAllocator->Alloc(&scratch, floats * sizeof(float));
    if (filtered) system->mpStackAllocator->Alloc(&filteredScratch, floats * sizeof(float));
    auto* s = static_cast<float*>(scratch.pMem);
    auto* fs = static_cast<float*>(filteredScratch.pMem);
    const bool cubic = r->mResampleMethod == float(RESAMPLEMETHOD_CUBIC_INTERPOLATION);
    const uint32_t behind = r->mNumSamplesLookBehind;
    uint32_t index = 0, fraction = 0, kept = 0;
    for (uint32_t c = 0; c < channels; ++c) {
        float* history = r->History(c);
        std::memcpy(s, history, r->mCurrentHistorySamples * sizeof(float));
        std::memcpy(s + r->mCurrentHistorySamples, mixer->mpSampleBuffer[0]->LockChannel(c), n * sizeof(float));
        // The history always keeps unfiltered source samples.
        const float* from = s;
        if (filtered && downsampling) {
            r->mIir2[c].Filter(fs, s, r->mCoefficients, int32_t(total));
            from = fs;
        }
        index = 0;
        float* dst = mixer->mpSampleBuffer[1]->LockChannel(c);
        if (cubic) {
            fraction = r->mAcc16_16 & 0xFFFF;
            // The index counts from `behind`, while KeepHistory copies from s + index. For cubic
            // at index 10 the position is s[11] and the history starts at s[10], so the
            // look-behind sample survives into the next block.
            CubicInterpolate(uint32_t(out), from + behind, dst, &index, &fraction, r->mIncr16_16);
        } else {
            fraction = (r->mAcc16_16 & 0xFFFF) << 16;
            LinearInterpolate(uint32_t(out), from + behind, dst, &index, &fraction, r->mIncr16_16);
            // Back to the 16-bit form, so that both methods leave the same kind of value for
            // mAcc16_16.
            fraction >>= 16;
        }
        kept = KeepHistory(history, s, index, total, r->mMaxHistory);
    }
    if (channels) {
        r->mCurrentHistorySamples = uint8_t(kept);
        r->mAcc16_16 = fraction;
    }
    mixer->SwapBuffers();
    if (filtered && !downsampling) r->ApplyLPF(mixer, channels, uint32_t(out));
    mixer->mSrcNumSamples = out;
    mixer->mSrcSampleRate = outputRate;
    // Scratch memory is released in the reverse order of its allocation.
    if (filtered) system->mpStackAllocator->Free(filteredScratch);
    system->mpStackAllocator->Free(scratch);
    return BUFFERSTATUS_AVAILABLE;
}

}}}  // namespace qv::audio::core
