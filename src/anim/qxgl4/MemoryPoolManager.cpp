// The function-object pool's blocks: by type index and by size class.
#include "anim/qxgl4/MemoryPoolManager.h"

#include <cstring>
#include <new>

#include "anim/qxgl4/FnAnimFactory.h"
#include "anim/qxgl4/QxGL4Internal.h"
#include "core/Korb.hpp"
#include "host/os/OSReport.h"

namespace QxGL4Anim {

// The pool is one allocation used from the front: bytes below gMemoryPoolFree have been handed
// out, those above it never. Deleted blocks do not move that pointer back; they wait in the free
// lists for a request of the same type or size class. All of this is static, so every manager
// object shares one pool.
char* MemoryPoolManager::gMemoryPool = nullptr;
char* MemoryPoolManager::gMemoryPoolFree = nullptr;
u32 MemoryPoolManager::gMemoryPoolSize = 0;
u16 MemoryPoolManager::gMaxIdx = 0;
u32 MemoryPoolManager::gFreeListSize[kNumTypeIndices] = {};
void* MemoryPoolManager::gFreeList[kNumTypeLists] = {};
void* MemoryPoolManager::gSizeFreeList[kNumSizeClasses] = {};

MemoryPoolManager* gDefaultMemoryManager = nullptr;
MemoryPoolManager* gMemoryManager = nullptr;

namespace {
// The link to the next free block is kept in the block's own first bytes, so a block must be at
// least a pointer long and its old contents are lost.
void Push(void*& head, void* block)
{
    std::memcpy(block, &head, sizeof(void*));
    head = block;
}

// An empty list gives null and stays empty.
void* Pop(void*& head)
{
    void* block = head;
    if (block) std::memcpy(&head, block, sizeof(void*));
    return block;
}
}  // namespace

void MemoryPoolManager::Startup()
{
    void* block = QxGL4Internal::QxGL4Malloc(sizeof(MemoryPoolManager), "QxGLAnim");
    gDefaultMemoryManager = new (block) MemoryPoolManager();
    gMemoryManager = gDefaultMemoryManager;
}

FnAnim* MemoryPoolManager::NewFnAnim(FnAnim::Type type) { return gMemoryManager->NewFnAnimAux(type); }

// A failed allocation leaves the size at 0, so later requests are refused for lack of room. The
// object sizes are copied once from the factory; 0 marks a type that NewFnAnimAux turns down.
void MemoryPoolManager::InitAux(u32 size)
{
    gMemoryPool = static_cast<char*>(QxGL4Internal::QxGL4Malloc(size, "QxGL4Anim Memory Pool"));
    gMemoryPoolSize = gMemoryPool ? size : 0;
    gMaxIdx = 0;
    for (int i = 0; i < kNumTypeIndices; ++i) gFreeListSize[i] = FnAnimFactory::GetObjectSize(FnAnim::Type(i));
    ResetPoolAux();
}

// The size is needed to free the pool, so it is cleared afterwards. The reset then drops the free
// lists, which would otherwise point into released memory.
void MemoryPoolManager::CleanupAux()
{
    if (gMemoryPool) QxGL4Internal::QxGL4Free(gMemoryPool, gMemoryPoolSize);
    gMemoryPool = gMemoryPoolFree = nullptr;
    gMemoryPoolSize = 0;
    ResetPoolAux();
}

// Makes the whole pool available again without running destructors, so no object or block taken
// earlier may be used or deleted after this.
void MemoryPoolManager::ResetPoolAux()
{
    gMemoryPoolFree = gMemoryPool;
    std::memset(gSizeFreeList, 0, sizeof(gSizeFreeList));
    std::memset(gFreeList, 0, sizeof(gFreeList));
}

u32 MemoryPoolManager::GetMemoryPoolUsageAux() { return static_cast<u32>(gMemoryPoolFree - gMemoryPool); }

u32 MemoryPoolManager::GetFreePoolSizeAux() { return gMemoryPoolSize - GetMemoryPoolUsageAux(); }

// Takes bytes at the free pointer; an exhausted pool gives null and says so.
void* MemoryPoolManager::Carve(u32 bytes, const char* what)
{
    if (bytes > GetFreePoolSizeAux()) {
        OSReport("QxGL4Anim: the pool of %u bytes has no room for %s of %u bytes\n", gMemoryPoolSize, what,
                       bytes);
        return nullptr;
    }
    void* block = gMemoryPoolFree;
    gMemoryPoolFree += bytes;
    return block;
}

// A block is a four-byte size class followed by 16 * class + 16 usable bytes. A size of 40 falls
// in class 2 and takes 52 bytes, 48 of them usable; 48 already falls in class 3.
void* MemoryPoolManager::NewBlockAux(u32 size)
{
    bAssertMsg(size <= kMaxBlockSize, "QxGL4Anim pool block of %u bytes is beyond its size classes", size);
    const u32 sizeClass = (size >> 4) & 0xFF;
    // A reused block still has its class in the word before it, since the free list writes only
    // from the block's start on.
    if (void* block = Pop(gSizeFreeList[sizeClass])) return block;
    char* header = static_cast<char*>(Carve(16 * sizeClass + 20, "a block"));
    if (!header) return nullptr;
    std::memcpy(header, &sizeClass, 4);
    return header + 4;
}

// Takes only blocks from NewBlockAux: the class is read from the four bytes before the block,
// which blocks made by type index do not have.
void MemoryPoolManager::DeleteBlockAux(void* block)
{
    if (!block) return;
    u32 sizeClass;
    std::memcpy(&sizeClass, static_cast<char*>(block) - 4, 4);
    Push(gSizeFreeList[sizeClass & 0xFF], block);
}

// Carves one object, rounded up to a multiple of four so that the free pointer keeps its
// alignment: 22 bytes become 24. When the pool is full the list stays empty, and the caller's Pop
// gives null.
void MemoryPoolManager::AllocateIdxBlock(int index)
{
    const u32 bytes = (gFreeListSize[index] + 3) & ~3u;
    if (void* block = Carve(bytes, "a function object")) Push(gFreeList[index], block);
}

void* MemoryPoolManager::NewBlockByIdxAux(int index)
{
    if (!gFreeList[index]) AllocateIdxBlock(index);
    // Keeps one more than the highest index requested so far, even if no block could be had.
    if (index + 1 > gMaxIdx) gMaxIdx = static_cast<u16>(index + 1);
    return Pop(gFreeList[index]);
}

void MemoryPoolManager::DeleteBlockByIdxAux(int index, void* block)
{
    if (block) Push(gFreeList[index], block);
}

FnAnim* MemoryPoolManager::NewFnAnimAux(FnAnim::Type type)
{
    // Stops types the factory has no class for, whose entry has no constructor to call.
    if (type < 0 || type >= kNumTypeIndices || gFreeListSize[type] == 0) return nullptr;
    void* block = NewBlockByIdxAux(type);
    return block ? FnAnimFactory::Construct(type, block) : nullptr;
}

// Prefers the object that already lies beside the record in its bank and takes one from the pool
// otherwise. Either way the record is bound last, which also resets the playback position of event
// channels.
FnAnim* MemoryPoolManager::NewFnAnimAux(AnimMemoryMap* anim)
{
    FnAnimMemoryMap* object = InBankFnAnim(anim);
    const FnAnim::Type type = FnAnim::Type(anim->mAnimTypeId.mId);
    // Only the classes that read a record can be bound to one: a record of a
    // combinator's type gives no animation.
    if (!object && FnAnimFactory::ReadsRecord(type)) object = static_cast<FnAnimMemoryMap*>(NewFnAnimAux(type));
    if (object) object->SetAnimMemoryMap(anim);
    return object;
}

void MemoryPoolManager::DeleteFnAnimAux(FnAnim* anim)
{
    if (!anim) return;
    // The type is read first because it selects the free list and the object is gone after its
    // destructor.
    const FnAnim::Type type = anim->mType;
    // Objects that live in a bank belong to it.
    if (type == AnimTypeId::ANIM_STATELESSQ || type == AnimTypeId::ANIM_STATELESSF3 ||
        type == AnimTypeId::ANIM_POSEANIM || type < 0 || type >= kNumTypeIndices)
        return;
    // The destructor has to run before the block is pushed, as the list link overwrites the
    // object's first bytes.
    anim->~FnAnim();
    DeleteBlockByIdxAux(type, anim);
}

void MemoryPoolManager::InitAnimMemoryMapAux(AnimMemoryMap* anim) { FnAnimFactory::InitAnimMemoryMap(anim); }

// Finds the object by its fixed distance ahead of the record, 24 bytes for the stateless types and
// 16 for a pose animation. It constructs nothing, so the record must lie in an image with that
// space before it.
FnAnimMemoryMap* InBankFnAnim(AnimMemoryMap* anim)
{
    char* record = reinterpret_cast<char*>(anim);
    switch (anim->mAnimTypeId.mId) {
    case AnimTypeId::ANIM_STATELESSQ:
    case AnimTypeId::ANIM_STATELESSF3:
        return reinterpret_cast<FnAnimMemoryMap*>(record - 24);
    case AnimTypeId::ANIM_POSEANIM:
        return reinterpret_cast<FnAnimMemoryMap*>(record - 16);
    default:
        return nullptr;
    }
}

}  // namespace QxGL4Anim
