// The granular player's descriptor, creation, data binding and table
// look-ups.
#include "audio/slicko/SlickoPlayer.h"

#include <cstdint>
#include <cstring>

#include "audio/core/System.h"

namespace qv { namespace audio { namespace core {

namespace {

// Creates a granular player, binds it to its data and answers the table look-ups. GetSize measures
// the instance plus its two tables and CreateInstance copies the tables into that space, so both
// need the same data. The sample blocks are not copied, so the data must outlive the player's use
// of them. The look-ups turn an RPM into a sample, and a sample into a fractional cycle and back.
// Play and stop are posted as commands whose handlers set mPlaying.
SlickoDataLayout* SlickoDataOf(const Param* constructorParams)
{
    if (!constructorParams) return nullptr;
    return static_cast<SlickoDataLayout*>(
        constructorParams[SlickoPlayer::CONSTRUCTORPARAM_SLKFILEPTR].mSafePointer.value);
}

}  // namespace

PlugInDescRunTime* SlickoPlayer::GetPlugInDescRunTime() { return BindPlugInDescRunTime<SlickoPlayer>(); }

uint32_t SlickoPlayer::GetSize(const PlugInConfig1* config)
{
    SlickoDataLayout* data = config ? SlickoDataOf(config->pConstructorParams) : nullptr;
    return TableOffset() + (data ? SlickoSynthData::GetTotalTableSize(data) : 0);
}

int SlickoPlayer::CreateInstance(PlugIn* memory, const Param* constructorParams)
{
    SlickoPlayer* s = PlugIn::Initialize<SlickoPlayer>(memory, 0);
    s->mpAttribute = s->mAttribute;
    PlugIn::DefaultAttributes(s->mpPlugInDescRunTime, s->mAttribute);
    s->mPlaying = false;
    SlickoDataLayout* data = SlickoDataOf(constructorParams);
    if (!data) return 0;
    s->pSlkFile = data;
    SlickoSynthData& d = s->mSynthData;
    const bool bound = d.BindToData(data, reinterpret_cast<char*>(s) + TableOffset());
    s->mSampleRate = bound ? float(d.mSampleRate) : 0.0f;
    // Process compares this with mSampleRate and, where they differ, spends its first playing call
    // on giving the mixer the data's rate.
    s->mPrevSampleRate = s->mpSystemUseGetSystemAccessor->mSampleRate;
    if (s->mSampleRate == 0.0f) return 0;
    s->mNextJumpTime = 0.0;
    s->mPlaybackPos = 0;
    s->mOverlapSize = int32_t(0.0005 * double(s->mSampleRate));
    s->mRandomSeed = 0x12345678u;
    // While this is -1, Process makes a jump without a crossfade and DecodeBlock reads from the
    // recording.
    d.mOldDataBlockIndex = -1;
    d.mOldDataBlockCount = 0;
    d.mTempStoreBlockIndex = -1;
    d.mpTempStore = nullptr;
    std::memset(d.mOldDataBlock, 0, sizeof d.mOldDataBlock);
    s->mAttribute[ATTRIBUTE_GETSAMPLERATE].SetFloat(s->mSampleRate);
    s->mAttribute[ATTRIBUTE_GETMINFREQUENCY].SetFloat(d.mMinFrequency);
    s->mAttribute[ATTRIBUTE_GETMAXFREQUENCY].SetFloat(d.mMaxFrequency);
    return 1;
}

// An event other than EVENT_PLAY is posted as a stop.
void SlickoPlayer::EventEvent(int32_t event, Param*)
{
    auto* c = static_cast<Command*>(mpSystemUseGetSystemAccessor->GetCommandSlot(sizeof(Command)));
    *c = {event == EVENT_PLAY ? &PlayHandler : &StopHandler, this};
}

uint32_t SlickoPlayer::PlayHandler(Command* command)
{
    static_cast<SlickoPlayer*>(command->pObject)->mPlaying = true;
    return sizeof(Command);
}

uint32_t SlickoPlayer::StopHandler(Command* command)
{
    static_cast<SlickoPlayer*>(command->pObject)->mPlaying = false;
    return sizeof(Command);
}

uint32_t SlickoPlayer::SlickoSynthData::GetTotalTableSize(SlickoDataLayout* data)
{
    // Data without the magic or version are left unchanged. Zero can stand for refusal because the
    // smallest usable tables, S = 1 and N = 2, take 4 * 5 = 20 bytes.
    if (std::memcmp(data->id, "Slck", 4) != 0 || data->ver[0] != '2') return 0;
    AdjustEndienness(data);
    if (!SlickoHeaderUsable(data)) return 0;
    return 4u * uint32_t(data->segCount + data->cycleCount + 2);
}

bool SlickoPlayer::SlickoSynthData::BindToData(SlickoDataLayout* data, void* tableMemory)
{
    // Cleared before the check so that after a refusal the look-ups see counts of 0 and return
    // early.
    mMinFrequency = mMaxFrequency = 0.0f;
    mSegCount = mCycleCount = mSampleCount = mSampleRate = 0;
    if (!data || GetTotalTableSize(data) == 0) return false;
    mMinFrequency = data->minFrequency;
    mMaxFrequency = data->maxFrequency;
    mSegCount = data->segCount;
    mCycleCount = data->cycleCount;
    mSampleCount = data->sampleCount;
    mSampleRate = data->sampleRate;
    const auto* tables = reinterpret_cast<const uint8_t*>(data + 1);
    auto* to = static_cast<uint8_t*>(tableMemory);
    const uint32_t freqBytes = 4u * uint32_t(mSegCount + 1), cycleBytes = 4u * uint32_t(mCycleCount + 1);
    std::memcpy(to, tables, freqBytes);
    std::memcpy(to + freqBytes, tables + freqBytes, cycleBytes);
    mFreqOffset = int32_t(to - reinterpret_cast<uint8_t*>(this));
    mCycleOffset = mFreqOffset + int32_t(freqBytes);
    mSampleData = tables + freqBytes + cycleBytes;
    mCurrentBlock = -1;
    const int32_t* cyc = Cyc();
    int32_t shortest = mSampleCount;
    for (int32_t j = 0; j < mCycleCount; ++j)
        if (cyc[j + 1] - cyc[j] < shortest) shortest = cyc[j + 1] - cyc[j];
    // Checked data rise by at least a sample a cycle; the search divides by it.
    mMinPeriod = float(shortest < 1 ? 1 : shortest);
    return true;
}

int SlickoPlayer::SlickoSynthData::FrequencyToSample(float f) const
{
    if (mSegCount < 1) return 0;
    const int32_t* freq = Freq();
    if (!(f > mMinFrequency)) return freq[0];  // NaN reads the start too
    if (f >= mMaxFrequency) return freq[mSegCount];
    // With S = 4 and a range of 1000 to 9000 RPM, f = 4000 gives t = 1.5, halfway between entries
    // 1 and 2. The returns above keep both ends of the range out of the interpolation.
    const float t = float(mSegCount) * (f - mMinFrequency) / (mMaxFrequency - mMinFrequency);
    int i = IntFloor(t);
    if (i > mSegCount - 1) i = mSegCount - 1;  // t can round up to S just below the top
    if (i < 0) i = 0;
    return IntRound(float(freq[i]) + (t - float(i)) * float(freq[i + 1] - freq[i]));
}

int SlickoPlayer::SlickoSynthData::CycleToSample(float x) const
{
    if (mCycleCount < 1) return 0;
    const int32_t* cyc = Cyc();
    if (!(x > 0.0f)) return cyc[0];
    if (x >= float(mCycleCount)) return cyc[mCycleCount];
    int i = IntFloor(x);
    if (i > mCycleCount - 1) i = mCycleCount - 1;
    // For cycle starts 100, 200, 320, x = 1.25 gives 200 + 0.25 * 120 = 230.
    return IntRound(float(cyc[i]) + (x - float(i)) * float(cyc[i + 1] - cyc[i]));
}

float SlickoPlayer::SlickoSynthData::SampleToCycle(int s) const
{
    const int32_t* cyc = Cyc();
    if (mCycleCount < 1 || s <= cyc[0]) return 0.0f;
    if (s >= cyc[mCycleCount]) return float(mCycleCount);
    // Interpolation search; each step also bounds the range by the shortest
    // cycle. The range shrinks every step, so N + 1 steps always suffice.
    int lo = 0, hi = mCycleCount, i = 0;
    for (int32_t step = 0; step <= mCycleCount; ++step) {
        if (cyc[hi] <= cyc[lo]) break;
        i = lo + int(int64_t(hi - lo) * (int64_t(s) - cyc[lo]) / (int64_t(cyc[hi]) - cyc[lo]));
        if (i < 0) i = 0;
        if (i > mCycleCount - 1) i = mCycleCount - 1;
        if (s < cyc[i]) {
            // No cycle is shorter than mMinPeriod, so with a shortest cycle of 100 a gap of 250
            // samples spans at most 3 cycles, and the answer is no lower than i - 3.
            const int lower = i - IntCeil(float(cyc[i] - s) / mMinPeriod);
            if (lower > lo) lo = lower;
            hi = i;
        } else if (s >= cyc[i + 1]) {
            lo = i + 1;
            // The same bound upwards, plus one because hi must lie past s.
            const int upper = i + IntCeil(float(s - cyc[i]) / mMinPeriod) + 1;
            if (upper < hi) hi = upper;
        } else {
            break;
        }
    }
    return float(i) + float(s - cyc[i]) / float(cyc[i + 1] - cyc[i]);
}

// Gives the cycle length in samples, smoothed so that the pitch Process derives from it does not
// step where two cycles meet. An inner cycle start takes the mean of the cycles on either side,
// and x blends between starts: 0, 100, 220, 360 give 110 at x = 1, 130 at x = 2 and 120 at x =
// 1.5.
float SlickoPlayer::SlickoSynthData::CyclePeriod(float x) const
{
    const int32_t N = mCycleCount;
    if (N < 2) return N < 1 ? 0.0f : float(Cyc()[1] - Cyc()[0]);
    const int32_t* cyc = Cyc();
    int a = IntFloor(x);
    // x is clamped along with a, so the blend weight becomes 1 and the table's end returns the
    // last cycle's own length.
    if (a >= N) a = N - 1, x = float(N);
    if (a < 0) a = 0, x = 0.0f;
    float here, next;
    if (a > 0 && a < N - 1) {
        here = 0.5f * float(cyc[a + 1] - cyc[a - 1]);
        next = 0.5f * float(cyc[a + 2] - cyc[a]);
    } else if (a >= N - 1) {
        here = 0.5f * float(cyc[N] - cyc[N - 2]);
        next = float(cyc[N] - cyc[N - 1]);
    } else {
        // The first cycle has no earlier neighbour, so its own length is used at x = 0.
        here = float(cyc[1] - cyc[0]);
        next = 0.5f * float(cyc[2] - cyc[0]);
    }
    return here + (x - float(a)) * (next - here);
}

}}}  // namespace qv::audio::core
