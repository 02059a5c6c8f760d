// A fixed-capacity vector of value pointers that holds no references: the
// deferred release vector.
#pragma once

#include "fyt/value/FytValue.h"

class FytValueVector {
public:
    explicit FytValueVector(long capacity);
    ~FytValueVector();
    FytValueVector(const FytValueVector&) = delete;
    FytValueVector& operator=(const FytValueVector&) = delete;

    static void* operator new(std::size_t size) noexcept;
    static void operator delete(void* p, std::size_t size);

    // A value that does not fit is dropped untracked (its deferred bit cleared).
    void PushValue(FytValue* v);
    FytValue* PopValue();
    long GetNumValues() const { return mCurrentNum; }
    bool IsVectorFull() const { return mCurrentNum >= mCapacity; }
    FytValue* GetAt(long i) const { return mpValues[i]; }
    void RemoveAt(long i);
    // Deletes the values whose count is 0; the others only leave the vector.
    void ReleaseValues();

    int32_t mCapacity;
    int32_t mCurrentNum;
    FytValue** mpValues;
};
