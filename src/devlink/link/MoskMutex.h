// The link's mutex: one mutex of the thread package, with a switch for every
// mutex of the link, turned off before the crash helper runs so that it never
// waits for a lock the crashed thread holds.
#pragma once

#include "core/thread/Mutex.h"

namespace Mosk {

class MoskMutex {
public:
    void Create() {}
    void Destroy() {}
    void Lock()
    {
        if (mEnabled) mQxMutex.Lock();
    }
    void Unlock()
    {
        if (mEnabled) mQxMutex.Unlock();
    }
    static void Disable() { mEnabled = false; }
    static void Enable() { mEnabled = true; }  // host (tests): after a simulated crash

    Qx::Thread::Mutex mQxMutex;
    static inline bool mEnabled = true;
};

// Holds a link mutex for a scope.
class MoskLock {
public:
    explicit MoskLock(MoskMutex& mutex) : mMutex(mutex) { mMutex.Lock(); }
    ~MoskLock() { mMutex.Unlock(); }
    MoskLock(const MoskLock&) = delete;
    MoskLock& operator=(const MoskLock&) = delete;

private:
    MoskMutex& mMutex;
};

}  // namespace Mosk
