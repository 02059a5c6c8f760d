// Containers of the event package take their memory from the package's allocator.
#pragma once

#include <cstddef>
#include "events/EventSys.h"

namespace EventSys {
namespace Internal {

extern IAllocator* Allocator;

template <class T>
struct StlAllocator {
    typedef T value_type;

    StlAllocator() = default;
    template <class U>
    StlAllocator(const StlAllocator<U>&) {}

    T* allocate(std::size_t n)
    {
        return static_cast<T*>(Allocator->Alloc(static_cast<unsigned int>(n * sizeof(T)), "EventSequencer"));
    }
    void deallocate(T* p, std::size_t n) { Allocator->Free(p, static_cast<unsigned int>(n * sizeof(T)), "EventSequencer"); }

    template <class U>
    bool operator==(const StlAllocator<U>&) const { return true; }
    template <class U>
    bool operator!=(const StlAllocator<U>&) const { return false; }
};

}  // namespace Internal
}  // namespace EventSys
