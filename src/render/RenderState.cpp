// The render state cache, copy filters, swap tables and texture scroll.
#include "render/RenderState.h"

#include "core/Korb.hpp"
#include "host/gx/GX.h"
#include "host/gx/MTX.h"
#include "render/RenderModule.h"
#include "render/TextureInfo.h"
#include "render/VideoOutput.h"
#include "render/View.h"

// Shadows the graphics processor's culling, depth, alpha test, blend and pixel format state so
// that requests which change nothing are not sent again. The eSet calls for culling, depth and
// alpha test compare with the shadow first, while the eReset calls send their defaults regardless.
// eSetBlendMode ties these together by deriving alpha test, depth and blend from one texture. The
// shadows hold only while changes to this state go through these functions; a direct GX call
// leaves them out of step.
GXCullMode prevCullMode = GX_CULL_NONE;
int prevTest = 1, prevWrite = 1;
int prevZCompLoc = 1;
int _alphaOn = 0;
int _alphaRef = 40;
GXBlendMode prevMode = GX_BM_NONE;
GXBlendFactor prevSrc = GX_BL_ONE, prevDst = GX_BL_ZERO;
// The depth test and depth write that eSetBlendMode starts from; it can turn either off for a draw
// but does not change these two.
int SetBlendModeZTest = 1;
int SetBlendModeZWrite = 1;
bool CurrentlyRenderingFENG = false;

namespace {
int prevColourUpdate = 1, prevAlphaUpdate = 1;
// The cache starts on a pair no start-up asks for, so the first request is sent.
GXPixelFmt prevPixelFmt = GX_PF_RGBA6_Z24;
GXZFmt16 prevZFmt = GX_ZC_LINEAR;

constexpr GXPixelFmt kPixelFormats[3] = {GX_PF_RGB8_Z24, GX_PF_RGBA6_Z24, GX_PF_RGB565_Z16};
constexpr GXZFmt16 kZFormats[4] = {GX_ZC_LINEAR, GX_ZC_NEAR, GX_ZC_MID, GX_ZC_FAR};

// An alpha-tested pixel must be textured before its depth is compared, or a rejected pixel would
// still write depth; without the test the compare can come first. The comparison is strict, so
// with a reference of 40 an alpha of 40 is dropped and 41 is kept. The second comparison passes
// everything and leaves the first to decide.
void ApplyAlphaTest()
{
    if (_alphaOn) {
        eSetZCompLoc(0);
        GXSetAlphaCompare(GX_GREATER, static_cast<u8>(_alphaRef), GX_AOP_AND, GX_ALWAYS, 0);
    } else {
        eSetZCompLoc(1);
        GXSetAlphaCompare(GX_ALWAYS, 0, GX_AOP_AND, GX_ALWAYS, 0);
    }
}

// Sends without comparing, so the named blend setters below reach the hardware on each call; the
// shadow is updated for eSetBlendMode, which does compare.
void SendBlend(GXBlendMode mode, GXBlendFactor src, GXBlendFactor dst)
{
    prevMode = mode;
    prevSrc = src;
    prevDst = dst;
    GXSetBlendMode(mode, src, dst, GX_LO_COPY);
}
}  // namespace

// In units of 1/64; only some sum to 64, and each is loaded as it stands.
const u8 CopyFilter[12][7] = {
    {0, 0, 0, 0, 0, 0, 0},        {8, 8, 10, 12, 10, 8, 8},     {8, 8, 10, 12, 10, 8, 8},
    {12, 12, 14, 16, 14, 12, 12}, {8, 8, 10, 12, 10, 8, 8},     {8, 8, 10, 12, 10, 8, 8},
    {63, 0, 0, 0, 0, 0, 63},      {24, 0, 0, 0, 0, 0, 24},      {6, 6, 8, 10, 8, 6, 6},
    {0, 0, 26, 27, 26, 0, 0},     {0, 0, 1, 63, 1, 0, 0},       {16, 10, 6, 0, 6, 10, 16},
};

void eSetCulling(GXCullMode mode)
{
    if (mode == prevCullMode) return;
    GXSetCullMode(mode);
    prevCullMode = mode;
}

// Sends even when the shadow already holds this value, which brings shadow and hardware back in
// step.
void eResetCulling()
{
    prevCullMode = GX_CULL_NONE;
    GXSetCullMode(GX_CULL_NONE);
}

void eSetZBuffering(int eEnable, int eWriteEnable)
{
    if (eEnable == prevTest && eWriteEnable == prevWrite) return;
    GXSetZMode(eEnable != 0, GX_LEQUAL, eWriteEnable != 0);
    prevTest = eEnable;
    prevWrite = eWriteEnable;
}

void eResetZBuffering()
{
    prevTest = 1;
    prevWrite = 1;
    GXSetZMode(GX_TRUE, GX_LEQUAL, GX_TRUE);
}

void eSetZCompLoc(int beforeTex)
{
    if (beforeTex == prevZCompLoc) return;
    GXSetZCompLoc(beforeTex != 0);
    prevZCompLoc = beforeTex;
}

void eResetZCompLoc()
{
    prevZCompLoc = 1;
    GXSetZCompLoc(GX_TRUE);
}

// Colour and alpha are cached apart, so changing one does not resend the other. force_update sends
// both even when the shadow matches.
void eSetColourUpdate(int bRGB, int bAlpha, bool force_update)
{
    if (bRGB != prevColourUpdate || force_update) {
        GXSetColorUpdate(bRGB != 0);
        prevColourUpdate = bRGB;
    }
    if (bAlpha != prevAlphaUpdate || force_update) {
        GXSetAlphaUpdate(bAlpha != 0);
        prevAlphaUpdate = bAlpha;
    }
}

void eSetAlphaTest(int on)
{
    if (on == _alphaOn) return;
    _alphaOn = on;
    ApplyAlphaTest();
}

// A reference set while the test is off is kept and takes effect when the test is turned on.
void eSetAlphaRef(int ref)
{
    if (ref == _alphaRef) return;
    _alphaRef = ref;
    ApplyAlphaTest();
}

// Leaves the depth compare position alone; eResetZCompLoc puts that back.
void eResetAlphaTest()
{
    _alphaOn = 0;
    _alphaRef = 40;
    GXSetAlphaCompare(GX_ALWAYS, 0, GX_AOP_AND, GX_ALWAYS, 0);
}

void eResetBlendMode() { SendBlend(GX_BM_NONE, GX_BL_ONE, GX_BL_ZERO); }
void eSetBlendModeSrcInvSrc() { SendBlend(GX_BM_BLEND, GX_BL_SRCALPHA, GX_BL_INVSRCALPHA); }
void eSetBlendModeOneOne() { SendBlend(GX_BM_BLEND, GX_BL_ONE, GX_BL_ONE); }
void eSetBlendModeSrcAlphaOne() { SendBlend(GX_BM_BLEND, GX_BL_SRCALPHA, GX_BL_ONE); }
// The factors play no part with blending off, but they are the same three values eSetBlendMode
// picks for blend type 0, so such a texture drawn next sends no blend change.
void eSetBlendModeNone() { SendBlend(GX_BM_NONE, GX_BL_SRCALPHA, GX_BL_INVSRCALPHA); }
void eSetBlendModeDirect(GXBlendMode mode, GXBlendFactor src, GXBlendFactor dst) { SendBlend(mode, src, dst); }

void eSetBlendMode(TextureInfo* texture_info, unsigned char)
{
    bAssert(texture_info != 0);
    const TextureInfoPlatInfo* pTexInfoPlat = texture_info->PlatInfo;
    bAssert(pTexInfoPlat != 0);

    if (texture_info->AlphaUsageType == 1) {
        eSetAlphaRef(40);
        eSetAlphaTest(1);
    } else {
        eSetAlphaTest(0);
    }

    GXBlendMode mode = GX_BM_NONE;
    GXBlendFactor src = GX_BL_ONE, dst = GX_BL_ZERO;
    // Types 1 and 4 to 8 mix by source alpha, 2 adds the source scaled by its alpha, and 3
    // multiplies the source by the colour already in the frame. Type 0 and unlisted types draw
    // unblended.
    switch (texture_info->AlphaBlendType) {
    case 0: src = GX_BL_SRCALPHA, dst = GX_BL_INVSRCALPHA; break;
    case 1: case 4: case 5: case 6: case 7: case 8:
        mode = GX_BM_BLEND, src = GX_BL_SRCALPHA, dst = GX_BL_INVSRCALPHA;
        break;
    case 2: mode = GX_BM_BLEND, src = GX_BL_SRCALPHA, dst = GX_BL_ONE; break;
    case 3: mode = GX_BM_BLEND, src = GX_BL_DSTCLR, dst = GX_BL_ZERO; break;
    default: break;
    }

    const int test = CurrentlyRenderingFENG ? 0 : SetBlendModeZTest;
    // Blended surfaces do not write depth, so what is drawn later behind them is not hidden. With
    // both defaults at 1 and CurrentlyRenderingFENG off, blend type 2 gives test 1 and write 0.
    const int write = mode == GX_BM_BLEND ? 0 : SetBlendModeZWrite;
    eSetZBuffering(test, write);

    if (mode != prevMode || src != prevSrc || dst != prevDst) SendBlend(mode, src, dst);
}

void eSetPixelFormat(int nPixelFormat, int nZFormat)
{
    // The two indices pick from tables of three and four entries, hence the limits here.
    bAssert(nPixelFormat >= 0 && nPixelFormat <= 2);
    bAssert(nZFormat >= 0 && nZFormat <= 3);
    const GXPixelFmt pixel = kPixelFormats[nPixelFormat];
    const GXZFmt16 depth = kZFormats[nZFormat];
    // One call sends both formats, so a change in either resends the pair.
    if (pixel == prevPixelFmt && depth == prevZFmt) return;
    GXSetPixelFmt(pixel, depth);
    prevPixelFmt = pixel;
    prevZFmt = depth;
}

void eSetCopyFilter(int filter_index, bool enable)
{
    bAssert(filter_index >= 0);
    bAssert(filter_index < FILTER_TOTAL);
    const GXRenderModeObj* mode = VideoOutput::renderMode();
    // Antialiasing and sample pattern come from the current video mode; only the vertical filter
    // weights are chosen by the index.
    GXSetCopyFilter(mode->aa, mode->samplePattern, enable, CopyFilter[filter_index]);
}

// 0xFFFFFF is the farthest 24-bit depth, so after a clear the first surface drawn passes the
// less-or-equal test.
void eSetBackgroundColor(GXColor colour) { GXSetCopyClear(colour, 0xFFFFFF); }

void eResetIndirectTextureSetup()
{
    GXSetNumIndStages(0);
    // Each stage keeps its own indirect setting, so setting the stage count to zero is not enough
    // and all stages are made direct.
    for (int stage = 0; stage < int(GX_MAX_TEVSTAGE); ++stage) GXSetTevDirect(static_cast<GXTevStageID>(stage));
}

// Swap table 0 = RGBA, 1 = RGBG, 2 = GBGR, 3 = GGBR.
const GXTevSwapSel eTevSwapModeTable[4] = {GX_TEV_SWAP0, GX_TEV_SWAP1, GX_TEV_SWAP2, GX_TEV_SWAP3};
const GXTevColorChan eTevSwapColorChannelTable[4] = {GX_CH_RED, GX_CH_GREEN, GX_CH_BLUE, GX_CH_ALPHA};
// Each entry indexes eTevSwapColorChannelTable: row 2, {1, 2, 1, 0}, gives green, blue, green,
// red.
const u8 eTevSwapSelectionTable[4][4] = {{0, 1, 2, 3}, {0, 1, 2, 1}, {1, 2, 1, 0}, {1, 1, 2, 0}};

void eLoadTevSwapTable()
{
    for (int t = 0; t < 4; ++t) {
        const u8* sel = eTevSwapSelectionTable[t];
        GXSetTevSwapModeTable(eTevSwapModeTable[t], eTevSwapColorChannelTable[sel[0]],
                              eTevSwapColorChannelTable[sel[1]], eTevSwapColorChannelTable[sel[2]],
                              eTevSwapColorChannelTable[sel[3]]);
    }
}

// Loads the stage's texture matrix even for a texture that does not scroll, since the identity
// must replace what an earlier texture left there. The result is 1 in all cases.
int eSetTextureAnimation(TextureInfo* texture_info, int stage)
{
    Mtx m;
    PSMTXIdentity(m);
    if (texture_info->ScrollType != 0) {
        float s, u;
        if (texture_info->ScrollType == 3) {
            // Type 3 is a fixed shift in units of 1/1024, negated: an OffsetS of 512 moves s by
            // -0.5.
            s = -texture_info->OffsetS / 1024.0f;
            u = -texture_info->OffsetT / 1024.0f;
        } else {
            const float t = Render::GetScrollTime();
            const float step = texture_info->ScrollTimeStep / 256.0f;
            // Speeds are in units of 1/4096 and the time step in 1/256, so a ScrollSpeedS of 2048
            // is passed as 0.5 and a step of 128 as 0.5. Both axes use the same time t and stay in
            // step.
            s = TextureInfo::GetScroll(t, texture_info->ScrollSpeedS / 4096.0f, texture_info->ScrollType, step);
            u = TextureInfo::GetScroll(t, texture_info->ScrollSpeedT / 4096.0f, texture_info->ScrollType, step);
        }
        PSMTXTransApply(m, m, s, u, 0.0f);
    }
    // Texture-matrix ids step by 3 from GX_TEXMTX0.
    GXLoadTexMtxImm(m, GX_TEXMTX0 + 3 * stage, GX_MTX2x4);
    return 1;
}
