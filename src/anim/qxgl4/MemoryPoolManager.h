// The function-object pool: one bump-allocated area with free lists by
// function-object type and by size class, so that animation controllers
// never reach the system allocator during play.
#pragma once

#include "anim/qxgl4/FnAnim.h"

namespace QxGL4Anim {

class MemoryPoolManager {
public:
    static constexpr int kNumTypeIndices = 25;  // pool-made types 0 to 24
    static constexpr int kNumTypeLists = 26;
    static constexpr int kNumSizeClasses = 256;
    static constexpr u32 kMaxBlockSize = 4095;  // size classes wrap beyond this

    virtual ~MemoryPoolManager() {}
    virtual void InitAux(u32 size);
    virtual void CleanupAux();
    virtual u32 GetMemoryPoolUsageAux();
    virtual u32 GetFreePoolSizeAux();
    // A block of at least `size` bytes; null when the pool is exhausted.
    virtual void* NewBlockAux(u32 size);
    virtual void DeleteBlockAux(void* block);
    virtual void* NewBlockByIdxAux(int index);
    virtual void DeleteBlockByIdxAux(int index, void* block);
    // A new function object of the type; null when the pool is exhausted or
    // the type has no pool class.
    virtual FnAnim* NewFnAnimAux(FnAnim::Type type);
    virtual FnAnim* NewFnAnimAux(AnimMemoryMap* anim);
    virtual void DeleteFnAnimAux(FnAnim* anim);
    // Load-time set-up of a bank record, by type.
    virtual void InitAnimMemoryMapAux(AnimMemoryMap* anim);
    virtual void ResetPoolAux();

    // Creates the manager and makes it the current one.
    static void Startup();
    static FnAnim* NewFnAnim(FnAnim::Type type);

    static char* gMemoryPool;
    static char* gMemoryPoolFree;
    static u32 gMemoryPoolSize;
    static u16 gMaxIdx;
    static u32 gFreeListSize[kNumTypeIndices];
    static void* gFreeList[kNumTypeLists];
    static void* gSizeFreeList[kNumSizeClasses];

private:
    void* Carve(u32 bytes, const char* what);
    void AllocateIdxBlock(int index);
};

extern MemoryPoolManager* gDefaultMemoryManager;
extern MemoryPoolManager* gMemoryManager;

// The in-bank function object of a record of type 22, 23 or 25, or null.
FnAnimMemoryMap* InBankFnAnim(AnimMemoryMap* anim);

}  // namespace QxGL4Anim
