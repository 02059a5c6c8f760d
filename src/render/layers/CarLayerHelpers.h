// Small helpers the car layers share.
#pragma once

#include "core/hash/bStringHash.h"
#include "host/gx/GX.h"
#include "render/TexturePack.h"
#include "render/TexturePlatform.h"

namespace Rendering {

// A float colour channel as a byte, clamped.
inline u8 CarByte(float v) { return v <= 0.0f ? 0 : v >= 255.0f ? 255 : u8(v); }

// Texture coordinate `coord` from the model's own coordinates, through `matrix`.
inline void CarModelCoord(GXTexCoordID coord, u32 matrix = GX_IDENTITY)
{
    GXSetTexCoordGen2(coord, GX_TG_MTX2x4, GX_TG_TEX0, matrix, GX_FALSE, GX_PTIDENTITY);
}

inline TextureInfo* CarTexture(const char* name, int fallback)
{
    return GetTextureInfo(bStringHash(name), fallback, 0);
}

// Binds a texture to a map; one not loaded leaves the map as it is.
inline void CarBind(TextureInfo* texture, int map)
{
    if (texture != nullptr) eSetTexture(texture, map);
}

}  // namespace Rendering
