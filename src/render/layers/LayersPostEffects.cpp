// The bloom and colour-correction layers.
#include "render/layers/LayersPostEffects.h"

#include <algorithm>
#include <cstring>

#include "core/hash/bStringHash.h"
#include "core/memory/MemoryOperators.h"
#include "host/gx/GX.h"
#include "main/GameFlowManager.h"
#include "render/DebugTool.h"
#include "render/RenderEngine.h"
#include "render/RenderTexture.h"
#include "render/Swizzle.h"
#include "render/TexturePack.h"
#include "render/TexturePlatform.h"
#include "render/VideoOutput.h"
#include "render/View.h"
#include "render/VisualLook.h"
#include "render/layers/LayerStages.h"
#include "world/TrackParameters.h"

namespace Rendering {

namespace {

// One row of texels, but the tiles hold four rows.
constexpr u32 kThresholdRowBytes = LayerBloom::kThresholdTexels * 4;
// The tiled layout stores 4 x 4 blocks, so one row of 256 texels still takes 256 x 4 x 4 = 4096
// bytes.
constexpr u32 kThresholdBytes = kThresholdRowBytes * 4;
// The five blur taps' weights (x 255): 0.07, 0.24, 0.38, 0.24, 0.07.
constexpr GXTevKColorSel kBlurWeight[5] = {GX_TEV_KCSEL_K0, GX_TEV_KCSEL_K1, GX_TEV_KCSEL_K2, GX_TEV_KCSEL_K1,
                                           GX_TEV_KCSEL_K0};

GXColor Grey(float v)
{
    // Truncates: 0.07, 0.24 and 0.38 give 17, 61 and 96, so the five blur weights add up to 252,
    // not 255, and each pass darkens flat areas slightly. v must stay within 0 to 1 to fit a byte.
    const u8 g = u8(v * 255.0f);
    return GXColor{g, g, g, g};
}

void BindRenderTexture(const RenderTexture* rt, GXTexMapID map)
{
    GXLoadTexObj(&rt->mTexObj, map);
}

GXColor Colour(u32 rgba) { return Engine::colorFromTellux(rgba); }

}  // namespace

LayerBloom::LayerBloom()
{
    mThresholdImage = static_cast<u8*>(
        operator new[](kThresholdBytes, kMemCategory_Render, "BloomThresholdTexture", 0, 32, 0));
    if (mThresholdImage == nullptr) return;
    // A zero curve multiplies the picture to black in threshold(), so no bloom shows until
    // enterTrack() fills it in.
    std::memset(mThresholdImage, 0, kThresholdBytes);
    GXInitTexObj(&mThresholdTexObj, mThresholdImage, kThresholdTexels, 1, GX_TF_RGBA8, GX_CLAMP, GX_CLAMP, GX_FALSE);
    GXInitTexObjLOD(&mThresholdTexObj, GX_LINEAR, GX_LINEAR, 0.0f, 0.0f, 0.0f, GX_FALSE, GX_FALSE, GX_ANISO_1);
}

u8 LayerBloom::thresholdTexel(int i, int centre, int halfWidth)
{
    // Both ends are clamped to the texture. Centre 128 and half-width 32 ramp from 96 to 160, so
    // texel 128 becomes 255 * 32 / 64 = 127.
    const int lo = std::min(kThresholdTexels, std::max(0, centre - halfWidth));
    const int hi = std::min(kThresholdTexels, std::max(0, centre + halfWidth));
    if (i < lo) return 0;
    if (i >= hi) return 255;
    // Reached only with lo below hi. A half-width of 0 makes them equal, so one of the tests above
    // has returned already and the curve is a hard step with no division by zero.
    return u8(255 * (i - lo) / (hi - lo));
}

void LayerBloom::updateThresholdTexture()
{
    if (mThresholdImage == nullptr) return;
    const int centre = envVisLook.BloomThresholdCentre(), halfWidth = envVisLook.BloomThresholdHalfWidth();
    u8 linear[kThresholdRowBytes];
    // All four bytes get the same value, so a channel swap on the lookup cannot change the result.
    for (int i = 0; i < kThresholdTexels; ++i) std::memset(linear + 4 * i, thresholdTexel(i, centre, halfWidth), 4);
    eSwizzle32BitRow(mThresholdImage, linear, kThresholdTexels);
}

void LayerBloom::enterLayer()
{
    // Taken each frame: the engine's textures are remade when the engine restarts.
    mRTBlur = &Engine::renderTexture(eRT_ScreenBlur);
    mRTBloom = &Engine::renderTexture(eRT_Bloom);
    mRTTopLeft = &Engine::renderTexture(eRT_ScreenTopLeft);
    GXSetZCompLoc(GX_TRUE);
    // The passes draw over everything and leave the depth buffer untouched.
    GXSetZMode(GX_TRUE, GX_ALWAYS, GX_FALSE);
    GXSetBlendMode(GX_BM_NONE, GX_BL_ONE, GX_BL_ZERO, GX_LO_COPY);
    // The stages set up in threshold(), blur() and addBloom() output alpha 0, so an alpha test
    // that could fail would drop their pixels.
    GXSetAlphaCompare(GX_ALWAYS, 0, GX_AOP_AND, GX_ALWAYS, 0);
    GXSetNumChans(0);
}

void LayerBloom::leaveLayer() { LayerSection("Bloom", Profiler::eCategory_PostFX); }

void LayerBloom::enterView(unsigned int view)
{
    Engine::setViewport(eViewport_FullScreen);
    Engine::setProjection(eProjection_FullScreenNoTile);
    IdentityPosition();
    // The clamp keeps the scaled channels below within a byte. At intensity 0 the colour is black,
    // and addBloom() then adds nothing although the passes still run.
    const float i = std::clamp(TrackParameters::bloomIntensity(View::Get(int(view) + 1)), 0.0f, 1.0f);
    mIntensityColor = Colour(envVisLook.BloomColour());
    mIntensityColor.r = u8(float(mIntensityColor.r) * i);
    mIntensityColor.g = u8(float(mIntensityColor.g) * i);
    mIntensityColor.b = u8(float(mIntensityColor.b) * i);
}

void LayerBloom::renderPacket(const PacketBloom&)
{
    // The top-left quarter is the scratch area: keep what is there.
    mRTTopLeft->copyEFB();
    // The order matters: threshold() leaves its result in mRTBloom for blur(), both overwrite the
    // top-left area, and the picture there must be back before addBloom() adds to the whole
    // screen. Restoring last would wipe the bloom from that area.
    threshold();
    blur();
    restoreTopLeft();
    addBloom();
}

void LayerBloom::threshold()
{
    // addBloom() leaves blending on, so plain replacement is set again here; blur() depends on it
    // too.
    GXSetBlendMode(GX_BM_NONE, GX_BL_ONE, GX_BL_ZERO, GX_LO_COPY);
    GXSetNumTexGens(2);
    GXSetTexCoordGen(GX_TEXCOORD0, GX_TG_MTX2x4, GX_TG_TEX0, GX_IDENTITY);
    GXSetTexCoordGen(GX_TEXCOORD1, GX_TG_MTX2x4, GX_TG_TEX0, GX_IDENTITY);
    // Stage 0 looks the threshold up at the screen's luminance.
    GXSetTevSwapModeTable(GX_TEV_SWAP1, GX_CH_RED, GX_CH_BLUE, GX_CH_GREEN, GX_CH_RED);
    GXSetNumIndStages(1);
    GXSetIndTexOrder(GX_INDTEXSTAGE0, GX_TEXCOORD1, GX_TEXMAP0);
    GXSetIndTexCoordScale(GX_INDTEXSTAGE0, GX_ITS_1, GX_ITS_1);
    // The first row weighs red, green and blue into an offset along S, and the zero second row
    // keeps T still. The weights add up to 1, so a grey of 200 looks up texel 200.
    GXSetIndTexMtx(GX_ITM_0, mMtxRgbToY, 0);
    // Wrapping with GX_ITW_0 discards the regular coordinate, so the luminance offset alone picks
    // the texel of the curve.
    GXSetTevIndirect(GX_TEVSTAGE0, GX_INDTEXSTAGE0, GX_ITF_8, GX_ITB_NONE, GX_ITM_0, GX_ITW_0, GX_ITW_0, GX_FALSE,
                     GX_FALSE, GX_ITBA_OFF);
    GXSetNumTevStages(2);
    TevStage(GX_TEVSTAGE0, GX_TEXCOORD0, GX_TEXMAP1, GX_COLOR_NULL);
    GXSetTevSwapMode(GX_TEVSTAGE0, GX_TEV_SWAP1, GX_TEV_SWAP1);
    GXSetTevColorIn(GX_TEVSTAGE0, GX_CC_ZERO, GX_CC_ZERO, GX_CC_ZERO, GX_CC_TEXC);
    GXSetTevAlphaIn(GX_TEVSTAGE0, GX_CA_ZERO, GX_CA_ZERO, GX_CA_ZERO, GX_CA_ZERO);
    // Stage 1: the screen times the threshold.
    TevStage(GX_TEVSTAGE1, GX_TEXCOORD0, GX_TEXMAP0, GX_COLOR_NULL);
    // Screen 200 with a curve value of 127 gives about 100; anything below the ramp becomes black.
    GXSetTevColorIn(GX_TEVSTAGE1, GX_CC_ZERO, GX_CC_TEXC, GX_CC_CPREV, GX_CC_ZERO);
    GXSetTevAlphaIn(GX_TEVSTAGE1, GX_CA_ZERO, GX_CA_ZERO, GX_CA_ZERO, GX_CA_ZERO);
    BindRenderTexture(mRTBlur, GX_TEXMAP0);
    GXLoadTexObj(&mThresholdTexObj, GX_TEXMAP1);
    Engine::drawQuadScreen(0.25f, 0, 0.0f);
    // This copy is the input of the first blur pass.
    mRTBloom->copyEFB();
    // blur() uses stage 0 for a plain lookup and does not reset the swap or the indirect offset
    // itself, so they must be cleared here.
    GXSetTevSwapMode(GX_TEVSTAGE0, GX_TEV_SWAP0, GX_TEV_SWAP0);
    GXSetNumIndStages(0);
    GXSetTevDirect(GX_TEVSTAGE0);
}

void LayerBloom::blur()
{
    const float w = float(VideoOutput::efbSizeX()) / 4.0f, h = float(VideoOutput::efbSizeY()) / 4.0f;
    GXSetTevKColor(GX_KCOLOR0, Grey(0.07f));
    GXSetTevKColor(GX_KCOLOR1, Grey(0.24f));
    GXSetTevKColor(GX_KCOLOR2, Grey(0.38f));
    GXSetNumTexGens(5);
    GXSetNumTevStages(5);
    for (int i = 0; i < 5; ++i) {
        const auto stage = GXTevStageID(GX_TEVSTAGE0 + i);
        const auto coord = GXTexCoordID(GX_TEXCOORD0 + i);
        // Each tap has its own matrix, and a texture matrix takes three rows of matrix memory,
        // hence the step of 3.
        GXSetTexCoordGen(coord, GX_TG_MTX2x4, GX_TG_TEX0, GX_TEXMTX0 + 3 * i);
        TevStage(stage, coord, GX_TEXMAP0, GX_COLOR_NULL);
        GXSetTevKColorSel(stage, kBlurWeight[i]);
        // Each stage adds its weighted tap to the sum so far. The first starts from zero, since no
        // earlier stage has written a result.
        GXSetTevColorIn(stage, GX_CC_ZERO, GX_CC_TEXC, GX_CC_KONST, i == 0 ? GX_CC_ZERO : GX_CC_CPREV);
        GXSetTevAlphaIn(stage, GX_CA_ZERO, GX_CA_ZERO, GX_CA_ZERO, GX_CA_ZERO);
    }
    float matrices[5][3][4];
    for (int pass = 0; pass < 2; ++pass) {
        for (int i = 0; i < 5; ++i) {
            const float k = float(i - 2);
            float(&m)[3][4] = matrices[i];
            std::memset(m, 0, sizeof(m));
            m[0][0] = m[1][1] = m[2][2] = 1.0f;
            // First pass along T, second along S.
            if (pass == 0) {
                m[1][3] = k / w;
            } else {
                m[0][3] = k / h;
            }
        }
        // The second pass blurs the output of the first, so ten taps give the effect of a 5 x 5
        // kernel; a corner sample weighs 0.07 x 0.07.
        drawBlurPass(matrices, 5);
    }
}

void LayerBloom::drawBlurPass(float (*matrices)[3][4], int count) const
{
    for (int i = 0; i < count; ++i) GXLoadTexMtxImm(matrices[i], GX_TEXMTX0 + 3 * i, GX_MTX2x4);
    BindRenderTexture(mRTBloom, GX_TEXMAP0);
    Engine::drawQuadScreen(0.25f, 0, 0.0f);
    // mRTBloom is both source and target. That works because the quad is drawn to the frame buffer
    // and copied back only afterwards.
    mRTBloom->copyEFB();
}

void LayerBloom::restoreTopLeft()
{
    OpaqueTextureStage(&mRTTopLeft->mTexObj);
    Engine::drawQuadScreen(0.25f, 0, 0.0f);
}

void LayerBloom::addBloom()
{
    // The debug tool's bloom mode 1 shows the bloom alone.
    GXSetBlendMode(GX_BM_BLEND, GX_BL_ONE, DebugTool::msBloomMode == 1 ? GX_BL_ZERO : GX_BL_ONE, GX_LO_COPY);
    GXSetNumTexGens(1);
    GXSetTexCoordGen(GX_TEXCOORD0, GX_TG_MTX2x4, GX_TG_TEX0, GX_IDENTITY);
    GXSetNumTevStages(1);
    TevStage(GX_TEVSTAGE0, GX_TEXCOORD0, GX_TEXMAP0, GX_COLOR_NULL);
    GXSetTevColor(GX_TEVREG0, mIntensityColor);
    // The blurred texel times the view's intensity colour; the blend unit then adds it to the
    // picture.
    GXSetTevColorIn(GX_TEVSTAGE0, GX_CC_ZERO, GX_CC_TEXC, GX_CC_C0, GX_CC_ZERO);
    GXSetTevAlphaIn(GX_TEVSTAGE0, GX_CA_ZERO, GX_CA_ZERO, GX_CA_ZERO, GX_CA_ZERO);
    BindRenderTexture(mRTBloom, GX_TEXMAP0);
    // At full size the quad stretches the small bloom image over the whole screen.
    Engine::drawQuadScreen(1.0f, 0, 0.0f);
}

void LayerColorCorrection::enterLayer()
{
    GXSetZMode(GX_TRUE, GX_ALWAYS, GX_FALSE);
    // The picture is multiplied by the output.
    GXSetBlendMode(GX_BM_BLEND, GX_BL_ZERO, GX_BL_SRCCLR, GX_LO_COPY);
    GXSetAlphaCompare(GX_ALWAYS, 0, GX_AOP_AND, GX_ALWAYS, 0);
    GXSetNumChans(0);
    GXSetNumTexGens(1);
    GXSetTexCoordGen(GX_TEXCOORD0, GX_TG_MTX2x4, GX_TG_TEX0, GX_IDENTITY);
    GXSetNumTevStages(1);
    // lerp(white, texel, strength).
    TevStage(GX_TEVSTAGE0, GX_TEXCOORD0, GX_TEXMAP0, GX_COLOR_NULL);
    GXSetTevColor(GX_TEVREG0, Colour(envVisLook.ColourCorrectionStrength()));
    // At strength 0 the output is white and the picture stays as it is. At about half strength a
    // texel of 100 gives about 177.
    GXSetTevColorIn(GX_TEVSTAGE0, GX_CC_ONE, GX_CC_TEXC, GX_CC_C0, GX_CC_ZERO);
    GXSetTevAlphaIn(GX_TEVSTAGE0, GX_CA_ZERO, GX_CA_ZERO, GX_CA_ZERO, GX_CA_ZERO);
    const unsigned int hash = TheGameFlowManager.GetState() == GAMEFLOW_STATE_IN_FRONTEND
                                  ? bStringHash("COLOR_CORRECTION_GARAGE")
                                  : bStringHash(eVisualLookText(envVisLook.ColourCorrectionTexture()));
    // With no such texture, map 0 keeps what was bound before.
    if (TextureInfo* texture = GetTextureInfo(hash, 1, 0)) eSetTexture(texture, 0);
    Engine::setProjection(eProjection_Normalized);
    IdentityPosition();
}

void LayerColorCorrection::leaveLayer() { LayerSection("ColorCorrection", Profiler::eCategory_PostFX); }

// Views count from 0 and the players' viewports from 1. Projection and position do not change
// between views, so enterLayer() has set them already.
void LayerColorCorrection::enterView(unsigned int view) { Engine::setViewport(int(view) + 1); }

void LayerColorCorrection::renderPacket(const PacketColorCorrection&) { Engine::drawQuadNormalized(0, 0.0f); }

}  // namespace Rendering
