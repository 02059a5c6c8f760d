// A hash map of fixed capacity: its nodes and buckets live inside the object,
// so it never allocates. A full map takes no new key; Insert says so.
#pragma once

#include <cstdint>
#include <type_traits>

template <typename Key, typename T, unsigned int kNodes, unsigned int kBuckets>
class FixedHashMap {
    static_assert(kNodes > 0 && kNodes < 0xFFFF && kBuckets > 0, "FixedHashMap needs nodes and buckets");

public:
    FixedHashMap() { Clear(); }

    // The value stored under key; null when there is none.
    T* Find(const Key& key)
    {
        for (unsigned short n = mBuckets[BucketOf(key)]; n != kNone; n = mNodes[n].next)
            if (mNodes[n].key == key) return &mNodes[n].value;
        return nullptr;
    }
    const T* Find(const Key& key) const { return const_cast<FixedHashMap*>(this)->Find(key); }

    // Stores value under key, replacing an earlier one; false (nothing
    // stored) when the key is new and every node is in use.
    bool Insert(const Key& key, const T& value)
    {
        if (T* found = Find(key)) {
            *found = value;
            return true;
        }
        if (mFree == kNone) return false;
        const unsigned short n = mFree;
        mFree = mNodes[n].next;
        const unsigned int bucket = BucketOf(key);
        mNodes[n] = {key, value, mBuckets[bucket]};
        mBuckets[bucket] = n;
        ++mSize;
        return true;
    }

    void Clear()
    {
        for (unsigned short& b : mBuckets) b = kNone;
        for (unsigned int i = 0; i < kNodes; ++i) mNodes[i].next = static_cast<unsigned short>(i + 1 < kNodes ? i + 1 : kNone);
        mFree = 0;
        mSize = 0;
    }

    unsigned int Size() const { return mSize; }
    bool IsEmpty() const { return mSize == 0; }
    static constexpr unsigned int Capacity() { return kNodes; }

private:
    static constexpr unsigned short kNone = 0xFFFF;
    struct Node {
        Key key;
        T value;
        unsigned short next;
    };
    static unsigned int BucketOf(const Key& key)
    {
        // Pointer keys are word aligned: their low bits tell nothing.
        if constexpr (std::is_pointer_v<Key>)
            return static_cast<unsigned int>((reinterpret_cast<std::uintptr_t>(key) >> 2) % kBuckets);
        else
            return static_cast<unsigned int>(static_cast<std::uintptr_t>(key) % kBuckets);
    }

    Node mNodes[kNodes] = {};
    unsigned short mBuckets[kBuckets] = {};
    unsigned short mFree = 0;
    unsigned int mSize = 0;
};
