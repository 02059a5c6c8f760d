// A game controller drives the race the front end starts: the front end's
// road (fe-to-race.txt) walked with the classic controller the SDL back end
// makes of a game controller, from power-on, then remote 0 as the back end
// makes it of that controller with its right trigger held. Through the front
// end the remote's kind picks the driving controls: the classic
// controller's, whose right trigger is the throttle. (The demo disc once had
// controls for the remote alone: a controller read as anything else gave a
// car that never moved.)
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <regex>
#include <sstream>
#include <string>

#include "host/input/InputHost.h"
#include "host/input/InputSDLMap.h"
#include "host/main/HostRun.h"
#include "lib/DemoDisc.h"
#include "main/GameFlowManager.h"
#include "main/RaceSummary.h"
#include "main/Startup.h"
#include "support/GameStartUp.h"
#include "tests/race/HeadlessDemoRace.h"

namespace fs = std::filesystem;

namespace controller_throttle {

constexpr long kMaxFrames = 4000;
// Driven this long from the race clock's start (GO). The cars are held on the
// grid until GO, and the trigger, held through the countdown, misses the
// launch: the car crawls off while its traction builds (measured: 4.2 m/s two
// seconds after GO, 9.1 m/s after three; 0 without the trigger).
constexpr long kDrivenFrames = 180;

struct Drive {
    long frames = 0, racingFrame = -1, clockFrame = -1;
    float speed = 0.0f;
    int devType = -1;
};
Drive sDrive;

void DriveFrame()
{
    MainRunFrame();
    const long frame = sDrive.frames++;
    if (sDrive.racingFrame < 0 && TheGameFlowManager.GetState() == GAMEFLOW_STATE_RACING) {
        sDrive.racingFrame = frame;
        // The script's presses are over: from here remote 0 is the controller's.
        InputSDLController controller;
        controller.triggerRight = 1.0f;
        KPADStatus remote;
        InputSDLMapController(controller, &remote);
        sDrive.devType = remote.dev_type;
        InputHostSetRemote(0, &remote);
    }
    const RaceSummary race = GetRaceSummary();
    if (sDrive.clockFrame < 0 && race.raceClockRunning) sDrive.clockFrame = frame;
    sDrive.speed = race.speed;
}

// The front end's road with the classic controller: each press of the
// remote's buttons a press of the classic controller's, which the SDL back
// end makes of the controller's buttons.
std::string ClassicRoad()
{
    std::ifstream file(std::string(ZYL_DEMO_DATA_DIR) + "/input/fe-to-race.txt");
    std::stringstream text;
    text << file.rdbuf();
    std::string road = std::regex_replace(text.str(), std::regex(R"(remote0 buttons=)"), "remote0 ext=classic cbuttons=");
    return std::regex_replace(road, std::regex(R"(remote0\n)"), "remote0 ext=classic\n");
}

bool Driven() { return sDrive.clockFrame >= 0 && sDrive.frames >= sDrive.clockFrame + kDrivenFrames; }

TEST(ControllerThrottle, AControllersRightTriggerDrivesTheCarOfTheFrontEndsRace)
{
    MakeWayForGameStartUp();  // start-up makes the game's own
    const fs::path root = fs::path(testing::TempDir()) / ("controller_throttle_" + std::to_string(getpid()));
    fs::remove_all(root);
    ASSERT_TRUE(BuildDemoDiscData(ZYL_DEMO_DATA_DIR, (root / "disc").string()));
    fs::create_directories(root);
    const std::string script = (root / "classic-road.txt").string();
    std::ofstream(script) << ClassicRoad();
    std::string error;
    ASSERT_TRUE(PrepareUndrawnFrontEnd(root / "disc", root, script, &error)) << error;
    SkipFE = 0;
    {
        ShutDownTheGameAtTheEnd shutdown;
        MainStartup(0, nullptr);
        HostRunStats stats;
        HostRunFrames(DriveFrame, Driven, kMaxFrames, &stats);
    }
    fs::remove_all(root);
    ASSERT_GE(sDrive.racingFrame, 0) << "no race after " << sDrive.frames << " frames";
    ASSERT_GE(sDrive.clockFrame, 0) << "the race clock never started";
    EXPECT_EQ(sDrive.devType, WPAD_DEV_CLASSIC);
    // Three seconds on full throttle from GO.
    EXPECT_GT(sDrive.speed, 5.0f) << "the car stands at the start";
}

}  // namespace controller_throttle
