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

// In the program's data, which textures may be read from. A 40 x 30 image
// is stored in whole 4 x 4 tiles, so its rows are padded to 32.
alignas(32) u8 wide[40 * 32 * 4], other[40 * 32 * 4], square[32 * 32 * 4];
// Two 64 x 64 images with all their levels, each level's texels its own.
alignas(32) u8 mipmapped[2][32 * 1024];

// A map of the mipmapped image `image` (64 x 64, every level).
void LoadMipmapped(u32 image, GXTexMapID map, GXTexWrapMode wrap, GXTexFilter minFilter, f32 bias = 0, f32 minLod = 0,
                   f32 maxLod = 6, bool edgeLod = false, bool biasClamp = false) {
    // The filter, LOD range and bias go in after GXInitTexObj and before the load, since
    // GXInitTexObj sets defaults of its own for them. `image` must be 0 or 1, the two entries of
    // `mipmapped`.
    GXTexObj obj;
    GXInitTexObj(&obj, mipmapped[image], 64, 64, GX_TF_RGBA8, wrap, wrap, GX_TRUE);
    GXInitTexObjLOD(&obj, minFilter, GX_LINEAR, minLod, maxLod, bias, GXBool(biasClamp), GXBool(edgeLod), GX_ANISO_1);
    GXLoadTexObj(&obj, map);
}

// Holds one stored picture for the whole test. ExpectSame runs a draw twice through Draw, each
// time from that picture, and compares the results; the static helpers only program state or send
// vertices, so they are called from inside the draw.
class GXRasterSpanTest : public GXRasterTest {
protected:
    void SetUp() override {
        GXRasterTest::SetUp();
        // The skip comes after the base set-up because gtest still calls TearDown for a skipped
        // test, and TearDown undoes what the base class did.
        if (!__builtin_cpu_supports("avx2")) GTEST_SKIP() << "no AVX2: only the quad path runs";
        // A stored picture and depths that vary pixel by pixel, for the blends.
        u32 seed = 12345;
        // A fixed seed gives the same picture in every run, and the u32 arithmetic wraps by
        // design. The first step makes seed 0xD3DC167E, so pixel 0 is red 0xD3, green 0xDC, blue
        // 0x16, alpha 0xCF (bits 3 to 10), with depth 0xDC167E, the low 24 bits.
        for (u32 i = 0; i < colour.size(); ++i) {
            seed = seed * 1103515245u + 12345u;
            colour[i] = {u8(seed >> 24), u8(seed >> 16), u8(seed >> 8), u8(seed >> 3)};
            depth[i] = seed & 0xFFFFFF;
        }
        // Textures of sizes not a power of two (clamped) and of one (repeated).
        Encode(wide, 40, 30, GX_TF_RGBA8, [](u32 x, u32 y) { return GXColor{u8(x * 6), u8(y * 8), u8(x * y), u8(255 - 4 * x)}; });
        // Values past 255 wrap in the u8 casts, which makes neighbouring texels jump: blue at (39,
        // 29) is 37 * 39 + 29 = 1472, stored as 192. A read one texel off therefore shows in the
        // result.
        Encode(other, 40, 30, GX_TF_RGBA8, [](u32 x, u32 y) { return GXColor{u8(y * 7 + x), u8(200 - x), u8(37 * x + y), u8(y * 8)}; });
        Encode(square, 32, 32, GX_TF_RGBA8, [](u32 x, u32 y) { return GXColor{u8(x * 8), u8((x ^ y) * 8), u8(y * 8), u8(x * 4 + y * 4)}; });
        // Level, position and image all enter the texel, so a read from the wrong level or map
        // changes the colour. Texel (0, 0) of level 6 in image 0 has v = 240 and is (240, 164, 15,
        // 180); in image 1 its red is 330 wrapped to 74.
        for (u32 image = 0; image < 2; ++image) {
            u32 at = 0;
            for (u32 level = 0, side = 64; level < 7; ++level, side /= 2) {
                Encode(mipmapped[image] + at, side, side, GX_TF_RGBA8, [&](u32 x, u32 y) {
                    const u32 v = x * 5 + y * 3 + level * 40 + image * 90;
                    return GXColor{u8(v), u8(x * y + level * 70), u8(255 - v), u8((x ^ y) * 9 + level * 30)};
                });
                // Levels lie one after another, largest first. In whole 4 x 4 tiles of 64 bytes
                // they take 16384 + 4096 + 1024 + 256 + 64 + 64 + 64 = 21952 bytes, within the 32
                // KiB of each image; the 2 x 2 and 1 x 1 levels still fill a tile.
                at += GXHostLevelSize(side, side, GX_TF_RGBA8);
            }
        }
    }
    void TearDown() override {
        // The path switch is not part of the fixture, so a value left by Draw would outlast the
        // test. It is set back to spans whatever the last draw used.
        GXRasterSetSpans(true);
        GXRasterTest::TearDown();
    }

    // The frame buffer after `draw` on the stored picture, by either path.
    void Draw(const std::function<void()>& draw, bool spans, std::vector<GXColor>* c, std::vector<u32>* z) {
        // The path is chosen before anything is drawn, and colour and depth are both rewritten, so
        // blends and depth compares start from the same values on each path. `draw` runs once per
        // path and must program the state it depends on, because state left by the first run is
        // still there in the second.
        GXRasterSetSpans(spans);
        GXHostEfbWrite(colour.data(), depth.data());
        draw();
        // Waits for the drawing to finish; a read before this could see a frame buffer only partly
        // drawn.
        GXDrawDone();
        // Sized before the read, which fills the vectors through bare pointers.
        c->resize(colour.size()), z->resize(depth.size());
        GXHostEfbRead(c->data(), z->data());
    }

    // Both paths' frame buffers the same, and the rows drawn by spans.
    void ExpectSame(const char* what, const std::function<void()>& draw, bool takesSpans = true) {
        // The quad path runs first and serves as the reference. The span counter is read between
        // the two runs, so only the second can raise it. One counted draw is enough for
        // `takesSpans` to hold, even if `draw` sends several; with `takesSpans` false, none of
        // them may count, and the pixels must still agree.
        std::vector<GXColor> c0, c1;
        std::vector<u32> z0, z1;
        Draw(draw, false, &c0, &z0);
        const u64 before = GXRasterSpanDraws();
        Draw(draw, true, &c1, &z1);
        EXPECT_EQ(GXRasterSpanDraws() > before, takesSpans) << what;
        u32 changed = 0, first = ~0u;
        // Differences are counted over the whole buffer but only the first is printed, so a broken
        // path gives one message rather than one per pixel. ~0u marks that none has been found
        // yet.
        for (u32 i = 0; i < c0.size(); ++i) {
            if (std::memcmp(&c0[i], &c1[i], 4) || z0[i] != z1[i]) {
                ++changed;
                if (first == ~0u) first = i;
            }
        }
        if (changed) {
            // The index turns back into a position by the row length: with rows of 640, index 1285
            // is (5, 2). The u32 casts make the u8 channels print as numbers instead of
            // characters.
            const GXColor a = c0[first], b = c1[first];
            ADD_FAILURE() << what << ": " << changed << " pixels differ, the first at (" << first % GX_EFB_WIDTH << ", "
                          << first / GX_EFB_WIDTH << "): quads " << u32(a.r) << " " << u32(a.g) << " " << u32(a.b) << " "
                          << u32(a.a) << " depth " << z0[first] << ", rows " << u32(b.r) << " " << u32(b.g) << " "
                          << u32(b.b) << " " << u32(b.a) << " depth " << z1[first];
        }
        // The draw did draw something.
        u32 drawn = 0;
        // Two paths that both draw nothing would agree, so the reference must also differ from the
        // stored picture in at least one pixel, by colour or by depth.
        for (u32 i = 0; i < c0.size(); ++i) drawn += std::memcmp(&c0[i], &colour[i], 4) != 0 || z0[i] != depth[i];
        EXPECT_GT(drawn, 0u) << what;
    }

    static void Textured(u32 stages, u32 coords) {
        // The common start of the draws here. It puts back what an earlier case may have changed,
        // such as the pixel format, the colour and alpha updates, fog, swaps and the projection,
        // so a case's own state must come after it.
        FullScreen();
        GXSetDstAlpha(GX_FALSE, 0);
        GXSetFog(GX_FOG_NONE, 0, 1, 0.1f, 1, {});
        TexturedVertices();
        IdentitySwaps();
        // Set after TexturedVertices, which puts both counts at one. That call also programs stage
        // 0 alone; a draw with more stages has to program the others itself.
        GXSetNumTexGens(u8(coords));
        GXSetNumTevStages(u8(stages));
        // By default a draw replaces the colour of each pixel it covers and leaves the stored
        // depths alone. Cases override this for compares and blends.
        GXSetZMode(GX_TRUE, GX_ALWAYS, GX_FALSE);
        GXSetBlendMode(GX_BM_NONE, GX_BL_ONE, GX_BL_ZERO, GX_LO_COPY);
    }
    // Coordinate 1 from the first through a matrix: moved and scaled, with
    // q = q0 + qs s where asked (a perspective divide that varies).
    static void SecondCoordinate(f32 ds, f32 dt, f32 scale, f32 qs = 0, f32 q0 = 1) {
        // The generator feeds (s, t, 1, 1) through the rows, so s' = scale s + ds and q = qs s +
        // q0. With (-0.3, 0.2, 2.7, 0.8, 0.5), s = 0 gives -0.3 / 0.5 = -0.6 and s = 1 gives 2.4 /
        // 1.3 = 1.85, past both sides of the image. With qs = 0 only two rows are used and q0 has
        // no effect.
        Mtx m = {{scale, 0, 0, ds}, {0, scale, 0, dt}, {qs, 0, q0, 0}};
        GXLoadTexMtxImm(m, GX_TEXMTX0, qs != 0 ? GX_MTX3x4 : GX_MTX2x4);
        GXSetTexCoordGen(GX_TEXCOORD1, qs != 0 ? GX_TG_MTX3x4 : GX_TG_MTX2x4, GX_TG_TEX0, GX_TEXMTX0);
    }
    // A triangle across the screen whose depths vary (x, y, s, t, z).
    static constexpr f32 kSlope[3][5] = {{10, 400, 0.1f, 0.9f, -0.15f}, {630, 30, 0.9f, 0.05f, -0.9f}, {620, 470, 1, 1, -0.5f}};
    // The depths the passes draw, written first, for the compares that pass
    // on equal ones (whose draw then adds, to differ from this one's).
    static void DepthsBefore() {
        // Leaves depth 0 from the quad, and the slope's own depths inside the triangle. When the
        // same shapes are drawn again with EQUAL or GEQUAL, the quad passes outside the triangle,
        // fails inside it, and the triangle then passes on its own depths. The caller must set its
        // depth mode afterwards, as this one writes unconditionally.
        GXSetZMode(GX_TRUE, GX_ALWAYS, GX_TRUE);
        TexQuad(0, 0, 640, 480, 0, 0, 1, 1);
        TexTriangle(kSlope);
    }
    // x, y, s, t and z of each vertex.
    static void TexTriangle(const f32 (*p)[5]) {
        // Needs the vertex layout of TexturedVertices: each vertex is sent as position, then
        // coordinate. Depth is the last of the five values although it goes out third.
        GXBegin(GX_TRIANGLES, GX_VTXFMT0, 3);
        for (u32 i = 0; i < 3; ++i) GXPosition3f32(p[i][0], p[i][1], p[i][4]), GXTexCoord2f32(p[i][2], p[i][3]);
        GXEnd();
    }

    // Filled once in SetUp and only read afterwards; ExpectSame relies on them still being the
    // picture from before the draw. Both have one entry per frame buffer pixel, row by row.
    std::vector<GXColor> colour = std::vector<GXColor>(GX_EFB_WIDTH * GX_EFB_HEIGHT);
    std::vector<u32> depth = std::vector<u32>(GX_EFB_WIDTH * GX_EFB_HEIGHT);
};

TEST_F(GXRasterSpanTest, OneStagePassesMatchTheQuadPath) {
    struct Case {
        const char* what;
        std::function<void()> state;
    };
    // Each `state` runs after Textured and the load of map 0 and before the vertices, so it names
    // only what differs from a plain replace. The empty one is that replace.
    const Case cases[] = {
        {"replace, magnified, no blend", [] {}},
        {"bloom's add: texel times a register, ONE/ONE",
         [] {
             GXSetTevColor(GX_TEVREG0, {200, 150, 90, 255});
             // A stage gives d plus the blend from a to b by c. With a and d zero this is the
             // texel times the register: a red of 100 by 200 / 255 comes to about 78.
             GXSetTevColorIn(GX_TEVSTAGE0, GX_CC_ZERO, GX_CC_TEXC, GX_CC_C0, GX_CC_ZERO);
             GXSetBlendMode(GX_BM_BLEND, GX_BL_ONE, GX_BL_ONE, GX_LO_COPY);
         }},
        {"colour correction: lerp(white, texel), ZERO/SRCCLR, RGBA6 keeping a register's alpha",
         [] {
             GXSetTevColor(GX_TEVREG0, {180, 60, 255, 131});
             // Runs from white to the texel by the register, so a channel with a small register
             // value stays near white and, in the blend, barely darkens the picture. A black texel
             // gives red 255 - 180 = 75 but green 255 - 60 = 195.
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
             // Texel alpha squared plus the konstant's 20: an alpha of 99 gives about 38 + 20 =
             // 58, and 255 gives 275, which clamps to 255.
             GXSetTevAlphaIn(GX_TEVSTAGE0, GX_CA_ZERO, GX_CA_TEXA, GX_CA_TEXA, GX_CA_KONST);
             GXSetBlendMode(GX_BM_BLEND, GX_BL_SRCALPHA, GX_BL_INVSRCALPHA, GX_LO_COPY);
             GXSetZMode(GX_TRUE, GX_ALWAYS, GX_TRUE);
             GXSetPixelFmt(GX_PF_RGB565_Z16, GX_ZC_LINEAR);
         }},
        {"swapped channels, subtract blend, alpha kept, destination alpha",
         [] {
             GXSetTevSwapModeTable(GX_TEV_SWAP2, GX_CH_BLUE, GX_CH_ALPHA, GX_CH_RED, GX_CH_GREEN);
             // The table applies to the texture side only; the rasterised colour stays on table 0.
             // A texel (1, 2, 3, 4) enters the stage as (3, 4, 1, 2).
             GXSetTevSwapMode(GX_TEVSTAGE0, GX_TEV_SWAP0, GX_TEV_SWAP2);
             GXSetBlendMode(GX_BM_SUBTRACT, GX_BL_ONE, GX_BL_ONE, GX_LO_COPY);
             GXSetDstAlpha(GX_TRUE, 77);
             GXSetAlphaUpdate(GX_FALSE);
         }},
        {"motion blur's SRCALPHA/ONE with the colour kept, only alpha written, RGBA6",
         [] {
             GXSetBlendMode(GX_BM_BLEND, GX_BL_SRCALPHA, GX_BL_ONE, GX_LO_COPY);
             // With colour updates off and depth not written, alpha is all that can change, so the
             // pixel format has to be one that stores it.
             GXSetColorUpdate(GX_FALSE);
             GXSetPixelFmt(GX_PF_RGBA6_Z24, GX_ZC_LINEAR);
         }},
        {"depth compared and written, fog across the depths",
         [] {
             GXSetZMode(GX_TRUE, GX_LEQUAL, GX_TRUE);
             GXSetFog(GX_FOG_LIN, 0.3f, 0.9f, 0.1f, 4.0f, {200, 100, 50, 0});
         }},
        {"depth compared, not written, fog a step where it starts and ends, RGBA6",
         [] {
             // The quad lies at depth 0 and can be greater than no stored depth, so it draws
             // nothing. The triangle passes where its depth exceeds the scattered stored one,
             // which makes the passing pixels within a group of eight irregular.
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
    // The quad covers whole rows at one depth; the triangle after it has slanted edges and depths
    // that change along the row, and meets the depths and colours the quad left.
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
        // Moves the second coordinate by one and a half texels across and one down in the 40 x 30
        // image, so the stages compare a texel with a near neighbour.
        SecondCoordinate(1.5f / 40, 1.0f / 30, 1);
        Load(wide, 40, 30, GX_TF_RGBA8, GX_TEXMAP0, GX_CLAMP, GX_LINEAR);
        Load(other, 40, 30, GX_TF_RGBA8, GX_TEXMAP1, GX_CLAMP, GX_LINEAR);
        Stage(GX_TEVSTAGE0, GX_TEXCOORD0, GX_TEXMAP0, GX_COLOR_NULL, GX_CC_ZERO, GX_CC_ZERO, GX_CC_ZERO, GX_CC_ZERO,
              GX_CA_ZERO, GX_CA_ZERO, GX_CA_ZERO, GX_CA_TEXA);
        Stage(GX_TEVSTAGE1, GX_TEXCOORD1, GX_TEXMAP0, GX_COLOR_NULL, GX_CC_ZERO, GX_CC_ZERO, GX_CC_ZERO, GX_CC_CPREV,
              GX_CA_APREV, GX_CA_ZERO, GX_CA_ZERO, GX_CA_TEXA, GX_CS_SCALE_1, GX_TEVREG2);
        // Stage programs an add, so the subtract has to be set after it, naming the same output
        // register. The result is d - a = TEXA - APREV, times 4 and clamped: 120 against 110 gives
        // 40, the reverse gives 0.
        GXSetTevAlphaOp(GX_TEVSTAGE1, GX_TEV_SUB, GX_TB_ZERO, GX_CS_SCALE_4, GX_TRUE, GX_TEVREG2);
        Stage(GX_TEVSTAGE2, GX_TEXCOORD1, GX_TEXMAP0, GX_COLOR_NULL, GX_CC_ZERO, GX_CC_ZERO, GX_CC_ZERO, GX_CC_CPREV,
              GX_CA_TEXA, GX_CA_ZERO, GX_CA_ZERO, GX_CA_APREV, GX_CS_SCALE_1, GX_TEVREG1);
        // The opposite difference, APREV - TEXA. Stage 1 wrote to register 2, so the previous
        // alpha is still the one stage 0 read. Of the two clamped differences at least one is 0.
        GXSetTevAlphaOp(GX_TEVSTAGE2, GX_TEV_SUB, GX_TB_ZERO, GX_CS_SCALE_4, GX_TRUE, GX_TEVREG1);
        Stage(GX_TEVSTAGE3, GX_TEXCOORD0, GX_TEXMAP1, GX_COLOR_NULL, GX_CC_ZERO, GX_CC_ZERO, GX_CC_ZERO, GX_CC_TEXC,
              GX_CA_A2, GX_CA_ZERO, GX_CA_ZERO, GX_CA_A1);
        // With c zero the stage adds A2 and A1, then doubles. The blend alpha is thus eight times
        // the absolute difference: a step of 10 becomes 40, then 80.
        GXSetTevAlphaOp(GX_TEVSTAGE3, GX_TEV_ADD, GX_TB_ZERO, GX_CS_SCALE_2, GX_TRUE, GX_TEVPREV);
        GXSetBlendMode(GX_BM_BLEND, GX_BL_SRCALPHA, GX_BL_INVSRCALPHA, GX_LO_COPY);
        TexQuad(0, 0, 640, 480, 0, 0, 1, 1);
    });
    // Maps of two sizes at one coordinate: each scaled to its own texels.
    ExpectSame("two sizes at one coordinate", [&] {
        Textured(2, 2);
        SecondCoordinate(-0.3f, 0.2f, 2.7f, 0.8f, 0.5f);
        Load(wide, 40, 30, GX_TF_RGBA8, GX_TEXMAP0, GX_CLAMP, GX_LINEAR);
        // The shared coordinate leaves 0 to 1, so one read clamps at its border while the other
        // wraps around, on the same pixels.
        Load(square, 32, 32, GX_TF_RGBA8, GX_TEXMAP2, GX_REPEAT, GX_LINEAR);
        Stage(GX_TEVSTAGE0, GX_TEXCOORD1, GX_TEXMAP0, GX_COLOR_NULL, GX_CC_ZERO, GX_CC_ZERO, GX_CC_ZERO, GX_CC_TEXC,
              GX_CA_ZERO, GX_CA_ZERO, GX_CA_ZERO, GX_CA_TEXA);
        Stage(GX_TEVSTAGE1, GX_TEXCOORD1, GX_TEXMAP2, GX_COLOR_NULL, GX_CC_CPREV, GX_CC_TEXC, GX_CC_HALF, GX_CC_ZERO,
              GX_CA_APREV, GX_CA_TEXA, GX_CA_A0, GX_CA_ZERO);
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
        // Gives (d - blend + 128) / 2 with d = 128: a blend of 200 makes 28. Colour and alpha both
        // go to register 0, not to the previous result.
        GXSetTevColorOp(GX_TEVSTAGE0, GX_TEV_SUB, GX_TB_ADDHALF, GX_CS_DIVIDE_2, GX_FALSE, GX_TEVREG0);
        // Here c is zero, so the alpha is (2 TEXA - 128) * 2. The square image's alphas of 0 to
        // 248 give -256 to 736. Unclamped, the register carries values outside 0 to 255 into the
        // later stages.
        GXSetTevAlphaOp(GX_TEVSTAGE0, GX_TEV_ADD, GX_TB_SUBHALF, GX_CS_SCALE_2, GX_FALSE, GX_TEVREG0);
        Stage(GX_TEVSTAGE1, GX_TEXCOORD0, GX_TEXMAP0, GX_COLOR_NULL, GX_CC_C0, GX_CC_TEXC, GX_CC_KONST, GX_CC_C0,
              GX_CA_A0, GX_CA_TEXA, GX_CA_KONST, GX_CA_ZERO);
        GXSetTevKColorSel(GX_TEVSTAGE1, GX_TEV_KCSEL_K0);
        GXSetTevKAlphaSel(GX_TEVSTAGE1, GX_TEV_KASEL_3_8);
        // Only the colour goes to register 1; the alpha output stays on the previous register as
        // Stage set it. So the last stage reads the colour computed here as C1, but still the
        // programmed 190 as A1.
        GXSetTevColorOp(GX_TEVSTAGE1, GX_TEV_SUB, GX_TB_ZERO, GX_CS_SCALE_4, GX_FALSE, GX_TEVREG1);
        // The last stage also reads a register no stage writes.
        GXSetTevColor(GX_TEVREG2, {77, 1, 254, 33});
        Stage(GX_TEVSTAGE2, GX_TEXCOORD1, GX_TEXMAP2, GX_COLOR_NULL, GX_CC_TEXC, GX_CC_C1, GX_CC_C0, GX_CC_C2,
              GX_CA_ZERO, GX_CA_A0, GX_CA_A1, GX_CA_ZERO);
        GXSetBlendMode(GX_BM_BLEND, GX_BL_DSTALPHA, GX_BL_INVSRCCLR, GX_LO_COPY);
        // Covers x from 13 to 529 and y from 21 to 409. Neither side falls on a multiple of eight,
        // so the scissor cuts through groups of pixels at both ends of a row.
        GXSetScissor(13, 21, 517, 389);
        const f32 tri[3][5] = {{-40.3f, 10.7f, -0.2f, 0.1f, 0}, {600.6f, 120.2f, 1.3f, 0.4f, 0}, {130.1f, 470.9f, 0.4f, 1.2f, 0}};
        TexTriangle(tri);
    });
}

TEST_F(GXRasterSpanTest, ATriangleReachingFarPastTheScreenMatchesTheQuadPath) {
    // Its edge values in a tile need more than 32 bits.
    ExpectSame("vertices thousands of pixels off the screen", [&] {
        Textured(1, 1);
        Load(wide, 40, 30, GX_TF_RGBA8, GX_TEXMAP0, GX_CLAMP, GX_LINEAR);
        GXSetZMode(GX_TRUE, GX_LESS, GX_TRUE);
        GXSetBlendMode(GX_BM_BLEND, GX_BL_SRCALPHA, GX_BL_INVSRCALPHA, GX_LO_COPY);
        // The screen lies wholly inside: at y = 480 the sides are near x = -799 and x = 1436. No
        // edge shows, so a wrong edge value would appear as missing pixels.
        const f32 tri[3][5] = {{-2200.3f, -1650.6f, -3, -2, -0.1f}, {2850.2f, -1600.9f, 4, 0.5f, -0.9f}, {300.7f, 2150.1f, 0.5f, 5, -0.4f}};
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
        // Has to follow Textured, whose full-screen view is orthographic. The next Textured
        // replaces it again.
        GXSetProjection(p, GX_PERSPECTIVE);
        GXSetZMode(GX_TRUE, GX_LESS, GX_TRUE);
        // The vertices are 2, 5 and 3 units from the eye, so the range 2.5 to 4.5 leaves the
        // nearest clear, fogs the farthest fully and puts the third a quarter of the way in.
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
        // Starts at 17 and ends at 113, each one past a multiple of eight, so the rows begin and
        // end inside a group of pixels.
        TexQuad(17, 23, 113, 119, 0, 0, 1, 1);
    });
}

TEST_F(GXRasterSpanTest, RasterisedColoursMatchTheQuadPath) {
    // Positions, both colours and a coordinate at each vertex (x, y, z, s, t,
    // then colours 0 and 1).
    struct Corner {
        f32 x, y, z, s, t;
        GXColor c0, c1;
    };
    auto vertices = [] {
        // Replaces the layout TexturedVertices made, which has no colours, while its coordinate
        // generator stays in use. Lighting is off and the colour source is the vertex, so both
        // channels pass the vertex colours on to be interpolated.
        GXClearVtxDesc();
        GXSetVtxDesc(GX_VA_POS, GX_DIRECT);
        GXSetVtxDesc(GX_VA_CLR0, GX_DIRECT);
        GXSetVtxDesc(GX_VA_CLR1, GX_DIRECT);
        GXSetVtxDesc(GX_VA_TEX0, GX_DIRECT);
        GXSetVtxAttrFmt(GX_VTXFMT0, GX_VA_POS, GX_POS_XYZ, GX_F32, 0);
        GXSetVtxAttrFmt(GX_VTXFMT0, GX_VA_CLR0, GX_CLR_RGBA, GX_RGBA8, 0);
        GXSetVtxAttrFmt(GX_VTXFMT0, GX_VA_CLR1, GX_CLR_RGBA, GX_RGBA8, 0);
        GXSetVtxAttrFmt(GX_VTXFMT0, GX_VA_TEX0, GX_TEX_ST, GX_F32, 0);
        GXSetNumChans(2);
        GXSetChanCtrl(GX_COLOR0A0, GX_FALSE, GX_SRC_REG, GX_SRC_VTX, 0, GX_DF_NONE, GX_AF_NONE);
        GXSetChanCtrl(GX_COLOR1A1, GX_FALSE, GX_SRC_REG, GX_SRC_VTX, 0, GX_DF_NONE, GX_AF_NONE);
    };
    auto triangle = [](const Corner (&v)[3]) {
        GXBegin(GX_TRIANGLES, GX_VTXFMT0, 3);
        for (const Corner& c : v) {
            // The order of these calls must be that of the attributes described above: position,
            // colour 0, colour 1, coordinate. Another order would feed one attribute's bytes to
            // the next.
            GXPosition3f32(c.x, c.y, c.z);
            GXColor4u8(c.c0.r, c.c0.g, c.c0.b, c.c0.a);
            GXColor4u8(c.c1.r, c.c1.g, c.c1.b, c.c1.a);
            GXTexCoord2f32(c.s, c.t);
        }
        GXEnd();
    };
    // Colours that vary across a triangle in perspective (1 / w varies), one
    // of them the same at every vertex (a flat channel).
    const Corner lit[3] = {{-1.4f, 1.0f, -2, 0, 0, {250, 10, 128, 255}, {40, 80, 120, 160}},
                           {3.5f, 2.5f, -5, 1.3f, 0.2f, {3, 200, 77, 0}, {40, 80, 120, 160}},
                           {0.5f, -1.5f, -3, 0.4f, 1.1f, {90, 90, 255, 131}, {40, 80, 120, 160}}};
    const Corner varying[3] = {{-1.4f, 1.0f, -2, 0, 0, {250, 10, 128, 255}, {0, 255, 17, 3}},
                               {3.5f, 2.5f, -5, 1.3f, 0.2f, {3, 200, 77, 0}, {255, 0, 240, 250}},
                               {0.5f, -1.5f, -3, 0.4f, 1.1f, {90, 90, 255, 131}, {128, 64, 1, 99}}};
    struct Case {
        const char* what;
        const Corner (*corners)[3];
        std::function<void()> state;
    };
    const Case cases[] = {
        {"the vertex colour alone, depth compared, fogged", &lit,
         [] {
             GXSetNumTevStages(1);
             GXSetTevOrder(GX_TEVSTAGE0, GX_TEXCOORD_NULL, GX_TEXMAP_NULL, GX_COLOR0A0);
             GXSetTevOp(GX_TEVSTAGE0, GX_PASSCLR);
             GXSetZMode(GX_TRUE, GX_LEQUAL, GX_TRUE);
             GXSetFog(GX_FOG_LIN, 2.5f, 4.5f, 1, 10, {60, 200, 120, 0});
         }},
        {"texel times the vertex colour, over the picture by its alpha", &lit,
         [] {
             GXSetTevOrder(GX_TEVSTAGE0, GX_TEXCOORD0, GX_TEXMAP0, GX_COLOR0A0);
             GXSetTevOp(GX_TEVSTAGE0, GX_MODULATE);
             GXSetBlendMode(GX_BM_BLEND, GX_BL_SRCALPHA, GX_BL_INVSRCALPHA, GX_LO_COPY);
         }},
        {"a flat channel, then a varying one swapped, added in a second stage", &lit,
         [] {
             GXSetTevSwapModeTable(GX_TEV_SWAP1, GX_CH_ALPHA, GX_CH_BLUE, GX_CH_RED, GX_CH_GREEN);
             GXSetNumTevStages(2);
             Stage(GX_TEVSTAGE0, GX_TEXCOORD0, GX_TEXMAP0, GX_COLOR1A1, GX_CC_ZERO, GX_CC_TEXC, GX_CC_RASC, GX_CC_ZERO,
                   GX_CA_ZERO, GX_CA_TEXA, GX_CA_RASA, GX_CA_ZERO);
             Stage(GX_TEVSTAGE1, GX_TEXCOORD_NULL, GX_TEXMAP_NULL, GX_COLOR0A0, GX_CC_CPREV, GX_CC_RASC, GX_CC_HALF,
                   GX_CC_ZERO, GX_CA_APREV, GX_CA_RASA, GX_CA_A0, GX_CA_ZERO);
             // Table 1 acts on the rasterised colour only. The first corner's (250, 10, 128, 255)
             // is read as (255, 128, 250, 10), so alpha must be interpolated correctly to give the
             // right red.
             GXSetTevSwapMode(GX_TEVSTAGE1, GX_TEV_SWAP1, GX_TEV_SWAP0);
         }},
        {"both channels varying: one weighs, one is added scaled", &varying,
         [] {
             GXSetNumTevStages(2);
             Stage(GX_TEVSTAGE0, GX_TEXCOORD0, GX_TEXMAP0, GX_COLOR0A0, GX_CC_TEXC, GX_CC_ONE, GX_CC_RASA, GX_CC_ZERO,
                   GX_CA_TEXA, GX_CA_ZERO, GX_CA_RASA, GX_CA_ZERO);
             Stage(GX_TEVSTAGE1, GX_TEXCOORD_NULL, GX_TEXMAP_NULL, GX_COLOR1A1, GX_CC_ZERO, GX_CC_ZERO, GX_CC_ZERO,
                   GX_CC_RASC, GX_CA_ZERO, GX_CA_ZERO, GX_CA_ZERO, GX_CA_RASA, GX_CS_SCALE_2);
             GXSetTevColorOp(GX_TEVSTAGE1, GX_TEV_SUB, GX_TB_ADDHALF, GX_CS_SCALE_2, GX_TRUE, GX_TEVPREV);
             GXSetBlendMode(GX_BM_BLEND, GX_BL_ONE, GX_BL_ONE, GX_LO_COPY);
         }},
    };
    for (const Case& c : cases)
        ExpectSame(c.what, [&] {
            // The vertex layout and projection come after Textured, which sets its own of both;
            // `state` comes last so that it can change the stages and the blend.
            Textured(1, 1);
            vertices();
            Load(wide, 40, 30, GX_TF_RGBA8, GX_TEXMAP0, GX_CLAMP, GX_LINEAR);
            Mtx44 p;
            C_MTXPerspective(p, 60, 4.0f / 3.0f, 1, 10);
            GXSetProjection(p, GX_PERSPECTIVE);
            c.state();
            triangle(*c.corners);
        });
}

TEST_F(GXRasterSpanTest, MipmappedReadsMatchTheQuadPath) {
    // Each quad picks its levels from the differences across it, so both
    // rows of a quad read alike, and triangles whose rows start odd, small
    // ones and ones minified far, shrinking in perspective, read many levels.
    struct Case {
        const char* what;
        std::function<void()> state;
    };
    const Case cases[] = {
        {"between levels, repeated", [] { LoadMipmapped(0, GX_TEXMAP0, GX_REPEAT, GX_LIN_MIP_LIN); }},
        {"the nearest level, clamped", [] { LoadMipmapped(0, GX_TEXMAP0, GX_CLAMP, GX_LIN_MIP_NEAR); }},
        {"a bias, edge LOD, and a LOD range", [] { LoadMipmapped(0, GX_TEXMAP0, GX_REPEAT, GX_LIN_MIP_LIN, 0.7f, 0.5f, 3.2f, true); }},
        {"a sharpening bias clamped", [] { LoadMipmapped(0, GX_TEXMAP0, GX_CLAMP, GX_LIN_MIP_LIN, -1.6f, 0, 6, false, true); }},
        {"two maps alike at one coordinate, times the vertex colour, alpha compared",
         [] {
             LoadMipmapped(0, GX_TEXMAP0, GX_REPEAT, GX_LIN_MIP_LIN);
             LoadMipmapped(1, GX_TEXMAP1, GX_REPEAT, GX_LIN_MIP_LIN);
             GXSetNumChans(1);
             // The colour comes from the material register, as these vertices carry none. The
             // channel is therefore constant over each triangle, and its count must be raised from
             // the zero that TexturedVertices sets.
             GXSetChanCtrl(GX_COLOR0A0, GX_FALSE, GX_SRC_REG, GX_SRC_REG, 0, GX_DF_NONE, GX_AF_NONE);
             GXSetChanMatColor(GX_COLOR0A0, {200, 120, 250, 180});
             GXSetNumTevStages(2);
             Stage(GX_TEVSTAGE0, GX_TEXCOORD0, GX_TEXMAP0, GX_COLOR0A0, GX_CC_ZERO, GX_CC_TEXC, GX_CC_RASC, GX_CC_ZERO,
                   GX_CA_ZERO, GX_CA_TEXA, GX_CA_RASA, GX_CA_ZERO);
             Stage(GX_TEVSTAGE1, GX_TEXCOORD0, GX_TEXMAP1, GX_COLOR_NULL, GX_CC_CPREV, GX_CC_TEXC, GX_CC_HALF,
                   GX_CC_ZERO, GX_CA_APREV, GX_CA_TEXA, GX_CA_TEXA, GX_CA_ZERO);
             GXSetAlphaCompare(GX_GEQUAL, 60, GX_AOP_AND, GX_LESS, 230);
             GXSetBlendMode(GX_BM_BLEND, GX_BL_SRCALPHA, GX_BL_INVSRCALPHA, GX_LO_COPY);
         }},
    };
    // Triangles at random, small and large, in perspective: (x, y, z, s, t).
    u32 seed = 777;
    auto next = [&seed](f32 lo, f32 hi) {
        seed = seed * 1103515245u + 12345u;
        // The top 24 bits fit an f32 exactly, so the fraction runs from 0 to just under 1. A seed
        // of 0x80000000 gives one half, and next(-2, 2) would return 0.
        return lo + (hi - lo) * f32(seed >> 8) / f32(1u << 24);
    };
    // Made once, outside the draw, so both paths and all cases get the same triangles: 60 of 3
    // vertices with 5 values, 900 in all.
    std::vector<f32> triangles;
    for (u32 i = 0; i < 60; ++i) {
        // The first 40 are small, the last 20 large. A vertex's z can end between -9.8 and -0.4,
        // so some triangles cross the near plane at 1 and are clipped.
        const f32 cx = next(-2, 2), cy = next(-1.5f, 1.5f), z = next(-9, -1.2f), size = i < 40 ? next(0.02f, 0.3f) : next(0.5f, 3);
        const f32 s = next(-4, 4), t = next(-4, 4), reach = next(0.05f, 12);
        for (u32 k = 0; k < 3; ++k)
            for (f32 v : {cx + next(-size, size), cy + next(-size, size), z + next(-0.8f, 0.8f), s + next(0, reach), t + next(0, reach)})
                triangles.push_back(v);
    }
    for (const Case& c : cases)
        ExpectSame(c.what, [&] {
            Textured(1, 1);
            c.state();
            Mtx44 p;
            C_MTXPerspective(p, 60, 4.0f / 3.0f, 1, 10);
            GXSetProjection(p, GX_PERSPECTIVE);
            GXSetZMode(GX_TRUE, GX_LEQUAL, GX_TRUE);
            // Steps by 15 values a triangle and 5 a vertex, matching the order in which they were
            // pushed.
            for (size_t i = 0; i < triangles.size(); i += 15) {
                GXBegin(GX_TRIANGLES, GX_VTXFMT0, 3);
                for (size_t k = i; k < i + 15; k += 5)
                    GXPosition3f32(triangles[k], triangles[k + 1], triangles[k + 2]), GXTexCoord2f32(triangles[k + 3], triangles[k + 4]);
                GXEnd();
            }
            // A floor to the horizon: every level from near to far (x, y, s, t, z).
            const f32 floor[3][5] = {{-30, -1, 0, 0, -1.1f}, {30, -1, 40, 0, -1.1f}, {0, -1, 20, 300, -60}};
            TexTriangle(floor);
        });
}

TEST_F(GXRasterSpanTest, AlphaComparesMatchTheQuadPath) {
    // Before the combiner the depths of discarded pixels are written; after
    // it they are neither tested nor written.
    struct Case {
        const char* what;
        GXCompare first, second;
        GXAlphaOp op;
        bool early;
    };
    // What passes, with references 120 and 200: above 120; below 120 or from 200 up; above 120
    // except 200 itself; up to 200 except 120 itself. The last two follow from working each pair
    // of compares through the operation.
    const Case cases[] = {
        {"greater, and", GX_GREATER, GX_ALWAYS, GX_AOP_AND, true},
        {"a band, or, after the combiner", GX_LESS, GX_GEQUAL, GX_AOP_OR, false},
        {"xor, after", GX_LEQUAL, GX_NEQUAL, GX_AOP_XOR, false},
        {"xnor, before", GX_EQUAL, GX_GREATER, GX_AOP_XNOR, true},
    };
    for (const Case& c : cases)
        ExpectSame(c.what, [&] {
            Textured(1, 1);
            Load(wide, 40, 30, GX_TF_RGBA8, GX_TEXMAP0, GX_CLAMP, GX_LINEAR);
            // The image's alpha is 255 - 4x, so it falls through both references along a row:
            // column 33 has 123 and passes GREATER 120, column 34 has 119 and is discarded.
            // Discarded and kept pixels then share groups of eight.
            GXSetAlphaCompare(c.first, 120, c.op, c.second, 200);
            GXSetZCompLoc(GXBool(c.early));
            GXSetZMode(GX_TRUE, GX_LEQUAL, GX_TRUE);
            GXSetBlendMode(GX_BM_BLEND, GX_BL_ONE, GX_BL_ONE, GX_LO_COPY);
            TexTriangle(kSlope);
            // Over it, where it was discarded and where it was not.
            const f32 second[3][5] = {{0, 0, 0.4f, 1, -0.3f}, {640, 100, 0, 1, -0.6f}, {300, 480, 1, 0, -0.45f}};
            // Makes the depths left by discarded pixels visible: where the compare came first they
            // can hide this triangle, where it came after the combiner the older depths decide.
            TexTriangle(second);
        });
}

TEST_F(GXRasterSpanTest, DrawsTheRowsCannotTakeKeepToTheQuadPath) {
    struct Case {
        const char* what;
        std::function<void()> state;
    };
    const Case cases[] = {
        {"nearest filter", [&] { Load(wide, 40, 30, GX_TF_RGBA8, GX_TEXMAP0, GX_CLAMP, GX_NEAR); }},
        {"mipmapped, the nearest texel", [] { LoadMipmapped(0, GX_TEXMAP0, GX_CLAMP, GX_NEAR_MIP_LIN); }},
        {"mipmapped, anisotropic",
         [] {
             // Spelled out rather than calling LoadMipmapped, which fixes the anisotropy at one.
             GXTexObj obj;
             GXInitTexObj(&obj, mipmapped[0], 64, 64, GX_TF_RGBA8, GX_CLAMP, GX_CLAMP, GX_TRUE);
             GXInitTexObjLOD(&obj, GX_LIN_MIP_LIN, GX_LINEAR, 0, 6, 0, GX_FALSE, GX_FALSE, GX_ANISO_2);
             GXLoadTexObj(&obj, GX_TEXMAP0);
         }},
        {"the bump alpha",
         [] {
             GXSetNumIndStages(0);
             GXSetTevOrder(GX_TEVSTAGE0, GX_TEXCOORD0, GX_TEXMAP0, GX_ALPHA_BUMP);
             GXSetTevAlphaIn(GX_TEVSTAGE0, GX_CA_ZERO, GX_CA_ZERO, GX_CA_ZERO, GX_CA_RASA);
         }},
        {"a repeat on a side not a power of two",
         [&] { Load(wide, 40, 30, GX_TF_RGBA8, GX_TEXMAP0, GX_REPEAT, GX_LINEAR); }},
    };
    for (const Case& c : cases)
        ExpectSame(
            c.what,
            [&] {
                Textured(1, 1);
                // A plain linear load that the rows can take; a case that loads map 0 again
                // replaces it, so what its `state` sets is the reason for falling back.
                Load(wide, 40, 30, GX_TF_RGBA8, GX_TEXMAP0, GX_CLAMP, GX_LINEAR);
                c.state();
                // The s range reaches 4 texels left of the 40 wide image and 8 past its right
                // side, so the wrap mode affects the picture.
                TexQuad(0, 0, 640, 480, -0.1f, 0, 1.2f, 1);
            },
            false);
}

}  // namespace
