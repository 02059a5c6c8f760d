// Timers ticked once per hardware audio frame (96 samples), from the
// effect-bus callback; a timer may ask to run only every n-th frame.
#pragma once

#include <cstdint>

#include "audio/core/Collection.h"

namespace qv { namespace audio { namespace core {

typedef void (*HwTimerCallback)(void* context, float period);

struct HwTimerHandle {
    Collection::ItemHandle mItemHandle;
    HwTimerCallback mpCallback = nullptr;
    void* mpContext = nullptr;
    const char* mpName = "Unknown";
    uint32_t mCpuTicks = 0;  // written with interrupts disabled
    uint32_t mCounter = 1;   // frames left until the next call
    uint32_t mPeriods = 1;   // called every n-th frame
};
static_assert(__builtin_offsetof(HwTimerHandle, mItemHandle) == 0, "a collection node leads back to its timer");

class HwTimerManager {
public:
    static constexpr uint32_t kInitialNodes = 74;

    // 0 on success, else the collection's error.
    int AddTimer(HwTimerHandle* handle, HwTimerCallback callback, void* context, const char* name, uint32_t periods);
    void RemoveTimer(HwTimerHandle* handle);
    void ExecuteTimers();

    Collection mTimerCollection;
    float mTimerPeriod = -1.0f;
    HwTimerHandle* mpTimerIterator = nullptr;
    Collection::ItemNode* mpDeferredRemovalNode = nullptr;
};

}}}  // namespace qv::audio::core
