// The renderer's debug keys: what each binds, the layer switches, the modes
// that wrap, the gamma bounds and the pause key.
#include "render/DebugTool.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "database/DALPauseStates.h"
#include "platform/input/KeyboardManager.h"
#include "render/EmitterSystem.h"
#include "render/layers/ColortakeLayers.h"
#include "render/layers/LayerCarStamping.h"
#include "render/layers/LayerMotionBlur.h"
#include "render/layers/LayersAntiAliasing.h"
#include "render/layers/LayersFrontEnd.h"
#include "render/layers/LayersPostEffects.h"
#include "render/layers/WorldLayers.h"

namespace {

using namespace Rendering;
using KM = KeyboardManager;

// Runs the debug keys through the keyboard manager: init fills the rendering key map, a test looks
// up a binding or triggers its key, and the answer is read back from the state or the message. The
// map and the keyboard mode are static, so both are saved before each test and restored after it.
class DebugToolTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        mSavedMap = Keys();
        mSavedMode = KM::mCurrentKeyboardMode;
        // A key that is already bound keeps its first binding, so init must start from an empty
        // map for its own labels to appear.
        Keys().NormalMap.mCount = 0;
        DebugTool::init();
        // TriggerEvent is given only a key; the current mode has to select the map that init
        // filled.
        KM::mCurrentKeyboardMode = KM::eKeyboardMode_Rendering;
    }
    void TearDown() override
    {
        Keys() = mSavedMap;
        KM::mCurrentKeyboardMode = mSavedMode;
    }
    static KM::sMap& Keys() { return KM::mMaps[KM::eKeyboardMode_Rendering]; }
    // A linear search that returns the first entry for the key, or null when it is unbound. The
    // pointer leads into the live map, so it should not be kept across a reset of that map.
    static const sKeyboardMapping* Binding(KM::eKey key)
    {
        for (int i = 0; i < Keys().NormalMap.Size(); ++i)
            if (Keys().NormalMap.At(i).key == key) return &Keys().NormalMap.At(i).value;
        return nullptr;
    }
    // Runs the key's function; its answer is shown in the keyboard's message.
    static bool Press(KM::eKey key)
    {
        KM::TriggerEvent(key);
        // The function's result is not returned by the trigger, so it is recovered from the
        // message text: "State : On" gives true, and any other text gives false.
        return std::strstr(KM::mMessage, "State : On") != nullptr;
    }

    KM::sMap mSavedMap;
    KM::eKeyboardMode mSavedMode = KM::eKeyboardMode_Normal;
};

TEST_F(DebugToolTest, EachKeyFlipsItsOwnLayer)
{
    // The total is 23 keys in the table below, 6 mode keys, 2 gamma keys and the pause key. A new
    // binding in init must change this number.
    EXPECT_EQ(Keys().NormalMap.Size(), 32);
    struct Case {
        KM::eKey key;
        const char* label;
        bool (*toggle)();
    };
    const Case cases[] = {
        {KM::eKey_1, "Layer World", LayerWorld::toggleRender},
        {KM::eKey_2, "Layer Colortake", LayerColortake::toggleRender},
        {KM::eKey_3, "Layer Road", LayerRoad::toggleRender},
        {KM::eKey_4, "Layer WorldAlpha", LayerWorldAlpha::toggleRender},
        {KM::eKey_5, "Layer Skids", LayerSkids::toggleRender},
        {KM::eKey_6, "Layer Sky", LayerSky::toggleRender},
        {KM::eKey_7, "Layer Car", LayerCar::toggleRender},
        {KM::eKey_8, "Layer CarBoost", LayerCarBoost::toggleRender},
        {KM::eKey_9, "Layer Particle", LayerParticle::toggleRender},
        {KM::eKey_0, "Layer LightFlare", LayerLightFlare::toggleRender},
        {KM::eKey_Minus, "Layer CarContactShadow", LayerCarContactShadow::toggleRender},
        {KM::eKey_R, "Layer WorldReflection", LayerWorldReflection::toggleRender},
        {KM::eKey_J, "Layer WorldWater", LayerWorldWater::toggleRender},
        {KM::eKey_B, "Layer Bloom", LayerBloom::toggleRender},
        {KM::eKey_Q, "Layer AntiAliasing", LayerAntiAliasing::toggleRender},
        {KM::eKey_M, "Layer MotionBlur", LayerMotionBlur::toggleRender},
        {KM::eKey_O, "Layer Sun", LayerSun::toggleRender},
        {KM::eKey_F, "Layer FEng", LayerFEng::toggleRender},
        {KM::eKey_A, "Layer Fyt", LayerFyt::toggleRender},
        {KM::eKey_P, "Layer PickUp", LayerPickUp::toggleRender},
        {KM::eKey_S, "Layer Smackable", LayerSmackable::toggleRender},
        {KM::eKey_Insert, "Color Correction", LayerColorCorrection::toggleRender},
        {KM::eKey_X, "FX Info", EmitterSystem::TogglePrintStats},
    };
    for (const Case& c : cases) {
        const sKeyboardMapping* b = Binding(c.key);
        // Stops the test on an unbound key, before the pointer is followed.
        ASSERT_NE(b, nullptr) << c.label;
        EXPECT_STREQ(b->desc, c.label);
        // Comparing the function pointers shows that label and action belong together without
        // switching every layer.
        EXPECT_EQ(b->func, c.toggle) << c.label;
    }
    // A press switches the layer off and shows it; the next one back on.
    EXPECT_FALSE(Press(KM::eKey_6));
    EXPECT_FALSE(LayerSky::mActive);
    EXPECT_TRUE(LayerWorld::mActive) << "only the sky";
    EXPECT_TRUE(Press(KM::eKey_6));
    EXPECT_TRUE(LayerSky::mActive);
    EXPECT_STREQ(KM::mMessage, "Layer Sky - State : On  -  Key : 6 \n");
}

// The edge view of the anti-aliasing layer takes key 8 first, when the
// layers are made; the debug tool's "Layer CarBoost" then finds it taken.
TEST_F(DebugToolTest, KeyEightShowsTheAntiAliasingEdgeBecauseTheLayersBindFirst)
{
    // SetUp has already run init, which bound key 8 to the boost layer. The map is emptied so that
    // the layer's constructor can bind first and init second.
    Keys().NormalMap.mCount = 0;
    LayerAntiAliasing antiAliasing;
    DebugTool::init();
    const sKeyboardMapping* b = Binding(KM::eKey_8);
    ASSERT_NE(b, nullptr);
    // The later init neither replaces nor shadows the existing entry: the lookup still finds the
    // layer's label and function.
    EXPECT_STREQ(b->desc, "Edge");
    EXPECT_EQ(b->func, &LayerAntiAliasing::changeEdge);
}

// Each mode is read through a small function, because some are plain integers and others sit
// behind a getter. The count is the number of values before the mode wraps.
TEST_F(DebugToolTest, ModesStepAndWrap)
{
    struct Case {
        KM::eKey key;
        const char* label;
        int (*mode)();
        int count;
    };
    const Case cases[] = {
        {KM::eKey_W, "Change World Texture Mode", [] { return DebugTool::msWorldTextureMode; }, 6},
        {KM::eKey_CapsLock, "Change Car Debug Mode", [] { return DebugTool::msCarDebugMode; }, 4},
        {KM::eKey_Tab, "Change Car Texture Mode", [] { return DebugTool::msCarTextureMode; }, 7},
        {KM::eKey_T, "Change Aniso Mode", [] { return int(DebugTool::getAnisoMode()); }, 4},
        {KM::eKey_N, "Change Bloom Mode", [] { return DebugTool::msBloomMode; }, 2},
        {KM::eKey_Escape, "Output Mode", [] { return DebugTool::getOutputMode(); }, 4},
    };
    for (const Case& c : cases) {
        ASSERT_NE(Binding(c.key), nullptr) << c.label;
        EXPECT_STREQ(Binding(c.key)->desc, c.label);
        const int start = c.mode();
        // A mode key answers "On" for a step, whatever value the mode has reached.
        EXPECT_TRUE(Press(c.key)) << c.label;
        // The start value is not assumed: from 5 with a count of 6, the expected value is 6 % 6 =
        // 0.
        EXPECT_EQ(c.mode(), (start + 1) % c.count) << c.label;
        // One press is already done, so count - 1 more complete the circle: 1 + 5 for the world
        // texture mode.
        for (int i = 1; i < c.count; ++i) Press(c.key);
        EXPECT_EQ(c.mode(), start) << c.label << ": back after " << c.count;
    }
    // Sets the last mode directly, so the wrap is tested at its known edge and not only relative
    // to the start.
    DebugTool::msOutputMode = DebugTool::eOutputMode_Full;
    EXPECT_EQ(DebugTool::getOutputMode(), 3);
    Press(KM::eKey_Escape);
    EXPECT_EQ(DebugTool::getOutputMode(), 0) << "full wraps to off";
    DebugTool::msAnisoMode = DebugTool::eAnisoMode_4;
    Press(KM::eKey_T);
    EXPECT_EQ(DebugTool::getAnisoMode(), DebugTool::eAnisoMode_Normal);
    // The mode is static and outlives the test, so it is left on Prod.
    DebugTool::msOutputMode = DebugTool::eOutputMode_Prod;
}

TEST_F(DebugToolTest, GammaStaysWithinItsRange)
{
    const int saved = DebugTool::msGamma;
    EXPECT_STREQ(Binding(KM::eKey_pageUp)->desc, "Gamma +");
    EXPECT_STREQ(Binding(KM::eKey_PageDown)->desc, "Gamma -");
    // Starting one below the limit covers both cases: the first press moves to 29, the second must
    // leave it there.
    DebugTool::msGamma = 28;
    EXPECT_TRUE(Press(KM::eKey_pageUp));
    EXPECT_EQ(DebugTool::msGamma, 29);
    Press(KM::eKey_pageUp);
    EXPECT_EQ(DebugTool::msGamma, 29) << "29 at most";
    // The same at the lower end: 1 goes to 0, and a further press must not make it negative.
    DebugTool::msGamma = 1;
    EXPECT_TRUE(Press(KM::eKey_PageDown));
    EXPECT_EQ(DebugTool::msGamma, 0);
    Press(KM::eKey_PageDown);
    EXPECT_EQ(DebugTool::msGamma, 0) << "0 at least";
    DebugTool::msGamma = saved;
}

TEST_F(DebugToolTest, ThePauseKeyReleasesAPauseOrAsksForOne)
{
    const int saved = DALPauseStates::mPauseRequest;
    // A non-zero request stands for a game already paused, so the first press has to clear it and
    // answer "Off".
    DALPauseStates::mPauseRequest = 1;
    EXPECT_FALSE(Press(KM::eKey_Space)) << "running again";
    EXPECT_EQ(DALPauseStates::mPauseRequest, 0);
    EXPECT_STREQ(Binding(KM::eKey_Space)->desc, "Pause");
    // With no request left, the same key asks for a pause. Only the answer is checked here, not
    // the value stored.
    EXPECT_TRUE(Press(KM::eKey_Space));
    DALPauseStates::mPauseRequest = saved;
}

}  // namespace
