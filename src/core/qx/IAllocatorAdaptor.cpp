// Allocator adaptor: the packages' tag list turned into a core allocation.
#include "core/qx/IAllocatorAdaptor.h"

namespace Qx {
namespace Allocator {

void* IAllocatorAdaptor::Alloc(size_t size, const TagValuePair& tags)
{
    const AllocationTags asked = ReadAllocationTags(tags);
    return mAllocator->Alloc(size, asked.name, asked.flags == 1 ? 1u : 0u, asked.alignment, 0);
}

void IAllocatorAdaptor::Free(void* p, size_t) { mAllocator->Free(p, 0); }

}  // namespace Allocator
}  // namespace Qx
