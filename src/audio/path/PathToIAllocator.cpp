/*
 * Passes the engine's memory calls on to the allocator last given to PATH_setallocator, which
 * installs Alloc and Free as the engine's hooks.
 */
#include "audio/path/PathToIAllocator.h"

#include "audio/path/PathEngine.h"

namespace Path {

Qx::Allocator::IAllocator* PathToIAllocator::memimp;
Qx::TagValuePair PathToIAllocator::memimptags(0u, 0ul);

void* PathToIAllocator::Alloc(int size)
{
    if (!memimp || size < 0) return nullptr;
    return memimp->Alloc(static_cast<size_t>(size), memimptags);
}

void PathToIAllocator::Free(void* p)
{
    if (memimp) memimp->Free(p, 0);
}

// Call while no engine blocks are outstanding: Free uses the current allocator, even for blocks an
// earlier one made.
void PATH_setallocator(Qx::Allocator::IAllocator* allocator, const Qx::TagValuePair& tag)
{
    PathToIAllocator::memimp = allocator;
    PathToIAllocator::memimptags = tag;
    memalloc = PathToIAllocator::Alloc;
    memfree = PathToIAllocator::Free;
}

}  // namespace Path
