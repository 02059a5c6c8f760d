// Owning handle to one record of a type-wide static pool, taken lowest slot first.
#pragma once

#include <cstddef>
#include <new>

#include "core/Korb.hpp"

// Pool size of a record type; each owner type specialises it.
template <typename T>
struct ScratchPtrPoolSize;

template <typename T>
class ScratchPtr {
public:
    static constexpr int kPoolSize = ScratchPtrPoolSize<T>::value;

    ScratchPtr() : mRef(_Alloc()) { new (*mRef) T(); }
    // The record goes back to the pool unchanged; the next owner re-initialises it.
    ~ScratchPtr() { *mRef = nullptr; }

    ScratchPtr(const ScratchPtr&) = delete;
    ScratchPtr& operator=(const ScratchPtr&) = delete;

    T* operator->()
    {
        bAssert(mRef != NULL);
        return *mRef;
    }
    const T* operator->() const
    {
        bAssert(mRef != NULL);
        return *mRef;
    }
    T& operator*()
    {
        bAssert(mRef != NULL && *mRef != NULL);
        return **mRef;
    }
    const T& operator*() const
    {
        bAssert(mRef != NULL && *mRef != NULL);
        return **mRef;
    }

    // Takes the first free slot; a full pool stops with an assertion.
    static T** _Alloc()
    {
        for (int i = 0; i < kPoolSize; ++i) {
            if (mPointer[i] == nullptr) {
                mPointer[i] = &mRAMBuffer[i];
                return &mPointer[i];
            }
        }
        bAssertMsg(false, "ScratchPtr pool of %d records is exhausted", kPoolSize);
        return nullptr;
    }

    // Called around each stepping pass of the bodies; the pool stays as it is.
    static void Push(void*) {}
    static void Pop() {}

    static inline T mRAMBuffer[kPoolSize];
    static inline T* mPointer[kPoolSize] = {};

private:
    T** mRef;
};
