// Lets the shared packages allocate through one of the memory manager's
// core allocators.
#pragma once

#include "core/qx/QxAllocator.h"

namespace Qx {
namespace Allocator {

// Not reference counted: AddRef and Release answer 0.
class IAllocatorAdaptor : public IAllocator {
public:
    explicit IAllocatorAdaptor(ICoreAllocator* allocator) : mAllocator(allocator) {}

    // Tags: 1 the allocation name, 2 the alignment, 4 the flag (1 when its
    // value is 1); later tags of a number win, unknown tags are ignored.
    void* Alloc(size_t size, const TagValuePair& tags) override;
    // The size is not passed on.
    void Free(void* p, size_t size) override;
    int AddRef() override { return 0; }
    int Release() override { return 0; }

    ICoreAllocator* mAllocator;
};

}  // namespace Allocator
}  // namespace Qx
