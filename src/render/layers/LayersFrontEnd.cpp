// The vector UI, movie and debug-picture layers.
#include "render/layers/LayersFrontEnd.h"

#include "host/gx/GX.h"
#include "host/gx/MTX.h"
#include "render/RenderEngine.h"
#include "render/RenderState.h"
#include "render/TexturePack.h"
#include "render/TexturePlatform.h"
#include "render/VideoOutput.h"
#include "render/VtxAttrMan.h"
#include "render/layers/LayerStages.h"

namespace Rendering {

namespace {

// Draws the vector UI, movie frames and a debug picture over the scene. A vector UI packet is
// either a full-screen effect, which draws its own quads and may read the frame buffer back, or a
// recorded display list, for which the packet's mask, texture and gradient pick the shader. Mask
// shapes write depth and the other shapes are tested against it, so depth is reset around each
// view and packet order matters. Movie packets just run their callback, while the debug picture is
// driven by static fields of its packet type. Several helpers leave viewport, projection or TEV
// counts changed, and their callers set them again.
constexpr u16 kFytVertexFormat = 0x0a00;
constexpr unsigned long kWhite = 0xFFFFFFFFul;

// Full-screen viewport, projection 2 and the identity position matrix.
void FullScreenPlain()
{
    Engine::setViewport(eViewport_FullScreen);
    Engine::setProjection(eProjection_FullScreenNoTile);
    Mtx identity;
    PSMTXIdentity(identity);
    GXLoadPosMtxImm(identity, GX_PNMTX0);
    GXSetCurrentMtx(GX_PNMTX0);
}

void OneStage(GXTexCoordID coord, GXTexMapID map, GXChannelID colour)
{
    GXSetNumTevStages(1);
    TevStage(GX_TEVSTAGE0, coord, map, colour);
}

// One stage reading map 0 at vertex texture coordinate 0.
void TexturedStage(GXChannelID colour)
{
    GXSetNumTexGens(1);
    GXSetTexCoordGen(GX_TEXCOORD0, GX_TG_MTX2x4, GX_TG_TEX0, GX_IDENTITY);
    OneStage(GX_TEXCOORD0, GX_TEXMAP0, colour);
}

// Copies the top left area a quarter as wide and high as the frame buffer, 160 x 120 out of 640 x
// 480. That is where a quad drawn at scale 0.25 lands.
void CopyQuarterInto(eRT rt)
{
    RenderTexture& t = Engine::renderTexture(rt);
    t.setSrc(0, 0, u16(VideoOutput::efbSizeX() / 4), u16(VideoOutput::efbSizeY() / 4));
    t.copyEFB();
}

}  // namespace

void LoadRT(eRT rt, GXTexMapID map) { GXLoadTexObj(&Engine::renderTexture(rt).mTexObj, map); }

void CopyScreenInto(eRT rt)
{
    RenderTexture& t = Engine::renderTexture(rt);
    t.setSrc(0, 0, u16(VideoOutput::efbSizeX()), u16(VideoOutput::efbSizeY()));
    t.copyEFB();
}

// ---- vector UI

void LayerFyt::enterLayer()
{
    GXSetNumChans(1);
    GXSetChanCtrl(GX_COLOR0A0, GX_FALSE, GX_SRC_VTX, GX_SRC_VTX, 0, GX_DF_NONE, GX_AF_NONE);
    VtxAttrMan::instance()->setCurrent(kFytVertexFormat);
}

void LayerFyt::leaveLayer() { LayerSection("Fyt", Profiler::eCategory_FE); }

void LayerFyt::enterView(unsigned int)
{
    // Has to come before setViewForFE, because clearing switches to the full-screen viewport,
    // projection and matrix.
    clearZBuffer();
    Engine::setViewForFE();
}

// Wipes the depth that this view's masks left behind.
void LayerFyt::leaveView(unsigned int) { clearZBuffer(); }

// Draws a full-screen quad that writes depth and no colour. Colour writes are still off on return;
// renderPacket turns them on again.
void LayerFyt::clearZBuffer() const
{
    FullScreenPlain();
    GXSetColorUpdate(GX_FALSE);
    GXSetZMode(GX_TRUE, GX_ALWAYS, GX_TRUE);
    GXSetBlendMode(GX_BM_NONE, GX_BL_ONE, GX_BL_ZERO, GX_LO_COPY);
    GXSetAlphaCompare(GX_ALWAYS, 0, GX_AOP_AND, GX_ALWAYS, 0);
    shaderZ();
    Engine::drawQuadScreen(1.0f, 0, 0.0f);
}

void LayerFyt::renderPacket(const PacketFyt& p)
{
    // Set for every packet, since a mask shape or clearZBuffer before it leaves colour writes,
    // depth and blending in another state.
    GXSetColorUpdate(GX_TRUE);
    GXSetAlphaCompare(GX_ALWAYS, 0, GX_AOP_AND, GX_ALWAYS, 0);
    // Depth is compared after the alpha test, so a pixel the test rejects writes no depth. The
    // cut-out masks below depend on it.
    GXSetZCompLoc(GX_FALSE);
    // Ordinary shapes test depth but do not write it; only masks change where later shapes show.
    GXSetZMode(GX_TRUE, GX_LEQUAL, GX_FALSE);
    GXSetBlendMode(GX_BM_BLEND, GX_BL_SRCALPHA, GX_BL_INVSRCALPHA, GX_LO_COPY);
    if (p.isScreenFX) {
        FullScreenPlain();
        if (p.screenFX == eFytScreenFXCC_LinearBurn) {
            if (p.texture != nullptr) eSetTexture(p.texture, 0);
            fullScreenlinearBurn();
        } else if (p.screenFX == eFytScreenFXCC_Blur) {
            fullScreenBlur();
        }
        // The effects run in FullScreenPlain's view, so the front end's view is put back for the
        // next packet. An effect of another kind draws nothing, and a packet marked as an effect
        // never reaches its display list.
        Engine::setViewForFE();
        return;
    }
    bool gradient = false;
    if (p.maskState == 1) {
        // A mask shape writes depth only.
        GXSetColorUpdate(GX_FALSE);
        GXSetZMode(GX_TRUE, GX_ALWAYS, GX_TRUE);
        GXSetBlendMode(GX_BM_NONE, GX_BL_ONE, GX_BL_ZERO, GX_LO_COPY);
        if (p.alphaMask != nullptr) {
            eSetTexture(p.alphaMask, 0);
            // Texels with alpha 20 or less are cut out of the mask and leave the depth as it was;
            // 21 is the first that writes.
            GXSetAlphaCompare(GX_GREATER, 20, GX_AOP_AND, GX_ALWAYS, 0);
            shaderZMask();
        } else {
            shaderZ();
        }
    } else {
        if (p.texture != nullptr) eSetTexture(p.texture, 0);
        // The alpha mask wins: when a packet has both, its gradient map is ignored.
        if (p.alphaMask != nullptr) {
            eSetTexture(p.alphaMask, 1);
            shaderModulateAlphaMask();
        } else if (p.gradientMap != nullptr) {
            eSetTexture(p.gradientMap, 1);
            shaderGradientMap();
            gradient = true;
        } else {
            shaderModulate();
        }
    }
    if (p.mDisplayListData != nullptr && p.mDisplayListSize != 0)
        GXCallDisplayList(p.mDisplayListData, p.mDisplayListSize);
    // The indirect lookup stays switched on in the hardware and would displace the texture reads
    // of later draws.
    if (gradient) eResetIndirectTextureSetup();
}

// Outputs zero colour and alpha. Callers leave the alpha test at GX_ALWAYS, so the pixels still
// pass and write depth.
void LayerFyt::shaderZ() const
{
    GXSetNumTexGens(0);
    OneStage(GX_TEXCOORD_NULL, GX_TEXMAP_NULL, GX_COLOR0A0);
    GXSetTevColorIn(GX_TEVSTAGE0, GX_CC_ZERO, GX_CC_ZERO, GX_CC_ZERO, GX_CC_ZERO);
    GXSetTevAlphaIn(GX_TEVSTAGE0, GX_CA_ZERO, GX_CA_ZERO, GX_CA_ZERO, GX_CA_ZERO);
}

// Passes on just the texel's alpha, for the alpha test that renderPacket sets.
void LayerFyt::shaderZMask() const
{
    TexturedStage(GX_COLOR_NULL);
    GXSetTevColorIn(GX_TEVSTAGE0, GX_CC_ZERO, GX_CC_ZERO, GX_CC_ZERO, GX_CC_ZERO);
    GXSetTevAlphaIn(GX_TEVSTAGE0, GX_CA_ZERO, GX_CA_ZERO, GX_CA_ZERO, GX_CA_TEXA);
}

void LayerFyt::shaderModulate() const
{
    TexturedStage(GX_COLOR0A0);
    GXSetTevColorIn(GX_TEVSTAGE0, GX_CC_ZERO, GX_CC_TEXC, GX_CC_RASC, GX_CC_ZERO);
    GXSetTevAlphaIn(GX_TEVSTAGE0, GX_CA_ZERO, GX_CA_TEXA, GX_CA_RASA, GX_CA_ZERO);
}

void LayerFyt::shaderModulateAlphaMask() const
{
    // Called first because it sets the counts to one coordinate and one stage; they are raised to
    // two afterwards. Stage 1 then multiplies the alphas: 128 under a mask of 128 gives about 64.
    shaderModulate();
    GXSetNumTexGens(2);
    GXSetTexCoordGen(GX_TEXCOORD1, GX_TG_MTX2x4, GX_TG_TEX1, GX_IDENTITY);
    GXSetNumTevStages(2);
    TevStage(GX_TEVSTAGE1, GX_TEXCOORD1, GX_TEXMAP1, GX_COLOR_NULL);
    GXSetTevColorIn(GX_TEVSTAGE1, GX_CC_ZERO, GX_CC_ZERO, GX_CC_ZERO, GX_CC_CPREV);
    GXSetTevAlphaIn(GX_TEVSTAGE1, GX_CA_ZERO, GX_CA_TEXA, GX_CA_APREV, GX_CA_ZERO);
}

void LayerFyt::shaderGradientMap() const
{
    GXSetNumTexGens(2);
    GXSetTexCoordGen(GX_TEXCOORD0, GX_TG_MTX2x4, GX_TG_TEX0, GX_IDENTITY);
    GXSetTexCoordGen(GX_TEXCOORD1, GX_TG_MTX2x4, GX_TG_TEX0, GX_IDENTITY);
    // The texture's texel, read indirectly, picks the place in the gradient.
    GXSetNumIndStages(1);
    GXSetIndTexOrder(GX_INDTEXSTAGE0, GX_TEXCOORD1, GX_TEXMAP0);
    GXSetIndTexCoordScale(GX_INDTEXSTAGE0, GX_ITS_1, GX_ITS_1);
    // Each row takes the other component, which swaps the two offsets. Matrix elements must stay
    // below 1, hence 0.999: a texel value of 200 still lands at about 200.
    const f32 swap[2][3] = {{0.0f, 0.999f, 0.0f}, {0.999f, 0.0f, 0.0f}};
    GXSetIndTexMtx(GX_ITM_0, swap, 0);
    // GX_ITW_0 drops the ordinary coordinate in both directions, so the offset read from map 0
    // alone addresses the gradient in map 1.
    GXSetTevIndirect(GX_TEVSTAGE0, GX_INDTEXSTAGE0, GX_ITF_8, GX_ITB_NONE, GX_ITM_0, GX_ITW_0, GX_ITW_0, GX_FALSE,
                     GX_FALSE, GX_ITBA_OFF);
    OneStage(GX_TEXCOORD0, GX_TEXMAP1, GX_COLOR0A0);
    GXSetTevColorIn(GX_TEVSTAGE0, GX_CC_ZERO, GX_CC_TEXC, GX_CC_RASC, GX_CC_ZERO);
    GXSetTevAlphaIn(GX_TEVSTAGE0, GX_CA_ZERO, GX_CA_TEXA, GX_CA_RASA, GX_CA_ZERO);
}

void LayerFyt::fullScreenlinearBurn() const
{
    shaderModulate();
    GXSetBlendMode(GX_BM_BLEND, GX_BL_SRCALPHA, GX_BL_INVSRCALPHA, GX_LO_COPY);
    Engine::drawQuadScreen(1.0f, 0xFFFFFF7Ful, 0.0f);
    // Take 0.5 away, then add half the destination back.
    GXSetNumTexGens(0);
    OneStage(GX_TEXCOORD_NULL, GX_TEXMAP_NULL, GX_COLOR_NULL);
    GXSetTevColor(GX_TEVREG0, GXColor{128, 128, 128, 0});
    GXSetTevColorIn(GX_TEVSTAGE0, GX_CC_ZERO, GX_CC_ZERO, GX_CC_ZERO, GX_CC_C0);
    GXSetTevAlphaIn(GX_TEVSTAGE0, GX_CA_ZERO, GX_CA_ZERO, GX_CA_ZERO, GX_CA_ZERO);
    // Subtracts the source from the screen and stops at 0, so anything darker than 128 turns black
    // here.
    GXSetBlendMode(GX_BM_SUBTRACT, GX_BL_ONE, GX_BL_ONE, GX_LO_COPY);
    Engine::drawQuadScreen(1.0f, kWhite, 0.0f);
    // The source factor is the screen's own colour, so this adds 128/255 of it to itself. An
    // opaque white texel over a screen value of 200 goes to about 227 after the first quad, 99
    // after the subtraction and 149 here.
    GXSetBlendMode(GX_BM_BLEND, GX_BL_DSTCLR, GX_BL_ONE, GX_LO_COPY);
    Engine::drawQuadScreen(1.0f, kWhite, 0.0f);
}

// Draws mRTBloom into the quarter-size corner and copies the corner back into it, so the next pass
// starts from this one's result. The caller must have set up the stages and coordinates.
void LayerFyt::drawBlurPass(float (*mtx)[3][4], int count) const
{
    // A texture matrix takes three rows of matrix memory, so the ids go up in threes. Only the
    // first two rows are loaded.
    for (int i = 0; i < count; ++i) GXLoadTexMtxImm(mtx[i], GX_TEXMTX0 + 3 * u32(i), GX_MTX2x4);
    LoadRT(mRTBloom, GX_TEXMAP0);
    Engine::drawQuadScreen(0.25f, kWhite, 0.0f);
    CopyQuarterInto(mRTBloom);
}

void LayerFyt::fullScreenBlur() const
{
    // Taken before anything is drawn, as the quads below overwrite the corner of the screen.
    CopyScreenInto(mRTBlur);
    shaderModulate();
    LoadRT(mRTBlur, GX_TEXMAP0);
    Engine::drawQuadScreen(0.25f, kWhite, 0.0f);
    // Fills mRTBloom for the first pass, which reads it.
    CopyQuarterInto(mRTBloom);
    // Five taps, first along T, then along S.
    static const float kWeights[5] = {0.07f, 0.24f, 0.38f, 0.24f, 0.07f};
    const float stepT = 1.0f / (float(VideoOutput::efbSizeX()) / 4.0f);
    const float stepS = 1.0f / (float(VideoOutput::efbSizeY()) / 4.0f);
    for (int pass = 0; pass < 2; ++pass) {
        // Cleared anew for each pass; otherwise the second would keep the first one's offsets
        // along T.
        float mtx[5][3][4] = {};
        GXSetNumTexGens(5);
        GXSetNumTevStages(5);
        for (int i = 0; i < 5; ++i) {
            // The taps sit at -2, -1, 0, 1 and 2 steps.
            const float offset = float(i - 2) * (pass == 0 ? stepT : stepS);
            mtx[i][0][0] = 1.0f;
            mtx[i][1][1] = 1.0f;
            mtx[i][pass == 0 ? 1 : 0][3] = offset;
            const GXTexCoordID coord = static_cast<GXTexCoordID>(GX_TEXCOORD0 + i);
            GXSetTexCoordGen(coord, GX_TG_MTX2x4, GX_TG_TEX0, GX_TEXMTX0 + 3 * u32(i));
            const GXTevStageID s = static_cast<GXTevStageID>(GX_TEVSTAGE0 + i);
            TevStage(s, coord, GX_TEXMAP0, GX_COLOR_NULL);
            // Four constant colours for five taps: the outer weights are equal.
            const u8 k = u8(kWeights[i] * 255.0f + 0.5f);
            // Tap 4 reuses constant 0, which already holds the same value. The weights round to
            // 18, 61, 97, 61 and 18, which add up to exactly 255, so an even colour keeps its
            // level in the sum.
            GXSetTevKColor(static_cast<GXTevKColorID>(i % 4), GXColor{k, k, k, k});
            GXSetTevKColorSel(s, static_cast<GXTevKColorSel>(GX_TEV_KCSEL_K0 + (i % 4)));
            // Stage 0 starts the sum from zero, and each later stage adds its weighted tap to the
            // previous result.
            GXSetTevColorIn(s, GX_CC_ZERO, GX_CC_TEXC, GX_CC_KONST, i == 0 ? GX_CC_ZERO : GX_CC_CPREV);
            GXSetTevAlphaIn(s, GX_CA_ZERO, GX_CA_ZERO, GX_CA_ZERO, GX_CA_ZERO);
        }
        drawBlurPass(mtx, 5);
    }
    // The passes leave five stages and coordinates set, so the single modulate stage is built
    // again for the final quad.
    shaderModulate();
    LoadRT(mRTBloom, GX_TEXMAP0);
    Engine::drawQuadScreen(1.0f, kWhite, 0.0f);
}

// ---- movie

void LayerMovie::leaveLayer() { LayerSection("Movie", Profiler::eCategory_FE); }

void LayerMovie::renderPacket(const PacketMovie& packet)
{
    // The callback does all the drawing; a packet without one shows nothing.
    if (packet.renderFunc != nullptr) packet.renderFunc();
}

// ---- debug picture

void LayerDebugTexture::enterLayer()
{
    GXSetZMode(GX_TRUE, GX_ALWAYS, GX_FALSE);
    GXSetBlendMode(GX_BM_NONE, GX_BL_ONE, GX_BL_ZERO, GX_LO_COPY);
    GXSetAlphaCompare(GX_ALWAYS, 0, GX_AOP_AND, GX_ALWAYS, 0);
    TexturedStage(GX_COLOR_NULL);
    // Read on entering the layer, so a change of the flag shows from the next entry on. The alpha
    // case shows the texture's alpha as grey.
    GXSetTevColorIn(GX_TEVSTAGE0, GX_CC_ZERO, GX_CC_ZERO, GX_CC_ZERO,
                    PacketDebugTexture::msTextureAlpha ? GX_CC_TEXA : GX_CC_TEXC);
    GXSetTevAlphaIn(GX_TEVSTAGE0, GX_CA_ZERO, GX_CA_ZERO, GX_CA_ZERO, GX_CA_ZERO);
}

void LayerDebugTexture::leaveLayer() { LayerSection("DebugTexture", Profiler::eCategory_Debug); }

void LayerDebugTexture::enterView(unsigned int)
{
    Engine::setViewport(eViewport_FullScreen);
    Engine::setProjection(eProjection_FullScreenNoTile);
    Mtx m;
    // Moves the picture 40 units in from the origin along both axes.
    PSMTXTrans(m, 40.0f, 40.0f, 0.0f);
    GXLoadPosMtxImm(m, GX_PNMTX0);
    GXSetCurrentMtx(GX_PNMTX0);
}

void LayerDebugTexture::renderPacket(const PacketDebugTexture&)
{
    // -1 stands for no render texture.
    if (PacketDebugTexture::msRT != -1) {
        LoadRT(static_cast<eRT>(PacketDebugTexture::msRT), GX_TEXMAP0);
        Engine::drawQuadScreen(0.25f, kWhite, 0.0f);
    }
    // A hash is a one-time request: it is looked up once and cleared, and later frames draw the
    // texture kept in msTexture.
    if (PacketDebugTexture::msTextureHash != 0) {
        PacketDebugTexture::msTexture = GetTextureInfo(PacketDebugTexture::msTextureHash, 0, 0);
        PacketDebugTexture::msTextureHash = 0;
    }
    // Drawn at the same place and size as the render texture and without blending, so it covers
    // that one when both are set.
    if (PacketDebugTexture::msTexture != nullptr) {
        eSetTexture(PacketDebugTexture::msTexture, 0);
        Engine::drawQuadScreen(0.25f, kWhite, 0.0f);
    }
}

}  // namespace Rendering
