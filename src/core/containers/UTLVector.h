// Array container whose storage comes from a policy class, and its fixed-capacity policy.
#pragma once

#include <new>
#include <type_traits>

#include "core/Korb.hpp"

namespace UTL {

// A contiguous run of elements over storage supplied by a derived class.
// Growth, insertion at the end, erasure and assignment are shared by every
// storage policy. Callers keep within a fixed vector's capacity.
template <typename T, unsigned int Align>
class Vector {
    static_assert(std::is_trivially_destructible_v<T>, "removal runs no element code");

public:
    // Detached; constexpr so a static vector is ready before any static
    // initialiser runs, whatever the order of the units.
    constexpr Vector() : mBegin(nullptr), mCapacity(0), mSize(0) {}
    virtual ~Vector() {}

    Vector(const Vector&) = delete;
    Vector& operator=(const Vector&) = delete;

    void Init()
    {
        mBegin = nullptr;
        mCapacity = 0;
        mSize = 0;
    }

    void reserve(unsigned long n)
    {
        if (n <= mCapacity) return;
        OnGrowRequest(n);
        T* const oldBegin = mBegin;
        const unsigned int oldSize = mSize;
        const unsigned int oldCapacity = mCapacity;
        T* const space = AllocVectorSpace(n, Align);
        mBegin = space;
        mCapacity = (unsigned int)n;
        if (space == oldBegin) return;  // the inline space was already attached
        mSize = 0;
        for (unsigned int i = 0; i < oldSize; ++i) push_back(oldBegin[i]);
        if (oldBegin) FreeVectorSpace(oldBegin, oldCapacity);
    }

    void push_back(const T& value)
    {
        if (mSize >= mCapacity) {
            if (mBegin && Contains(&value)) {
                // The value lives in the space that growth may give back.
                const T copy(value);
                reserve(GetGrowSize(mSize + 1));
                new (mBegin + mSize) T(copy);
                ++mSize;
                return;
            }
            reserve(GetGrowSize(mSize + 1));
        }
        new (mBegin + mSize) T(value);
        ++mSize;
    }

    void push_back()
    {
        if (mSize >= mCapacity) reserve(GetGrowSize(mSize + 1));
        new (mBegin + mSize) T();
        ++mSize;
    }

    void pop_back()
    {
        --mSize;
        mBegin[mSize].~T();
    }

    void make_empty()
    {
        for (unsigned int n = mSize; n != 0; --n) pop_back();
    }

    void clear()
    {
        make_empty();
        if (mBegin) {
            FreeVectorSpace(mBegin, mCapacity);
            Init();
        }
    }

    // Removes [first, last) keeping the order of the rest; returns the
    // position that now holds the element after the range.
    T* erase(T* first, T* last)
    {
        if (first == last) return first;
        const unsigned int i = (unsigned int)(first - mBegin);
        const unsigned int k = (unsigned int)(last - first);
        for (T* p = first; p != last; ++p) p->~T();
        for (unsigned int j = 0; j < mSize - (i + k); ++j) new (mBegin + i + j) T(mBegin[i + k + j]);
        mSize -= k;
        return i > mSize ? mBegin + mSize : mBegin + i;
    }

    void resize(unsigned long n)
    {
        if (n < mSize) {
            while (mSize > n) pop_back();
        } else if (n > mSize) {
            reserve(n);
            while (mSize < n) push_back();
        }
    }

    void assign(const T* first, const T* last)
    {
        const unsigned int n = (unsigned int)(last - first);
        if (first == mBegin) {
            resize(n);
            return;
        }
        if (n > mCapacity) {
            if (!Contains(first)) make_empty();
            reserve(n);
        }
        T* dst = mBegin;
        T* const liveEnd = mBegin + mSize;
        while (dst != liveEnd && first != last) *dst++ = *first++;
        while (mBegin + mSize != dst) pop_back();
        while (first != last) push_back(*first++);
    }

    void assign(const Vector& other) { assign(other.mBegin, other.mBegin + other.mSize); }

    // True for any position in the attached space, live element or not.
    bool Contains(const T* position) const
    {
        const int index = (int)(position - mBegin);
        return index >= 0 && (unsigned int)index < mCapacity;
    }

    // Direct reads.
    T* begin() { return mBegin; }
    T* end() { return mBegin + mSize; }
    const T* begin() const { return mBegin; }
    const T* end() const { return mBegin + mSize; }
    unsigned int size() const { return mSize; }
    unsigned int capacity() const { return mCapacity; }
    bool empty() const { return mSize == 0; }
    T& operator[](unsigned int i) { return mBegin[i]; }
    const T& operator[](unsigned int i) const { return mBegin[i]; }

    virtual T* AllocVectorSpace(unsigned long count, unsigned long alignment) = 0;
    virtual void FreeVectorSpace(T* space, unsigned long count) = 0;

    virtual unsigned long GetGrowSize(unsigned long minimum) const
    {
        const unsigned int grown = mCapacity + (mCapacity + 1) / 2;
        return minimum > grown ? minimum : grown;
    }

    virtual unsigned long GetMaxCapacity() const { return 0x7FFFFFFF; }
    virtual void OnGrowRequest(unsigned long /*capacity*/) {}

    T* mBegin;
    unsigned int mCapacity;
    unsigned int mSize;
};

// A vector with room for exactly N elements inside the object; it never
// touches the heap and attaches its space at the first growth.
template <typename T, unsigned int N, unsigned int Align>
class FixedVector : public Vector<T, Align> {
public:
    // Constant-initialisable: the class-wide registries are filled by objects
    // built during static initialisation, so their tables must never be
    // constructed (and emptied) after the first entry went in.
    constexpr FixedVector() : mVectorSpace{} {}
    FixedVector(const FixedVector& other) : Vector<T, Align>() { *this = other; }
    ~FixedVector() override { this->clear(); }

    FixedVector& operator=(const FixedVector& other)
    {
        this->assign(other);
        return *this;
    }

    // Any request beyond N would run past the inline space.
    T* AllocVectorSpace(unsigned long count, unsigned long /*alignment*/) override
    {
        bAssert(count <= N);
        return reinterpret_cast<T*>(mVectorSpace);
    }
    void FreeVectorSpace(T* /*space*/, unsigned long /*count*/) override {}
    // Growth past N asks for more than N, which the allocation refuses.
    unsigned long GetGrowSize(unsigned long minimum) const override { return minimum > N ? minimum : N; }
    unsigned long GetMaxCapacity() const override { return N; }

    alignas(Align) unsigned char mVectorSpace[N * sizeof(T)];
};

}  // namespace UTL
