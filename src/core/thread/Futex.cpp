// Recursive lock of the thread package.
#include "core/thread/Futex.h"

#include "core/thread/ThreadTime.h"

namespace Qx {
namespace Thread {

static unsigned long CurrentThreadUniqueId() { return (unsigned long)GetThreadId(); }

Futex::Futex() : mUseCount(), mRecursionCount(0), mThreadUniqueId(0)
{
    mUseCount.SetValue(0);
    OSInitSemaphore(&mSemaphore, 0);
}

void Futex::Lock()
{
    const unsigned long self = CurrentThreadUniqueId();
    // Nested locks count too, so this covers the owner's levels plus the waiters: A locking twice
    // while B waits gives 3, and A's two Unlocks bring it to 1, which signals B.
    if (mUseCount.Increment() == 1) {
        mThreadUniqueId = self;
    } else if (mThreadUniqueId != self) {
        OSWaitSemaphore(&mSemaphore);
        mThreadUniqueId = self;
    }
    mRecursionCount++;
}

void Futex::Unlock()
{
    if (--mRecursionCount == 0) {
        // Cleared before the decrement: once the count reaches 0 another thread can take the lock
        // and store its own id here.
        mThreadUniqueId = 0;
        if (mUseCount.Decrement() > 0) OSSignalSemaphore(&mSemaphore);
    } else {
        mUseCount.Decrement();
    }
}

unsigned long Futex::GetLockCount() const
{
    return mThreadUniqueId == CurrentThreadUniqueId() ? mRecursionCount : 0;
}

}  // namespace Thread
}  // namespace Qx
