// The save library's memory, all of it from the allocator the game installed.
#include "database/savelib/memcard_system.h"

#include "core/Korb.hpp"

namespace Plenkmc {

Qx::Allocator::ICoreAllocator* gAllocator = nullptr;

void SetMemAllocator(Qx::Allocator::ICoreAllocator* allocator) { gAllocator = allocator; }

void* AllocateMem(const char* name, int size, int alignment, int, int)
{
    // Without an allocator the library cannot work at all: halt, naming it.
    if (!gAllocator) bAssertFail("gAllocator != NULL", "memcard_memvectors", 27);
    if (size < 0) return nullptr;
    const unsigned rounded = static_cast<unsigned>(size - size % 32 + 32);
    return gAllocator->Alloc(rounded, name, 1, static_cast<unsigned>(alignment), 0);
}

void FreeMem(void* block)
{
    if (!gAllocator) bAssertFail("gAllocator != NULL", "memcard_memvectors", 38);
    gAllocator->Free(block, 0);
}

}  // namespace Plenkmc
