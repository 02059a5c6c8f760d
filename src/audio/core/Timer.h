// The audio core's timers: callbacks run once per 256-frame block on the
// audio thread, in two stages around the block's commands.
#pragma once

#include <cstdint>

#include "audio/core/Collection.h"

namespace qv { namespace audio { namespace core {

class System;

enum TimerStage : uint8_t {
    TIMERSTAGE_BEFORECOMMANDS = 0,
    TIMERSTAGE_BEFOREMIXER = 1,
    TIMERSTAGE_MAX = 2,
    TIMERSTAGE_NONE = 3,  // not added
};

enum TimerVisibility : uint8_t {
    TIMERVISIBILITY_SHOWN = 0,
    TIMERVISIBILITY_HIDDEN = 1,  // left out of iteration and profiles
};

typedef void (*TimerCallback)(void* context, float seconds);

struct TimerHandle {
    Collection::ItemHandle mItemHandle;
    TimerCallback mpCallback = nullptr;
    void* mpContext = nullptr;
    const char* mpName = "Unknown";
    uint32_t mCpuTicks = 0;  // ticks of the last run; 0 while paused
    uint8_t mStage = TIMERSTAGE_NONE;
    uint8_t mTimerVisibility = TIMERVISIBILITY_SHOWN;
};

class TimerManager {
public:
    // Nodes a stage's collection starts with.
    static constexpr uint32_t kInitialNodes = 74;

    // 0, or non-zero when no node could be allocated (the handle stays not added).
    int AddTimer(TimerHandle* handle, TimerCallback callback, void* context, const char* name, TimerStage stage,
                 TimerVisibility visibility);
    // Safe from the timer's own callback.
    void RemoveTimer(TimerHandle* handle);
    void PauseTimer(TimerHandle* handle);
    void UnpauseTimer(TimerHandle* handle);
    void ExecuteTimers(TimerStage stage);
    void Defragment();

    Collection mTimerCollection[TIMERSTAGE_MAX];
    float mTimerPeriod = -1.0f;  // seconds per block; -1 until the sample rate is set
    TimerHandle* mpTimerIterator = nullptr;  // handle whose callback runs
    int32_t mDeferredRemovalStage = TIMERSTAGE_NONE;
    Collection::ItemNode* mpDeferredRemovalNode = nullptr;
};

// Walks the shown timers of both stages, stage 0 first.
class TimerIterator {
public:
    void Reset(System* system);
    void Next() { AdvanceIterator(); }
    TimerHandle* GetTimer() const;

    System* mpSystem = nullptr;
    Collection::ItemNode* mpCurrentNode = nullptr;
    int32_t mTimerStage = -1;

private:
    void AdvanceIterator();
};

}}}  // namespace qv::audio::core

namespace qv { namespace audio { namespace core {
static_assert(__builtin_offsetof(TimerHandle, mItemHandle) == 0, "a collection node leads back to its timer");
}}}  // namespace qv::audio::core
