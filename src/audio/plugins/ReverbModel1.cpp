// The comb and all-pass reverb: its model (distances, prime delays, comb
// gains, all-passes), the timer side that applies it and the block.
#include "audio/plugins/ReverbModel1.h"

#include <cmath>
#include <cstring>

#include "audio/core/SampleBuffer.h"
#include "audio/core/System.h"

namespace qv { namespace audio { namespace core {

// Spreads a mono input over several output channels: six comb filters are summed, and the sum runs
// through one to three all-passes. Process compares the attributes and the sample rate with the
// values last used. On a difference ConfigModelProcSide computes a new model, the timer's
// ConfigureModel loads it into the filters and delay lines, and a later Process updates the decay.
// mSetupState carries this hand-over, and each side acts only in its own state. A full computation
// runs distances, delays, g1, then g2, because later steps read what earlier ones stored.
const float ReverbModel1::G1_SAMPLERATES[3] = {10000.0f, 25000.0f, 50000.0f};
const float ReverbModel1::mG1Values[3][9] = {
    {0.0f, 0.03f, 0.07f, 0.11f, 0.14f, 0.16f, 0.18f, 0.22f, 0.24f},
    {0.0f, 0.12f, 0.23f, 0.30f, 0.35f, 0.40f, 0.43f, 0.46f, 0.50f},
    {0.0f, 0.31f, 0.45f, 0.53f, 0.57f, 0.61f, 0.64f, 0.67f, 0.70f},
};

namespace {
// Found by trial division up to the square root. There are 1652 primes below 14000, so the search
// limit and kPrimeCount meet and the whole array is filled.
struct PrimeTable {
    float primes[ReverbModel1::kPrimeCount];
    PrimeTable()
    {
        int n = 0;
        for (int v = 2; v < 14000 && n < ReverbModel1::kPrimeCount; ++v) {
            bool prime = true;
            for (int d = 2; d * d <= v && prime; ++d) prime = v % d != 0;
            if (prime) primes[n++] = float(v);
        }
    }
};

// Which all-pass feeds each output channel (-1: silent LFE).
const int8_t* AllPassRouting(uint32_t outputs)
{
    static const int8_t k1[] = {0};
    static const int8_t k2[] = {0, 1};
    static const int8_t k4[] = {0, 1, 0, 1};               // FL FR RL RR
    static const int8_t k6[] = {0, 1, 2, 0, 2, -1};        // FL C FR RL RR LFE
    static const int8_t k8[] = {0, 1, 2, 0, 2, 0, 2, -1};  // ... SL SR LFE
    switch (outputs) {
    case 1: return k1;
    case 2: return k2;
    case 4: return k4;
    case 6: return k6;
    case 8: return k8;
    // Null makes Process deal the all-passes out in turn: five outputs get 0, 1, 2, 0, 1.
    default: return nullptr;
    }
}

// Clears buffer 1 and swaps, so the silence ends up in buffer 0, where a filtered block also
// leaves its result.
void Silence(Mixer* mixer, uint32_t outputs)
{
    for (uint32_t c = 0; c < outputs; ++c) std::memset(mixer->mpSampleBuffer[1]->LockChannel(c), 0, 256 * sizeof(float));
    mixer->SwapBuffers();
    mixer->mSrcNumChannels = uint8_t(outputs);
}
}  // namespace

const float* ReverbModel1::mPrimesTo14000()
{
    // Built on the first call and then shared by all instances, which keep only a pointer to it.
    static const PrimeTable table;
    return table.primes;
}

PlugInDescRunTime* ReverbModel1::GetPlugInDescRunTime() { return BindPlugInDescRunTime<ReverbModel1>(); }

uint32_t ReverbModel1::GetSize(const PlugInConfig1*) { return sizeof(ReverbModel1); }

// Returns 0 as soon as a delay line or the timer is refused. The all-pass count and mPrimeArray
// have to be set before the calculations below, which read them.
int ReverbModel1::CreateInstance(PlugIn* memory, const Param* constructorParams)
{
    ReverbModel1* p = PlugIn::Initialize<ReverbModel1>(memory, 0);
    p->mpAttribute = p->mAttribute;
    PlugIn::DefaultAttributes(p->mpPlugInDescRunTime, p->mAttribute);
    System* system = p->mpSystemUseGetSystemAccessor;
    const uint32_t outputs = p->mOutputChannels;
    p->mNumAllpasses = outputs == 1 ? 1 : (outputs == 2 || outputs == 4) ? 2 : 3;
    p->mCurrentSampleRate = system->mSampleRate;
    p->mSetupState = SETUPSTATE_INITIALIZE;
    // No clamped size or real sample rate equals 0, so the first block with a reverb time above 0
    // sees a change and computes the model.
    p->mLastSampleRate = p->mLastReverbTime = p->mLastSpaceSize = 0.0f;
    p->mLastBrightness = 1.0f;
    p->mPrimeArray = mPrimesTo14000();
    // Stays 0 on the early returns below, so ReleaseEvent does not remove a timer that was not
    // added.
    p->mTimerAdded = 0;
    p->mAllpassesInitialized = 0;

    int32_t sizes[kCombs] = {};
    if (constructorParams) {
        // Sizes the lines for the largest room announced, so that later sizes up to it need no
        // growth. The attribute is left alone, because this is a capacity and not the size to
        // play. Without constructor parameters the lines start at length 0 and grow in
        // ConfigureModel.
        p->CalculateCombDistances(constructorParams[CONSTRUCTORPARAM_MAXSPACESIZE].mSafeFloat.value, false);
        p->CalculateCombDelays(p->mCombDistances, p->mCurrentSampleRate);
        for (int i = 0; i < kCombs; ++i) sizes[i] = p->mCombDelays[i] + 3;
    }
    for (int i = 0; i < kCombs; ++i) {
        p->mMaxCombDelays[i] = sizes[i];
        p->mCombFilter[i].mpApplyFunc = &CombFilterApplyFunc;
        p->mCombFilter[i].mpResetFunc = &CombFilterResetFunc;
        if (!p->mCombDelayLine[i].Init(1, sizes[i], p->mCombFilter[i].mReadLength)) return 0;
        p->mCombDelayLine[i].SetFilter(&p->mCombFilter[i]);
    }
    const uint32_t n = outputs > 4 ? outputs - 1 : outputs;  // the LFE does not count
    // The share falls as channels are added: 1.0 for two outputs, 0.5 for four, 0.4 for six (five
    // without the LFE). Zero outputs divide by 1.
    p->mPerAllPassScaleFactor = outputs > 4 ? 2.0f / float(n) : 2.0f / float(outputs ? outputs : 1);
    p->CalculateAllpass(p->mCurrentSampleRate);
    for (int i = 0; i < p->mNumAllpasses; ++i) {
        p->mAllPassFilters[i].mpApplyFunc = &AllPassFilterApplyFunc;
        p->mAllPassFilters[i].mpResetFunc = &AllPassFilterResetFunc;
        p->mAllPassFilters[i].SetGains(p->mAllPassGains[i], p->mPerAllPassScaleFactor);
        if (!p->mAllPassDelayLines[i].Init(1, p->mAllPassDelays[i] + 2, 1)) return 0;
        p->mAllPassDelayLines[i].Reset(p->mAllPassDelays[i]);
    }
    p->mAllpassesInitialized = 1;
    if (system->mTimerManager.AddTimer(&p->mTimerHandle, &QvacTimerClient, p, "ReverbModel1", TIMERSTAGE_BEFOREMIXER,
                                       TIMERVISIBILITY_HIDDEN) != 0)
        return 0;
    p->mTimerAdded = 1;
    return 1;
}

void ReverbModel1::ReleaseEvent()
{
    // The timer goes first, since its callback resets and resizes the lines released below.
    if (mTimerAdded) mpSystemUseGetSystemAccessor->RemoveTimer(&mTimerHandle);
    mTimerAdded = 0;
    for (DelayLine& l : mCombDelayLine) l.Release();
    for (DelayLine& l : mAllPassDelayLines) l.Release();
}

// Spreads the six distances evenly from 0.8 to 1.2 times the size, so their mean is the size
// itself. A size of 10 gives 8, 8.8, 9.6, 10.4, 11.2 and 12 m.
void ReverbModel1::CalculateCombDistances(float size, bool writeBack)
{
    // Written as a negation so that a NaN also becomes the minimum.
    if (!(size >= kMinSpaceSize)) size = kMinSpaceSize;
    if (size > kMaxSpaceSize) size = kMaxSpaceSize;
    if (writeBack) mAttribute[ATTRIBUTE_SETSPACESIZE].SetFloat(size);
    const float dMin = size / 1.25f, dMax = 1.5f * dMin;
    for (int i = 0; i < kCombs; ++i) mCombDistances[i] = dMin + float(i) * (dMax - dMin) / 5.0f;
}

// Turns each distance into the sound's travel time in samples and takes the first unused prime
// above it. At 48 kHz, 8 m is 1113.7 samples and gives 1117; 8.8 m is 1225.1 and gives 1229.
// Primes share no common factor, so the combs' echoes seldom coincide.
void ReverbModel1::CalculateCombDelays(const float* distances, float rate)
{
    // The search is capped at 48 kHz to stay within the table: the longest distance, 99.96 m, is
    // about 13916 samples there. Higher rates scale the primes found, so 1117 becomes 2234 at 96
    // kHz and is no longer prime.
    const float r = rate < 48000.0f ? rate : 48000.0f;
    int next = 0;
    for (int i = 0; i < kCombs; ++i) {
        const float target = distances[i] / kSpeedOfSound * r;
        // Distinct ascending primes: each search goes on after the last one taken.
        while (next < kPrimeCount - 1 && mPrimeArray[next] <= target) ++next;
        mCombDelays[i] = int32_t(mPrimeArray[next]);
        if (next < kPrimeCount - 1) ++next;
    }
    if (rate > 48000.0f)
        for (int32_t& d : mCombDelays) d = int32_t(float(d) * (rate / 48000.0f));
}

// Interpolates the table twice, first between the two rows around the rate, then along the
// distance. At 48 kHz the row weight is (48000 - 25000) / 25000 = 0.92, which makes the 12.5 m
// entry 0.2948; a comb of 10 m takes 0.8 of that, about 0.236, before the brightness is applied.
void ReverbModel1::CalculateG1Values(const float* distances, float rate)
{
    if (rate < G1_SAMPLERATES[0]) rate = G1_SAMPLERATES[0];
    if (rate > G1_SAMPLERATES[2]) rate = G1_SAMPLERATES[2];
    const int row = rate <= G1_SAMPLERATES[1] ? 0 : 1;
    const float t = (rate - G1_SAMPLERATES[row]) / (G1_SAMPLERATES[row + 1] - G1_SAMPLERATES[row]);
    float curve[9];
    for (int k = 0; k < 9; ++k) curve[k] = mG1Values[row][k] + t * (mG1Values[row + 1][k] - mG1Values[row][k]);
    for (int i = 0; i < kCombs; ++i) {
        float x = distances[i] / 12.5f;
        if (x < 0.0f) x = 0.0f;
        int k = int(x);
        // Entry k + 1 is read below, so 7 is the last usable start in a curve of nine.
        if (k > 7) k = 7;
        const float f = x - float(k) > 1.0f ? 1.0f : x - float(k);
        mCombG1Values[i] = curve[k] + f * (curve[k + 1] - curve[k]);
    }
    const float brightness = Attr(ATTRIBUTE_SETBRIGHTNESS);
    if (brightness != mLastBrightness)
        for (CombFilter& c : mCombFilter) CombFilterResetFunc(&c);
    // Brightness holds whenever the comb gains are recomputed, not only when
    // it has just changed: a new rate or size keeps the room's colour.
    const float divisor = brightness > mCombG1Values[5] + 0.001f ? brightness : mCombG1Values[5] + 0.001f;
    for (float& g : mCombG1Values) g /= divisor;
    // Lines with enough room take their new delay at once; the others wait for ConfigureModel,
    // because growing them belongs on the timer side.
    for (int i = 0; i < kCombs; ++i)
        if (!mCombDelayLine[i].ResizeNeeded(mCombDelays[i] + 3)) mCombDelayLine[i].Reset(mCombDelays[i] + 1);
}

// Needs the finished g1 values. The ratio g2 / (1 - g1) comes out as 1 - 0.366 / t for each comb,
// which stays below 1. With t = 3.66 s and g1 = 0.24, g2 is 0.9 * 0.76 = 0.684; at the minimum
// time it is 0.
void ReverbModel1::CalculateG2Values()
{
    float t = Attr(ATTRIBUTE_SETREVERBTIME);
    if (!(t > kMinReverbTime)) t = kMinReverbTime;
    for (int i = 0; i < kCombs; ++i) mCombG2Values[i] = (1.0f - kMinReverbTime / t) * (1.0f - mCombG1Values[i]);
}

// Picks the table by mNumAllpasses and rounds each time to whole samples. At 48 kHz the set of
// three gives 320, 288 and 259 samples.
void ReverbModel1::CalculateAllpass(float fs)
{
    struct AllPass {
        float gain, seconds;
    };
    static const AllPass kOne[] = {{0.7f, 0.006f}};
    static const AllPass kTwo[] = {{0.63f, 0.0066667f}, {0.7777778f, 0.0054f}};
    static const AllPass kThree[] = {{0.63f, 0.0066667f}, {0.7f, 0.006f}, {0.7777778f, 0.0054f}};
    const AllPass* table = mNumAllpasses == 1 ? kOne : mNumAllpasses == 2 ? kTwo : kThree;
    for (int i = 0; i < mNumAllpasses; ++i) {
        mAllPassGains[i] = table[i].gain > 0.99f ? 0.99f : table[i].gain;
        mAllPassDelays[i] = int32_t(std::lround(table[i].seconds * fs));
    }
}

// Recomputes only what the change touches: a new size redoes the distances, a new rate keeps them
// and redoes the delays, and a new brightness redoes g1. A new reverb time alone needs just g2,
// which is computed in each case.
void ReverbModel1::ConfigModelProcSide()
{
    if (mSetupState != SETUPSTATE_CONFIGMODEL_PROCSIDE) return;
    const float size = Attr(ATTRIBUTE_SETSPACESIZE), rate = mCurrentSampleRate;
    if (size == mLastSpaceSize) {
        if (rate != mLastSampleRate) {
            CalculateCombDelays(mCombDistances, rate);
            CalculateG1Values(mCombDistances, rate);
            mAllpassesInitialized = 0;
        } else if (Attr(ATTRIBUTE_SETBRIGHTNESS) != mLastBrightness) {
            CalculateG1Values(mCombDistances, rate);
        }
    } else {
        CalculateCombDistances(size);
        CalculateCombDelays(mCombDistances, rate);
        CalculateG1Values(mCombDistances, rate);
        for (int i = 0; i < mNumAllpasses; ++i) mAllPassDelayLines[i].Reset(mAllPassDelayLines[i].mCurrDelaySamples);
    }
    CalculateG2Values();
    if (!mAllpassesInitialized) CalculateAllpass(rate);
    // From here the timer may apply the model; ConfigureModel does nothing to the lines in any
    // other state.
    mSetupState = SETUPSTATE_CONFIGMODEL_TIMERSIDE;
    mLastReverbTime = Attr(ATTRIBUTE_SETREVERBTIME);
    // Read back from the attribute because CalculateCombDistances may have clamped it. A request
    // of 100 is stored as 83.3; remembering 100 would look like another change on the next block.
    mLastSpaceSize = Attr(ATTRIBUTE_SETSPACESIZE);
    mLastBrightness = Attr(ATTRIBUTE_SETBRIGHTNESS);
    mLastSampleRate = rate;
}

// A refused resize leaves mSetupState as it is, which brings the timer back here. Combs that
// already have their delay are then skipped, while the all-pass loop starts over until all of them
// succeed.
void ReverbModel1::ConfigureModel()
{
    for (int i = 0; i < kCombs; ++i) {
        const float g1 = mCombG1Values[i], g2 = mCombG2Values[i];
        // The last gain, one sixth, balances the six combs that Process adds into one channel.
        mCombFilter[i].SetGains(-g1, -g2, -g1, 1.0f / 6.0f);
        DelayLine& line = mCombDelayLine[i];
        if (line.mCurrDelaySamples != mCombDelays[i] + 1) {
            if (!line.Resize(mCombDelays[i] + 3)) return;  // tried again on the next tick
            line.Reset(mCombDelays[i] + 1);
        }
    }
    if (!mAllpassesInitialized) {
        for (int i = 0; i < mNumAllpasses; ++i) {
            mAllPassFilters[i].SetGains(mAllPassGains[i], mPerAllPassScaleFactor);
            if (!mAllPassDelayLines[i].Resize(mAllPassDelays[i] + 2)) return;
            mAllPassDelayLines[i].Reset(mAllPassDelays[i]);
        }
        mAllpassesInitialized = 1;
    }
    mSetupState = SETUPSTATE_UPDATE_DECAY;
}

void ReverbModel1::ResetLines()
{
    for (int i = 0; i < kCombs; ++i) {
        mCombDelayLine[i].Reset(mCombDelays[i] + 1);
        CombFilterResetFunc(&mCombFilter[i]);
    }
    for (int i = 0; i < mNumAllpasses; ++i) mAllPassDelayLines[i].Reset(mAllPassDelays[i]);
}

void ReverbModel1::QvacTimerClient(void* instance, float)
{
    auto* p = static_cast<ReverbModel1*>(instance);
    p->mCurrentSampleRate = p->mpSystemUseGetSystemAccessor->mSampleRate;
    // With the reverb off no model is applied; the lines are reset so that an old tail is not
    // heard when it comes back on.
    if (!(p->Attr(ATTRIBUTE_SETREVERBTIME) > 0.0f)) {
        if (p->mLastReverbTime > 0.0f) p->ResetLines();
        return;
    }
    if (p->mSetupState == SETUPSTATE_CONFIGMODEL_TIMERSIDE) p->ConfigureModel();
}

// Estimates how long the tail lasts as one delay plus the passes needed to fall by 200 dB: a pass
// changes the level by 20 * log10(g) dB, so that takes -10 / log10(g) passes. A gain of 0.1 needs
// 10 passes, 11 delays in total. The longest comb delay is paired with comb 0's g2, the largest of
// the six, so the estimate errs on the long side.
void ReverbModel1::UpdateLatencyAndDecay()
{
    const float d = float(mCombDelays[5]), g = mCombG2Values[0];
    // A gain of 0 has no finite logarithm and counts as a single pass.
    const float comb = g > 0.0f ? d - 10.0f * d / std::log10(g) : d;
    float a = 0.0f, gain = 0.0f;
    for (int i = 0; i < mNumAllpasses; ++i) {
        if (float(mAllPassDelays[i]) > a) a = float(mAllPassDelays[i]);
        if (mAllPassGains[i] > gain) gain = mAllPassGains[i];
    }
    const float allPass = gain > 0.0f ? a - 10.0f * a / std::log10(gain) : a;
    mLatencyInSamples = 0.0f;
    SetDecay(comb + allPass);
}

BufferStatus ReverbModel1::Process(PlugIn* plugIn, Mixer* mixer, bool)
{
    auto* p = static_cast<ReverbModel1*>(plugIn);
    const uint32_t outputs = p->mOutputChannels;
    if (p->mSetupState == SETUPSTATE_UPDATE_DECAY) {
        p->UpdateLatencyAndDecay();
        p->mSetupState = SETUPSTATE_COMPLETE;
    }
    if (!(p->Attr(ATTRIBUTE_SETREVERBTIME) > 0.0f)) {
        // Makes the next change of a setting start with a silent block, as after creation.
        p->mSetupState = SETUPSTATE_INITIALIZE;
        Silence(mixer, outputs);
        return BUFFERSTATUS_AVAILABLE;
    }
    if (p->Attr(ATTRIBUTE_SETREVERBTIME) != p->mLastReverbTime || p->Attr(ATTRIBUTE_SETSPACESIZE) != p->mLastSpaceSize ||
        p->Attr(ATTRIBUTE_SETBRIGHTNESS) != p->mLastBrightness || p->mCurrentSampleRate != p->mLastSampleRate) {
        const bool first = p->mSetupState == SETUPSTATE_INITIALIZE;
        // Also withdraws a model the timer has not yet picked up, since it is about to be
        // recomputed.
        p->mSetupState = SETUPSTATE_CONFIGMODEL_PROCSIDE;
        // No model has been applied yet, so this block stays silent instead of running the lines.
        if (first) {
            Silence(mixer, outputs);
            p->ConfigModelProcSide();
            return BUFFERSTATUS_AVAILABLE;
        }
    }
    System* system = p->mpSystemUseGetSystemAccessor;
    StackMemoryHandle scratch;
    system->mpStackAllocator->Alloc(&scratch, kScratchFloats * sizeof(float));
    auto* local = static_cast<float*>(scratch.pMem);

    // Combs: all from input channel 0, summed into channel 0 of the other buffer.
    const float* in = mixer->mpSampleBuffer[0]->LockChannel(0);
    float* sum = mixer->mpSampleBuffer[1]->LockChannel(0);
    // The combs add to this channel, so it has to start at zero.
    std::memset(sum, 0, 256 * sizeof(float));
    for (int i = 0; i < kCombs; ++i) {
        DelayLine& line = p->mCombDelayLine[i];
        line.SetFilter(&p->mCombFilter[i]);
        line.SetLocalBuffer(local, kScratchFloats);
        line.ApplyFilter(256, &in, &sum, IFilter::ADD);
    }
    // Moves the comb sum to buffer 0 and frees buffer 1 for the all-pass outputs.
    mixer->SwapBuffers();

    // All-passes: each runs once, into the first channel it feeds.
    const float* combs = mixer->mpSampleBuffer[0]->LockChannel(0);
    const int8_t* routing = AllPassRouting(outputs);
    float* out[8] = {};
    const uint32_t channels = outputs < 8 ? outputs : 8;
    for (uint32_t c = 0; c < channels; ++c) out[c] = mixer->mpSampleBuffer[1]->LockChannel(c);
    int32_t first[kAllPasses] = {-1, -1, -1};
    for (uint32_t c = 0; c < channels; ++c) {
        // Example for six outputs: FL, C and FR run all-passes 0, 1 and 2, RL copies FL, RR copies
        // FR, and the LFE is cleared.
        const int ap = routing ? routing[c] : int(c % p->mNumAllpasses);
        if (ap < 0 || ap >= p->mNumAllpasses) {
            std::memset(out[c], 0, 256 * sizeof(float));
        } else if (first[ap] >= 0) {
            // Running the line again would advance its history twice in one block, so the finished
            // output is copied.
            std::memcpy(out[c], out[first[ap]], 256 * sizeof(float));
        } else {
            first[ap] = int32_t(c);
            std::memset(out[c], 0, 256 * sizeof(float));
            DelayLine& line = p->mAllPassDelayLines[ap];
            line.SetFilter(&p->mAllPassFilters[ap]);
            line.SetLocalBuffer(local, kScratchFloats);
            line.ApplyFilter(256, &combs, &out[c], IFilter::ADD);
        }
    }
    mixer->SwapBuffers();
    mixer->mSrcNumChannels = uint8_t(outputs);
    // The lines must not keep pointers into the scratch memory, which is freed next.
    for (DelayLine& l : p->mCombDelayLine) l.SetLocalBuffer(nullptr, 0);
    for (DelayLine& l : p->mAllPassDelayLines) l.SetLocalBuffer(nullptr, 0);
    system->mpStackAllocator->Free(scratch);
    // Comes last because it may reset lines this block was still reading. It returns at once
    // unless a change was found above.
    p->ConfigModelProcSide();
    return BUFFERSTATUS_AVAILABLE;
}

}}}  // namespace qv::audio::core
