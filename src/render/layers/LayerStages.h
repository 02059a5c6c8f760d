// What the world and effect layers share when they program the texture
// stages: the strip format bits, the optimised list sizes, a plain stage and
// the profiler token each layer sends when it is done.
#pragma once

#include "core/CoreTypes.h"
#include "host/gx/GXEnum.h"
#include "render/Profiler.h"

namespace Rendering {

struct Viewport;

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
// Stage s reads that coordinate, map and colour through those swap tables,
// without an indirect offset.
void TevOrder(GXTevStageID s, GXTexCoordID coord, GXTexMapID map, GXChannelID colour,
              GXTevSwapSel rasSwap = GX_TEV_SWAP0, GXTevSwapSel texSwap = GX_TEV_SWAP0);
// Stage s's colour or alpha: d + ((1 - c) a + c b) (or the compare `op`),
// scaled and clamped, into `out`.
void TevColour(GXTevStageID s, GXTevColorArg a, GXTevColorArg b, GXTevColorArg c, GXTevColorArg d, GXTevRegID out,
               GXTevOp op = GX_TEV_ADD, GXTevScale scale = GX_CS_SCALE_1);
void TevAlpha(GXTevStageID s, GXTevAlphaArg a, GXTevAlphaArg b, GXTevAlphaArg c, GXTevAlphaArg d, GXTevRegID out,
              GXTevOp op = GX_TEV_ADD, GXTevScale scale = GX_CS_SCALE_1);
// A quad over (x0, y0)-(x1, y1) textured with (s0, t0)-(s1, t1), in vertex
// format 0x0800 (position and one texture coordinate).
void TexturedQuad(float x0, float y0, float x1, float y1, float s0, float t0, float s1, float t1);
// Blending off and one stage that shows the texture in map 0 as it is.
void OpaqueTextureStage(const GXTexObj* texture);
// The same quad textured with a viewport's rectangle of a full-screen copy.
void ViewportQuad(const Viewport& vp, float x0, float y0, float x1, float y1);
// The layer's profiler section is finished.
void LayerSection(const char* name, Profiler::eCategory category);

}  // namespace Rendering
