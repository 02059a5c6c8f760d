// Recursive mutex of the thread package.
#include "core/thread/Mutex.h"

namespace Qx {
namespace Thread {

// With null parameters and useDefault false the OS mutex is not initialised here, so Init has to
// run before the first Lock.
Mutex::Mutex(const MutexParameters* p, bool useDefault) : mMutexData()
{
    if (p) {
        Init(p);
    } else if (useDefault) {
        const MutexParameters defaults;
        Init(&defaults);
    }
}

bool Mutex::Init(const MutexParameters* p)
{
    if (!p) return false;
    OSInitMutex(&mMutexData);
    return true;
}

int Mutex::Lock(const ThreadTime& timeout)
{
    if (timeout == kTimeoutNone) {
        OSLockMutex(&mMutexData);
    } else if (timeout == kTimeoutImmediate) {
        if (!OSTryLockMutex(&mMutexData)) return kResultTimeout;
    } else {
        // Polls with a sleep between tries. The try comes before the clock check, so a deadline
        // already past still gets one attempt.
        while (!OSTryLockMutex(&mMutexData)) {
            if (GetThreadTime() >= timeout) return kResultTimeout;
            ThreadSleep(1);
        }
    }
    return mMutexData.count;
}

int Mutex::Unlock()
{
    // Read while the mutex is still held, as another thread may change the count after the
    // release.
    const int remaining = mMutexData.count - 1;
    OSUnlockMutex(&mMutexData);
    return remaining;
}

int Mutex::GetLockCount() const { return mMutexData.count; }

}  // namespace Thread
}  // namespace Qx
