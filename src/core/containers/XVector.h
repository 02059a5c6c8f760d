// Growable vector and string whose storage is charged to a memory category, and the fixed-capacity vector.
#pragma once

#include <new>
#include <string>
#include <vector>

#include "core/Korb.hpp"
#include "core/containers/QxSTLAllocator.h"

namespace xcore {

// Ties the standard vector and string to a memory category, and adds a vector that stores its
// elements inside itself. The first two leave growth and element handling to their standard bases.
// The fixed one keeps raw bytes and a count: push_back constructs an element in place and pop_back
// destroys the last, and clearing, copying and erasing build on these, so just the first mSize
// slots hold live objects.
template <typename T, unsigned int Category, unsigned int Flags>
class xvector : public std::vector<T, qxstl_std_allocator<T, Category, Flags>> {
    typedef std::vector<T, qxstl_std_allocator<T, Category, Flags>> Base;

public:
    xvector() {}
    explicit xvector(const qxstl_std_allocator<T, Category, Flags>& allocator) : Base(allocator) {}
};

template <unsigned int Category, unsigned int Flags>
class xstring : public std::basic_string<char, std::char_traits<char>, qxstl_std_allocator<char, Category, Flags>> {
    typedef std::basic_string<char, std::char_traits<char>, qxstl_std_allocator<char, Category, Flags>> Base;

public:
    xstring() {}
    xstring(const char* text) : Base(text) {}
    // Lets results of the standard string type, such as those of substr or operator+, turn back
    // into an xstring.
    xstring(const Base& other) : Base(other) {}
    xstring(const xstring& other) : Base(other) {}
    xstring& operator=(const xstring& other)
    {
        Base::operator=(other);
        return *this;
    }
};

// Room for N elements inside the object. With overflow off (every use) it
// never takes heap memory; an insertion into a full vector stops with an
// assertion rather than write past the inline space.
template <typename T, unsigned int N, unsigned int Category, unsigned int Flags, bool EnableOverflow>
class xfixed_vector {
    static_assert(!EnableOverflow, "fixed vectors keep to their inline space");

public:
    typedef T value_type;
    typedef T* iterator;
    typedef const T* const_iterator;

    xfixed_vector() : mSize(0) {}
    // The count must be 0 first, as the assignment begins by destroying whatever it counts.
    xfixed_vector(const xfixed_vector& other) : mSize(0) { *this = other; }
    ~xfixed_vector() { clear(); }

    xfixed_vector& operator=(const xfixed_vector& other)
    {
        // Without this test, clear() would destroy the elements about to be copied.
        if (this == &other) return *this;
        clear();
        for (const T& value : other) push_back(value);
        return *this;
    }

    void push_back(const T& value)
    {
        bAssert(mSize < N);
        new (data() + mSize) T(value);
        ++mSize;
    }
    // Needs a non-empty vector: the unsigned count would wrap below 0.
    void pop_back() { data()[--mSize].~T(); }
    void clear()
    {
        while (mSize != 0) pop_back();
    }
    iterator erase(iterator position)
    {
        // Later elements move down by assignment and the spare last one is destroyed: erasing b
        // from a b c d gives a c d d, then a c d. Position must be a live element, since the loop
        // would run past end().
        for (iterator p = position; p + 1 != end(); ++p) *p = *(p + 1);
        pop_back();
        return position;
    }

    T* data() { return reinterpret_cast<T*>(mBuffer); }
    const T* data() const { return reinterpret_cast<const T*>(mBuffer); }
    iterator begin() { return data(); }
    iterator end() { return data() + mSize; }
    const_iterator begin() const { return data(); }
    const_iterator end() const { return data() + mSize; }
    unsigned int size() const { return mSize; }
    static constexpr unsigned int capacity() { return N; }
    bool empty() const { return mSize == 0; }
    bool full() const { return mSize == N; }
    T& operator[](unsigned int i) { return data()[i]; }
    const T& operator[](unsigned int i) const { return data()[i]; }

private:
    unsigned int mSize;
    alignas(T) unsigned char mBuffer[N * sizeof(T)];
};

}  // namespace xcore
