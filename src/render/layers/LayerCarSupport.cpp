// The layers around the car: its shadow into the player's shadow map, the
// contact patch under it, and the reflection map from the blurred screen.
#include <cstring>

#include "core/hash/bStringHash.h"
#include "host/gx/MTX.h"
#include "render/RenderEngine.h"
#include "render/RenderState.h"
#include "render/RenderTexture.h"
#include "render/TexturePack.h"
#include "render/TexturePlatform.h"
#include "render/VideoOutput.h"
#include "render/View.h"
#include "render/VisualLook.h"
#include "render/VtxAttrMan.h"
#include "render/ModelSubmission.h"
#include "render/eMath.h"
#include "render/layers/CarLayerHelpers.h"
#include "render/layers/CarLayers.h"
#include "render/layers/LayerLighting.h"
#include "render/layers/LayerStages.h"

namespace Rendering {

namespace {

constexpr u16 kPosTexFormat = 0x800;  // position and one texture coordinate pair, as floats

// The contact shadow intensity, read by its place in the look's layout.
constexpr unsigned int kLookContactShadowIntensity = 1516;

// Reads a T at a byte offset into the look's layout. Nothing checks the offset or the type, so
// both must match how the layout is laid out. With no layout the caller gets its fallback.
template <typename T>
T LookField(unsigned int offset, T fallback)
{
    const auto* layout = static_cast<const unsigned char*>(envVisLook.GetLayoutPointer());
    if (layout == nullptr) return fallback;
    T value;
    // Copied byte by byte, so the offset need not be aligned for T.
    std::memcpy(&value, layout + offset, sizeof(T));
    return value;
}



}  // namespace

// ---- car shadow

void LayerCarShadow::enterLayer()
{
    GXSetNumChans(0);
    GXSetNumTexGens(1);
    // The texture coordinate comes from the vertex position before it is transformed, so TEXMTX0
    // has to carry model space all the way into the track's shadow texture. renderPacket() loads
    // that matrix for each part.
    GXSetTexCoordGen2(GX_TEXCOORD0, GX_TG_MTX2x4, GX_TG_POS, GX_TEXMTX0, GX_FALSE, GX_PTIDENTITY);
    GXSetNumTevStages(1);
    TevStage(GX_TEVSTAGE0, GX_TEXCOORD0, GX_TEXMAP0, GX_COLOR_NULL);
    // Output colour is register 0 times the track shadow texel, so a car adds nothing where that
    // texel is black.
    GXSetTevColorIn(GX_TEVSTAGE0, GX_CC_ZERO, GX_CC_C0, GX_CC_TEXC, GX_CC_ZERO);
    GXSetTevAlphaIn(GX_TEVSTAGE0, GX_CA_ZERO, GX_CA_ZERO, GX_CA_ZERO, GX_CA_ZERO);
    eSetCulling(GX_CULL_FRONT);
    // The shadow is drawn with the track's shadow texture: the look names one
    // texture for both.
    if (TextureInfo* world = GetTextureInfo(bStringHash(eVisualLookText(envVisLook.TrackShadowTexture())), 1, 0))
        CarBind(world, 0);
    const auto& min = envVisLook.TrackShadowMin();
    const auto& max = envVisLook.TrackShadowMax();
    mMatScaleOffset = TrackShadowScaleOffset(bVector2(min.x, min.y), bVector2(max.x, max.y));
    const GXColor shadow = Engine::colorFromTellux(envVisLook.CarShadowColour());
    // Kept inverted, so that fading can simply scale towards 0. A look red of 55 is held as 200,
    // and an alphaFade of 51 (0.2) then draws it as 40.
    mCarShadowColor = GXColor{u8(255 - shadow.r), u8(255 - shadow.g), u8(255 - shadow.b), shadow.a};
}

// The viewport is the same for each view while the projection is chosen by adding the view number.
// The ShadowMap projections must therefore stay consecutive in their enum, as must the ShadowMap
// targets used in leaveView().
void LayerCarShadow::enterView(unsigned int view)
{
    Engine::setViewport(eViewport_ShadowMap);
    Engine::setProjection(int(eProjection_ShadowMapP1) + int(view));
}

void LayerCarShadow::renderPacket(const PacketCarPart& packet)
{
    const float fade = packet.carRenderParams.alphaFade / 255.0f;
    const GXColor c = mCarShadowColor;
    GXSetTevColor(GX_TEVREG0, GXColor{u8(c.r * fade), u8(c.g * fade), u8(c.b * fade), c.a});
    bMatrix4 toShadow;
    // Local to world first, then world to shadow texture. Swapping the operands would apply the
    // scale and offset in the car's own space.
    eMulMatrix(&toShadow, &packet.localToWorld, &mMatScaleOffset);
    Mtx m;
    eToGXMtx(toShadow, m);
    GXLoadTexMtxImm(m, GX_TEXMTX0, GX_MTX2x4);
    packet.render();
}

// The parts of a view gather in the frame buffer and are copied out once, after the last of them.
// The copy has to happen before the next view draws through the same viewport.
void LayerCarShadow::leaveView(unsigned int view)
{
    Engine::renderTexture(int(eRT_ShadowMapP1) + int(view)).copyEFB();
}

void LayerCarShadow::leaveLayer()
{
    // enterLayer() culls front faces, and that must not carry over into the next layer.
    eSetCulling(GX_CULL_NONE);
    LayerSection("CarShadow", Profiler::eCategory_Shadow);
}

// ---- contact shadow

void LayerCarContactShadow::enterLayer()
{
    mIntensity = LookField(kLookContactShadowIntensity, 1.0f);
    GXSetNumChans(0);
    GXSetNumTevStages(1);
    TevStage(GX_TEVSTAGE0, GX_TEXCOORD0, GX_TEXMAP0, GX_COLOR_NULL);
    GXSetNumTexGens(1);
    CarModelCoord(GX_TEXCOORD0);
    GXSetTevColorIn(GX_TEVSTAGE0, GX_CC_ZERO, GX_CC_ZERO, GX_CC_ZERO, GX_CC_ZERO);
    // Alpha is texel alpha times register 0 alpha, doubled by the scale below and clamped. A
    // register value of about 128 thus gives the texture's own alpha, and higher values darken it
    // until it saturates. The colour is black throughout.
    GXSetTevAlphaIn(GX_TEVSTAGE0, GX_CA_ZERO, GX_CA_TEXA, GX_CA_A0, GX_CA_ZERO);
    GXSetTevAlphaOp(GX_TEVSTAGE0, GX_TEV_ADD, GX_TB_ZERO, GX_CS_SCALE_2, GX_TRUE, GX_TEVPREV);
    VtxAttrMan::instance()->setCurrent(kPosTexFormat);
    eSetBlendModeSrcInvSrc();
    // Tested against depth but not written, so the patch is hidden by nearer surfaces without
    // hiding anything drawn after it.
    GXSetZMode(GX_TRUE, GX_LEQUAL, GX_FALSE);
    GXSetZCompLoc(GX_FALSE);
}

void LayerCarContactShadow::renderPacket(const PacketCarContactShadow& packet)
{
    CarBind(packet.texture, 0);
    GXLoadPosMtxImm(packet.modelViewMtx, GX_PNMTX0);
    GXSetTevColor(GX_TEVREG0, GXColor{0, 0, 0, CarByte(packet.alpha * mIntensity)});
    // The patch is a grid of 3 x 3 points stored row by row, drawn as two bands. Band r joins rows
    // r and r + 1, so the middle row's bad points count for both bands. Counts of 1 and 1 still
    // draw, while 1 and 2 skip the band.
    for (int r = 0; r < 2; ++r) {
        // Too many unusable points between two rows: that band is left out.
        if (packet.badPoints[r] + packet.badPoints[r + 1] >= 3) continue;
        GXBegin(GX_TRIANGLESTRIP, GX_VTXFMT0, 6);
        for (int i = 0; i < 3; ++i) {
            // The strip alternates between the lower and upper row: band 0 sends points 3, 0, 4,
            // 1, 5, 2. That makes the six vertices announced to GXBegin(), and the two numbers
            // must change together.
            for (int p : {3 * (r + 1) + i, 3 * r + i}) {
                GXPosition3f32(packet.pos[p].x, packet.pos[p].y, packet.pos[p].z);
                GXTexCoord2f32(packet.uvs[p].x, packet.uvs[p].y);
            }
        }
        GXEnd();
    }
}

void LayerCarContactShadow::leaveLayer()
{
    // Puts back the early depth test that enterLayer() turned off.
    GXSetZCompLoc(GX_TRUE);
    LayerSection("CarContactShadow", Profiler::eCategory_Shadow);
}

// ---- reflection

void LayerCarReflection::enterLayer()
{
    GXSetNumChans(0);
    Engine::setViewport(eViewport_CarReflection);
    Engine::setProjection(eProjection_Normalized);
    // With an identity position matrix and the normalized projection, vertices are given directly
    // as 0 to 1 across the reflection viewport.
    GXLoadPosMtxImm(Engine::get()->mIdentity, GX_PNMTX0);
}

void LayerCarReflection::renderPacket(const PacketCarReflection& packet)
{
    const Viewport& vp = Engine::viewport(int(eViewport_Player1) + packet.playerId);
    const float W = float(VideoOutput::efbSizeX()), H = float(VideoOutput::efbSizeY());
    // The player's viewport as fractions of the frame buffer, used as texture coordinates so that
    // each player reflects only their own part of the screen. In a 640 x 480 buffer, a lower half
    // at y 240 with height 240 gives top 0.5 and bottom 1.
    const float left = vp.x / W, top = vp.y / H, right = (vp.x + vp.w) / W, bottom = (vp.y + vp.h) / H;
    GXSetNumTexGens(1);
    CarModelCoord(GX_TEXCOORD0);
    GXSetNumTevStages(1);
    TevStage(GX_TEVSTAGE0, GX_TEXCOORD0, GX_TEXMAP0, GX_COLOR_NULL);
    GXSetTevColorIn(GX_TEVSTAGE0, GX_CC_ZERO, GX_CC_ZERO, GX_CC_ZERO, GX_CC_TEXC);
    GXSetTevAlphaIn(GX_TEVSTAGE0, GX_CA_ZERO, GX_CA_ZERO, GX_CA_ZERO, GX_CA_ZERO);
    GXLoadTexObj(&Engine::renderTexture(eRT_ScreenBlur).mTexObj, GX_TEXMAP0);
    VtxAttrMan::instance()->setCurrent(kPosTexFormat);
    GXBegin(GX_QUADS, GX_VTXFMT0, 4);
    GXPosition3f32(0.0f, 0.0f, 0.0f);
    GXTexCoord2f32(left, top);
    GXPosition3f32(0.0f, 1.0f, 0.0f);
    GXTexCoord2f32(left, bottom);
    GXPosition3f32(1.0f, 1.0f, 0.0f);
    GXTexCoord2f32(right, bottom);
    GXPosition3f32(1.0f, 0.0f, 0.0f);
    GXTexCoord2f32(right, top);
    GXEnd();
}

void LayerCarReflection::leaveView(unsigned int view) { blur(int(eRT_CarReflectionP1) + int(view)); }

// Blurs a target in place with a five-tap filter, first along x and then along y. Ten reads per
// pixel do the work of a 5 x 5 kernel. The stages are set once for both passes, and only the
// matrices differ.
void LayerCarReflection::blur(int rt)
{
    static const float kOffsets[5] = {-2.0f, -1.0f, 0.0f, 1.0f, 2.0f};
    // Outer, inner and centre weight. Used as 0.07, 0.24, 0.38, 0.24, 0.07 they add up to 1, which
    // keeps the brightness. Changing one means rebalancing the others.
    static const float kWeights[3] = {0.07f, 0.24f, 0.38f};
    Engine::renderTexture(rt).copyEFB();
    const Viewport& vp = Engine::viewport(eViewport_CarReflection);
    float horizontal[5][3][4], vertical[5][3][4];
    for (int i = 0; i < 5; ++i) {
        // Offsets are in pixels of the reflection viewport, turned into texture units: 2 pixels in
        // a width of 128 is 0.0156.
        PSMTXTrans(horizontal[i], kOffsets[i] / vp.w, 0.0f, 0.0f);
        PSMTXTrans(vertical[i], 0.0f, kOffsets[i] / vp.h, 0.0f);
    }
    for (int k = 0; k < 3; ++k) {
        const u8 w = u8(kWeights[k] * 255.0f);
        GXSetTevKColor(GXTevKColorID(GX_KCOLOR0 + k), GXColor{w, w, w, 0});
    }
    static const GXTevKColorSel kSel[5] = {GX_TEV_KCSEL_K0, GX_TEV_KCSEL_K1, GX_TEV_KCSEL_K2, GX_TEV_KCSEL_K1,
                                           GX_TEV_KCSEL_K0};
    GXSetNumTexGens(5);
    GXSetNumTevStages(5);
    for (int i = 0; i < 5; ++i) {
        const GXTevStageID s = GXTevStageID(i);
        // Texture matrices lie three rows apart in matrix memory, hence the step of 3.
        // drawBlurPass() loads them with the same step.
        CarModelCoord(GXTexCoordID(GX_TEXCOORD0 + i), GX_TEXMTX0 + 3 * u32(i));
        TevStage(s, GXTexCoordID(GX_TEXCOORD0 + i), GX_TEXMAP0, GX_COLOR_NULL);
        GXSetTevKColorSel(s, kSel[i]);
        // Each stage adds its weighted sample to the running sum. Stage 0 has no sum yet and must
        // start from zero.
        GXSetTevColorIn(s, GX_CC_ZERO, GX_CC_TEXC, GX_CC_KONST, i == 0 ? GX_CC_ZERO : GX_CC_CPREV);
        GXSetTevAlphaIn(s, GX_CA_ZERO, GX_CA_ZERO, GX_CA_ZERO, GX_CA_ZERO);
    }
    // The stages output alpha 0, so an alpha test left on could reject the whole quad.
    eSetAlphaTest(0);
    drawBlurPass(rt, horizontal, 5);
    drawBlurPass(rt, vertical, 5);
}

void LayerCarReflection::drawBlurPass(int rt, float (*offsetMat)[3][4], int n)
{
    for (int i = 0; i < n; ++i) GXLoadTexMtxImm(offsetMat[i], GX_TEXMTX0 + 3 * u32(i), GX_MTX2x4);
    GXLoadTexObj(&Engine::renderTexture(rt).mTexObj, GX_TEXMAP0);
    Engine::drawQuadNormalized(0, 0.0f);
    // Copied back into the texture just read, so the vertical pass works on the horizontal result.
    Engine::renderTexture(rt).copyEFB();
}

void LayerCarReflection::leaveLayer() { LayerSection("CarReflection", Profiler::eCategory_PostFX); }

}  // namespace Rendering
