// The quick race driven badly, in this process as zyl --virtual-clock
// --no-draw runs it: power-on through the menus as fe-to-race.txt presses
// them; at GO the player holds the throttle at full lock, off the road into
// the grass, brakes there to a crawl and presses the reset (the remote's
// MINUS); then the same to the other side, and a second reset; then drives
// on to the finish along the road (the path follower, steering by the car's
// place on the road), and presses A on each page of the results a second
// after it shows, back to the main menu. Every step waits on what the player
// sees of the car, not on frame numbers.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cmath>
#include <filesystem>
#include <string>
#include <vector>

#include "lib/CarOnGroundSeen.h"
#include "menus/hud/HudHelpers.h"
#include "sim/interfaces/IPlayer.h"
#include "sim/interfaces/IRigidBody.h"
#include "tests/play/QuickRaceDriver.h"

namespace fs = std::filesystem;
using namespace demo_game;
using quick_race::InRaceState;
using quick_race::PlayerCar;

namespace quick_race_driven_badly {

constexpr long kMaxFrames = 12000;
// The sprint's road runs along +x with its middle at z 0; the grass begins
// about 8 m either side. The car goes off until it is this far out, brakes
// to the reset's 10 mph (a little under), waits as a player looks, resets,
// and takes a second to be back.
constexpr float kOnRoad = 6.0f, kGrass = 8.0f, kInTheGrass = 14.0f, kResetSpeed = 4.0f;
constexpr long kLookFrames = 30, kBackFrames = 60;
constexpr float kFullLock = 1.0f;
constexpr float kGridX = 150.0f, kPastFinishX = 1000.0f, kDriveZ = 5.0f, kAskedSpeed = 100.0f;
constexpr long kPressAfter = 60, kFrontEndFrames = 300;

enum class Step { Grid, IntoTheGrass, Braking, Looking, Reset, Driving, Home };

struct Reset {
    float before = 0.0f, after = 0.0f;  // the car's distance from the road's middle
    float speed = 0.0f;                 // the speed it was reset at
};

struct Run {
    long frame = 0;
    Step step = Step::Grid;
    long stepFrame = 0;
    float side = kFullLock;  // the next lock: left first
    std::vector<Reset> resets;
    long goFrame = -1, homeFrame = -1;
    quick_race::RaceEnd end;
    int presses = 0;
    float farthestOut = 0.0f;
    // Frames before the car drives on (those in the grass), those where the
    // HUD's position read better than the rivals clearly ahead allow, and the first.
    long behindFrames = 0, grassFrames = 0, misreads = 0;
    std::string firstMisread;
    PathFollower* follower = nullptr;
    std::string reports;
};
Run gRun;
quick_race::Remote gRemote(&gRun.frame);

void Go(Step step)
{
    gRun.step = step;
    gRun.stepFrame = gRun.frame;
}

void Drive(const CarOnGround& car)
{
    Run& r = gRun;
    const float out = std::fabs(car.y);
    r.farthestOut = std::max(r.farthestOut, out);
    switch (r.step) {
    case Step::Grid:
        if (!InRaceState("racing")) return;
        r.goFrame = r.frame;
        Go(Step::IntoTheGrass);
        [[fallthrough]];
    case Step::IntoTheGrass:
        gRemote.Hold(quick_race::RemoteState({true, r.side}));
        if (out > kInTheGrass) Go(Step::Braking);
        break;
    case Step::Braking:
        gRemote.Hold("remote0 buttons=1");
        if (car.speed < kResetSpeed) {
            gRemote.Hold("remote0");
            Go(Step::Looking);
        }
        break;
    case Step::Looking:
        if (r.frame < r.stepFrame + kLookFrames) break;
        r.resets.push_back({out, 0.0f, car.speed});
        gRemote.Press("MINUS");
        Go(Step::Reset);
        break;
    case Step::Reset:
        if (r.frame < r.stepFrame + kBackFrames) break;
        r.resets.back().after = out;
        r.side = -r.side;
        Go(r.resets.size() < 2 ? Step::IntoTheGrass : Step::Driving);
        break;
    case Step::Driving:
        if (quick_race::PlayerHome()) {
            r.homeFrame = r.frame;
            gRemote.Hold("remote0");
            Go(Step::Home);
            break;
        }
        gRemote.Hold(quick_race::RemoteState(r.follower->Steer(car)));
        break;
    case Step::Home: break;
    }
}

// A rival this much further up the road is ahead whatever the refreshes' lag
// (the grid's rows are 8 m apart).
constexpr float kClearlyAhead = 5.0f;

// From GO until the car drives on after its resets, the player is behind: the
// position the HUD reads for the player (the readout's, the minimap's) must
// count every rival clearly ahead up the road, in the grass above all.
void LookAtThePosition(const CarOnGround& car, ISimable* player)
{
    Run& r = gRun;
    if (r.goFrame < 0 || r.step == Step::Driving || r.step == Step::Home) return;
    const GRaceStatus* race = GRaceStatus::fObj;
    const IPlayer* local = player->GetPlayer();
    if (local == nullptr || player->GetRigidBody() == nullptr) return;
    const int position = HudUtil::ReadInt(HudUtil::kIdPosition, 0, local->GetSettingsIndex());
    const float x = player->GetRigidBody()->GetPosition().x;
    int ahead = 0;
    for (int i = 0; i < race->GetNumRacers(); ++i) {
        ISimable* rival = race->mRacerInfo[i].GetSimable();
        if (rival != nullptr && rival != player && rival->GetRigidBody() != nullptr &&
            rival->GetRigidBody()->GetPosition().x > x + kClearlyAhead)
            ++ahead;
    }
    const bool inTheGrass = std::fabs(car.y) > kGrass;
    r.grassFrames += inTheGrass ? 1 : 0;
    ++r.behindFrames;
    if (position < 1 + ahead && r.misreads++ == 0)
        r.firstMisread = std::to_string(r.frame - r.goFrame) + " frames after GO" +
                         (inTheGrass ? " in the grass" : "") + ": position " + std::to_string(position) + " with " +
                         std::to_string(ahead) + " rivals clearly ahead";
}

void Frame()
{
    Run& r = gRun;
    if (ISimable* car = PlayerCar(); car != nullptr && r.homeFrame < 0 && GRaceStatus::fObj != nullptr) {
        const CarOnGround seen = SeeCarOnGround(*car);
        LookAtThePosition(seen, car);
        Drive(seen);
    }
    if (r.end.results >= 0 && r.end.frontEnd < 0 && r.presses < 2 && r.frame == r.end.results + kPressAfter * (r.presses + 1)) {
        gRemote.Press("A");
        ++r.presses;
    }
    MainRunFrame();
    RoadLogAfterFrame();
    r.end.Note(r.frame);
    ++r.frame;
}

bool Done() { return gRun.end.Settled(gRun.frame, kFrontEndFrames); }

std::vector<PathSample> SprintPath()
{
    std::vector<PathSample> path;
    for (float x = kGridX - 50.0f; x <= kPastFinishX; x += 1.0f) path.push_back({x, kDriveZ, kAskedSpeed});
    return path;
}

class QuickRaceDrivenBadly : public HeadlessGameSuite<QuickRaceDrivenBadly> {
protected:
    static void SetUpTestSuite()
    {
        sRoot = fs::path(testing::TempDir()) / ("quick_race_driven_badly_" + std::to_string(getpid()));
        static PathFollower follower(SprintPath());
        gRun.follower = &follower;
        if (!quick_race::PlayInThisProcess(sRoot, quick_race::MenusScript(), Frame, Done, kMaxFrames, &gRun.frame, &gRun.reports)) return;
        sRoad = ReadRoad(gRun.reports);
        sRan = true;
    }
    static inline std::vector<RoadEvent> sRoad;
};

TEST_F(QuickRaceDrivenBadly, EachResetPutsTheCarStoppedInTheGrassBackOnTheRoad)
{
    ASSERT_GE(gRun.goFrame, 0) << "no GO";
    ASSERT_EQ(gRun.resets.size(), 2u) << "the car never got into the grass twice";
    for (const Reset& reset : gRun.resets) {
        EXPECT_GT(reset.before, kInTheGrass) << "in the grass when reset";
        EXPECT_LT(reset.speed, kResetSpeed);
        EXPECT_LT(reset.after, kOnRoad) << "reset from " << reset.before << " m out";
    }
}

// From GO, off the road and in the grass, the car turned about, the HUD's
// position keeps the player behind the rivals up the road (it once read 1st
// for the first refreshes after GO, the car on the line read far up the road).
TEST_F(QuickRaceDrivenBadly, FromGoAndInTheGrassTheHudsPositionKeepsThePlayerBehindTheRivalsAhead)
{
    ASSERT_GT(gRun.grassFrames, 0) << "the HUD's position was never read in the grass";
    EXPECT_EQ(gRun.misreads, 0) << gRun.firstMisread << " (of " << gRun.behindFrames << " frames)";
}

TEST_F(QuickRaceDrivenBadly, TheCarGetsHomeAndTheResultsLeadBackToTheMainMenu)
{
    ASSERT_GE(gRun.homeFrame, 0) << "the car never got home (the farthest out " << gRun.farthestOut << " m)";
    EXPECT_LT(gRun.homeFrame - gRun.goFrame, quick_race::kTimeLimitFrames) << "home within the limit";
    ASSERT_GE(gRun.end.results, 0) << "no results";
    EXPECT_EQ(gRun.presses, 2) << "a press for each page";
    quick_race::ExpectRaceAndBackToTheMainMenu(sRoad, gRun.frame);
}

TEST_F(QuickRaceDrivenBadly, TheRaceLogsNoLostRoad)
{
    EXPECT_EQ(gRun.reports.find("INVALID ROAD NAV"), std::string::npos);
    EXPECT_EQ(MissingTexts(gRun.reports), std::vector<std::string>{});
    EXPECT_EQ(gRun.reports.find("Assertion"), std::string::npos);
}

}  // namespace quick_race_driven_badly
