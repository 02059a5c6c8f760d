// The combiner in 8-bit integers and the indirect stages: the shaders the
// renderer programs, run on set pixel inputs.
#include <algorithm>
#include <vector>

#include "host/gx/GXRasterInternal.h"
#include "host/gx/GXTexFormat.h"
#include "tests/host/GXRasterSupport.h"

namespace {

// Runs the combiner on one quad of set pixel inputs and compares the colours that come out with
// worked values. A test usually programs stages and registers through the GX calls, then Combine
// drains them with GXDrawDone, builds a draw from the processor state and hands it to
// GXRasterCombine. The two image arrays are shared, so a test that samples one fills and loads it
// first. GXRasterIndirectTest builds on GXRasterTevTest and adds a coordinate map behind an
// indirect stage. Documented is a scalar form of the arithmetic that the quad results are held
// against.
alignas(32) u8 gTevImage[256 * 256 * 4];
alignas(32) u8 gIndirect[8 * 8 * 4];

// Starts a test from identity swap tables and no indirect stages, so a test programs only what it
// is about. The stage count is left to the test, which must set it before calling Combine.
class GXRasterTevTest : public GXRasterTest {
protected:
    void SetUp() override {
        // The base set-up comes first, so that the swap tables and the stage count set below are
        // not undone by it.
        GXRasterTest::SetUp();
        IdentitySwaps();
        GXSetNumIndStages(0);
    }
    // The combined colour of a pixel whose channel 0 is `ras` and whose every
    // texture coordinate is (s, t), with the state programmed so far.
    static GXColor Combine(GXColor ras, f32 s = 0.5f, f32 t = 0.5f) {
        // GXDrawDone waits for the commands issued so far, so the processor state read below holds
        // the registers the test has just set.
        GXDrawDone();
        static GXRasterDraw d;
        // The draw is static and outlives the call, so it is cleared here; otherwise fields from
        // an earlier Combine could remain in it.
        d = GXRasterDraw();
        GXRasterDrawFor(GXHostProcessor(), &d);
        GXRasterQuadInputs in;
        // All four pixels get the same inputs, which is why returning pixel 0 alone is enough.
        // Both colour channels get ras, so a stage ordered on either one sees it.
        for (u32 p = 0; p < 4; ++p) {
            in.channel[0][p] = in.channel[1][p] = ras;
            // The same pair goes to all eight coordinates, so a test may order its stages on
            // whichever coordinate it likes.
            for (u32 c = 0; c < 8; ++c) in.s[c][p] = s, in.t[c][p] = t;
        }
        GXColor out[4];
        GXRasterCombine(d, in, 0xF, out);
        return out[0];
    }
};

// Calls GXRasterTevChannel directly, with no GX state involved. Worked through for the half texel
// water case: c = 128 weighs 129, so 200 x 129 + 200 x 256 = 77000; the bias takes off 32768,
// leaving 44232, and rounding and dividing by 256 gives 173.
TEST(GXRasterTevArithmetic, StagesRoundScaleBiasAndClampAsDocumented) {
    struct Case {
        const char* what;
        // The four combiner inputs in the order a, b, c, d. The first three stay within 0 to 255
        // in the table, while d also takes a value as low as -1000.
        s32 a, b, c, d;
        u32 op, bias, scale;
        // True limits the result to 0 to 255, false to the signed range -1024 to 1023.
        bool clamp;
        s32 expected;
    } cases[] = {
        {"255 stands for 1", 0, 77, 255, 0, GX_TEV_ADD, GX_TB_ZERO, GX_CS_SCALE_1, true, 77},
        {"0 weighs nothing", 77, 200, 0, 0, GX_TEV_ADD, GX_TB_ZERO, GX_CS_SCALE_1, true, 77},
        {"a half rounds to nearest", 0, 201, 128, 0, GX_TEV_ADD, GX_TB_ZERO, GX_CS_SCALE_1, true, 101},
        {"water: reg + texel x reg - 1/2", 0, 100, 255, 100, GX_TEV_ADD, GX_TB_SUBHALF, GX_CS_SCALE_1, true, 72},
        {"water, half texel", 0, 200, 128, 200, GX_TEV_ADD, GX_TB_SUBHALF, GX_CS_SCALE_1, true, 173},
        {"water clamps at 0", 0, 50, 0, 50, GX_TEV_ADD, GX_TB_SUBHALF, GX_CS_SCALE_1, true, 0},
        {"edge: 4 (l' - l)", 90, 0, 0, 100, GX_TEV_SUB, GX_TB_ZERO, GX_CS_SCALE_4, true, 40},
        {"edge, l' below l", 100, 0, 0, 90, GX_TEV_SUB, GX_TB_ZERO, GX_CS_SCALE_4, true, 0},
        {"edge saturates", 100, 0, 0, 200, GX_TEV_SUB, GX_TB_ZERO, GX_CS_SCALE_4, true, 255},
        {"x2 of 128 clamps", 0, 0, 0, 128, GX_TEV_ADD, GX_TB_ZERO, GX_CS_SCALE_2, true, 255},
        {"1/2 rounds halves up", 0, 0, 0, 3, GX_TEV_ADD, GX_TB_ZERO, GX_CS_DIVIDE_2, true, 2},
        {"+1/2 bias", 0, 0, 0, 10, GX_TEV_ADD, GX_TB_ADDHALF, GX_CS_SCALE_1, true, 138},
        {"unclamped keeps the sign", 200, 0, 0, 0, GX_TEV_SUB, GX_TB_ZERO, GX_CS_SCALE_1, false, -200},
        {"unclamped range ends at 1023", 0, 0, 0, 1000, GX_TEV_ADD, GX_TB_ZERO, GX_CS_SCALE_4, false, 1023},
        {"unclamped range ends at -1024", 255, 0, 0, -1000, GX_TEV_SUB, GX_TB_ZERO, GX_CS_SCALE_2, false, -1024},
    };
    for (const Case& c : cases)
        EXPECT_EQ(GXRasterTevChannel(c.a, c.b, c.c, c.d, c.op, c.bias, c.scale, c.clamp), c.expected) << c.what;
}

// The combiner's arithmetic as the rasteriser's notes write it, one value at
// a time: v = 256 d +- (a (256 - m) + b m) + bias, rounded halves up back
// to whole units after the scale, then clamped.
s32 Documented(s32 a, s32 b, s32 c, s32 d, u32 op, u32 bias, u32 scale, bool clamp) {
    // Only d keeps its sign and its extra range. A previous result of -200 read through a counts
    // as 0, and one of 1020 counts as 255.
    a = std::clamp(a, 0, 255), b = std::clamp(b, 0, 255), c = std::clamp(c, 0, 255);
    // Adding the top bit of c stretches 0..255 to 0..256, so that 255 selects b entirely. 127
    // stays 127 and 128 becomes 129.
    const s32 m = c + (c >> 7), lerp = a * (256 - m) + b * m;
    // Everything is held in 1/256 units until the final shift, so no fraction is lost before the
    // rounding. Subtraction negates the blend of a and b but leaves d as it is.
    s32 v = 256 * d + (op == GX_TEV_SUB ? -lerp : lerp);
    // The bias is half of the 256 range in the same 1/256 units. It goes in before the shift, so
    // the scale multiplies it too: +1/2 with scale 4 adds 512.
    v += bias == GX_TB_ADDHALF ? 128 * 256 : bias == GX_TB_SUBHALF ? -128 * 256 : 0;
    // A shift of 8 merely drops the fraction; 7 doubles the result, 6 multiplies it by four and 9
    // halves it.
    const s32 shift = scale == GX_CS_SCALE_2 ? 7 : scale == GX_CS_SCALE_4 ? 6 : scale == GX_CS_DIVIDE_2 ? 9 : 8;
    // Adding half of the divisor rounds halves upwards for negative values too, as the right shift
    // rounds down. With a divide by 2, d = 3 gives 2 and d = -3 gives -1.
    v = (v + (1 << (shift - 1))) >> shift;
    return clamp ? std::clamp(v, 0, 255) : std::clamp(v, -1024, 1023);
}

// A quad's lanes against that, for every op, bias, scale and clamp. Stage 0
// leaves d = +-scale x register 0 in PREV, signed when it does not clamp;
// stage 1 reads a from the rasterised colour (a different value in each
// pixel and channel), b and c from registers 1 and 2 and d from PREV, then
// again with a reading PREV, b the rasterised colour and d zero.
TEST_F(GXRasterTevTest, QuadLanesMatchTheDocumentedArithmetic) {
    GXSetNumTevStages(2);
    // Stage 0 passes register 0 through whole, as c = 1 gives b its full weight. The alpha inputs
    // include no constant one, so alpha takes a konst that is set to 1 on its own.
    Stage(GX_TEVSTAGE0, GX_TEXCOORD_NULL, GX_TEXMAP_NULL, GX_COLOR_NULL, GX_CC_ZERO, GX_CC_C0, GX_CC_ONE, GX_CC_ZERO,
          GX_CA_ZERO, GX_CA_A0, GX_CA_KONST, GX_CA_ZERO);
    GXSetTevKAlphaSel(GX_TEVSTAGE0, GX_TEV_KASEL_1);
    // Only the order is fixed here for stage 1. Its inputs change with previousInA and its
    // operation with each configuration, so both are programmed inside the loops.
    GXSetTevOrder(GX_TEVSTAGE1, GX_TEXCOORD_NULL, GX_TEXMAP_NULL, GX_COLOR0A0);
    // Four ways for stage 0 to bring register 0 into PREV, with ranges 0 to 255, 0 to 1020, -255
    // to 0 and -1020 to 0. The last three reach values that a clamped stage could not pass on.
    const struct {
        GXTevOp op;
        GXTevScale scale;
        bool clamp;
    } makers[] = {{GX_TEV_ADD, GX_CS_SCALE_1, true},
                  {GX_TEV_ADD, GX_CS_SCALE_4, false},
                  {GX_TEV_SUB, GX_CS_SCALE_1, false},
                  {GX_TEV_SUB, GX_CS_SCALE_4, false}};
    // The values where the arithmetic changes: both ends of the range, and 127 to 129, around
    // which c gains its extra unit of weight.
    const u8 edges[] = {0, 1, 2, 127, 128, 129, 254, 255};
    // A fixed seed makes each run use the same inputs, so a failure can be repeated.
    u32 seed = 12345;
    auto next = [&] {
        seed = seed * 1103515245u + 12345u;
        // The upper half of the state is used because the low bits of such a generator repeat
        // after a short period. Bit 0 then chooses between an edge value and a plain byte. The
        // first call gives r = 54236, which is even, so it returns the low byte of 54236 >> 4,
        // which is 61.
        const u32 r = seed >> 16;
        return r & 1 ? edges[(r >> 1) % 8] : u8(r >> 4);
    };
    struct Config {
        GXTevOp op;
        GXTevBias bias;
        GXTevScale scale;
        bool clamp;
    };
    // All combinations of two operations, three biases, four scales and two clamps, 48 in total.
    // With four makers and 24 rounds, each value of previousInA runs 4608 quads.
    std::vector<Config> configs;
    for (GXTevOp op : {GX_TEV_ADD, GX_TEV_SUB})
        for (GXTevBias bias : {GX_TB_ZERO, GX_TB_ADDHALF, GX_TB_SUBHALF})
            for (GXTevScale scale : {GX_CS_SCALE_1, GX_CS_SCALE_2, GX_CS_SCALE_4, GX_CS_DIVIDE_2})
                for (bool clamp : {true, false}) configs.push_back({op, bias, scale, clamp});
    for (bool previousInA : {false, true}) {
        if (previousInA) {
            // PREV enters through a here, so values outside 0 to 255 must be clamped before the
            // blend. With d zero, nothing else of stage 0 reaches the result.
            GXSetTevColorIn(GX_TEVSTAGE1, GX_CC_CPREV, GX_CC_RASC, GX_CC_C2, GX_CC_ZERO);
            GXSetTevAlphaIn(GX_TEVSTAGE1, GX_CA_APREV, GX_CA_RASA, GX_CA_A2, GX_CA_ZERO);
        } else {
            // PREV enters through d here, where its sign and its full range must survive into the
            // sum.
            GXSetTevColorIn(GX_TEVSTAGE1, GX_CC_RASC, GX_CC_C1, GX_CC_C2, GX_CC_CPREV);
            GXSetTevAlphaIn(GX_TEVSTAGE1, GX_CA_RASA, GX_CA_A1, GX_CA_A2, GX_CA_APREV);
        }
        for (const Config& k : configs)
            for (const auto& m : makers) {
                GXSetTevColorOp(GX_TEVSTAGE0, m.op, GX_TB_ZERO, m.scale, m.clamp, GX_TEVPREV);
                GXSetTevAlphaOp(GX_TEVSTAGE0, m.op, GX_TB_ZERO, m.scale, m.clamp, GX_TEVPREV);
                GXSetTevColorOp(GX_TEVSTAGE1, k.op, k.bias, k.scale, k.clamp, GX_TEVPREV);
                GXSetTevAlphaOp(GX_TEVSTAGE1, k.op, k.bias, k.scale, k.clamp, GX_TEVPREV);
                for (u32 round = 0; round < 24; ++round) {
                    // Registers hold one value for the whole quad, so r0, b and c have four
                    // channels each. ras has a row per pixel, so a lane that takes its neighbour's
                    // value shows up.
                    u8 r0[4], b[4], c[4], ras[4][4];
                    for (u32 ch = 0; ch < 4; ++ch) {
                        // The comma operator runs left to right, so the order in which the
                        // generator's values are handed out is fixed.
                        r0[ch] = next(), b[ch] = next(), c[ch] = next();
                        for (u32 p = 0; p < 4; ++p) ras[p][ch] = next();
                    }
                    GXSetTevColor(GX_TEVREG0, {r0[0], r0[1], r0[2], r0[3]});
                    GXSetTevColor(GX_TEVREG1, {b[0], b[1], b[2], b[3]});
                    GXSetTevColor(GX_TEVREG2, {c[0], c[1], c[2], c[3]});
                    GXDrawDone();
                    static GXRasterDraw d;
                    d = GXRasterDraw();
                    GXRasterDrawFor(GXHostProcessor(), &d);
                    // Combine would give all four pixels one colour, so the inputs are filled here
                    // instead. Texture coordinates are not set, as both stages are ordered with no
                    // coordinate and no map.
                    GXRasterQuadInputs in;
                    for (u32 p = 0; p < 4; ++p)
                        in.channel[0][p] = in.channel[1][p] = {ras[p][0], ras[p][1], ras[p][2], ras[p][3]};
                    GXColor out[4];
                    GXRasterCombine(d, in, 0xF, out);
                    for (u32 p = 0; p < 4; ++p)
                        for (u32 ch = 0; ch < 4; ++ch) {
                            // The value stage 0 leaves in PREV, from the same scalar arithmetic.
                            // For register 0 = 255, subtracted with scale 4, it is -1020.
                            const s32 dv = Documented(0, r0[ch], 255, 0, m.op, GX_TB_ZERO, m.scale, m.clamp);
                            const s32 a = previousInA ? dv : ras[p][ch], bv = previousInA ? ras[p][ch] : b[ch];
                            const s32 v =
                                Documented(a, bv, c[ch], previousInA ? 0 : dv, k.op, k.bias, k.scale, k.clamp);
                            // The output is a byte per channel, so a signed result is clamped once
                            // more before the comparison: -200 shows as 0. Stepping on from r
                            // visits g, b and a, as GXColor keeps them in that order. The
                            // assertion stops at the first mismatch rather than printing
                            // thousands.
                            ASSERT_EQ((&out[p].r)[ch], std::clamp(v, 0, 255))
                                << "op " << k.op << " bias " << k.bias << " scale " << k.scale << " clamp " << k.clamp
                                << " previous in a " << previousInA << " ras " << int(ras[p][ch]) << " b "
                                << int(b[ch]) << " c " << int(c[ch]) << " d " << dv << " channel " << ch;
                        }
                }
            }
    }
}

TEST_F(GXRasterTevTest, ModulateDoublesTheVertexColourIntoTheTexture) {
    // I8 repeats its intensity in alpha, which is why the alpha check below can expect the same
    // product as red.
    Encode(gTevImage, 8, 4, GX_TF_I8, [](u32, u32) { return GXColor{200, 200, 200, 200}; });
    Load(gTevImage, 8, 4, GX_TF_I8, GX_TEXMAP0);
    GXSetNumTevStages(2);
    // Stage 0 doubles the vertex colour into register 0 and stage 1 multiplies that by the texel.
    // 128 doubles to 256 and counts as 255, and 255 x 201 / 256 rounds to 200. 64 doubles to 128,
    // and 128 x 201 / 256 gives 101, hence the tolerance of 1.
    Stage(GX_TEVSTAGE0, GX_TEXCOORD_NULL, GX_TEXMAP_NULL, GX_COLOR0A0, GX_CC_ZERO, GX_CC_ZERO, GX_CC_ZERO, GX_CC_RASC,
          GX_CA_ZERO, GX_CA_ZERO, GX_CA_ZERO, GX_CA_RASA, GX_CS_SCALE_2, GX_TEVREG0);
    Stage(GX_TEVSTAGE1, GX_TEXCOORD0, GX_TEXMAP0, GX_COLOR_NULL, GX_CC_ZERO, GX_CC_C0, GX_CC_TEXC, GX_CC_ZERO,
          GX_CA_ZERO, GX_CA_A0, GX_CA_TEXA, GX_CA_ZERO);
    EXPECT_EQ(Combine({128, 128, 128, 128}).r, 200);
    EXPECT_NEAR(Combine({64, 64, 64, 64}).r, 100, 1);
    EXPECT_NEAR(Combine({64, 64, 64, 64}).a, 100, 1);
}

TEST_F(GXRasterTevTest, AlphaCompareStageSetsRegisterOneWhereTheMaskPassesTheStart) {
    // Register 1 alpha = 1 where the mask alpha m (the vertex alpha here)
    // exceeds the start s (konst 0 alpha), else 0; then shown in red.
    GXSetNumTevStages(2);
    GXSetTevKColor(GX_KCOLOR0, {0, 0, 0, 100});
    GXSetTevKAlphaSel(GX_TEVSTAGE0, GX_TEV_KASEL_K0_A);
    // Compare: d + (a > b ? c : 0), first with a = m, b = c = konst 0 alpha.
    Stage(GX_TEVSTAGE0, GX_TEXCOORD_NULL, GX_TEXMAP_NULL, GX_COLOR0A0, GX_CC_ZERO, GX_CC_ZERO, GX_CC_ZERO, GX_CC_ZERO,
          GX_CA_RASA, GX_CA_KONST, GX_CA_KONST, GX_CA_ZERO, GX_CS_SCALE_1, GX_TEVREG1);
    // Follows Stage because it replaces the operation of the same stage with the compare, and it
    // must name register 1 as the output again.
    GXSetTevAlphaOp(GX_TEVSTAGE0, GX_TEV_COMP_A8_GT, GX_TB_ZERO, GX_CS_SCALE_1, GX_TRUE, GX_TEVREG1);
    Stage(GX_TEVSTAGE1, GX_TEXCOORD_NULL, GX_TEXMAP_NULL, GX_COLOR_NULL, GX_CC_ZERO, GX_CC_ZERO, GX_CC_ZERO, GX_CC_A1,
          GX_CA_ZERO, GX_CA_ZERO, GX_CA_ZERO, GX_CA_A1);
    const struct {
        u8 m;
        u8 expected;
    } cases[] = {{0, 0}, {99, 0}, {100, 0}, {101, 100}, {255, 100}};
    // The compare is strict: a mask of 100 against a start of 100 gives 0, while 101 passes and
    // yields c, the konst alpha of 100.
    for (const auto& c : cases) EXPECT_EQ(Combine({0, 0, 0, c.m}).a, c.expected) << int(c.m);
    // With s in register 2 and the constant 1 as the pass value, as the transition's stage 3.
    GXSetTevAlphaIn(GX_TEVSTAGE0, GX_CA_RASA, GX_CA_A2, GX_CA_KONST, GX_CA_ZERO);
    GXSetTevColor(GX_TEVREG2, {0, 0, 0, 100});
    GXSetTevKAlphaSel(GX_TEVSTAGE0, GX_TEV_KASEL_1);
    // The same masks and the same start apply, but a pass now yields the constant 1, so any
    // nonzero expectation becomes 255. Stage 1 copies register 1 alpha into the colour, so red
    // shows it.
    for (const auto& c : cases) EXPECT_EQ(Combine({0, 0, 0, c.m}).r, c.expected ? 255 : 0) << int(c.m);
}

TEST_F(GXRasterTevTest, ColourComparesReadEightSixteenAndTwentyFourBits) {
    GXSetNumTevStages(1);
    // Green is the high byte of the 16-bit compare and blue that of the 24-bit one. Green 10 with
    // red 0 is 2560, which beats green 9 with red 255, 2559, although its red is smaller.
    const struct {
        GXTevOp op;
        GXColor a, b;
        bool pass;
    } cases[] = {
        {GX_TEV_COMP_R8_GT, {10, 0, 0, 0}, {9, 99, 99, 0}, true},
        {GX_TEV_COMP_R8_EQ, {10, 1, 2, 0}, {10, 5, 6, 0}, true},
        {GX_TEV_COMP_GR16_GT, {0, 10, 0, 0}, {255, 9, 0, 0}, true},
        {GX_TEV_COMP_GR16_GT, {255, 9, 0, 0}, {0, 10, 0, 0}, false},
        {GX_TEV_COMP_BGR24_GT, {0, 0, 2, 0}, {255, 255, 1, 0}, true},
        {GX_TEV_COMP_BGR24_EQ, {1, 2, 3, 0}, {1, 2, 4, 0}, false},
    };
    for (const auto& c : cases) {
        GXSetTevColor(GX_TEVREG0, c.a);
        GXSetTevColor(GX_TEVREG1, c.b);
        GXSetTevOrder(GX_TEVSTAGE0, GX_TEXCOORD_NULL, GX_TEXMAP_NULL, GX_COLOR_NULL);
        // A pass yields c, the constant one, on top of d = 0, so the outcome reads as 255 or 0.
        GXSetTevColorIn(GX_TEVSTAGE0, GX_CC_C0, GX_CC_C1, GX_CC_ONE, GX_CC_ZERO);
        GXSetTevColorOp(GX_TEVSTAGE0, c.op, GX_TB_ZERO, GX_CS_SCALE_1, GX_TRUE, GX_TEVPREV);
        const GXColor r = Combine(kBlack);
        EXPECT_EQ(r.r, c.pass ? 255 : 0) << int(c.op);
        // These compares reach one verdict for the whole colour, so blue must agree with red even
        // where the blue inputs differ.
        EXPECT_EQ(r.b, r.r);
    }
    // Per channel: each channel compares alone.
    GXSetTevColor(GX_TEVREG0, {10, 10, 10, 0});
    // One channel above, one equal and one below: equality fails the greater-than test just as a
    // smaller value does.
    GXSetTevColor(GX_TEVREG1, {9, 10, 11, 0});
    GXSetTevColorOp(GX_TEVSTAGE0, GX_TEV_COMP_RGB8_GT, GX_TB_ZERO, GX_CS_SCALE_1, GX_TRUE, GX_TEVPREV);
    const GXColor r = Combine(kBlack);
    EXPECT_EQ(r.r, 255);
    EXPECT_EQ(r.g, 0);
    EXPECT_EQ(r.b, 0);
}

TEST_F(GXRasterTevTest, SwapTablesAndKonstFractions) {
    GXSetNumTevStages(1);
    // The renderer's tables 1 to 3: (R, G, B, G), (G, B, G, R), (G, G, B, R).
    GXSetTevSwapModeTable(GX_TEV_SWAP1, GX_CH_RED, GX_CH_GREEN, GX_CH_BLUE, GX_CH_GREEN);
    GXSetTevSwapModeTable(GX_TEV_SWAP2, GX_CH_GREEN, GX_CH_BLUE, GX_CH_GREEN, GX_CH_RED);
    GXSetTevSwapModeTable(GX_TEV_SWAP3, GX_CH_GREEN, GX_CH_GREEN, GX_CH_BLUE, GX_CH_RED);
    Stage(GX_TEVSTAGE0, GX_TEXCOORD_NULL, GX_TEXMAP_NULL, GX_COLOR0A0, GX_CC_ZERO, GX_CC_ZERO, GX_CC_ZERO, GX_CC_RASC,
          GX_CA_ZERO, GX_CA_ZERO, GX_CA_ZERO, GX_CA_RASA);
    // Four different values, so that a channel taken from the wrong place cannot pass unnoticed.
    const GXColor in = {10, 20, 30, 40};
    const struct {
        GXTevSwapSel table;
        GXColor out;
    } cases[] = {{GX_TEV_SWAP1, {10, 20, 30, 20}}, {GX_TEV_SWAP2, {20, 30, 20, 10}}, {GX_TEV_SWAP3, {20, 20, 30, 10}}};
    for (const auto& c : cases) {
        // The first table applies to the rasterised colour and the second to the texture, which is
        // unused here.
        GXSetTevSwapMode(GX_TEVSTAGE0, c.table, GX_TEV_SWAP0);
        const GXColor r = Combine(in);
        EXPECT_TRUE(Same(r, c.out)) << int(c.table) << ": " << int(r.r) << " " << int(r.g) << " " << int(r.b) << " "
                                    << int(r.a);
    }
    GXSetTevSwapMode(GX_TEVSTAGE0, GX_TEV_SWAP0, GX_TEV_SWAP0);
    GXSetTevColorIn(GX_TEVSTAGE0, GX_CC_ZERO, GX_CC_ZERO, GX_CC_ZERO, GX_CC_KONST);
    GXSetTevAlphaIn(GX_TEVSTAGE0, GX_CA_ZERO, GX_CA_ZERO, GX_CA_ZERO, GX_CA_KONST);
    const struct {
        GXTevKColorSel c;
        GXTevKAlphaSel a;
        u8 value;
    } fractions[] = {{GX_TEV_KCSEL_1, GX_TEV_KASEL_1, 255},
                     {GX_TEV_KCSEL_1_2, GX_TEV_KASEL_1_2, 128},
                     {GX_TEV_KCSEL_1_4, GX_TEV_KASEL_1_4, 64},
                     {GX_TEV_KCSEL_1_8, GX_TEV_KASEL_1_8, 32}};
    for (const auto& f : fractions) {
        GXSetTevKColorSel(GX_TEVSTAGE0, f.c);
        GXSetTevKAlphaSel(GX_TEVSTAGE0, f.a);
        const GXColor r = Combine(kBlack);
        EXPECT_EQ(r.r, f.value);
        EXPECT_EQ(r.a, f.value);
    }
    // A konst channel spread over the colour.
    GXSetTevKColor(GX_KCOLOR2, {1, 2, 3, 4});
    GXSetTevKColorSel(GX_TEVSTAGE0, GX_TEV_KCSEL_K2_B);
    EXPECT_TRUE(Same(Combine(kBlack), {3, 3, 3, 32}));
}

TEST_F(GXRasterTevTest, TwoPaletteLightMapRebuildsItsThreeChannels) {
    // One C8 image, index i everywhere; palette 0 entry i = (I 90, A 60),
    // palette 1 entry i = (I 170, A 33): IA8 entries, alpha in the high byte.
    alignas(32) static u16 palettes[2][256];
    // The four values 90, 60, 170 and 33 all differ, so the result shows which palette and which
    // half of an entry a channel came from.
    for (u32 i = 0; i < 256; ++i) palettes[0][i] = u16(60 << 8 | 90), palettes[1][i] = u16(33 << 8 | 170);
    for (u32 y = 0; y < 4; ++y)
        for (u32 x = 0; x < 8; ++x) GXHostWriteTexel(gTevImage, 8, GX_TF_C8, x, y, 7);
    // Both maps share the same image and differ in the palette slot alone: map 6 reads through
    // slot 6 and map 7 through slot 7.
    for (u32 i = 0; i < 2; ++i) {
        GXTlutObj tlut;
        GXInitTlutObj(&tlut, palettes[i], GX_TL_IA8, 256);
        GXLoadTlut(&tlut, GXTlut(GX_TLUT0 + 6 + i));
        GXTexObj obj;
        GXInitTexObjCI(&obj, gTevImage, 8, 4, GX_TF_C8, GX_CLAMP, GX_CLAMP, GX_FALSE, GX_TLUT0 + 6 + i);
        GXInitTexObjLOD(&obj, GX_NEAR, GX_NEAR, 0, 0, 0, GX_FALSE, GX_FALSE, GX_ANISO_1);
        GXLoadTexObj(&obj, GXTexMapID(GX_TEXMAP6 + i));
    }
    GXSetTevSwapModeTable(GX_TEV_SWAP1, GX_CH_RED, GX_CH_ALPHA, GX_CH_ALPHA, GX_CH_ALPHA);
    GXSetTevSwapModeTable(GX_TEV_SWAP2, GX_CH_BLUE, GX_CH_BLUE, GX_CH_BLUE, GX_CH_ALPHA);
    // Register 0 serves as a channel mask. Stage 0 sees its texel swapped to (I, A, A) and keeps
    // red and green, giving (90, 60, 0). Stage 1 sees (I, I, I) in a, which the same mask blocks
    // in red and green, so 170 is added to blue alone. Alpha comes straight from the second
    // palette.
    GXSetTevColor(GX_TEVREG0, {255, 255, 0, 0});
    GXSetNumTevStages(2);
    Stage(GX_TEVSTAGE0, GX_TEXCOORD1, GX_TEXMAP6, GX_COLOR_NULL, GX_CC_ZERO, GX_CC_TEXC, GX_CC_C0, GX_CC_ZERO,
          GX_CA_ZERO, GX_CA_ZERO, GX_CA_ZERO, GX_CA_ZERO);
    GXSetTevSwapMode(GX_TEVSTAGE0, GX_TEV_SWAP0, GX_TEV_SWAP1);
    Stage(GX_TEVSTAGE1, GX_TEXCOORD1, GX_TEXMAP7, GX_COLOR_NULL, GX_CC_TEXC, GX_CC_ZERO, GX_CC_C0, GX_CC_CPREV,
          GX_CA_ZERO, GX_CA_ZERO, GX_CA_ZERO, GX_CA_TEXA);
    GXSetTevSwapMode(GX_TEVSTAGE1, GX_TEV_SWAP0, GX_TEV_SWAP2);
    EXPECT_TRUE(Same(Combine(kBlack), {90, 60, 170, 33}));
}

// Gives a test a map whose texel colour names its own position, so red and green of the result
// tell which column and row the displaced coordinate reached.
class GXRasterIndirectTest : public GXRasterTevTest {
protected:
    void SetUp() override {
        // Must come first, as it sets the number of indirect stages to 0, which is raised to 1
        // further down.
        GXRasterTevTest::SetUp();
        // The sampled map: 256 x 256, texel (x, y) = (x, y, 0).
        Encode(gTevImage, 256, 256, GX_TF_RGBA8, [](u32 x, u32 y) { return GXColor{u8(x), u8(y), 0, 255}; });
        Load(gTevImage, 256, 256, GX_TF_RGBA8, GX_TEXMAP1);
        GXSetNumIndStages(1);
        // The indirect stage reads map 0 at coordinate 1, while the colour stage below reads map 1
        // at coordinate 0.
        GXSetIndTexOrder(GX_INDTEXSTAGE0, GX_TEXCOORD1, GX_TEXMAP0);
        GXSetIndTexCoordScale(GX_INDTEXSTAGE0, GX_ITS_1, GX_ITS_1);
        GXSetNumTevStages(1);
        Stage(GX_TEVSTAGE0, GX_TEXCOORD0, GX_TEXMAP1, GX_COLOR_NULL, GX_CC_ZERO, GX_CC_ZERO, GX_CC_ZERO, GX_CC_TEXC,
              GX_CA_ZERO, GX_CA_ZERO, GX_CA_ZERO, GX_CA_TEXA);
    }
    // The indirect map: 8 x 8 of one IA8 texel.
    static void IndirectTexel(u8 intensity, u8 alpha) {
        Encode(gIndirect, 8, 8, GX_TF_IA8, [&](u32, u32) { return GXColor{intensity, intensity, intensity, alpha}; });
        Load(gIndirect, 8, 8, GX_TF_IA8, GX_TEXMAP0);
        // The texels at this address change between lookups of one test, so anything cached from
        // the earlier contents has to be dropped.
        GXInvalidateTexAll();
    }
};

TEST_F(GXRasterIndirectTest, GradientLookupReadsColumnIntensityAndRowAlpha) {
    // The rows are crossed: the first takes the t component, the intensity, into s, and the second
    // takes alpha into t. A factor just below 1 is used, so 200 lands slightly under column 200,
    // which the tolerance of 1 allows for.
    const f32 m[2][3] = {{0, 0.999f, 0}, {0.999f, 0, 0}};
    GXSetIndTexMtx(GX_ITM_0, m, 0);
    // Both wraps are GX_ITW_0, which removes the regular coordinate, so the 0.5 from Combine plays
    // no part. Without a bias the bytes count as 0 to 255.
    GXSetTevIndirect(GX_TEVSTAGE0, GX_INDTEXSTAGE0, GX_ITF_8, GX_ITB_NONE, GX_ITM_0, GX_ITW_0, GX_ITW_0, GX_FALSE,
                     GX_FALSE, GX_ITBA_OFF);
    const struct {
        u8 v, a;
    } cases[] = {{0, 0}, {200, 17}, {17, 200}, {255, 255}, {128, 64}};
    for (const auto& c : cases) {
        IndirectTexel(c.v, c.a);
        const GXColor r = Combine(kBlack);
        EXPECT_NEAR(r.r, c.v, 1) << int(c.v) << ", " << int(c.a);
        EXPECT_NEAR(r.g, c.a, 1) << int(c.v) << ", " << int(c.a);
    }
}

TEST_F(GXRasterIndirectTest, WarpMovesSamplesByTheMatrixTimesTheSignedOffset) {
    // The water's warp: matrix rows (0, 0.06, 0) and (0.06, 0, 0), exponent 1,
    // signed offsets added to the coordinate. An offset of o texels moves by
    // round(0.06 x 1024) / 1024 x o x 2 = 0.119 o texels.
    const f32 m[2][3] = {{0, 0.06f, 0}, {0.06f, 0, 0}};
    GXSetIndTexMtx(GX_ITM_1, m, 1);
    // The signed offsets subtract 128 from a byte. For a value of 228 that is 100, which moves the
    // sample by 11.9 texels from 128.5 to 140.4, so column 140 is read; 28 moves it back to 116.6,
    // column 116.
    GXSetTevIndWarp(GX_TEVSTAGE0, GX_INDTEXSTAGE0, GX_TRUE, GX_FALSE, GX_ITM_1);
    const struct {
        u8 v, a;  // blue (t component) moves s; alpha (s component) moves t
        u8 x, y;
    } cases[] = {{128, 128, 128, 128}, {228, 128, 140, 128}, {28, 128, 116, 128}, {128, 0, 128, 113},
                 {255, 255, 143, 143}};
    for (const auto& c : cases) {
        IndirectTexel(c.v, c.a);
        // Coordinate 0.5 + half a texel: the centre of texel 128.
        const GXColor r = Combine(kBlack, 128.5f / 256, 128.5f / 256);
        EXPECT_EQ(r.r, c.x) << int(c.v) << ", " << int(c.a);
        EXPECT_EQ(r.g, c.y) << int(c.v) << ", " << int(c.a);
    }
}

TEST_F(GXRasterIndirectTest, ExtremeMatricesAndMissingMapsStayInsideMemory) {
    const f32 m[2][3] = {{1e30f, -1e30f, 1e30f}, {-1e30f, 1e30f, 1e30f}};
    GXSetIndTexMtx(GX_ITM_2, m, 46);
    // Stacks the unusual settings: matrix entries far out of range, a large exponent, biased
    // offsets and the previous coordinate added in.
    GXSetTevIndirect(GX_TEVSTAGE0, GX_INDTEXSTAGE0, GX_ITF_8, GX_ITB_STU, GX_ITM_2, GX_ITW_OFF, GX_ITW_OFF, GX_TRUE,
                     GX_FALSE, GX_ITBA_S);
    IndirectTexel(255, 0);
    const GXColor r = Combine(kBlack);
    // Clamped far past the edge: the clamped edge texel.
    EXPECT_TRUE(r.r == 0 || r.r == 255);
    // Either edge is accepted, because the point is that the lookup ends on a border texel, not on
    // which side.
    EXPECT_TRUE(r.g == 0 || r.g == 255);
    // A stage naming a map with nothing loaded samples opaque magenta.
    GXSetNumIndStages(0);
    GXTexObj none;
    GXInitTexObj(&none, nullptr, 0, 0, GX_TF_RGBA8, GX_CLAMP, GX_CLAMP, GX_FALSE);
    // Replaces the coordinate map in slot 1 with an object that has no image and no size, and
    // stage 0 still names that slot.
    GXLoadTexObj(&none, GX_TEXMAP1);
    EXPECT_TRUE(Same(Combine(kBlack), GX_RASTER_UNREADABLE));
}

TEST_F(GXRasterTevTest, StageCountsAboveTheLimitsAreClampedWithAReport) {
    GXSetNumTevStages(40);
    GXSetNumIndStages(9);
    // Taken before GXDrawDone, so that faults reported while the commands are processed or the
    // draw is built both count as new.
    const u32 faults = GXHostFaultCount();
    GXDrawDone();
    GXRasterDraw d;
    GXRasterDrawFor(GXHostProcessor(), &d);
    EXPECT_EQ(d.numStages, 16);
    EXPECT_EQ(d.numInd, 4);
    EXPECT_GT(GXHostFaultCount(), faults);
}

}  // namespace
