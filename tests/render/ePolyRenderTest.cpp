// Immediate quads and their drawing modes, the vector UI's recorded
// primitives and the front end's pointers.
#include <gtest/gtest.h>

#include <optional>
#include <vector>

#include "host/gx/GX.h"
#include "host/gx/GXHostLog.h"
#include "host/gx/GXRaster.h"
#include "render/MousePointer.h"
#include "render/PaintTextures.h"
#include "render/PixelShaders.h"
#include "render/RenderState.h"
#include "render/TextureInfo.h"
#include "render/TexturePlatform.h"
#include "render/View.h"
#include "render/ePoly.h"
#include "render/layers/LayerManager.h"
#include "render/layers/LayersFrontEnd.h"
#include "support/DisplayListPoolScope.h"
#include "support/LayerScope.h"
#include "tests/render/GXCallLog.h"
#include "tests/support/GXRasterScene.h"

namespace {

// Draws quads and strips through eView and judges them by what they leave behind: the logged GX
// calls, the global shading and alpha-test state, the recorded layer packets or, in one test, the
// rasteriser's pixels. ePolyRenderTest resets the global state before each test, and
// FEPrimitiveTest adds the layer manager and a display-list pool on top of it. This image is
// shared by every QuadTexture, so a test that depends on its texels must write them first.
alignas(32) unsigned char gImage[8 * 8 * 4];

// An 8 x 8 RGBA8 texture over the shared image, 256 bytes at four a texel. Size, format and
// platform data are all set by the time Init runs. The texture is given the address of its
// neighbour plat, so the two have to live together.
struct QuadTexture {
    QuadTexture()
    {
        texture = {};
        texture.Width = 8;
        texture.Height = 8;
        texture.NumMipMapLevels = 1;
        texture.ImageData = gImage;
        texture.ImageSize = sizeof(gImage);
        plat.Format = GX_TF_RGBA8;
        texture.SetPlatInfo(&plat);
        texture.Init(false);
    }
    TextureInfo texture;
    TextureInfoPlatInfo plat;
};

class ePolyRenderTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Shading, alpha test and cached textures are globals that outlive a test. The log is
        // cleared last so that calls made by the resets are not counted in the test.
        eClearCachedTextureState();
        psReset(PS_RESET_ONLY);
        eResetAlphaTest();
        GXHostClearLog();
    }
    void TearDown() override { eClearCachedTextureState(); }

    // Declared first, so it is built before the view, the quad and the texture and destroyed after
    // them.
    LayerScope mScope;
    eView mView;
    ePoly mQuad;
    QuadTexture mTex;
};

TEST_F(ePolyRenderTest, TheModeTablePicksTheShadingAndMultiplyingTexturesAlwaysAlphaTest)
{
    struct Case {
        int blendType, mode;
        eShaderMode shader;
        int alphaOn, alphaRef;  // alphaRef -1: not checked
    };
    const Case cases[] = {
        {0, 101, ePS_MODULATE, 0, -1},
        {0, 99, ePS_MODULATE, 0, -1},   // outside the table: as 101
        {0, 127, ePS_MODULATE, 0, -1},
        {0, 100, ePS_TINT, 0, -1},      // keeps the shading the previous draw left
        {0, 110, ePS_VERTEX_ONLY, 0, -1},
        {0, 116, ePS_MODULATE, 1, -1},
        {3, 103, ePS_MODULATE_ALPHA, 1, 20},  // forced to 122
        {3, 100, ePS_MODULATE_ALPHA, 1, 20},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.mode);
        // Gives each case the same starting shader. Mode 100 sets none of its own, so its row
        // expects exactly this one; without the call it would see the shader of the row before.
        psTint();
        // The blend type belongs to the texture, not to the quad. With type 3 the mode asked for
        // no longer matters: 103 and 100 give the same shader and alpha reference.
        mTex.texture.AlphaBlendType = static_cast<s8>(c.blendType);
        mView.Render(&mQuad, &mTex.texture, c.mode);
        EXPECT_EQ(prevPShader, c.shader);
        EXPECT_EQ(_alphaOn, c.alphaOn);
        if (c.alphaRef >= 0) {
            EXPECT_EQ(_alphaRef, c.alphaRef);
        }
    }
}

TEST_F(ePolyRenderTest, AQuadIsFourCornersInOrderAndNothingWithoutQuadOrTexture)
{
    mView.Render(nullptr, &mTex.texture, 101);
    mView.Render(&mQuad, nullptr, 101);
    mView.Render(&mQuad, nullptr, nullptr, 101);
    EXPECT_EQ(GXHostCount("GXBegin"), 0u);

    // One corner gets its own colour so that the order of the corners shows in the log. The other
    // three keep the 0x80808080 a new ePoly has.
    mQuad.Colours[2] = 0x11223344u;
    mView.Render(&mQuad, &mTex.texture, 101);
    EXPECT_EQ(GXHostCount("GXBegin"), 1u);
    EXPECT_EQ(GXHostCount("GXPosition3f32"), 4u);
    EXPECT_EQ(GXHostCount("GXTexCoord2f32"), 4u);  // one map
    // The log keeps arguments as doubles, which hold any 32-bit colour exactly.
    std::vector<double> colours;
    for (const GXHostCall& call : GXHostCalls())
        if (call.name == "GXColor1u32") colours.push_back(call.args[0]);
    EXPECT_EQ(colours, (std::vector<double>{0x80808080u, 0x80808080u, 0x11223344u, 0x80808080u}));
    // The last position logged is the fourth corner, here the lower left of a new quad's 64-unit
    // square.
    EXPECT_EQ(LastGXArgs("GXPosition3f32"), (std::vector<double>{0, 64, 0}));

    // The multi-texture modes send the mask coordinates as well.
    GXHostClearLog();
    mView.Render(&mQuad, &mTex.texture, 108);
    // Two coordinate pairs for each of the four corners.
    EXPECT_EQ(GXHostCount("GXTexCoord2f32"), 8u);
}

// Mode 112 takes the quad away from what is on screen.
TEST_F(ePolyRenderTest, ModeOneHundredTwelveSubtractsOnTheRasteriser)
{
    // White texels leave the vertex colour as the only thing that sets how much is taken away.
    Encode(gImage, 8, 8, GX_TF_RGBA8, [](u32, u32) { return GXColor{255, 255, 255, 255}; });
    GXHostSetBackEnd(GXHostRasteriser());
    GXHostSetRasterWorkers(1);
    GXHostEfbFill({200, 200, 200, 255}, 0xFFFFFF);
    GXFullScreenView(640, 480);
    GXSetCullMode(GX_CULL_NONE);
    GXSetColorUpdate(GX_TRUE);
    GXSetPixelFmt(GX_PF_RGB8_Z24, GX_ZC_LINEAR);
    for (int i = 0; i < 4; ++i) mQuad.Colours[i] = 0x404040FFu;  // doubled by modulate: 128
    mQuad.Vertices[0] = bVector3(10, 10, 0);
    mQuad.Vertices[1] = bVector3(30, 10, 0);
    mQuad.Vertices[2] = bVector3(30, 30, 0);
    mQuad.Vertices[3] = bVector3(10, 30, 0);
    mView.Render(&mQuad, &mTex.texture, 112);
    // Drawing has to finish before pixels are read, and both pixels are read before the back end
    // is taken away again. (20, 20) is inside the quad and (50, 50) outside it.
    GXDrawDone();
    const GXColor inside = GXHostEfbColour(20, 20);
    const GXColor outside = GXHostEfbColour(50, 50);
    GXHostSetRasterWorkers(0);
    GXHostSetBackEnd(nullptr);
    // 0x40 is 64, doubled to 128, so 200 becomes 72. The tolerance allows for rounding on the way.
    EXPECT_NEAR(inside.r, 200 - 128, 2);
    EXPECT_NEAR(inside.g, 200 - 128, 2);
    EXPECT_EQ(outside.r, 200);
}

TEST_F(ePolyRenderTest, APointerIsPlacedScaledAndDimWithoutInteraction)
{
    CMousePointer pointer;
    pointer.X = 100.0f;
    pointer.Y = 50.0f;
    pointer.S = 2.0f;
    pointer.Z = 3.0f;
    pointer.Render(&mView, 0);
    // The pointer is 32 units wide at scale 1, so scale 2 gives 64: from (100, 50) to (164, 114).
    // X and Y place the first corner, not the centre.
    const float expected[4][2] = {{100, 50}, {164, 50}, {164, 114}, {100, 114}};
    for (int i = 0; i < 4; ++i) {
        EXPECT_FLOAT_EQ(pointer.Vertices[i].x, expected[i][0]) << i;
        EXPECT_FLOAT_EQ(pointer.Vertices[i].y, expected[i][1]) << i;
        EXPECT_FLOAT_EQ(pointer.Vertices[i].z, 3.0f) << i;
        EXPECT_EQ(pointer.Colours[i], 0x80808040u) << i;
    }
    pointer.HasInteraction = true;
    pointer.Render(&mView, 0);
    EXPECT_EQ(pointer.Colours[0], 0x808080FFu);
    // A quarter turn takes the far corner round to the left of the place.
    pointer.R = 90.0f;
    pointer.S = 1.0f;
    pointer.Render(&mView, 0);
    EXPECT_NEAR(pointer.Vertices[1].x, 100.0f, 1e-3f);
    // Unturned, this corner would be at (132, 50). Turned by 90 degrees about (100, 50) it keeps
    // its distance of 32 but lies straight above or below; the absolute value leaves the direction
    // open.
    EXPECT_NEAR(std::abs(pointer.Vertices[1].y - 50.0f), 32.0f, 1e-3f);
}

class FEPrimitiveTest : public ePolyRenderTest {
protected:
    void SetUp() override
    {
        ePolyRenderTest::SetUp();
        Rendering::LayerManager::init();
        Rendering::LayerManager::update();
        // Held in an optional so that it is created here, after the layers are up, and not with
        // the fixture. As a member of the derived class it is destroyed before the base's mScope.
        mDisplayLists.emplace(0x10000);
    }
    std::optional<DisplayListPoolScope> mDisplayLists;
    Rendering::LayerFyt* Fyt() { return Rendering::LayerManager::get<Rendering::LayerFyt>(Rendering::LAYER_FYT); }
};

TEST_F(FEPrimitiveTest, MasksSortBehindTheirDrawOrderAndMaskStateMinusOneRecordsNothing)
{
    // The vertices carry z = 99, which never shows up in the expected positions: the recorded z
    // comes from draw order and mask state.
    const ePolyVertex verts[3] = {{1, 2, 99, 0xFF0000FFu, 0, 0, 0, 0},
                                  {3, 4, 99, 0x00FF00FFu, 1, 0, 0, 0},
                                  {5, 6, 99, 0x0000FFFFu, 1, 1, 0, 0}};
    struct Case {
        int maskState;
        unsigned int order;
        float z;
    };
    for (const Case& c : {Case{0, 2, 10000.0f}, Case{1, 2, 17500.0f}, Case{0, 0, 0.0f}}) {
        SCOPED_TRACE(c.maskState);
        mView.FERenderQuadList(verts, 3, &mTex.texture, c.maskState, c.order);
        EXPECT_EQ(LastGXArgs("GXPosition3f32"), (std::vector<double>{5, 6, c.z}));
        // New packets go at the end of the list, so the one just recorded is at mCount - 1.
        const Rendering::PacketFyt& p = *Fyt()->mPackets[0].mItems[Fyt()->mPackets[0].mCount - 1];
        EXPECT_EQ(p.maskState, c.maskState);
        EXPECT_EQ(p.texture, &mTex.texture);
        EXPECT_GT(p.mDisplayListSize, 0u);
    }
    const unsigned int before = Fyt()->mPackets[0].mCount;
    mView.FERenderTriStrip(verts, 3, &mTex.texture, nullptr, -1, 1);
    mView.FERenderQuadList(verts, 3, &mTex.texture, -1, 1);
    EXPECT_EQ(Fyt()->mPackets[0].mCount, before);
}

TEST_F(FEPrimitiveTest, AStripOfAnIntensityTextureTakesThePaintGradient)
{
    const ePolyVertex verts[3] = {};
    TextureInfo gradient{};
    // The gradient is a local, so the global has to be put back before the function ends. That is
    // done ahead of ASSERT_EQ, which returns at once when it fails.
    TextureInfo* const saved = PaintGradientMap;
    PaintGradientMap = &gradient;
    QuadTexture mask;
    mView.FERenderTriStrip(verts, 3, &mTex.texture, &mask.texture, 0, 1);
    // Only the texture's type changes what happens to the gradient: the global was already set for
    // the first strip, yet that one recorded no gradient.
    mTex.texture.ImageCompressionType = TEXCOMP_IA8;
    mView.FERenderTriStrip(verts, 3, &mTex.texture, nullptr, 0, 1);
    PaintGradientMap = saved;
    const auto& list = Fyt()->mPackets[0];
    ASSERT_EQ(list.mCount, 2u);
    EXPECT_EQ(list.mItems[0]->alphaMask, &mask.texture);
    EXPECT_EQ(list.mItems[0]->gradientMap, nullptr);
    EXPECT_EQ(list.mItems[1]->gradientMap, &gradient);
}

}  // namespace
