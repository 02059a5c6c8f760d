// The console side of textures: binding a texture to one of the eight
// texture maps through a per-map cache, the channel swaps that let textures
// stored in another channel order be read right, and two-palette lightmaps.
#pragma once

#include "core/CoreTypes.h"
#include "host/gx/GXEnum.h"

struct TextureInfo;

extern TextureInfo* sTexCache[8];
extern u8 gTexMapSwapMode[8];
extern u8 gTevStageSwapMode[16];

// Binds the texture to a map: 1 bound, 0 when the map already held it.
int eSetTexture(TextureInfo* texture, int map);
// Binds a two-palette lightmap to maps 6 and 7.
int eSetTextureLightmap(TextureInfo* texture, int mapIndex1, int mapIndex2);
void eClearCachedTextureState();
// The texture side of the back end's start-up: nothing to prepare here.
void eInitTexture();

u64 eGetTexMapSwapCode();
u64 eGetTevStageSwapCode();
void eSetStageChannelSwap(int stage, unsigned char table);
void eSetChannelSwapForMap(GXTevStageID stage, GXTexMapID map);
void eResetChannelSwaps(bool force);
