// Standard-library allocator over the System memory category, permanent side:
// the storage of interface lists and owning element lists.
#pragma once

#include <cstddef>
#include <new>

#include "core/memory/MemoryOperators.h"

namespace UCOM {

template <typename T>
struct _SystemAllocator {
    typedef T value_type;

    _SystemAllocator() = default;
    template <typename U>
    _SystemAllocator(const _SystemAllocator<U>&) {}

    T* allocate(std::size_t count)
    {
        return static_cast<T*>(operator new(count * sizeof(T), kMemCategory_System, "UCOM", MEM_PERM));
    }
    // Blocks go back by address, to whichever heap owns them.
    void deallocate(T* block, std::size_t) { ::operator delete(static_cast<void*>(block)); }

    template <typename U>
    bool operator==(const _SystemAllocator<U>&) const { return true; }
};

}  // namespace UCOM
