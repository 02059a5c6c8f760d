// The bloom layer's threshold curve and frame colour, and the colour
// correction's strength: the figures the post effects are built from.
#include <gtest/gtest.h>

#include <vector>

#include "render/VisualLook.h"
#include "render/layers/LayerManager.h"
#include "render/layers/LayerType.h"
#include "render/layers/LayersAntiAliasing.h"
#include "render/layers/LayersPostEffects.h"
#include "host/gx/GXHostLog.h"
#include "support/LayerScope.h"
#include "tests/render/GXCallLog.h"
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
