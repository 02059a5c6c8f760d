// The career's first event driven by hand, in this process as zyl
// --virtual-clock --no-draw runs it: power-on on an empty save folder, the
// menus as career-demo.txt presses them (a new profile named ACE, the
// career screen, A on the demo circuit); at GO a driver over the input host
// drives the two laps of the loop by the car's place on the road: the
// throttle held on the straights, with the nitrous pressed once the car is
// up to speed, the brake late where the car comes too fast to a corner, and
// the path follower's roll to keep to the road's inside, swerving over each
// pick-up box on the road. A box's pick-up shows on the HUD; a rocket is
// fired a second after it is gathered, by the pick-up button (A twice
// quickly). The driver wins. After the finish A on each page of the results
// a second or two after it shows, until the front end is back on the career
// screen with the profiles saved (the win's rank and rewards). Then the
// game program starts again on that save as a child (career-open.txt):
// Career opens the career screen, not the new-profile screen.
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <vector>

#include "database/CareerSettings.h"
#include "gameplay/GManager.h"
#include "gameplay/GPickUp.h"
#include "gameplay/GPickUpRockets.h"
#include "host/nand/NAND.h"
#include "lib/CarOnGroundSeen.h"
#include "sim/interfaces/IEngine.h"
#include "support/SaveFolder.h"
#include "tests/play/DemoLoopPath.h"
#include "tests/play/QuickRaceDriver.h"
#include "tests/race/DemoRaceHud.h"

namespace fs = std::filesystem;
using namespace demo_game;
using quick_race::InRaceState;
using quick_race::PlayerCar;
using demo_race_hud::HudPickUp;
using demo_race_hud::ShownPickUpIcon;

namespace career_race_driven {

constexpr long kMaxFrames = 26000;
// The career screen's A that starts the first event.
constexpr long kMenusUntil = 2432;
constexpr const char* kCareerScreen = "screens/CareerMode/CareerMode";
constexpr const char* kNewProfileScreen = "screens/Profile/NewProfile";
// The demo circuit (tests/play/DemoLoopPath.h): the driver keeps 5 m inside
// the road's middle, asks for 16 m/s through the corners and on the
// straights for as much as braking at 6 m/s² brings down to that by the next
// corner (more than the car has on the long straights).
constexpr float kInside = 5.0f, kStraightSpeed = 100.0f, kCornerSpeed = 16.0f, kBraking = 6.0f;
constexpr float kBrakeOver = 3.0f;  // m/s too fast before the brake goes on
// A car stuck off the road is put back, at most once in this many frames.
constexpr long kResetWait = 120;
// The nitrous: pressed for a second on a straight once the car runs at this speed.
constexpr float kNitrousSpeed = 35.0f;
constexpr long kNitrousFrames = 60;
// Two laps, and a stretch past the line to stop on.
constexpr int kLaps = 3;
// A held rocket is fired this long after it was gathered, by A twice this
// many frames apart; its icon is looked at this long after it came.
constexpr long kFireAfter = 60, kTapGap = 6, kIconSeenAfter = 30;
// The career's rewards for the win: the cash of a new career and the
// event's 2,500; 3 stars for first place and 1 for the style points. The
// career line's fields (tests/race/CareerRoadTest.cpp): cash, stars, the
// demo circuit's best rank.
constexpr long kCashAfterWin = CareerSettings::kStartingCash + 2500;
constexpr size_t kCareerCash = 7, kCareerStars = 8, kDemoCircuitRank = 14;

// What the player saw of a pick-up: its kind, the frame the HUD took it,
// the icon the HUD drew a moment later, and for a rocket the frame it was
// fired, whether a rocket then flew and the icon drawn a second later.
struct PickUpSeen {
    int type = -1;
    long frame = -1;
    int iconShown = -1;  // the kind whose icon the HUD drew, -2 none
    bool nitrousFilled = false;  // a nitro: the car's nitrous rose, the bottle's fill ran
    long firedFrame = -1;
    const GPickUp* fired = nullptr;  // the rocket the taps were for
    bool rocketFlew = false, stillHeld = false;
    int iconAfterFiring = -1;
};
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
    // The pick-ups: the boxes on the road at GO, the one the HUD shows now,
    // and each taken.
    int boxesAtGo = -1;
    int hudPickUp = ePickUpType_Total;
    float nitrous = 0.0f;
    std::vector<PickUpSeen> pickUps;
    std::string reports;
};
Run gRun;
quick_race::Remote gRemote(&gRun.frame);

float Nitrous(const ISimable& simable)
{
    const IEngine* engine = UCOM::QueryInterface<IEngine>(const_cast<ISimable*>(&simable));
    return engine != nullptr ? engine->GetPowerslideNOSCapacity() + engine->GetNOSCapacity() : 0.0f;
}

// The player's rocket flies: still one of the race's pick-ups (a rocket
// goes once its flight is over), with its projectile out.
bool InFlight(const GPickUp* fired)
{
    const GPickUpManager& all = GManager::Get().mPickUpMan;
    for (int i = 0; i < all.GetCount(); ++i)
        if (all.Get(i) == fired)
            if (const auto* rocket = dynamic_cast<const GPickUpRocket*>(fired); rocket != nullptr)
                return rocket->GetProjectile() != nullptr;
    return false;
}

// At GO the path is bent over every box on the road.
void BendOverTheBoxes()
{
    Run& r = gRun;
    static std::vector<PathSample> bent;
    bent = *r.path;
    const GPickUpManager& all = GManager::Get().mPickUpMan;
    r.boxesAtGo = 0;
    for (int i = 0; i < all.GetCount(); ++i) {
        const GPickUp* box = all.Get(i);
        if (box->IsBeingCarried()) continue;
        bent = demo_loop::OverPoint(bent, box->GetPosition().x, box->GetPosition().z);
        ++r.boxesAtGo;
    }
    r.path = &bent;
    *r.follower = PathFollower(bent);
}

// Watches the HUD's pick-up and fires a held rocket; answers the buttons to
// hold for it ("A" while tapping).
std::string PickUps(const ISimable& simable)
{
    Run& r = gRun;
    const FEPickUp* hud = HudPickUp();
    const float nitrous = Nitrous(simable);
    if (hud != nullptr && hud->mCurrentPickUp != r.hudPickUp && hud->mCurrentPickUp != ePickUpType_Total) {
        PickUpSeen seen;
        seen.type = hud->mCurrentPickUp;
        seen.frame = r.frame;
        r.pickUps.push_back(seen);
    }
    if (hud != nullptr) r.hudPickUp = hud->mCurrentPickUp;
    if (r.pickUps.empty()) return r.nitrous = nitrous, "";
    PickUpSeen& last = r.pickUps.back();
    const long since = r.frame - last.frame;
    if (last.type == ePickUpType_Nitro) {
        last.nitrousFilled = last.nitrousFilled || (nitrous > r.nitrous && hud->mIsDisplayingNitroAnim);
    }
    r.nitrous = nitrous;
    if (since == kIconSeenAfter) last.iconShown = ShownPickUpIcon();
    if (last.type != ePickUpType_Rocket) return "";
    const GRacerInfo* racer = quick_race::PlayerInfo();
    const GPickUp* held = racer != nullptr ? racer->GetPickUp() : nullptr;
    // Not while the nitrous is held: the taps must be taps.
    if (since >= kFireAfter && last.firedFrame < 0 && r.frame >= r.nitrousUntil) {
        last.firedFrame = r.frame;
        last.fired = held;
    }
    if (last.firedFrame < 0) return "";
    const long t = r.frame - last.firedFrame;
    if (t == kTapGap * 3) last.stillHeld = held != nullptr;
    if (t <= kFireAfter) last.rocketFlew = last.rocketFlew || InFlight(last.fired);
    if (t == kFireAfter) last.iconAfterFiring = ShownPickUpIcon();
    if (t < quick_race::Remote::kPressFrames || (t >= kTapGap && t < kTapGap + quick_race::Remote::kPressFrames))
        return "A";
    return "";
}

void Drive(const ISimable& simable)
{
    Run& r = gRun;
    const CarOnGround car = SeeCarOnGround(simable);
    // Stuck off the road: the player puts the car back on it.
    if (r.follower->Stuck(car) && r.frame > r.resetFrame + kResetWait) {
        gRemote.Press("MINUS");
        r.resetFrame = r.frame;
        ++r.resets;
        return;
    }
    r.topSpeed = std::max(r.topSpeed, car.speed);
    const std::string firing = PickUps(simable);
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
        if (at.speed >= kStraightSpeed && car.speed > kNitrousSpeed && straight != r.lapStraight && firing.empty()) {
            r.lapStraight = straight;
            r.nitrousUntil = r.frame + kNitrousFrames;
            ++r.nitrousPresses;
        }
        if (r.frame < r.nitrousUntil) more = "A";
    }
    if (!firing.empty()) more = more.empty() ? firing : more + "|" + firing;
    if (IEngine* engine = UCOM::QueryInterface<IEngine>(const_cast<ISimable*>(&simable)))
        r.nitrousBurned = r.nitrousBurned || engine->IsPowerslideNOSEngaged() || engine->IsNOSEngaged();
    gRemote.Hold(quick_race::RemoteState(command, more));
}

void Frame()
{
    Run& r = gRun;
    ISimable* car = PlayerCar();
    if (r.goFrame < 0 && InRaceState("racing")) {
        r.goFrame = r.frame;
        BendOverTheBoxes();
    }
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
std::vector<PathSample> LoopPath()
{
    return demo_loop::LoopPathBrakingLate(kLaps, kInside, kStraightSpeed, kCornerSpeed, kBraking);
}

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

TEST_F(CareerRaceDriven, TheDriverUsesTheBrakeAndTheNitrousAndWins)
{
    ASSERT_GE(gRun.goFrame, 0) << "no GO";
    ASSERT_GE(gRun.homeFrame, 0) << "the car never got home (top speed " << gRun.topSpeed << " m/s)";
    EXPECT_GT(gRun.brakeFrames, 0) << "the brake before a corner";
    EXPECT_GT(gRun.nitrousPresses, 0) << "the nitrous on a straight";
    EXPECT_EQ(gRun.playerPlace, 1) << "home at frame " << gRun.homeFrame << " after GO at " << gRun.goFrame;
}

// The event's two boxes lie on the loop from GO: the nitro, which the car
// takes at once (its nitrous fills, the HUD's bottle fills and goes), and
// the rocket, which the HUD shows while it is held and which the pick-up
// button fires; the boxes are there again on the second lap.
TEST_F(CareerRaceDriven, ThePickUpsOnTheLoopAreGatheredShownOnTheHudAndTheRocketFired)
{
    ASSERT_GE(gRun.goFrame, 0) << "no GO";
    EXPECT_EQ(gRun.boxesAtGo, 2) << "a nitro and a rocket on the loop";
    int nitros = 0, rockets = 0;
    for (const PickUpSeen& p : gRun.pickUps) {
        SCOPED_TRACE("the pick-up of kind " + std::to_string(p.type) + " at frame " + std::to_string(p.frame));
        EXPECT_GT(p.frame, gRun.goFrame);
        if (p.type == ePickUpType_Nitro) {
            ++nitros;
            EXPECT_TRUE(p.nitrousFilled) << "the nitro fills the car's nitrous and the HUD's bottle";
            EXPECT_EQ(p.iconShown, ePickUpType_Nitro);
        } else if (p.type == ePickUpType_Rocket) {
            ++rockets;
            EXPECT_EQ(p.iconShown, ePickUpType_Rocket) << "the held rocket on the HUD";
            ASSERT_GE(p.firedFrame, 0);
            EXPECT_NE(p.fired, nullptr) << "no rocket held when the taps began";
            EXPECT_FALSE(p.stillHeld) << "A twice quickly fires it";
            EXPECT_TRUE(p.rocketFlew) << "no rocket in flight after the pick-up button";
            EXPECT_EQ(p.iconAfterFiring, -2) << "the icon leaves once it is used";
        } else {
            ADD_FAILURE() << "a kind the loop does not lay";
        }
    }
    EXPECT_EQ(nitros, 2) << "a nitro a lap";
    EXPECT_EQ(rockets, 2) << "a rocket a lap";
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
    // The save holds the win: its rank and rewards.
    const std::map<std::string, std::string> save = ReadSaveFolder(sRoot / "save");
    const std::vector<std::string> career = SaveCareerFields(save.count("GBP_ZYLP") ? save.at("GBP_ZYLP") : "", 0);
    ASSERT_GT(career.size(), kDemoCircuitRank);
    EXPECT_EQ(career[kDemoCircuitRank], "1");
    EXPECT_EQ(career[kCareerCash], std::to_string(kCashAfterWin));
    EXPECT_EQ(career[kCareerStars], "4");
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
