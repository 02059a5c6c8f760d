// The takeover road mark: its cross-fade, the bytes it hands the road layer,
// the manager's clock and the debug colour key.
#include <gtest/gtest.h>

#include "host/gx/GXHostLog.h"
#include "host/os/OSTime.h"
#include "world/CTKManager.h"

namespace {

bool SameBytes(const _GXColor& c, unsigned char r, unsigned char g, unsigned char b, unsigned char a)
{
    return c.r == r && c.g == g && c.b == b && c.a == a;
}

}  // namespace

TEST(RoadMark, FadesHalfASecondOutToWhiteThenHalfASecondIn)
{
    CTK::RoadMark mark;
    mark.update(0.1f);
    EXPECT_TRUE(SameBytes(mark.mShaderColor, 255, 255, 255, 255));  // steady white at start

    mark.setColor(Color(0.0f, 0.0f, 1.0f, 1.0f));  // from white to blue
    mark.setColor(Color(1.0f, 0.0f, 0.0f, 1.0f));  // now from blue to red
    EXPECT_EQ(mark.mMode, CTK::RoadMark::eMode_FadeOut);
    mark.update(0.25f);  // half way out: blue towards white
    EXPECT_TRUE(SameBytes(mark.mShaderColor, 127, 127, 255, 255));
    mark.update(0.0f);  // a paused frame advances nothing
    EXPECT_FLOAT_EQ(mark.mFadeTime, 0.25f);
    EXPECT_EQ(mark.mMode, CTK::RoadMark::eMode_FadeOut);
    mark.update(0.35f);  // overruns: the fade-out ends at white at once
    EXPECT_EQ(mark.mMode, CTK::RoadMark::eMode_FadeIn);
    EXPECT_FLOAT_EQ(mark.mFadeTime, 0.0f);
    EXPECT_TRUE(SameBytes(mark.mShaderColor, 255, 255, 255, 255));
    mark.update(0.25f);  // the fade-in starts on the next update
    EXPECT_TRUE(SameBytes(mark.mShaderColor, 255, 127, 127, 255));
    mark.update(0.3f);
    EXPECT_EQ(mark.mMode, CTK::RoadMark::eMode_Normal);
    EXPECT_TRUE(SameBytes(mark.mShaderColor, 255, 0, 0, 255));
    mark.update(1.0f);
    EXPECT_FLOAT_EQ(mark.mFadeTime, 0.0f);
    EXPECT_TRUE(SameBytes(mark.mShaderColor, 255, 0, 0, 255));

    // A new owner during the fade-in keeps the fade time reached: that half is shorter.
    mark.setColor(Color(0.0f, 1.0f, 0.0f, 1.0f));
    mark.update(0.6f);
    mark.update(0.2f);
    mark.setColor(Color(0.0f, 0.0f, 1.0f, 1.0f));
    mark.update(0.31f);  // 0.2 + 0.31 passes the half second
    EXPECT_EQ(mark.mMode, CTK::RoadMark::eMode_FadeIn);

    mark.restart();
    mark.update(0.1f);
    EXPECT_EQ(mark.mMode, CTK::RoadMark::eMode_Normal);
    EXPECT_TRUE(SameBytes(mark.mShaderColor, 255, 255, 255, 255));
}

TEST(RoadMark, ChannelsOutsideZeroToOneAreClampedToBytes)
{
    const struct {
        Color colour;
        unsigned char r, g, b, a;
    } cases[] = {
        {Color(2.0f, -1.0f, 0.5f, 1.0f), 255, 0, 127, 255},
        {Color(1.0001f, 0.0f, -0.0001f, 0.999f), 255, 0, 0, 254},
    };
    for (const auto& c : cases) {
        CTK::RoadMark mark;
        mark.mCurrColor = c.colour;
        mark.update(0.0f);
        EXPECT_TRUE(SameBytes(mark.mShaderColor, c.r, c.g, c.b, c.a))
            << int(mark.mShaderColor.r) << " " << int(mark.mShaderColor.g) << " " << int(mark.mShaderColor.b) << " "
            << int(mark.mShaderColor.a);
    }
}

TEST(RoadMark, TheRoadLayerReadsTheColourAsConstantColourZeroOfStageTwo)
{
    CTK::RoadMark mark;
    mark.mCurrColor = Color(1.0f, 0.5f, 0.0f, 1.0f);
    mark.update(0.0f);
    GXHostSetRecording(true);
    GXHostClearLog();
    mark.applyToRoadLayer();
    const auto& calls = GXHostCalls();
    ASSERT_EQ(calls.size(), 2u);
    EXPECT_EQ(calls[0].name, "GXSetTevKColor");
    EXPECT_EQ(calls[1].name, "GXSetTevKColorSel");
    ASSERT_GE(calls[0].args.size(), 2u);
    EXPECT_EQ(calls[0].args[0], GX_KCOLOR0);
    ASSERT_GE(calls[1].args.size(), 2u);
    EXPECT_EQ(calls[1].args[0], GX_TEVSTAGE2);
    EXPECT_EQ(calls[1].args[1], GX_TEV_KCSEL_K0);
    GXHostClearLog();
}

TEST(RoadMark, TheManagerAdvancesByTheTickClock)
{
    OSHostUseVirtualClock(true, 1000);
    CTK::Manager* manager = CTK::Manager::instance();
    EXPECT_EQ(manager, CTK::Manager::instance());
    manager->restart();
    manager->update();  // takes the reference tick
    manager->roadMark().setColor(Color(1.0f, 0.0f, 0.0f, 1.0f));
    OSHostAdvanceClock(OSMillisecondsToTicks(200));
    manager->update();
    EXPECT_NEAR(manager->roadMark().mFadeTime, 0.2f, 1e-4f);
    OSHostAdvanceClock(OSMillisecondsToTicks(100));
    manager->update();
    EXPECT_NEAR(manager->roadMark().mFadeTime, 0.3f, 1e-4f);
    manager->restart();
    OSHostUseVirtualClock(false);
}

TEST(RoadMark, TheDebugKeyCyclesGreenBlueRed)
{
    CTK::Manager* manager = CTK::Manager::instance();
    manager->restart();
    const float expected[3][3] = {{0, 1, 0}, {0, 0, 1}, {1, 0, 0}};
    for (const auto& e : expected) {
        EXPECT_TRUE(CTK::changeColor());
        const Color& c = manager->roadMark().mCurrColor;
        EXPECT_EQ(c.r, e[0]);
        EXPECT_EQ(c.g, e[1]);
        EXPECT_EQ(c.b, e[2]);
    }
    manager->restart();
}
