// Allocator adaptor: the packages' tag list turned into a core allocation.
#include "core/qx/IAllocatorAdaptor.h"

namespace Qx {
namespace Allocator {

void* IAllocatorAdaptor::Alloc(size_t size, const TagValuePair& tags)
{
    const char* name = nullptr;
    unsigned int alignment = 0;
    unsigned int flags = 0;
    for (const TagValuePair* tag = &tags; tag; tag = tag->mNext) {
        switch (tag->mTag) {
        case 1: name = reinterpret_cast<const char*>(tag->mValue); break;
        case 2: alignment = static_cast<unsigned int>(tag->mValue); break;
        case 4: flags = tag->mValue == 1 ? 1u : 0u; break;
        default: break;
        }
    }
    return mAllocator->Alloc(size, name, flags, alignment, 0);
}

void IAllocatorAdaptor::Free(void* p, size_t) { mAllocator->Free(p, 0); }

}  // namespace Allocator
}  // namespace Qx
