// The anti-aliasing and front-end anti-aliasing layers.
#include "render/layers/LayersAntiAliasing.h"

#include <cstring>

#include "host/gx/GX.h"
#include "platform/input/KeyboardManager.h"
#include "render/RenderEngine.h"
#include "render/RenderTexture.h"
#include "render/View.h"
#include "render/VtxAttrMan.h"
#include "render/layers/LayerStages.h"

namespace Rendering {

namespace {

// Smooths edges in two separate ways. The first layer copies the frame buffer once on entry, then
// for each packet compares every pixel with a shifted one in four TEV stages and uses the
// difference as the blend alpha of the blurred screen. It only reads the blur texture, which must
// be filled before the layer runs. The second layer stacks two render textures, one above the
// other, to cover the full screen. Both draw quads in the normalized projection with the same
// vertex format.
constexpr u16 kQuadVertexFormat = 0x0800;

// Builds an identity matrix with an offset in its last column. The size is that of Mtx because m,
// as a parameter, is only a pointer.
void Translation(Mtx m, float s, float t)
{
    std::memset(m, 0, sizeof(Mtx));
    m[0][0] = m[1][1] = m[2][2] = 1.0f;
    m[0][3] = s;
    m[1][3] = t;
}

}  // namespace

// The key handler is registered without an object, so changeEdge and the flag it flips are static.
LayerAntiAliasing::LayerAntiAliasing()
{
    KeyboardManager::AddFunction(KeyboardManager::eKey_8, "Edge", changeEdge, KeyboardManager::eKeyboardMode_Rendering);
}

bool LayerAntiAliasing::changeEdge()
{
    mShowEdge = !mShowEdge;
    return mShowEdge;
}

void LayerAntiAliasing::enterLayer()
{
    // Taken each frame: the engine's textures are remade when the engine restarts.
    mRTI8 = &Engine::renderTexture(eRT_ScreenI8);
    mRTBlur = &Engine::renderTexture(eRT_ScreenBlur);
    GXSetZCompLoc(GX_TRUE);
    GXSetZMode(GX_TRUE, GX_ALWAYS, GX_FALSE);
    GXSetBlendMode(GX_BM_BLEND, GX_BL_SRCALPHA, GX_BL_INVSRCALPHA, GX_LO_COPY);
    GXSetAlphaCompare(GX_ALWAYS, 0, GX_AOP_AND, GX_ALWAYS, 0);
    // Copied once, before any quad is blended, so each view compares the picture as it stood on
    // entry. A copy per packet would pick up the blending of earlier ones.
    mRTI8->copyEFB();
    VtxAttrMan::instance()->setCurrent(kQuadVertexFormat);
    Engine::setProjection(eProjection_Normalized);
    IdentityPosition();
}

void LayerAntiAliasing::leaveLayer() { LayerSection("AntiAliasing", Profiler::eCategory_PostFX); }

void LayerAntiAliasing::enterView(unsigned int view) { Engine::setViewport(int(view) + 1); }

void LayerAntiAliasing::renderPacket(const PacketAntiAliasing& packet)
{
    const Viewport& vp = Engine::viewport(packet.viewport);
    // An empty viewport has nothing to smooth and would make the divisions below divide by zero.
    if (vp.w <= 0.0f || vp.h <= 0.0f) return;
    Mtx shift;
    // The offsets are in pixels and texture coordinates run from 0 to 1: an mOffsetY of 1 in a
    // viewport 400 high gives 0.0025.
    Translation(shift, mOffsetX / vp.w, mOffsetY / vp.h);
    GXLoadTexMtxImm(shift, GX_TEXMTX0, GX_MTX2x4);
    GXSetNumTexGens(2);
    GXSetTexCoordGen(GX_TEXCOORD0, GX_TG_MTX2x4, GX_TG_TEX0, GX_IDENTITY);
    GXSetTexCoordGen(GX_TEXCOORD1, GX_TG_MTX2x4, GX_TG_TEX0, GX_TEXMTX0);
    GXSetNumChans(0);
    const int stages = mShowEdge ? 5 : 4;
    GXSetNumTevStages(u8(stages));
    // Only the edge view's stage 4 reads the constant, as its alpha of 1.
    for (int s = 0; s < stages; ++s) GXSetTevKAlphaSel(GXTevStageID(s), GX_TEV_KASEL_1);

    // Stage 0: l, the luminance here, into the previous alpha.
    TevStage(GX_TEVSTAGE0, GX_TEXCOORD0, GX_TEXMAP0, GX_COLOR_NULL);
    GXSetTevColorIn(GX_TEVSTAGE0, GX_CC_ZERO, GX_CC_ZERO, GX_CC_ZERO, GX_CC_ZERO);
    GXSetTevAlphaIn(GX_TEVSTAGE0, GX_CA_ZERO, GX_CA_ZERO, GX_CA_ZERO, GX_CA_TEXA);
    // Stage 1: register 2 alpha = 4 (l' - l), l' the luminance below.
    TevStage(GX_TEVSTAGE1, GX_TEXCOORD1, GX_TEXMAP0, GX_COLOR_NULL);
    GXSetTevColorIn(GX_TEVSTAGE1, GX_CC_ZERO, GX_CC_ZERO, GX_CC_ZERO, GX_CC_CPREV);
    GXSetTevAlphaIn(GX_TEVSTAGE1, GX_CA_APREV, GX_CA_ZERO, GX_CA_ZERO, GX_CA_TEXA);
    // Written to register 2 and not the previous one, so that l is still in the previous alpha
    // when stage 2 needs it.
    GXSetTevColorOp(GX_TEVSTAGE1, GX_TEV_ADD, GX_TB_ZERO, GX_CS_SCALE_1, GX_TRUE, GX_TEVREG2);
    // The clamp turns a negative difference into 0, which is why stage 2 subtracts the other way
    // round: at most one of the two results is above 0.
    GXSetTevAlphaOp(GX_TEVSTAGE1, GX_TEV_SUB, GX_TB_ZERO, mScale1, GX_TRUE, GX_TEVREG2);
    // Stage 2: register 1 alpha = 4 (l - l').
    TevStage(GX_TEVSTAGE2, GX_TEXCOORD1, GX_TEXMAP0, GX_COLOR_NULL);
    GXSetTevColorIn(GX_TEVSTAGE2, GX_CC_ZERO, GX_CC_ZERO, GX_CC_ZERO, GX_CC_CPREV);
    GXSetTevAlphaIn(GX_TEVSTAGE2, GX_CA_TEXA, GX_CA_ZERO, GX_CA_ZERO, GX_CA_APREV);
    GXSetTevColorOp(GX_TEVSTAGE2, GX_TEV_ADD, GX_TB_ZERO, GX_CS_SCALE_1, GX_TRUE, GX_TEVREG1);
    GXSetTevAlphaOp(GX_TEVSTAGE2, GX_TEV_SUB, GX_TB_ZERO, mScale1, GX_TRUE, GX_TEVREG1);
    // Stage 3: the blurred screen, blended in by 2 (both edge strengths).
    TevStage(GX_TEVSTAGE3, GX_TEXCOORD0, GX_TEXMAP1, GX_COLOR_NULL);
    GXSetTevColorIn(GX_TEVSTAGE3, GX_CC_ZERO, GX_CC_ZERO, GX_CC_ZERO, GX_CC_TEXC);
    GXSetTevAlphaIn(GX_TEVSTAGE3, GX_CA_A2, GX_CA_ZERO, GX_CA_ZERO, GX_CA_A1);
    // For l = 100 and l' = 110 stage 1 gives 40 and stage 2 gives 0, so the alpha is 80 and about
    // 31% of the blurred picture goes in. From a step of 32 on, the sum saturates and the pixel is
    // wholly blurred.
    GXSetTevAlphaOp(GX_TEVSTAGE3, GX_TEV_ADD, GX_TB_ZERO, mScale2, GX_TRUE, GX_TEVPREV);
    if (mShowEdge) {
        // The edge mask as grey, drawn over everything.
        TevStage(GX_TEVSTAGE4, GX_TEXCOORD_NULL, GX_TEXMAP_NULL, GX_COLOR_NULL);
        GXSetTevColorIn(GX_TEVSTAGE4, GX_CC_ZERO, GX_CC_ZERO, GX_CC_ZERO, GX_CC_APREV);
        // An alpha of 1 makes the blend replace the picture, so the mask shows unmixed.
        GXSetTevAlphaIn(GX_TEVSTAGE4, GX_CA_ZERO, GX_CA_ZERO, GX_CA_ZERO, GX_CA_KONST);
    }

    GXLoadTexObj(&mRTI8->mTexObj, GX_TEXMAP0);
    GXLoadTexObj(&mRTBlur->mTexObj, GX_TEXMAP1);
    ViewportQuad(vp, 0.0f, 0.0f, 1.0f, 1.0f);
}

// Both tiles are drawn with this one state, a plain copy of the texel's colour; renderPacket only
// changes the texture in map 0.
void LayerFEAA::enterLayer()
{
    GXSetNumChans(0);
    GXSetNumTexGens(1);
    GXSetTexCoordGen(GX_TEXCOORD0, GX_TG_MTX2x4, GX_TG_TEX0, GX_IDENTITY);
    GXSetNumTevStages(1);
    TevStage(GX_TEVSTAGE0, GX_TEXCOORD0, GX_TEXMAP0, GX_COLOR_NULL);
    GXSetTevColorIn(GX_TEVSTAGE0, GX_CC_ZERO, GX_CC_ZERO, GX_CC_ZERO, GX_CC_TEXC);
    GXSetTevAlphaIn(GX_TEVSTAGE0, GX_CA_ZERO, GX_CA_ZERO, GX_CA_ZERO, GX_CA_ZERO);
    VtxAttrMan::instance()->setCurrent(kQuadVertexFormat);
}

void LayerFEAA::leaveLayer() { LayerSection("FEAA", Profiler::eCategory_FE); }

void LayerFEAA::enterView(unsigned int)
{
    Engine::setViewport(eViewport_FullScreen);
    Engine::setProjection(eProjection_Normalized);
    IdentityPosition();
}

// The first texture fills the top half and the second the bottom half, each over its full 0 to 1
// range. This matches the 1 x 2 tiles that getNumRectX and getNumRectY report.
void LayerFEAA::renderPacket(const PacketFEAA&)
{
    GXLoadTexObj(&Engine::renderTexture(eRT_FEAA1).mTexObj, GX_TEXMAP0);
    drawQuad(0.0f, 0.0f, 1.0f, 0.5f);
    GXLoadTexObj(&Engine::renderTexture(eRT_FEAA2).mTexObj, GX_TEXMAP0);
    drawQuad(0.0f, 0.5f, 1.0f, 0.5f);
}

// Turns a position and size into the two corners: (0, 0.5, 1, 0.5) runs from (0, 0.5) to (1, 1).
void LayerFEAA::drawQuad(float x, float y, float w, float h) const { TexturedQuad(x, y, x + w, y + h, 0, 0, 1, 1); }

}  // namespace Rendering
