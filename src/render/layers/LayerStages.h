// What the world and effect layers share when they program the texture
// stages: the strip format bits, the optimised list sizes, a plain stage and
// the profiler token each layer sends when it is done.
#pragma once

#include "core/CoreTypes.h"
#include "host/gx/GXEnum.h"
#include "render/ProfilerInterim.h"

namespace Rendering {

constexpr u16 kStripHasNormals = 0x100;  // vertex format: normals present
constexpr u8 kTextureTwoSided = 0x2;     // texture flag: no face culling
constexpr u32 kGDOptListSize = 96;
constexpr u32 kGDOptLmapListSize = 160;

// Stage s reads that coordinate, map and colour with the identity swaps and
// adds into the previous colour; the caller sets its inputs.
void TevStage(GXTevStageID s, GXTexCoordID coord, GXTexMapID map, GXChannelID colour);
// Stage s passes the texture's colour and alpha.
void TextureStage(GXTevStageID s, GXTexCoordID coord, GXTexMapID map);
// The engine's identity as the current position matrix.
void IdentityPosition();
// The layer's profiler section is finished.
void LayerSection(const char* name, Profiler::eCategory category);

}  // namespace Rendering
