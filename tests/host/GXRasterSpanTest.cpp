// Rows shaded eight pixels at a time give the frame buffer of the quad path
// byte for byte, colour and depth, across the stages' arithmetic, the
// reads, the blends and pixel formats, and triangles cut by edges and the
// scissor; draws the rows cannot take keep to the quad path.
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <vector>

#include "tests/host/GXRasterSupport.h"

namespace {

// In the program's data, which textures may be read from.
alignas(32) u8 wide[40 * 30 * 4], other[40 * 30 * 4], square[32 * 32 * 4];

class GXRasterSpanTest : public GXRasterTest {
protected:
    void SetUp() override {
        GXRasterTest::SetUp();
        if (!__builtin_cpu_supports("avx2")) GTEST_SKIP() << "no AVX2: only the quad path runs";
        // A stored picture and depths that vary pixel by pixel, for the blends.
        u32 seed = 12345;
        for (u32 i = 0; i < colour.size(); ++i) {
            seed = seed * 1103515245u + 12345u;
            colour[i] = {u8(seed >> 24), u8(seed >> 16), u8(seed >> 8), u8(seed >> 3)};
            depth[i] = seed & 0xFFFFFF;
        }
        // Textures of sizes not a power of two (clamped) and of one (repeated).
        Encode(wide, 40, 30, GX_TF_RGBA8, [](u32 x, u32 y) { return GXColor{u8(x * 6), u8(y * 8), u8(x * y), u8(255 - 4 * x)}; });
        Encode(other, 40, 30, GX_TF_RGBA8, [](u32 x, u32 y) { return GXColor{u8(y * 7 + x), u8(200 - x), u8(37 * x + y), u8(y * 8)}; });
        Encode(square, 32, 32, GX_TF_RGBA8, [](u32 x, u32 y) { return GXColor{u8(x * 8), u8((x ^ y) * 8), u8(y * 8), u8(x * 4 + y * 4)}; });
    }
    void TearDown() override {
        GXRasterSetSpans(true);
        GXRasterTest::TearDown();
    }

    // The frame buffer after `draw` on the stored picture, by either path.
    void Draw(const std::function<void()>& draw, bool spans, std::vector<GXColor>* c, std::vector<u32>* z) {
        GXRasterSetSpans(spans);
        GXHostEfbWrite(colour.data(), depth.data());
        draw();
        GXDrawDone();
        c->resize(colour.size()), z->resize(depth.size());
        GXHostEfbRead(c->data(), z->data());
    }

    // Both paths' frame buffers the same, and the rows drawn by spans.
    void ExpectSame(const char* what, const std::function<void()>& draw, bool takesSpans = true) {
        std::vector<GXColor> c0, c1;
        std::vector<u32> z0, z1;
        Draw(draw, false, &c0, &z0);
        const u64 before = GXRasterSpanDraws();
        Draw(draw, true, &c1, &z1);
        EXPECT_EQ(GXRasterSpanDraws() > before, takesSpans) << what;
        u32 changed = 0, first = ~0u;
        for (u32 i = 0; i < c0.size(); ++i) {
            if (std::memcmp(&c0[i], &c1[i], 4) || z0[i] != z1[i]) {
                ++changed;
                if (first == ~0u) first = i;
            }
        }
        if (changed) {
            const GXColor a = c0[first], b = c1[first];
            ADD_FAILURE() << what << ": " << changed << " pixels differ, the first at (" << first % GX_EFB_WIDTH << ", "
                          << first / GX_EFB_WIDTH << "): quads " << u32(a.r) << " " << u32(a.g) << " " << u32(a.b) << " "
                          << u32(a.a) << " depth " << z0[first] << ", rows " << u32(b.r) << " " << u32(b.g) << " "
                          << u32(b.b) << " " << u32(b.a) << " depth " << z1[first];
        }
        // The draw did draw something.
        u32 drawn = 0;
        for (u32 i = 0; i < c0.size(); ++i) drawn += std::memcmp(&c0[i], &colour[i], 4) != 0 || z0[i] != depth[i];
        EXPECT_GT(drawn, 0u) << what;
    }

    static void Textured(u32 stages, u32 coords) {
        FullScreen();
        GXSetDstAlpha(GX_FALSE, 0);
        GXSetFog(GX_FOG_NONE, 0, 1, 0.1f, 1, {});
        TexturedVertices();
        IdentitySwaps();
        GXSetNumTexGens(u8(coords));
        GXSetNumTevStages(u8(stages));
        GXSetZMode(GX_TRUE, GX_ALWAYS, GX_FALSE);
        GXSetBlendMode(GX_BM_NONE, GX_BL_ONE, GX_BL_ZERO, GX_LO_COPY);
    }
    // Coordinate 1 from the first through a matrix: moved and scaled, with
    // q = q0 + qs s where asked (a perspective divide that varies).
    static void SecondCoordinate(f32 ds, f32 dt, f32 scale, f32 qs = 0, f32 q0 = 1) {
        Mtx m = {{scale, 0, 0, ds}, {0, scale, 0, dt}, {qs, 0, q0, 0}};
        GXLoadTexMtxImm(m, GX_TEXMTX0, qs != 0 ? GX_MTX3x4 : GX_MTX2x4);
        GXSetTexCoordGen(GX_TEXCOORD1, qs != 0 ? GX_TG_MTX3x4 : GX_TG_MTX2x4, GX_TG_TEX0, GX_TEXMTX0);
    }
    // A triangle across the screen whose depths vary (x, y, s, t, z).
    static constexpr f32 kSlope[3][5] = {{10, 400, 0.1f, 0.9f, -0.15f}, {630, 30, 0.9f, 0.05f, -0.9f}, {620, 470, 1, 1, -0.5f}};
    // The depths the passes draw, written first, for the compares that pass
    // on equal ones (whose draw then adds, to differ from this one's).
    static void DepthsBefore() {
        GXSetZMode(GX_TRUE, GX_ALWAYS, GX_TRUE);
        TexQuad(0, 0, 640, 480, 0, 0, 1, 1);
        TexTriangle(kSlope);
    }
    // x, y, s, t and z of each vertex.
    static void TexTriangle(const f32 (*p)[5]) {
        GXBegin(GX_TRIANGLES, GX_VTXFMT0, 3);
        for (u32 i = 0; i < 3; ++i) GXPosition3f32(p[i][0], p[i][1], p[i][4]), GXTexCoord2f32(p[i][2], p[i][3]);
        GXEnd();
    }

    std::vector<GXColor> colour = std::vector<GXColor>(GX_EFB_WIDTH * GX_EFB_HEIGHT);
    std::vector<u32> depth = std::vector<u32>(GX_EFB_WIDTH * GX_EFB_HEIGHT);
};

TEST_F(GXRasterSpanTest, OneStagePassesMatchTheQuadPath) {
    struct Case {
        const char* what;
        std::function<void()> state;
    };
    const Case cases[] = {
        {"replace, magnified, no blend", [] {}},
        {"bloom's add: texel times a register, ONE/ONE",
         [] {
             GXSetTevColor(GX_TEVREG0, {200, 150, 90, 255});
             GXSetTevColorIn(GX_TEVSTAGE0, GX_CC_ZERO, GX_CC_TEXC, GX_CC_C0, GX_CC_ZERO);
             GXSetBlendMode(GX_BM_BLEND, GX_BL_ONE, GX_BL_ONE, GX_LO_COPY);
         }},
        {"colour correction: lerp(white, texel), ZERO/SRCCLR, RGBA6 keeping a register's alpha",
         [] {
             GXSetTevColor(GX_TEVREG0, {180, 60, 255, 131});
             GXSetTevColorIn(GX_TEVSTAGE0, GX_CC_ONE, GX_CC_TEXC, GX_CC_C0, GX_CC_ZERO);
             GXSetTevAlphaIn(GX_TEVSTAGE0, GX_CA_ZERO, GX_CA_ZERO, GX_CA_ZERO, GX_CA_A0);
             GXSetBlendMode(GX_BM_BLEND, GX_BL_ZERO, GX_BL_SRCCLR, GX_LO_COPY);
             GXSetPixelFmt(GX_PF_RGBA6_Z24, GX_ZC_LINEAR);
         }},
        {"texel alpha over the picture, d from a konstant, depth written, RGB565",
         [] {
             GXSetTevKColor(GX_KCOLOR1, {30, 60, 90, 20});
             GXSetTevKColorSel(GX_TEVSTAGE0, GX_TEV_KCSEL_K1);
             GXSetTevKAlphaSel(GX_TEVSTAGE0, GX_TEV_KASEL_K1_A);
             GXSetTevColorIn(GX_TEVSTAGE0, GX_CC_TEXC, GX_CC_HALF, GX_CC_TEXA, GX_CC_KONST);
             GXSetTevAlphaIn(GX_TEVSTAGE0, GX_CA_ZERO, GX_CA_TEXA, GX_CA_TEXA, GX_CA_KONST);
             GXSetBlendMode(GX_BM_BLEND, GX_BL_SRCALPHA, GX_BL_INVSRCALPHA, GX_LO_COPY);
             GXSetZMode(GX_TRUE, GX_ALWAYS, GX_TRUE);
             GXSetPixelFmt(GX_PF_RGB565_Z16, GX_ZC_LINEAR);
         }},
        {"swapped channels, subtract blend, alpha kept, destination alpha",
         [] {
             GXSetTevSwapModeTable(GX_TEV_SWAP2, GX_CH_BLUE, GX_CH_ALPHA, GX_CH_RED, GX_CH_GREEN);
             GXSetTevSwapMode(GX_TEVSTAGE0, GX_TEV_SWAP0, GX_TEV_SWAP2);
             GXSetBlendMode(GX_BM_SUBTRACT, GX_BL_ONE, GX_BL_ONE, GX_LO_COPY);
             GXSetDstAlpha(GX_TRUE, 77);
             GXSetAlphaUpdate(GX_FALSE);
         }},
        {"depth compared and written, fog across the depths",
         [] {
             GXSetZMode(GX_TRUE, GX_LEQUAL, GX_TRUE);
             GXSetFog(GX_FOG_LIN, 0.3f, 0.9f, 0.1f, 4.0f, {200, 100, 50, 0});
         }},
        {"depth compared, not written, fog a step where it starts and ends, RGBA6",
         [] {
             GXSetZMode(GX_TRUE, GX_GREATER, GX_FALSE);
             GXSetFog(GX_FOG_LIN, 0.5f, 0.5f, 0.1f, 2.0f, {10, 250, 130, 0});
             GXSetPixelFmt(GX_PF_RGBA6_Z24, GX_ZC_LINEAR);
         }},
        {"depth compared NEQUAL, written", [] { GXSetZMode(GX_TRUE, GX_NEQUAL, GX_TRUE); }},
        {"depth compared GEQUAL, over the same depths drawn before",
         [] {
             DepthsBefore();
             GXSetZMode(GX_TRUE, GX_GEQUAL, GX_TRUE);
             GXSetBlendMode(GX_BM_BLEND, GX_BL_ONE, GX_BL_ONE, GX_LO_COPY);
         }},
        {"depth compared LESS", [] { GXSetZMode(GX_TRUE, GX_LESS, GX_TRUE); }},
        {"depth compared EQUAL, over the same depths drawn before",
         [] {
             DepthsBefore();
             GXSetZMode(GX_TRUE, GX_EQUAL, GX_TRUE);
             GXSetBlendMode(GX_BM_BLEND, GX_BL_ONE, GX_BL_ONE, GX_LO_COPY);
         }},
        {"logic operation, depth written without the compare on",
         [] {
             GXSetBlendMode(GX_BM_LOGIC, GX_BL_ONE, GX_BL_ZERO, GX_LO_XOR);
             GXSetZMode(GX_FALSE, GX_LESS, GX_TRUE);
         }},
    };
    for (const Case& c : cases)
        ExpectSame(c.what, [&] {
            Textured(1, 1);
            Load(wide, 40, 30, GX_TF_RGBA8, GX_TEXMAP0, GX_CLAMP, GX_LINEAR);
            c.state();
            TexQuad(0, 0, 640, 480, 0, 0, 1, 1);
            // Over it, depths that vary.
            TexTriangle(kSlope);
        });
}

TEST_F(GXRasterSpanTest, StagesInAChainMatchTheQuadPath) {
    // Edge detection as the anti-aliasing pass makes it: two maps read
    // alike at one coordinate, one at another, subtracts scaled by 4 into
    // registers, a blend by their sum.
    ExpectSame("anti-aliasing's four stages", [&] {
        Textured(4, 2);
        SecondCoordinate(1.5f / 40, 1.0f / 30, 1);
        Load(wide, 40, 30, GX_TF_RGBA8, GX_TEXMAP0, GX_CLAMP, GX_LINEAR);
        Load(other, 40, 30, GX_TF_RGBA8, GX_TEXMAP1, GX_CLAMP, GX_LINEAR);
        Stage(GX_TEVSTAGE0, GX_TEXCOORD0, GX_TEXMAP0, GX_COLOR_NULL, GX_CC_ZERO, GX_CC_ZERO, GX_CC_ZERO, GX_CC_ZERO,
              GX_CA_ZERO, GX_CA_ZERO, GX_CA_ZERO, GX_CA_TEXA);
        Stage(GX_TEVSTAGE1, GX_TEXCOORD1, GX_TEXMAP0, GX_COLOR_NULL, GX_CC_ZERO, GX_CC_ZERO, GX_CC_ZERO, GX_CC_CPREV,
              GX_CA_APREV, GX_CA_ZERO, GX_CA_ZERO, GX_CA_TEXA, GX_CS_SCALE_1, GX_TEVREG2);
        GXSetTevAlphaOp(GX_TEVSTAGE1, GX_TEV_SUB, GX_TB_ZERO, GX_CS_SCALE_4, GX_TRUE, GX_TEVREG2);
        Stage(GX_TEVSTAGE2, GX_TEXCOORD1, GX_TEXMAP0, GX_COLOR_NULL, GX_CC_ZERO, GX_CC_ZERO, GX_CC_ZERO, GX_CC_CPREV,
              GX_CA_TEXA, GX_CA_ZERO, GX_CA_ZERO, GX_CA_APREV, GX_CS_SCALE_1, GX_TEVREG1);
        GXSetTevAlphaOp(GX_TEVSTAGE2, GX_TEV_SUB, GX_TB_ZERO, GX_CS_SCALE_4, GX_TRUE, GX_TEVREG1);
        Stage(GX_TEVSTAGE3, GX_TEXCOORD0, GX_TEXMAP1, GX_COLOR_NULL, GX_CC_ZERO, GX_CC_ZERO, GX_CC_ZERO, GX_CC_TEXC,
              GX_CA_A2, GX_CA_ZERO, GX_CA_ZERO, GX_CA_A1);
        GXSetTevAlphaOp(GX_TEVSTAGE3, GX_TEV_ADD, GX_TB_ZERO, GX_CS_SCALE_2, GX_TRUE, GX_TEVPREV);
        GXSetBlendMode(GX_BM_BLEND, GX_BL_SRCALPHA, GX_BL_INVSRCALPHA, GX_LO_COPY);
        TexQuad(0, 0, 640, 480, 0, 0, 1, 1);
    });
    // Halving, biases, clamps off and a register read before any stage
    // writes it, through a repeated texture at a coordinate divided by a q
    // that varies, on a triangle whose edges cross the rows' spans,
    // inside a scissor.
    ExpectSame("halves, biases, unclamped, perspective, cut by the scissor", [&] {
        Textured(3, 2);
        SecondCoordinate(-0.3f, 0.2f, 2.7f, 0.8f, 0.5f);
        Load(square, 32, 32, GX_TF_RGBA8, GX_TEXMAP2, GX_REPEAT, GX_LINEAR);
        Load(wide, 40, 30, GX_TF_RGBA8, GX_TEXMAP0, GX_CLAMP, GX_LINEAR);
        GXSetTevColor(GX_TEVREG1, {250, 3, 128, 190});
        GXSetTevKColor(GX_KCOLOR0, {10, 240, 66, 99});
        Stage(GX_TEVSTAGE0, GX_TEXCOORD1, GX_TEXMAP2, GX_COLOR_NULL, GX_CC_TEXC, GX_CC_C1, GX_CC_TEXA, GX_CC_HALF,
              GX_CA_TEXA, GX_CA_A1, GX_CA_ZERO, GX_CA_TEXA);
        GXSetTevColorOp(GX_TEVSTAGE0, GX_TEV_SUB, GX_TB_ADDHALF, GX_CS_DIVIDE_2, GX_FALSE, GX_TEVREG0);
        GXSetTevAlphaOp(GX_TEVSTAGE0, GX_TEV_ADD, GX_TB_SUBHALF, GX_CS_SCALE_2, GX_FALSE, GX_TEVREG0);
        Stage(GX_TEVSTAGE1, GX_TEXCOORD0, GX_TEXMAP0, GX_COLOR_NULL, GX_CC_C0, GX_CC_TEXC, GX_CC_KONST, GX_CC_C0,
              GX_CA_A0, GX_CA_TEXA, GX_CA_KONST, GX_CA_ZERO);
        GXSetTevKColorSel(GX_TEVSTAGE1, GX_TEV_KCSEL_K0);
        GXSetTevKAlphaSel(GX_TEVSTAGE1, GX_TEV_KASEL_3_8);
        GXSetTevColorOp(GX_TEVSTAGE1, GX_TEV_SUB, GX_TB_ZERO, GX_CS_SCALE_4, GX_FALSE, GX_TEVREG1);
        Stage(GX_TEVSTAGE2, GX_TEXCOORD1, GX_TEXMAP2, GX_COLOR_NULL, GX_CC_ZERO, GX_CC_C1, GX_CC_C0, GX_CC_TEXC,
              GX_CA_ZERO, GX_CA_A0, GX_CA_A1, GX_CA_ZERO);
        GXSetBlendMode(GX_BM_BLEND, GX_BL_DSTALPHA, GX_BL_INVSRCCLR, GX_LO_COPY);
        GXSetScissor(13, 21, 517, 389);
        const f32 tri[3][5] = {{-40.3f, 10.7f, -0.2f, 0.1f, 0}, {600.6f, 120.2f, 1.3f, 0.4f, 0}, {130.1f, 470.9f, 0.4f, 1.2f, 0}};
        TexTriangle(tri);
    });
}

TEST_F(GXRasterSpanTest, APerspectiveTriangleDepthTestedAndFoggedMatchesTheQuadPath) {
    // Coordinates divided by a w that varies, and fog's eye distance from
    // the depth in perspective.
    ExpectSame("in perspective", [&] {
        Textured(1, 1);
        Load(wide, 40, 30, GX_TF_RGBA8, GX_TEXMAP0, GX_CLAMP, GX_LINEAR);
        Mtx44 p;
        C_MTXPerspective(p, 60, 4.0f / 3.0f, 1, 10);
        GXSetProjection(p, GX_PERSPECTIVE);
        GXSetZMode(GX_TRUE, GX_LESS, GX_TRUE);
        GXSetFog(GX_FOG_LIN, 2.5f, 4.5f, 1, 10, {60, 200, 120, 0});
        GXSetBlendMode(GX_BM_BLEND, GX_BL_SRCALPHA, GX_BL_INVSRCALPHA, GX_LO_COPY);
        const f32 tri[3][5] = {{-1.4f, 1.0f, 0, 0, -2}, {3.5f, 2.5f, 1.3f, 0.2f, -5}, {0.5f, -1.5f, 0.4f, 1.1f, -3}};
        TexTriangle(tri);
    });
}

TEST_F(GXRasterSpanTest, ASmallPassInBandsOverEightWorkersMatchesTheQuadPath) {
    // A pass over fewer tiles than workers is drawn in bands of rows.
    GXHostSetRasterWorkers(8);
    ExpectSame("a 96 x 96 pass across four tiles", [&] {
        Textured(1, 1);
        Load(wide, 40, 30, GX_TF_RGBA8, GX_TEXMAP0, GX_CLAMP, GX_LINEAR);
        GXSetTevColor(GX_TEVREG0, {200, 150, 90, 255});
        GXSetTevColorIn(GX_TEVSTAGE0, GX_CC_ZERO, GX_CC_TEXC, GX_CC_C0, GX_CC_ZERO);
        GXSetBlendMode(GX_BM_BLEND, GX_BL_ONE, GX_BL_ONE, GX_LO_COPY);
        TexQuad(17, 23, 113, 119, 0, 0, 1, 1);
    });
}

TEST_F(GXRasterSpanTest, DrawsTheRowsCannotTakeKeepToTheQuadPath) {
    struct Case {
        const char* what;
        std::function<void()> state;
    };
    const Case cases[] = {
        {"nearest filter", [&] { Load(wide, 40, 30, GX_TF_RGBA8, GX_TEXMAP0, GX_CLAMP, GX_NEAR); }},
        {"alpha compared", [] { GXSetAlphaCompare(GX_GREATER, 100, GX_AOP_AND, GX_ALWAYS, 0); }},
        {"a repeat on a side not a power of two",
         [&] { Load(wide, 40, 30, GX_TF_RGBA8, GX_TEXMAP0, GX_REPEAT, GX_LINEAR); }},
        {"the rasterised colour",
         [] {
             GXSetNumChans(1);
             GXSetChanCtrl(GX_COLOR0A0, GX_FALSE, GX_SRC_REG, GX_SRC_REG, 0, GX_DF_NONE, GX_AF_NONE);
             GXSetChanMatColor(GX_COLOR0A0, {90, 180, 45, 200});
             GXSetTevOrder(GX_TEVSTAGE0, GX_TEXCOORD0, GX_TEXMAP0, GX_COLOR0A0);
             GXSetTevColorIn(GX_TEVSTAGE0, GX_CC_ZERO, GX_CC_TEXC, GX_CC_RASC, GX_CC_ZERO);
         }},
    };
    for (const Case& c : cases)
        ExpectSame(
            c.what,
            [&] {
                Textured(1, 1);
                Load(wide, 40, 30, GX_TF_RGBA8, GX_TEXMAP0, GX_CLAMP, GX_LINEAR);
                c.state();
                TexQuad(0, 0, 640, 480, -0.1f, 0, 1.2f, 1);
            },
            false);
}

}  // namespace
