// What follows the combiner: the alpha compare, depth before or after
// texturing, fog, blending and logic operations, destination alpha and the
// update masks, drawn through the calls.
#include "host/gx/GXRasterInternal.h"
#include "tests/host/GXRasterSupport.h"

namespace {

class GXRasterPixelOpsTest : public GXRasterTest {
protected:
    void SetUp() override {
        GXRasterTest::SetUp();
        GXSetBlendMode(GX_BM_NONE, GX_BL_ONE, GX_BL_ZERO, GX_LO_COPY);
        GXSetAlphaCompare(GX_ALWAYS, 0, GX_AOP_AND, GX_ALWAYS, 0);
        GXSetZCompLoc(GX_TRUE);
        GXSetFog(GX_FOG_NONE, 0, 0, 0, 0, kBlack);
        GXSetDstAlpha(GX_FALSE, 0);
    }
    // A 4 x 4 quad at (0, 0) of colour c and depth z; returns pixel (1, 1).
    static GXColor Draw(GXColor c, f32 z = 0) {
        Quad(0, 0, 4, 4, -z, c);
        GXDrawDone();
        return GXHostEfbColour(1, 1);
    }
};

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
        GXHostEfbFill(kBlack, 0xFFFFFF);
        GXSetAlphaCompare(c.c0, c.r0, c.op, c.c1, c.r1);
        const GXColor r = Draw({255, 0, 0, c.alpha});
        EXPECT_EQ(r.r == 255, c.drawn) << int(c.c0) << " " << int(c.op) << " " << int(c.alpha);
    }
}

TEST_F(GXRasterPixelOpsTest, DepthBeforeTexturingIsWrittenForDiscardedPixels) {
    GXSetAlphaCompare(GX_GREATER, 20, GX_AOP_AND, GX_ALWAYS, 0);
    for (const bool before : {true, false}) {
        GXHostEfbFill(kBlack, 0xFFFFFF);
        GXSetZCompLoc(before);
        Draw({255, 0, 0, 0}, 0.25f);
        EXPECT_EQ(GXHostEfbDepth(1, 1), before ? 0x400000u : 0xFFFFFFu) << before;
        EXPECT_TRUE(Same(GXHostEfbColour(1, 1), kBlack));
    }
}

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
        GXHostEfbFill(dst, 0xFFFFFF);
        GXSetBlendMode(c.mode, c.src, c.dst, c.op);
        const GXColor r = Draw(c.source);
        EXPECT_TRUE(Same(r, c.expected)) << c.what << ": " << int(r.r) << " " << int(r.g) << " " << int(r.b);
    }
}

TEST_F(GXRasterPixelOpsTest, DestinationAlphaZeroUnderRgba6ErasesAlpha) {
    GXSetPixelFmt(GX_PF_RGBA6_Z24, GX_ZC_LINEAR);
    Draw({255, 255, 255, 255});
    EXPECT_EQ(GXHostEfbColour(1, 1).a, 255);
    GXSetDstAlpha(GX_TRUE, 0);
    const GXColor r = Draw({255, 255, 255, 255});
    EXPECT_EQ(r.a, 0);
    EXPECT_EQ(r.r, 255);
}

TEST_F(GXRasterPixelOpsTest, FogOffLeavesColoursAndLinearFogRunsFromStartToEnd) {
    const GXColor grey = {100, 100, 100, 255}, fog = {200, 40, 0, 255};
    // Orthographic: the eye distance is near + depth x (far - near), 0 to 100 here.
    GXSetFog(GX_FOG_NONE, 0, 100, 0, 100, fog);
    EXPECT_TRUE(Same(Draw(grey, 0.9f), grey));
    GXSetFog(GX_FOG_LIN, 20, 60, 0, 100, fog);
    const struct {
        f32 depth;
        GXColor expected;
    } cases[] = {{0.1f, grey}, {0.2f, grey}, {0.4f, {150, 70, 50, 255}}, {0.6f, fog}, {0.9f, fog}};
    for (const auto& c : cases) {
        GXHostEfbFill(kBlack, 0xFFFFFF);
        const GXColor r = Draw(grey, c.depth);
        EXPECT_TRUE(Same(r, c.expected)) << c.depth << ": " << int(r.r) << " " << int(r.g) << " " << int(r.b);
    }
}

TEST_F(GXRasterPixelOpsTest, PerspectiveFogRecoversEyeDistanceFromDepth) {
    // Depth d of eye distance e with near n and far f is f (e - n) / (e (f - n)).
    GXRasterDraw d;
    d.fogType = GX_FOG_LIN, d.perspective = true;
    d.fog[0] = 10, d.fog[1] = 30, d.fog[2] = 1, d.fog[3] = 100;
    d.fogColour[0] = 255;
    auto depthOf = [](f32 e) { return 100 * (e - 1) / (e * 99) * f32(GX_DEPTH_MAX); };
    EXPECT_EQ(GXRasterFog(d, kBlack, depthOf(9)).r, 0);
    EXPECT_NEAR(GXRasterFog(d, kBlack, depthOf(20)).r, 128, 1);
    EXPECT_EQ(GXRasterFog(d, kBlack, depthOf(31)).r, 255);
}

TEST_F(GXRasterPixelOpsTest, ColourWritesOffChangeOnlyDepth) {
    GXHostEfbFill(kBlue, 0xFFFFFF);
    GXSetColorUpdate(GX_FALSE);
    GXSetAlphaUpdate(GX_FALSE);
    EXPECT_TRUE(Same(Draw(kRed, 0.25f), kBlue));
    EXPECT_EQ(GXHostEfbDepth(1, 1), 0x400000u);
}

}  // namespace
