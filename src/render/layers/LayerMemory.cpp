// The per-frame layer memory and its sizing by game state.
#include "render/layers/LayerMemory.h"

#include "core/CallLog.h"
#include "core/Korb.hpp"
#include "core/memory/MemoryOperators.h"
#include "core/memory/XAllocator.h"
#include "core/qx/QxAllocator.h"
#include "database/DALManager.h"
#include "host/gx/GX.h"
#include "render/layers/PacketDisplayList.h"

namespace Rendering {

// Indexed by racers less one. The sizes are 1, 1.5, 1.75 and 2 MiB, so they grow more slowly than
// the packet pool's full MiB a racer.
const u32 LayerMemory::msDLPoolSize[kMaxPlayers] = {0x100000, 0x180000, 0x1C0000, 0x200000};

void LayerMemory::init()
{
    void* block = operator new(sizeof(LayerMemory), kMemCategory_Render, "LayerMemory", 1);
    msInstance = new (block) LayerMemory();
}

LayerMemory* LayerMemory::instance()
{
    xcoreAssert(msInstance != NULL);
    return msInstance;
}

void LayerMemory::shutdown()
{
    if (msInstance == nullptr) return;
    // The pool goes first, while the object holding its allocator is still alive.
    if (msInstance->mPool != nullptr) msInstance->mAllocator.Free(msInstance->mPool, 0);
    msInstance->~LayerMemory();
    operator delete(msInstance);
    msInstance = nullptr;
}

LayerMemory::LayerMemory() : mAllocator(*xcore::XAllocator::Get().GetCoreAllocator(kMemCategory_Render))
{
    // With no pool yet, this call makes the smallest one and returns before the switch, where the
    // boot mode would fail.
    setupLayerMemory(LayerMemoryMode_Boot);
}

// Frees the old pool before taking the new one, so packets still pointing into it become invalid.
void LayerMemory::allocatePool(u32 size, u32 displayListSize)
{
    if (mPool != nullptr) mAllocator.Free(mPool, 0);
    mSize = size;
    mPool = static_cast<u8*>(mAllocator.Alloc(mSize, "LayerMemoryPool", 0, 32, 0));
    PacketDisplayList::initPool(displayListSize);
}

void LayerMemory::setupLayerMemory(LayerMemoryModes mode)
{
    CallLog::Record("Rendering::LayerMemory::setupLayerMemory(%d)", int(mode));
    int racers = 1;
    if (!gTheDALManager.GetInt(DALManager::kNumLocalRacers, racers, -1, -1, -1)) racers = 1;
    // The database's count picks one of four display-list sizes: keep it in range.
    if (racers < 1) racers = 1;
    if (racers > kMaxPlayers) racers = kMaxPlayers;
    // Nothing the graphics processor still reads may be freed under it.
    GXDrawDone();
    if (mPool == nullptr) {
        allocatePool(kPoolUnit, msDLPoolSize[0]);
        return;
    }
    switch (mode) {
    case LayerMemoryMode_FE:
        // Gives back what a race with several local racers had claimed.
        if (mSize > kPoolUnit) allocatePool(kPoolUnit, msDLPoolSize[0]);
        break;
    // Three racers ask for 3 MiB and display-list size 0x1C0000; a later race with one racer keeps
    // both.
    case LayerMemoryMode_GAME:
        // A race never shrinks the pool.
        if (mSize < u32(racers) * kPoolUnit) allocatePool(u32(racers) * kPoolUnit, msDLPoolSize[racers - 1]);
        break;
    case LayerMemoryMode_Boot:
        xcore::FailAssert("false", "LayerMemory", 66);
        OSPanic("LayerMemory", 66, "break");
    default:
        break;
    }
}

void LayerMemory::purge()
{
    // alloc advances the cursor even when it overflows, so this peak shows the amount wanted,
    // which can exceed mSize.
    if (mCursor > mCursorMax) mCursorMax = mCursor;
    mCursor = 0;
}

}  // namespace Rendering
