// Mixing-cost averages and the culling of voices over the CPU budget.
#include "audio/core/CpuLoadBalancer.h"

#include "audio/core/System.h"
#include "audio/core/Voice.h"
#include "host/os/OSTime.h"

namespace qv { namespace audio { namespace core {

// The two stored samples and the new one make the average, then the new one replaces the older of
// the two. With 3 and 6 stored and slot 0 next, 9 gives 6 and leaves 9 and 6; the next call
// overwrites the 6.
void CpuCycleAverager::Average(float ticks)
{
    mAverage = (mHistory[0] + mHistory[1] + ticks) / 3.0f;
    mHistory[mSlotSwitcher] = ticks;
    mSlotSwitcher ^= 1;
}

// Takes cycles but stores ticks, so 1200 cycles become 100. Filling both history slots keeps older
// samples out of the next average.
void CpuCycleAverager::OverRide(float cycles)
{
    mAverage = mHistory[0] = mHistory[1] = cycles / kCpuCyclesPerTick;
}

void CpuLoadBalancer::Init(System* system)
{
    mpSystem = system;
    Reset();
    system->mCpuFrequency = kCpuFrequency;
}

void CpuLoadBalancer::Reset()
{
    mOverheadCounter.mCpuCycles = 0;
    mOverheadAverager.OverRide(0.0f);
}

void CpuLoadBalancer::Balance()
{
    const uint32_t start = OSGetTick();
    // The unsigned difference stays right when the tick counter wraps between the two readings.
    mOverheadAverager.Average(
        static_cast<float>(mOverheadCounter.mCpuCycles + (start - mOverheadCounter.mCpuCycleStart)));
    mOverheadCounter.mCpuCycles = 0;
    mOverheadCounter.mCpuCycleStart = start;
    System* s = mpSystem;
    // A limit of 100 or more turns culling off. At 48000 Hz and a limit of 50, the budget is
    // 729000000 / 18750 * 50 = 1944000 cycles, half of what one block's duration offers.
    if (s->mCpuLoadLimit < 100.0f) {
        // The cycles of one 256-frame block times the limit in percent (0.390625 = 100 / 256).
        const float budget = s->mCpuFrequency / (0.390625f * s->mSampleRate) * s->mCpuLoadLimit;
        const float excess = GetCyclesRequired() - budget;
        if (excess > 0.0f) CullVoices(excess);
    }
    const uint32_t spent = OSGetTick() - start;
    // Added to the counter zeroed above, so the cost of balancing goes into a later overhead
    // average.
    mOverheadCounter.mCpuCycles += spent;
    s->mLoadBalancerCpuTicks = spent;
}

float CpuLoadBalancer::GetCyclesRequired() const
{
    float ticks = mOverheadAverager.mAverage;
    for (uint32_t i = 0; i < mpSystem->mNumActiveVoices; ++i)
        ticks += mpSystem->mpVoiceListNodes[i].pVoice->mCpuCycleAverager.mAverage;
    return kCpuCyclesPerTick * ticks;
}

// Among equal priorities the smallest time stamp loses. With mCommandTimeStamp at 8, a voice
// stamped 7 counts as 0 and goes before one stamped 3. Voices at priority 100 or above are not
// offered, so the result can be null while voices are active.
Voice* CpuLoadBalancer::FindLowestPriorityVoice() const
{
    const System* s = mpSystem;
    // A voice of the last executed batch counts as the oldest, so it goes first.
    const uint32_t lastBatch = s->mCommandTimeStamp - 1;
    Voice* best = nullptr;
    uint32_t bestAge = 0;
    for (uint32_t i = 0; i < s->mNumActiveVoices; ++i) {
        Voice* v = s->mpVoiceListNodes[i].pVoice;
        if (v->mCurrentHomeList == VOICEHOME_EXPELLED) continue;
        const uint32_t age = v->mCreationTimeStamp == lastBatch ? 0 : v->mCreationTimeStamp;
        if (!best || v->mPriority < best->mPriority || (v->mPriority == best->mPriority && age < bestAge)) {
            best = v;
            bestAge = age;
        }
    }
    return best && best->mPriority < 100.0f ? best : nullptr;
}

// Whole voices go until the excess is covered: of 1000 cycles, a voice averaging 60 ticks takes
// off 720, and the remaining 280 cost another voice. The loop counts on ExpelImmediate removing
// the voice from the next search.
void CpuLoadBalancer::CullVoices(float cycles)
{
    while (cycles > 0.0f) {
        Voice* v = FindLowestPriorityVoice();
        if (!v) return;
        cycles -= kCpuCyclesPerTick * v->mCpuCycleAverager.mAverage;
        v->ExpelImmediate(EXPELREASON_CPULIMIT);
    }
}

}}}  // namespace qv::audio::core
