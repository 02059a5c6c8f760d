// The time stretch: window sizing, the correlation search, the loop and
// cut actions with their crossfades, and the flush back to pass-through.
#include "audio/plugins/TimeStretch.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "audio/core/System.h"

namespace qv { namespace audio { namespace core {

namespace {
// Changes the length of a sound by repeating or cutting pieces at lags where the signal resembles
// itself. For each block PreProcess follows the ratio attribute, picks the state and says how much
// input is needed; Process then stores that input, runs a stretch or flush step and hands out what
// is ready. While stretching, each channel holds up to two windows of input and a queue of output,
// in records placed behind the object. Going back to ratio 1 first evens out the channels, then
// drains the queues, and only then passes blocks through untouched.
constexpr uint32_t StretchChanOffset() { return (sizeof(TimeStretch) + 7u) / 8u * 8u; }
constexpr uint32_t Floats16(uint32_t n) { return (n + 3u) / 4u * 4u; }  // n floats, rounded to 16 bytes

float StretchParam(const Param* params, uint32_t index, float fallback)
{
    // The fallback serves only when there are no parameters at all; a given array must reach up to
    // the index.
    return params ? params[index].mSafeFloat.value : fallback;
}
}  // namespace

PlugInDescRunTime* TimeStretch::GetPlugInDescRunTime() { return BindPlugInDescRunTime<TimeStretch>(); }

uint32_t TimeStretch::GetSize(const PlugInConfig1* config)
{
    return StretchChanOffset() + config->outputChannels * uint32_t(sizeof(TSChanData));
}

uint32_t TimeStretch::CalcWindowSizeInSamples(float ms, float sampleRate)
{
    // Cut to whole samples, then brought to a multiple of 8, with remainders 1 to 4 going down and
    // 5 to 7 up. 9 ms at 48000 Hz gives 432; at 44100 Hz 396 has remainder 4 and becomes 392.
    uint32_t n = uint32_t(ms * sampleRate / 1000.0f);
    const uint32_t rem = n % 8;
    return rem < 5 ? n - rem : n + (8 - rem);
}

int TimeStretch::CreateInstance(PlugIn* memory, const Param* constructorParams)
{
    TimeStretch* t = PlugIn::Initialize<TimeStretch>(memory, 0);
    t->mpAttribute = t->mAttribute;
    PlugIn::DefaultAttributes(t->mpPlugInDescRunTime, t->mAttribute);
    t->mWindowSize = StretchParam(constructorParams, CONSTRUCTORPARAM_WINDOWSIZE, 9.0f);
    t->mMultiChannelMode = uint32_t(StretchParam(constructorParams, CONSTRUCTORPARAM_MULTICHANNELMODE, 0.0f)) != 0
                               ? MULTICHANNELMODE_COMBINED_CHANNELS
                               : MULTICHANNELMODE_INDEPENDENT_CHANNELS;
    const float g = StretchParam(constructorParams, CONSTRUCTORPARAM_EFFICIENCY, 16.0f);
    // A value outside 1 to 32 is replaced by 16, not moved to the nearest limit.
    t->mCoarseCorrGranularity = g >= 1.0f && g <= 32.0f ? uint32_t(g) : 16u;
    t->mNumChannels = t->mOutputChannels;
    t->mTSChanDataOffset = StretchChanOffset();
    System* system = t->mpSystemUseGetSystemAccessor;
    const uint32_t w = CalcWindowSizeInSamples(t->mWindowSize, system->mSampleRate);
    // The size is a multiple of 8, so this refuses a window that came out as 0.
    if (w < 8) return 0;
    t->mWindowSizeSamples = w;
    t->mOutputBufferSizeSamples = 3 * w;
    // The output buffer has room beyond 3W for a flush joining all held input.
    const uint32_t perChannel = 2 * Floats16(w) + Floats16(5 * w);
    const uint32_t combined = t->mMultiChannelMode == MULTICHANNELMODE_COMBINED_CHANNELS ? 2 * Floats16(w) : 0;
    // For two combined channels with W = 432, each takes 864 + 2160 = 3024 floats and the sum
    // buffer 864, so 6912 floats or 27648 bytes in all.
    const uint32_t bytes = (t->mNumChannels * perChannel + combined) * uint32_t(sizeof(float));
    t->mpBuffers = system->New2Alloc("qv::audio::core::TimeStretch - Samples Buffers", bytes, 16, nullptr, 0);
    if (!t->mpBuffers) return 0;
    std::memset(t->mpBuffers, 0, bytes);
    t->mpBufferStart = static_cast<float*>(t->mpBuffers);
    float* at = t->mpBufferStart;
    for (uint32_t c = 0; c < t->mNumChannels; ++c) {
        TSChanData& d = t->Channels()[c];
        d = {};
        d.pInBuffer = at;
        d.pOutBuffer = at + 2 * Floats16(w);
        at += perChannel;
    }
    // Lies behind the last channel's buffers, where the loop left the pointer.
    if (combined) t->mpCombinedInBuffer = at;
    t->mStretchRatio = t->mLastAttributeStretchRatio = 1.0f;
    t->mTSState = TSSTATE_NOTSTRETCHING;
    return 1;
}

void TimeStretch::ReleaseEvent()
{
    // One allocation holds the buffers of all channels, so one free is enough; the pointers in the
    // channel records are stale from here on.
    if (mpBuffers) mpSystemUseGetSystemAccessor->New2Free(mpBuffers, nullptr);
    mpBuffers = nullptr;
}

// Forgets held input, queued output and the length error by clearing the counters; the old samples
// stay in memory but are no longer counted.
void TimeStretch::Reset()
{
    for (uint32_t c = 0; c < mNumChannels; ++c) {
        TSChanData& d = Channels()[c];
        d.sampleError = 0.0f;
        d.outputSamplesBuffered = d.outputBufferStart = 0;
        d.peakCorrDelay = 0;
    }
    mInputBufferSamples = 0;
    mOldestInBuffer = 0;
}

float TimeStretch::Correlate(const float* a, const float* b, uint32_t n)
{
    float sum = 0.0f;
    for (uint32_t i = 0; i < n; ++i) sum += a[i] * b[i];
    return sum;
}

float TimeStretch::CalcAutocorr(const float* x, uint32_t d, uint32_t w, AutoCorrData* data)
{
    // Sums the energy of the W samples from d afresh when nothing is cached, when the lag went
    // back, or when the old and new segments no longer overlap. Otherwise the cached sum slides
    // forward: from 216 to 232 it drops 16 squares and adds 16.
    if (!data->dataValid || d < data->delay || d - data->delay >= w) {
        data->autoCorr = Correlate(x + d, x + d, w);
    } else {
        // Only the samples that leave and enter the segment change its energy.
        for (uint32_t i = data->delay; i < d; ++i) data->autoCorr += x[i + w] * x[i + w] - x[i] * x[i];
        // Repeated adding and subtracting can round a near-silent segment to slightly below zero,
        // which an energy can't be.
        if (data->autoCorr < 0.0f) data->autoCorr = 0.0f;
    }
    data->delay = d;
    data->dataValid = true;
    return data->autoCorr;
}

// Tries lags from W/2 in steps of g, then refines around the best one sample at a time. Lags stay
// below W, so x has to hold 2W samples. With W = 432 and g = 16 the coarse lags are 216, 232 and
// so on up to 424, 14 in all.
uint32_t TimeStretch::FindCorrPeak(const float* x, uint32_t w, uint32_t g)
{
    const uint32_t half = w / 2;
    const uint32_t points = (half + g - 1) / g;
    AutoCorrData energy = {0.0f, 0, false};
    auto normalised = [&](uint32_t d) { return CalcNormdCorr(Correlate(x, x + d, w), CalcAutocorr(x, d, w, &energy)); };
    float best = -1.0f;
    uint32_t bestK = 0;
    for (uint32_t k = 0; k < points; ++k) {
        const float c = normalised(half + k * g);
        // Only a strictly better value replaces the best, so the shortest of equal lags wins, and
        // W/2 remains if none beats -1.
        if (c > best) best = c, bestK = k;
    }
    uint32_t lag = half + bestK * g;
    // Upwards one sample at a time while it keeps improving.
    const int32_t upSteps = bestK + 1 == points ? int32_t(half % g) - 1 : int32_t(g) - 1;
    bool improved = false;
    // Stops short of the next coarse point, after at most 15 steps for g = 16. From the last
    // point, 424, it may take 216 % 16 - 1 = 7 steps and so reach 431, the highest lag below W.
    for (int32_t s = 0; s < upSteps && lag + 1 < w; ++s) {
        const float c = normalised(lag + 1);
        if (!(c > best)) break;
        best = c, ++lag, improved = true;
    }
    // Going down is tried only if going up gained nothing, and not from the first point, since
    // lags under W/2 are out of range.
    if (!improved && bestK > 0) {
        // The cached energy can only slide forward, so the way down has to start from a full sum.
        energy.dataValid = false;
        for (uint32_t s = 0; s + 1 < g; ++s) {
            const float c = normalised(lag - 1);
            if (!(c > best)) break;
            best = c, --lag;
        }
    }
    return lag;
}

// sampleError counts how many samples too many have been put out so far, negative when too few.
// The step is weighed with and without the action, and the result nearer to zero is kept and
// carried on. For ratio 0.75, W = 432 and lag 300, doing nothing leaves 216 and a cut leaves -84,
// so it cuts. The next step starts at -84 and compares 132 with -168, so it leaves the sound
// alone.
TimeStretch::Action TimeStretch::DetermineAction(TSChanData& c, uint32_t lag) const
{
    const float r = mStretchRatio, w = float(mWindowSizeSamples), d = float(lag);
    if (r < 1.0f) {
        const float e = c.sampleError + (1.0f - r) * 2.0f * w, f = e - d;
        if (std::fabs(e) < std::fabs(f)) return c.sampleError = e, ACTION_NONE;
        return c.sampleError = f, ACTION_CUT;
    }
    // A stretching step uses one window, not two. At ratio 1.5 it falls 216 short, and a loop of
    // 300 turns that into 84 too many, which is nearer to zero.
    const float e = c.sampleError + (1.0f - r) * w, f = e + d;
    if (std::fabs(e) < std::fabs(f)) return c.sampleError = e, ACTION_NONE;
    return c.sampleError = f, ACTION_LOOP;
}

// ApplyAction appends at outputSamplesBuffered counted from the start of the buffer, so the queue
// must begin there first. The ranges can overlap, hence memmove.
void TimeStretch::Compact(TSChanData& c) const
{
    if (c.outputBufferStart && c.outputSamplesBuffered)
        std::memmove(c.pOutBuffer, c.pOutBuffer + c.outputBufferStart, c.outputSamplesBuffered * sizeof(float));
    c.outputBufferStart = 0;
}

void TimeStretch::CrossFade(float* out, const float* from, const float* to, uint32_t w)
{
    const float step = 1.0f / float(w);
    for (uint32_t i = 0; i < w; ++i) {
        // Runs from 0 up to just below 1: for w = 4 the weights are 0, 0.25, 0.5 and 0.75. The
        // full value of the second signal belongs to the sample after the fade.
        const float t = float(i) * step;
        out[i] = (1.0f - t) * from[i] + t * to[i];
    }
}

void TimeStretch::ApplyAction(TSChanData& c, Action action, uint32_t d) const
{
    const uint32_t w = mWindowSizeSamples;
    const float* x = c.pInBuffer;
    float* out = c.pOutBuffer + c.outputSamplesBuffered;
    switch (action) {
    case ACTION_LOOP:
        // The older window, then from d on a fade from it into itself d later.
        std::memcpy(out, x, w * sizeof(float));
        CrossFade(out + d, x + d, x, w);
        // The fade ends at x[W - 1] and the caller then consumes W samples, so the next step goes
        // on seamlessly with x[W].
        c.outputSamplesBuffered += w + d;
        break;
    case ACTION_CUT:
        // A fade from the older window into its continuation d later, then the rest.
        CrossFade(out, x, x + d, w);
        std::memcpy(out + w, x + w + d, (w - d) * sizeof(float));
        // Both windows are used up to their last sample, less the d that were skipped: for W = 432
        // and d = 300, 864 samples become 564.
        c.outputSamplesBuffered += 2 * w - d;
        break;
    case ACTION_NONE: {
        // Must equal what Process consumes after the step, or samples would be lost or heard
        // twice.
        const uint32_t n = mStretchRatio < 1.0f ? 2 * w : w;
        std::memcpy(out, x, n * sizeof(float));
        c.outputSamplesBuffered += n;
        break;
    }
    }
}

// Independent channels may loop or cut at different times and so hold different amounts; only the
// smallest can be handed out on all of them together.
uint32_t TimeStretch::MinOutputSamples() const
{
    uint32_t m = Channels()[0].outputSamplesBuffered;
    for (uint32_t c = 1; c < mNumChannels; ++c) m = std::min(m, Channels()[c].outputSamplesBuffered);
    return m;
}

uint32_t TimeStretch::TransferData(SampleBuffer* out, uint32_t at, uint32_t n)
{
    // May give less than asked, even 0; the caller adds up the returned counts.
    n = std::min(n, MinOutputSamples());
    for (uint32_t c = 0; c < mNumChannels; ++c) {
        TSChanData& d = Channels()[c];
        std::memcpy(out->LockChannel(c) + at, d.pOutBuffer + d.outputBufferStart, n * sizeof(float));
        // Only the start moves here; the samples themselves are shifted later, by Compact.
        d.outputBufferStart += n;
        d.outputSamplesBuffered -= n;
    }
    return n;
}

void TimeStretch::MoveInputDataToBuffers(const SampleBuffer* in, uint32_t n)
{
    // Limits the copy to the free part of the two input windows, so a longer block can't write
    // into the output buffer behind them.
    n = std::min(n, 2 * mWindowSizeSamples - mInputBufferSamples);
    for (uint32_t c = 0; c < mNumChannels; ++c)
        std::memcpy(Channels()[c].pInBuffer + mInputBufferSamples, in->LockChannel(c), n * sizeof(float));
    mInputBufferSamples += n;
}

void TimeStretch::ConsumeInput(uint32_t n)
{
    n = std::min(n, mInputBufferSamples);
    const uint32_t rest = mInputBufferSamples - n;
    // The newer window becomes the older one.
    for (uint32_t c = 0; c < mNumChannels; ++c)
        if (rest) std::memmove(Channels()[c].pInBuffer, Channels()[c].pInBuffer + n, rest * sizeof(float));
    mInputBufferSamples = rest;
}

// Gives all channels the same length again. Output beyond the shortest queue is faded into the
// held input, which starts at that same point in each channel. With queues of 500 and 620 and 432
// samples of input, both end up with 932. It relies on mMinOutputSamplesAvailable being current,
// which Process sees to just before.
void TimeStretch::FlushUnsynced()
{
    const uint32_t b = mMinOutputSamplesAvailable;
    const uint32_t input = mInputBufferSamples;
    for (uint32_t c = 0; c < mNumChannels; ++c) {
        TSChanData& d = Channels()[c];
        Compact(d);
        const uint32_t beyond = d.outputSamplesBuffered > b ? d.outputSamplesBuffered - b : 0;
        // The fade can't be longer than the surplus it fades out or the input it fades in; with no
        // surplus the input is simply appended.
        const uint32_t fade = std::min({kFlushCrossFadeSamples, beyond, input});
        float* out = d.pOutBuffer + b;
        const float step = fade ? 1.0f / float(fade) : 0.0f;
        for (uint32_t i = 0; i < input; ++i) {
            const float v = d.pInBuffer[i];
            out[i] = i < fade ? out[i] * (1.0f - step * float(i)) + v * (step * float(i)) : v;
        }
        d.outputSamplesBuffered = b + input;
    }
    mInputBufferSamples = 0;
    mTSState = TSSTATE_FLUSHING_SYNCD;
}

// The queues are equally long by now, so the input can go straight behind them without a fade.
void TimeStretch::FlushSynced()
{
    for (uint32_t c = 0; c < mNumChannels; ++c) {
        TSChanData& d = Channels()[c];
        Compact(d);
        std::memcpy(d.pOutBuffer + d.outputSamplesBuffered, d.pInBuffer, mInputBufferSamples * sizeof(float));
        d.outputSamplesBuffered += mInputBufferSamples;
    }
    mInputBufferSamples = 0;
}

int32_t TimeStretch::PreProcess(PlugIn* plugIn, Mixer*, bool, int32_t outputSamples)
{
    auto* t = static_cast<TimeStretch*>(plugIn);
    const float wanted = t->mAttribute[ATTRIBUTE_STRETCHRATIO].mSafeFloat.value;
    // Compared with the attribute as it was set, not with the clamped ratio. A setting of 3.0 runs
    // as 2.0, and a comparison with 2.0 would see a change in every block.
    if (wanted != t->mLastAttributeStretchRatio) {
        if (wanted == 1.0f) {
            t->mTSState = TSSTATE_FLUSHING_UNSYNCD;
        } else if (t->mStretchRatio == 1.0f) {
            // Coming from ratio 1, leftovers of an earlier stretch are dropped. A change between
            // two other ratios keeps buffers and error, so the sound runs on.
            t->Reset();
            t->mTSState = TSSTATE_STRETCHING;
        } else {
            t->mTSState = TSSTATE_STRETCHING;
        }
        float r = wanted;
        const bool clamp = t->mNumChannels > 1 && t->mMultiChannelMode == MULTICHANNELMODE_INDEPENDENT_CHANNELS;
        // Several channels with lags of their own get the narrower range; one channel, or channels
        // that share a lag, may go from half to double length.
        r = clamp ? std::clamp(r, 0.75f, 1.5f) : std::clamp(r, 0.5f, 2.0f);
        t->mStretchRatio = r;
        t->mLastAttributeStretchRatio = wanted;
    }
    t->mOutputSamplesRequested = uint32_t(outputSamples);
    // Without stretching, the block needs as much input as it puts out.
    if (t->mTSState == TSSTATE_NOTSTRETCHING) return t->mInputSamplesRequested = uint32_t(outputSamples), outputSamples;
    t->mMinOutputSamplesAvailable = t->MinOutputSamples();
    // A stretch step needs both windows full, so the request tops the input up to 2W whatever the
    // output length: with 432 of 864 held it is 432. A flush asks only for what queue and held
    // input can't cover.
    int32_t need;
    if (t->mTSState == TSSTATE_STRETCHING)
        need = int32_t(2 * t->mWindowSizeSamples - t->mInputBufferSamples);
    else
        need = std::max(0, outputSamples - int32_t(t->mMinOutputSamplesAvailable + t->mInputBufferSamples));
    t->mInputSamplesRequested = uint32_t(need);
    return need;
}

BufferStatus TimeStretch::Process(PlugIn* plugIn, Mixer* mixer, bool)
{
    auto* t = static_cast<TimeStretch*>(plugIn);
    // Leaves the mixer's block as it is, in place.
    if (t->mTSState == TSSTATE_NOTSTRETCHING) return BUFFERSTATUS_AVAILABLE;
    const uint32_t w = t->mWindowSizeSamples;
    t->MoveInputDataToBuffers(mixer->mpSampleBuffer[0], uint32_t(std::max(0, mixer->mSrcNumSamples)));
    SampleBuffer* out = mixer->mpSampleBuffer[1];
    const uint32_t asked = t->mOutputSamplesRequested;
    uint32_t produced = 0;
    t->mMinOutputSamplesAvailable = t->MinOutputSamples();
    // A step runs only if the queues can't fill the block and both windows are full; otherwise the
    // input waits for a later block.
    if (t->mTSState == TSSTATE_STRETCHING && t->mMinOutputSamplesAvailable < asked && t->mInputBufferSamples == 2 * w) {
        // Handing out the queue first makes room for the step's output.
        produced += t->TransferData(out, produced, asked - produced);
        // The fullest channel decides, because the channels step together and share one input
        // count. For W = 432 the step goes ahead if that channel holds no more than 432 samples.
        uint32_t room = 0;
        for (uint32_t c = 0; c < t->mNumChannels; ++c) room = std::max(room, t->Channels()[c].outputSamplesBuffered);
        // Each step adds at most 2W; the output buffer holds 3W.
        if (room + 2 * w <= t->mOutputBufferSizeSamples) {
            // Zero means no shared lag; a search can't return it, as its lags start at W/2, which
            // is at least 4.
            uint32_t combinedLag = 0;
            if (t->mMultiChannelMode == MULTICHANNELMODE_COMBINED_CHANNELS) {
                float* sum = t->mpCombinedInBuffer;
                std::memcpy(sum, t->Channels()[0].pInBuffer, 2 * w * sizeof(float));
                for (uint32_t c = 1; c < t->mNumChannels; ++c)
                    for (uint32_t i = 0; i < 2 * w; ++i) sum[i] += t->Channels()[c].pInBuffer[i];
                // One lag found on the sum of the channels serves them all, so they are looped and
                // cut at the same places and keep their timing to each other.
                combinedLag = FindCorrPeak(sum, w, t->mCoarseCorrGranularity);
            }
            for (uint32_t c = 0; c < t->mNumChannels; ++c) {
                TSChanData& d = t->Channels()[c];
                d.peakCorrDelay = combinedLag ? combinedLag : FindCorrPeak(d.pInBuffer, w, t->mCoarseCorrGranularity);
                const Action action = t->DetermineAction(d, d.peakCorrDelay);
                t->Compact(d);
                t->ApplyAction(d, action, d.peakCorrDelay);
            }
            // Cutting works through two windows per step and looping through one, as
            // DetermineAction reckons.
            t->ConsumeInput(t->mStretchRatio < 1.0f ? 2 * w : w);
        }
    } else if (t->mTSState == TSSTATE_FLUSHING_UNSYNCD) {
        // Leaves the state at synced, so the transfer and the end test below already apply in this
        // block.
        t->FlushUnsynced();
    } else if (t->mTSState == TSSTATE_FLUSHING_SYNCD) {
        produced += t->TransferData(out, produced, asked - produced);
        t->FlushSynced();
    }
    produced += t->TransferData(out, produced, asked - produced);
    // Channel 0 can stand for the rest, since the flush has made the queues equally long.
    if (t->mTSState == TSSTATE_FLUSHING_SYNCD && t->mInputBufferSamples == 0 && t->Channels()[0].outputSamplesBuffered == 0)
        t->mTSState = TSSTATE_NOTSTRETCHING;
    // The output was written to the second buffer, so the swap puts it where the next stage reads.
    mixer->SwapBuffers();
    mixer->mSrcNumSamples = int32_t(produced);
    t->mLatencyInSamples = float(2 * t->mInputBufferSamples);
    t->SetDecay(float(2 * t->mInputBufferSamples));
    return BUFFERSTATUS_AVAILABLE;
}

}}}  // namespace qv::audio::core
