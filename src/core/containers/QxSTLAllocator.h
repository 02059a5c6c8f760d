// Category allocator of the standard containers: category and flags fixed at compile time.
#pragma once

#include <cstddef>

#include "core/memory/MemoryOperators.h"

namespace xcore {

// Name every container request is charged under.
constexpr const char* kQxSTLAllocName = "xcore::qxstl_alloc";

// Stateless: containers carry no allocator pointer.
template <unsigned int Category, unsigned int Flags>
class qxstl_allocator {
public:
    qxstl_allocator() {}
    explicit qxstl_allocator(const char* /*name*/) {}

    static void* allocate(size_t size, size_t alignment = 0, size_t alignmentOffset = 0)
    {
        if (alignment <= 8) return XCore_QxSTL_Category_Alloc(size, Category, kQxSTLAllocName, Flags);
        return XCore_QxSTL_Category_AlignAlloc(size, Category, (u32)alignment, (u32)alignmentOffset, kQxSTLAllocName,
                                               Flags);
    }
    static void deallocate(void* block, size_t size) { XCore_QxSTL_Category_Free(block, size, Category); }
};

// The same allocator in the typed form the standard containers ask for.
template <typename T, unsigned int Category, unsigned int Flags>
class qxstl_std_allocator {
public:
    typedef T value_type;
    template <typename U>
    struct rebind {
        typedef qxstl_std_allocator<U, Category, Flags> other;
    };

    qxstl_std_allocator() {}
    explicit qxstl_std_allocator(const char* /*name*/) {}
    template <typename U>
    qxstl_std_allocator(const qxstl_std_allocator<U, Category, Flags>&) {}

    T* allocate(size_t n) { return static_cast<T*>(qxstl_allocator<Category, Flags>::allocate(n * sizeof(T), alignof(T))); }
    void deallocate(T* block, size_t n) { qxstl_allocator<Category, Flags>::deallocate(block, n * sizeof(T)); }

    template <typename U>
    bool operator==(const qxstl_std_allocator<U, Category, Flags>&) const { return true; }
    template <typename U>
    bool operator!=(const qxstl_std_allocator<U, Category, Flags>&) const { return false; }
};

}  // namespace xcore
