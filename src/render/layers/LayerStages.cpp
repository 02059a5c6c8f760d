// Shared stage set-ups of the world and effect layers.
#include "render/layers/LayerStages.h"

#include "host/gx/GX.h"
#include "render/RenderEngine.h"
#include "render/VideoOutput.h"
#include "render/VtxAttrMan.h"

namespace Rendering {

// Resets the operation, bias, scale, clamp and output as well, so a caller that wants a different
// scale must set it after this call. The colour and alpha inputs and any indirect set-up stay as
// they were.
void TevStage(GXTevStageID s, GXTexCoordID coord, GXTexMapID map, GXChannelID colour)
{
    GXSetTevOrder(s, coord, map, colour);
    GXSetTevSwapMode(s, GX_TEV_SWAP0, GX_TEV_SWAP0);
    GXSetTevColorOp(s, GX_TEV_ADD, GX_TB_ZERO, GX_CS_SCALE_1, GX_TRUE, GX_TEVPREV);
    GXSetTevAlphaOp(s, GX_TEV_ADD, GX_TB_ZERO, GX_CS_SCALE_1, GX_TRUE, GX_TEVPREV);
}

void IdentityPosition()
{
    GXLoadPosMtxImm(Engine::get()->mIdentity, GX_PNMTX0);
    // Loading the slot does not select it; another matrix slot could still be current from an
    // earlier draw.
    GXSetCurrentMtx(GX_PNMTX0);
}

void TextureStage(GXTevStageID s, GXTexCoordID coord, GXTexMapID map)
{
    TevStage(s, coord, map, GX_COLOR_NULL);
    // With a, b and c at zero the blend term vanishes and only d, the texel, is left.
    GXSetTevColorIn(s, GX_CC_ZERO, GX_CC_ZERO, GX_CC_ZERO, GX_CC_TEXC);
    GXSetTevAlphaIn(s, GX_CA_ZERO, GX_CA_ZERO, GX_CA_ZERO, GX_CA_TEXA);
}

void TevOrder(GXTevStageID s, GXTexCoordID coord, GXTexMapID map, GXChannelID colour, GXTevSwapSel rasSwap,
              GXTevSwapSel texSwap)
{
    GXSetTevOrder(s, coord, map, colour);
    GXSetTevSwapMode(s, rasSwap, texSwap);
    // Clears an indirect offset left on this stage by an earlier pass. Operations and inputs are
    // untouched, so TevColour and TevAlpha have to supply them.
    GXSetTevDirect(s);
}

// For a 0.2, b 0.6, c 0.5 and d 0.1 at scale 1 the result is 0.1 + 0.1 + 0.3 = 0.5.
void TevColour(GXTevStageID s, GXTevColorArg a, GXTevColorArg b, GXTevColorArg c, GXTevColorArg d, GXTevRegID out,
               GXTevOp op, GXTevScale scale)
{
    GXSetTevColorIn(s, a, b, c, d);
    GXSetTevColorOp(s, op, GX_TB_ZERO, scale, GX_TRUE, out);
}

void TevAlpha(GXTevStageID s, GXTevAlphaArg a, GXTevAlphaArg b, GXTevAlphaArg c, GXTevAlphaArg d, GXTevRegID out,
              GXTevOp op, GXTevScale scale)
{
    GXSetTevAlphaIn(s, a, b, c, d);
    GXSetTevAlphaOp(s, op, GX_TB_ZERO, scale, GX_TRUE, out);
}

void OpaqueTextureStage(const GXTexObj* texture)
{
    GXSetBlendMode(GX_BM_NONE, GX_BL_ONE, GX_BL_ZERO, GX_LO_COPY);
    GXSetNumTexGens(1);
    GXSetTexCoordGen(GX_TEXCOORD0, GX_TG_MTX2x4, GX_TG_TEX0, GX_IDENTITY);
    GXSetNumTevStages(1);
    TextureStage(GX_TEVSTAGE0, GX_TEXCOORD0, GX_TEXMAP0);
    // The texture goes to map 0 because that is the map the stage above samples.
    GXLoadTexObj(texture, GX_TEXMAP0);
}

void TexturedQuad(float x0, float y0, float x1, float y1, float s0, float t0, float s1, float t1)
{
    VtxAttrMan::instance()->setCurrent(0x0800);
    // The corners go round by way of (x0, y1), so swapping two edges reverses the winding, which
    // matters when culling is on.
    const float corners[4][4] = {{x0, y0, s0, t0}, {x0, y1, s0, t1}, {x1, y1, s1, t1}, {x1, y0, s1, t0}};
    GXBegin(GX_QUADS, GX_VTXFMT0, 4);
    for (const auto& c : corners) {
        GXPosition3f32(c[0], c[1], 0.0f);
        GXTexCoord2f32(c[2], c[3]);
    }
    GXEnd();
}

void ViewportQuad(const Viewport& vp, float x0, float y0, float x1, float y1)
{
    // Dividing by the frame buffer size turns pixels into texture coordinates: in a 640 wide
    // buffer, a viewport at x 320 with width 320 spans 0.5 to 1.
    const float W = float(VideoOutput::efbSizeX()), H = float(VideoOutput::efbSizeY());
    TexturedQuad(x0, y0, x1, y1, vp.x / W, vp.y / H, (vp.x + vp.w) / W, (vp.y + vp.h) / H);
}

void LayerSection(const char* name, Profiler::eCategory category)
{
    // Layers drawn without the frame synchronisation (tests) book nothing.
    if (Profiler::exists()) Profiler::instance()->finishSection(name, category);
}

}  // namespace Rendering
