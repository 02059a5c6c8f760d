// The allocation entry points: categorised operator new forms, the
// container library's forms and hooks, and the global new and delete that
// serve the host runtime from malloc and give arena blocks back to the
// memory manager.
#include "core/memory/MemoryOperators.h"

#include <cstdlib>
#include <new>

#include "core/Korb.hpp"
#include "core/memory/XAllocator.h"
#include "host/os/OSArena.h"

namespace xcore {
// Routes allocations to one of two owners. Forms that carry a category look up that category's
// core allocator and pass the request on, while the plain global forms take memory from malloc or
// posix_memalign. Freeing through operator delete does not depend on the form used: DefaultDelete
// looks at the address and returns the block to the default core allocator or to free. The
// container hooks are the exception, since they free through the allocator of the category index
// they are given.
bool gRefuseDefaultNew = false;
}

namespace {

// The lookup is repeated for each request and its result is used without a null test, so every
// category passed in must have an allocator.
Qx::Allocator::ICoreAllocator* CategoryAllocator(xcore::MemCategoryID category)
{
    return xcore::XAllocator::Get().GetCoreAllocator(category);
}

// Index 0 is the "Default" row elsewhere, but here it stands for no choice, so containers cannot
// charge the default category through the hooks.
xcore::MemCategoryID ContainerCategory(u32 categoryIndex)
{
    return xcore::MemCategoryID{categoryIndex == 0 ? static_cast<u32>(_kCategoryIndex_QxSTL) : categoryIndex};
}

// The host runtime (C++ library, test framework) allocates here, through
// every form of the global operator new; null when malloc has no room.
void* DefaultAlloc(size_t size, size_t alignment = 0) noexcept
{
    // Checked ahead of everything else, so the nothrow and aligned forms are refused as well.
    if (xcore::gRefuseDefaultNew) {
        bAssertFail("ERROR: Don't use the default new without parameters, thank you! "
                    "Name a memory category, or ask the memory system's maintainer.\n");
        OSPanic(KORB_FILE, __LINE__, "break");
    }
    // malloc(0) may return null, which DefaultNew would take for a lack of memory and turn into an
    // exception.
    if (size == 0) size = 1;
    // malloc already meets alignments up to that of max_align_t; the default of 0 takes this path
    // too.
    if (alignment <= alignof(std::max_align_t)) return std::malloc(size);
    void* block = nullptr;
    // posix_memalign reports failure through its return value, so the pointer is used only when
    // that is 0. Its blocks can be released with free, which is why DefaultDelete needs no
    // separate aligned path.
    return posix_memalign(&block, alignment, size) == 0 ? block : nullptr;
}

// Adds the exception that the throwing forms of operator new must raise, as they may not return
// null.
void* DefaultNew(size_t size, size_t alignment = 0)
{
    void* block = DefaultAlloc(size, alignment);
    if (block == nullptr) throw std::bad_alloc();
    return block;
}

void DefaultDelete(void* block) noexcept
{
    if (block == nullptr) return;
    // A block is handed back to whoever owns its address.
    if (OSHostIsArenaAddress(block)) {
        // No size is known at this point, so 0 is passed.
        Qx::Allocator::ICoreAllocator::GetDefaultAllocator()->Free(block, 0);
    } else {
        std::free(block);
    }
}

}  // namespace

// Defined here for the container library's interface; DefaultDelete uses it to return arena
// blocks.
Qx::Allocator::ICoreAllocator* Qx::Allocator::ICoreAllocator::GetDefaultAllocator()
{
    return xcore::XAllocator::Get().GetDefaultCoreAllocator();
}

void* operator new(size_t size, xcore::MemCategoryID category, const char* name, u32 flags) noexcept
{
    return CategoryAllocator(category)->Alloc(size, name, flags);
}

// Same as the single-object form, with kMB_ARRAY added to the caller's flags.
void* operator new[](size_t size, xcore::MemCategoryID category, const char* name, u32 flags) noexcept
{
    return CategoryAllocator(category)->Alloc(size, name, flags | kMB_ARRAY);
}

void* operator new(size_t size, xcore::MemCategoryID category, const char* name, u32 flags, u32 align,
                   u32 alignOffset) noexcept
{
    return CategoryAllocator(category)->Alloc(size, name, flags, align, alignOffset);
}

void* operator new[](size_t size, xcore::MemCategoryID category, const char* name, u32 flags, u32 align,
                     u32 alignOffset) noexcept
{
    return CategoryAllocator(category)->Alloc(size, name, flags | kMB_ARRAY, align, alignOffset);
}

// The category is ignored on release, since the address alone decides the owner.
void operator delete(void* block, xcore::MemCategoryID, const char*, u32) noexcept { DefaultDelete(block); }
void operator delete[](void* block, xcore::MemCategoryID, const char*, u32) noexcept { DefaultDelete(block); }
void operator delete(void* block, xcore::MemCategoryID, const char*, u32, u32, u32) noexcept { DefaultDelete(block); }
void operator delete[](void* block, xcore::MemCategoryID, const char*, u32, u32, u32) noexcept
{
    DefaultDelete(block);
}

// The category is fixed, and the arguments after the flags are accepted to match the library's
// call but not used.
void* operator new[](size_t size, const char* name, int flags, unsigned, const char*, int) noexcept
{
    return CategoryAllocator(kMemCategory_QxSTL)->Alloc(size, name, static_cast<u32>(flags));
}

// Alignment and offset arrive as size_t and are narrowed to 32 bits for the allocator.
void* operator new[](size_t size, size_t alignment, size_t alignmentOffset, const char* name, int flags, unsigned,
                     const char*, int) noexcept
{
    return CategoryAllocator(kMemCategory_QxSTL)
        ->Alloc(size, name, static_cast<u32>(flags) | kMB_ARRAY, static_cast<u32>(alignment),
                static_cast<u32>(alignmentOffset));
}

void* XCore_QxSTL_Category_Alloc(size_t size, u32 categoryIndex, const char* name, u32 flags)
{
    return CategoryAllocator(ContainerCategory(categoryIndex))->Alloc(size, name, flags);
}

void* XCore_QxSTL_Category_AlignAlloc(size_t size, u32 categoryIndex, u32 align, u32 alignOffset, const char* name,
                                      u32 flags)
{
    return CategoryAllocator(ContainerCategory(categoryIndex))->Alloc(size, name, flags, align, alignOffset);
}

// The index goes through the same translation as on allocation, so pass the index the block was
// allocated with: 0 again reaches the "QxSTL" allocator.
void XCore_QxSTL_Category_Free(void* block, size_t size, u32 categoryIndex)
{
    CategoryAllocator(ContainerCategory(categoryIndex))->Free(block, size);
}

// Every form of the global new and delete is replaced, so a block is always
// freed by the same hand that gave it, whichever form the runtime picks.
void* operator new(size_t size) { return DefaultNew(size); }
void* operator new[](size_t size) { return DefaultNew(size); }
// Calls DefaultAlloc directly, so a failure comes back as null and nothing is thrown out of a
// noexcept function.
void* operator new(size_t size, const std::nothrow_t&) noexcept { return DefaultAlloc(size); }
void* operator new[](size_t size, const std::nothrow_t&) noexcept { return DefaultAlloc(size); }
void* operator new(size_t size, std::align_val_t align) { return DefaultNew(size, static_cast<size_t>(align)); }
void* operator new[](size_t size, std::align_val_t align) { return DefaultNew(size, static_cast<size_t>(align)); }
void* operator new(size_t size, std::align_val_t align, const std::nothrow_t&) noexcept
{
    return DefaultAlloc(size, static_cast<size_t>(align));
}
void* operator new[](size_t size, std::align_val_t align, const std::nothrow_t&) noexcept
{
    return DefaultAlloc(size, static_cast<size_t>(align));
}
void operator delete(void* block) noexcept { DefaultDelete(block); }
void operator delete[](void* block) noexcept { DefaultDelete(block); }
// Size and alignment arguments are ignored in this and the following forms, because neither free
// nor the address test needs them.
void operator delete(void* block, size_t) noexcept { DefaultDelete(block); }
void operator delete[](void* block, size_t) noexcept { DefaultDelete(block); }
void operator delete(void* block, const std::nothrow_t&) noexcept { DefaultDelete(block); }
void operator delete[](void* block, const std::nothrow_t&) noexcept { DefaultDelete(block); }
void operator delete(void* block, std::align_val_t) noexcept { DefaultDelete(block); }
void operator delete[](void* block, std::align_val_t) noexcept { DefaultDelete(block); }
void operator delete(void* block, size_t, std::align_val_t) noexcept { DefaultDelete(block); }
void operator delete[](void* block, size_t, std::align_val_t) noexcept { DefaultDelete(block); }
void operator delete(void* block, std::align_val_t, const std::nothrow_t&) noexcept { DefaultDelete(block); }
void operator delete[](void* block, std::align_val_t, const std::nothrow_t&) noexcept { DefaultDelete(block); }
