// Tests of the start-up warning screen: its timetable on the virtual clock, early and HOME presses, disc errors, widescreen drawing.
#include <gtest/gtest.h>

#include <vector>
#include <optional>

#include "support/FrameSyncScope.h"
#include "host/gx/GXHostLog.h"
#include "host/input/WPAD.h"
#include "host/os/OS.h"
#include "host/sc/SC.h"
#include "host/vi/VI.h"
#include "platform/PlenkSyncTask.h"
#include "platform/PlenkThread.h"
#include "platform/startup/ConsoleShell.h"
#include "platform/startup/WiiStrapScreen.h"

namespace {

class WiiStrapScreenTest : public ::testing::Test {
protected:
    void SetUp() override {
        OSInit();
        THREAD_init();
        ConsoleShellHostReset();
        VIHostReset();
        GXHostClearLog();
        SCHostSetAspectRatio(SC_ASPECT_RATIO_4x3);
        OSHostUseVirtualClock(true, OSSecondsToTicks(100));
        mFrameSync.emplace();  // before the screen, as the start-up runs them
        WiiStrapScreenHostResetTimetable();
        WiiStrapScreen::Init();
        mScreen = WiiStrapScreen::mObj;
    }
    void TearDown() override {
        SYNCTASK_del(InBootInputUpdate);
        WiiStrapScreen::Shutdown();
        mFrameSync.reset();
        VIHostReset();
        SCHostSetAspectRatio(SC_ASPECT_RATIO_4x3);
        OSHostUseVirtualClock(false);
        ConsoleShellHostReset();
    }

    // One retrace `ms` milliseconds after the previous one (the first at t = 0).
    void Retrace(int ms) {
        if (mStarted) {
            OSHostAdvanceClock(OSMillisecondsToTicks(ms));
            mT += ms;
        }
        mStarted = true;
        GXHostClearLog();
        VIHostRetrace();
        // A retrace that leaves the picture as it was draws nothing.
        if (const int alpha = LastFadeAlpha(); alpha >= 0) mFade = alpha;
    }
    // Retraces every 10 ms until t reaches `t`.
    void RunTo(int t) {
        if (!mStarted) Retrace(0);
        while (mT < t) Retrace(10);
    }
    // The alpha of the fade quad on the display (255 fully black).
    int FadeAlpha() const { return mFade; }
    // The alpha of the fade quad drawn by the last retrace, -1 if none.
    static int LastFadeAlpha() {
        const auto& calls = GXHostCalls();
        for (size_t i = calls.size(); i-- > 0;)
            if (calls[i].name == "GXColor1u32") return static_cast<int>(static_cast<u32>(calls[i].args[0]) & 0xFF);
        return -1;
    }

    std::optional<FrameSyncScope> mFrameSync;
    WiiStrapScreen* mScreen = nullptr;
    bool mStarted = false;
    int mT = 0;
    int mFade = -1;
};

}  // namespace

TEST_F(WiiStrapScreenTest, TimetableWithoutInput) {
    ASSERT_NE(mScreen->mBitmapA, nullptr);
    ASSERT_NE(mScreen->mBitmapB, nullptr);
    RunTo(0);
    EXPECT_EQ(FadeAlpha(), 255);
    RunTo(250);
    EXPECT_EQ(FadeAlpha(), 255 - 125);
    RunTo(500);
    EXPECT_EQ(WiiStrapScreenHostState(), 0);
    RunTo(510);  // fully visible: 510 ms of fade-in
    EXPECT_EQ(WiiStrapScreenHostState(), 1);
    EXPECT_EQ(FadeAlpha(), 0);
    RunTo(1500);
    EXPECT_EQ(WiiStrapScreenHostState(), 1);
    RunTo(1510);  // input accepted one second later
    EXPECT_EQ(WiiStrapScreenHostState(), 2);

    // Page B 5 s after becoming fully visible, then a flip every 5 s.
    RunTo(5500);
    EXPECT_EQ(WiiStrapScreenHostPage(), 0);
    RunTo(5510);
    EXPECT_EQ(WiiStrapScreenHostPage(), 1);
    RunTo(10500);
    EXPECT_EQ(WiiStrapScreenHostPage(), 1);
    RunTo(10510);
    EXPECT_EQ(WiiStrapScreenHostPage(), 0);
    RunTo(15510);
    EXPECT_EQ(WiiStrapScreenHostPage(), 1);

    // Fading out 20 s after becoming fully visible.
    RunTo(20500);
    EXPECT_EQ(WiiStrapScreenHostState(), 2);
    RunTo(20510);
    EXPECT_EQ(WiiStrapScreenHostState(), 3);
    RunTo(20520);
    EXPECT_EQ(FadeAlpha(), 0);  // the fade-out starts from full view
    RunTo(20770);
    EXPECT_EQ(FadeAlpha(), 125);
    EXPECT_FALSE(mScreen->mCanShutdown);

    // Black, then shutdown allowed once more than four black retraces went before.
    int black = 0;
    while (!mScreen->mCanShutdown && mT < 30000) {
        Retrace(10);
        if (!mScreen->mCanShutdown) black += FadeAlpha() == 255 ? 1 : 0;
    }
    EXPECT_TRUE(mScreen->mCanShutdown);
    EXPECT_EQ(black, 5);
    EXPECT_EQ(WiiStrapScreenHostState(), 4);
}

TEST_F(WiiStrapScreenTest, EarlyButtonIsRememberedAndHomeAloneDoesNotDismiss) {
    KPADStatus home = {};
    home.hold = WPAD_BUTTON_HOME;
    KPADStatus classicHome = {};
    classicHome.dev_type = WPAD_DEV_CLASSIC;
    classicHome.ex_status.cl.hold = WPAD_CL_BUTTON_HOME;
    RunTo(100);
    mScreen->ReportInput(0, &home);
    mScreen->ReportInput(1, &classicHome);
    mScreen->ReportInput(2, nullptr);
    EXPECT_FALSE(mScreen->mDismissed);

    KPADStatus a = {};
    a.hold = WPAD_BUTTON_A | WPAD_BUTTON_HOME;
    mScreen->ReportInput(0, &a);  // during the fade-in
    EXPECT_TRUE(mScreen->mDismissed);
    RunTo(1500);
    EXPECT_EQ(WiiStrapScreenHostState(), 1);  // not yet accepting input
    RunTo(1510);
    EXPECT_EQ(WiiStrapScreenHostState(), 2);
    RunTo(1520);  // dismissed as soon as input is accepted
    EXPECT_EQ(WiiStrapScreenHostState(), 3);
}

TEST_F(WiiStrapScreenTest, ADiscErrorFreezesTheClockAndIgnoresInput) {
    RunTo(3000);
    g_discErrorOccured = 1;
    KPADStatus a = {};
    a.hold = WPAD_BUTTON_A;
    mScreen->ReportInput(0, &a);
    EXPECT_FALSE(mScreen->mDismissed);
    RunTo(13000);  // ten seconds of disc error
    g_discErrorOccured = 0;
    RunTo(15500);
    EXPECT_EQ(WiiStrapScreenHostPage(), 0);
    RunTo(15510);
    EXPECT_EQ(WiiStrapScreenHostPage(), 1);
    RunTo(30500);
    EXPECT_EQ(WiiStrapScreenHostState(), 2);
    RunTo(30510);
    EXPECT_EQ(WiiStrapScreenHostState(), 3);
}

TEST_F(WiiStrapScreenTest, WidescreenSqueezesTheImageIntoFivePasses) {
    SCHostSetAspectRatio(SC_ASPECT_RATIO_16x9);
    GXHostClearLog();
    mScreen->Render(0, 255);
    struct Quad {
        double x, y, w, u;
        u32 colour;
    };
    std::vector<Quad> quads;
    const auto& calls = GXHostCalls();
    for (size_t i = 0; i < calls.size(); ++i) {
        if (calls[i].name != "GXBegin") continue;
        // Corner 0 and 1 give x, y and the width; the texture's u at corner 1.
        int p0 = GXHostFind("GXPosition3f32", i), c0 = GXHostFind("GXColor1u32", i);
        int p1 = GXHostFind("GXPosition3f32", p0 + 1), t1 = GXHostFind("GXTexCoord2f32", p1);
        quads.push_back({calls[p0].args[0], calls[p0].args[1], calls[p1].args[0] - calls[p0].args[0],
                         calls[t1].args[0], static_cast<u32>(calls[c0].args[0])});
    }
    ASSERT_EQ(quads.size(), 7u);
    // The corner colour over the whole screen.
    EXPECT_EQ(quads[0].w, 640);
    EXPECT_EQ(quads[0].u, 0);
    EXPECT_EQ(quads[0].colour, 0xFFFFFFFFu);
    const struct {
        double dx, dy;
        u32 alpha;
    } passes[5] = {{-1.0 / 3, -1.0 / 3, 255}, {1.0 / 3, 1.0 / 3, 127}, {-1.0 / 3, 1.0 / 3, 85},
                   {1.0 / 3, -1.0 / 3, 63},   {0, 0, 51}};
    for (int i = 0; i < 5; ++i) {
        const Quad& q = quads[1 + i];
        EXPECT_NEAR(q.x, 80 + passes[i].dx, 1e-5) << i;
        EXPECT_NEAR(q.y, passes[i].dy, 1e-5) << i;
        EXPECT_NEAR(q.w, 480, 1e-3) << i;
        EXPECT_EQ(q.colour, 0xFFFFFF00u | passes[i].alpha) << i;
    }
    EXPECT_EQ(quads[6].colour, 0u);  // fully faded in: a transparent black quad
}

TEST_F(WiiStrapScreenTest, AnUnchangedPictureIsNotDrawnAgain) {
    RunTo(600);  // fully visible, page A
    Retrace(10);
    EXPECT_EQ(GXHostFind("GXBegin"), -1);
    EXPECT_EQ(FadeAlpha(), 0);
    RunTo(5500);
    Retrace(10);  // page B
    EXPECT_NE(GXHostFind("GXBegin"), -1);
    Retrace(10);
    EXPECT_EQ(GXHostFind("GXBegin"), -1);
}
