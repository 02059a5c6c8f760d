// The fixed pixel shaders: the last-shader cache against the channel-swap
// codes, the front end's forced reprogramming, resets, the logo-paint brush
// matrix, and one quad drawn through the modulate shader on the rasteriser.
#include <gtest/gtest.h>

#include <vector>

#include "host/gx/GX.h"
#include "host/gx/GXHostLog.h"
#include "tests/render/GXCallLog.h"
#include "host/gx/GXHostState.h"
#include "host/gx/GXRaster.h"
#include "render/PixelShaders.h"
#include "render/TextureInfo.h"
#include "render/TexturePlatform.h"
#include "tests/support/GXRasterScene.h"

namespace {

// Drives the fixed pixel shader functions and checks them by what they leave behind: the return
// value (0 when the shader was programmed, -1 when it was skipped), the shader remembered in
// prevPShader, and the GX calls in the host's log. All of that is global state that outlasts a
// test, so the fixture puts it back to known values and empties the log before each one. Most
// tests read call arguments out of the log; the last installs the rasteriser and reads back a
// drawn pixel.
alignas(32) unsigned char gShaderImage[4096];

// A texture over the shared image in a graphics format (bits 28-30 ask for a swap table).
struct ShaderTexture {
    explicit ShaderTexture(u32 format)
    {
        texture = {};
        texture.Width = 8;
        texture.Height = 8;
        texture.NumMipMapLevels = 1;
        texture.ImageData = gShaderImage;
        // 256 bytes is 8 x 8 texels at RGBA8's four bytes each. An I8 image of that size needs
        // only 64, so the one figure covers both formats used here.
        texture.ImageSize = 256;
        plat.Format = format;
        texture.SetPlatInfo(&plat);
        texture.Init(false);
    }
    TextureInfo texture;
    TextureInfoPlatInfo plat;
};

class PixelShadersTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        GXHostReset();
        eClearCachedTextureState();
        eResetChannelSwaps(true);
        psReset(PS_RESET_ONLY);
        ForceFERenderStates = false;
        // The middle of a 640 x 480 screen, where the cursor adds no shift of its own to the brush
        // matrix.
        PaintMouseXPos = 320;
        PaintMouseYPos = 240;
        PaintMouseRoll = 0.0f;
        // Comes last, so that no call made by the resets above counts in a test's log.
        GXHostClearLog();
    }
    void TearDown() override
    {
        ForceFERenderStates = false;
        // The cache holds addresses of textures local to the test body, and those are gone by now.
        eClearCachedTextureState();
    }
};

TEST_F(PixelShadersTest, ARepeatedShaderSkipsUntilTheSwapsChange)
{
    EXPECT_EQ(psTint(), 0);
    GXHostClearLog();
    EXPECT_EQ(psTint(), -1);
    EXPECT_TRUE(GXHostCalls().empty());

    // Bit 29 alone makes the three-bit field at bits 28-30 equal to 2.
    ShaderTexture swapped(GX_TF_RGBA8 | (1u << 29));  // reads through swap table 2
    eSetTexture(&swapped.texture, 0);
    EXPECT_EQ(psTint(), 0);
    EXPECT_EQ(LastGXArgs("GXSetTevSwapMode"), (std::vector<double>{GX_TEVSTAGE0, GX_TEV_SWAP0, GX_TEV_SWAP2}));
    EXPECT_EQ(psTint(), -1);
    // Another shader in between makes it program again.
    EXPECT_EQ(psGouraud(), 0);
    // Only the last shader is remembered, so psGouraud has displaced the earlier psTint.
    EXPECT_EQ(psTint(), 0);
}

TEST_F(PixelShadersTest, FrontEndBatchesReprogramEveryTime)
{
    ForceFERenderStates = true;
    for (int i = 0; i < 3; ++i) EXPECT_EQ(psModulate(), 0) << i;
    EXPECT_EQ(GXHostCount("GXSetNumTevStages"), 3u);
    EXPECT_EQ(psTint(), 0);
    EXPECT_EQ(psTint(), -1) << "only the front end's shaders are forced";
}

TEST_F(PixelShadersTest, AResetForgetsTheShaderAndCanLeaveModulateProgrammed)
{
    // Gives the reset a remembered shader to forget.
    psTint();
    GXHostClearLog();
    EXPECT_EQ(psReset(PS_RESET_ONLY), 0);
    // ePS_MAXNUM stands for no shader, so the next request cannot match it and has to program.
    EXPECT_EQ(prevPShader, ePS_MAXNUM);
    EXPECT_TRUE(GXHostCalls().empty());
    EXPECT_EQ(psReset(PS_RESET_MODULATE), 0);
    EXPECT_EQ(prevPShader, ePS_MODULATE);
    EXPECT_EQ(LastGXArgs("GXSetNumTevStages"), std::vector<double>{2});
    // The reset itself programmed modulate and recorded it, so asking for it again is a repeat.
    EXPECT_EQ(psModulate(), -1);
}

TEST_F(PixelShadersTest, GradientAndLogoPaintAlwaysProgram)
{
    ShaderTexture brush(GX_TF_I8);
    for (int i = 0; i < 2; ++i) {
        EXPECT_EQ(psGradient(), 0);
        EXPECT_EQ(ps_LogoPaint(nullptr, &brush.texture, 0x11223344u, nullptr, 0.5f), 0);
    }
    EXPECT_EQ(GXHostCount("GXSetIndTexMtx"), 2u);
    EXPECT_EQ(prevPShader, ePS_LOGOPAINT);
}

TEST_F(PixelShadersTest, TheBrushZoomsFromOneAtFullSizeToSixteenAtNone)
{
    struct Case {
        float size, zoom, offset;
    };
    // Zoom falls linearly with size, 16 - 15 * size, and the offset is (1 / zoom - 1) / 2. Size
    // 0.5 gives 16 - 7.5 = 8.5, then (0.117647 - 1) / 2 = -0.441176.
    for (const Case& c : {Case{1.0f, 1.0f, 0.0f}, Case{0.0f, 16.0f, -0.46875f}, Case{0.5f, 8.5f, -0.44117647f}}) {
        float zoom, offset;
        LogoPaintZoom(c.size, &zoom, &offset);
        EXPECT_FLOAT_EQ(zoom, c.zoom) << c.size;
        EXPECT_FLOAT_EQ(offset, c.offset) << c.size;
    }
}

TEST_F(PixelShadersTest, TheBrushMatrixAtTheScreenCentreIsTheZoomAndItsOffset)
{
    ShaderTexture brush(GX_TF_I8);
    ps_LogoPaint(nullptr, &brush.texture, 0x11223344u, nullptr, 0.0f);
    const std::vector<double>& m = LastGXArgs("GXLoadTexMtxImm");
    ASSERT_EQ(m.size(), 10u);
    // Two rows of four, then the matrix id and type. The translation is zoom times offset, 16 *
    // -0.46875 = -7.5, which keeps the centre fixed: 0.5 * 16 - 7.5 = 0.5.
    const double expected[] = {16, 0, 0, 16 * -0.46875, 0, 16, 0, 16 * -0.46875, GX_TEXMTX0, GX_MTX2x4};
    for (int i = 0; i < 10; ++i) EXPECT_NEAR(m[i], expected[i], 1e-4) << i;
    EXPECT_EQ(LastGXArgs("GXSetNumTevStages"), std::vector<double>{1});
    EXPECT_EQ(LastGXArgs("GXSetTevKColor"), (std::vector<double>{GX_KCOLOR0, 0x11, 0x22, 0x33, 0x44}));

    // The cursor moves the brush: 64 pixels right is a quarter texture at zoom 1.
    PaintMouseXPos = 384;
    // Size 1 has zoom 1 and offset 0, so the whole translation in element 3 comes from the cursor.
    ps_LogoPaint(nullptr, &brush.texture, 0x11223344u, nullptr, 1.0f);
    EXPECT_NEAR(LastGXArgs("GXLoadTexMtxImm")[3], -0.25, 1e-6);
}

TEST_F(PixelShadersTest, APatternPaintsWhiteInTwoStages)
{
    ShaderTexture brush(GX_TF_I8), pattern(GX_TF_RGBA8);
    EXPECT_EQ(ps_LogoPaint(nullptr, &brush.texture, 0x11223344u, &pattern.texture, 0.5f), 0);
    EXPECT_EQ(LastGXArgs("GXSetNumTevStages"), std::vector<double>{2});
    // With a pattern the colour passed in is not used: the constant is white instead of
    // 0x11223344.
    EXPECT_EQ(LastGXArgs("GXSetTevKColor"), (std::vector<double>{GX_KCOLOR0, 255, 255, 255, 255}));
    EXPECT_EQ(sTexCache[2], &pattern.texture);
}

TEST_F(PixelShadersTest, NoLightingTakesTheMaterialFromTheVertexOrTheRegister)
{
    ps_NoLighting(1, 0);
    EXPECT_EQ(CurrentLightingMode, LM_SINGLECHANNEL_NO_LIGHT_FROMVERT);
    // Argument 3, counting from 0, is the channel's material source.
    EXPECT_EQ(LastGXArgs("GXSetChanCtrl")[3], GX_SRC_VTX);
    ps_NoLighting(0, 0);
    EXPECT_EQ(CurrentLightingMode, LM_SINGLECHANNEL_NO_LIGHT);
    EXPECT_EQ(LastGXArgs("GXSetChanCtrl")[3], GX_SRC_REG);
    EXPECT_EQ(LastGXArgs("GXSetChanAmbColor"), (std::vector<double>{GX_COLOR0A0, 0, 0, 0, 255}));
}

// Modulate doubles the vertex colour and multiplies it by the texel.
TEST_F(PixelShadersTest, AModulatedQuadIsTexelTimesTwiceTheVertexColourClamped)
{
    // The back end has to be in place before the fill and the draw, as both must reach the frame
    // buffer that is read below.
    GXHostSetBackEnd(GXHostRasteriser());
    GXHostSetRasterWorkers(1);
    GXHostEfbFill({0, 0, 0, 0}, 0xFFFFFF);
    GXFullScreenView(640, 480);
    GXSetCullMode(GX_CULL_NONE);
    // With the depth test off and blending set to none, the pixel read back is the shader's output
    // alone.
    GXSetZMode(GX_FALSE, GX_ALWAYS, GX_FALSE);
    GXSetBlendMode(GX_BM_NONE, GX_BL_ONE, GX_BL_ZERO, GX_LO_COPY);
    GXSetColorUpdate(GX_TRUE);
    GXSetAlphaUpdate(GX_TRUE);
    GXSetPixelFmt(GX_PF_RGBA6_Z24, GX_ZC_LINEAR);

    // Static because the graphics read texture images where the console's memory is, and aligned
    // to the 32 bytes GX asks of them.
    alignas(32) static u8 image[8 * 8 * 4];
    Encode(image, 8, 8, GX_TF_RGBA8, [](u32, u32) { return GXColor{200, 100, 64, 255}; });
    GXTexObj obj;
    GXInitTexObj(&obj, image, 8, 8, GX_TF_RGBA8, GX_CLAMP, GX_CLAMP, GX_FALSE);
    GXInitTexObjLOD(&obj, GX_NEAR, GX_NEAR, 0, 0, 0, GX_FALSE, GX_FALSE, GX_ANISO_1);
    GXLoadTexObj(&obj, GX_TEXMAP0);

    ASSERT_EQ(psModulate(), 0);
    // Attributes left enabled by earlier drawing would be expected in the vertex stream too. The
    // three enabled next must match what the loop sends for each corner.
    GXClearVtxDesc();
    GXSetVtxDesc(GX_VA_POS, GX_DIRECT);
    GXSetVtxDesc(GX_VA_CLR0, GX_DIRECT);
    GXSetVtxDesc(GX_VA_TEX0, GX_DIRECT);
    GXSetVtxAttrFmt(GX_VTXFMT0, GX_VA_POS, GX_POS_XYZ, GX_F32, 0);
    GXSetVtxAttrFmt(GX_VTXFMT0, GX_VA_CLR0, GX_CLR_RGBA, GX_RGBA8, 0);
    GXSetVtxAttrFmt(GX_VTXFMT0, GX_VA_TEX0, GX_TEX_ST, GX_F32, 0);
    GXBegin(GX_QUADS, GX_VTXFMT0, 4);
    const float corners[4][2] = {{10, 10}, {30, 10}, {30, 30}, {10, 30}};
    for (const auto& c : corners) {
        GXPosition3f32(c[0], c[1], 0);
        // Red is 200 * 256 / 255, about 200; green is 100 * 128 / 255, about 50. Blue shows the
        // clamp: 64 * 1 stays 64, where an unclamped factor of 2 would give 128.
        GXColor4u8(128, 64, 255, 128);  // x2: 1.0, 0.5, clamped 1.0, 1.0
        GXTexCoord2f32((c[0] - 10) / 20, (c[1] - 10) / 20);
    }
    GXEnd();
    GXDrawDone();
    // The middle of the quad, which spans 10 to 30 both ways. It is read after GXDrawDone has
    // waited for the drawing and before the rasteriser is taken out.
    const GXColor p = GXHostEfbColour(20, 20);
    GXHostSetRasterWorkers(0);
    GXHostSetBackEnd(nullptr);
    // RGBA6 keeps six bits a channel: expected within one step (4) of 200, 50, 64, 255.
    EXPECT_NEAR(p.r, 200, 4);
    EXPECT_NEAR(p.g, 50, 4);
    EXPECT_NEAR(p.b, 64, 4);
    EXPECT_NEAR(p.a, 255, 4);
}

}  // namespace
