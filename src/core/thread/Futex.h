// Recursive lock of the thread package over an OS semaphore.
#pragma once

#include "core/thread/AtomicInt.h"
#include "host/os/OSThread.h"

namespace Qx {
namespace Thread {

class Futex {
public:
    Futex();
    ~Futex() {}
    Futex(const Futex&) = delete;
    Futex& operator=(const Futex&) = delete;

    void Lock();
    void Unlock();
    // Levels the calling thread holds (0 when another thread or nobody owns it).
    unsigned long GetLockCount() const;

    AtomicInt<long> mUseCount;       // threads holding or waiting
    unsigned long mRecursionCount;   // levels held by the owner
    volatile unsigned long mThreadUniqueId;  // owner's thread id, 0 when free
    OSSemaphore mSemaphore;
};

}  // namespace Thread
}  // namespace Qx
