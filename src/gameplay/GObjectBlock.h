// A gameplay vault's block of runtime objects, and the typed walk over the
// live objects of one kind.
// Interim: the block only sizes connection tables; the walk covers the keyed
// runtime instances of the kind, newest first, until blocks create them.
#pragma once

#include "gameplay/GRuntimeInstance.h"

class GObjectBlock {
public:
    // Connection entries the instance of that gameplay collection needs: one
    // per child. Interim: children only, until the collection-key attributes
    // of the collection's parents are counted.
    static unsigned int CalcNumConnections(unsigned long collectionKey);
};

// Walks the live objects of kind T whose flags share a bit with the mask.
template <typename T>
class GObjectIterator {
public:
    explicit GObjectIterator(unsigned int mask) : mInstance(GRuntimeInstance::FirstKeyed()), mFlagMask(mask)
    {
        if (mInstance != nullptr && !Matches(mInstance)) Advance();
    }
    bool IsValid() const { return mInstance != nullptr; }
    T* GetInstance() const { return static_cast<T*>(mInstance); }
    void Advance()
    {
        if (mInstance == nullptr) return;
        do {
            mInstance = mInstance->NextKeyed();
        } while (mInstance != nullptr && !Matches(mInstance));
    }

private:
    bool Matches(const GRuntimeInstance* instance) const
    {
        return instance->GetType() == T::kType && (instance->mFlags & mFlagMask) != 0;
    }

    GRuntimeInstance* mInstance;
    unsigned int mFlagMask;
};
