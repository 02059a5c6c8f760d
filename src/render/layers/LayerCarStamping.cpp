// The stamping layer's frame: render state, the background painted over and
// the copy into the stamping render texture.
#include "render/layers/LayerCarStamping.h"

#include "core/hash/bStringHash.h"
#include "host/gx/GX.h"
#include "render/PixelShaders.h"
#include "render/RenderEngine.h"
#include "render/RenderModule.h"
#include "render/RenderState.h"
#include "render/TextureInfo.h"
#include "render/TexturePack.h"
#include "render/TexturePlatform.h"
#include "render/VtxAttrMan.h"
#include "render/layers/LayerStages.h"

namespace Rendering {

namespace {

// Position and texture coordinate 0, both direct, in format 0.
constexpr unsigned short kStampVtxCodePosTex0 = 0x800;

void ResetStampingSwaps()
{
    for (GXTevStageID s : {GX_TEVSTAGE0, GX_TEVSTAGE1, GX_TEVSTAGE2, GX_TEVSTAGE3})
        GXSetTevSwapMode(s, GX_TEV_SWAP0, GX_TEV_SWAP0);
}

}  // namespace

void StampQuad(float w, float h)
{
    VtxAttrMan::instance()->setCurrent(kStampVtxCodePosTex0);
    const float corners[4][4] = {{0, 0, 0, 0}, {0, h, 0, 1}, {w, h, 1, 1}, {w, 0, 1, 0}};
    GXBegin(GX_QUADS, GX_VTXFMT0, 4);
    for (const auto& c : corners) {
        GXPosition3f32(c[0], c[1], 0.0f);
        GXTexCoord2f32(c[2], c[3]);
    }
    GXEnd();
}

void LayerCarStamping::enterLayer()
{
    GXSetTevSwapModeTable(GX_TEV_SWAP0, GX_CH_RED, GX_CH_GREEN, GX_CH_BLUE, GX_CH_ALPHA);
    GXSetTevSwapModeTable(GX_TEV_SWAP1, GX_CH_RED, GX_CH_RED, GX_CH_RED, GX_CH_RED);
    GXSetTevSwapModeTable(GX_TEV_SWAP2, GX_CH_GREEN, GX_CH_GREEN, GX_CH_GREEN, GX_CH_GREEN);
    ResetStampingSwaps();
    eResetIndirectTextureSetup();
    eSetAlphaTest(0);
    eSetZBuffering(0, 0);
    ps_NoLighting(0, 0);
    mBackgroundSet = false;
    mRenderTarget = eRT_CarStamping;
    mTextureSafezone = GetTextureInfo(bStringHash("LOGO_SAFEZONE"), 1, 0);
}

void LayerCarStamping::enterView(unsigned int) { GXLoadPosMtxImm(Engine::get()->mIdentity, GX_PNMTX0); }

void LayerCarStamping::renderPacket(const PacketCarStampingPart& packet)
{
    eSetCulling(GX_CULL_NONE);
    setupBackground(packet);
    if (packet.brushMap == nullptr) return;
    if (packet.isLogo) {
        eSetAlphaTest(1);
        eSetAlphaRef(240);
        // A colour without alpha erases: the painted texels lose their alpha.
        GXSetDstAlpha((packet.brushColor & 0xFF) == 0 ? GX_TRUE : GX_FALSE, 0);
        eSetBlendModeNone();
        shaderLogoPaint(packet);
        GXSetDstAlpha(GX_FALSE, 0);
        return;
    }
    // A cursor over no surface gives no depth to project the brush from:
    // the stroke is skipped rather than painted with an infinite scale.
    if (packet.mouseDepth >= kNoSurfaceDepth) return;
    eSetAlphaTest(0);
    eSetBlendModeSrcInvSrc();
    shaderCarPaint(packet);
    packet.render();
}

void LayerCarStamping::setupBackground(const PacketCarStampingPart& packet)
{
    if (mBackgroundSet || packet.bgMap == nullptr) return;
    const float w = float(packet.bgMap->Width), h = float(packet.bgMap->Height);
    eSetTexture(packet.bgMap, 0);
    GXSetNumChans(0);
    GXSetNumTexGens(1);
    GXSetTexCoordGen2(GX_TEXCOORD0, GX_TG_MTX2x4, GX_TG_TEX0, GX_IDENTITY, GX_FALSE, GX_PTIDENTITY);
    GXSetNumIndStages(0);
    GXSetTevDirect(GX_TEVSTAGE0);
    GXSetNumTevStages(1);
    GXSetTevOrder(GX_TEVSTAGE0, GX_TEXCOORD0, GX_TEXMAP0, GX_COLOR_NULL);
    GXSetTevSwapMode(GX_TEVSTAGE0, GX_TEV_SWAP0, GX_TEV_SWAP0);
    GXSetTevOp(GX_TEVSTAGE0, GX_REPLACE);
    if (packet.isLogo) {
        mRenderTarget = eRT_LogoStamping;
        Engine::setViewport(eViewport_LogoStamping);
        Engine::setProjection(eProjection_LogoStamping);
        GXSetBlendMode(GX_BM_LOGIC, GX_BL_ONE, GX_BL_ZERO, GX_LO_COPY);
        eSetAlphaTest(0);
        GXSetAlphaUpdate(GX_TRUE);
        StampQuad(w, h);
    } else {
        // The current paint shrunk to 128 x 128 and stretched back, one
        // pixel larger than the image: the strokes land on a softened copy.
        mRenderTarget = eRT_CarStamping;
        eSetBlendModeNone();
        Engine::setViewport(eViewport_CarBlur);
        Engine::setProjection(eProjection_Normalized);
        Engine::drawQuadNormalized(0, 0.0f);
        Engine::renderTexture(eRT_CarBlur).copyEFB();
        Engine::setViewport(eViewport_CarStamping);
        Engine::setProjection(eProjection_CarStamping);
        eSetTexture(Engine::renderTexture(eRT_CarBlur).mTexture, 0);
        StampQuad(w + 1.0f, h + 1.0f);
    }
    mBackgroundSet = true;
}

void LayerCarStamping::leaveLayer()
{
    ResetStampingSwaps();
    eSetBlendModeNone();
    eSetCulling(GX_CULL_NONE);
    GXSetNumIndStages(0);
    GXSetTevDirect(GX_TEVSTAGE0);
    GXSetTevDirect(GX_TEVSTAGE1);
    Engine::renderTexture(mRenderTarget).copyEFB();
    LayerSection("CarStamping", Profiler::eCategory_Cars);
}

}  // namespace Rendering
