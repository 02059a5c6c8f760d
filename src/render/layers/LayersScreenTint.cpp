// The screen-tint and flash layers.
#include "render/layers/LayersScreenTint.h"

#include "core/hash/bStringHash.h"
#include "host/gx/GX.h"
#include "render/RenderEngine.h"
#include "render/TexturePack.h"
#include "render/TexturePlatform.h"
#include "render/VtxAttrMan.h"
#include "render/layers/LayerStages.h"

namespace Rendering {

namespace {

// Must agree with what PacketFlash::render() sends per vertex: a position, one colour and one
// texture coordinate, in GX_VTXFMT0.
constexpr u16 kFlashVertexFormat = 0x0a00;

void VertexColourChannel()
{
    GXSetNumChans(1);
    // With lighting off and the vertex as material source, the vertex colour reaches the stage
    // unchanged.
    GXSetChanCtrl(GX_COLOR0A0, GX_FALSE, GX_SRC_VTX, GX_SRC_VTX, 0, GX_DF_NONE, GX_AF_NONE);
}

}  // namespace

void LayerScreenTint::enterLayer()
{
    GXSetZMode(GX_FALSE, GX_ALWAYS, GX_FALSE);
    // Multiplies the picture by the tint.
    GXSetBlendMode(GX_BM_BLEND, GX_BL_ZERO, GX_BL_SRCCLR, GX_LO_COPY);
    // The stage outputs alpha 0, so the test has to pass everything.
    GXSetAlphaCompare(GX_ALWAYS, 0, GX_AOP_AND, GX_ALWAYS, 0);
    GXSetNumTexGens(0);
    VertexColourChannel();
    GXSetNumTevStages(1);
    TevStage(GX_TEVSTAGE0, GX_TEXCOORD_NULL, GX_TEXMAP_NULL, GX_COLOR0A0);
    // The vertex colour goes straight to the blend: white keeps the picture, black blanks it, and
    // a tint of 128 turns 200 into about 100.
    GXSetTevColorIn(GX_TEVSTAGE0, GX_CC_ZERO, GX_CC_ZERO, GX_CC_ZERO, GX_CC_RASC);
    GXSetTevAlphaIn(GX_TEVSTAGE0, GX_CA_ZERO, GX_CA_ZERO, GX_CA_ZERO, GX_CA_ZERO);
}

void LayerScreenTint::leaveLayer() { LayerSection("ScreenTint", Profiler::eCategory_FX); }

void LayerScreenTint::enterView(unsigned int view)
{
    Engine::setViewport(int(view) + 1);
    Engine::setProjection(eProjection_Normalized);
    IdentityPosition();
}

void LayerScreenTint::renderPacket(const PacketScreenTint& packet)
{
    const _GXColor& c = packet.color;
    // Packed with red in the top byte: 255, 128, 0, 255 becomes 0xFF8000FF. The casts come first
    // because shifting a promoted red byte by 24 could run into the sign bit.
    Engine::drawQuadNormalized(u32(c.r) << 24 | u32(c.g) << 16 | u32(c.b) << 8 | c.a, 0.0f);
}

void LayerFlash::enterLayer()
{
    GXSetZCompLoc(GX_FALSE);
    GXSetZMode(GX_TRUE, GX_ALWAYS, GX_FALSE);
    GXSetBlendMode(GX_BM_BLEND, GX_BL_SRCALPHA, GX_BL_ONE, GX_LO_COPY);
    // Faint flashes are not drawn at all.
    GXSetAlphaCompare(GX_GREATER, 10, GX_AOP_AND, GX_ALWAYS, 0);
    VertexColourChannel();
    GXSetNumTexGens(1);
    GXSetTexCoordGen(GX_TEXCOORD0, GX_TG_MTX2x4, GX_TG_TEX0, GX_IDENTITY);
    GXSetNumTevStages(1);
    TevStage(GX_TEVSTAGE0, GX_TEXCOORD0, GX_TEXMAP0, GX_COLOR0A0);
    GXSetTevColorIn(GX_TEVSTAGE0, GX_CC_ZERO, GX_CC_ZERO, GX_CC_ZERO, GX_CC_TEXC);
    // Texel alpha times the packet's alpha, which both the alpha test and the blend use. Texel 100
    // with packet alpha 20 gives about 8, and the pixel is dropped.
    GXSetTevAlphaIn(GX_TEVSTAGE0, GX_CA_ZERO, GX_CA_TEXA, GX_CA_RASA, GX_CA_ZERO);
    // Set once for the whole layer, like the texture below; the packets set neither themselves.
    VtxAttrMan::instance()->setCurrent(kFlashVertexFormat);
    if (TextureInfo* flash = GetTextureInfo(bStringHash("FX_FLASH"), 0, 0)) eSetTexture(flash, 0);
}

void LayerFlash::leaveLayer() { LayerSection("Flash", Profiler::eCategory_FX); }

void LayerFlash::enterView(unsigned int view)
{
    IdentityPosition();
    Engine::setViewport(int(view) + 1);
    Engine::setProjection(int(view) + 6);
}

void PacketFlash::render() const
{
    const float x = screenPos.x, y = screenPos.y, s = size;
    // size is half the sprite's width: 4 around x = 10 spans 6 to 14.
    const float corners[4][4] = {{x - s, y - s, 0, 0}, {x + s, y - s, 1, 0}, {x + s, y + s, 1, 1}, {x - s, y + s, 0, 1}};
    // The count must match the four vertices sent below, each in the order position, colour,
    // texture coordinate.
    GXBegin(GX_QUADS, GX_VTXFMT0, 4);
    for (const auto& c : corners) {
        GXPosition3f32(c[0], c[1], 0.0f);
        GXColor1u32(alpha);  // only the alpha byte is set
        GXTexCoord2f32(c[2], c[3]);
    }
    GXEnd();
}

}  // namespace Rendering
