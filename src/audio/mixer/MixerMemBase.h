// The base of every mixer object: its memory comes from the three
// allocators the game hands over when it creates the mixer.
#pragma once

#include <cstddef>

#include "core/qx/QxAllocator.h"

class MixerMemBase {
public:
    static Qx::Allocator::ICoreAllocator* pPermAllocator;
    static Qx::Allocator::ICoreAllocator* pTempAllocator;
    static Qx::Allocator::ICoreAllocator* pDebugAllocator;

    // From the debug allocator when `debug`, else the permanent one when
    // `perm` is 1, else the temporary one.
    static void* Alloc(size_t size, const char* name, int perm, bool debug);
    // Returns a block to the allocator that supplied it.
    static void Free(void* block);

    static void* operator new(size_t size, const char* name, int perm, bool debug) noexcept { return Alloc(size, name, perm, debug); }
    static void operator delete(void* block) { Free(block); }
    static void operator delete(void* block, const char*, int, bool) { Free(block); }
};

// Constructs a mixer object in memory of the mixer's allocators.
#define MIXER_NEW(name, perm) new (name, perm, false)
