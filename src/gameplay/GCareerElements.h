// Career elements (the career's view of its gameplay collections) and the
// keyed sets that hold them, walked in ascending key order.
// Interim: a fixed sorted table of element pointers its owner fills.
#pragma once

#include "core/umath/UMathTypes.h"

struct GCareerElement {
    unsigned char mFlags = 0;  // the byte saved per element
};
struct GCareerTerritoryElement : GCareerElement {};
struct GCareerTrack : GCareerTerritoryElement {
    UMath::Vector3 mEngagePos = {0.0f, 0.0f, 0.0f};
};

template <typename T>
class GCareerElementMap {
public:
    static constexpr int kCapacity = 64;
    struct Entry {
        unsigned long key;
        T* element;
    };
    // Adds the element in key order; false when the key is taken or the table full.
    bool Insert(unsigned long key, T* element)
    {
        if (mCount == kCapacity || element == nullptr) return false;
        int at = 0;
        while (at < mCount && mEntries[at].key < key) ++at;
        if (at < mCount && mEntries[at].key == key) return false;
        for (int i = mCount; i > at; --i) mEntries[i] = mEntries[i - 1];
        mEntries[at] = Entry{key, element};
        ++mCount;
        return true;
    }
    void Clear() { mCount = 0; }
    int Size() const { return mCount; }
    const Entry& At(int i) const { return mEntries[i]; }

private:
    Entry mEntries[kCapacity] = {};
    int mCount = 0;
};

// Walks a map in ascending key order from its first element.
template <typename T>
class GCareerElementIterator {
public:
    explicit GCareerElementIterator(const GCareerElementMap<T>& map) : mMap(&map), mIter(0) {}
    bool IsValid() const { return mIter < mMap->Size(); }
    void Advance() { ++mIter; }
    unsigned long GetKey() const { return mMap->At(mIter).key; }
    T* operator*() const { return mMap->At(mIter).element; }

    const GCareerElementMap<T>* mMap;
    int mIter;
};

template <typename T>
class GCareerElementSet {
public:
    // The element of that key, or null.
    T* Find(unsigned long key) const
    {
        for (int i = 0; i < mMap.Size(); ++i)
            if (mMap.At(i).key == key) return mMap.At(i).element;
        return nullptr;
    }
    GCareerElementMap<T> mMap;
};
