// Thread-local storage of the thread package: one value slot per thread.
#pragma once

#include "core/thread/ThreadTime.h"

namespace Qx {
namespace Thread {

struct QxThreadLocalStorageData {
    static constexpr int kMaxPairs = 16;
    struct Pair {
        ThreadId mThreadId;
        const void* mValue;
    };
    Pair mDataArray[kMaxPairs];
    int mDataArrayCount;
};

class ThreadLocalStorage {
public:
    ThreadLocalStorage();
    ~ThreadLocalStorage() {}
    ThreadLocalStorage(const ThreadLocalStorage&) = delete;
    ThreadLocalStorage& operator=(const ThreadLocalStorage&) = delete;

    void* GetValue();
    // A null value removes the calling thread's entry; at most 15 threads hold a value.
    bool SetValue(const void* value);
    // Removes the entry of every thread whose value is `value`, so that an
    // object going away is left in no thread's slot.
    void ClearValue(const void* value);

    QxThreadLocalStorageData mData;
};

}  // namespace Thread
}  // namespace Qx
