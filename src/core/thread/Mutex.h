// Recursive mutex of the thread package over the OS mutex.
#pragma once

#include "core/thread/ThreadTime.h"
#include "host/os/OSThread.h"

namespace Qx {
namespace Thread {

enum {
    kResultError = -1,
    kResultTimeout = -2,
};

// Creation parameters; this platform ignores them.
struct MutexParameters {
    MutexParameters(bool = true, const char* = nullptr) {}
    bool mbIntraProcess;
    char mName[16];
};

class Mutex {
public:
    explicit Mutex(const MutexParameters* pParameters = nullptr, bool bUseDefaultParameters = true);
    ~Mutex() {}
    Mutex(const Mutex&) = delete;
    Mutex& operator=(const Mutex&) = delete;

    bool Init(const MutexParameters* pParameters);
    // Timeout all ones: block; 0: one try; otherwise an absolute time on the
    // GetThreadTime clock. Returns the lock count, or kResultTimeout.
    int Lock(const ThreadTime& absoluteTimeoutMs = kTimeoutNone);
    // Returns the lock count less one.
    int Unlock();
    int GetLockCount() const;

    OSMutex mMutexData;
};

}  // namespace Thread
}  // namespace Qx
