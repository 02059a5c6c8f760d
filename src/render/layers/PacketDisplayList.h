// The packet base of packets that carry a recorded display list (particle
// clouds, UI movie strips). Lists go into two pools used in alternate
// frames, so the frame the graphics processor may still run is never
// overwritten by the one being built.
#pragma once

#include "core/CoreTypes.h"
#include "render/layers/Packet.h"

namespace Rendering {

class PacketDisplayList : public Packet {
public:
    PacketDisplayList() = default;

    // Replaces both pools; each gets half of the size.
    static void initPool(unsigned int size);
    // The new frame records into the other pool, from its start.
    static void swapPool();
    // Frees both pools (tests start afresh).
    static void shutdownPool();

    void beginDisplayList();
    void endDisplayList();

    void* mDisplayListData = nullptr;
    u32 mDisplayListSize = 0;

    static inline u8* msPool[2] = {nullptr, nullptr};
    static inline u32 msPoolSize = 0;
    static inline u32 msPoolOffset = 0;
    static inline u32 msCurrentPool = 0;
};

}  // namespace Rendering
