// A counting pointer to a runtime object that carries its own count: one
// reference while it points there. The last drop hands the object to its
// type's own release (FytSharedPtrLastRelease).
#pragma once

#include <cstdint>

struct FytSharedPtrRefCount {
    int32_t mRefCount = 0;
};

template <class T> class FytSharedPtr {
public:
    FytSharedPtr() = default;
    FytSharedPtr(T* p) : mp(p) { Acquire(); }
    FytSharedPtr(const FytSharedPtr& other) : mp(other.mp) { Acquire(); }
    ~FytSharedPtr() { reset(); }
    FytSharedPtr& operator=(const FytSharedPtr& other)
    {
        if (other.mp != mp) {
            T* old = mp;
            mp = other.mp;
            Acquire();
            Drop(old);
        }
        return *this;
    }
    void reset()
    {
        T* old = mp;
        mp = nullptr;
        Drop(old);
    }
    T* get() const { return mp; }
    T* operator->() const { return mp; }
    explicit operator bool() const { return mp != nullptr; }

private:
    void Acquire() { if (mp) ++mp->mRefCount; }
    static void Drop(T* p)
    {
        if (p && --p->mRefCount == 0) FytSharedPtrLastRelease(p);
    }
    T* mp = nullptr;
};
static_assert(sizeof(FytSharedPtr<FytSharedPtrRefCount>) == 4, "one pointer, as in the movie records");
