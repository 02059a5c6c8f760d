// The quick race's events of each kind, played in this process as zyl
// --virtual-clock --no-draw plays them: power-on through the menus as
// fe-to-race.txt presses them, down the track screen's list to the event,
// A; at GO a driver holds the throttle and steers along the harbour
// straight by the car's place on the road until the car is home, then A on
// each results page a second after it shows, back to the main menu. Each
// event's own rule is looked at while it runs: a speed trap takes the
// crossing speeds, a time attack is timed against its targets and ends on
// its clock when the car is left standing, an elimination race puts its
// last racer out each round, a drag racer shifts up by hand (A when the
// engine nears its redline), a drift challenge scores the slides of a
// slalom down the straight (the brake tapped as the car turns), and a team
// race scores each team by its members' places, a timed circuit shows its
// clock's seconds on the HUD's message board and ends on it with every racer
// placed by the distance he drove, and the circuit is
// driven round the demo loop (tests/play/DemoLoopPath.h), braking before
// its corners, to its lap's end. The team race has a pick-up
// on the road: its driver keeps to the box's line, gathers it (the HUD
// shows its icon) and fires it (A twice quickly), and it runs its warp
// speed. The timed circuit and the elimination race run round the loop and
// are played left alone after GO too: their rivals race its road all the
// same.
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "gameplay/GArcadeStatus.h"
#include "gameplay/GManager.h"
#include "gameplay/GPickUp.h"
#include "gameplay/GRaceParameters.h"
#include "gameplay/GRaceStatus.h"
#include "gameplay/GRacerInfo.h"
#include "lib/CarOnGroundSeen.h"
#include "sim/interfaces/IEngine.h"
#include "sim/interfaces/ISuspension.h"
#include "sim/interfaces/ITransmission.h"
#include "sim/interfaces/IVehicle.h"
#include "tests/play/DemoLoopPath.h"
#include "tests/play/QuickRaceDriver.h"
#include "tests/race/DemoRaceHud.h"

namespace fs = std::filesystem;
using namespace demo_game;

namespace quick_race_types {

// The straight runs on 600 m past the sprints' finish: an elimination race
// on the loop lasts its rounds, not a distance.
constexpr float kGridX = 150.0f, kPastFinishX = 1500.0f, kDriveZ = 5.0f, kAskedSpeed = 100.0f;
constexpr long kMaxFrames = 2280 + 150 * 60 + 1200;

// How the driver takes the road after GO.
enum class Drive {
    kAlone,     // the remote is left alone
    kStraight,  // along the straight, the gears left to the car
    kShifting,  // along the straight, A shifting up near the redline
    kSlalom,    // side to side down the straight, the brake tapped in each turn
    kLoop,      // round the loop, braking down to the corners' speed
};

struct Case {
    const char* name;
    int downs;  // the event's place below the first in the track screen's list
    GRace::Type type;
    int racers;
    Drive drive = Drive::kStraight;
    int pages = 2;  // the results' pages, each pressed on
    bool pickUp = false;  // drives through the pick-up on the road and fires it
};

const Case kCases[] = {
    {"SpeedTrap", 1, GRace::kRaceType_SpeedTrap, 4},
    {"TimeAttack", 2, GRace::kRaceType_TimeAttack, 1},
    {"Elimination", 3, GRace::kRaceType_EliminationRace, 4},
    {"TimeAttackLeftAlone", 2, GRace::kRaceType_TimeAttack, 1, Drive::kAlone},
    {"Drag", 4, GRace::kRaceType_Drag, 2, Drive::kShifting, 1},
    {"DriftChallenge", 5, GRace::kRaceType_DriftChallenge, 1, Drive::kSlalom},
    {"TeamRace", 6, GRace::kRaceType_TeamRace, 4, Drive::kStraight, 4, true},
    {"TimedCircuit", 7, GRace::kRaceType_TimedCircuit, 4},
    {"Circuit", 8, GRace::kRaceType_Circuit, 4, Drive::kLoop},
    {"TimedCircuitLeftAlone", 7, GRace::kRaceType_TimedCircuit, 4, Drive::kAlone},
    {"EliminationLeftAlone", 3, GRace::kRaceType_EliminationRace, 4, Drive::kAlone},
};

// The slalom: 4 m either side of the drive line, a turn every 60 m; the
// brake is tapped for a tenth of a second once a turn asks for this much roll.
constexpr float kSlalomSide = 4.0f, kSlalomHalfWave = 60.0f, kSlideRoll = 0.35f, kSlideSpeed = 22.0f;
constexpr long kBrakeTap = 6, kBrakeGap = 60;
// Round the loop: 5 m inside the road's middle, all the car has on the
// straights, 16 m/s through the corners and the brake over the 320 m before
// each once the car is 3 m/s too fast.
constexpr float kLoopInside = 5.0f, kCornerSpeed = 16.0f, kBrakeRun = 320.0f, kBrakeOver = 3.0f;

// The pick-up is fired this long after it was gathered, by A twice 6 frames
// apart; the HUD's icon is looked at half way to it, and as long after it.
constexpr long kFireAfter = 60, kTapGap = 6, kIconSeenAfter = 30;

// A drag racer's shift: A pressed at this share of the redline, once a gear,
// up to fourth; from there the car is left at its redline, which an
// automatic gearbox would not keep.
constexpr float kShiftAt = 0.92f, kAtRedline = 0.98f;
constexpr int kLastGear = G_FOURTH;
constexpr long kShiftSeen = 60;  // frames from the press within which the gear must rise

std::vector<PathSample> SlalomPath()
{
    std::vector<PathSample> path;
    for (float x = kGridX; x <= kPastFinishX; x += 1.0f)
        path.push_back({x, kDriveZ + kSlalomSide * std::sin(3.1415927f * (x - kGridX) / kSlalomHalfWave), kAskedSpeed});
    return path;
}

// What a run saw of its race.
struct RaceSeen : quick_race::DrivenRace {
    PathFollower* follower = nullptr;  // none: the remote is left alone
    Drive drive = Drive::kStraight;
    int type = GRace::kRaceType_None, racers = -1;
    float timeLimit = 0.0f, targetGold = 0.0f;
    // At the player's finish.
    float raceTime = 0.0f, remaining = 0.0f;
    int trapsCrossed = 0;
    float trapSpeed[2] = {};
    float rivalTrapSpeed = 0.0f;  // the fastest rival's first trap
    // An elimination race's rounds: the frame its first racer went out, how
    // many are out at its end and whether the player is among them.
    long firstOutFrame = -1;
    int out = 0;
    bool playerOut = false;
    // A drag race's gears: the highest the player reached, the up-shifts
    // after an A and those without one.
    int gear = -1, topGear = -1;
    long shiftPress = -1000, brakeFrom = -1000;
    int pressedShifts = 0, unpressedShifts = 0;
    long redlineFrames = 0;  // in the last gear, at the redline
    // A drift challenge's points at the end, and the frames sliding.
    float driftPoints = 0.0f;
    long slidingFrames = 0;
    // A team race: each team's score, its members, the player's team.
    float teamScore[2] = {};
    int teamMembers[2] = {};
    int playerTeam = -1;
    // At the results: every racer finished, and the places in the order of
    // the distances driven.
    bool allFinished = false, placedByDistance = false;
    int playerPlace = 0;
    // The least distance any rival drove along the race's road.
    float slowestRival = -1.0f;
    // A circuit's laps: the event's and the player's, and the frames braked.
    int laps = 0, lapsDone = 0;
    long brakeFrames = 0;
    const std::vector<PathSample>* path = nullptr;
    // The pick-up: the frames it was lying on the road, gathered and fired,
    // its kind, and the warp speed it ran.
    bool pickUp = false;
    long boxFrame = -1, gatheredFrame = -1, firedFrame = -1;
    int pickUpType = -1;
    int iconHeld = -1, iconAfterUse = -1;  // the icons the HUD drew, -2 none
    bool stillHeld = false;
    float warpSpeed = 0.0f;
    // The whole seconds the HUD's message board showed while racing, in
    // turn, and the frame each came.
    std::vector<int> clockShown;
    std::vector<long> clockFrame;
    std::string reports;
};
RaceSeen gRun;
quick_race::Remote gRemote(&gRun.frame);

using quick_race::InRaceState;
using quick_race::PlayerCar;
using quick_race::PlayerHome;
using quick_race::PlayerInfo;

// The racers an elimination race has put out so far.
int Eliminated()
{
    const GRaceStatus& race = *GRaceStatus::fObj;
    int out = 0;
    for (int i = 0; i < race.mRacerCount; ++i) out += race.mRacerInfo[i].IsEliminated() ? 1 : 0;
    return out;
}

void NoteTeams()
{
    GRaceStatus& race = *GRaceStatus::fObj;
    const GTeamRace* teams = race.GetTeamRace();
    if (teams == nullptr) return;
    for (int t = 0; t < 2; ++t) {
        const auto team = static_cast<GTeamRace::Team>(t);
        gRun.teamScore[t] = teams->ComputeScore(team);
        gRun.teamMembers[t] = teams->GetNumRacersOnTeam(team);
    }
    gRun.playerTeam = teams->GetWhichTeam(PlayerInfo()->GetIndex());
}

void NoteHome()
{
    const GRaceStatus& race = *GRaceStatus::fObj;
    const GRacerInfo& player = *PlayerInfo();
    if (const GRaceParameters* parms = race.GetRaceParameters()) {
        gRun.type = parms->GetRaceType();
        gRun.racers = parms->GetNumRacers();
        gRun.timeLimit = parms->GetTimeLimit();
        gRun.targetGold = parms->GetTargetGold();
    }
    gRun.home = PlayerHome();
    gRun.raceTime = player.mRaceTimer.GetTime();
    gRun.remaining = race.GetRaceTimeRemaining();
    gRun.trapsCrossed = player.mSpeedTrapsCrossed;
    gRun.trapSpeed[0] = player.mSpeedTrapSpeed[0];
    gRun.trapSpeed[1] = player.mSpeedTrapSpeed[1];
    gRun.out = Eliminated();
    gRun.playerOut = player.IsEliminated();
    gRun.driftPoints = player.GetPointTotal();
    if (GRaceStatus::IsTeamRace()) NoteTeams();
    gRun.playerPlace = player.mRanking;
    gRun.lapsDone = player.mLapsCompleted;
    if (const GRaceParameters* parms = race.GetRaceParameters()) gRun.laps = parms->GetNumLaps();
    gRun.allFinished = gRun.placedByDistance = true;
    for (int i = 0; i < race.mRacerCount; ++i) {
        const GRacerInfo& a = race.mRacerInfo[i];
        const bool finished = a.IsFinishReason(kFinishReason_Completed) && !a.IsFinishReason(kFinishReason_DidNotFinish);
        gRun.allFinished = gRun.allFinished && finished;
        for (int j = 0; j < race.mRacerCount; ++j) {
            const GRacerInfo& b = race.mRacerInfo[j];
            if (a.mRanking < b.mRanking && a.mPctRaceComplete < b.mPctRaceComplete) gRun.placedByDistance = false;
        }
    }
    for (int i = 0; i < race.mRacerCount; ++i) {
        const GRacerInfo& rival = race.mRacerInfo[i];
        if (&rival == &player) continue;
        gRun.rivalTrapSpeed = std::max(gRun.rivalTrapSpeed, rival.mSpeedTrapSpeed[0]);
        const float driven = rival.GetLapDistDriven();
        gRun.slowestRival = gRun.slowestRival < 0.0f ? driven : std::min(gRun.slowestRival, driven);
    }
}

// The gear the car is in; a rise is counted against the last A.
void NoteGear(ISimable& car)
{
    RaceSeen& r = gRun;
    const ITransmission* gearbox = UCOM::QueryInterface<ITransmission>(&car);
    if (gearbox == nullptr) return;
    const int gear = gearbox->GetGear();
    if (r.gear >= G_FIRST && gear > r.gear && r.goFrame >= 0) {
        if (r.frame - r.shiftPress <= kShiftSeen)
            ++r.pressedShifts;
        else
            ++r.unpressedShifts;
    }
    r.gear = gear;
    r.topGear = std::max(r.topGear, gear);
    const IEngine* engine = UCOM::QueryInterface<IEngine>(&car);
    if (gear == kLastGear && engine != nullptr && engine->GetRPM() >= kAtRedline * engine->GetRedline()) ++r.redlineFrames;
}

// The pick-up's driver: once the box is on the road, along its line; once
// it is his, A twice quickly a second later. Answers the buttons to hold.
std::string PickUpDriving(ISimable& car, PathFollower& follower)
{
    RaceSeen& r = gRun;
    if (r.boxFrame < 0 && GManagerBase::mObj != nullptr && GManager::Get().mPickUpMan.GetCount() > 0) {
        const UMath::Vector3& box = GManager::Get().mPickUpMan.Get(0)->GetPosition();
        r.boxFrame = r.frame;
        follower = PathFollower(quick_race::StraightPath(kGridX, kPastFinishX, box.z, kAskedSpeed));
    }
    const GRacerInfo* racer = PlayerInfo();
    const GPickUp* held = racer != nullptr ? racer->GetPickUp() : nullptr;
    if (held != nullptr && r.gatheredFrame < 0) {
        r.gatheredFrame = r.frame;
        r.pickUpType = held->mType;
    }
    if (r.gatheredFrame >= 0 && r.frame == r.gatheredFrame + kIconSeenAfter) r.iconHeld = demo_race_hud::ShownPickUpIcon();
    if (r.gatheredFrame >= 0 && r.firedFrame < 0 && r.frame == r.gatheredFrame + kFireAfter) r.firedFrame = r.frame;
    if (r.firedFrame >= 0) {
        const long t = r.frame - r.firedFrame;
        if (t == kTapGap * 3) r.stillHeld = held != nullptr;
        if (t == kFireAfter) r.iconAfterUse = demo_race_hud::ShownPickUpIcon();
        if (IVehicle* vehicle = UCOM::QueryInterface<IVehicle>(&car))
            r.warpSpeed = std::max(r.warpSpeed, vehicle->GetArcadeStatus().mWarpSpeedTimer);
        if (t < quick_race::Remote::kPressFrames || (t >= kTapGap && t < kTapGap + quick_race::Remote::kPressFrames))
            return "A";
    }
    return "";
}

void DriveOn(ISimable& car)
{
    RaceSeen& r = gRun;
    std::string more = r.pickUp ? PickUpDriving(car, *r.follower) : "";
    const CarOnGround seen = SeeCarOnGround(car);
    DriverCommand command = r.follower->Steer(seen);
    if (r.drive == Drive::kShifting) {
        const IEngine* engine = UCOM::QueryInterface<IEngine>(&car);
        const ITransmission* gearbox = UCOM::QueryInterface<ITransmission>(&car);
        const bool nearRedline = engine != nullptr && engine->GetRPM() >= kShiftAt * engine->GetRedline();
        if (gearbox != nullptr && nearRedline && gearbox->GetGear() < kLastGear &&
            r.frame - r.shiftPress > kShiftSeen)
            r.shiftPress = r.frame;
        if (r.frame - r.shiftPress < quick_race::Remote::kPressFrames) more = "A";
    } else if (r.drive == Drive::kLoop) {
        if (seen.speed > (*r.path)[r.follower->Nearest()].speed + kBrakeOver) {
            command.throttle = false;
            more = "1";
            ++r.brakeFrames;
        } else {
            command.throttle = true;
        }
    } else if (r.drive == Drive::kSlalom) {
        if (std::fabs(command.roll) >= kSlideRoll && seen.speed > kSlideSpeed && r.frame - r.brakeFrom > kBrakeGap)
            r.brakeFrom = r.frame;
        if (r.frame - r.brakeFrom < kBrakeTap) more = "1";
    }
    gRemote.Hold(quick_race::RemoteState(command, more));
}

// The message board's number, noted each time it changes while it shows.
void NoteClock()
{
    RaceSeen& r = gRun;
    const int seconds = demo_race_hud::BoardSeconds(demo_race_hud::PlayerHud());
    if (seconds < 0 || (!r.clockShown.empty() && r.clockShown.back() == seconds)) return;
    r.clockShown.push_back(seconds);
    r.clockFrame.push_back(r.frame);
}

// After each frame: the clock while racing; the gears and the slides up
// to the finish line, after which the car is no longer the player's to drive.
void AfterFrame()
{
    RaceSeen& r = gRun;
    if (r.goFrame >= 0 && r.end.results < 0) NoteClock();
    if (ISimable* car = PlayerCar(); car != nullptr && r.homeFrame < 0 && !PlayerHome()) {
        NoteGear(*car);
        const ISuspension* suspension = UCOM::QueryInterface<ISuspension>(car);
        if (r.goFrame >= 0 && suspension != nullptr && suspension->IsPowersliding()) ++r.slidingFrames;
    }
}

void Frame()
{
    RaceSeen& r = gRun;
    quick_race::NoteGo(r);
    // In an elimination race, looked for after the player is home too:
    // left alone, he is the one out.
    if (r.goFrame >= 0 && r.firstOutFrame < 0 && GRaceStatus::fObj != nullptr && Eliminated() > 0)
        r.firstOutFrame = r.frame;
    static const quick_race::RaceHooks hooks{[](ISimable& car) {
                                                 if (gRun.follower != nullptr) DriveOn(car);
                                             },
                                             NoteHome, AfterFrame};
    quick_race::DriveRaceFrame(r, gRemote, hooks);
}

bool Done() { return quick_race::RaceSettled(gRun); }

// One suite for each event, each run in a process of its own (the save
// library keeps its cards from one start of the game to the next in a
// process), the event its case of the table.
template <int kCase> class EventRun : public testing::Test {
protected:
    void SetUp() override
    {
        gRun = RaceSeen();
        gRemote = quick_race::Remote(&gRun.frame);
        mRoot = fs::path(testing::TempDir()) / ("quick_race_types_" + std::to_string(getpid()));
        gRun.drive = kCases[kCase].drive;
        gRun.pages = kCases[kCase].pages;
        gRun.pickUp = kCases[kCase].pickUp;
        if (gRun.drive == Drive::kSlalom) mFollower = PathFollower(SlalomPath());
        if (gRun.drive == Drive::kLoop) {
            mFollower = PathFollower(mLoop);
            gRun.path = &mLoop;
        }
        gRun.follower = gRun.drive != Drive::kAlone ? &mFollower : nullptr;
        // The road to the event, beside the folder the run starts afresh.
        const fs::path menus = mRoot.string() + "_menus.txt";
        std::ofstream(menus) << quick_race::MenusToEvent(kCases[kCase].downs);
        const bool played =
            quick_race::PlayInThisProcess(mRoot, menus.string(), Frame, Done, kMaxFrames, &gRun.frame, &gRun.reports);
        fs::remove(menus);
        ASSERT_TRUE(played) << "the disc or the host could not be set up";
        mRoad = ReadRoad(gRun.reports);
    }
    void TearDown() override
    {
        MainShutdown();
        fs::remove_all(mRoot);
    }

    void Check() const;

    fs::path mRoot;
    std::vector<RoadEvent> mRoad;
    PathFollower mFollower{quick_race::StraightPath(kGridX, kPastFinishX, kDriveZ, kAskedSpeed)};
    // A lap and a half of the loop: the lap, and the road past its line.
    std::vector<PathSample> mLoop = demo_loop::LoopPath(2, kLoopInside, kAskedSpeed, kCornerSpeed, kBrakeRun);
};

// Every event runs from the track screen through its race and results back
// to the main menu, as the harbour sprint does, and races as its own kind.
template <int kCase> void EventRun<kCase>::Check() const
{
    const Case& c = kCases[kCase];
    EXPECT_EQ(gRun.type, c.type) << "the event the list's place starts";
    EXPECT_EQ(gRun.racers, c.racers);
    ASSERT_GE(gRun.goFrame, 0) << "no GO";
    ASSERT_GE(gRun.homeFrame, 0) << "the car never got home, nor did the results come";
    if (c.drive != Drive::kAlone && c.type != GRace::kRaceType_TimedCircuit && gRun.timeLimit > 0.0f) {
        EXPECT_GT(gRun.remaining, 0.0f) << "home within the clock";
    }
    ASSERT_GE(gRun.end.results, 0) << "no results";
    EXPECT_EQ(gRun.presses, c.pages) << "a press for each page";
    quick_race::ExpectRaceAndBackToTheMainMenu(mRoad, gRun.frame);
    EXPECT_EQ(gRun.reports.find("Assertion"), std::string::npos);
    EXPECT_EQ(gRun.reports.find("INVALID ROAD NAV"), std::string::npos);
    EXPECT_EQ(MissingTexts(gRun.reports), std::vector<std::string>{});

    switch (c.type) {
    case GRace::kRaceType_SpeedTrap:
        // Both traps took the player's speed, faster at the second, further
        // down the straight; the rivals' crossings are taken too.
        EXPECT_EQ(gRun.trapsCrossed, 2);
        EXPECT_GT(gRun.trapSpeed[0], 20.0f) << "m/s at the first trap";
        EXPECT_GT(gRun.trapSpeed[1], gRun.trapSpeed[0]);
        EXPECT_GT(gRun.rivalTrapSpeed, 0.0f);
        break;
    case GRace::kRaceType_TimeAttack:
        // Alone on the road, timed for the targets' medal, home within the
        // gold target; left alone, it ends on its clock, not home.
        EXPECT_GT(gRun.targetGold, 0.0f);
        if ((c.drive != Drive::kAlone)) {
            EXPECT_TRUE(gRun.home);
            EXPECT_GT(gRun.raceTime, 0.0f);
            EXPECT_LT(gRun.raceTime, gRun.targetGold);
        } else {
            EXPECT_FALSE(gRun.home);
            EXPECT_NEAR(gRun.end.results - gRun.goFrame, gRun.timeLimit * 60, 90) << "the results at the clock's end";
        }
        break;
    case GRace::kRaceType_EliminationRace:
        // Every eight seconds the last racer goes out, until the player is
        // the one left.
        // (The last round's loser is scored, not put out: the race ends.)
        // The rivals race the loop's road from GO, whether the player
        // drives or not.
        if (c.drive == Drive::kAlone) {
            // The player standing on the grid is the first round's last:
            // his race ends there, with the results.
            EXPECT_NEAR(gRun.end.results - gRun.goFrame, 8 * 60, 30) << "the results at the first round's end";
        } else {
            EXPECT_NEAR(gRun.firstOutFrame - gRun.goFrame, 8.5 * 60, 10) << "a round, and the half second it fades";
        }
        EXPECT_GT(gRun.slowestRival, 60.0f) << "metres along the loop's road before going out";
        if (c.drive != Drive::kAlone) {
            EXPECT_EQ(gRun.out, 2);
            EXPECT_FALSE(gRun.playerOut);
        }
        break;
    case GRace::kRaceType_Drag:
        // The gears go up only as the driver shifts them: three presses
        // from first to fourth, and there the car runs at its redline.
        EXPECT_TRUE(gRun.home);
        EXPECT_EQ(gRun.pressedShifts, 3);
        EXPECT_EQ(gRun.unpressedShifts, 0) << "a gear the car took by itself";
        EXPECT_EQ(gRun.topGear, kLastGear);
        EXPECT_GT(gRun.redlineFrames, 60) << "held at the redline in fourth";
        break;
    case GRace::kRaceType_DriftChallenge:
        // The slides scored: the challenge's points are the drift's.
        EXPECT_TRUE(gRun.home);
        EXPECT_GT(gRun.slidingFrames, 60);
        EXPECT_GT(gRun.driftPoints, 0.0f);
        break;
    case GRace::kRaceType_TeamRace:
        // Two against two, the player's team first; with all four home the
        // two teams share the table's 10, 6, 3 and 1 points.
        EXPECT_EQ(gRun.playerTeam, GTeamRace::TEAM_ONE);
        EXPECT_EQ(gRun.teamMembers[0], 2);
        EXPECT_EQ(gRun.teamMembers[1], 2);
        EXPECT_FLOAT_EQ(gRun.teamScore[0] + gRun.teamScore[1], 20.0f);
        EXPECT_GE(gRun.teamScore[0], 10.0f) << "the winner's team has the winner's 10";
        break;
    case GRace::kRaceType_TimedCircuit:
        // No line ends it: the clock does, every racer finished where he
        // is, the player, driven furthest, first. The rivals race the
        // loop's road from GO, whether the player drives or not; left alone,
        // the player's place is not looked at (see the elimination race).
        EXPECT_NEAR(gRun.end.results - gRun.goFrame, gRun.timeLimit * 60, 90) << "the results at the clock's end";
        EXPECT_TRUE(gRun.allFinished);
        EXPECT_TRUE(gRun.placedByDistance);
        if (c.drive != Drive::kAlone) {
            EXPECT_EQ(gRun.playerPlace, 1);
        }
        EXPECT_GT(gRun.slowestRival, 300.0f) << "metres along the road in the race's 20 s";
        // Its clock is the message board's: a second down each second, in
        // step with the race's clock, to the last second. The board is the
        // missed launch's for its first two and a half seconds.
        ASSERT_FALSE(gRun.clockShown.empty()) << "no clock on the HUD";
        EXPECT_GE(gRun.clockShown.front(), static_cast<int>(gRun.timeLimit) - 3);
        EXPECT_LE(gRun.clockShown.back(), 1);
        for (size_t i = 0; i < gRun.clockShown.size(); ++i) {
            const int elapsed = static_cast<int>(gRun.timeLimit) - gRun.clockShown[i];
            EXPECT_NEAR(gRun.clockFrame[i] - gRun.goFrame, elapsed * 60, 3) << gRun.clockShown[i] << " s left";
            if (i > 0) {
                EXPECT_EQ(gRun.clockShown[i], gRun.clockShown[i - 1] - 1);
            }
        }
        break;
    case GRace::kRaceType_Circuit:
        // Round the loop to the line, the lap counted, the corners braked for.
        EXPECT_TRUE(gRun.home);
        EXPECT_EQ(gRun.laps, 1);
        EXPECT_EQ(gRun.lapsDone, gRun.laps);
        EXPECT_GT(gRun.brakeFrames, 0);
        break;
    default: break;
    }
    if (c.pickUp) {
        // The box lay on the road from GO, the player gathered it on its
        // line and fired it: a warp speed, gone from his hands.
        EXPECT_GE(gRun.boxFrame, gRun.goFrame);
        ASSERT_GE(gRun.gatheredFrame, 0) << "the box never gathered";
        EXPECT_EQ(gRun.pickUpType, ePickUpType_WarpSpeed);
        EXPECT_EQ(gRun.iconHeld, ePickUpType_WarpSpeed) << "the held warp speed's icon on the HUD";
        ASSERT_GE(gRun.firedFrame, 0);
        EXPECT_FALSE(gRun.stillHeld) << "A twice quickly fires it";
        EXPECT_GT(gRun.warpSpeed, 0.0f) << "its warp speed ran";
        EXPECT_EQ(gRun.iconAfterUse, -2) << "the icon leaves once it is used";
    }
}

using QuickRaceSpeedTrap = EventRun<0>;
using QuickRaceTimeAttack = EventRun<1>;
using QuickRaceElimination = EventRun<2>;
using QuickRaceTimeAttackLeftAlone = EventRun<3>;
using QuickRaceDrag = EventRun<4>;
using QuickRaceDriftChallenge = EventRun<5>;
using QuickRaceTeamRace = EventRun<6>;
using QuickRaceTimedCircuit = EventRun<7>;
using QuickRaceCircuit = EventRun<8>;
using QuickRaceTimedCircuitLeftAlone = EventRun<9>;
using QuickRaceEliminationLeftAlone = EventRun<10>;

TEST_F(QuickRaceSpeedTrap, RunsFromTheTrackScreenThroughItsResultsBackToTheMainMenu) { Check(); }
TEST_F(QuickRaceTimeAttack, RunsFromTheTrackScreenThroughItsResultsBackToTheMainMenu) { Check(); }
TEST_F(QuickRaceElimination, RunsFromTheTrackScreenThroughItsResultsBackToTheMainMenu) { Check(); }
TEST_F(QuickRaceTimeAttackLeftAlone, RunsFromTheTrackScreenThroughItsResultsBackToTheMainMenu) { Check(); }
TEST_F(QuickRaceDrag, RunsFromTheTrackScreenThroughItsResultsBackToTheMainMenu) { Check(); }
TEST_F(QuickRaceDriftChallenge, RunsFromTheTrackScreenThroughItsResultsBackToTheMainMenu) { Check(); }
TEST_F(QuickRaceTeamRace, RunsFromTheTrackScreenThroughItsResultsBackToTheMainMenu) { Check(); }
TEST_F(QuickRaceTimedCircuit, RunsFromTheTrackScreenThroughItsResultsBackToTheMainMenu) { Check(); }
TEST_F(QuickRaceCircuit, RunsFromTheTrackScreenThroughItsResultsBackToTheMainMenu) { Check(); }
TEST_F(QuickRaceTimedCircuitLeftAlone, RunsFromTheTrackScreenThroughItsResultsBackToTheMainMenu) { Check(); }
TEST_F(QuickRaceEliminationLeftAlone, RunsFromTheTrackScreenThroughItsResultsBackToTheMainMenu) { Check(); }

}  // namespace quick_race_types
