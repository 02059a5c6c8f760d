// The per-frame memory every render packet lives in: handed out back to back
// from a cursor and given up wholesale when the cursor returns to zero at the
// start of the next frame. Its size follows the game state (front end or race).
#pragma once

#include <new>

#include "core/CoreTypes.h"
#include "host/os/OSReport.h"

namespace Qx::Allocator {
class ICoreAllocator;
}

namespace Rendering {

class LayerMemory {
public:
    enum LayerMemoryModes : u32 { LayerMemoryMode_Boot = 0, LayerMemoryMode_FE = 1, LayerMemoryMode_GAME = 2 };

    static constexpr u32 kPoolUnit = 0x100000;  // one MiB a local racer
    static constexpr int kMaxPlayers = 4;
    // Display-list memory for one to four local racers.
    static const u32 msDLPoolSize[kMaxPlayers];

    static void init();
    static LayerMemory* instance();
    static bool instanceExists() { return msInstance != nullptr; }
    // Frees the singleton and its pool (tests start afresh).
    static void shutdown();

    LayerMemory();
    void setupLayerMemory(LayerMemoryModes mode);
    // The per-frame reset.
    void purge();

    // A default-constructed packet of type T from the pool; past the end of
    // the pool, the type's one spare packet, so the caller always has
    // writable storage of the right type.
    template <typename T>
    T* alloc()
    {
        static T outOfMemoryPacket;
        // Blocks follow each other; each starts on its type's alignment.
        const u32 start = (mCursor + (alignof(T) - 1)) & ~u32(alignof(T) - 1);
        const u32 end = start + u32(sizeof(T));
        mCursor = end;
        if (end > mSize) {
            OSReport("Rendering::LayerMemory overflow ! You need to increase LayerMemoryPool (%u)\n", end);
            return &outOfMemoryPacket;
        }
        return new (mPool + start) T();
    }

    u32 mSize = 0;
    u32 mCursor = 0;
    u32 mCursorMax = 0;
    u8* mPool = nullptr;
    Qx::Allocator::ICoreAllocator& mAllocator;

private:
    void allocatePool(u32 size, u32 displayListSize);
    static inline LayerMemory* msInstance = nullptr;
};

using LayerMemoryModes = LayerMemory::LayerMemoryModes;
using enum LayerMemory::LayerMemoryModes;

}  // namespace Rendering
