// The stamping layer: where the brush lands, the body stroke's stages on the
// rasteriser (facing limit, mirror, mask), and the logo's eraser and a frame
// without a brush.
#include <gtest/gtest.h>

#include <cmath>

#include "host/gx/GXHostLog.h"
#include "host/gx/GXHostState.h"
#include "host/gx/GXRasterInternal.h"
#include "host/gx/GXTexFormat.h"
#include "host/gx/MTX.h"
#include "render/PaintTextures.h"
#include "render/TextureInfo.h"
#include "render/VtxAttrMan.h"
#include "render/layers/LayerCarStamping.h"
#include "support/RenderEngineScope.h"
#include "tests/host/GXRasterSupport.h"

using namespace Rendering;

namespace {

// Brush coordinates of view point (x, y) through a brush matrix.
void Map(const float m[3][4], float x, float y, float* u, float* v)
{
    *u = m[0][0] * x + m[0][1] * y + m[0][3];
    *v = m[1][0] * x + m[1][1] * y + m[1][3];
}

// Checks the scales and offsets on their own, then through the matrix. The pick terms of the
// packet keep their defaults here.
TEST(CarStampingBrush, ScalesRatiosAndTheCentredCursor)
{
    TextureInfo brushImage = {};
    PacketCarStampingPart packet;
    packet.brushMap = &brushImage;
    packet.brushSize = 0.5f;
    const struct {
        s16 w, h;
        float sx;
    } ratios[] = {{256, 128, 0.5f}, {192, 128, 1.0f}, {128, 128, 1.0f}, {64, 128, 1.0f}};
    // Only the image twice as wide as high gets its x scale halved; at 1.5 to 1, square, or
    // narrower than high it stays 1.
    for (const auto& r : ratios) {
        brushImage.Width = r.w, brushImage.Height = r.h;
        StampBrush b;
        ASSERT_TRUE(CarStampBrush(packet, false, &b));
        // The overall scale depends on the brush size and not on the image: it stays 3.05 for all
        // four shapes.
        EXPECT_FLOAT_EQ(b.s, 3.05f);
        EXPECT_FLOAT_EQ(b.sx, r.sx) << r.w << " x " << r.h;
    }
    // The logo brush has its own scale for the same size, and it returns the brush directly with
    // no failure result to test.
    EXPECT_FLOAT_EQ(LogoStampBrush(packet, false).s, 8.5f);

    brushImage.Width = brushImage.Height = 64;
    // (320, 240) is the middle of the 640 x 480 screen, so the offsets that follow hold nothing
    // but the shift to the brush's centre.
    packet.mouseXPos = 320, packet.mouseYPos = 240, packet.mouseDepth = 0;
    StampBrush b;
    ASSERT_TRUE(CarStampBrush(packet, true, &b));
    // Offsets are stored divided by the scale: s x 1/(2s) gives u = 0.5, and -s x -1/(2s) gives v
    // = 0.5. The square image keeps sx at 1.
    EXPECT_FLOAT_EQ(b.tx, 1.0f / (2.0f * b.s));
    EXPECT_FLOAT_EQ(b.ty, -1.0f / (2.0f * b.s));
    // The view's centre lands on the brush's centre, whatever the roll.
    for (const float roll : {0.0f, 90.0f, 33.0f}) {
        float m[3][4], u, v;
        // The y scale is negated for the car because view y grows upwards; the logo test below
        // passes its canvas scale unnegated.
        StampBrushMatrix(b.s * b.sx, -b.s * b.sy, b.tx, b.ty, StampBrushRoll(roll), m);
        Map(m, 0.0f, 0.0f, &u, &v);
        EXPECT_NEAR(u, 0.5f, 1e-5f) << roll;
        EXPECT_NEAR(v, 0.5f, 1e-5f) << roll;
    }
    // A quarter turn is 90 x 65536 / 360 = 16384 units, and the roll is reversed, so the 16-bit
    // angle wraps to 49152.
    EXPECT_EQ(StampBrushRoll(90.0f), u16(-16384));

    // Over no surface the depth gives no scale: no stroke rather than an infinite one.
    packet.mouseDepth = LayerCarStamping::kNoSurfaceDepth;
    // The brush may be used only when the call returns true.
    EXPECT_FALSE(CarStampBrush(packet, false, &b));
}

// A point of the view, seen through the picking view's perspective at the
// pixel and depth the pointer reads, lands on the brush's centre: off the
// screen's centre too, for a camera unlike the one the fixed depth scale fits
// (the garage's, and a wider one).
TEST(CarStampingBrush, ThePointUnderTheCursorIsTheBrushCentreAllOverTheScreen)
{
    TextureInfo brushImage = {};
    brushImage.Width = brushImage.Height = 64;
    const struct {
        float fovy, nearZ;
    } cameras[] = {{42.0f, 0.25f}, {77.0f, 0.5f}};
    const float points[][3] = {{0.0f, 0.0f, -5.0f}, {1.9f, 0.3f, -4.4f}, {-1.4f, -0.8f, -6.2f}, {0.6f, 1.1f, -8.0f}};
    for (const auto& c : cameras)
        for (const auto& p : points) {
            Mtx44 proj;
            C_MTXPerspective(proj, c.fovy, 4.0f / 3.0f, c.nearZ, 10000.0f);
            // The camera looks down -z, so the clip-space w is the distance in front of it: 5 for
            // the first point.
            const float w = -p[2];
            PacketCarStampingPart packet;
            packet.brushMap = &brushImage;
            packet.brushSize = 0.8f;
            // Projects the point to a whole pixel of the 640 x 480 screen, with y flipped because
            // rows count downwards. The first point lies on the axis and lands on (320, 240).
            packet.mouseXPos = u16(std::lround(320.0f + 320.0f * (proj[0][0] * p[0]) / w));
            packet.mouseYPos = u16(std::lround(240.0f - 240.0f * (proj[1][1] * p[1]) / w));
            // GX clip depth runs from -1 at the near plane to 0 at the far plane, so adding 1
            // gives 0 to 1, scaled to 24 bits. The first point at near 0.25 reads about 0.95 of
            // the full range.
            packet.mouseDepth = u32((1.0f + (proj[2][2] * p[2] + proj[2][3]) / w) * 16777215.0f);
            // These three terms are what is needed to turn the pixel and depth back into a view
            // position for this very camera.
            packet.pickCot = proj[1][1], packet.pickDepthScale = proj[2][2], packet.pickDepthOffset = proj[2][3];
            StampBrush b;
            ASSERT_TRUE(CarStampBrush(packet, false, &b));
            float m[3][4], u, v;
            StampBrushMatrix(b.s * b.sx, -b.s * b.sy, b.tx, b.ty, b.roll, m);
            Map(m, p[0], p[1], &u, &v);
            // Within a pixel's rounding of the cursor: a brush spans 1/s.
            const float pixel = w / (240.0f * proj[1][1]) * b.s;
            // One pixel at distance 5 under the 42 degree camera covers 5 / (240 x 2.605), about
            // 0.008 view units; times the scale, that is the error allowed in brush units.
            EXPECT_NEAR(u, 0.5f, pixel) << c.fovy << " at " << p[0] << ", " << p[1];
            EXPECT_NEAR(v, 0.5f, pixel) << c.fovy << " at " << p[0] << ", " << p[1];
        }
}

// Compares two matrices built from one brush: reading the mirrored one at x must equal reading the
// plain one at 1 - x.
TEST(CarStampingBrush, TheLogoMirrorIsTheBrushReadAcrossTheCanvas)
{
    PacketCarStampingPart packet;
    packet.brushSize = 0.3f, packet.mouseXPos = 300, packet.mouseYPos = 200, packet.mouseRoll = 20.0f;
    const StampBrush b = LogoStampBrush(packet, false);
    float m0[3][4], m1[3][4];
    StampBrushMatrix(b.s, b.s, b.tx, b.ty, b.roll, m0);
    // Negating the scale and using -1 - tx gives -s(x - 1 - tx) = s((1 - x) + tx), the plain brush
    // at the mirrored x. At x = 0.1 both read what the plain brush has at 0.9.
    StampBrushMatrix(-b.s, b.s, -1.0f - b.tx, b.ty, b.roll, m1);
    for (const float x : {0.1f, 0.5f, 0.8f}) {
        float u0, v0, u1, v1;
        Map(m1, x, 0.3f, &u1, &v1);
        Map(m0, 1.0f - x, 0.3f, &u0, &v0);
        EXPECT_NEAR(u1, u0, 1e-4f) << x;
        EXPECT_NEAR(v1, v0, 1e-4f) << x;
    }
    // At the canvas cursor origin the canvas centre is the brush centre.
    packet.mouseXPos = 242, packet.mouseYPos = 271, packet.mouseRoll = 0.0f;
    const StampBrush c = LogoStampBrush(packet, false);
    StampBrushMatrix(c.s, c.s, c.tx, c.ty, c.roll, m0);
    float u, v;
    Map(m0, 0.5f, 0.5f, &u, &v);
    EXPECT_NEAR(u, 0.5f, 1e-5f);
    EXPECT_NEAR(v, 0.5f, 1e-5f);
}

// GX textures need 32-byte alignment. An 8 x 4 RGBA8 image is 128 bytes, two tiles of 4 x 4
// texels, so each half of the brush fills one tile.
alignas(32) u8 gStampBrush[8 * 4 * 4];
alignas(32) u8 gStampMask[8 * 4 * 4];
alignas(32) u8 gStampBackground[8 * 4 * 4];

// The body stroke's stages on one pixel: brush coordinate 1 reads the left
// (stroke) half of the brush, coordinate 2 the right (mirror) half.
class CarPaintStagesTest : public GXRasterTest {
protected:
    // Encodes and loads the three images, programs the stages, then combines one pixel from
    // uniform inputs. The facing colour carries two n.v values: alpha limits the stroke and red
    // limits its mirror image.
    static GXColor Paint(bool mirroring, GXColor facing, GXColor mask, u8 brushAlpha = 255)
    {
        // The alpha argument reaches only the left half; the mirror half stays opaque, so a clear
        // stroke can be tested beside a live mirror.
        Encode(gStampBrush, 8, 4, GX_TF_RGBA8,
               [&](u32 x, u32) { return x < 4 ? GXColor{200, 0, 0, brushAlpha} : GXColor{0, 0, 200, 255}; });
        Encode(gStampMask, 8, 4, GX_TF_RGBA8, [&](u32, u32) { return mask; });
        Encode(gStampBackground, 8, 4, GX_TF_RGBA8, [](u32, u32) { return GXColor{10, 20, 30, 255}; });
        Load(gStampBrush, 8, 4, GX_TF_RGBA8, GX_TEXMAP1);
        Load(gStampMask, 8, 4, GX_TF_RGBA8, GX_TEXMAP2);
        Load(gStampBackground, 8, 4, GX_TF_RGBA8, GX_TEXMAP5);
        // Every call rewrites the same memory, so without this the texture cache could still serve
        // texels of the previous call.
        GXInvalidateTexAll();
        // White leaves the brush's own colours unchanged, which is why the tests expect its plain
        // texels.
        GXSetTevKColor(GX_KCOLOR0, GXColor{255, 255, 255, 255});
        GXSetTevSwapModeTable(GX_TEV_SWAP0, GX_CH_RED, GX_CH_GREEN, GX_CH_BLUE, GX_CH_ALPHA);
        // Tables 1 and 2 spread one channel over all four, so a stage can take the mask's red (the
        // stroke) or green (the mirror) as a single value.
        GXSetTevSwapModeTable(GX_TEV_SWAP1, GX_CH_RED, GX_CH_RED, GX_CH_RED, GX_CH_RED);
        GXSetTevSwapModeTable(GX_TEV_SWAP2, GX_CH_GREEN, GX_CH_GREEN, GX_CH_GREEN, GX_CH_GREEN);
        GXSetNumChans(1);
        GXSetNumTexGens(5);
        CarPaintStages(false, mirroring);
        GXRasterQuadInputs in = UniformInputs(facing);
        // On an image 8 texels wide, 0.25 falls on texel 2 in the stroke half and 0.75 on texel 6
        // in the mirror half.
        for (u32 p = 0; p < 4; ++p) in.s[1][p] = 0.25f, in.s[2][p] = 0.75f;
        return CombinePixel(in);
    }
    static void Expect(GXColor got, GXColor want, const char* what)
    {
        // Only colour is compared; the alpha of the result is left open.
        EXPECT_EQ(got.r, want.r) << what;
        EXPECT_EQ(got.g, want.g) << what;
        EXPECT_EQ(got.b, want.b) << what;
    }
};

TEST_F(CarPaintStagesTest, StrokesLandOnFacingMaskedTexelsAndTheStrokeWinsOverItsMirror)
{
    const GXColor stroke{200, 0, 0, 255}, mirrored{0, 0, 200, 255}, background{10, 20, 30, 255};
    const GXColor white{255, 255, 255, 255}, facing{255, 255, 255, 255};
    Expect(Paint(false, facing, white), stroke, "facing the view");
    // An eighth of 255 is 31.9, so 32 sits on the limit and is still rejected, while 40 passes.
    Expect(Paint(false, GXColor{255, 255, 255, 32}, white), background, "n.v at 1/8: turned away");
    Expect(Paint(false, GXColor{255, 255, 255, 40}, white), stroke, "just past 1/8");
    Expect(Paint(false, facing, GXColor{0, 255, 0, 255}), background, "the mask's red is off");
    Expect(Paint(false, facing, white, 0), background, "a clear brush texel");
    Expect(Paint(true, facing, white), stroke, "both strokes: the stroke wins");
    Expect(Paint(true, facing, white, 0), mirrored, "only the mirror");
    Expect(Paint(true, facing, GXColor{0, 255, 0, 255}), mirrored, "the mask lets only the mirror through");
    // The green mask already shuts out the stroke, so only red = 0 can stop the mirror: its facing
    // limit is read from red, not from alpha, which is full here.
    Expect(Paint(true, GXColor{0, 255, 255, 255}, GXColor{0, 255, 0, 255}), background,
           "the mirror image faces away");
}

// Gives the layer a reset GX host and the engine's front-end render textures, so that it can be
// driven directly and judged by the GX calls it logs.
class CarStampingLayerTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        GXHostReset();
        Engine::get()->initFrontEndRenderTextures();
        if (!VtxAttrMan::exists()) {
            VtxAttrMan::init();
            // Remembers who made the manager, so TearDown shuts down only one that this fixture
            // started.
            mMadeVtxAttr = true;
        }
    }
    void TearDown() override
    {
        if (mMadeVtxAttr) VtxAttrMan::shutdown();
    }
    // As a member it is built before SetUp and destroyed after TearDown, so the engine exists
    // throughout both.
    RenderEngineScope mEngine;
    bool mMadeVtxAttr = false;
};

TEST_F(CarStampingLayerTest, ALogoColourWithoutAlphaErasesInBlackAndNoBrushCopiesTheBackground)
{
    TextureInfo* canvas = CreateLogoPaintTexture("TEST_CANVAS", GX_TF_IA8);
    TextureInfo* brush = CreateLogoPaintTexture("TEST_BRUSH", GX_TF_IA8);
    LayerCarStamping layer;
    PacketCarStampingPart packet;
    packet.isLogo = true;
    packet.bgMap = canvas;
    packet.brushMap = brush;
    // The low byte is the alpha, here 0; the other three bytes must have no effect on what is
    // drawn.
    packet.brushColor = 0x12345600u;
    layer.enterLayer();
    // Cleared after entering the layer, so the log holds only the calls made by the packet.
    GXHostClearLog();
    layer.renderPacket(packet);
    EXPECT_EQ(layer.mRenderTarget, eRT_LogoStamping);
    const auto& calls = GXHostCalls();
    const int erase = GXHostFind("GXSetDstAlpha");
    ASSERT_GE(erase, 0);
    // The arguments are enable and value: destination alpha is forced to 0, which is what erases.
    EXPECT_EQ(calls[size_t(erase)].args, (std::vector<double>{1, 0}));
    const int colour = GXHostFind("GXSetTevKColor");
    ASSERT_GE(colour, 0);
    // The brush colour becomes opaque black instead of 0x12, 0x34, 0x56.
    EXPECT_EQ(calls[size_t(colour)].args, (std::vector<double>{GX_KCOLOR0, 0, 0, 0, 255}));
    EXPECT_EQ(calls.back().name, "GXSetDstAlpha") << "no longer forced afterwards";
    EXPECT_EQ(calls.back().args[0], 0);
    EXPECT_EQ(GXHostCount("GXBegin"), 2u) << "the canvas, then the brush";

    // A second frame without a brush: the background alone, then the copy.
    packet.brushMap = nullptr;
    // Entering again starts a new frame, so the background is due to be drawn once more.
    layer.enterLayer();
    GXHostClearLog();
    layer.renderPacket(packet);
    // The repeated packet must add no second draw: two packets and leaving the layer together make
    // one draw and one copy.
    layer.renderPacket(packet);
    layer.leaveLayer();
    EXPECT_EQ(GXHostCount("GXBegin"), 1u) << "the background is drawn once a frame";
    EXPECT_EQ(GXHostCount("GXSetDstAlpha"), 0u);
    EXPECT_EQ(GXHostCount("GXCopyTex"), 1u);
    // The test made both textures and destroys them only after leaving the layer, whose packet
    // still points at the canvas.
    DestroyLogoPaintTexture(brush);
    DestroyLogoPaintTexture(canvas);
}

}  // namespace
