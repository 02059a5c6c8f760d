// Where textures and palettes live in texture memory while a race runs: a
// fixed layout per texture map slot, chosen from the texture's format and
// mipmapping. Outside races the graphics library's own allocation serves.
#pragma once

#include "host/gx/GXEnum.h"

namespace Rendering {

class TextureMemory {
public:
    static constexpr unsigned int msMaxTlut = 8;
    static constexpr int kNumRegionTypes = 6;
    static constexpr int kNumRegionSlots = 7;  // texture maps 0 to 6

    static void init();
    static TextureMemory* instance();
    static bool exists() { return msInstance != nullptr; }
    // Puts the library's callbacks back and frees the instance (tests start afresh with it).
    static void shutdown();
    // Switches the race layout in when a race starts and out when it ends.
    void update();
    // The texture-memory address of palette i.
    static unsigned int getTlutAddr(unsigned int i);

    static GXTexRegion* texRegionCallback(const GXTexObj* obj, GXTexMapID id);
    static GXTlutRegion* tlutRegionCallback(u32 index);

    GXTexRegion mTexRegions[kNumRegionTypes][kNumRegionSlots];
    GXTexRegion mTexRegionLightmap;
    GXTlutRegion mTlutRegions[msMaxTlut];
    bool mInGame;
    GXTexRegionCallback mOriginalTexRegionCallback;
    GXTlutRegionCallback mOriginalTlutRegionCallback;

private:
    TextureMemory();
    static inline TextureMemory* msInstance = nullptr;
};

}  // namespace Rendering
