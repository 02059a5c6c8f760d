// The movie player's memory: see MoviePlayerMemory.h.
#include "frontend/movieplayer/MoviePlayerMemory.h"

#include "core/memory/MemCategory.h"
#include "core/memory/XAllocator.h"
#include "frontend/movieplayer/MoviePlayer.h"

// Sends every request to one core allocator through one helper; the entry points differ in which
// of name, alignment, offset and flags they pass on. Frees all meet in RCMP_PlayerFree.
ShapeMemoryAllocator gShapeMemoryAllocator;

namespace {

Qx::Allocator::ICoreAllocator* MovieMemory() { return xcore::XAllocator::Get().GetCoreAllocator(kMemCategory_MoviePlayer); }

void* AllocMovieMemory(size_t size, const char* name, unsigned int flags, unsigned int alignment,
                       unsigned int alignmentOffset)
{
    // With both 0 the overload without alignment is used. An offset alone still takes the longer
    // one, with alignment 0.
    if (alignment == 0 && alignmentOffset == 0) return MovieMemory()->Alloc(size, name, flags);
    return MovieMemory()->Alloc(size, name, flags, alignment, alignmentOffset);
}

}  // namespace

void* RCMP_PlayerAllocAlign(const char* name, unsigned int size, unsigned int alignment, unsigned int alignmentOffset,
                            int)
{
    if (name == nullptr || name[0] == '\0') name = "RCMP_Mem";
    // The stream buffer is recognised by its size alone: 0x200000 bytes with alignment 0 and
    // offset 16 are asked for as 128 and 16, one byte more as 0 and 0.
    if (size == MoviePlayer::kDefaultBufferSize) return AllocMovieMemory(size, name, 0, alignment == 0 ? 128 : alignment, alignmentOffset);
    return AllocMovieMemory(size, name, 0, alignment, 0);
}

void RCMP_PlayerFree(void* p)
{
    if (p != nullptr) MovieMemory()->Free(p, 0);
}

namespace Qx { namespace Allocator {

void* IAllocatorAdaptorPlenkShape::Alloc(size_t size, const TagValuePair& tags)
{
    // Only the name and alignment are used; flags and offset in the tags are dropped.
    const AllocationTags asked = ReadAllocationTags(tags);
    return AllocMovieMemory(size, asked.name, 0, asked.alignment, 0);
}

void IAllocatorAdaptorPlenkShape::Free(void* p, size_t) { RCMP_PlayerFree(p); }

}}  // namespace Qx::Allocator

void* ShapeMemoryAllocator::Alloc(size_t size, const Qx::TagValuePair& tags)
{
    const Qx::AllocationTags asked = Qx::ReadAllocationTags(tags);
    return AllocMovieMemory(size, asked.name, static_cast<unsigned int>(asked.flags), asked.alignment,
                            asked.alignmentOffset);
}

void ShapeMemoryAllocator::Free(void* p, size_t) { RCMP_PlayerFree(p); }

int ShapeMemoryAllocator::Release()
{
    // The count is kept in a local because the member is gone after the delete.
    const int count = --mRefCount;
    if (count == 0 && this != &gShapeMemoryAllocator) delete this;
    return count;
}
