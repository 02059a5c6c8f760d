// The quick race driven home, in this process as zyl --virtual-clock
// --no-draw runs it: power-on through the menus as fe-to-race.txt presses
// them, then at GO a driver over the input host holds the throttle and
// steers by the car's place on the road (the path follower of the demo's
// scripts, along the sprint's straight clear of the rivals' lane) until the
// car is home, lets go, and presses A on each page of the results a second
// after it shows, as a player does, back to the main menu.
//
// Each frame from the countdown to the player's finish is looked at: the
// player's car must stand in the chase camera's view (its screen point inside
// the picture, at a depth inside the view's depth range) standing on the
// grid, at 60 mph and at its top speed.
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "gameplay/GRaceParameters.h"
#include "gameplay/GRaceStatus.h"
#include "gameplay/GRacerInfo.h"
#include "host/input/InputHost.h"
#include "lib/CarOnGroundSeen.h"
#include "render/VideoOutput.h"
#include "render/View.h"
#include "sim/interfaces/ISimable.h"
#include "sim/interfaces/IVehicle.h"
#include "support/GameStartUp.h"
#include "tests/play/QuickRaceDriver.h"
#include "world/WorldEffectConn.h"

namespace fs = std::filesystem;
using namespace demo_game;

namespace quick_race_driven {

constexpr long kMaxFrames = 9000;
// The sprint runs along the long straight's +x from the grid at 150 m to the
// finish at 800 m. The driver keeps 5 m to the side of the road's middle
// (+z, the player's grid side), clear of the rivals in their lanes 1.75 m
// either side of it, asking for more speed than the car has: the throttle
// stays held.
constexpr float kGridX = 150.0f, kPastFinishX = 1000.0f, kDriveZ = 5.0f, kAskedSpeed = 100.0f;
// A second after each results page shows, A for two frames.
constexpr long kPressAfter = 60, kPressFrames = 2;
// Frames run in the front end once it is back.
constexpr long kFrontEndFrames = 300;
constexpr float kMph = 2.23694f;  // metres a second to miles an hour

struct Sample {
    long frame = 0;
    float speed = 0.0f;  // m/s
    bool onScreen = false;
    float x = 0.0f, y = 0.0f, depth = 0.0f;  // where the car stood on the screen
};

struct Run {
    long frame = 0;  // the frame about to run
    long goFrame = -1, homeFrame = -1;
    quick_race::RaceEnd end;
    PathFollower* follower = nullptr;
    std::vector<Sample> atRest, racing;
    int racers = -1, raceRacers = -1, vehicles = -1;
    float closestOnGrid = 1e9f;  // metres between the two nearest cars on the grid
    bool allHome = false;
    int playerPlace = 0;
    int presses = 0;
    std::string reports;
};
Run gRun;

using quick_race::InRaceState;
using quick_race::PlayerCar;
using quick_race::PlayerHome;
using quick_race::PlayerInfo;
quick_race::Remote gRemote(&gRun.frame);

void Press()
{
    gRemote.Press("A");
    ++gRun.presses;
}

void DriveBeforeFrame()
{
    Run& r = gRun;
    if (r.goFrame < 0 && InRaceState("racing")) r.goFrame = r.frame;
    if (r.goFrame >= 0 && r.homeFrame < 0) {
        if (PlayerHome()) {
            r.homeFrame = r.frame;
            gRemote.Hold("remote0");
        } else if (ISimable* car = PlayerCar()) {
            gRemote.Hold(quick_race::RemoteState(r.follower->Steer(SeeCarOnGround(*car))));
        }
    }
    if (r.end.results >= 0 && r.end.frontEnd < 0 && r.presses < 2 &&
        r.frame == r.end.results + kPressAfter * (r.presses + 1))
        Press();
}

// The car's screen point: inside the picture and in front of the camera,
// nearer than the far plane.
Sample Look(const ISimable& car)
{
    Sample s;
    s.frame = gRun.frame;
    s.speed = SeeCarOnGround(car).speed;
    const View* view = View::Get(EVIEW_PLAYER1);
    const bVector3 at = WorldConn::ToRender(car.GetPosition());
    bVector3 screen;
    view->GetScreenPosition(&screen, &at, nullptr);
    s.x = screen.x, s.y = screen.y, s.depth = screen.z;
    s.onScreen = screen.x >= 0.0f && screen.x <= static_cast<float>(VideoOutput::efbSizeX()) && screen.y >= 0.0f &&
                 screen.y <= static_cast<float>(VideoOutput::efbSizeY()) && screen.z > 0.0f && screen.z < 99800.0f;
    return s;
}

void NoteGrid()
{
    const GRaceStatus& race = *GRaceStatus::fObj;
    gRun.racers = race.mRacerCount;
    gRun.raceRacers = race.GetRaceParameters() != nullptr ? race.GetRaceParameters()->GetNumRacers() : -1;
    gRun.vehicles = static_cast<int>(IVehicle::GetList(VEHICLE_PLAYERS).size() +
                                     IVehicle::GetList(VEHICLE_AIRACERS).size());
    for (int i = 0; i < race.mRacerCount; ++i)
        for (int j = i + 1; j < race.mRacerCount; ++j) {
            const ISimable* a = race.mRacerInfo[i].GetSimable();
            const ISimable* b = race.mRacerInfo[j].GetSimable();
            if (a == nullptr || b == nullptr) continue;
            const UMath::Vector3 &p = a->GetPosition(), &q = b->GetPosition();
            gRun.closestOnGrid = std::min(gRun.closestOnGrid, std::hypot(p.x - q.x, p.z - q.z));
        }
}

void NoteResults()
{
    const GRaceStatus* race = GRaceStatus::fObj;
    if (race == nullptr) return;
    gRun.allHome = race->mRacerCount > 0;
    for (int i = 0; i < race->mRacerCount; ++i)
        gRun.allHome &= race->mRacerInfo[i].IsFinishReason(kFinishReason_CrossedFinish);
    if (const GRacerInfo* player = PlayerInfo()) gRun.playerPlace = player->GetRanking();
}

void Frame()
{
    Run& r = gRun;
    DriveBeforeFrame();
    MainRunFrame();
    RoadLogAfterFrame();
    if (ISimable* car = PlayerCar(); car != nullptr && GRaceStatus::fObj != nullptr) {
        if (InRaceState("countdown")) {
            if (r.atRest.empty()) NoteGrid();
            r.atRest.push_back(Look(*car));
        } else if (r.goFrame >= 0 && r.homeFrame < 0 && InRaceState("racing")) {
            r.racing.push_back(Look(*car));
        }
    }
    if (r.end.Note(r.frame)) NoteResults();
    ++r.frame;
}

bool Done() { return gRun.end.Settled(gRun.frame, kFrontEndFrames); }

class QuickRaceDriven : public HeadlessGameSuite<QuickRaceDriven> {
protected:
    static void SetUpTestSuite()
    {
        sRoot = fs::path(testing::TempDir()) / ("quick_race_driven_" + std::to_string(getpid()));
        static PathFollower follower(quick_race::StraightPath(kGridX, kPastFinishX, kDriveZ, kAskedSpeed));
        gRun.follower = &follower;
        if (!quick_race::PlayInThisProcess(sRoot, quick_race::MenusScript(), Frame, Done, kMaxFrames, &gRun.frame, &gRun.reports)) return;
        sRoad = ReadRoad(gRun.reports);
        sRan = true;
    }
    static inline std::vector<RoadEvent> sRoad;
};

std::string Describe(const Sample& s)
{
    return "frame " + std::to_string(s.frame) + " at " + std::to_string(s.speed * kMph) + " mph: screen (" +
           std::to_string(s.x) + ", " + std::to_string(s.y) + ") depth " + std::to_string(s.depth);
}

// Every sample of `samples` shows the car; how many there were.
size_t ExpectAllOnScreen(const std::vector<Sample>& samples, const char* what)
{
    for (const Sample& s : samples) {
        EXPECT_TRUE(s.onScreen) << what << ": " << Describe(s);
        if (!s.onScreen) break;
    }
    return samples.size();
}

TEST_F(QuickRaceDriven, TheGridHoldsTheRacesRacersApart)
{
    ASSERT_FALSE(gRun.atRest.empty()) << "no countdown";
    EXPECT_EQ(gRun.raceRacers, 4) << "the harbour sprint's racers";
    EXPECT_EQ(gRun.racers, gRun.raceRacers);
    EXPECT_EQ(gRun.vehicles, gRun.raceRacers) << "cars in the world";
    EXPECT_GT(gRun.closestOnGrid, 3.0f) << "no two cars on one grid place";
}

TEST_F(QuickRaceDriven, TheChaseCameraShowsThePlayersCarAtRestAt60MphAndAtTopSpeed)
{
    ASSERT_GE(gRun.goFrame, 0) << "no GO";
    ASSERT_GE(gRun.homeFrame, 0) << "the car never got home";
    std::vector<Sample> rest, sixty, top;
    float topSpeed = 0.0f;
    for (const Sample& s : gRun.racing) topSpeed = std::max(topSpeed, s.speed);
    for (const Sample& s : gRun.atRest)
        if (s.speed < 0.1f) rest.push_back(s);
    for (const Sample& s : gRun.racing) {
        if (std::fabs(s.speed * kMph - 60.0f) < 2.0f) sixty.push_back(s);
        if (s.speed > topSpeed - 0.5f) top.push_back(s);
    }
    EXPECT_GT(topSpeed * kMph, 120.0f) << "the car's top speed in the sprint";
    EXPECT_GE(ExpectAllOnScreen(rest, "at rest"), 60u);
    EXPECT_GE(ExpectAllOnScreen(sixty, "at 60 mph"), 10u);
    EXPECT_GE(ExpectAllOnScreen(top, "at top speed"), 10u);
    // And every frame between.
    ExpectAllOnScreen(gRun.racing, "racing");
}

TEST_F(QuickRaceDriven, TheFinishLineFinishesEachCarAndTheResultsLeadBackToTheMainMenu)
{
    ASSERT_GE(gRun.homeFrame, 0) << "the car never got home";
    EXPECT_LT(gRun.homeFrame - gRun.goFrame, quick_race::kTimeLimitFrames) << "home within the limit";
    ASSERT_GE(gRun.end.results, 0) << "no results";
    EXPECT_TRUE(gRun.allHome) << "every racer over the line when the results open";
    EXPECT_EQ(gRun.playerPlace, 1);
    EXPECT_EQ(gRun.presses, 2) << "a press for each page";
    quick_race::ExpectRaceAndBackToTheMainMenu(sRoad, gRun.frame);
}

TEST_F(QuickRaceDriven, TheRaceLogsNoLostRoadAndNoMissingText)
{
    EXPECT_EQ(gRun.reports.find("INVALID ROAD NAV"), std::string::npos);
    EXPECT_EQ(gRun.reports.find("Assertion"), std::string::npos);
    EXPECT_EQ(MissingTexts(gRun.reports), std::vector<std::string>{});
}

}  // namespace quick_race_driven
