// The packaged screens' layer: textured quads, strings through their fonts,
// and the blur and glass passes over what was drawn before them.
#include "core/hash/bStringHash.h"
#include "frontend/fonts/FEngFont.h"
#include "host/gx/GX.h"
#include "render/RenderEngine.h"
#include "render/RenderState.h"
#include "render/TextureInfo.h"
#include "render/TexturePack.h"
#include "render/TexturePlatform.h"
#include "render/VtxAttrMan.h"
#include "render/layers/LayerManager.h"
#include "render/layers/LayerStages.h"
#include "render/layers/LayersFrontEnd.h"

namespace Rendering {

namespace {

// Textures of this blend type are screen-blended in two passes; type 3 is
// alpha tested.
constexpr int kBlendScreen = 4;
constexpr int kBlendAlphaTested = 3;
constexpr int kAlphaRef = 20;

void SetTexCoord(GXTexCoordID coord, GXTexGenSrc source)
{
    GXSetTexCoordGen(coord, GX_TG_MTX2x4, source, GX_IDENTITY);
}

// The depth test always passes and nothing is written, so packets cover one another purely in the
// order they are drawn.
void NoDepthWrites() { GXSetZMode(GX_TRUE, GX_ALWAYS, GX_FALSE); }

// Stage n - 1 of n reads that map at its own coordinate, made from `source`.
void LastStage(u8 n, GXTexGenSrc source, GXTexMapID map, GXChannelID colour)
{
    // Stage, coordinate and both counts all follow from n. Stages below n - 1 keep their settings,
    // so a shader of two stages must set up the first one before calling this with 2.
    const GXTexCoordID coord = static_cast<GXTexCoordID>(GX_TEXCOORD0 + n - 1);
    GXSetNumTexGens(n);
    SetTexCoord(coord, source);
    GXSetNumTevStages(n);
    TevStage(static_cast<GXTevStageID>(GX_TEVSTAGE0 + n - 1), coord, map, colour);
}

}  // namespace

PacketFEng* NewFEngPacket() { return LayerManager::get<LayerFEng>(LAYER_FENG)->createPacket(0); }

void PacketFEng::render() const
{
    if (string != nullptr) {
        if (font == nullptr) return;
        // A copy is handed over, which leaves the packet's matrix intact for the second draw of a
        // screen-blended string.
        bMatrix4 m = stringMatrix;
        font->RenderString(stringColor, string, &m);
        return;
    }
    GXBegin(GX_QUADS, GX_VTXFMT0, 4);
    for (const Vertex& v : vertices) {
        GXPosition3f32(v.pos.x, v.pos.y, 0.0f);
        GXColor1u32(v.color);
        GXTexCoord2f32(v.uv.x, v.uv.y);
        // The second coordinate pair is sent only with a mask. The packet's vtxFmtAndDesc must
        // agree, or the hardware would misread the vertex stream from here on.
        if (mask != nullptr) GXTexCoord2f32(v.uvMask.x, v.uvMask.y);
    }
    GXEnd();
}

void LayerFEng::enterLayer()
{
    GXSetNumChans(1);
    // Lighting is off and the colour comes from the vertices, so the raster colour in the shaders
    // is exactly the packet's colour.
    GXSetChanCtrl(GX_COLOR0A0, GX_FALSE, GX_SRC_VTX, GX_SRC_VTX, 0, GX_DF_NONE, GX_AF_NONE);
}

void LayerFEng::leaveLayer() { LayerSection("FEng", Profiler::eCategory_FE); }

void LayerFEng::enterView(unsigned int) { Engine::setViewForFE(); }

void LayerFEng::renderPacket(const PacketFEng& p)
{
    // The effects are checked first, so a packet with one set draws no quad or string of its own.
    // Both work on what is already on screen, which makes their place among the packets matter.
    if (p.fx == eFEngFX_Blur) {
        LayerManager::get<LayerFyt>(LAYER_FYT)->fullScreenBlur();
    } else if (p.fx == eFEngFX_Glass) {
        fullScreenGlass();
    } else if (p.string == nullptr) {
        renderPolyPacket(p);
    } else {
        renderStringPacket(p);
    }
}

void LayerFEng::renderStringPacket(const PacketFEng& p) { renderTextured(p); }

void LayerFEng::renderPolyPacket(const PacketFEng& p)
{
    if (p.mask != nullptr) eSetTexture(p.mask, 1);
    renderTextured(p);
}

void LayerFEng::renderTextured(const PacketFEng& p)
{
    VtxAttrMan::instance()->setCurrent(p.vtxFmtAndDesc);
    // A packet without a texture (data made it so) draws nothing rather
    // than reading through a null pointer.
    if (p.texture == nullptr) return;
    eSetTexture(p.texture, 0);
    // Takes the blend mode from the texture. For screen blending, pass 1 overrides it, so this
    // call has to come first.
    eSetBlendMode(p.texture, 0);
    const int blend = p.texture->AlphaBlendType;
    if (blend == kBlendScreen) {
        shaderBlendScreenPass1();
    } else {
        if (blend == kBlendAlphaTested) {
            eSetAlphaRef(kAlphaRef);
            eSetAlphaTest(1);
        }
        if (p.mask != nullptr) shaderModulateMask();
        else shaderModulate();
    }
    NoDepthWrites();
    p.render();
    // The same geometry again with new stages, as the blend needs the result of the first draw in
    // the frame buffer.
    if (blend == kBlendScreen) {
        shaderBlendScreenPass2();
        p.render();
    }
}

void LayerFEng::shaderModulate() const
{
    LastStage(1, GX_TG_TEX0, GX_TEXMAP0, GX_COLOR0A0);
    // The packets' colours are halved: twice their product gives the texel back.
    TevColour(GX_TEVSTAGE0, GX_CC_ZERO, GX_CC_TEXC, GX_CC_RASC, GX_CC_ZERO, GX_TEVPREV, GX_TEV_ADD, GX_CS_SCALE_2);
    TevAlpha(GX_TEVSTAGE0, GX_CA_ZERO, GX_CA_TEXA, GX_CA_RASA, GX_CA_ZERO, GX_TEVPREV, GX_TEV_ADD, GX_CS_SCALE_2);
}

void LayerFEng::shaderModulateMask() const
{
    // Extends the one-stage shader by a stage that multiplies both colour and alpha by the mask's
    // alpha. A mask alpha of 0.5 halves both.
    shaderModulate();
    LastStage(2, GX_TG_TEX1, GX_TEXMAP1, GX_COLOR_NULL);
    TevColour(GX_TEVSTAGE1, GX_CC_ZERO, GX_CC_CPREV, GX_CC_TEXA, GX_CC_ZERO, GX_TEVPREV);
    TevAlpha(GX_TEVSTAGE1, GX_CA_ZERO, GX_CA_APREV, GX_CA_TEXA, GX_CA_ZERO, GX_TEVPREV);
}

void LayerFEng::shaderBlendScreenPass1() const
{
    eSetAlphaRef(kAlphaRef);
    eSetAlphaTest(1);
    // The source is multiplied by one minus the screen and the old screen value is dropped. Source
    // 0.5 over screen 0.4 leaves 0.3, which pass 2 turns into 0.7.
    eSetBlendModeDirect(GX_BM_BLEND, GX_BL_INVDSTCLR, GX_BL_ZERO);
    shaderModulate();
}

void LayerFEng::shaderBlendScreenPass2() const
{
    eSetBlendModeDirect(GX_BM_BLEND, GX_BL_INVDSTCLR, GX_BL_ZERO);
    LastStage(1, GX_TG_TEX0, GX_TEXMAP0, GX_COLOR0A0);
    // Drawing white with this blend inverts what pass 1 left, giving 1 - s(1 - d) for source s and
    // screen d. A white source therefore leaves the screen unchanged.
    TevColour(GX_TEVSTAGE0, GX_CC_ZERO, GX_CC_ZERO, GX_CC_ZERO, GX_CC_ONE, GX_TEVPREV);
    // Alpha still matters here, because the alpha test from pass 1 stays on and keeps transparent
    // texels from inverting the screen.
    TevAlpha(GX_TEVSTAGE0, GX_CA_ZERO, GX_CA_ZERO, GX_CA_ZERO, GX_CA_TEXA, GX_TEVPREV);
}

void LayerFEng::fullScreenGlass() const
{
    // Copied before anything else, since the quad below overwrites the very screen it reads.
    CopyScreenInto(eRT_ScreenBlur);
    static const u32 warpHash = bStringHash("FE_GLASS_WARP");
    if (TextureInfo* warp = GetTextureInfo(warpHash, 0, 0)) eSetTexture(warp, 1);
    // The warp texture's texels push the screen copy's coordinates about.
    GXSetNumTexGens(2);
    SetTexCoord(GX_TEXCOORD0, GX_TG_TEX0);
    SetTexCoord(GX_TEXCOORD1, GX_TG_TEX0);
    GXSetNumIndStages(1);
    GXSetIndTexOrder(GX_INDTEXSTAGE0, GX_TEXCOORD1, GX_TEXMAP1);
    GXSetIndTexCoordScale(GX_INDTEXSTAGE0, GX_ITS_1, GX_ITS_1);
    // Doubled by the exponent 1, the matrix is one to one. The offsets are signed, so a warp
    // component of 128 moves nothing, 138 moves the read ten texels on and 118 ten back.
    const f32 half[2][3] = {{0.5f, 0.0f, 0.0f}, {0.0f, 0.5f, 0.0f}};
    GXSetIndTexMtx(GX_ITM_0, half, 1);
    GXSetTevIndWarp(GX_TEVSTAGE0, GX_INDTEXSTAGE0, GX_TRUE, GX_FALSE, GX_ITM_0);
    NoDepthWrites();
    eResetBlendMode();
    // The stage writes alpha 0, which an alpha test left on by an earlier packet could reject.
    eSetAlphaTest(0);
    GXSetNumTevStages(1);
    TevStage(GX_TEVSTAGE0, GX_TEXCOORD0, GX_TEXMAP0, GX_COLOR0A0);
    LoadRT(eRT_ScreenBlur, GX_TEXMAP0);
    TevColour(GX_TEVSTAGE0, GX_CC_ZERO, GX_CC_ZERO, GX_CC_ZERO, GX_CC_TEXC, GX_TEVPREV);
    TevAlpha(GX_TEVSTAGE0, GX_CA_ZERO, GX_CA_ZERO, GX_CA_ZERO, GX_CA_ZERO, GX_TEVPREV);
    Engine::drawQuadScreen(1.0f, 0, 0.0f);
    // Stage 0 is also the stage of the other shaders here, so a warp left on it would bend the
    // textures of later packets.
    GXSetNumIndStages(0);
    GXSetTevDirect(GX_TEVSTAGE0);
    eResetZBuffering();
    eClearCachedTextureState();
}

}  // namespace Rendering
