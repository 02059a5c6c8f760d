// The career's first event driven by hand, in this process as zyl
// --virtual-clock --no-draw runs it: power-on on an empty save folder, the
// menus as career-demo.txt presses them (a new profile named ACE, the
// career screen, A on the demo circuit); at GO a driver over the input host
// drives the two laps of the loop by the car's place on the road: the
// throttle held on the straights, with the nitrous pressed once the car is
// up to speed, the brake where the car comes too fast to a corner, and the
// path follower's roll to keep to the road's inside. After the finish A on
// each page of the results a second or two after it shows, until the front
// end is back on the career screen with the profiles saved. Then the game
// program starts again on that save as a child (career-open.txt): Career
// opens the career screen, not the new-profile screen.
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "host/nand/NAND.h"
#include "lib/CarOnGroundSeen.h"
#include "sim/interfaces/IEngine.h"
#include "tests/play/DemoLoopPath.h"
#include "tests/play/QuickRaceDriver.h"

namespace fs = std::filesystem;
using namespace demo_game;
using quick_race::InRaceState;
using quick_race::PlayerCar;

namespace career_race_driven {

constexpr long kMaxFrames = 26000;
// The career screen's A that starts the first event.
constexpr long kMenusUntil = 2432;
constexpr const char* kCareerScreen = "screens/CareerMode/CareerMode";
constexpr const char* kNewProfileScreen = "screens/Profile/NewProfile";
// The demo circuit (tests/play/DemoLoopPath.h): the driver keeps 5 m inside
// the road's middle, asks for more than the car has on the straights and for
// 16 m/s through the corners, braking down to that over the 320 m before each.
constexpr float kInside = 5.0f, kStraightSpeed = 100.0f, kCornerSpeed = 16.0f, kBrakeRun = 320.0f;
constexpr float kBrakeOver = 3.0f;  // m/s too fast before the brake goes on
// A car this far off the path and slower than the reset's 10 mph is put back.
constexpr float kLost = 20.0f, kResetSpeed = 4.0f;
constexpr long kResetWait = 120;
// The nitrous: pressed for a second on a straight once the car runs at this speed.
constexpr float kNitrousSpeed = 35.0f;
constexpr long kNitrousFrames = 60;
// Two laps, and a stretch past the line to stop on.
constexpr int kLaps = 3;
// A press on the results every 100 frames from a second after they show,
// until the front end is back, and the frames run there.
constexpr long kPressAfter = 60, kPressEvery = 100, kMaxPresses = 12, kFrontEndFrames = 300;

struct Run {
    long frame = 0;
    long goFrame = -1, homeFrame = -1;
    quick_race::RaceEnd end;
    int presses = 0;
    int savesAfterResults = 0;  // frames that changed the save folder
    long brakeFrames = 0, nitrousPresses = 0, resets = 0, resetFrame = -1000;
    bool nitrousBurned = false;
    long nitrousUntil = -1;
    int lapStraight = -1;  // the straight whose nitrous was pressed last
    float topSpeed = 0.0f;
    int playerPlace = 0;
    PathFollower* follower = nullptr;
    const std::vector<PathSample>* path = nullptr;
    std::string reports;
};
Run gRun;
quick_race::Remote gRemote(&gRun.frame);

void Drive(const ISimable& simable)
{
    Run& r = gRun;
    const CarOnGround car = SeeCarOnGround(simable);
    // Stuck off the road: the player puts the car back on it.
    if (std::fabs(r.follower->Offset()) > kLost && car.speed < kResetSpeed && r.frame > r.resetFrame + kResetWait) {
        gRemote.Press("MINUS");
        r.resetFrame = r.frame;
        ++r.resets;
        return;
    }
    r.topSpeed = std::max(r.topSpeed, car.speed);
    DriverCommand command = r.follower->Steer(car);
    const PathSample& at = (*r.path)[r.follower->Nearest()];
    std::string more;
    if (car.speed > at.speed + kBrakeOver) {
        command.throttle = false;
        more = "1";
        ++r.brakeFrames;
    } else {
        command.throttle = true;
        // Each long straight (every 1,500 m of path a new one), once at speed.
        const int straight = static_cast<int>(r.follower->Nearest() / 1000);
        if (at.speed >= kStraightSpeed && car.speed > kNitrousSpeed && straight != r.lapStraight) {
            r.lapStraight = straight;
            r.nitrousUntil = r.frame + kNitrousFrames;
            ++r.nitrousPresses;
        }
        if (r.frame < r.nitrousUntil) more = "A";
    }
    if (IEngine* engine = UCOM::QueryInterface<IEngine>(const_cast<ISimable*>(&simable)))
        r.nitrousBurned = r.nitrousBurned || engine->IsPowerslideNOSEngaged() || engine->IsNOSEngaged();
    gRemote.Hold(quick_race::RemoteState(command, more));
}

void Frame()
{
    Run& r = gRun;
    ISimable* car = PlayerCar();
    if (r.goFrame < 0 && InRaceState("racing")) r.goFrame = r.frame;
    if (r.goFrame >= 0 && r.homeFrame < 0 && car != nullptr) {
        if (quick_race::PlayerHome()) {
            r.homeFrame = r.frame;
            if (const GRacerInfo* info = quick_race::PlayerInfo()) r.playerPlace = info->GetRanking();
            gRemote.Hold("remote0");
        } else {
            Drive(*car);
        }
    }
    if (r.end.results >= 0 && r.end.frontEnd < 0 && r.presses < kMaxPresses &&
        r.frame == r.end.results + kPressAfter + kPressEvery * r.presses) {
        gRemote.Press("A");
        ++r.presses;
    }
    const u32 saves = NANDHostFolderChanges();
    MainRunFrame();
    RoadLogAfterFrame();
    if (r.end.results >= 0 && NANDHostFolderChanges() != saves) ++r.savesAfterResults;
    r.end.Note(r.frame);
    ++r.frame;
}

bool Done() { return gRun.end.Settled(gRun.frame, kFrontEndFrames); }

// The loop 5 m inside the road's middle, with the speeds asked for.
std::vector<PathSample> LoopPath() { return demo_loop::LoopPath(kLaps, kInside, kStraightSpeed, kCornerSpeed, kBrakeRun); }

class CareerRaceDriven : public HeadlessGameSuite<CareerRaceDriven> {
protected:
    static void SetUpTestSuite()
    {
        sRoot = fs::path(testing::TempDir()) / ("career_race_driven_" + std::to_string(getpid()));
        // The road to the first event, beside the folder the run starts afresh.
        const fs::path menus = sRoot.string() + "_menus.txt";
        std::ofstream(menus) << quick_race::ScriptUntil(std::string(ZYL_DEMO_DATA_DIR) + "/input/career-demo.txt",
                                                        kMenusUntil);
        static const std::vector<PathSample> path = LoopPath();
        static PathFollower follower(path);
        gRun.follower = &follower;
        gRun.path = &path;
        const bool played =
            quick_race::PlayInThisProcess(sRoot, menus.string(), Frame, Done, kMaxFrames, &gRun.frame, &gRun.reports);
        fs::remove(menus);
        if (!played) return;
        sRoad = ReadRoad(gRun.reports);
        sRan = true;
    }
    static inline std::vector<RoadEvent> sRoad;
};

TEST_F(CareerRaceDriven, TheDriverUsesTheBrakeAndTheNitrousAndGetsHome)
{
    ASSERT_GE(gRun.goFrame, 0) << "no GO";
    ASSERT_GE(gRun.homeFrame, 0) << "the car never got home (top speed " << gRun.topSpeed << " m/s)";
    EXPECT_GT(gRun.brakeFrames, 0) << "the brake before a corner";
    EXPECT_GT(gRun.nitrousPresses, 0) << "the nitrous on a straight";
    EXPECT_GE(gRun.playerPlace, 1);
}

TEST_F(CareerRaceDriven, TheResultsAndThePostRaceSaveLeadBackToTheCareerScreen)
{
    ASSERT_GE(gRun.end.results, 0) << "no results";
    ASSERT_GE(gRun.end.frontEnd, 0) << "the results never led back: " << gRun.presses << " presses";
    EXPECT_EQ(GameFlowStates(sRoad), quick_race::FlowThereAndBack());
    EXPECT_EQ(MissingInOrder(sRoad, {std::string("screen ") + kNewProfileScreen, std::string("screen ") + kCareerScreen,
                                     "game flow GAMEFLOW_STATE_RACING", "race racing",
                                     std::string("pushes package ") + quick_race::kResults,
                                     "game flow GAMEFLOW_STATE_IN_FRONTEND", std::string("screen ") + kCareerScreen}),
              "");
    EXPECT_GT(gRun.savesAfterResults, 0) << "no save after the results";
    const RoadPoint end = RoadAt(sRoad, gRun.frame);
    EXPECT_EQ(end.state, "GAMEFLOW_STATE_IN_FRONTEND");
    EXPECT_EQ(end.screen, kCareerScreen);
    EXPECT_EQ(end.packages.count(quick_race::kResults), 0u);
    EXPECT_EQ(gRun.reports.find("INVALID ROAD NAV"), std::string::npos);
    EXPECT_EQ(MissingTexts(gRun.reports), std::vector<std::string>{});
    EXPECT_EQ(gRun.reports.find("Assertion"), std::string::npos);
}

TEST_F(CareerRaceDriven, TheNextStartKeepsTheProfile)
{
    ASSERT_GE(gRun.end.frontEnd, 0);
    const ZylRun again =
        quick_race::PlayOn(sRoot, quick_race::ReadText(std::string(ZYL_DEMO_DATA_DIR) + "/input/career-open.txt"), 800);
    EXPECT_EQ(again.status, 0) << again.out;
    const std::vector<RoadEvent> next = ReadRoad(again.errors);
    EXPECT_GE(FrameOf(next, std::string("screen ") + kCareerScreen), 0) << "the career screen";
    EXPECT_EQ(FrameOf(next, std::string("screen ") + kNewProfileScreen), -1) << "the profile was lost";
}

}  // namespace career_race_driven
