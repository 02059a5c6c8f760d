// The delay line's sizing, ring addressing and per-run marshalling.
#include "audio/core/DelayLine.h"

#include <cstring>

#include "audio/core/System.h"

namespace qv { namespace audio { namespace core {

namespace {
// The smallest multiple of 32 above v.
int32_t Above32(int32_t v) { return (v / 32 + 1) * 32; }
int32_t Down32(int32_t v) { return v / 32 * 32; }
// Multiples of 32 stay as they are, unlike in Above32: 32 gives 32, 33 gives 64.
int32_t Up32(int32_t v) { return (v + 31) / 32 * 32; }

// The channels' rings lie back to back, size floats apiece. The limits keep the byte count within
// 32 bits: 8 channels of 2^24 floats are 2^29 bytes. The memory is not cleared.
float* AllocRings(int32_t channels, int32_t size)
{
    System* system = System::spInstance;
    // A ring past 2^24 floats a channel is a wrong size, never a delay.
    if (!system || channels <= 0 || channels > 8 || size <= 0 || size > (1 << 24)) return nullptr;
    return static_cast<float*>(system->New2Alloc("qv::audio::core::DelayLine::DelayBuffer",
                                                 uint32_t(channels) * uint32_t(size) * sizeof(float), 128, nullptr, 0));
}

void FreeRings(float* rings)
{
    if (rings && System::spInstance) System::spInstance->New2Free(rings, nullptr);
}
}  // namespace

// The delay is raised to at least maxRead + 255, the window a 256-sample run reads. For a maxDelay
// of 1000 and a maxRead of 2 the ring gets 1024 + 32 = 1056 samples. The old rings are freed after
// the new ones exist, so a failed call leaves the line as it was.
bool DelayLine::Init(int32_t channels, int32_t maxDelay, int32_t maxRead)
{
    const int32_t maxDelaySamples = maxDelay > maxRead + 255 ? maxDelay : maxRead + 255;
    const int32_t size = Above32(maxDelaySamples) + Down32(maxRead + 30);
    float* rings = nullptr;
    if (maxDelaySamples > 0) {
        rings = AllocRings(channels, size);
        if (!rings) return false;
    }
    FreeRings(mpBuffer);
    mpBuffer = rings;
    mChannels = channels;
    mMaxReadSize = maxRead;
    mMaxDelaySamples = maxDelaySamples;
    mSize = size;
    mValidSamples = size;
    mWrittenSamples = 0;
    mZeroIndex = 0;
    mIsCrossFade = false;
    return true;
}

bool DelayLine::ResizeNeeded(int32_t maxDelay) const { return mSize < mOverflowSize + Above32(maxDelay); }

// The rings only grow; a shorter maximum changes just mMaxDelaySamples. On a failed allocation the
// old rings and their contents stay in use.
bool DelayLine::Resize(int32_t maxDelay)
{
    if (!mpBuffer) return Init(mChannels, maxDelay, mMaxReadSize);
    const int32_t size = Above32(maxDelay);
    if (size > mSize) {
        float* rings = AllocRings(mChannels, size);
        if (!rings) return false;
        const int32_t keep = mWrittenSamples < mSize ? mWrittenSamples : mSize;
        for (int32_t ch = 0; ch < mChannels; ++ch) {
            ChannelPointers p;
            CalcChannelPointers(ch, &p);
            // The history goes to the end of the new ring because "now" moves to index 0 and
            // delays count back from there by wrapping. Growing from 1024 to 2048 with a full ring
            // fills 1024 to 2047, with the newest sample last. The old mpBuffer, mSize and
            // mZeroIndex must hold until every channel is copied.
            float* dst = rings + ch * size + size - keep;
            // Oldest first, wrapping once.
            ReadData(p, dst, keep, keep);
        }
        FreeRings(mpBuffer);
        mpBuffer = rings;
        // mWrittenSamples keeps its count, so IncrementalClean treats the part of the larger ring
        // that was not copied as silence.
        mValidSamples = mSize;
        mSize = size;
        mZeroIndex = 0;
    }
    mMaxDelaySamples = maxDelay;
    return true;
}

// Frees the rings alone; the scratch and the filter belong to others and are just forgotten.
// mChannels and mMaxReadSize survive, so a later Resize can set the line up again through Init.
void DelayLine::Release()
{
    FreeRings(mpBuffer);
    mpBuffer = nullptr;
    mpLocalBuffer = nullptr;
    mpFilter = nullptr;
    mMaxDelaySamples = 0;
}

// Only notes the change; the next ApplyFilter run that gets past its checks performs the fade and
// clears the flag. The ring's size is not tested here but in ApplyFilter.
void DelayLine::SetDelay(int32_t samples)
{
    if (samples == mCurrDelaySamples) return;
    mLastDelaySamples = mCurrDelaySamples;
    mCurrDelaySamples = samples;
    mIsCrossFade = true;
}

void DelayLine::Reset(int32_t delay)
{
    // Zeroing this count is what silences the old contents, since IncrementalClean blanks whatever
    // lies further back than the samples written.
    mWrittenSamples = 0;
    mValidSamples = mSize;
    mZeroIndex = mOverflowSize;
    mCurrDelaySamples = delay;
    mLastDelaySamples = delay;
    mIsCrossFade = false;
}

void DelayLine::CalcChannelPointers(int32_t channel, ChannelPointers* p) const
{
    p->pBegin = mpBuffer + channel * mSize;
    p->pEnd = p->pBegin + mSize;
    p->pOverflow = p->pEnd - mOverflowSize;
    p->pDelayZero = p->pBegin + mZeroIndex;
}

// One wrap is enough as long as delay is at most mSize. In a ring of 1024 with "now" at 10, a
// delay of 30 lands on -20 and wraps to 1004.
const float* DelayLine::GetPointerToDelay(const ChannelPointers& p, int32_t delay) const
{
    const float* q = p.pDelayZero - delay;
    return q < p.pBegin ? q + mSize : q;
}

int32_t DelayLine::ReadData(const ChannelPointers& p, float* dst, int32_t delay, int32_t count) const
{
    if (count > delay) count = delay;
    if (count <= 0) return 0;
    const float* src = GetPointerToDelay(p, delay);
    // The part up to the ring's end, then the rest from its start: 30 samples from index 1004 of
    // 1024 are 20 and 10.
    const int32_t first = int32_t(p.pEnd - src) < count ? int32_t(p.pEnd - src) : count;
    std::memcpy(dst, src, uint32_t(first) * sizeof(float));
    if (first < count) std::memcpy(dst + first, p.pBegin, uint32_t(count - first) * sizeof(float));
    return count;
}

// mZeroIndex is not moved here; ApplyFilter advances it once, after the last channel, so that the
// channels share the same "now".
void DelayLine::WriteData(const ChannelPointers& p, const float* src, int32_t count) const
{
    if (count <= 0 || count >= mSize) return;
    float* dst = p.pDelayZero;
    const int32_t first = int32_t(p.pEnd - dst) < count ? int32_t(p.pEnd - dst) : count;
    std::memcpy(dst, src, uint32_t(first) * sizeof(float));
    if (first < count) std::memcpy(p.pBegin, src + first, uint32_t(count - first) * sizeof(float));
}

int32_t DelayLine::MarshalDelayData(int32_t n, Tap* taps) const
{
    // For its last sample a filter may look mMaxReadSize - 1 samples past the delay, hence the
    // extra length. The old delay's tap needs to cover just the faded part.
    taps[0] = {mCurrDelaySamples, n + mMaxReadSize - 1, 0, nullptr};
    if (!mIsCrossFade) return 1;
    const int32_t cross = n < kCrossFadeSamples ? n : kCrossFadeSamples;
    taps[1] = {mLastDelaySamples, mMaxReadSize + cross - 1, 1, nullptr};
    return 2;
}

float* DelayLine::LoadTaps(const ChannelPointers& p, Tap* taps, int32_t count) const
{
    // The longer delay first, so a shorter one can share its window.
    Tap* order[2] = {&taps[0], count > 1 ? &taps[1] : nullptr};
    // A longer delay starts further back in time. Loading it first lets the shorter one extend the
    // same run of samples, and keeps data that reaches "now" at the end of the scratch.
    if (count > 1 && taps[1].delay > taps[0].delay) order[0] = &taps[1], order[1] = &taps[0];
    float* end = mpLocalBuffer;  // one past the loaded data
    int32_t endDelay = 0;        // delay of the next sample after `end` (0: nothing loaded)
    bool loaded = false;
    for (int32_t i = 0; i < count; ++i) {
        Tap* t = order[i];
        const int32_t start = Up32(t->delay);
        // For a delay of 1000 and a length of 256, start is 1024, the window rounds up to 288
        // samples and last is 737. For a delay of 100 it would be negative, so it becomes 1 and
        // the samples still to be computed supply the rest.
        int32_t last = start - Up32(t->length + start - t->delay) + 1;  // newest delay of the window
        if (last < 1) last = 1;  // never past "now"
        if (loaded && start >= endDelay && endDelay > 0 && start <= endDelay + int32_t(end - mpLocalBuffer)) {
            // Inside the data loaded: share it, load what is missing.
            t->pData = end - (t->delay - endDelay + 1);
            if (last < endDelay) {
                const int32_t more = endDelay - last;
                end += ReadData(p, end, endDelay - 1, more);
                endDelay = last;
            }
        } else {
            float* base = end;
            end += ReadData(p, end, start, start - last + 1);
            t->pData = base + (start - t->delay);
            endDelay = last;
            loaded = true;
        }
    }
    return end;
}

// A window runs from old to new, so its unwritten samples come first: with a delay of 500 and 300
// samples written, the first 200 are zeroed. Must run after LoadTaps has set pData and before the
// filter reads it.
void DelayLine::IncrementalClean(Tap* taps, int32_t count) const
{
    if (mWrittenSamples >= mSize) return;
    for (int32_t i = 0; i < count; ++i) {
        int32_t unwritten = taps[i].delay - mWrittenSamples;
        int32_t limit = taps[i].length;
        if (i == 1 && limit > mMaxReadSize + kCrossFadeSamples - 1) limit = mMaxReadSize + kCrossFadeSamples - 1;
        if (unwritten > limit) unwritten = limit;
        if (unwritten > 0) std::memset(taps[i].pData, 0, uint32_t(unwritten) * sizeof(float));
    }
}

void DelayLine::UnmarshalDelayData(const ChannelPointers& p, const float* delayZero, int32_t n) const
{
    WriteData(p, delayZero, n);
}

// Every early return leaves the output, the ring and a pending fade untouched.
void DelayLine::ApplyFilter(int32_t n, const float* const* in, float* const* out, IFilter::FilterOutputMode mode)
{
    if (n <= 0 || !mpBuffer || !mpFilter || !mpLocalBuffer) return;
    // The windows and the new samples must fit the scratch the owner gave.
    int32_t need = n + Up32(n + mMaxReadSize - 1 + 31);
    // The 31 allows for rounding a delay up to 32. With n at 256 and mMaxReadSize at 1 the need is
    // 256 + 288 = 544 floats, and a fade adds 160 more.
    if (mIsCrossFade) {
        const int32_t cross = n < kCrossFadeSamples ? n : kCrossFadeSamples;
        need += Up32(mMaxReadSize + cross - 1 + 31);
    }
    if (need > mLocalBufferSize) return;
    // A delay the ring cannot hold would read outside it; the owner grows
    // the line first.
    if (Up32(mCurrDelaySamples) > mSize || (mIsCrossFade && Up32(mLastDelaySamples) > mSize)) return;
    float weights[kCrossFadeSamples];
    // Weight of the old delay, from 127/128 down to 0 at the last faded sample.
    if (mIsCrossFade)
        for (int32_t j = 0; j < kCrossFadeSamples; ++j) weights[j] = float(127 - j) / 128.0f;
    for (int32_t ch = 0; ch < mChannels; ++ch) {
        ChannelPointers p;
        CalcChannelPointers(ch, &p);
        Tap taps[2];
        const int32_t count = MarshalDelayData(n, taps);
        float* zero = LoadTaps(p, taps, count);
        IncrementalClean(taps, count);
        // New line samples go to zero, right behind a window that reaches "now". A delay shorter
        // than the run therefore reads back what this run has just written: at a delay of 100,
        // sample 100 reads zero[0].
        IFilter::LocationParams lp{in[ch], taps[0].pData, nullptr, nullptr, zero, out[ch]};
        if (mIsCrossFade) {
            const int32_t cross = n < kCrossFadeSamples ? n : kCrossFadeSamples;
            lp.pDelayCross = taps[1].pData;
            lp.pCrossFadeCoeff = weights;
            mpFilter->mpApplyFunc(mpFilter, cross, mode, ch, &lp);
            lp.Advance(cross);
            lp.pDelayCross = nullptr;
            lp.pCrossFadeCoeff = nullptr;
            // What remains after the fade uses the new delay alone; 256 samples run as 128 and
            // 128.
            if (n > cross) mpFilter->mpApplyFunc(mpFilter, n - cross, mode, ch, &lp);
        } else {
            mpFilter->mpApplyFunc(mpFilter, n, mode, ch, &lp);
        }
        UnmarshalDelayData(p, zero, n);
    }
    // Moved after the channel loop, because CalcChannelPointers derives each channel's "now" from
    // it. From 1000 in a ring of 1024, 256 samples lead to 232.
    mZeroIndex = (mZeroIndex + n) % mSize;
    // Stops at mSize, the point from which IncrementalClean has nothing left to blank.
    mWrittenSamples = mWrittenSamples + n < mSize ? mWrittenSamples + n : mSize;
    mValidSamples = mValidSamples + n < mSize ? mValidSamples + n : mSize;
    mIsCrossFade = false;
}

}}}  // namespace qv::audio::core
