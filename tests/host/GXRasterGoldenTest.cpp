// Golden images: four small scenes drawn through the graphics calls and
// compared byte for byte, with one worker and with eight, against PNG files
// kept in tests/host/golden. ZYL_GOLDEN_UPDATE=1 writes the files afresh
// (look at them before committing them).
#include <png.h>

#include <cmath>
#include <cstdlib>
#include <string>
#include <vector>

#include "host/gx/GXHostFrameOutput.h"
#include "host/gx/GXTexFormat.h"
#include "tests/host/GXRasterSupport.h"

namespace {

constexpr u32 kW = 160, kH = 120;

alignas(32) u8 gCheckerTexture[64 * 64 * 4];
alignas(32) u8 gGradient[256 * 256 * 4];
alignas(32) u8 gIndirect[32 * 32 * 2];
alignas(32) u8 gCopy[kW * kH * 4];

// A checker of two colours in 8-texel squares, with a soft diagonal stripe.
GXColor Checker(u32 x, u32 y) {
    const bool odd = ((x >> 3) ^ (y >> 3)) & 1;
    const u8 stripe = u8(((x + y) & 15) * 8);
    return odd ? GXColor{230, 200, u8(60 + stripe), 255} : GXColor{40, u8(90 + stripe), 160, u8(128 + stripe)};
}

// A quad with a colour at each corner, clockwise from the top left.
void Shaded(f32 x0, f32 y0, f32 x1, f32 y1, f32 z, const GXColor (&c)[4]) {
    GXBegin(GX_QUADS, GX_VTXFMT0, 4);
    GXPosition3f32(x0, y0, z), GXColor4u8(c[0].r, c[0].g, c[0].b, c[0].a);
    GXPosition3f32(x1, y0, z), GXColor4u8(c[1].r, c[1].g, c[1].b, c[1].a);
    GXPosition3f32(x1, y1, z), GXColor4u8(c[2].r, c[2].g, c[2].b, c[2].a);
    GXPosition3f32(x0, y1, z), GXColor4u8(c[3].r, c[3].g, c[3].b, c[3].a);
    GXEnd();
}

class GXRasterGoldenTest : public GXRasterTest {
protected:
    // The scene's 160 x 120 corner of the frame buffer as RGB rows.
    template <typename F>
    static std::vector<u8> Draw(F scene, u32 workers) {
        GXHostReset();
        GXHostSetBackEnd(GXHostRasteriser());
        GXHostSetRasterWorkers(workers);
        GXHostEfbFill({0, 0, 0, 255}, 0xFFFFFF);
        FullScreen(kW, kH);
        ColourVertices();
        IdentitySwaps();
        GXInvalidateTexAll();
        scene();
        GXDrawDone();
        std::vector<GXColor> efb(GX_EFB_WIDTH * GX_EFB_HEIGHT);
        GXHostEfbRead(efb.data(), nullptr);
        std::vector<u8> rgb;
        for (u32 y = 0; y < kH; ++y)
            for (u32 x = 0; x < kW; ++x) {
                const GXColor& c = efb[y * GX_EFB_WIDTH + x];
                rgb.insert(rgb.end(), {c.r, c.g, c.b});
            }
        return rgb;
    }

    static std::vector<u8> ReadPng(const std::string& path) {
        png_image image{};
        image.version = PNG_IMAGE_VERSION;
        if (!png_image_begin_read_from_file(&image, path.c_str())) return {};
        image.format = PNG_FORMAT_RGB;
        std::vector<u8> rgb(PNG_IMAGE_SIZE(image));
        const bool fits = image.width == kW && image.height == kH;
        if (!fits || !png_image_finish_read(&image, nullptr, rgb.data(), 0, nullptr)) {
            png_image_free(&image);
            return {};
        }
        return rgb;
    }

    template <typename F>
    static void Check(const char* name, F scene) {
        const std::vector<u8> one = Draw(scene, 1);
        const std::vector<u8> eight = Draw(scene, 8);
        EXPECT_TRUE(one == eight) << name << ": 1 and 8 workers differ";
        const std::string path = std::string(ZYL_GOLDEN_DIR) + "/" + name + ".png";
        const char* update = std::getenv("ZYL_GOLDEN_UPDATE");
        if (update && *update && *update != '0') {
            ASSERT_TRUE(GXHostWritePng(path.c_str(), one.data(), kW, kH)) << path;
            return;
        }
        const std::vector<u8> golden = ReadPng(path);
        ASSERT_EQ(golden.size(), one.size()) << path << " missing or of another size";
        u32 differ = 0;
        for (size_t i = 0; i < one.size(); ++i) differ += one[i] != golden[i];
        EXPECT_EQ(differ, 0u) << name << ": bytes that differ from " << path;
    }

    // A lit, textured, fogged cube in perspective.
    static void CubeScene() {
        Mtx44 p;
        C_MTXPerspective(p, 50, f32(kW) / kH, 1, 20);
        GXSetProjection(p, GX_PERSPECTIVE);
        GXSetCullMode(GX_CULL_BACK);
        // Turned 30 degrees about y, then 25 about x, 5 units in front.
        const f32 a = 0.5236f, b = 0.4363f;
        const f32 ca = std::cos(a), sa = std::sin(a), cb = std::cos(b), sb = std::sin(b);
        Mtx m = {{ca, 0, sa, 0}, {sb * sa, cb, -sb * ca, 0}, {-cb * sa, sb, cb * ca, -5}};
        GXLoadPosMtxImm(m, GX_PNMTX0);
        Mtx n = {{ca, 0, sa, 0}, {sb * sa, cb, -sb * ca, 0}, {-cb * sa, sb, cb * ca, 0}};
        GXLoadNrmMtxImm(n, GX_PNMTX0);
        GXLightObj light;
        GXInitLightPos(&light, -20, 30, 10);
        GXInitLightColor(&light, {255, 240, 220, 255});
        GXInitLightAttn(&light, 1, 0, 0, 1, 0, 0);
        GXLoadLightObjImm(&light, GX_LIGHT0);
        GXSetNumChans(1);
        GXSetChanCtrl(GX_COLOR0A0, GX_TRUE, GX_SRC_REG, GX_SRC_REG, GX_LIGHT0, GX_DF_CLAMP, GX_AF_NONE);
        GXSetChanAmbColor(GX_COLOR0A0, {50, 50, 60, 255});
        GXSetChanMatColor(GX_COLOR0A0, {255, 255, 255, 255});
        Encode(gCheckerTexture, 64, 64, GX_TF_RGBA8, Checker);
        Load(gCheckerTexture, 64, 64, GX_TF_RGBA8, GX_TEXMAP0, GX_REPEAT, GX_LINEAR);
        GXClearVtxDesc();
        GXSetVtxDesc(GX_VA_POS, GX_DIRECT);
        GXSetVtxDesc(GX_VA_NRM, GX_DIRECT);
        GXSetVtxDesc(GX_VA_TEX0, GX_DIRECT);
        GXSetVtxAttrFmt(GX_VTXFMT0, GX_VA_POS, GX_POS_XYZ, GX_F32, 0);
        GXSetVtxAttrFmt(GX_VTXFMT0, GX_VA_NRM, GX_NRM_XYZ, GX_F32, 0);
        GXSetVtxAttrFmt(GX_VTXFMT0, GX_VA_TEX0, GX_TEX_ST, GX_F32, 0);
        GXSetNumTexGens(1);
        GXSetTexCoordGen(GX_TEXCOORD0, GX_TG_MTX2x4, GX_TG_TEX0, GX_IDENTITY);
        GXSetNumTevStages(1);
        GXSetTevOrder(GX_TEVSTAGE0, GX_TEXCOORD0, GX_TEXMAP0, GX_COLOR0A0);
        GXSetTevOp(GX_TEVSTAGE0, GX_MODULATE);
        GXSetFog(GX_FOG_LIN, 4.2f, 6.5f, 1, 20, {120, 130, 160, 255});
        // Each face: its normal and two axes spanning it, wound to face out.
        const f32 faces[6][3][3] = {
            {{0, 0, 1}, {1, 0, 0}, {0, 1, 0}},  {{0, 0, -1}, {-1, 0, 0}, {0, 1, 0}},
            {{1, 0, 0}, {0, 0, -1}, {0, 1, 0}}, {{-1, 0, 0}, {0, 0, 1}, {0, 1, 0}},
            {{0, 1, 0}, {1, 0, 0}, {0, 0, -1}}, {{0, -1, 0}, {1, 0, 0}, {0, 0, 1}}};
        const f32 corners[4][2] = {{-1, 1}, {1, 1}, {1, -1}, {-1, -1}};
        GXBegin(GX_QUADS, GX_VTXFMT0, 24);
        for (const auto& f : faces)
            for (const auto& c : corners) {
                GXPosition3f32(f[0][0] + c[0] * f[1][0] + c[1] * f[2][0], f[0][1] + c[0] * f[1][1] + c[1] * f[2][1],
                               f[0][2] + c[0] * f[1][2] + c[1] * f[2][2]);
                GXNormal3f32(f[0][0], f[0][1], f[0][2]);
                GXTexCoord2f32((c[0] + 1) * 0.5f, (1 - c[1]) * 0.5f);
            }
        GXEnd();
    }


    // Overlapping layers: a shaded ground, a red layer whose alpha ramps across it
    // blended over with a two-sided alpha compare, a green layer added, and a
    // grey one subtracted.
    static void LayersScene() {
        GXSetZMode(GX_FALSE, GX_ALWAYS, GX_FALSE);
        Shaded(0, 0, kW, kH, 0, {{30, 60, 120, 255}, {200, 180, 40, 255}, {90, 20, 70, 255}, {20, 140, 90, 255}});
        GXSetBlendMode(GX_BM_BLEND, GX_BL_SRCALPHA, GX_BL_INVSRCALPHA, GX_LO_COPY);
        GXSetAlphaCompare(GX_GREATER, 40, GX_AOP_AND, GX_LESS, 230);
        Shaded(10, 10, 120, 90, 0, {{255, 40, 20, 0}, {255, 40, 20, 255}, {255, 200, 20, 255}, {255, 200, 20, 0}});
        GXSetAlphaCompare(GX_ALWAYS, 0, GX_AOP_AND, GX_ALWAYS, 0);
        GXSetBlendMode(GX_BM_BLEND, GX_BL_SRCALPHA, GX_BL_ONE, GX_LO_COPY);
        Shaded(50, 40, 150, 110, 0, {{0, 200, 60, 60}, {0, 200, 60, 200}, {40, 120, 60, 200}, {40, 120, 60, 60}});
        GXSetBlendMode(GX_BM_SUBTRACT, GX_BL_ONE, GX_BL_ONE, GX_LO_COPY);
        Shaded(30, 60, 140, 80, 0, {{90, 90, 90, 255}, {20, 160, 20, 255}, {20, 160, 20, 255}, {90, 90, 90, 255}});
    }

    // Eight stages: a checker swapped and scaled by konst colours, a compare, and
    // a gradient map read through an indirect lookup and then warped.
    static void StagesScene() {
        // Map 0: the checker. Map 1: a 256 x 256 gradient (column = red, row =
        // green). Map 2: the IA8 indirect map whose intensity and alpha pick the
        // gradient's column and row.
        Encode(gCheckerTexture, 64, 64, GX_TF_RGBA8, Checker);
        Load(gCheckerTexture, 64, 64, GX_TF_RGBA8, GX_TEXMAP0, GX_REPEAT, GX_LINEAR);
        Encode(gGradient, 256, 256, GX_TF_RGBA8,
               [](u32 x, u32 y) { return GXColor{u8(x), u8(y), u8(255 - x / 2), 255}; });
        Load(gGradient, 256, 256, GX_TF_RGBA8, GX_TEXMAP1, GX_CLAMP, GX_LINEAR);
        Encode(gIndirect, 32, 32, GX_TF_IA8, [](u32 x, u32 y) {
            const u8 v = u8(x * 8), a = u8(y * 8 + ((x * y) & 7));
            return GXColor{v, v, v, a};
        });
        Load(gIndirect, 32, 32, GX_TF_IA8, GX_TEXMAP2, GX_REPEAT, GX_LINEAR);
        GXClearVtxDesc();
        GXSetVtxDesc(GX_VA_POS, GX_DIRECT);
        GXSetVtxDesc(GX_VA_CLR0, GX_DIRECT);
        GXSetVtxDesc(GX_VA_TEX0, GX_DIRECT);
        GXSetVtxAttrFmt(GX_VTXFMT0, GX_VA_POS, GX_POS_XYZ, GX_F32, 0);
        GXSetVtxAttrFmt(GX_VTXFMT0, GX_VA_CLR0, GX_CLR_RGBA, GX_RGBA8, 0);
        GXSetVtxAttrFmt(GX_VTXFMT0, GX_VA_TEX0, GX_TEX_ST, GX_F32, 0);
        GXSetNumChans(1);
        GXSetNumTexGens(2);
        GXSetTexCoordGen(GX_TEXCOORD0, GX_TG_MTX2x4, GX_TG_TEX0, GX_IDENTITY);
        Mtx twice;
        PSMTXScale(twice, 2, 2, 1);
        GXLoadTexMtxImm(twice, GX_TEXMTX0, GX_MTX2x4);
        GXSetTexCoordGen(GX_TEXCOORD1, GX_TG_MTX2x4, GX_TG_TEX0, GX_TEXMTX0);

        GXSetTevKColor(GX_KCOLOR0, {200, 120, 255, 255});
        GXSetTevKColor(GX_KCOLOR1, {40, 200, 90, 128});
        GXSetTevColor(GX_TEVREG0, {100, 100, 100, 90});
        GXSetTevSwapModeTable(GX_TEV_SWAP1, GX_CH_BLUE, GX_CH_RED, GX_CH_GREEN, GX_CH_ALPHA);
        GXSetTevSwapModeTable(GX_TEV_SWAP2, GX_CH_GREEN, GX_CH_GREEN, GX_CH_RED, GX_CH_ALPHA);

        GXSetNumIndStages(1);
        GXSetIndTexOrder(GX_INDTEXSTAGE0, GX_TEXCOORD1, GX_TEXMAP2);
        GXSetIndTexCoordScale(GX_INDTEXSTAGE0, GX_ITS_1, GX_ITS_1);
        const f32 lookup[2][3] = {{0, 0.999f, 0}, {0.999f, 0, 0}};
        GXSetIndTexMtx(GX_ITM_0, lookup, 0);
        const f32 warp[2][3] = {{0, 0.06f, 0}, {0.06f, 0, 0}};
        GXSetIndTexMtx(GX_ITM_1, warp, 1);

        GXSetNumTevStages(8);
        // 0: the checker, its channels swapped, times konst K0.
        Stage(GX_TEVSTAGE0, GX_TEXCOORD0, GX_TEXMAP0, GX_COLOR0A0, GX_CC_ZERO, GX_CC_TEXC, GX_CC_KONST, GX_CC_ZERO,
              GX_CA_ZERO, GX_CA_ZERO, GX_CA_ZERO, GX_CA_TEXA);
        GXSetTevKColorSel(GX_TEVSTAGE0, GX_TEV_KCSEL_K0);
        GXSetTevSwapMode(GX_TEVSTAGE0, GX_TEV_SWAP0, GX_TEV_SWAP1);
        // 1: plus the vertex colour, swapped, times 1/4.
        Stage(GX_TEVSTAGE1, GX_TEXCOORD_NULL, GX_TEXMAP_NULL, GX_COLOR0A0, GX_CC_ZERO, GX_CC_RASC, GX_CC_KONST,
              GX_CC_CPREV, GX_CA_ZERO, GX_CA_ZERO, GX_CA_ZERO, GX_CA_APREV);
        GXSetTevKColorSel(GX_TEVSTAGE1, GX_TEV_KCSEL_1_4);
        GXSetTevSwapMode(GX_TEVSTAGE1, GX_TEV_SWAP2, GX_TEV_SWAP0);
        // 2: the gradient through the indirect lookup into register 1.
        Stage(GX_TEVSTAGE2, GX_TEXCOORD0, GX_TEXMAP1, GX_COLOR_NULL, GX_CC_ZERO, GX_CC_ZERO, GX_CC_ZERO, GX_CC_TEXC,
              GX_CA_ZERO, GX_CA_ZERO, GX_CA_ZERO, GX_CA_TEXA);
        GXSetTevColorOp(GX_TEVSTAGE2, GX_TEV_ADD, GX_TB_ZERO, GX_CS_SCALE_1, GX_TRUE, GX_TEVREG1);
        GXSetTevAlphaOp(GX_TEVSTAGE2, GX_TEV_ADD, GX_TB_ZERO, GX_CS_SCALE_1, GX_TRUE, GX_TEVREG1);
        GXSetTevIndirect(GX_TEVSTAGE2, GX_INDTEXSTAGE0, GX_ITF_8, GX_ITB_NONE, GX_ITM_0, GX_ITW_0, GX_ITW_0, GX_FALSE,
                         GX_FALSE, GX_ITBA_OFF);
        // 3: the checker again, warped by the indirect map's signed offsets.
        Stage(GX_TEVSTAGE3, GX_TEXCOORD0, GX_TEXMAP0, GX_COLOR_NULL, GX_CC_ZERO, GX_CC_ZERO, GX_CC_ZERO, GX_CC_TEXC,
              GX_CA_ZERO, GX_CA_ZERO, GX_CA_ZERO, GX_CA_TEXA);
        GXSetTevColorOp(GX_TEVSTAGE3, GX_TEV_ADD, GX_TB_ZERO, GX_CS_SCALE_1, GX_TRUE, GX_TEVREG2);
        GXSetTevAlphaOp(GX_TEVSTAGE3, GX_TEV_ADD, GX_TB_ZERO, GX_CS_SCALE_1, GX_TRUE, GX_TEVREG2);
        GXSetTevIndWarp(GX_TEVSTAGE3, GX_INDTEXSTAGE0, GX_TRUE, GX_FALSE, GX_ITM_1);
        // 4: where the gradient's red is above the warped checker's, add K1.
        Stage(GX_TEVSTAGE4, GX_TEXCOORD_NULL, GX_TEXMAP_NULL, GX_COLOR_NULL, GX_CC_C1, GX_CC_C2, GX_CC_KONST,
              GX_CC_CPREV, GX_CA_ZERO, GX_CA_ZERO, GX_CA_ZERO, GX_CA_APREV);
        GXSetTevColorOp(GX_TEVSTAGE4, GX_TEV_COMP_R8_GT, GX_TB_ZERO, GX_CS_SCALE_1, GX_TRUE, GX_TEVPREV);
        GXSetTevKColorSel(GX_TEVSTAGE4, GX_TEV_KCSEL_K1);
        // 5: half the gradient over it, per channel.
        Stage(GX_TEVSTAGE5, GX_TEXCOORD_NULL, GX_TEXMAP_NULL, GX_COLOR_NULL, GX_CC_CPREV, GX_CC_C1, GX_CC_HALF,
              GX_CC_ZERO, GX_CA_ZERO, GX_CA_ZERO, GX_CA_ZERO, GX_CA_APREV);
        // 6: PREV minus register 0, biased by +1/2, halved, unclamped into register 0.
        Stage(GX_TEVSTAGE6, GX_TEXCOORD_NULL, GX_TEXMAP_NULL, GX_COLOR_NULL, GX_CC_ZERO, GX_CC_ZERO, GX_CC_ZERO,
              GX_CC_CPREV, GX_CA_ZERO, GX_CA_ZERO, GX_CA_ZERO, GX_CA_APREV);
        GXSetTevColorIn(GX_TEVSTAGE6, GX_CC_C0, GX_CC_ZERO, GX_CC_ZERO, GX_CC_CPREV);
        GXSetTevColorOp(GX_TEVSTAGE6, GX_TEV_SUB, GX_TB_ADDHALF, GX_CS_DIVIDE_2, GX_FALSE, GX_TEVREG0);
        // 7: register 0 into PREV; alpha 1/8 where register 0's alpha is above PREV's.
        Stage(GX_TEVSTAGE7, GX_TEXCOORD_NULL, GX_TEXMAP_NULL, GX_COLOR_NULL, GX_CC_ZERO, GX_CC_ZERO, GX_CC_ZERO,
              GX_CC_C0, GX_CA_A0, GX_CA_APREV, GX_CA_KONST, GX_CA_ZERO);
        GXSetTevKAlphaSel(GX_TEVSTAGE7, GX_TEV_KASEL_1_8);
        GXSetTevAlphaOp(GX_TEVSTAGE7, GX_TEV_COMP_A8_GT, GX_TB_ZERO, GX_CS_SCALE_1, GX_TRUE, GX_TEVPREV);

        GXBegin(GX_QUADS, GX_VTXFMT0, 4);
        GXPosition3f32(0, 0, 0), GXColor4u8(255, 0, 0, 255), GXTexCoord2f32(0, 0);
        GXPosition3f32(kW, 0, 0), GXColor4u8(0, 255, 0, 255), GXTexCoord2f32(1, 0);
        GXPosition3f32(kW, kH, 0), GXColor4u8(0, 0, 255, 255), GXTexCoord2f32(1, 1);
        GXPosition3f32(0, kH, 0), GXColor4u8(255, 255, 255, 255), GXTexCoord2f32(0, 1);
        GXEnd();
    }

    // Render to texture: a pattern drawn, copied out through the vertical filter
    // and the 2 x 2 box into an RGB565 texture, and drawn back enlarged and tiled.
    static void CopyScene() {
        Shaded(0, 0, kW, kH, 0, {{250, 20, 20, 255}, {20, 250, 20, 255}, {20, 20, 250, 255}, {250, 250, 250, 255}});
        const f32 tri[3][3] = {{20, 100, 0}, {80, 10, 0}, {140, 100, 0}};
        Triangle(tri, {10, 10, 10, 255});
        const u8 filter[7] = {4, 8, 12, 16, 12, 8, 4};
        GXSetCopyFilter(GX_FALSE, nullptr, GX_TRUE, filter);
        GXSetTexCopySrc(0, 0, kW, kH);
        GXSetTexCopyDst(kW / 2, kH / 2, GX_TF_RGB565, GX_TRUE);
        GXCopyTex(gCopy, GX_TRUE);
        GXTexObj obj;
        GXInitTexObj(&obj, gCopy, kW / 2, kH / 2, GX_TF_RGB565, GX_MIRROR, GX_REPEAT, GX_FALSE);
        GXInitTexObjLOD(&obj, GX_LINEAR, GX_LINEAR, 0, 0, 0, GX_FALSE, GX_FALSE, GX_ANISO_1);
        GXLoadTexObj(&obj, GX_TEXMAP0);
        TexturedVertices();
        GXBegin(GX_QUADS, GX_VTXFMT0, 4);
        GXPosition3f32(0, 0, 0), GXTexCoord2f32(-0.25f, 0.1f);
        GXPosition3f32(kW, 0, 0), GXTexCoord2f32(1.5f, 0);
        GXPosition3f32(kW, kH, 0), GXTexCoord2f32(1.25f, 1.4f);
        GXPosition3f32(0, kH, 0), GXTexCoord2f32(0, 1.5f);
        GXEnd();
    }
};

TEST_F(GXRasterGoldenTest, LitTexturedFoggedCube) { Check("cube", CubeScene); }
TEST_F(GXRasterGoldenTest, BlendedLayersWithAlphaCompareAndSubtract) { Check("layers", LayersScene); }
TEST_F(GXRasterGoldenTest, EightStagesWithKonstSwapsCompareAndIndirect) { Check("stages", StagesScene); }
TEST_F(GXRasterGoldenTest, RenderToTextureThroughBoxAndVerticalFilters) { Check("copy", CopyScene); }

}  // namespace
