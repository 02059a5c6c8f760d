// Fixed-capacity vector with its room inside the object: the storage of the
// live-object registries, handle tables and collectors. Never allocates.
#pragma once

#include "core/Korb.hpp"

namespace UTL {
namespace Collections {

// Holds at most N values of a trivially copyable T in place. The constructor
// is constexpr so class-wide tables are ready before any static initialiser
// runs, whatever the order of the units.
template <typename T, unsigned int N>
class _Storage {
public:
    typedef T value_type;
    typedef T* iterator;
    typedef const T* const_iterator;

    constexpr _Storage() : mData{}, mSize(0) {}

    iterator begin() { return mData; }
    iterator end() { return mData + mSize; }
    const_iterator begin() const { return mData; }
    const_iterator end() const { return mData + mSize; }
    unsigned int size() const { return mSize; }
    static constexpr unsigned int capacity() { return N; }
    bool empty() const { return mSize == 0; }
    T& operator[](unsigned int i) { return mData[i]; }
    const T& operator[](unsigned int i) const { return mData[i]; }
    T& front() { return mData[0]; }
    T& back() { return mData[mSize - 1]; }
    const T& front() const { return mData[0]; }
    const T& back() const { return mData[mSize - 1]; }

    // Room for all N values is always there.
    void reserve(unsigned int) {}
    void clear() { mSize = 0; }

    void push_back(const T& value)
    {
        bAssert(mSize < N);  // callers keep within the capacity; never write past it
        mData[mSize++] = value;
    }

    // Erases [first, last), keeping the order of the rest.
    iterator erase(iterator first, iterator last)
    {
        iterator out = first;
        for (iterator in = last; in != end(); ++in) *out++ = *in;
        mSize -= static_cast<unsigned int>(last - first);
        return first;
    }
    iterator erase(iterator at) { return erase(at, at + 1); }

    // Stable compaction: drops every value the predicate picks; returns how many went.
    template <typename Pred>
    unsigned int remove_if(Pred pred)
    {
        iterator out = begin();
        for (iterator in = begin(); in != end(); ++in) {
            if (!pred(*in)) *out++ = *in;
        }
        unsigned int removed = static_cast<unsigned int>(end() - out);
        if (removed) erase(out, end());
        return removed;
    }
    unsigned int remove(const T& value)
    {
        return remove_if([&value](const T& v) { return v == value; });
    }

private:
    T mData[N];
    unsigned int mSize;
};

}  // namespace Collections
}  // namespace UTL
