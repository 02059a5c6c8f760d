// Career elements (views of gameplay collections that the career keeps one
// flag byte for) and the keyed sets that own them, walked in ascending key
// order. A career track stands for one race of the race database, named by
// its `RaceActivity` key.
#pragma once

#include <new>

#include "attrib/AttribAlloc.h"
#include "attrib/gen/AttribGen.h"
#include "core/umath/UMathTypes.h"

class GRaceParameters;

class GCareerElement : public Attrib::Gen::gameplay {
public:
    explicit GCareerElement(unsigned int collectionKey) : Attrib::Gen::gameplay(collectionKey, 0) {}
    // The collection's debug name ("" without one).
    virtual const char* GetName() const;
    virtual ~GCareerElement() = default;
    virtual void CalcOwnership() {}

    unsigned char mFlags = 0;  // the byte saved per element
};

class GCareerTerritoryElement : public GCareerElement {
public:
    using GCareerElement::GCareerElement;
};

class GCareerTrack : public GCareerTerritoryElement {
public:
    using GCareerTerritoryElement::GCareerTerritoryElement;
    // The race the track stands for, or null (no race database, or no race
    // of that key).
    GRaceParameters* GetRaceParameters() const;
    // The key of that race's collection (0 when none is named).
    unsigned int GetRaceActivityKey() const { return RaceActivity().mCollectionKey; }
    // False without a race or for an excluded one; otherwise whether the
    // race is unlocked in the career.
    bool GetIsAvailable() const;
    // The localised "TRACK_NAME_%03d" of the race's localisation tag (0
    // without a race).
    const char* GetName() const override;

    UMath::Vector3 mEngagePos = {0.0f, 0.0f, 0.0f};
};

// The element pointers of a set, sorted by key.
template <typename T>
class GCareerElementMap {
public:
    static constexpr int kCapacity = 64;
    struct Entry {
        unsigned long key;
        T* element;
    };
    int Size() const { return mCount; }
    const Entry& At(int i) const { return mEntries[i]; }
    // The index where `key` is or would go.
    int LowerBound(unsigned long key) const
    {
        int at = 0;
        while (at < mCount && mEntries[at].key < key) ++at;
        return at;
    }
    void InsertAt(int at, unsigned long key, T* element)
    {
        for (int i = mCount; i > at; --i) mEntries[i] = mEntries[i - 1];
        mEntries[at] = Entry{key, element};
        ++mCount;
    }
    void Clear() { mCount = 0; }

private:
    Entry mEntries[kCapacity] = {};
    int mCount = 0;
};

// Walks a map in ascending key order from its first element.
template <typename T>
class GCareerElementIterator {
public:
    // An iterator over no map; never valid.
    GCareerElementIterator() : mMap(nullptr), mIter(0) {}
    explicit GCareerElementIterator(const GCareerElementMap<T>& map) : mMap(&map), mIter(0) {}
    bool IsValid() const { return mMap != nullptr && mIter < mMap->Size(); }
    void Advance() { ++mIter; }
    unsigned long GetKey() const { return mMap->At(mIter).key; }
    T* operator*() const { return mMap->At(mIter).element; }

    const GCareerElementMap<T>* mMap;
    int mIter;
};

// Owns its elements: each is made on the attribute allocator by Add and
// freed there by Clear or the set's end.
template <typename T>
class GCareerElementSet {
public:
    GCareerElementSet() = default;
    ~GCareerElementSet() { Clear(); }
    GCareerElementSet(const GCareerElementSet&) = delete;
    GCareerElementSet& operator=(const GCareerElementSet&) = delete;

    // The element of that key, made when the set has none; null when the
    // set is full.
    T* Add(unsigned long key)
    {
        const int at = mMap.LowerBound(key);
        if (at < mMap.Size() && mMap.At(at).key == key) return mMap.At(at).element;
        if (mMap.Size() == GCareerElementMap<T>::kCapacity) return nullptr;
        T* element = new (Attrib::Alloc(sizeof(T), "GCareerElement")) T(static_cast<unsigned int>(key));
        mMap.InsertAt(at, key, element);
        return element;
    }
    // The element of that key, or null.
    T* Find(unsigned long key) const
    {
        const int at = mMap.LowerBound(key);
        return at < mMap.Size() && mMap.At(at).key == key ? mMap.At(at).element : nullptr;
    }
    int Size() const { return mMap.Size(); }
    void Clear()
    {
        for (int i = 0; i < mMap.Size(); ++i) {
            T* element = mMap.At(i).element;
            element->~T();
            Attrib::Free(element, sizeof(T), "GCareerElement");
        }
        mMap.Clear();
    }

    GCareerElementMap<T> mMap;
};
