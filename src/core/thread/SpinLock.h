// Spin lock of the thread package: a waiter yields between tries.
#pragma once

#include "core/thread/AtomicInt.h"

namespace Qx {
namespace Thread {

class SpinLock {
public:
    SpinLock() : mAI(0) {}
    void Lock();
    bool TryLock() { return mAI.SetValueConditional(1, 0); }
    void Unlock() { mAI.SetValue(0); }
    bool IsLocked() const { return mAI.GetValue() != 0; }

    AtomicInt<long> mAI;  // 0 free, 1 held
};

}  // namespace Thread
}  // namespace Qx
