// The start-up warning screen from power-on, as zyl runs start-up on the
// virtual clock with an input script: a tap of 150 ms while the screen fades
// in is remembered and taken the moment the screen accepts input, one second
// after it is fully shown; a hold of a second while it waits is taken at
// once; with no press it waits out its twenty seconds.
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

#include "gameplay/RaceDatabase.h"
#include "host/main/HostOptions.h"
#include "host/main/HostRun.h"
#include "host/os/OSTime.h"
#include "host/vi/VI.h"
#include "lib/DemoDisc.h"
#include "main/Startup.h"
#include "platform/startup/WiiStrapScreen.h"
#include "support/GameStartUp.h"

namespace warning_screen_input {

// Each of start-up's waits for the display: the screen's state after it and the time.
struct Wait {
    int state;  // -1 once the screen is gone
    OSTime time;
};
std::vector<Wait> gWaits;

void Observe()
{
    const bool up = WiiStrapScreen::mObj != nullptr && WiiStrapScreen::mObj->mInitialized;
    gWaits.push_back({up ? WiiStrapScreenHostState() : -1, OSGetTime()});
}

// The first wait at which the screen was in `state` or past it, -1 if none.
int FirstAt(int state)
{
    for (size_t i = 0; i < gWaits.size(); ++i)
        if (gWaits[i].state >= state) return static_cast<int>(i);
    return -1;
}
double MsBetween(int a, int b) { return static_cast<double>(gWaits[b].time - gWaits[a].time) / (OS_TIMER_CLOCK / 1000.0); }

// Start-up from power-on with `script`, every one of its waits observed.
void PowerOn(const std::string& script)
{
    MakeWayForGameStartUp();
    const std::filesystem::path root =
        std::filesystem::path(testing::TempDir()) / ("warning_screen_" + std::to_string(getpid()));
    std::filesystem::remove_all(root);
    ASSERT_TRUE(BuildDemoDiscData(ZYL_DEMO_DATA_DIR, (root / "disc").string()));
    std::filesystem::create_directories(root);
    HostOptions options;
    options.discDir = (root / "disc").string();
    options.saveDir = (root / "save").string();
    options.outDir = (root / "out").string();
    options.inputScript = (root / "input.txt").string();
    FILE* file = std::fopen(options.inputScript.c_str(), "w");
    ASSERT_NE(file, nullptr);
    std::fputs(script.c_str(), file);
    std::fclose(file);
    options.virtualClock = true;
    options.headless = options.noDraw = true;
    std::string error;
    ASSERT_TRUE(HostApplyOptions(options, &error)) << error;
    gWaits.clear();
    VIHostSetWaitHook(Observe);
    HostRunStartup(MainStartup, 0, nullptr);
    VIHostSetWaitHook(nullptr);
    MainShutdown();
    std::filesystem::remove_all(root);
}

// Start-up's frames (its waits for the display) of the presses: a tap in
// the fade-in, a hold while the screen waits. Measured: the screen is drawn
// from start-up frame 3, fully shown at 34, takes input from 94 and without a
// press fades out at 1234.
constexpr int kTapFrame = 20, kTapFrames = 9;     // 150 ms
constexpr int kHoldFrame = 400, kHoldFrames = 60;  // a second

std::string Press(int frame, int frames)
{
    return "startup 0 remote0\nstartup " + std::to_string(frame) + " remote0 buttons=A\nstartup " +
           std::to_string(frame + frames) + " remote0\n";
}

TEST(WarningScreenInput, ATapDuringTheFadeInIsTakenOneSecondAfterTheScreenIsFullyShown)
{
    PowerOn(Press(kTapFrame, kTapFrames));
    const int drawn = FirstAt(0), shown = FirstAt(1), accepting = FirstAt(2), leaving = FirstAt(3);
    ASSERT_GE(drawn, 0) << "the screen never came";
    ASSERT_GT(accepting, 0);
    ASSERT_GT(leaving, 0) << "the screen never left";
    EXPECT_LT(drawn, kTapFrame);
    EXPECT_GE(shown, kTapFrame + kTapFrames) << "the tap, over before the screen was fully shown";
    EXPECT_NEAR(MsBetween(shown, accepting), 1000.0, 17.0);
    EXPECT_LE(leaving - accepting, 1) << "taken as soon as input is accepted";
}

TEST(WarningScreenInput, AHoldWhileTheScreenWaitsIsTakenAtOnce)
{
    PowerOn(Press(kHoldFrame, kHoldFrames));
    const int accepting = FirstAt(2), leaving = FirstAt(3);
    ASSERT_GT(accepting, 0);
    ASSERT_LT(accepting, kHoldFrame) << "the hold, while the screen waits";
    ASSERT_GT(leaving, 0) << "the screen never left";
    EXPECT_GT(leaving, kHoldFrame);
    EXPECT_LE(leaving - kHoldFrame, 2) << "taken within a frame of the press";
    EXPECT_LT(MsBetween(FirstAt(1), leaving), 10000.0);
}

TEST(WarningScreenInput, WithoutAPressTheScreenWaitsTwentySeconds)
{
    PowerOn("startup 0 remote0 buttons=HOME\n");  // HOME alone is no press for it
    const int shown = FirstAt(1), leaving = FirstAt(3);
    ASSERT_GT(leaving, 0) << "the screen never left";
    EXPECT_NEAR(MsBetween(shown, leaving), 20000.0, 17.0);
}

}  // namespace warning_screen_input
