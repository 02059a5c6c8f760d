// Display-list recording into the two alternating pools.
#include "render/layers/PacketDisplayList.h"

#include "core/memory/MemCategory.h"
#include "core/memory/XAllocator.h"
#include "core/qx/QxAllocator.h"
#include "host/gx/GX.h"
#include "host/os/OSReport.h"

namespace Rendering {

namespace {
Qx::Allocator::ICoreAllocator& PoolAllocator()
{
    return *xcore::XAllocator::Get().GetCoreAllocator(kMemCategory_Render);
}
constexpr const char* kNeedsMoreMemory = "<< RENDERING WARNING >> PacketDisplayList needs more memory !\n";
}  // namespace

void PacketDisplayList::shutdownPool()
{
    for (u8*& pool : msPool) {
        if (pool != nullptr) PoolAllocator().Free(pool, 0);
        pool = nullptr;
    }
    msPoolSize = 0;
    msPoolOffset = 0;
    msCurrentPool = 0;
}

void PacketDisplayList::initPool(unsigned int size)
{
    for (u8*& pool : msPool)
        if (pool != nullptr) PoolAllocator().Free(pool, 0);
    msPoolSize = size / 2;
    msPoolOffset = 0;  // new pools hold no list yet
    msPool[0] = static_cast<u8*>(PoolAllocator().Alloc(msPoolSize, "DisplayList Pool 1", 1, 32, 0));
    msPool[1] = static_cast<u8*>(PoolAllocator().Alloc(msPoolSize, "DisplayList Pool 2", 1, 32, 0));
}

void PacketDisplayList::swapPool()
{
    msPoolOffset = 0;
    msCurrentPool = (msCurrentPool + 1) % 2;
}

void PacketDisplayList::beginDisplayList()
{
    if (msPoolOffset >= msPoolSize) {
        OSReport("%s", kNeedsMoreMemory);
        return;
    }
    mDisplayListData = msPool[msCurrentPool] + msPoolOffset;
    mDisplayListSize = msPoolSize - msPoolOffset;
    // A list needs more than one 32-byte block of room to be worth starting.
    if (mDisplayListSize > 32) GXBeginDisplayList(mDisplayListData, mDisplayListSize);
}

void PacketDisplayList::endDisplayList()
{
    // Called whether or not the begin step started a recording: with none
    // open the graphics library records nothing and gives 0.
    const u32 size = GXEndDisplayList();
    mDisplayListSize = size;
    msPoolOffset += size;
    if (size == 0) OSReport("%s", kNeedsMoreMemory);
}

}  // namespace Rendering
