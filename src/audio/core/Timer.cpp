// The audio core's timer stages.
#include "audio/core/Timer.h"

#include "audio/core/System.h"
#include "host/os/OSTime.h"

namespace qv { namespace audio { namespace core {

// Runs timer callbacks stage by stage, with one collection of nodes for each stage. AddTimer ties
// a caller-owned handle to a node, and ExecuteTimers walks the nodes and records the time each
// callback took. A callback may remove its own timer: RemoveTimer then only notes the node, and
// ExecuteTimers takes it out once the callback returns. TimerIterator walks the stages in order
// for outside readers and passes over hidden timers.
int TimerManager::AddTimer(TimerHandle* handle, TimerCallback callback, void* context, const char* name,
                           TimerStage stage, TimerVisibility visibility)
{
    Collection& collection = mTimerCollection[stage];
    if (collection.mCapacity == 0) {
        if (int error = collection.AddCapacity(kInitialNodes)) return error;
    }
    if (int error = collection.AddItem(&handle->mItemHandle)) return error;
    handle->mpCallback = callback;
    handle->mpContext = context;
    handle->mpName = name;
    handle->mStage = stage;
    handle->mTimerVisibility = visibility;
    handle->mCpuTicks = 0;
    return 0;
}

void TimerManager::RemoveTimer(TimerHandle* handle)
{
    if (handle == mpTimerIterator) {
        mpDeferredRemovalNode = mTimerCollection[handle->mStage].RemoveItemDeferred(&handle->mItemHandle);
        // Kept apart from the handle, whose own stage is reset below before ExecuteTimers finishes
        // the removal.
        mDeferredRemovalStage = handle->mStage;
    } else if (handle->mStage < TIMERSTAGE_MAX) {
        Collection& collection = mTimerCollection[handle->mStage];
        collection.RemoveNode(collection.RemoveItemDeferred(&handle->mItemHandle));
    }
    handle->mStage = TIMERSTAGE_NONE;
    handle->mCpuTicks = 0;
}

void TimerManager::PauseTimer(TimerHandle* handle)
{
    if (handle->mStage >= TIMERSTAGE_MAX) return;
    mTimerCollection[handle->mStage].DisableItem(&handle->mItemHandle);
    handle->mCpuTicks = 0;
}

void TimerManager::UnpauseTimer(TimerHandle* handle)
{
    if (handle->mStage >= TIMERSTAGE_MAX) return;
    mTimerCollection[handle->mStage].EnableItem(&handle->mItemHandle);
}

void TimerManager::ExecuteTimers(TimerStage stage)
{
    Collection& collection = mTimerCollection[stage];
    Collection::ItemNode* node = collection.GetNodes();
    while (node) {
        // Fetched before the callback, since this node may be removed straight after it.
        Collection::ItemNode* next = Collection::NodeOf(node->node.pnext);
        mpDeferredRemovalNode = nullptr;
        mDeferredRemovalStage = TIMERSTAGE_NONE;
        // The cast holds only while mItemHandle is at the very start of TimerHandle.
        TimerHandle* handle = reinterpret_cast<TimerHandle*>(node->pHandle);
        mpTimerIterator = handle;
        const uint32_t start = OSGetTick();
        handle->mpCallback(handle->mpContext, mTimerPeriod);
        mpTimerIterator = nullptr;
        // In this branch the handle is not written again, as its timer is already gone.
        if (mpDeferredRemovalNode) {
            mTimerCollection[mDeferredRemovalStage].RemoveNode(mpDeferredRemovalNode);
            mpDeferredRemovalNode = nullptr;
        } else {
            // A callback that paused its own timer leaves the node disabled, so the count stays at
            // the 0 set by PauseTimer.
            handle->mCpuTicks = node->mEnabled ? OSGetTick() - start : 0;
        }
        node = next;
    }
}

void TimerManager::Defragment()
{
    for (Collection& collection : mTimerCollection) collection.Defragment();
}

void TimerIterator::Reset(System* system)
{
    mpSystem = system;
    mpCurrentNode = nullptr;
    // One before the first stage, because AdvanceIterator increments it before use.
    mTimerStage = -1;
    AdvanceIterator();
}

TimerHandle* TimerIterator::GetTimer() const
{
    return mpCurrentNode ? reinterpret_cast<TimerHandle*>(mpCurrentNode->pHandle) : nullptr;
}

void TimerIterator::AdvanceIterator()
{
    do {
        if (mpCurrentNode) mpCurrentNode = Collection::NodeOf(mpCurrentNode->node.pnext);
        // Passes over empty stages as well as the end of the current one.
        while (!mpCurrentNode) {
            if (++mTimerStage >= TIMERSTAGE_MAX) {
                // Holding the stage at the maximum keeps further calls at the end, where GetTimer
                // returns null.
                mTimerStage = TIMERSTAGE_MAX;
                return;
            }
            mpCurrentNode = mpSystem->mTimerManager.mTimerCollection[mTimerStage].GetNodes();
        }
    } while (GetTimer()->mTimerVisibility == TIMERVISIBILITY_HIDDEN);
}

}}}  // namespace qv::audio::core
