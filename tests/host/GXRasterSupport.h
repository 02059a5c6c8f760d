// Shared set-up of the tests that ask for pixels: the rasteriser installed,
// a cleared frame buffer, a full-screen orthographic view and helpers that
// draw flat quads and triangles; textures and combiner stages made in a line.
#pragma once

#include <vector>

#include "host/gx/GXRaster.h"
#include "host/gx/GXRasterInternal.h"
#include "host/gx/GXTexFormat.h"
#include "host/gx/MTX.h"
#include "tests/host/GXTestSupport.h"
#include "tests/support/GXRasterScene.h"

class GXRasterTest : public GXHostTest {
protected:
    void SetUp() override {
        GXHostTest::SetUp();
        GXHostSetBackEnd(GXHostRasteriser());
        GXHostSetRasterWorkers(1);
        GXHostEfbFill({0, 0, 0, 0}, 0xFFFFFF);
        FullScreen();
        ColourVertices();
    }
    void TearDown() override {
        GXHostSetRasterWorkers(0);
        GXHostTest::TearDown();
    }

    // 640 x 480 pixels, one unit a pixel, y down; depths 0 (near) to 1 (far)
    // at z 0 to -1.
    static void FullScreen(f32 width = 640, f32 height = 480) {
        GXFullScreenView(width, height);
        GXSetCullMode(GX_CULL_NONE);
        GXSetZMode(GX_TRUE, GX_LEQUAL, GX_TRUE);
        GXSetPixelFmt(GX_PF_RGB8_Z24, GX_ZC_LINEAR);
        GXSetColorUpdate(GX_TRUE);
        GXSetAlphaUpdate(GX_TRUE);
    }

    // Positions and colours; the first stage passes the vertex colour.
    static void ColourVertices() {
        GXClearVtxDesc();
        GXSetVtxDesc(GX_VA_POS, GX_DIRECT);
        GXSetVtxDesc(GX_VA_CLR0, GX_DIRECT);
        GXSetVtxAttrFmt(GX_VTXFMT0, GX_VA_POS, GX_POS_XYZ, GX_F32, 0);
        GXSetVtxAttrFmt(GX_VTXFMT0, GX_VA_CLR0, GX_CLR_RGBA, GX_RGBA8, 0);
        GXSetNumChans(1);
        GXSetChanCtrl(GX_COLOR0A0, GX_FALSE, GX_SRC_REG, GX_SRC_VTX, 0, GX_DF_NONE, GX_AF_NONE);
        GXSetNumTexGens(0);
        GXSetNumTevStages(1);
        GXSetTevOrder(GX_TEVSTAGE0, GX_TEXCOORD_NULL, GX_TEXMAP_NULL, GX_COLOR0A0);
        GXSetTevOp(GX_TEVSTAGE0, GX_PASSCLR);
    }

    // Positions and texture coordinates; the first stage passes map 0.
    static void TexturedVertices() {
        GXClearVtxDesc();
        GXSetVtxDesc(GX_VA_POS, GX_DIRECT);
        GXSetVtxDesc(GX_VA_TEX0, GX_DIRECT);
        GXSetVtxAttrFmt(GX_VTXFMT0, GX_VA_POS, GX_POS_XYZ, GX_F32, 0);
        GXSetVtxAttrFmt(GX_VTXFMT0, GX_VA_TEX0, GX_TEX_ST, GX_F32, 0);
        GXSetNumChans(0);
        GXSetNumTexGens(1);
        GXSetTexCoordGen(GX_TEXCOORD0, GX_TG_MTX2x4, GX_TG_TEX0, GX_IDENTITY);
        GXSetNumTevStages(1);
        GXSetTevOrder(GX_TEVSTAGE0, GX_TEXCOORD0, GX_TEXMAP0, GX_COLOR_NULL);
        GXSetTevOp(GX_TEVSTAGE0, GX_REPLACE);
    }

    static void Vertex(f32 x, f32 y, f32 z, GXColor c) {
        GXPosition3f32(x, y, z);
        GXColor4u8(c.r, c.g, c.b, c.a);
    }
    // Clockwise on screen: front-facing.
    static void Quad(f32 x0, f32 y0, f32 x1, f32 y1, f32 z, GXColor c) {
        GXBegin(GX_QUADS, GX_VTXFMT0, 4);
        Vertex(x0, y0, z, c);
        Vertex(x1, y0, z, c);
        Vertex(x1, y1, z, c);
        Vertex(x0, y1, z, c);
        GXEnd();
    }
    // A textured quad with (s, t) from (s0, t0) at the top left to (s1, t1).
    static void TexQuad(f32 x0, f32 y0, f32 x1, f32 y1, f32 s0, f32 t0, f32 s1, f32 t1) {
        GXBegin(GX_QUADS, GX_VTXFMT0, 4);
        GXPosition3f32(x0, y0, 0), GXTexCoord2f32(s0, t0);
        GXPosition3f32(x1, y0, 0), GXTexCoord2f32(s1, t0);
        GXPosition3f32(x1, y1, 0), GXTexCoord2f32(s1, t1);
        GXPosition3f32(x0, y1, 0), GXTexCoord2f32(s0, t1);
        GXEnd();
    }
    static void Triangle(const f32 (*p)[3], GXColor c) {
        GXBegin(GX_TRIANGLES, GX_VTXFMT0, 3);
        for (u32 i = 0; i < 3; ++i) Vertex(p[i][0], p[i][1], p[i][2], c);
        GXEnd();
    }

    static bool Same(GXColor a, GXColor b) { return a.r == b.r && a.g == b.g && a.b == b.b && a.a == b.a; }
    // Pixels in [x0, x1) x [y0, y1) of colour c.
    static u32 Count(GXColor c, u32 x0 = 0, u32 y0 = 0, u32 x1 = GX_EFB_WIDTH, u32 y1 = GX_EFB_HEIGHT) {
        GXDrawDone();
        static std::vector<GXColor> efb(GX_EFB_WIDTH * GX_EFB_HEIGHT);
        GXHostEfbRead(efb.data(), nullptr);
        u32 n = 0;
        for (u32 y = y0; y < y1; ++y)
            for (u32 x = x0; x < x1; ++x) n += Same(efb[y * GX_EFB_WIDTH + x], c);
        return n;
    }
};

constexpr GXColor kRed = {255, 0, 0, 255}, kGreen = {0, 255, 0, 255}, kBlue = {0, 0, 255, 255};
constexpr GXColor kBlack = {0, 0, 0, 255}, kClear = {0, 0, 0, 0};

// One level, no mipmaps, loaded into a map.
inline void Load(const u8* image, u32 width, u32 height, u32 format, GXTexMapID map, GXTexWrapMode wrap = GX_CLAMP,
                 GXTexFilter filter = GX_NEAR) {
    GXTexObj obj;
    GXInitTexObj(&obj, image, u16(width), u16(height), GXTexFmt(format), wrap, wrap, GX_FALSE);
    GXInitTexObjLOD(&obj, filter, filter, 0, 0, 0, GX_FALSE, GX_FALSE, GX_ANISO_1);
    GXLoadTexObj(&obj, map);
}

// A stage that adds, clamped, into one register.
inline void Stage(GXTevStageID stage, GXTexCoordID coord, u32 map, GXChannelID channel, GXTevColorArg a,
                  GXTevColorArg b, GXTevColorArg c, GXTevColorArg d, GXTevAlphaArg aa, GXTevAlphaArg ab,
                  GXTevAlphaArg ac, GXTevAlphaArg ad, GXTevScale scale = GX_CS_SCALE_1, GXTevRegID out = GX_TEVPREV) {
    GXSetTevOrder(stage, coord, map, channel);
    GXSetTevColorIn(stage, a, b, c, d);
    GXSetTevAlphaIn(stage, aa, ab, ac, ad);
    GXSetTevColorOp(stage, GX_TEV_ADD, GX_TB_ZERO, scale, GX_TRUE, out);
    GXSetTevAlphaOp(stage, GX_TEV_ADD, GX_TB_ZERO, scale, GX_TRUE, out);
}

// Every swap table in channel order, every stage on table 0.
inline void IdentitySwaps() {
    for (u32 i = 0; i < 4; ++i) GXSetTevSwapModeTable(GXTevSwapSel(i), GX_CH_RED, GX_CH_GREEN, GX_CH_BLUE, GX_CH_ALPHA);
    for (u32 i = 0; i < 16; ++i) GXSetTevSwapMode(GXTevStageID(i), GX_TEV_SWAP0, GX_TEV_SWAP0);
}

// A quad's inputs with both channels `ras` and every texture coordinate at (s, t).
inline GXRasterQuadInputs UniformInputs(GXColor ras = {0, 0, 0, 0}, f32 s = 0.5f, f32 t = 0.5f) {
    GXRasterQuadInputs in;
    for (u32 p = 0; p < 4; ++p) {
        in.channel[0][p] = in.channel[1][p] = ras;
        for (u32 c = 0; c < 8; ++c) in.s[c][p] = s, in.t[c][p] = t;
    }
    return in;
}

// The combined colour of the first pixel of a quad with these inputs, under
// the state programmed so far.
inline GXColor CombinePixel(const GXRasterQuadInputs& in) {
    GXDrawDone();
    static GXRasterDraw d;
    d = GXRasterDraw();
    GXRasterDrawFor(GXHostProcessor(), &d);
    GXColor out[4];
    GXRasterCombine(d, in, 0xF, out);
    return out[0];
}

// A two-palette light map on maps 6 and 7: an 8 x 4 C8 image of one index
// whose IA8 palettes (alpha in the high byte) hold entry0 and entry1.
inline void LoadTwoPaletteLightmap(u8* image, u16 (*palettes)[256], u16 entry0, u16 entry1) {
    for (u32 i = 0; i < 256; ++i) palettes[0][i] = entry0, palettes[1][i] = entry1;
    for (u32 y = 0; y < 4; ++y)
        for (u32 x = 0; x < 8; ++x) GXHostWriteTexel(image, 8, GX_TF_C8, x, y, 3);
    for (u32 i = 0; i < 2; ++i) {
        GXTlutObj tlut;
        GXInitTlutObj(&tlut, palettes[i], GX_TL_IA8, 256);
        GXLoadTlut(&tlut, GXTlut(GX_TLUT0 + 6 + i));
        GXTexObj obj;
        GXInitTexObjCI(&obj, image, 8, 4, GX_TF_C8, GX_CLAMP, GX_CLAMP, GX_FALSE, GX_TLUT0 + 6 + i);
        GXInitTexObjLOD(&obj, GX_NEAR, GX_NEAR, 0, 0, 0, GX_FALSE, GX_FALSE, GX_ANISO_1);
        GXLoadTexObj(&obj, GXTexMapID(GX_TEXMAP6 + i));
    }
}
