// A gameplay vault's block of runtime objects, and the typed walk over the
// live objects of one kind.
// Interim: the block only sizes connection tables until object blocks are built.
#pragma once

#include "gameplay/GRuntimeInstance.h"

class GObjectBlock {
public:
    // Connection entries the instance of that gameplay collection may need:
    // one per element of its collection-key attributes (its own and its
    // ancestors') and one per child.
    static unsigned int CalcNumConnections(unsigned long collectionKey);
};

// Walks the ring of kind T from its head, over the objects whose flags share
// a bit with the mask.
template <typename T>
class GObjectIterator {
public:
    explicit GObjectIterator(unsigned int mask)
        : mHead(GRuntimeInstance::sRingListHead[T::kType]), mInstance(mHead), mFlagMask(mask)
    {
        if (mInstance != nullptr && !Matches(mInstance)) Advance();
    }
    bool IsValid() const { return mInstance != nullptr; }
    T* GetInstance() const { return static_cast<T*>(mInstance); }
    void Advance()
    {
        while (mInstance != nullptr) {
            mInstance = mInstance->mNext;
            if (mInstance == mHead) mInstance = nullptr;
            if (mInstance == nullptr || Matches(mInstance)) return;
        }
    }

private:
    bool Matches(const GRuntimeInstance* instance) const { return (instance->mFlags & mFlagMask) != 0; }

    GRuntimeInstance* mHead;
    GRuntimeInstance* mInstance;
    unsigned int mFlagMask;
};
