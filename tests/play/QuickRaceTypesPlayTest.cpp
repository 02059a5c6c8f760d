// The quick race's events of each kind, played in this process as zyl
// --virtual-clock --no-draw plays them: power-on through the menus as
// fe-to-race.txt presses them, down the track screen's list to the event,
// A; at GO a driver holds the throttle and steers along the harbour
// straight by the car's place on the road until the car is home, then A on
// each results page a second after it shows, back to the main menu. Each
// event's own rule is looked at while it runs: a speed trap takes the
// crossing speeds, a time attack is timed against its targets and ends on
// its clock when the car is left standing, an elimination race puts its
// last racer out each round.
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "gameplay/GRaceParameters.h"
#include "gameplay/GRaceStatus.h"
#include "gameplay/GRacerInfo.h"
#include "lib/CarOnGroundSeen.h"
#include "tests/play/QuickRaceDriver.h"

namespace fs = std::filesystem;
using namespace demo_game;

namespace quick_race_types {

// The track screen comes up before frame 2280, where fe-to-race.txt takes
// its first item: DOWN a second apart from there, then A.
constexpr long kListFrame = 2280, kListStep = 30;
constexpr float kGridX = 150.0f, kPastFinishX = 1000.0f, kDriveZ = 5.0f, kAskedSpeed = 100.0f;
constexpr long kPressAfter = 60, kFrontEndFrames = 300, kMaxFrames = 2280 + 90 * 60 + 1200;

struct Case {
    const char* name;
    int downs;  // the event's place below the first in the track screen's list
    GRace::Type type;
    int racers;
    bool drives = true;  // or the remote is left alone after GO
};

const Case kCases[] = {
    {"SpeedTrap", 1, GRace::kRaceType_SpeedTrap, 4},
    {"TimeAttack", 2, GRace::kRaceType_TimeAttack, 1},
    {"Elimination", 3, GRace::kRaceType_EliminationRace, 4},
    {"TimeAttackLeftAlone", 2, GRace::kRaceType_TimeAttack, 1, false},
};

// What a run saw of its race.
struct RaceSeen {
    long frame = 0;
    long goFrame = -1, homeFrame = -1;
    quick_race::RaceEnd end;
    PathFollower* follower = nullptr;  // none: the remote is left alone
    int presses = 0;
    bool home = false;  // over the finish line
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
    for (int i = 0; i < race.mRacerCount; ++i)
        if (&race.mRacerInfo[i] != &player)
            gRun.rivalTrapSpeed = std::max(gRun.rivalTrapSpeed, race.mRacerInfo[i].mSpeedTrapSpeed[0]);
}

void Frame()
{
    RaceSeen& r = gRun;
    if (r.goFrame < 0 && InRaceState("racing")) r.goFrame = r.frame;
    // Home over the line, or, in an elimination race, the last one left
    // when the results come.
    if (r.goFrame >= 0 && r.homeFrame < 0) {
        if (r.firstOutFrame < 0 && GRaceStatus::fObj != nullptr && Eliminated() > 0) r.firstOutFrame = r.frame;
        if (PlayerHome() || r.end.results >= 0) {
            r.homeFrame = r.frame;
            NoteHome();
            gRemote.Hold("remote0");
        } else if (ISimable* car = PlayerCar(); car != nullptr && r.follower != nullptr) {
            gRemote.Hold(quick_race::RemoteState(r.follower->Steer(SeeCarOnGround(*car))));
        }
    }
    if (r.end.results >= 0 && r.end.frontEnd < 0 && r.presses < 2 &&
        r.frame == r.end.results + kPressAfter * (r.presses + 1)) {
        gRemote.Press("A");
        ++r.presses;
    }
    MainRunFrame();
    RoadLogAfterFrame();
    r.end.Note(r.frame);
    ++r.frame;
}

bool Done() { return gRun.end.Settled(gRun.frame, kFrontEndFrames); }

// The menus as fe-to-race.txt presses them up to the track screen, then
// DOWN `downs` times and A.
std::string MenusTo(int downs)
{
    std::string script = quick_race::ScriptUntil(quick_race::MenusScript(), kListFrame - 1);
    script += "# The track screen: down to the event, A starts it.\n";
    long at = kListFrame;
    for (int i = 0; i < downs; ++i, at += kListStep)
        script += std::to_string(at) + " remote0 buttons=DOWN\n" + std::to_string(at + 2) + " remote0\n";
    return script + std::to_string(at) + " remote0 buttons=A\n" + std::to_string(at + 2) + " remote0\n";
}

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
        gRun.follower = kCases[kCase].drives ? &mFollower : nullptr;
        // The road to the event, beside the folder the run starts afresh.
        const fs::path menus = mRoot.string() + "_menus.txt";
        std::ofstream(menus) << MenusTo(kCases[kCase].downs);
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
    if (c.drives && gRun.timeLimit > 0.0f) {
        EXPECT_GT(gRun.remaining, 0.0f) << "home within the clock";
    }
    ASSERT_GE(gRun.end.results, 0) << "no results";
    EXPECT_EQ(gRun.presses, 2) << "a press for each page";
    quick_race::ExpectRaceAndBackToTheMainMenu(mRoad, gRun.frame);
    EXPECT_EQ(gRun.reports.find("Assertion"), std::string::npos);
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
        if (c.drives) {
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
        EXPECT_NEAR(gRun.firstOutFrame - gRun.goFrame, 8.5 * 60, 10) << "a round, and the half second it fades";
        EXPECT_EQ(gRun.out, 2);
        EXPECT_FALSE(gRun.playerOut);
        break;
    default: break;
    }
}

using QuickRaceSpeedTrap = EventRun<0>;
using QuickRaceTimeAttack = EventRun<1>;
using QuickRaceElimination = EventRun<2>;
using QuickRaceTimeAttackLeftAlone = EventRun<3>;

TEST_F(QuickRaceSpeedTrap, RunsFromTheTrackScreenThroughItsResultsBackToTheMainMenu) { Check(); }
TEST_F(QuickRaceTimeAttack, RunsFromTheTrackScreenThroughItsResultsBackToTheMainMenu) { Check(); }
TEST_F(QuickRaceElimination, RunsFromTheTrackScreenThroughItsResultsBackToTheMainMenu) { Check(); }
TEST_F(QuickRaceTimeAttackLeftAlone, RunsFromTheTrackScreenThroughItsResultsBackToTheMainMenu) { Check(); }

}  // namespace quick_race_types
