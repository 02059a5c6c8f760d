// Default operations of the middleware's resource allocators.
#include "platform/middleware/QvResourceAllocator.h"

#include <initializer_list>

namespace qv {

// Stays null until SetDefaultAllocator is called.
IResourceAllocator* ResourceAllocatorRegistry::s_defaultAllocator = nullptr;

void* IResourceAllocator::AllocateMemoryResource(u32 size, u32 alignment, const char* name)
{
    // Only the main entry gets a size; the other three keep size 0 and alignment 1, and their
    // blocks are not returned.
    const Resource resource = DoAllocate(ResourceDescriptor(size, alignment), name);
    return resource.m_blocks[kResourceMain];
}

void* IResourceAllocator::Alloc(size_t size, const char* name, unsigned int)
{
    return AllocateMemoryResource(static_cast<u32>(size), 1, name);
}

void* IResourceAllocator::Alloc(size_t size, const char* name, unsigned int, unsigned int align, unsigned int)
{
    return AllocateMemoryResource(static_cast<u32>(size), align, name);
}

void IResourceAllocator::Free(void* block, size_t)
{
    // Starts with all four blocks null, so DoFree sees just the main one.
    Resource resource;
    resource.m_blocks[kResourceMain] = block;
    DoFree(resource);
}

void IResourceAllocator::DoFreeDisposable(Resource& resource)
{
    Resource disposable;
    for (int type : {kResourceDisposable, kResourceDisposableUninitialised}) {
        disposable.m_blocks[type] = resource.m_blocks[type];
        // Cleared in the caller's resource so that a later DoFree on it does not meet the same
        // blocks again.
        resource.m_blocks[type] = nullptr;
    }
    DoFree(disposable);
}

}  // namespace qv
