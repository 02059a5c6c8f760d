// The sky dome, and the effect layers over the world: the sun sprite with
// its visibility measurement, light flares and particle lists.
#include <algorithm>

#include "core/Korb.hpp"
#include "host/gx/GX.h"
#include "host/os/OSReport.h"
#include "main/GameFlowManager.h"
#include "render/ModelSubmission.h"
#include "render/Profiler.h"
#include "render/RenderEngine.h"
#include "render/RenderState.h"
#include "render/RenderTexture.h"
#include "render/TexturePlatform.h"
#include "render/View.h"
#include "render/VtxAttrMan.h"
#include "render/layers/LayerStages.h"
#include "render/layers/WorldLayers.h"

namespace Rendering {

// Smoothed share of the sun that is unhidden, 0 to 1, one entry per player view.
// LayerSun::enterView updates it from its own last value, so it carries over between frames.
float SunVisibility[4] = {};
// Pixel position of the sun in each player view; enterView treats a z that truncates to 0 or less
// as a sun behind the viewer.
bVector3 SunScreenPosition[4];

namespace {

constexpr u16 kSunVertexFormat = 0x0800;
constexpr u16 kColouredVertexFormat = 0x0a00;
constexpr float kVisibleEase = 0.15f;
constexpr float kBehindEase = 0.5f;
// A tile is 4 by 4 texels of four bytes, stored as two halves of 32 bytes with two bytes of each
// texel in either half.
constexpr unsigned int kTexelsPerTile = 16;
constexpr unsigned int kTileHalfBytes = 32;

// Additive over the world without hiding it: depth tested, not written.
void AdditiveSetUp()
{
    // The depth comparison is done after texturing rather than before it.
    GXSetZCompLoc(GX_FALSE);
    GXSetZMode(GX_TRUE, GX_LEQUAL, GX_FALSE);
    // The source is scaled by its alpha and the target kept whole: 0.6 at alpha 0.5 over 0.3 gives
    // 0.6. Overlapping sprites therefore only brighten.
    GXSetBlendMode(GX_BM_BLEND, GX_BL_SRCALPHA, GX_BL_ONE, GX_LO_NOOP);
    GXSetAlphaCompare(GX_ALWAYS, 0, GX_AOP_AND, GX_ALWAYS, 0);
    GXSetNumChans(1);
    // Lighting is off and the material comes from the vertex, so the vertex colour and alpha reach
    // the stage unchanged.
    GXSetChanCtrl(GX_COLOR0A0, GX_FALSE, GX_SRC_VTX, GX_SRC_VTX, 0, GX_DF_NONE, GX_AF_NONE);
    GXSetNumTexGens(1);
    GXSetTexCoordGen2(GX_TEXCOORD0, GX_TG_MTX2x4, GX_TG_TEX0, GX_IDENTITY, GX_FALSE, GX_PTIDENTITY);
    GXSetNumTevStages(1);
    TevStage(GX_TEVSTAGE0, GX_TEXCOORD0, GX_TEXMAP0, GX_COLOR0A0);
}

// Texture times vertex colour, doubled (flares and particles).
void VertexColourStage()
{
    GXSetTevColorIn(GX_TEVSTAGE0, GX_CC_ZERO, GX_CC_TEXC, GX_CC_RASC, GX_CC_ZERO);
    GXSetTevAlphaIn(GX_TEVSTAGE0, GX_CA_ZERO, GX_CA_TEXA, GX_CA_RASA, GX_CA_ZERO);
    // A texel of 0.5 times a vertex colour of 0.5 gives 0.25, doubled to 0.5: half intensity is
    // neutral, and brighter vertices can lift the texel up to the clamp at 1. This must follow
    // TevStage, which sets the scale back to 1.
    GXSetTevColorOp(GX_TEVSTAGE0, GX_TEV_ADD, GX_TB_ZERO, GX_CS_SCALE_2, GX_TRUE, GX_TEVPREV);
    GXSetTevAlphaOp(GX_TEVSTAGE0, GX_TEV_ADD, GX_TB_ZERO, GX_CS_SCALE_2, GX_TRUE, GX_TEVPREV);
}

// World-space vertices in a player view.
void WorldSpaceView(unsigned int view)
{
    Mtx worldView;
    // The vertices are already in world space, so the view's matrix alone serves as position
    // matrix for the whole view.
    eToGXMtx(View::Get(int(view) + 1)->GetPlatInfo()->WorldViewMatrix, worldView);
    GXLoadPosMtxImm(worldView, GX_PNMTX0);
    SelectPlayerView(view);
}

}  // namespace

// Centres the copy rectangle on the sun, then keeps it inside the viewport. With a 640 wide
// viewport at 0 and a width of 32, a sun at 101.7 becomes 100 and left 84; a sun at 635 gives 618,
// pulled back to 608.
void SunCopyOrigin(float sunX, float sunY, const Viewport& vp, int width, int height, int* left, int* top)
{
    const int evenX = int(sunX) & ~1, evenY = int(sunY) & ~1;
    int l = std::max(int(vp.x), evenX - width / 2);
    int t = std::max(int(vp.y), evenY - height / 2);
    // The far edge is applied last and so wins: a viewport smaller than the rectangle gives an
    // origin before the viewport's own, possibly negative.
    l = std::min(l, int(vp.x + vp.w) - width);
    t = std::min(t, int(vp.y + vp.h) - height);
    *left = l;
    *top = t;
}

// Moves the share k of the way to the target. From 0 towards 1 with k 0.15 it gives 0.15, then
// 0.2775; from 1 towards 0 with k 0.5 it gives 0.5, then 0.25.
float SunVisibilityStep(float old, float target, float k)
{
    return std::clamp((1.0f - k) * old + k * target, 0.0f, 1.0f);
}

int CountClearDepthTexels(const u8* data, unsigned int dataSize, int width, int height)
{
    const unsigned int tileCount = unsigned(width * height) / kTexelsPerTile;
    const unsigned int tileDataSize = kTileHalfBytes;
    // For 32 by 32 texels: 1024 / 16 is 64 tiles, and 64 * 32 * 2 is 4096 bytes. The loop below
    // trusts this size when it steps through the data.
    bAssertMsg(dataSize == (tileCount * tileDataSize * 2), "rt->getDataSize() == (tileCount * tileDataSize * 2)");
    int clear = 0;
    for (unsigned int tile = 0; tile < tileCount; ++tile) {
        const u8* high = data + tile * 2 * tileDataSize;
        const u8* low = high + tileDataSize;
        for (unsigned int texel = 0; texel < kTexelsPerTile; ++texel) {
            // A texel counts only when all four of its bytes are 0xff, the farthest 24-bit depth;
            // anything nearer drawn over it makes it fail.
            const bool far = high[2 * texel] == 0xff && high[2 * texel + 1] == 0xff && low[2 * texel] == 0xff &&
                             low[2 * texel + 1] == 0xff;
            if (far) ++clear;
        }
    }
    return clear;
}

// ---- sky

void LayerSky::enterLayer()
{
    // The sky is depth tested but leaves no depth behind, so it cannot hide what is drawn after
    // it.
    GXSetZMode(GX_TRUE, GX_LEQUAL, GX_FALSE);
    GXSetNumChans(0);
    GXSetNumTexGens(1);
    GXSetTexCoordGen2(GX_TEXCOORD0, GX_TG_MTX2x4, GX_TG_TEX0, GX_IDENTITY, GX_FALSE, GX_PTIDENTITY);
    GXSetNumTevStages(1);
    TextureStage(GX_TEVSTAGE0, GX_TEXCOORD0, GX_TEXMAP0);
}
void LayerSky::leaveLayer() { LayerSection("Sky", Profiler::eCategory_World); }
void LayerSky::renderPacket(const PacketSky& packet) { packet.render(false, true, false); }

// ---- sun

void LayerSun::enterLayer()
{
    AdditiveSetUp();
    GXSetTevColorIn(GX_TEVSTAGE0, GX_CC_ZERO, GX_CC_TEXC, GX_CC_C0, GX_CC_ZERO);
    GXSetTevAlphaIn(GX_TEVSTAGE0, GX_CA_ZERO, GX_CA_TEXA, GX_CA_A0, GX_CA_ZERO);
    GXSetTevColorOp(GX_TEVSTAGE0, GX_TEV_ADD, GX_TB_ZERO, GX_CS_SCALE_1, GX_TRUE, GX_TEVPREV);
    GXSetTevAlphaOp(GX_TEVSTAGE0, GX_TEV_ADD, GX_TB_ZERO, GX_CS_SCALE_1, GX_TRUE, GX_TEVPREV);
    VtxAttrMan::instance()->setCurrent(kSunVertexFormat);
}

void LayerSun::enterView(unsigned int view)
{
    Engine::setViewport(int(eViewport_Player1 + view));
    Engine::setProjection(int(eProjection_Player1Ortho + view));
    // With the orthographic projection and an identity matrix, the packet's corners are used
    // directly as view positions.
    GXLoadPosMtxImm(Engine::get()->mIdentity, GX_PNMTX0);
    RenderTexture& rt = Engine::renderTexture(int(eRT_SunVisibilityP1) + int(view));
    const int w = rt.mTextureW, h = rt.mTextureH;
    const Viewport& vp = Engine::viewport(int(eViewport_Player1 + view));
    const bVector3& sun = SunScreenPosition[view];
    int left = 0, top = 0;
    SunCopyOrigin(sun.x, sun.y, vp, w, h, &left, &top);
    // Clamped before the cast, because a negative origin such as -8 would wrap to 65528 as a u16.
    rt.setSrc(u16(std::max(left, 0)), u16(std::max(top, 0)), u16(w), u16(h));
    rt.copyEFB();
    // Outside racing the copy is still made, but the visibility keeps its last value.
    if (TheGameFlowManager.GetState() != GAMEFLOW_STATE_RACING) return;
    float target = 0.0f, k = kBehindEase;
    // A sun behind the viewer skips the count and fades to 0 at the quicker rate.
    if (int(sun.z) > 0) {
        // The graphics processor writes the copy to main memory past the CPU's cache; without this
        // the count could read stale lines.
        DCInvalidateRange(rt.mBuffer, rt.mSize);
        const int clear = CountClearDepthTexels(static_cast<const u8*>(rt.mBuffer), rt.mSize, w, h);
        // 256 clear texels out of 1024 give a target of 0.25.
        target = float(clear) / float(w * h);
        k = kVisibleEase;
    }
    SunVisibility[view] = SunVisibilityStep(SunVisibility[view], target, k);
}

void LayerSun::renderPacket(const PacketSun& packet)
{
    if (packet.texture == nullptr) return;
    eSetTexture(packet.texture, 0);
    packet.render();
}

void LayerSun::leaveLayer() { LayerSection("Sun", Profiler::eCategory_FX); }

void PacketSun::render() const
{
    GXSetTevColor(GX_TEVREG0, color);
    // The corners run round the quad, so pos[0] to pos[3] must go round in the same order or the
    // picture twists.
    static const float kUV[4][2] = {{0.0f, 0.0f}, {1.0f, 0.0f}, {1.0f, 1.0f}, {0.0f, 1.0f}};
    GXBegin(GX_QUADS, GX_VTXFMT0, 4);
    for (int i = 0; i < 4; ++i) {
        GXPosition3f32(pos[i].x, pos[i].y, 0.0f);
        GXTexCoord2f32(kUV[i][0], kUV[i][1]);
    }
    GXEnd();
}

// ---- light flares

void LayerLightFlare::enterLayer()
{
    AdditiveSetUp();
    // Needs AdditiveSetUp before it, whose TevStage call would otherwise undo the doubling.
    VertexColourStage();
    VtxAttrMan::instance()->setCurrent(kColouredVertexFormat);
}
void LayerLightFlare::enterView(unsigned int view) { WorldSpaceView(view); }
void LayerLightFlare::renderPacket(const PacketLightFlare& packet)
{
    if (packet.texture == nullptr) return;
    eSetTexture(packet.texture, 0);
    packet.render();
}
void LayerLightFlare::leaveLayer() { LayerSection("LightFlares", Profiler::eCategory_FX); }

void PacketLightFlare::render() const
{
    GXBegin(GX_QUADS, GX_VTXFMT0, 4);
    for (int i = 0; i < 4; ++i) {
        // Position, colour, then texture coordinate: the order and number of these writes must
        // match the vertex format set in enterLayer.
        GXPosition3f32(poly.Vertices[i].x, poly.Vertices[i].y, poly.Vertices[i].z);
        GXColor1u32(poly.Colours[i]);
        GXTexCoord2f32(poly.UVs[i][0], poly.UVs[i][1]);
    }
    GXEnd();
}

// ---- particles

void LayerParticle::enterLayer()
{
    // Both faces are drawn, so the winding of the quads in a list does not matter.
    eSetCulling(GX_CULL_NONE);
    GXSetNumChans(1);
    GXSetChanCtrl(GX_COLOR0A0, GX_FALSE, GX_SRC_VTX, GX_SRC_VTX, 0, GX_DF_NONE, GX_AF_NONE);
    GXSetNumTexGens(1);
    GXSetTexCoordGen2(GX_TEXCOORD0, GX_TG_MTX2x4, GX_TG_TEX0, GX_IDENTITY, GX_FALSE, GX_PTIDENTITY);
    GXSetNumTevStages(1);
    TevStage(GX_TEVSTAGE0, GX_TEXCOORD0, GX_TEXMAP0, GX_COLOR0A0);
    VertexColourStage();
    VtxAttrMan::instance()->setCurrent(kColouredVertexFormat);
}
void LayerParticle::enterView(unsigned int view) { WorldSpaceView(view); }
void LayerParticle::renderPacket(const PacketParticle& packet)
{
    if (packet.texture == nullptr) return;
    eSetTexture(packet.texture, 0);
    // Blending is chosen per packet from its texture, unlike the flares, which share one additive
    // mode.
    eSetBlendMode(packet.texture, 0);
    // An empty list draws nothing. The vertices in a list have to be laid out in the format that
    // enterLayer made current.
    if (packet.mDisplayListData != nullptr && packet.mDisplayListSize != 0)
        GXCallDisplayList(packet.mDisplayListData, packet.mDisplayListSize);
}
void LayerParticle::leaveLayer() { LayerSection("Particles", Profiler::eCategory_FX); }

}  // namespace Rendering
