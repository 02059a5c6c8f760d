// What mixing costs, in time-base ticks, and the culling of voices when a
// CPU budget below 100 percent is set.
#pragma once

#include <cstdint>

namespace qv { namespace audio { namespace core {

class System;
class Voice;

// The processor's time base runs at one twelfth of its clock.
constexpr float kCpuCyclesPerTick = 12.0f;

// Three-sample moving average of ticks.
struct CpuCycleAverager {
    void Average(float ticks);
    void OverRide(float cycles);

    float mAverage = 0.0f;
    float mHistory[2] = {0.0f, 0.0f};
    int32_t mSlotSwitcher = 0;
};

struct CpuCycleCounter {
    uint32_t mCpuCycles = 0;
    uint32_t mCpuCycleStart = 0;
    uint32_t mStarted = 0;
};

class CpuLoadBalancer {
public:
    static constexpr float kCpuFrequency = 729000000.0f;

    void Init(System* system);
    void Reset();
    void Balance();
    float GetCyclesRequired() const;
    Voice* FindLowestPriorityVoice() const;
    void CullVoices(float cycles);

    System* mpSystem = nullptr;
    CpuCycleCounter mOverheadCounter;
    CpuCycleAverager mOverheadAverager;
};

}}}  // namespace qv::audio::core
