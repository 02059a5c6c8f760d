// Atomic integers of the thread package: plain memory operations made
// atomic by disabling interrupts around each access.
#pragma once

#include <type_traits>

#include "host/os/OSInterrupt.h"

namespace Qx {
namespace Thread {

template <typename T>
class AtomicInt {
    static_assert(std::is_same_v<T, long> || std::is_same_v<T, unsigned long> ||
                      std::is_same_v<T, unsigned long long>,
                  "atomic integers exist for long, unsigned long and unsigned long long");

public:
    typedef T ValueType;

    AtomicInt() {}  // the value stays unset
    AtomicInt(T value) : mValue(value) {}

    T GetValue() const
    {
        const BOOL level = OSDisableInterrupts();
        const T value = mValue;
        OSRestoreInterrupts(level);
        return value;
    }

    // Stores a value and returns the previous one.
    T SetValue(T value)
    {
        const BOOL level = OSDisableInterrupts();
        const T old = mValue;
        mValue = value;
        OSRestoreInterrupts(level);
        return old;
    }

    // Stores newValue only when the value equals condition; true when it stored.
    bool SetValueConditional(T newValue, T condition)
    {
        const BOOL level = OSDisableInterrupts();
        const bool stored = mValue == condition;
        if (stored) mValue = newValue;
        OSRestoreInterrupts(level);
        return stored;
    }

    // Adds one and returns the new value.
    T Increment() { return Add(1); }
    // Subtracts one and returns the new value.
    T Decrement() { return Add((T)-1); }

    // Adds a value and returns the new value.
    T Add(T value)
    {
        const BOOL level = OSDisableInterrupts();
        const T result = (T)(mValue + value);
        mValue = result;
        OSRestoreInterrupts(level);
        return result;
    }

    volatile T mValue;
};

}  // namespace Thread
}  // namespace Qx
