// The object-lit world layers: pick-ups and smackable props lit by the sun
// with key and fill colours (pick-ups with a turning specular texture,
// props with the track's baked shadow), and flat-coloured indicators.
#include <cmath>

#include "core/hash/bStringHash.h"
#include "host/gx/MTX.h"
#include "render/ModelSubmission.h"
#include "render/Profiler.h"
#include "render/RenderEngine.h"
#include "render/RenderState.h"
#include "render/TexturePack.h"
#include "render/TexturePlatform.h"
#include "render/View.h"
#include "render/VisualLook.h"
#include "render/eMath.h"
#include "render/layers/LayerLighting.h"
#include "render/layers/LayerStages.h"
#include "render/layers/WorldLayers.h"

namespace Rendering {

namespace {

// Reads the three components afresh on each call, so the lighting set-ups follow the current look,
// while the key and fill colours stay as enterLayer took them.
bVector3 SunWorldPosition() { return bVector3(envVisLook.Sun0(), envVisLook.Sun1(), envVisLook.Sun2()); }

// Stage 0: fill to key by the sun's cosine; stage 1: times the diffuse.
void SunStages(bool diffuseAlpha)
{
    TevStage(GX_TEVSTAGE0, GX_TEXCOORD_NULL, GX_TEXMAP_NULL, GX_COLOR0A0);
    // With a raster value of 0.25 this gives 0.75 of C0 plus 0.25 of C1. The stage's alpha can
    // stay zero because stage 1 does not read it.
    GXSetTevColorIn(GX_TEVSTAGE0, GX_CC_C0, GX_CC_C1, GX_CC_RASC, GX_CC_ZERO);
    GXSetTevAlphaIn(GX_TEVSTAGE0, GX_CA_ZERO, GX_CA_ZERO, GX_CA_ZERO, GX_CA_ZERO);
    TevStage(GX_TEVSTAGE1, GX_TEXCOORD0, GX_TEXMAP0, GX_COLOR_NULL);
    GXSetTevColorIn(GX_TEVSTAGE1, GX_CC_ZERO, GX_CC_TEXC, GX_CC_CPREV, GX_CC_ZERO);
    // Pick-ups ask for the diffuse alpha because their third stage weights the specular texel with
    // it; smackables have no such stage and pass zero.
    GXSetTevAlphaIn(GX_TEVSTAGE1, GX_CA_ZERO, GX_CA_ZERO, GX_CA_ZERO, diffuseAlpha ? GX_CA_TEXA : GX_CA_ZERO);
}

}  // namespace

// ---- pick-ups

void LayerPickUp::enterLayer()
{
    mSunWorldPosition = SunWorldPosition();
    mColorKeyLight = Engine::colorFromTellux(envVisLook.KeyLightColour());
    mColorFillLight = Engine::colorFromTellux(envVisLook.FillLightColour());
    eSetTexture(GetTextureInfo(bStringHash("CAR_SPEC"), 1, 0), 3);
    // Maps a direction's x and y from -1..1 to 0..1: -1 gives 0, 0 gives 0.5 and 1 gives 1. The
    // last row makes the third coordinate 1, so the projective divide changes nothing.
    Mtx post = {{0.5f, 0.0f, 0.0f, 0.5f}, {0.0f, 0.5f, 0.0f, 0.5f}, {0.0f, 0.0f, 0.0f, 1.0f}};
    GXLoadTexMtxImm(post, GX_PTTEXMTX0, GX_MTX3x4);
    GXSetNumChans(1);
    GXSetNumTexGens(2);
    GXSetTexCoordGen2(GX_TEXCOORD0, GX_TG_MTX2x4, GX_TG_TEX0, GX_IDENTITY, GX_FALSE, GX_PTIDENTITY);
    // GX_TRUE normalises the turned normal before the post matrix, whose scale and offset expect
    // unit length. GX_TEXMTX1 is not loaded here but in lightingSetup, for each packet.
    GXSetTexCoordGen2(GX_TEXCOORD1, GX_TG_MTX3x4, GX_TG_NRM, GX_TEXMTX1, GX_TRUE, GX_PTTEXMTX0);
    GXSetNumTevStages(3);
    SunStages(true);
    // Stage 2: plus the specular texel by the diffuse alpha.
    TevStage(GX_TEVSTAGE2, GX_TEXCOORD1, GX_TEXMAP3, GX_COLOR_NULL);
    // A specular texel of 0.8 under a diffuse alpha of 0.5 adds 0.4 to the lit colour; where the
    // diffuse alpha is zero nothing is added.
    GXSetTevColorIn(GX_TEVSTAGE2, GX_CC_ZERO, GX_CC_TEXC, GX_CC_APREV, GX_CC_CPREV);
    GXSetTevAlphaIn(GX_TEVSTAGE2, GX_CA_ZERO, GX_CA_ZERO, GX_CA_ZERO, GX_CA_APREV);
}

// Runs per packet, since the view comes from the packet and the specular basis depends on the
// object's own matrix as well.
void LayerPickUp::lightingSetup(const PacketPickUp& packet, bVector3* sunViewPosition)
{
    const bMatrix4& worldView = packet.view->GetPlatInfo()->WorldViewMatrix;
    bMatrix4 objectView;
    // Object to world comes first, then world to view: the normals that the basis turns are still
    // in object space.
    eMulMatrix(&objectView, &packet.l2w, &worldView);
    *sunViewPosition = SunLighting(worldView, SunWorldPosition(), mColorFillLight, mColorKeyLight);
    // The specular texture's basis turns with the sun.
    Mtx m;
    SpecularBasis(*sunViewPosition, objectView, m);
    GXLoadTexMtxImm(m, GX_TEXMTX1, GX_MTX3x4);
}

void LayerPickUp::renderPacket(const PacketPickUp& packet)
{
    bVector3 sun;
    // Has to come before the draw, which uses the lighting and the texture matrix loaded here.
    lightingSetup(packet, &sun);
    packet.render(false, false, false);
}

void LayerPickUp::leaveLayer() { LayerSection("PickUp", Profiler::eCategory_World); }

// ---- smackables

void LayerSmackable::enterLayer()
{
    const auto& min = envVisLook.TrackShadowMin();
    const auto& max = envVisLook.TrackShadowMax();
    mTrackShadowMin = bVector2(min.x, min.y);
    mTrackShadowMax = bVector2(max.x, max.y);
    mSunWorldPosition = SunWorldPosition();
    mColorKeyLight = Engine::colorFromTellux(envVisLook.KeyLightColour());
    mColorFillLight = Engine::colorFromTellux(envVisLook.FillLightColour());
    mTextureShadow = GetTextureInfo(bStringHash(eVisualLookText(envVisLook.TrackShadowTexture())), 0, 0);
    // Stage 2 multiplies by whatever map 3 holds, so a failed lookup needs a replacement; a texel
    // of 1.0 leaves the lit colour as it is.
    if (mTextureShadow == nullptr) mTextureShadow = GetTextureInfo(bStringHash("WHITE"), 0, 0);
    eSetTexture(mTextureShadow, 3);
    // Built once per layer from the shadow's bounds; renderPacket then joins it to each prop's own
    // matrix.
    mScaleOffset = TrackShadowScaleOffset(mTrackShadowMin, mTrackShadowMax);
    GXSetNumTexGens(2);
    GXSetTexCoordGen2(GX_TEXCOORD0, GX_TG_MTX2x4, GX_TG_TEX0, GX_IDENTITY, GX_FALSE, GX_PTIDENTITY);
    // The coordinate is generated from the vertex position, so the props need no second texture
    // coordinate of their own.
    GXSetTexCoordGen2(GX_TEXCOORD1, GX_TG_MTX2x4, GX_TG_POS, GX_TEXMTX0, GX_FALSE, GX_PTIDENTITY);
    GXSetNumTevStages(3);
    SunStages(false);
    // Stage 2: darkened by the baked shadow.
    TevStage(GX_TEVSTAGE2, GX_TEXCOORD1, GX_TEXMAP3, GX_COLOR_NULL);
    GXSetTevColorIn(GX_TEVSTAGE2, GX_CC_ZERO, GX_CC_TEXC, GX_CC_CPREV, GX_CC_ZERO);
    GXSetTevAlphaIn(GX_TEVSTAGE2, GX_CA_ZERO, GX_CA_ZERO, GX_CA_ZERO, GX_CA_ZERO);
}

void LayerSmackable::enterView(unsigned int view)
{
    SelectPlayerView(view);
    lightingSetup(view);
}

void LayerSmackable::lightingSetup(unsigned int view)
{
    // View::Get counts the player views from 1, so view 0 reads entry 1. No object matrix goes in,
    // which lets one set-up serve the whole view.
    SunLighting(View::Get(int(view) + 1)->GetPlatInfo()->WorldViewMatrix, SunWorldPosition(), mColorFillLight,
                mColorKeyLight);
}

void LayerSmackable::renderPacket(const PacketSmackable& packet)
{
    bMatrix4 objectShadow;
    // Object to world, then world to shadow texture: the raw vertex position gives the shadow
    // coordinate, and the shade follows a prop that has been moved.
    eMulMatrix(&objectShadow, &packet.l2w, &mScaleOffset);
    Mtx m;
    eToGXMtx(objectShadow, m);
    GXLoadTexMtxImm(m, GX_TEXMTX0, GX_MTX2x4);
    packet.render(false, false, false);
}

void LayerSmackable::leaveLayer() { LayerSection("Smackable", Profiler::eCategory_World); }

// ---- indicators

void LayerIndicator::enterLayer()
{
    GXSetNumChans(0);
    GXSetNumTexGens(1);
    GXSetTexCoordGen2(GX_TEXCOORD0, GX_TG_MTX2x4, GX_TG_TEX0, GX_IDENTITY, GX_FALSE, GX_PTIDENTITY);
    GXSetNumTevStages(1);
    TevStage(GX_TEVSTAGE0, GX_TEXCOORD0, GX_TEXMAP0, GX_COLOR_NULL);
    // The texel is multiplied by register 0, which renderPacket fills; no vertex colour takes
    // part, hence the zero channels above.
    GXSetTevColorIn(GX_TEVSTAGE0, GX_CC_ZERO, GX_CC_TEXC, GX_CC_C0, GX_CC_ZERO);
    GXSetTevAlphaIn(GX_TEVSTAGE0, GX_CA_ZERO, GX_CA_TEXA, GX_CA_A0, GX_CA_ZERO);
    eSetBlendModeSrcInvSrc();
    eSetAlphaTest(1);
    eSetAlphaRef(20);
    // Markers never hide each other: they blend in the order they were drawn.
    eSetZBuffering(1, 0);
}

void LayerIndicator::renderPacket(const PacketIndicator& packet)
{
    // The register keeps its value between draws, so it is written for each packet before the
    // geometry goes out.
    GXSetTevColor(GX_TEVREG0, packet.color);
    packet.render(false, true, false);
}

void LayerIndicator::leaveLayer() { LayerSection("Indicator", Profiler::eCategory_World); }

}  // namespace Rendering
