// The stamping layer's brush: where it lands and the stages that paint a body
// stroke (with its mirror image and the facing limit) or a logo stroke.
#include <cmath>

#include "core/Korb.hpp"
#include "host/gx/GX.h"
#include "render/ModelSubmission.h"
#include "render/RenderModule.h"
#include "render/TextureInfo.h"
#include "render/TexturePlatform.h"
#include "render/View.h"
#include "render/eMath.h"
#include "render/layers/LayerCarStamping.h"
#include "render/layers/LayerStages.h"

namespace Rendering {

namespace {

constexpr float kStampDepthScale = 2000.0f;
constexpr float kBodyCursorX = 320.0f, kBodyCursorY = 240.0f;
constexpr float kLogoCursorX = 242.0f, kLogoCursorY = 271.0f;
constexpr float kLogoCanvas = 256.0f;
constexpr float kStampFarLight = 1.0e19f;
// The indirect read of a brush texel gives the gradient coordinates.
const f32 kBrushGradientLookup[2][3] = {{0.0f, 0.999f, 0.0f}, {0.999f, 0.0f, 0.0f}};

GXColor StampRgba(u32 c) { return GXColor{u8(c >> 24), u8(c >> 16), u8(c >> 8), u8(c)}; }

float StampWideFactor(bool widescreen) { return widescreen ? 4.0f / 3.0f : 1.0f; }

// View units per screen pixel at the cursor's depth d. The fixed scale holds
// only for a camera whose focal length in pixels is 2000 times its near
// plane; the garage's is not, and off the screen's centre the brush would
// land away from the cursor. With the picking view's projection known, the
// depth is turned back into the view distance and divided by the focal length.
float StampViewPerPixel(const PacketCarStampingPart& packet, float d)
{
    const float denominator = (1.0f - d) - packet.pickDepthScale;
    if (packet.pickCot <= 0.0f || denominator <= 0.0f) return 1.0f / ((1.0f - d) * kStampDepthScale);
    const float distance = -packet.pickDepthOffset / denominator;
    return distance / (kBodyCursorY * packet.pickCot);
}

// k0 x brush into `out` (colour and alpha).
void StampBrushStage(GXTevStageID s, GXTexCoordID coord, GXTexMapID map, GXTevRegID out)
{
    TevOrder(s, coord, map, GX_COLOR_NULL);
    GXSetTevKColorSel(s, GX_TEV_KCSEL_K0);
    GXSetTevKAlphaSel(s, GX_TEV_KASEL_K0_A);
    TevColour(s, GX_CC_ZERO, GX_CC_KONST, GX_CC_TEXC, GX_CC_ZERO, out);
    TevAlpha(s, GX_CA_ZERO, GX_CA_KONST, GX_CA_TEXA, GX_CA_ZERO, out);
}

// Stroke stage s, read directly or through the gradient: the brush texel then
// picks the gradient texel that paints.
void StampBodyStrokeStage(GXTevStageID s, GXTexCoordID brushCoord, bool gradient, GXTevRegID out)
{
    if (!gradient) {
        StampBrushStage(s, brushCoord, GX_TEXMAP1, out);
        return;
    }
    const auto ind = GXIndTexStageID(s);  // indirect stage n serves stage n
    GXSetIndTexOrder(ind, brushCoord, GX_TEXMAP1);
    GXSetIndTexCoordScale(ind, GX_ITS_1, GX_ITS_1);
    StampBrushStage(s, GX_TEXCOORD3, GX_TEXMAP4, out);
    GXSetTevIndirect(s, ind, GX_ITF_8, GX_ITB_NONE, GX_ITM_0, GX_ITW_0, GX_ITW_0, GX_FALSE, GX_FALSE, GX_ITBA_OFF);
}

// Stages a, a + 1, a + 2: the second stroke (in register 1) fills only where
// the first (in prev) left room.
int StampMergeMirror(int a)
{
    const auto s0 = GXTevStageID(a), s1 = GXTevStageID(a + 1);
    TevOrder(s0, GX_TEXCOORD_NULL, GX_TEXMAP_NULL, GX_COLOR_NULL);
    TevColour(s0, GX_CC_ZERO, GX_CC_ZERO, GX_CC_ZERO, GX_CC_C2, GX_TEVREG2);
    TevAlpha(s0, GX_CA_A1, GX_CA_ZERO, GX_CA_APREV, GX_CA_ZERO, GX_TEVREG2);
    TevOrder(s1, GX_TEXCOORD_NULL, GX_TEXMAP_NULL, GX_COLOR_NULL);
    TevColour(s1, GX_CC_CPREV, GX_CC_C1, GX_CC_A2, GX_CC_ZERO, GX_TEVPREV);
    TevAlpha(s1, GX_CA_APREV, GX_CA_ZERO, GX_CA_ZERO, GX_CA_A2, GX_TEVPREV);
    return a + 2;
}

void StampLoadLight(GXLightID id, const bVector3& position)
{
    GXLightObj light;
    GXInitLightColor(&light, GXColor{255, 255, 255, 255});
    GXInitLightPos(&light, position.x, position.y, position.z);
    GXInitLightAttn(&light, 1.0f, 0.0f, 0.0f, 1.0f, 0.0f, 0.0f);
    GXLoadLightObjImm(&light, id);
}

// The two rows of `m` as a 2 x 4 texture matrix.
void StampTexMtx2x4(const bMatrix4& m, u32 id)
{
    float gx[3][4];
    eToGXMtx(m, gx);
    GXLoadTexMtxImm(gx, id, GX_MTX2x4);
}

}  // namespace

unsigned short StampBrushRoll(float degrees) { return u16(int(-degrees * 65536.0f / 360.0f)); }

void StampBrushMatrix(float scaleX, float scaleY, float tx, float ty, unsigned short roll, float out[3][4])
{
    const float angle = float(roll) * (2.0f * 3.14159265f / 65536.0f);
    const float c = std::cos(angle), s = std::sin(angle);
    // p' = R (D (p + t) - h) + h, with h the brush centre.
    const float ux = scaleX * tx - 0.5f, uy = scaleY * ty - 0.5f;
    out[0][0] = c * scaleX, out[0][1] = -s * scaleY, out[0][2] = 0.0f, out[0][3] = c * ux - s * uy + 0.5f;
    out[1][0] = s * scaleX, out[1][1] = c * scaleY, out[1][2] = 0.0f, out[1][3] = s * ux + c * uy + 0.5f;
    out[2][0] = 0.0f, out[2][1] = 0.0f, out[2][2] = 0.0f, out[2][3] = 1.0f;
}

bool CarStampBrush(const PacketCarStampingPart& packet, bool widescreen, StampBrush* brush)
{
    if (packet.mouseDepth >= LayerCarStamping::kNoSurfaceDepth) return false;
    StampBrush b;
    if (packet.brushMap != nullptr && packet.brushMap->Height > 0) {
        const int a = packet.brushMap->Width / packet.brushMap->Height;
        if (a > 1) b.sx = 1.0f / float(a);
    }
    const float d = float(packet.mouseDepth) / 16777215.0f;
    const float k = StampViewPerPixel(packet, d);
    b.s = 5.9f * (1.0f - packet.brushSize) + 0.1f;
    const float w = StampWideFactor(widescreen);
    const float mx = float(packet.mouseXPos) - kBodyCursorX, my = float(packet.mouseYPos) - kBodyCursorY;
    b.tx = 1.0f / (2.0f * b.s * b.sx) - mx * k * w;
    b.ty = 1.0f / (2.0f * b.s * b.sy) + my * k - 1.0f / b.s;
    b.roll = StampBrushRoll(packet.mouseRoll);
    *brush = b;
    return true;
}

StampBrush LogoStampBrush(const PacketCarStampingPart& packet, bool widescreen)
{
    StampBrush b;
    b.s = 15.0f * (1.0f - packet.brushSize) + 1.0f;
    const float base = (0.5f - 0.5f * b.s) / b.s;
    const float w = StampWideFactor(widescreen);
    b.tx = (float(packet.mouseXPos) - kLogoCursorX) * (-1.0f / kLogoCanvas) * w + base;
    b.ty = (float(packet.mouseYPos) - kLogoCursorY) * (-1.0f / kLogoCanvas) + base;
    b.roll = StampBrushRoll(packet.mouseRoll);
    return b;
}

void LayerCarStamping::shaderCarPaint(const PacketCarStampingPart& packet)
{
    StampBrush brush;
    if (!CarStampBrush(packet, eIsWidescreen(), &brush)) return;
    const bool gradient = packet.gradientMap != nullptr;
    const bool mirror = packet.mirroring;
    eSetTexture(packet.brushMap, 1);
    if (packet.maskMap != nullptr) eSetTexture(packet.maskMap, 2);
    if (gradient) eSetTexture(packet.gradientMap, 4);
    if (packet.bgMap != nullptr) eSetTexture(packet.bgMap, 5);

    // Model to view space for the stroke, and for its mirror image across
    // the plane through the part's origin normal to the world Y axis.
    const bMatrix4& viewMatrix = packet.view->GetPlatInfo()->WorldViewMatrix;
    bMatrix4 toView;
    eMulMatrix(&toView, &packet.localToWorld, &viewMatrix);
    StampTexMtx2x4(toView, GX_TEXMTX3);
    bMatrix4 mirrored = packet.localToWorld;
    mirrored.v0.y = -mirrored.v0.y, mirrored.v1.y = -mirrored.v1.y, mirrored.v2.y = -mirrored.v2.y;
    eMulMatrix(&toView, &mirrored, &viewMatrix);
    StampTexMtx2x4(toView, GX_TEXMTX4);
    float post[3][4];
    StampBrushMatrix(brush.s * brush.sx, -brush.s * brush.sy, brush.tx, brush.ty, brush.roll, post);
    GXLoadTexMtxImm(post, GX_PTTEXMTX0, GX_MTX3x4);

    // The channel alpha is the facing ratio n.v towards the viewer; with the
    // mirror, colour 0 faces the viewer's mirror image instead.
    const bVector3 toViewer(0.0f, 0.0f, kStampFarLight);
    StampLoadLight(GX_LIGHT0, toViewer);
    u32 colourLight = GX_LIGHT0;
    if (mirror) {
        const bMatrix4& playerView = View::Get(EVIEW_PLAYER1)->GetPlatInfo()->WorldViewMatrix;
        bMatrix4 viewToWorld;
        eInvertMatrix(&viewToWorld, &playerView);
        bVector3 world;
        eMulVector(&world, &viewToWorld, &toViewer);
        world.y = -world.y;
        bVector3 back;
        eMulVector(&back, &playerView, &world);
        StampLoadLight(GX_LIGHT1, back);
        colourLight = GX_LIGHT1;
    }
    GXSetNumChans(1);
    GXSetChanAmbColor(GX_COLOR0A0, GXColor{0, 0, 0, 0});
    GXSetChanMatColor(GX_COLOR0A0, GXColor{255, 255, 255, 255});
    GXSetChanCtrl(GX_COLOR0, GX_TRUE, GX_SRC_REG, GX_SRC_REG, colourLight, GX_DF_CLAMP, GX_AF_NONE);
    GXSetChanCtrl(GX_ALPHA0, GX_TRUE, GX_SRC_REG, GX_SRC_REG, GX_LIGHT0, GX_DF_CLAMP, GX_AF_NONE);

    GXSetTevKColor(GX_KCOLOR0, StampRgba(packet.brushColor));
    GXSetNumTexGens(5);
    GXSetTexCoordGen2(GX_TEXCOORD0, GX_TG_MTX2x4, GX_TG_TEX0, GX_IDENTITY, GX_FALSE, GX_PTIDENTITY);
    GXSetTexCoordGen2(GX_TEXCOORD1, GX_TG_MTX2x4, GX_TG_BINRM, GX_TEXMTX3, GX_FALSE, GX_PTTEXMTX0);
    GXSetTexCoordGen2(GX_TEXCOORD2, GX_TG_MTX2x4, GX_TG_BINRM, GX_TEXMTX4, GX_FALSE, GX_PTTEXMTX0);
    GXSetTexCoordGen2(GX_TEXCOORD3, GX_TG_MTX2x4, GX_TG_TEX0, GX_IDENTITY, GX_FALSE, GX_PTIDENTITY);
    GXSetTexCoordGen2(GX_TEXCOORD4, GX_TG_MTX2x4, GX_TG_TEX0, GX_IDENTITY, GX_FALSE, GX_PTIDENTITY);

    CarPaintStages(gradient, mirror);
}

void CarPaintStages(bool gradient, bool mirror)
{
    if (gradient) {
        GXSetNumIndStages(mirror ? 2 : 1);
        GXSetIndTexMtx(GX_ITM_0, kBrushGradientLookup, 0);
    } else {
        GXSetNumIndStages(0);
    }
    StampBodyStrokeStage(GX_TEVSTAGE0, GX_TEXCOORD1, gradient, GX_TEVREG0);
    if (mirror) StampBodyStrokeStage(GX_TEVSTAGE1, GX_TEXCOORD2, gradient, GX_TEVREG1);
    int s = mirror ? 2 : 1;

    // The mask's red limits the stroke.
    auto st = GXTevStageID(s++);
    TevOrder(st, GX_TEXCOORD0, GX_TEXMAP2, GX_COLOR_NULL, GX_TEV_SWAP0, GX_TEV_SWAP1);
    TevColour(st, GX_CC_ZERO, GX_CC_TEXC, GX_CC_C0, GX_CC_ZERO, GX_TEVPREV);
    TevAlpha(st, GX_CA_ZERO, GX_CA_TEXA, GX_CA_A0, GX_CA_ZERO, GX_TEVPREV);
    // Surfaces turned away from the view get no paint.
    st = GXTevStageID(s++);
    TevOrder(st, GX_TEXCOORD_NULL, GX_TEXMAP_NULL, GX_COLOR0A0);
    GXSetTevKAlphaSel(st, GX_TEV_KASEL_1_8);
    TevColour(st, GX_CC_ZERO, GX_CC_ZERO, GX_CC_ZERO, GX_CC_CPREV, GX_TEVPREV);
    TevAlpha(st, GX_CA_RASA, GX_CA_KONST, GX_CA_APREV, GX_CA_ZERO, GX_TEVPREV, GX_TEV_COMP_A8_GT);
    if (mirror) {
        // The mask's green limits the mirrored stroke, and its own facing (the
        // mirrored light's red) limits it too.
        st = GXTevStageID(s++);
        TevOrder(st, GX_TEXCOORD0, GX_TEXMAP2, GX_COLOR_NULL, GX_TEV_SWAP0, GX_TEV_SWAP2);
        TevColour(st, GX_CC_ZERO, GX_CC_TEXC, GX_CC_C1, GX_CC_ZERO, GX_TEVREG1);
        TevAlpha(st, GX_CA_ZERO, GX_CA_TEXA, GX_CA_A1, GX_CA_ZERO, GX_TEVREG1);
        st = GXTevStageID(s++);
        TevOrder(st, GX_TEXCOORD_NULL, GX_TEXMAP_NULL, GX_COLOR0A0, GX_TEV_SWAP1, GX_TEV_SWAP0);
        GXSetTevKAlphaSel(st, GX_TEV_KASEL_1_8);
        TevColour(st, GX_CC_ZERO, GX_CC_ZERO, GX_CC_ZERO, GX_CC_C1, GX_TEVREG1);
        TevAlpha(st, GX_CA_RASA, GX_CA_KONST, GX_CA_A1, GX_CA_ZERO, GX_TEVREG1, GX_TEV_COMP_A8_GT);
        s = StampMergeMirror(s);
    }
    // Over the background.
    st = GXTevStageID(s++);
    TevOrder(st, GX_TEXCOORD4, GX_TEXMAP5, GX_COLOR_NULL);
    GXSetTevKAlphaSel(st, GX_TEV_KASEL_1);
    TevColour(st, GX_CC_TEXC, GX_CC_CPREV, GX_CC_APREV, GX_CC_ZERO, GX_TEVPREV);
    TevAlpha(st, GX_CA_ZERO, GX_CA_ZERO, GX_CA_ZERO, GX_CA_KONST, GX_TEVPREV);
    GXSetNumTevStages(u8(s));
}

void LayerCarStamping::shaderLogoPaint(const PacketCarStampingPart& packet)
{
    const StampBrush brush = LogoStampBrush(packet, eIsWidescreen());
    // A colour without alpha paints black (and erases, see renderPacket).
    const u32 k0 = (packet.brushColor & 0xFF) == 0 ? 0x000000FFu : packet.brushColor;
    GXSetTevKColor(GX_KCOLOR0, StampRgba(k0));
    eSetTexture(packet.brushMap, 1);
    if (mTextureSafezone != nullptr) eSetTexture(mTextureSafezone, 2);
    GXSetNumChans(0);
    GXSetNumIndStages(0);

    float m[3][4];
    StampBrushMatrix(brush.s, brush.s, brush.tx, brush.ty, brush.roll, m);
    GXLoadTexMtxImm(m, GX_TEXMTX0, GX_MTX2x4);
    StampBrushMatrix(-brush.s, brush.s, -1.0f - brush.tx, brush.ty, brush.roll, m);
    GXLoadTexMtxImm(m, GX_TEXMTX1, GX_MTX2x4);
    GXSetNumTexGens(3);
    GXSetTexCoordGen2(GX_TEXCOORD0, GX_TG_MTX2x4, GX_TG_TEX0, GX_IDENTITY, GX_FALSE, GX_PTIDENTITY);
    GXSetTexCoordGen2(GX_TEXCOORD1, GX_TG_MTX2x4, GX_TG_TEX0, GX_TEXMTX0, GX_FALSE, GX_PTIDENTITY);
    GXSetTexCoordGen2(GX_TEXCOORD2, GX_TG_MTX2x4, GX_TG_TEX0, GX_TEXMTX1, GX_FALSE, GX_PTIDENTITY);

    LogoPaintStages(packet.mirroring);
    StampQuad(kLogoCanvas, kLogoCanvas);
}

void LogoPaintStages(bool mirror)
{
    StampBrushStage(GX_TEVSTAGE0, GX_TEXCOORD1, GX_TEXMAP1, GX_TEVPREV);
    int s = 1;
    if (mirror) {
        StampBrushStage(GX_TEVSTAGE1, GX_TEXCOORD2, GX_TEXMAP1, GX_TEVREG1);
        s = StampMergeMirror(2);
    }
    // Only inside the safe zone.
    const auto st = GXTevStageID(s++);
    TevOrder(st, GX_TEXCOORD0, GX_TEXMAP2, GX_COLOR_NULL);
    TevColour(st, GX_CC_ZERO, GX_CC_CPREV, GX_CC_TEXC, GX_CC_ZERO, GX_TEVPREV);
    TevAlpha(st, GX_CA_ZERO, GX_CA_APREV, GX_CA_TEXA, GX_CA_ZERO, GX_TEVPREV);
    GXSetNumTevStages(u8(s));
}

}  // namespace Rendering
