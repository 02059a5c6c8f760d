// The middleware's resource allocators: multi-part resources described by
// resource descriptors, and the registry of the default allocator.
#pragma once

#include "core/CoreTypes.h"
#include "core/qx/QxAllocator.h"

namespace qv {

// Resource memory types.
enum ResourceMemoryType {
    kResourceMain = 0,
    kResourceDisposable = 1,
    kResourceUninitialised = 2,
    kResourceDisposableUninitialised = 3,
    kNumResourceMemoryTypes = 4,
};

struct BaseResourceDescriptor {
    u32 m_size = 0;
    u32 m_alignment = 1;
};

// One size and alignment per resource memory type.
struct ResourceDescriptor {
    BaseResourceDescriptor m_entries[kNumResourceMemoryTypes];

    ResourceDescriptor() {}
    ResourceDescriptor(u32 size, u32 alignment) { m_entries[kResourceMain] = {size, alignment}; }
};

// One block address per resource memory type.
template <int N>
struct BaseResources {
    void* m_blocks[N] = {};
};
typedef BaseResources<kNumResourceMemoryTypes> Resource;

class IResourceAllocator : public Qx::Allocator::ICoreAllocator {
public:
    // The core allocator operations, built on DoAllocate and DoFree; the
    // flags and the alignment offset are not passed on.
    void* Alloc(size_t size, const char* name, unsigned int flags) override;
    void* Alloc(size_t size, const char* name, unsigned int flags, unsigned int align,
                unsigned int alignOffset) override;
    void Free(void* block, size_t size) override;

    virtual Resource DoAllocate(const ResourceDescriptor& descriptor, const char* name) = 0;
    virtual void DoFree(const Resource& resource) = 0;
    // Frees the disposable blocks (types 1 and 3) and clears them in the
    // caller's resource; the others stay allocated.
    virtual void DoFreeDisposable(Resource& resource);

    void* AllocateMemoryResource(u32 size, u32 alignment, const char* name);
};

class ResourceAllocatorRegistry {
public:
    static void SetDefaultAllocator(IResourceAllocator* allocator) { s_defaultAllocator = allocator; }
    static IResourceAllocator* GetDefaultAllocator() { return s_defaultAllocator; }
    static IResourceAllocator* s_defaultAllocator;
};

}  // namespace qv
