/*
 * Stores value pointers for deferred release without taking references, until ReleaseValues
 * deletes or lets go of each by its count. Slots from mCurrentNum up are kept null.
 */
#include "fyt/value/FytValueVector.h"

#include <cstring>

#include "fyt/FytPool.h"

void* FytValueVector::operator new(std::size_t size) noexcept { return gpNonGCPoolManager->Allocate(size); }
void FytValueVector::operator delete(void* p, std::size_t size)
{
    if (p) gpNonGCPoolManager->Deallocate(p, size);
}

// If the allocation fails the capacity stays 0, so the vector counts as full and PushValue never
// writes through the null array.
FytValueVector::FytValueVector(long capacity) : mCapacity(0), mCurrentNum(0), mpValues(nullptr)
{
    if (capacity > 0) {
        mpValues = static_cast<FytValue**>(gpNonGCPoolManager->Allocate(capacity * sizeof(FytValue*)));
        if (mpValues) {
            mCapacity = capacity;
            std::memset(mpValues, 0, capacity * sizeof(FytValue*));
        }
    }
}

FytValueVector::~FytValueVector()
{
    if (mpValues) gpNonGCPoolManager->Deallocate(mpValues, mCapacity * sizeof(FytValue*));
}

void FytValueVector::PushValue(FytValue* v)
{
    if (IsVectorFull()) {
        v->ClearReleaseAtEnd();
        return;
    }
    mpValues[mCurrentNum++] = v;
}

FytValue* FytValueVector::PopValue()
{
    if (mCurrentNum <= 0) return nullptr;
    FytValue* v = mpValues[--mCurrentNum];
    mpValues[mCurrentNum] = nullptr;
    return v;
}

void FytValueVector::RemoveAt(long i)
{
    if (i < 0 || i >= mCurrentNum) return;
    // Keeps the order: removing index 1 of 4 moves two pointers down.
    std::memmove(mpValues + i, mpValues + i + 1, (mCurrentNum - i - 1) * sizeof(FytValue*));
    mpValues[--mCurrentNum] = nullptr;
}

void FytValueVector::ReleaseValues()
{
    // The count is read again on each turn, so values pushed during a deletion are handled too.
    while (mCurrentNum > 0) {
        FytValue* v = PopValue();
        if (v->getRefCount() > 0) v->ClearReleaseAtEnd();
        else v->ForceDelete();
    }
}
