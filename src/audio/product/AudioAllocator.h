// The product's audio memory: every request goes to the permanent or the
// temporary allocator the game installs, chosen by the request's flags (or
// the allocator's own, when set).
#pragma once

#include <cstdint>

#include "core/qx/QxAllocator.h"

namespace zyl { namespace Audio {

extern Qx::Allocator::ICoreAllocator* gPermAllocator;
extern Qx::Allocator::ICoreAllocator* gTempAllocator;

void SetPermMemAllocator(Qx::Allocator::ICoreAllocator* allocator);
void SetTempMemAllocator(Qx::Allocator::ICoreAllocator* allocator);
Qx::Allocator::ICoreAllocator* GetPermMemAllocator();
Qx::Allocator::ICoreAllocator* GetTempMemAllocator();

class AudioAllocator : public Qx::Allocator::ICoreAllocator {
public:
    AudioAllocator(uint32_t flags, uint32_t align, uint32_t alignOffset) : mFlags(flags), mAlign(align), mAlignOffset(alignOffset) {}
    ~AudioAllocator() override {}
    // Flags 0 (after the override) go to the permanent allocator, any other to the temporary one.
    void* Alloc(size_t size, const char* name, unsigned int flags) override;
    void* Alloc(size_t size, const char* name, unsigned int flags, unsigned int align, unsigned int alignOffset) override;
    // Back to the allocator that made the block.
    void Free(void* block, size_t size) override;

    uint32_t mFlags;
    uint32_t mAlign;
    uint32_t mAlignOffset;
};

}}  // namespace zyl::Audio
