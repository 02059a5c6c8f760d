// Where the movie player and the packages it drives get their memory: the
// movie package's two hooks and the shape package's allocators, all over the
// core allocator of the movie player's category.
#pragma once

#include "core/qx/QxAllocator.h"

// The movie package's hooks. A block of exactly the stream buffer's size
// keeps its alignment (128 when 0) and offset; any other its alignment and
// offset 0. The memory area is not used.
void* RCMP_PlayerAllocAlign(const char* name, unsigned int size, unsigned int alignment, unsigned int alignmentOffset,
                            int memoryArea);
void RCMP_PlayerFree(void* p);

namespace Qx { namespace Allocator {

// The shape package's allocator while a movie plays: the tag list's name
// and alignment; not reference counted.
class IAllocatorAdaptorPlenkShape : public IAllocator {
public:
    void* Alloc(size_t size, const TagValuePair& tags) override;
    void Free(void* p, size_t size) override;
    int AddRef() override { return 0; }
    int Release() override { return 0; }
};

}}  // namespace Qx::Allocator

// The same kind of allocator, reference counted, with the name, alignment,
// offset and flags of the tag list. No package is handed it.
class ShapeMemoryAllocator : public Qx::Allocator::IAllocator {
public:
    void* Alloc(size_t size, const Qx::TagValuePair& tags) override;
    void Free(void* p, size_t size) override;
    int AddRef() override { return ++mRefCount; }
    // A heap copy deletes itself at 0; the global stays.
    int Release() override;
    int mRefCount = 1;
};
extern ShapeMemoryAllocator gShapeMemoryAllocator;
