// Audio allocators. Each block carries, just before it, the allocator that
// made it, so that a free returns it there: the two allocators the game
// installs need not accept each other's blocks.
#include "audio/product/AudioAllocator.h"

#include "audio/product/AudioAssert.h"

namespace zyl { namespace Audio {

Qx::Allocator::ICoreAllocator* gPermAllocator = nullptr;
Qx::Allocator::ICoreAllocator* gTempAllocator = nullptr;

void SetPermMemAllocator(Qx::Allocator::ICoreAllocator* allocator) { gPermAllocator = allocator; }
void SetTempMemAllocator(Qx::Allocator::ICoreAllocator* allocator) { gTempAllocator = allocator; }

Qx::Allocator::ICoreAllocator* GetPermMemAllocator()
{
    ZYL_AUDIO_ASSERT(gPermAllocator != nullptr, "gPermAllocator != NULL", "audioallocator");
    return gPermAllocator;
}

Qx::Allocator::ICoreAllocator* GetTempMemAllocator()
{
    ZYL_AUDIO_ASSERT(gTempAllocator != nullptr, "gTempAllocator != NULL", "audioallocator");
    return gTempAllocator;
}

namespace {

// Room for the maker's tag; keeps the caller's alignment when it is smaller.
constexpr uint32_t kTagBytes = 16;

struct Tag {
    Qx::Allocator::ICoreAllocator* maker;
    void* block;  // what the maker handed out
};

void* Tagged(Qx::Allocator::ICoreAllocator* maker, void* block, uint32_t room)
{
    if (!block) return nullptr;
    void* user = static_cast<uint8_t*>(block) + room;
    *(static_cast<Tag*>(user) - 1) = Tag{maker, block};
    return user;
}

Qx::Allocator::ICoreAllocator* Choose(uint32_t flags)
{
    ZYL_AUDIO_ASSERT(gPermAllocator != nullptr, "gPermAllocator != NULL", "audioallocator");
    ZYL_AUDIO_ASSERT(gTempAllocator != nullptr, "gTempAllocator != NULL", "audioallocator");
    return flags == 0 ? gPermAllocator : gTempAllocator;
}

}  // namespace

void* AudioAllocator::Alloc(size_t size, const char* name, unsigned int flags)
{
    const uint32_t f = mFlags ? mFlags : flags;
    Qx::Allocator::ICoreAllocator* a = Choose(f);
    return Tagged(a, a->Alloc(size + kTagBytes, name, f), kTagBytes);
}

void* AudioAllocator::Alloc(size_t size, const char* name, unsigned int flags, unsigned int align,
                            unsigned int alignOffset)
{
    const uint32_t f = mFlags ? mFlags : flags;
    const uint32_t al = mAlign ? mAlign : align;
    const uint32_t off = mAlignOffset ? mAlignOffset : alignOffset;
    // The tag's room is a whole number of alignment steps, so the block the
    // caller sees keeps the alignment asked for.
    const uint32_t room = al > kTagBytes ? al : kTagBytes;
    Qx::Allocator::ICoreAllocator* a = Choose(f);
    return Tagged(a, a->Alloc(size + room, name, f, al, off + room), room);
}

void AudioAllocator::Free(void* block, size_t size)
{
    if (!block) return;
    const Tag t = *(static_cast<Tag*>(block) - 1);
    t.maker->Free(t.block, size);
}

}}  // namespace zyl::Audio
