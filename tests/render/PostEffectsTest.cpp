// The bloom layer's threshold curve and frame colour, the colour
// correction's texture and strength, the flash's alpha test and the
// front end's two tiles: the figures the post effects are built from, and
// what they do to the picture.
#include <gtest/gtest.h>

#include <vector>

#include "host/gx/GX.h"
#include "host/gx/GXRaster.h"
#include "host/gx/GXTexFormat.h"
#include "main/GameFlowManager.h"
#include "render/DebugTool.h"
#include "render/RenderEngine.h"
#include "render/RenderTexture.h"
#include "render/VideoOutput.h"
#include "render/VisualLook.h"
#include "render/layers/LayerManager.h"
#include "render/layers/LayerType.h"
#include "render/layers/LayersAntiAliasing.h"
#include "render/layers/LayersPostEffects.h"
#include "render/layers/LayersScreenTint.h"
#include "host/gx/GXHostLog.h"
#include "support/LayerScope.h"
#include "tests/render/EfbPattern.h"
#include "tests/render/GXCallLog.h"
#include "tests/render/PostEffectSupport.h"
#include "world/TrackParameters.h"

namespace {

using Rendering::LayerBloom;

TEST(PostEffects, TheBloomThresholdRampsAcrossTwiceTheHalfWidth)
{
    const struct {
        int texel, centre, halfWidth;
        int value;
    } cases[] = {
        {0, 128, 32, 0},     {95, 128, 32, 0},    {96, 128, 32, 0},     {128, 128, 32, 127},
        {159, 128, 32, 251}, {160, 128, 32, 255}, {255, 128, 32, 255},
        // A half-width of 0 is a hard step at the centre.
        {127, 128, 0, 0},    {128, 128, 0, 255},
        // A ramp past the curve's ends is cut to it.
        {0, -10, 5, 255},    {255, 300, 10, 0},   {250, 250, 20, 196},  {255, 250, 20, 245},
    };
    for (const auto& c : cases)
        EXPECT_EQ(LayerBloom::thresholdTexel(c.texel, c.centre, c.halfWidth), c.value)
            << c.texel << " " << c.centre << " " << c.halfWidth;
}

TEST(PostEffects, TheThresholdTextureHoldsTheCurveInEveryRowOfItsTiles)
{
    LayerScope graphics;
    Rendering::LayerManager::init();
    auto* bloom = Rendering::LayerManager::get<LayerBloom>(Rendering::LAYER_BLOOM);
    ASSERT_NE(bloom, nullptr);
    ASSERT_NE(bloom->mThresholdImage, nullptr);
    // Without a look the curve's centre and half-width are 0: every texel is 255.
    bloom->updateThresholdTexture();
    for (u32 y = 0; y < 4; ++y)
        for (u32 i = 0; i < LayerBloom::kThresholdTexels; ++i) {
            const u32 v = LayerBloom::thresholdTexel(int(i), 0, 0);
            ASSERT_EQ(GXHostReadTexel(bloom->mThresholdImage, LayerBloom::kThresholdTexels, GX_TF_RGBA8, i, y),
                      v << 24 | v << 16 | v << 8 | v)
                << i << " " << y;
        }
}

TEST(PostEffects, NoBloomIntensityAddsBlack)
{
    LayerScope graphics;
    Rendering::LayerManager::init();
    auto* bloom = Rendering::LayerManager::get<LayerBloom>(Rendering::LAYER_BLOOM);
    ASSERT_NE(bloom, nullptr);
    ASSERT_EQ(TrackParameters::bloomIntensity(nullptr), 0.0f) << "no \"Bloom\" parameters loaded";
    bloom->enterView(0);
    EXPECT_EQ(bloom->mIntensityColor.r, 0);
    EXPECT_EQ(bloom->mIntensityColor.g, 0);
    EXPECT_EQ(bloom->mIntensityColor.b, 0);
}

}  // namespace

namespace {

int Calls(const char* name)
{
    int n = 0;
    for (const GXHostCall& call : GXHostCalls()) n += call.name == name;
    return n;
}

TEST(PostEffects, TheFrontEndsTwoTilesArePutBackAsTwoHalves)
{
    LayerScope graphics;
    Rendering::LayerManager::init();
    auto* feaa = Rendering::LayerManager::get<Rendering::LayerFEAA>(Rendering::LAYER_FEAA);
    feaa->createPacket(0);
    GXHostClearLog();
    feaa->render();
    EXPECT_EQ(Calls("GXBegin"), 2) << "one quad per tile";
    EXPECT_EQ(Calls("GXLoadTexObj"), 2);
    feaa->purge();

    // The anti-aliasing's edge view adds a fifth stage.
    auto* aa = Rendering::LayerManager::get<Rendering::LayerAntiAliasing>(Rendering::LAYER_ANTI_ALIASING);
    for (bool edge : {false, true}) {
        Rendering::LayerAntiAliasing::mShowEdge = edge;
        aa->createPacket(0)->viewport = Rendering::eViewport_Player1;
        GXHostClearLog();
        aa->render();
        EXPECT_EQ(LastGXArgs("GXSetNumTevStages"), std::vector<double>{edge ? 5.0 : 4.0});
        EXPECT_EQ(Calls("GXBegin"), 1);
        aa->purge();
    }
    Rendering::LayerAntiAliasing::mShowEdge = false;
}

}  // namespace

namespace {

using namespace Rendering;

// Draws on the rasteriser while it lives.
struct Rasteriser {
    Rasteriser()
    {
        GXHostSetBackEnd(GXHostRasteriser());
        GXHostSetRasterWorkers(1);
    }
    ~Rasteriser()
    {
        GXHostSetRasterWorkers(0);
        GXHostSetBackEnd(nullptr);
    }
};

bool Same(GXColor a, GXColor b) { return a.r == b.r && a.g == b.g && a.b == b.b; }

// Without bloom intensity the bloom adds black: the picture, the scratch
// corner with it, is as it was. Shown alone (debug mode 1) it replaces it.
TEST(PostEffects, BloomWithoutIntensityLeavesThePictureAsItWas)
{
    LayerScope graphics;
    LayerManager::init();
    auto* bloom = LayerManager::get<LayerBloom>(LAYER_BLOOM);
    const u32 W = VideoOutput::efbSizeX(), H = VideoOutput::efbSizeY();
    const GXColor light = {250, 240, 230, 255}, dark = {20, 40, 60, 255};
    std::vector<GXColor> seen;
    {
        Rasteriser raster;
        for (int mode : {0, 1}) {
            DebugTool::msBloomMode = mode;
            FillEfbWith([&](u32 x, u32) { return x < W / 2 ? light : dark; });
            Engine::renderTexture(eRT_ScreenBlur).copyEFB();
            bloom->createPacket(0);
            bloom->render();
            bloom->purge();
            GXDrawDone();
            for (u32 x : {W / 16, W / 4, 3 * W / 4}) seen.push_back(GXHostEfbColour(x, H / 16));
        }
        DebugTool::msBloomMode = 0;
    }
    EXPECT_TRUE(Same(seen[0], light) && Same(seen[1], light) && Same(seen[2], dark));
    EXPECT_FALSE(Same(seen[3], light) && Same(seen[4], light)) << "the bloom alone is drawn";
}

NamedTexture::Image gCorrectionImage, gGarageImage, gFlashImage;

// The view is multiplied by white blended towards the correction texture by
// the look's strength: the look's texture in the race, the garage's in the
// front end.
TEST(PostEffects, ColourCorrectionMultipliesByTheLooksTextureAtItsStrength)
{
    LayerScope graphics;
    LayerManager::init();
    TrackLook look(R"("ColourCorrectionTexture": "CC_TEST", "ColourCorrectionStrength": 2155905152)");  // 0x80808080
    NamedTexture race("CC_TEST", {0, 255, 128, 255}, gCorrectionImage);
    NamedTexture garage("COLOR_CORRECTION_GARAGE", {255, 0, 255, 255}, gGarageImage);
    auto* cc = LayerManager::get<LayerColorCorrection>(LAYER_COLOR_CORRECTION);
    const GameFlowState saved = TheGameFlowManager.CurrentGameFlowState;
    std::vector<GXColor> seen;
    {
        Rasteriser raster;
        for (GameFlowState state : {GAMEFLOW_STATE_RACING, GAMEFLOW_STATE_IN_FRONTEND}) {
            TheGameFlowManager.CurrentGameFlowState = state;
            GXHostEfbFill({255, 255, 255, 255}, 0xFFFFFF);
            cc->createPacket(0);
            cc->render();
            cc->purge();
            GXDrawDone();
            seen.push_back(GXHostEfbColour(VideoOutput::efbSizeX() / 2, VideoOutput::efbSizeY() / 2));
        }
    }
    TheGameFlowManager.CurrentGameFlowState = saved;
    const GXColor want[] = {{128, 255, 192, 255}, {255, 128, 255, 255}};
    for (int i = 0; i < 2; ++i) {
        EXPECT_NEAR(seen[i].r, want[i].r, 3) << i;
        EXPECT_NEAR(seen[i].g, want[i].g, 3) << i;
        EXPECT_NEAR(seen[i].b, want[i].b, 3) << i;
    }
}

// The flash adds its sprite by its alpha; one of 10 or less is not drawn.
TEST(PostEffects, AFlashOfAlphaTenOrLessIsDiscarded)
{
    LayerScope graphics;
    LayerManager::init();
    NamedTexture white("FX_FLASH", {255, 255, 255, 255}, gFlashImage);
    auto* flash = LayerManager::get<LayerFlash>(LAYER_FLASH);
    std::vector<int> seen;
    {
        Rasteriser raster;
        for (u8 alpha : {10, 11, 200}) {
            GXHostEfbFill({0, 0, 0, 255}, 0xFFFFFF);
            PacketFlash* p = flash->createPacket(0);
            p->screenPos = bVector3(100.0f, 100.0f, 0.0f);
            p->size = 20.0f;
            p->alpha = alpha;
            flash->render();
            flash->purge();
            GXDrawDone();
            seen.push_back(GXHostEfbColour(100, 100).r);
        }
    }
    EXPECT_EQ(seen[0], 0);
    EXPECT_NEAR(seen[1], 11, 2);
    EXPECT_NEAR(seen[2], 200, 2);
}

// The front end's two tiles, each rendered at full size and copied into its
// own texture, become the upper and the lower half of one picture.
TEST(PostEffects, TheFrontEndsTilesBecomeTheUpperAndLowerHalfOfThePicture)
{
    LayerScope graphics;
    LayerManager::init();
    Engine::get()->initFrontEndRenderTextures();
    auto* feaa = LayerManager::get<LayerFEAA>(LAYER_FEAA);
    const u32 W = VideoOutput::efbSizeX(), H = VideoOutput::efbSizeY();
    const GXColor upper = {200, 30, 30, 255}, lower = {30, 30, 200, 255};
    GXColor seen[4];
    {
        Rasteriser raster;
        for (auto [rt, colour] : {std::pair{eRT_FEAA1, upper}, std::pair{eRT_FEAA2, lower}}) {
            GXHostEfbFill(colour, 0xFFFFFF);
            Engine::renderTexture(rt).copyEFB();
            GXDrawDone();  // a fill does not wait for the copies queued before it
        }
        GXHostEfbFill({0, 0, 0, 255}, 0xFFFFFF);
        feaa->createPacket(0);
        feaa->render();
        feaa->purge();
        GXDrawDone();
        seen[0] = GXHostEfbColour(W / 2, 2);
        seen[1] = GXHostEfbColour(W / 2, H / 2 - 2);
        seen[2] = GXHostEfbColour(W / 2, H / 2 + 2);
        seen[3] = GXHostEfbColour(W / 2, H - 3);
    }
    Engine::get()->deinitFrontEndRenderTextures();
    EXPECT_TRUE(Same(seen[0], upper) && Same(seen[1], upper));
    EXPECT_TRUE(Same(seen[2], lower) && Same(seen[3], lower));
}

}  // namespace
