// What follows the combiner: the alpha compare, depth before or after
// texturing, fog, blending and logic operations, destination alpha and the
// update masks, drawn through the calls.
#include <limits>
#include <vector>

#include "host/gx/GXRasterChannel.h"
#include "host/gx/GXRasterInternal.h"
#include "tests/host/GXRasterSupport.h"

namespace {

// Draws small quads, varies a stage after the combiner and compares pixel (1, 1) of the frame
// buffer with values worked out beforehand. SetUp first puts those stages in a neutral state, so a
// test sets just what it examines; Draw then submits a quad, waits for it and reads the colour
// back. Three tests go round the GX calls and run the raster functions directly on a GXRasterDraw
// or on plain arrays. Two of these hold a function that works on four pixels at once against its
// one-pixel counterpart, which serves as the reference.
class GXRasterPixelOpsTest : public GXRasterTest {
protected:
    void SetUp() override {
        // The base fixture goes first, so that the neutral settings below win over whatever it
        // sets of the same state.
        GXRasterTest::SetUp();
        GXSetBlendMode(GX_BM_NONE, GX_BL_ONE, GX_BL_ZERO, GX_LO_COPY);
        GXSetAlphaCompare(GX_ALWAYS, 0, GX_AOP_AND, GX_ALWAYS, 0);
        GXSetZCompLoc(GX_TRUE);
        GXSetFog(GX_FOG_NONE, 0, 0, 0, 0, kBlack);
        GXSetDstAlpha(GX_FALSE, 0);
    }
    // A 4 x 4 quad at (0, 0) of colour c and depth z; returns pixel (1, 1).
    static GXColor Draw(GXColor c, f32 z = 0) {
        // The depth is negated because the eye looks down negative z: z = 0.25 puts the quad at
        // -0.25 and stores a quarter of the depth range.
        Quad(0, 0, 4, 4, -z, c);
        // The drawing has to be finished before the pixel is read back. Nothing is cleared here,
        // so a test that draws repeatedly refills the buffer itself where old contents matter.
        GXDrawDone();
        return GXHostEfbColour(1, 1);
    }
};

// The first rows sit on the edge of a strict compare: alpha 20 fails "greater than 20" and 21
// passes. The last rows take the operators whose result isn't plain from one compare: two passes
// under XOR discard the pixel, and two failures under XNOR draw it.
TEST_F(GXRasterPixelOpsTest, AlphaCompareDiscardsAndJoinsTwoCompares) {
    const struct {
        GXCompare c0;
        u8 r0;
        GXAlphaOp op;
        GXCompare c1;
        u8 r1;
        u8 alpha;
        bool drawn;
    } cases[] = {
        {GX_GREATER, 20, GX_AOP_AND, GX_ALWAYS, 0, 20, false},
        {GX_GREATER, 20, GX_AOP_AND, GX_ALWAYS, 0, 21, true},
        {GX_GREATER, 20, GX_AOP_AND, GX_LESS, 100, 50, true},
        {GX_GREATER, 20, GX_AOP_AND, GX_LESS, 100, 100, false},
        {GX_LESS, 20, GX_AOP_OR, GX_GREATER, 200, 201, true},
        {GX_LESS, 20, GX_AOP_OR, GX_GREATER, 200, 100, false},
        {GX_ALWAYS, 0, GX_AOP_XOR, GX_ALWAYS, 0, 9, false},
        {GX_ALWAYS, 0, GX_AOP_XNOR, GX_NEVER, 0, 9, false},
        {GX_NEVER, 0, GX_AOP_XNOR, GX_NEVER, 0, 9, true},
    };
    for (const auto& c : cases) {
        // Black with the farthest depth again for each case, so red can come only from this case's
        // quad and a discarded pixel reads as 0.
        GXHostEfbFill(kBlack, 0xFFFFFF);
        GXSetAlphaCompare(c.c0, c.r0, c.op, c.c1, c.r1);
        const GXColor r = Draw({255, 0, 0, c.alpha});
        EXPECT_EQ(r.r == 255, c.drawn) << int(c.c0) << " " << int(c.op) << " " << int(c.alpha);
    }
}

TEST_F(GXRasterPixelOpsTest, DepthBeforeTexturingIsWrittenForDiscardedPixels) {
    // The quad below has alpha 0, which fails this compare, so its colour is discarded in both
    // rounds and only the depth can differ.
    GXSetAlphaCompare(GX_GREATER, 20, GX_AOP_AND, GX_ALWAYS, 0);
    for (const bool before : {true, false}) {
        GXHostEfbFill(kBlack, 0xFFFFFF);
        GXSetZCompLoc(before);
        Draw({255, 0, 0, 0}, 0.25f);
        // A quarter of 0xFFFFFF is 4194303.75, which rounds to 0x400000. With the compare after
        // texturing, the discarded pixel must leave the filled depth alone.
        EXPECT_EQ(GXHostEfbDepth(1, 1), before ? 0x400000u : 0xFFFFFFu) << before;
        EXPECT_TRUE(Same(GXHostEfbColour(1, 1), kBlack));
    }
}

// The factors are widened from 0..255 to weights in 1/256, with 128 becoming 129. The multiply row
// shows it: 200 x 129 / 256 is 100.8 and gives 101, where 200 x 128 / 255 would give 100. Subtract
// takes the source from the destination and stops at zero: 200 - 50 is 150, and 100 - 150 is 0.
// The XOR row works on bits: 100 ^ 0x0F is 107.
TEST_F(GXRasterPixelOpsTest, BlendsSubtractAndLogicOperations) {
    const GXColor dst = {200, 100, 40, 255};
    const struct {
        const char* what;
        GXBlendMode mode;
        GXBlendFactor src, dst;
        GXLogicOp op;
        GXColor source, expected;
    } cases[] = {
        {"source alpha / one adds", GX_BM_BLEND, GX_BL_SRCALPHA, GX_BL_ONE, GX_LO_COPY, {100, 100, 100, 128}, {250, 150, 90, 255}},
        {"subtract one / one", GX_BM_SUBTRACT, GX_BL_ONE, GX_BL_ONE, GX_LO_COPY, {50, 150, 40, 255}, {150, 0, 0, 255}},
        {"zero / source colour multiplies", GX_BM_BLEND, GX_BL_ZERO, GX_BL_SRCCLR, GX_LO_COPY, {128, 255, 0, 255}, {101, 100, 0, 255}},
        {"inverse destination colour / zero inverts", GX_BM_BLEND, GX_BL_INVDSTCLR, GX_BL_ZERO, GX_LO_COPY, {255, 255, 255, 255}, {55, 155, 215, 255}},
        {"source alpha / inverse source alpha", GX_BM_BLEND, GX_BL_SRCALPHA, GX_BL_INVSRCALPHA, GX_LO_COPY, {0, 0, 240, 128}, {99, 50, 141, 255}},
        {"logic copy replaces", GX_BM_LOGIC, GX_BL_ONE, GX_BL_ZERO, GX_LO_COPY, {1, 2, 3, 255}, {1, 2, 3, 255}},
        {"logic xor", GX_BM_LOGIC, GX_BL_ONE, GX_BL_ZERO, GX_LO_XOR, {0xFF, 0x0F, 0, 255}, {55, 107, 40, 255}},
    };
    for (const auto& c : cases) {
        // Blending reads what is stored, so each case has to start from the same destination
        // colour.
        GXHostEfbFill(dst, 0xFFFFFF);
        GXSetBlendMode(c.mode, c.src, c.dst, c.op);
        const GXColor r = Draw(c.source);
        EXPECT_TRUE(Same(r, c.expected)) << c.what << ": " << int(r.r) << " " << int(r.g) << " " << int(r.b);
    }
}

TEST_F(GXRasterPixelOpsTest, DestinationAlphaZeroUnderRgba6ErasesAlpha) {
    GXSetPixelFmt(GX_PF_RGBA6_Z24, GX_ZC_LINEAR);
    Draw({255, 255, 255, 255});
    // This first draw shows that the format does store the quad's alpha, so the 0 below must come
    // from the constant.
    EXPECT_EQ(GXHostEfbColour(1, 1).a, 255);
    // The constant takes the place of the alpha that is written and leaves the colour alone, which
    // is why red is still 255.
    GXSetDstAlpha(GX_TRUE, 0);
    const GXColor r = Draw({255, 255, 255, 255});
    EXPECT_EQ(r.a, 0);
    EXPECT_EQ(r.r, 255);
}

TEST_F(GXRasterPixelOpsTest, FogOffLeavesColoursAndLinearFogRunsFromStartToEnd) {
    const GXColor grey = {100, 100, 100, 255}, fog = {200, 40, 0, 255};
    // Orthographic: the eye distance is near + depth x (far - near), 0 to 100 here.
    GXSetFog(GX_FOG_NONE, 0, 100, 0, 100, fog);
    // Distance 90 lies well inside the range the fog covers below, so grey here shows that the fog
    // type alone turns it off.
    EXPECT_TRUE(Same(Draw(grey, 0.9f), grey));
    GXSetFog(GX_FOG_LIN, 20, 60, 0, 100, fog);
    // Depth 0.4 is distance 40, halfway from 20 to 60, so each component is the mean of grey and
    // fog: (100 + 200) / 2 is 150 and (100 + 40) / 2 is 70. Depths 0.2 and 0.6 fall on the two
    // ends, where the fog share is exactly none and full.
    const struct {
        f32 depth;
        GXColor expected;
    } cases[] = {{0.1f, grey}, {0.2f, grey}, {0.4f, {150, 70, 50, 255}}, {0.6f, fog}, {0.9f, fog}};
    for (const auto& c : cases) {
        // The depths rise from case to case, so a nearer depth left by the last quad could hide
        // the next one.
        GXHostEfbFill(kBlack, 0xFFFFFF);
        const GXColor r = Draw(grey, c.depth);
        EXPECT_TRUE(Same(r, c.expected)) << c.depth << ": " << int(r.r) << " " << int(r.g) << " " << int(r.b);
    }
}

TEST_F(GXRasterPixelOpsTest, PerspectiveFogRecoversEyeDistanceFromDepth) {
    // Depth d of eye distance e with near n and far f is f (e - n) / (e (f - n)).
    GXRasterDraw d;
    d.fogType = GX_FOG_LIN, d.perspective = true;
    // Start, end, near and far, in the order GXSetFog takes them.
    d.fog[0] = 10, d.fog[1] = 30, d.fog[2] = 1, d.fog[3] = 100;
    // Red fog over black makes the red result the fog share itself, in 255ths.
    d.fogColour[0] = 255;
    // Distance 20 gives 100 x 19 / (20 x 99), about 0.96 of the depth range. Read as a linear
    // depth, that would be a distance near 96 and full fog, not the half expected below.
    auto depthOf = [](f32 e) { return 100 * (e - 1) / (e * 99) * f32(GX_DEPTH_MAX); };
    EXPECT_EQ(GXRasterFog(d, kBlack, depthOf(9)).r, 0);
    EXPECT_NEAR(GXRasterFog(d, kBlack, depthOf(20)).r, 128, 1);
    EXPECT_EQ(GXRasterFog(d, kBlack, depthOf(31)).r, 255);
}

TEST_F(GXRasterPixelOpsTest, ColourWritesOffChangeOnlyDepth) {
    GXHostEfbFill(kBlue, 0xFFFFFF);
    GXSetColorUpdate(GX_FALSE);
    GXSetAlphaUpdate(GX_FALSE);
    // This draw also writes the depth that the next line reads, so the two checks must stay in
    // this order.
    EXPECT_TRUE(Same(Draw(kRed, 0.25f), kBlue));
    EXPECT_EQ(GXHostEfbDepth(1, 1), 0x400000u);
}

// The quad's blend (four pixels at once) stores what blending each pixel
// alone stores, for every mode, factor pair and logic operation, in every
// pixel format, with destination alpha and the update masks, under every
// mask: colours chosen so that sums pass 255, halves round and weights
// reach 256.
TEST_F(GXRasterPixelOpsTest, QuadBlendMatchesPixelBlend) {
    const GXColor sources[4] = {{255, 255, 255, 255}, {128, 127, 1, 129}, {0, 200, 77, 0}, {93, 6, 250, 64}};
    const GXColor stored[4] = {{255, 128, 0, 255}, {1, 254, 129, 127}, {200, 200, 200, 0}, {37, 99, 163, 200}};
    struct Mode {
        u8 mode, src, dst, op;
    };
    // The list comes to 82 modes: these two, 64 pairs of blend factors and 16 logic operations.
    // The loops below step through the enumerators as consecutive numbers.
    std::vector<Mode> modes = {{GX_BM_NONE, GX_BL_ONE, GX_BL_ZERO, GX_LO_COPY}, {GX_BM_SUBTRACT, GX_BL_ONE, GX_BL_ONE, GX_LO_COPY}};
    for (u8 src = GX_BL_ZERO; src <= GX_BL_INVDSTALPHA; ++src)
        for (u8 dst = GX_BL_ZERO; dst <= GX_BL_INVDSTALPHA; ++dst) modes.push_back({GX_BM_BLEND, src, dst, GX_LO_COPY});
    for (u8 op = GX_LO_CLEAR; op <= GX_LO_SET; ++op) modes.push_back({GX_BM_LOGIC, GX_BL_ONE, GX_BL_ZERO, op});
    const u8 formats[] = {GX_PF_RGB8_Z24, GX_PF_RGBA6_Z24, GX_PF_RGB565_Z16};
    // Two whole rows of the frame buffer, because the quad's lower pixels lie GX_EFB_WIDTH entries
    // after its upper ones.
    std::vector<GXColor> efb(2 * GX_EFB_WIDTH);
    for (const Mode& m : modes)
        for (u8 format : formats)
            for (u32 extra = 0; extra < 8; ++extra) {
                GXRasterDraw d;
                d.blend[0] = m.mode, d.blend[1] = m.src, d.blend[2] = m.dst, d.blend[3] = m.op;
                d.pixelFmt = format;
                // The bits of extra are three independent switches: bit 0 sets a constant
                // destination alpha, bit 1 stops colour writes and bit 2 stops alpha writes. So 5
                // writes colour with the constant set and alpha held back.
                d.dstAlpha[0] = extra & 1, d.dstAlpha[1] = 0x5A;
                d.colourUpdate = !(extra & 2), d.alphaUpdate = !(extra & 4);
                for (u32 mask = 0; mask < 16; ++mask) {
                    // The quad is blended in place, so its four pixels are put back before each
                    // mask. Pixel 3 goes to row 1, column 1.
                    for (u32 p = 0; p < 4; ++p) efb[p / 2 * GX_EFB_WIDTH + p % 2] = stored[p];
                    GXRasterBlendQuad(d, sources, mask, efb.data());
                    for (u32 p = 0; p < 4; ++p) {
                        // A pixel outside the mask must keep its stored value, even though its
                        // neighbours are written in the same call.
                        const GXColor want = mask >> p & 1 ? GXRasterBlend(d, sources[p], stored[p]) : stored[p];
                        const GXColor got = efb[p / 2 * GX_EFB_WIDTH + p % 2];
                        // An assertion, so that one broken mode stops the test at its first pixel
                        // instead of reporting thousands.
                        ASSERT_TRUE(Same(got, want)) << "mode " << int(m.mode) << " factors " << int(m.src) << "/"
                                                     << int(m.dst) << " op " << int(m.op) << " format " << int(format)
                                                     << " extra " << extra << " mask " << mask << " pixel " << p;
                    }
                }
            }
}

// A channel's colour interpolated at a quad's four pixels at once is each
// pixel's own, byte for byte: halves, clamps at both ends, and what is not
// finite.
TEST_F(GXRasterPixelOpsTest, QuadChannelColoursMatchPixelColours) {
    const f32 inf = std::numeric_limits<f32>::infinity(), nan = std::numeric_limits<f32>::quiet_NaN();
    // Indexed by vertex, channel and component. Channel 1 carries the values that are not finite;
    // infinity times a weight of 0 is itself not a number.
    f32 colour[3][2][4] = {{{0.5f, 254.5f, 300, -3}, {inf, 1.5f, 0, 128.49f}},
                           {{2.5f, 100.25f, -0.0f, 255.49f}, {nan, 0.499999f, 77, 1e30f}},
                           {{10, 20, 30, 40}, {0, 0, 0, 0}}};
    const f32 weights[][4][4] = {
        // w0, w1, w2, 1 / w for each of the quad's pixels
        {{1, 0, 0, 1}, {0, 1, 0, 1}, {0, 0, 1, 1}, {0.25f, 0.25f, 0.5f, 1}},
        {{0.3f, 0.3f, 0.4f, 0.7f}, {0.1f, 0.8f, 0.1f, 2}, {0.5f, 0.5f, 0, 0}, {1, 0, 0, -1}},
        {{0.333333f, 0.333333f, 0.333334f, 0.5f}, {0.9f, 0.05f, 0.05f, 1e-30f}, {0, 0, 0, 0}, {2, -1, 0, 1}},
    };
    for (u32 c = 0; c < 2; ++c)
        for (const auto& w : weights) {
            // The weights are listed by pixel but the function takes one register for each weight,
            // so they are transposed here. The aligned loads and the aligned store below need
            // 16-byte alignment.
            alignas(16) f32 lane[4][4];
            for (u32 k = 0; k < 4; ++k)
                for (u32 p = 0; p < 4; ++p) lane[k][p] = w[p][k];
            // Four colours of four bytes fill exactly the one register that is stored.
            alignas(16) GXColor got[4];
            _mm_store_si128(reinterpret_cast<__m128i*>(got),
                            GXRasterChannelLanes(colour, c, _mm_load_ps(lane[0]), _mm_load_ps(lane[1]),
                                                 _mm_load_ps(lane[2]), _mm_load_ps(lane[3])));
            for (u32 p = 0; p < 4; ++p) {
                const GXColor want = GXRasterChannelPixel(colour, c, w[p][0], w[p][1], w[p][2], w[p][3]);
                EXPECT_TRUE(Same(got[p], want)) << "channel " << c << " pixel " << p << ": " << int(got[p].r) << " "
                                                << int(got[p].g) << " " << int(got[p].b) << " " << int(got[p].a);
            }
        }
}

}  // namespace
