// Routes the music engine's allocations to an allocator the game chooses.
#pragma once

#include "core/qx/QxAllocator.h"

namespace Path {

class PathToIAllocator {
public:
    static void* Alloc(int size);
    static void Free(void* p);

    static Qx::Allocator::IAllocator* memimp;
    static Qx::TagValuePair memimptags;
};

}  // namespace Path
