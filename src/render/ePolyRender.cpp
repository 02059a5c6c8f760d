// The immediate quad renderer and its table of drawing modes.
#include "host/gx/GX.h"
#include "render/PixelShaders.h"
#include "render/RenderState.h"
#include "render/TextureInfo.h"
#include "render/TexturePlatform.h"
#include "render/View.h"
#include "render/VtxAttrMan.h"
#include "render/ModelSubmission.h"
#include "render/eMath.h"
#include "render/ePoly.h"

namespace {

// The two formats differ in bit 0x1000 alone. DrawQuad has to send exactly the attributes of the
// format chosen in Render.
constexpr u16 kVtxOneCoord = 0xA00;  // position, colour, texture coordinate 0
constexpr u16 kVtxTwoCoords = 0x1A00;  // and texture coordinate 1

// Decides both the vertex format and whether DrawQuad sends UVsMask, which keeps the two in step.
bool UsesSecondCoords(int mode) { return mode == 108 || mode == 123; }

void SetSwap(GXTevSwapSel table, GXTevColorChan r, GXTevColorChan g, GXTevColorChan b, GXTevColorChan a)
{
    GXSetTevSwapModeTable(table, r, g, b, a);
}

void NoDepth() { eSetZBuffering(0, 0); }

// The gradient modes read both inputs of stage 0 through swap table 0.
void GradientSwaps()
{
    // Sets table 0 to the plain channel order, so the gradient does not depend on what an earlier
    // draw left there.
    SetSwap(GX_TEV_SWAP0, GX_CH_RED, GX_CH_GREEN, GX_CH_BLUE, GX_CH_ALPHA);
    GXSetTevSwapMode(GX_TEVSTAGE0, GX_TEV_SWAP0, GX_TEV_SWAP0);
}

// Blend, alpha test, depth and shading of mode m; the texture's own state
// is already set.
void SetUpMode(eViewPlatInterface* view, int m)
{
    // Modes that set no blend here, such as 100, 108, 122 and the default, keep the one Render
    // took from the texture.
    switch (m) {
    case 100: break;
    case 102: eSetBlendModeSrcInvSrc(), eSetAlphaTest(0), NoDepth(), psMotionBlur(); break;
    case 103: eSetBlendModeNone(), eSetAlphaTest(0), NoDepth(), psModulate(); break;
    case 104: case 105: case 106: case 114: eSetBlendModeSrcInvSrc(), eSetAlphaTest(0), NoDepth(), psTint(); break;
    case 108: eSetAlphaTest(0), NoDepth(), psFEMultiTexture(); break;
    case 110: eSetBlendModeSrcInvSrc(), psVertexOnly(); break;
    case 111: case 115: eSetBlendModeSrcAlphaOne(), eSetAlphaTest(0), NoDepth(), psModulate(); break;
    case 112:
        // Subtract mode takes the source from the frame and clamps at zero; the two factors have
        // no effect on it.
        eSetBlendModeDirect(GX_BM_SUBTRACT, GX_BL_ONE, GX_BL_ONE), eSetAlphaTest(0), NoDepth(), psModulate();
        break;
    case 116: eSetBlendModeSrcInvSrc(), eSetAlphaTest(1), NoDepth(), psModulate(); break;
    case 117: eSetBlendModeNone(), psAlphaAnimAlpha(); break;
    case 118:
        eSetBlendModeNone();
        // Green is copied to the four channels through a shared table, which RestoreAfter puts
        // back.
        SetSwap(GX_TEV_SWAP0, GX_CH_GREEN, GX_CH_GREEN, GX_CH_GREEN, GX_CH_GREEN);
        psAlphaAnimColor();
        break;
    case 119:
        // Multiplies the frame by the source: a frame value of 200 under a source of 0.5 becomes
        // 100.
        eSetBlendModeDirect(GX_BM_BLEND, GX_BL_ZERO, GX_BL_SRCCLR), eSetAlphaTest(0), NoDepth(), psModulate();
        break;
    case 120: eSetBlendModeOneOne(), eSetAlphaTest(0), NoDepth(), psModulate(); break;
    case 121:
        eSetBlendModeNone();
        // Green stands in for alpha, so the alpha test below works on the texture's green.
        SetSwap(GX_TEV_SWAP0, GX_CH_RED, GX_CH_GREEN, GX_CH_BLUE, GX_CH_GREEN);
        eSetAlphaRef(0), eSetAlphaTest(1), NoDepth(), psModulate();
        break;
    case 122: eSetAlphaRef(20), eSetAlphaTest(1), psModulateAlpha(); break;
    case 123:
        eSetBlendModeSrcInvSrc();
        // Red stands in for alpha, in table 1 this time; RestoreAfter resets that table for this
        // mode.
        SetSwap(GX_TEV_SWAP1, GX_CH_RED, GX_CH_GREEN, GX_CH_BLUE, GX_CH_RED);
        eSetAlphaTest(0), NoDepth(), psFEAlphaMultiTexture();
        break;
    case 124:
        eSetBlendModeSrcInvSrc(), eSetAlphaTest(0), NoDepth();
        ps_NoLighting(0, 0);
        // The cast requires the view to be a real eView, and the brush and pattern globals must be
        // set before the draw.
        ps_LogoPaint(static_cast<eView*>(view), PaintBrushTexture, PaintBrushColor, PaintPatternTexture,
                     PaintBrushSize);
        break;
    case 125: eSetBlendModeNone(), GradientSwaps(), eSetAlphaTest(0), NoDepth(), psGradient(); break;
    case 126:
        eSetBlendModeDirect(GX_BM_BLEND, GX_BL_ZERO, GX_BL_SRCCLR), GradientSwaps(), eSetAlphaTest(0), NoDepth();
        psGradient();
        break;
    default: psModulate(); break;  // 101, 107, 109, 113 and anything outside the table
    }
}

void DrawQuad(const ePoly* poly, bool secondCoords)
{
    // GX takes the vertex data as a bare stream, so the four vertices and the order position,
    // colour, coordinates 0, coordinates 1 must match the count and the current format.
    GXBegin(GX_QUADS, GX_VTXFMT0, 4);
    for (int i = 0; i < 4; ++i) {
        GXPosition3f32(poly->Vertices[i].x, poly->Vertices[i].y, poly->Vertices[i].z);
        GXColor1u32(poly->Colours[i]);
        GXTexCoord2f32(poly->UVs[i][0], poly->UVs[i][1]);
        if (secondCoords) GXTexCoord2f32(poly->UVsMask[i][0], poly->UVsMask[i][1]);
    }
    GXEnd();
}

void RestoreAfter(int m)
{
    // Swap tables are shared GX state; left altered, they would change the channels of later draws
    // that use them.
    if (m == 118 || m == 121) SetSwap(GX_TEV_SWAP0, GX_CH_RED, GX_CH_GREEN, GX_CH_BLUE, GX_CH_ALPHA);
    if (m == 123) {
        SetSwap(GX_TEV_SWAP1, GX_CH_RED, GX_CH_GREEN, GX_CH_BLUE, GX_CH_ALPHA);
        eLoadTevSwapTable();
    }
    if (m == 125 || m == 126) eResetIndirectTextureSetup();
    ps_NoLighting(0, 0);
}

}  // namespace

// use_previous_data carries the drawing mode, 100 to 126. The texture's own blend is set first, so
// that SetUpMode can override it.
void eViewPlatInterface::Render(const ePoly* poly, TextureInfo* texture_info, int use_previous_data)
{
    if (poly == nullptr || texture_info == nullptr) return;
    eSetTexture(texture_info, 0);
    eSetBlendMode(texture_info, 0);
    // Multiplying textures only draw through the alpha-tested mode.
    const int m = texture_info->AlphaBlendType == 3 ? 122 : use_previous_data;
    SetUpMode(this, m);
    // Tests m rather than the mode asked for: a texture forced to 122 is drawn with one set of
    // coordinates even if 108 was requested.
    const bool second = UsesSecondCoords(m);
    ps_NoLighting(1, 0);
    VtxAttrMan::instance()->setCurrent(second ? kVtxTwoCoords : kVtxOneCoord);
    if (texture_info->AlphaBlendType == 4 && !second) {
        // Inverting textures: darken by the texture, then lighten by its alpha.
        eSetAlphaRef(20);
        eSetAlphaTest(1);
        // Writes source x (1 - frame): a source of 0.5 over 0.2 gives 0.5 x 0.8 = 0.4. The second
        // quad applies the same blend to that result, so the order of the two matters.
        eSetBlendModeDirect(GX_BM_BLEND, GX_BL_INVDSTCLR, GX_BL_ZERO);
        psModulate();
        DrawQuad(poly, false);
        eSetBlendModeDirect(GX_BM_BLEND, GX_BL_INVDSTCLR, GX_BL_ZERO);
        psConstantWithTexAlpha(GXColor{255, 255, 255, 255});
        DrawQuad(poly, false);
    } else {
        DrawQuad(poly, second);
    }
    RestoreAfter(m);
}

void eViewPlatInterface::Render(const ePoly* poly, TextureInfo* texture_info, const bMatrix4* matrix,
                                int use_previous_data, float)
{
    // Repeats the other overload's test so that a rejected call leaves the loaded matrix
    // untouched.
    if (poly == nullptr || texture_info == nullptr) return;
    // Without PlatInfo the shared identity is used, so eMathInit must have run.
    bMatrix4 modelView = PlatInfo != nullptr ? PlatInfo->WorldViewMatrix : eMathIdentityMatrix;
    // matrix is applied first and the view after it; the output is also the second input, which
    // eMulMatrix allows.
    if (matrix != nullptr) eMulMatrix(&modelView, matrix, &modelView);
    Mtx m;
    eToGXMtx(modelView, m);
    GXLoadPosMtxImm(m, GX_PNMTX0);
    GXLoadNrmMtxImm(m, GX_PNMTX0);
    // The matrix stays loaded and current after the draw; the overload without a matrix sets none
    // and uses what is current.
    GXSetCurrentMtx(GX_PNMTX0);
    Render(poly, texture_info, use_previous_data);
}
