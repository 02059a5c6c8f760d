// The hardware timers.
#include "audio/hal/HwTimerManager.h"

#include "host/os/OSInterrupt.h"
#include "host/os/OSTime.h"

namespace qv { namespace audio { namespace core {

// Calls registered callbacks from the hardware frame, each after its own number of frames.
// AddTimer links a caller-owned handle into the collection, ExecuteTimers counts every handle down
// and calls those that are due, and RemoveTimer unlinks them. ExecuteTimers publishes the running
// handle in mpTimerIterator, so a timer that removes itself has its node freed only after its
// callback returns.
int HwTimerManager::AddTimer(HwTimerHandle* handle, HwTimerCallback callback, void* context, const char* name,
                             uint32_t periods)
{
    if (mTimerCollection.mCapacity == 0) {
        if (int error = mTimerCollection.AddCapacity(kInitialNodes)) return error;
    }
    if (int error = mTimerCollection.AddItem(&handle->mItemHandle)) return error;
    handle->mpCallback = callback;
    handle->mpContext = context;
    handle->mpName = name;
    handle->mCpuTicks = 0;
    // The counter starts at the full period, so with 3 periods the first call comes on the third
    // frame. Periods count from 1.
    handle->mCounter = handle->mPeriods = periods;
    return 0;
}

void HwTimerManager::RemoveTimer(HwTimerHandle* handle)
{
    Collection::ItemNode* node = mTimerCollection.RemoveItemDeferred(&handle->mItemHandle);
    // The running timer's node is still in use by ExecuteTimers, which frees it after the
    // callback.
    if (handle == mpTimerIterator) mpDeferredRemovalNode = node;
    else if (node) mTimerCollection.RemoveNode(node);
    handle->mCpuTicks = 0;
}

void HwTimerManager::ExecuteTimers()
{
    Collection::ItemNode* node = mTimerCollection.GetNodes();
    while (node) {
        // Read before the callback, since this node may be gone afterwards.
        Collection::ItemNode* next = Collection::NodeOf(node->node.pnext);
        HwTimerHandle* handle = reinterpret_cast<HwTimerHandle*>(node->pHandle);
        if (handle->mCounter == 1) {
            const uint32_t start = OSGetTick();
            mpTimerIterator = handle;
            handle->mpCallback(handle->mpContext, mTimerPeriod);
            mpTimerIterator = nullptr;
            // A timer that removed itself keeps the zero ticks RemoveTimer gave it.
            if (mpDeferredRemovalNode) {
                mTimerCollection.RemoveNode(mpDeferredRemovalNode);
                mpDeferredRemovalNode = nullptr;
            } else {
                const BOOL level = OSDisableInterrupts();
                handle->mCpuTicks = OSGetTick() - start;
                OSRestoreInterrupts(level);
            }
            handle->mCounter = handle->mPeriods;
        } else {
            --handle->mCounter;
        }
        node = next;
    }
}

}}}  // namespace qv::audio::core
