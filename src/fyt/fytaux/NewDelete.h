// Allocation of the auxiliary core's objects: every one comes from one of
// the game's allocators (id 0 for the core's own objects and the host objects
// handed to it, id 2 for the runtime's memory) and goes back to it.
#pragma once

#include <cstddef>
#include <type_traits>

#include "core/qx/QxAllocator.h"

namespace Qx::fytaux::runtime {

enum FytAuxNewDeleteParam { FYTAUX_NEW_DELETE_PARAM };

// The core's objects and the host objects it destroys come from allocator 0.
constexpr unsigned int kFytAuxAllocatorCore = 0;
// The runtime's own memory.
constexpr unsigned int kFytAuxAllocatorRuntime = 2;

// The attached game's allocator of that id, or null without a game.
Qx::Allocator::ICoreAllocator* FytAuxGetAllocator(unsigned int allocatorId);

// Runs the object's destructor, then hands its block back to the allocator.
template <class T> void FYTAUX_DELETE(T* object, unsigned int allocatorId)
{
    if (!object) return;
    Qx::Allocator::ICoreAllocator* allocator = FytAuxGetAllocator(allocatorId);
    // An interface pointer need not be where the host's block starts.
    void* block = object;
    if constexpr (std::is_polymorphic_v<T>) block = dynamic_cast<void*>(object);
    object->~T();
    if (allocator) allocator->Free(block, 0);
}

}  // namespace Qx::fytaux::runtime

// A null block (no game, or an allocator out of memory) constructs nothing.
void* operator new(std::size_t size, const char* name, unsigned int allocatorId,
                   Qx::fytaux::runtime::FytAuxNewDeleteParam) noexcept;
void operator delete(void* block, const char* name, unsigned int allocatorId,
                     Qx::fytaux::runtime::FytAuxNewDeleteParam) noexcept;

#define FYTAUX_NEW(name) new (name, Qx::fytaux::runtime::kFytAuxAllocatorCore, Qx::fytaux::runtime::FYTAUX_NEW_DELETE_PARAM)
