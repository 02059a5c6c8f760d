#include "audio/mixer/MixerMemBase.h"

#include <cstdint>

Qx::Allocator::ICoreAllocator* MixerMemBase::pPermAllocator = nullptr;
Qx::Allocator::ICoreAllocator* MixerMemBase::pTempAllocator = nullptr;
Qx::Allocator::ICoreAllocator* MixerMemBase::pDebugAllocator = nullptr;

namespace {

// Every block starts with a small head naming the allocator that supplied
// it, so that it goes back there whichever allocator is current by then.
struct alignas(8) MixerBlockHead {
    Qx::Allocator::ICoreAllocator* allocator;
};

}  // namespace

void* MixerMemBase::Alloc(size_t size, const char* name, int perm, bool debug)
{
    Qx::Allocator::ICoreAllocator* a = debug ? pDebugAllocator : (perm == 1 ? pPermAllocator : pTempAllocator);
    if (a == nullptr) return nullptr;
    void* raw = a->Alloc(size + sizeof(MixerBlockHead), name, static_cast<unsigned>(perm));
    if (raw == nullptr) return nullptr;
    MixerBlockHead* head = static_cast<MixerBlockHead*>(raw);
    head->allocator = a;
    return head + 1;
}

void MixerMemBase::Free(void* block)
{
    if (block == nullptr) return;
    MixerBlockHead* head = static_cast<MixerBlockHead*>(block) - 1;
    head->allocator->Free(head, 0);
}
