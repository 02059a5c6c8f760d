// A two-player quick race, in this process as zyl --virtual-clock --no-draw
// runs it: power-on through the menus as fe-to-race.txt presses them, but
// DOWN to "2 Players" on the quick-race screen; at GO each player drives from
// his own remote (player 1 remote 0, player 2 remote 1), a driver for each
// over the input host holding the throttle and steering by his car's place
// on the road along his own side of the sprint's straight, until his car is
// home; then A on each page of the results a second after it shows.
//
// The screen splits top and bottom, each player's view following his own car
// with its own HUD, both players are home and the results list them both.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cmath>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "frontend/cFEng.h"
#include "gameplay/GRaceStatus.h"
#include "gameplay/GRacerInfo.h"
#include "host/input/InputHost.h"
#include "host/main/HostRun.h"
#include "lib/CarOnGroundSeen.h"
#include "lib/DemoDisc.h"
#include "lib/PathFollower.h"
#include "main/GameFlowManager.h"
#include "main/Startup.h"
#include "render/VideoOutput.h"
#include "render/View.h"
#include "sim/interfaces/IPlayer.h"
#include "sim/interfaces/ISimable.h"
#include "support/TestGameplayManager.h"
#include "tests/play/QuickRacePlay.h"
#include "tests/race/HeadlessDemoRace.h"
#include "world/WorldEffectConn.h"

namespace fs = std::filesystem;

namespace quick_race_two_players {

constexpr long kMaxFrames = 9000;
constexpr int kPlayers = 2;
// The sprint runs along the long straight's +x from the grid at 150 m to the
// finish at 800 m; each player keeps to his own side of the road, 5 m from
// its middle, clear of the rivals' lanes 1.75 m either side of it.
constexpr float kGridX = 150.0f, kPastFinishX = 1000.0f, kAskedSpeed = 100.0f;
constexpr float kDriveZ[kPlayers] = {5.0f, -5.0f};
constexpr long kPressAfter = 60, kPressFrames = 2;
constexpr long kFrontEndFrames = 120;

struct Player {
    ISimable* car = nullptr;
    PathFollower* follower = nullptr;
    std::string held;
    long homeFrame = -1;
    long racingFrames = 0, inOwnView = 0;  // frames raced, and of them frames his view showed his car
};

struct Run {
    long frame = 0;
    long goFrame = -1, resultsFrame = -1, frontEndFrame = -1;
    Player players[kPlayers];
    int localPlayers = 0;
    long racedFrames = 0, splitFrames = 0;  // racing frames, and of them those with the screen split top and bottom
    bool bothHudsPushed = false;
    std::vector<std::string> humansInResults;
    bool humansHome = false;
    int presses = 0;
};
Run gRun;

bool InState(const char* name)
{
    const char* state = RaceActivityState();
    return state != nullptr && std::strcmp(state, name) == 0;
}

// The local players in the order of their views.
void FindPlayers()
{
    Run& r = gRun;
    r.localPlayers = 0;
    for (IPlayer* player : IPlayer::GetList(PLAYER_LOCAL)) {
        ++r.localPlayers;
        const int view = player->GetRenderPort();
        if (view >= 1 && view <= kPlayers) r.players[view - 1].car = player->GetSimable();
    }
}

std::string RemoteState(int remote, const DriverCommand& c)
{
    std::string state = "remote" + std::to_string(remote);
    if (c.throttle) state += " buttons=2";
    if (c.roll != 0.0f) state += " acc=" + std::to_string(c.roll) + ",-1,0";
    return state;
}

// Both remotes as their players hold them, the next frame on (a script
// loaded replaces the one before, so each load holds both).
void Drive()
{
    Run& r = gRun;
    bool changed = false;
    for (int i = 0; i < kPlayers; ++i) {
        Player& p = r.players[i];
        if (p.car == nullptr) continue;
        const GRacerInfo* info = GRaceStatus::fObj != nullptr ? GRaceStatus::fObj->GetRacerInfo(p.car) : nullptr;
        if (p.homeFrame < 0 && info != nullptr && info->IsFinishReason(kFinishReason_CrossedFinish)) p.homeFrame = r.frame;
        const std::string state = p.homeFrame >= 0 ? "remote" + std::to_string(i)
                                                   : RemoteState(i, p.follower->Steer(SeeCarOnGround(*p.car)));
        changed |= state != p.held;
        p.held = state;
    }
    if (!changed) return;
    std::string lines;
    for (const Player& p : r.players)
        if (!p.held.empty()) lines += std::to_string(r.frame + 1) + " " + p.held + "\n";
    ASSERT_TRUE(InputHostLoadScriptText(lines.c_str(), "drivers"));
}

void Press()
{
    const std::string lines = std::to_string(gRun.frame + 1) + " remote0 buttons=A\n" +
                              std::to_string(gRun.frame + 1 + kPressFrames) + " remote0\n";
    ASSERT_TRUE(InputHostLoadScriptText(lines.c_str(), "results"));
    ++gRun.presses;
}

// The player's car in front of his own view's camera, inside its picture.
bool InOwnView(int i)
{
    const View* view = View::Get(i == 0 ? EVIEW_PLAYER1 : EVIEW_PLAYER2);
    const bVector3 at = WorldConn::ToRender(gRun.players[i].car->GetPosition());
    bVector3 screen;
    view->GetScreenPosition(&screen, &at, nullptr);
    return screen.x >= 0.0f && screen.x <= static_cast<float>(VideoOutput::efbSizeX()) && screen.z > 0.0f &&
           screen.z < 99800.0f;
}

void NoteResults()
{
    const GRaceStatus* race = GRaceStatus::fObj;
    if (race == nullptr) return;
    gRun.humansHome = true;
    for (int i = 0; i < race->mRacerCount; ++i) {
        const GRacerInfo& info = race->mRacerInfo[i];
        if (!info.GetIsHuman()) continue;
        gRun.humansInResults.push_back(info.GetName());
        gRun.humansHome &= info.IsFinishReason(kFinishReason_CrossedFinish);
    }
}

void Frame()
{
    Run& r = gRun;
    if (r.goFrame < 0 && InState("racing")) {
        r.goFrame = r.frame;
        FindPlayers();
    }
    if (r.goFrame >= 0 && r.resultsFrame < 0) Drive();
    if (r.resultsFrame >= 0 && r.frontEndFrame < 0 && r.presses < 2 &&
        r.frame == r.resultsFrame + kPressAfter * (r.presses + 1))
        Press();
    MainRunFrame();
    if (cFEng::Get() != nullptr && cFEng::Get()->IsPackagePushed("HUD_Player1.fng") &&
        cFEng::Get()->IsPackagePushed("HUD_Player2.fng"))
        r.bothHudsPushed = true;
    if (r.goFrame >= 0 && r.resultsFrame < 0 && InState("racing")) {
        ++r.racedFrames;
        if (ViewMode::GetCurrent() == EVIEWMODE_TWOH) ++r.splitFrames;
        for (int i = 0; i < kPlayers; ++i) {
            Player& p = r.players[i];
            if (p.car == nullptr || p.homeFrame >= 0) continue;
            ++p.racingFrames;
            if (InOwnView(i)) ++p.inOwnView;
        }
    }
    if (r.resultsFrame < 0 && cFEng::Get() != nullptr && cFEng::Get()->IsPackagePushed(quick_race::kResults)) {
        r.resultsFrame = r.frame;
        NoteResults();
    }
    if (r.resultsFrame >= 0 && r.frontEndFrame < 0 && TheGameFlowManager.GetState() == GAMEFLOW_STATE_IN_FRONTEND)
        r.frontEndFrame = r.frame;
    ++r.frame;
}

bool Done() { return gRun.frontEndFrame >= 0 && gRun.frame > gRun.frontEndFrame + kFrontEndFrames; }

// fe-to-race.txt with DOWN to "2 Players" before A on the quick-race screen.
std::string MenusForTwo()
{
    std::istringstream in(quick_race::ReadText(quick_race::MenusScript()));
    std::string out, line;
    while (std::getline(in, line)) {
        if (line.rfind("2160 ", 0) == 0) out += "2140 remote0 buttons=DOWN\n2142 remote0\n";
        out += line + "\n";
    }
    return out;
}

class QuickRaceTwoPlayers : public HeadlessGameSuite<QuickRaceTwoPlayers> {
protected:
    static void SetUpTestSuite()
    {
        MakeWayForGameStartUp();  // start-up makes the game's own
        sRoot = fs::path(testing::TempDir()) / ("quick_race_two_players_" + std::to_string(getpid()));
        fs::remove_all(sRoot);
        if (!BuildDemoDiscData(ZYL_DEMO_DATA_DIR, (sRoot / "disc").string())) return;
        std::ofstream(sRoot / "script.txt") << MenusForTwo();
        std::string error;
        if (!PrepareUndrawnFrontEnd(sRoot / "disc", sRoot, (sRoot / "script.txt").string(), &error)) return;
        static PathFollower first(quick_race::StraightPath(kGridX, kPastFinishX, kDriveZ[0], kAskedSpeed));
        static PathFollower second(quick_race::StraightPath(kGridX, kPastFinishX, kDriveZ[1], kAskedSpeed));
        gRun.players[0].follower = &first;
        gRun.players[1].follower = &second;
        SkipFE = 0;
        MainStartup(0, nullptr);
        HostRunStats stats;
        HostRunFrames(Frame, Done, kMaxFrames, &stats);
        sRan = true;
    }
};

TEST_F(QuickRaceTwoPlayers, EachPlayerDrivesHisOwnCarInHisOwnViewAndTheResultsListBoth)
{
    ASSERT_TRUE(sRan);
    const quick_race_two_players::Run& r = gRun;
    ASSERT_GE(r.goFrame, 0) << "the race never started";
    EXPECT_EQ(r.localPlayers, kPlayers);
    ASSERT_NE(r.players[0].car, nullptr);
    ASSERT_NE(r.players[1].car, nullptr);
    EXPECT_NE(r.players[0].car, r.players[1].car);
    EXPECT_TRUE(r.bothHudsPushed) << "each player has his own HUD";
    EXPECT_GT(r.racedFrames, 0);
    for (int i = 0; i < kPlayers; ++i) {
        const Player& p = r.players[i];
        EXPECT_GE(p.homeFrame, 0) << "player " << i + 1 << " never got home";
        EXPECT_GT(p.racingFrames, 0);
        EXPECT_EQ(p.inOwnView, p.racingFrames) << "player " << i + 1 << "'s view lost his car";
    }
    EXPECT_EQ(r.splitFrames, r.racedFrames) << "the screen is split top and bottom all race long";
    ASSERT_GE(r.resultsFrame, 0) << "no results";
    EXPECT_EQ(r.humansInResults.size(), static_cast<size_t>(kPlayers));
    EXPECT_TRUE(r.humansHome);
    EXPECT_GE(r.frontEndFrame, 0) << "the results never led back to the front end";
}

}  // namespace quick_race_two_players
