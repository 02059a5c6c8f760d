// A quick race of two to four players on one screen, in this process as zyl
// --virtual-clock --no-draw runs it: power-on through the menus as
// fe-to-race.txt presses them as far as the main menu's A, then DOWN to the
// player count and A; on the join screen the other players press A on their
// own remotes, in the plan's order, each taking the next seat; on the car
// screen each player moves his own marker to his car and takes it with A on
// his own remote; on the track screen DOWN to the plan's event and A. At GO
// a driver for each player over the input host holds his remote's throttle
// and steers by his car's place on the road along his own side of the
// sprint's straight until his car is home (or the clock ends the race); then
// A on each page of the results a second after it shows, back to the main
// menu.
//
// Every input the run loaded is kept, in frame order, as one input script:
// the same race played again by the game program as a child, to its end.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <vector>

#include "frontend/cFEng.h"
#include "gameplay/GRaceStatus.h"
#include "gameplay/GRacerInfo.h"
#include "host/input/InputHost.h"
#include "host/os/OSTime.h"
#include "lib/CarOnGroundSeen.h"
#include "lib/PathFollower.h"
#include "main/GameFlowManager.h"
#include "main/RoadLog.h"
#include "render/VideoOutput.h"
#include "render/View.h"
#include "sim/interfaces/IPlayer.h"
#include "sim/interfaces/ISimable.h"
#include "sim/interfaces/IVehicle.h"
#include "sound/SndCamera.h"
#include "tests/play/QuickRaceDriver.h"
#include "tests/race/DemoRaceHud.h"
#include "world/WorldEffectConn.h"

namespace split_race {

constexpr int kMaxPlayers = 4;
constexpr long kMaxFrames = 9000;
// The sprint runs along the long straight's +x from the grid at 150 m to the
// finish at 800 m; each player keeps to his own side of the road, clear of
// the rivals' lanes 1.75 m either side of its middle.
constexpr float kGridX = 150.0f, kPastFinishX = 1000.0f, kAskedSpeed = 100.0f;
constexpr float kDriveZ[kMaxPlayers] = {5.0f, -5.0f, 8.5f, -8.5f};
constexpr long kPressAfter = 60, kFrontEndFrames = 120;
// The menus: the main menu's A of fe-to-race.txt, then the presses below.
constexpr long kMainMenuA = 2102, kCountFrom = 2130, kJoinFrom = 2230, kGap = 30;
constexpr const char* kJoinScreen = "screens/QuickRace/Join";
constexpr const char* kCarScreen = "screens/QuickRace/CarSelect";
// The stable's cars in the car screen's rows: Kestrel 8 Custom, Kestrel 8, Hornet 5.
constexpr const char* kCars[] = {"mkestrel8", "mkestrel8", "mhornet5"};

struct Plan {
    int players;
    const char* joins[kMaxPlayers - 1];  // the remotes pressing A on the join screen, in order
    int carRows[kMaxPlayers];            // each player's row on the car screen
    EVIEWMODE mode;                      // how the screen splits
    const char* huds[kMaxPlayers];       // each player's HUD package
    int trackDowns = 0;                  // the event's place below the first on the track screen
};

struct Player {
    IPlayer* player = nullptr;
    ISimable* car = nullptr;
    PathFollower* follower = nullptr;
    std::string remote;  // the controller his seat took: a remote or a pad
    int port = -1;
    std::string vehicle;
    std::string held;
    long homeFrame = -1;
    double homeSeconds = 0.0;  // on the game's clock from the run's first frame
    long racingFrames = 0, inOwnView = 0;  // frames raced, and of them frames his view showed his car
    long heardAtCar = 0;                   // racing frames his sound camera stood at his car
    std::vector<int> clock;                // the whole seconds his HUD's message board showed, in turn
};

struct Run {
    const Plan* plan = nullptr;
    long frame = 0;
    long goFrame = -1;
    OSTime firstTime = 0;
    double goSeconds = 0.0;  // on the game's clock from the run's first frame
    quick_race::RaceEnd end;
    Player players[kMaxPlayers];
    int localPlayers = 0;
    long racedFrames = 0, splitFrames = 0;  // racing frames, and of them those split as the plan says
    bool allHudsPushed = false;
    std::vector<std::string> humansInResults;
    bool humansHome = false;
    int presses = 0;
    std::string reports;
    std::multimap<long, std::string> script;  // every input line the run loaded, by frame
};
inline Run gRun;

inline std::string Press(long frame, const std::string& remote, const char* button)
{
    return std::to_string(frame) + " " + remote + " buttons=" + button + "\n" + std::to_string(frame + 2) + " " +
           remote + "\n";
}

// The seat each remote takes: player 1 the remote he came with, the others in
// the order they joined.
inline std::string SeatRemote(const Plan& plan, int seat) { return seat == 0 ? "remote0" : plan.joins[seat - 1]; }

// fe-to-race.txt to the main menu's A, then the plan's presses.
inline std::string Menus(const Plan& plan)
{
    std::string s = quick_race::ScriptUntil(quick_race::MenusScript(), kMainMenuA);
    long f = kCountFrom;
    for (int i = 1; i < plan.players; ++i, f += 10) s += Press(f, "remote0", "DOWN");
    s += Press(f + 20, "remote0", "A");
    f = kJoinFrom;
    for (int i = 1; i < plan.players; ++i, f += kGap) s += Press(f, plan.joins[i - 1], "A");
    f += 2 * kGap;
    for (int p = 0; p < plan.players; ++p) {
        for (int row = 0; row < plan.carRows[p]; ++row, f += 10) s += Press(f, SeatRemote(plan, p), "DOWN");
        s += Press(f, SeatRemote(plan, p), "A");
        f += kGap;
    }
    f += 2 * kGap;
    for (int i = 0; i < plan.trackDowns; ++i, f += kGap) s += Press(f, "remote0", "DOWN");
    s += Press(f, "remote0", "A");
    return s;
}

// Keeps the script lines `lines` in the run's whole script.
inline void Keep(const std::string& lines)
{
    size_t at = 0;
    while (at < lines.size()) {
        const size_t end = lines.find('\n', at);
        const std::string line = lines.substr(at, end - at);
        if (!line.empty() && line[0] != '#') gRun.script.emplace(std::stol(line), line);
        at = end == std::string::npos ? lines.size() : end + 1;
    }
}

inline void Load(const std::string& lines, const char* name)
{
    ASSERT_TRUE(InputHostLoadScriptText(lines.c_str(), name)) << lines;
    Keep(lines);
}

// The local players in the order of their views, and the remote of each.
inline void FindPlayers()
{
    Run& r = gRun;
    r.localPlayers = 0;
    for (IPlayer* player : IPlayer::GetList(PLAYER_LOCAL)) {
        ++r.localPlayers;
        const int view = player->GetRenderPort();
        if (view < 1 || view > r.plan->players) continue;
        Player& p = r.players[view - 1];
        p.player = player;
        p.car = player->GetSimable();
        p.port = player->GetControllerPort();
        p.remote = p.port >= 4 && p.port <= 7    ? "remote" + std::to_string(p.port - 4)
                   : p.port >= 8 && p.port <= 11 ? "pad" + std::to_string(p.port - 8)
                                                 : "";
        if (IVehicle* vehicle = UCOM::QueryInterface<IVehicle>(p.car)) p.vehicle = vehicle->GetVehicleName();
    }
}

// A remote held sideways: button 2 the throttle, rolled to steer; a pad: R
// pressed right down the throttle, the stick leant as far as the remote
// would be rolled, to the same side (a remote rolled positive leans left).
inline std::string RemoteState(const std::string& remote, const DriverCommand& c)
{
    std::string state = remote;
    if (remote.rfind("pad", 0) == 0) {
        if (c.throttle) state += " buttons=R triggers=0,255";
        const int lean = static_cast<int>(std::clamp(c.roll, -1.0f, 1.0f) * -72.0f);
        if (lean != 0) state += " stick=" + std::to_string(lean) + ",0";
        return state;
    }
    if (c.throttle) state += " buttons=2";
    if (c.roll != 0.0f) state += " acc=" + std::to_string(c.roll) + ",-1,0";
    return state;
}

// The game's clock since the run's first frame, in seconds.
inline double Seconds() { return static_cast<double>(OSGetTime() - gRun.firstTime) / OS_TIMER_CLOCK; }

// Every player's remote as he holds it, the next frame on (a script loaded
// replaces the one before, so each load holds them all).
inline void Drive()
{
    Run& r = gRun;
    bool changed = false;
    for (int i = 0; i < r.plan->players; ++i) {
        Player& p = r.players[i];
        if (p.car == nullptr || p.remote.empty()) continue;
        const GRacerInfo* info = GRaceStatus::fObj != nullptr ? GRaceStatus::fObj->GetRacerInfo(p.car) : nullptr;
        if (p.homeFrame < 0 && info != nullptr && info->IsFinishReason(kFinishReason_CrossedFinish)) {
            p.homeFrame = r.frame;
            p.homeSeconds = Seconds();
        }
        const std::string state =
            p.homeFrame >= 0 ? p.remote : RemoteState(p.remote, p.follower->Steer(SeeCarOnGround(*p.car)));
        changed |= state != p.held;
        p.held = state;
    }
    if (!changed) return;
    std::string lines;
    for (const Player& p : r.players)
        if (!p.held.empty()) lines += std::to_string(r.frame + 1) + " " + p.held + "\n";
    Load(lines, "drivers");
}

// The player's car in front of his own view's camera, inside its picture.
inline bool InOwnView(int i)
{
    const View* view = View::Get(static_cast<EVIEW_ID>(EVIEW_PLAYER1 + i));
    const bVector3 at = WorldConn::ToRender(gRun.players[i].car->GetPosition());
    bVector3 screen;
    view->GetScreenPosition(&screen, &at, nullptr);
    return screen.x >= 0.0f && screen.x <= static_cast<float>(VideoOutput::efbSizeX()) && screen.z > 0.0f &&
           screen.z < 99800.0f;
}

// The player's sound camera stands at his own car (within a car's length).
inline bool HeardAtCar(int i)
{
    if (SndCamera::NumPlayers <= i) return false;
    const bVector3 at = WorldConn::ToRender(gRun.players[i].car->GetPosition());
    const bVector3& heard = SndCamera::m_v3WorldCarPos[i];
    const float dx = heard.x - at.x, dy = heard.y - at.y, dz = heard.z - at.z;
    return dx * dx + dy * dy + dz * dz < 25.0f;
}

inline void NoteResults()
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

inline void Frame()
{
    Run& r = gRun;
    const Plan& plan = *r.plan;
    if (r.frame == 0) r.firstTime = OSGetTime();
    if (r.goFrame < 0 && quick_race::InRaceState("racing")) {
        r.goFrame = r.frame;
        r.goSeconds = Seconds();
        FindPlayers();
    }
    if (r.goFrame >= 0 && r.end.results < 0) Drive();
    if (r.end.results >= 0 && r.end.frontEnd < 0 && r.presses < 2 &&
        r.frame == r.end.results + kPressAfter * (r.presses + 1)) {
        Load(Press(r.frame + 1, "remote0", "A"), "results");
        ++r.presses;
    }
    MainRunFrame();
    RoadLogAfterFrame();
    if (cFEng* feng = cFEng::Get(); feng != nullptr && !r.allHudsPushed) {
        bool all = true;
        for (int i = 0; i < plan.players; ++i) all &= feng->IsPackagePushed(plan.huds[i]);
        r.allHudsPushed = all;
    }
    if (r.goFrame >= 0 && r.end.results < 0 && quick_race::InRaceState("racing")) {
        ++r.racedFrames;
        if (ViewMode::GetCurrent() == plan.mode) ++r.splitFrames;
        for (int i = 0; i < plan.players; ++i) {
            Player& p = r.players[i];
            if (p.car == nullptr || p.homeFrame >= 0) continue;
            ++p.racingFrames;
            if (InOwnView(i)) ++p.inOwnView;
            if (HeardAtCar(i)) ++p.heardAtCar;
            const int seconds = demo_race_hud::BoardSeconds(dynamic_cast<const FEngHud*>(p.player->GetHud()));
            if (seconds >= 0 && (p.clock.empty() || p.clock.back() != seconds)) p.clock.push_back(seconds);
        }
    }
    if (r.end.Note(r.frame)) NoteResults();
    ++r.frame;
}

inline bool Done() { return gRun.end.Settled(gRun.frame, kFrontEndFrames); }

// The whole run as one input script.
inline std::string RecordedScript()
{
    std::string s;
    for (const auto& [frame, line] : gRun.script) s += line + "\n";
    return s;
}

// Plays `plan` in this process under `root`; false when the disc or the host
// could not be set up.
inline bool Play(const Plan& plan, const std::filesystem::path& root)
{
    // Each race of the process starts from a run and followers of its own:
    // the last one's frames, players, script and places on the road would
    // otherwise carry into it.
    PathFollower followers[kMaxPlayers] = {
        PathFollower(quick_race::StraightPath(kGridX, kPastFinishX, kDriveZ[0], kAskedSpeed)),
        PathFollower(quick_race::StraightPath(kGridX, kPastFinishX, kDriveZ[1], kAskedSpeed)),
        PathFollower(quick_race::StraightPath(kGridX, kPastFinishX, kDriveZ[2], kAskedSpeed)),
        PathFollower(quick_race::StraightPath(kGridX, kPastFinishX, kDriveZ[3], kAskedSpeed))};
    gRun = Run{};
    gRun.plan = &plan;
    for (int i = 0; i < kMaxPlayers; ++i) gRun.players[i].follower = &followers[i];
    const std::string menus = Menus(plan);
    Keep(menus);
    const std::filesystem::path file = root.string() + "_menus.txt";
    std::ofstream(file) << menus;
    const bool played = quick_race::PlayInThisProcess(root, file.string(), Frame, Done, kMaxFrames, &gRun.frame,
                                                      &gRun.reports);
    std::filesystem::remove(file);
    for (Player& p : gRun.players) p.follower = nullptr;  // they were this race's
    return played;
}

// The road of a split-screen race from the quick race's screens to the main menu.
inline std::vector<std::string> Road()
{
    std::vector<std::string> road = {std::string("screen ") + kJoinScreen, std::string("screen ") + kCarScreen};
    for (const std::string& step : quick_race::RaceAndBack()) road.push_back(step);
    return road;
}

// What every split-screen race shows: each player in his own seat and car,
// in his own view with his own HUD and sound camera, all home and in the results.
inline void ExpectEveryPlayerRaced()
{
    const Run& r = gRun;
    const Plan& plan = *r.plan;
    ASSERT_GE(r.goFrame, 0) << "the race never started";
    EXPECT_EQ(r.localPlayers, plan.players);
    EXPECT_TRUE(r.allHudsPushed) << "each player has his own HUD";
    EXPECT_GT(r.racedFrames, 0);
    EXPECT_EQ(r.splitFrames, r.racedFrames) << "the screen is split as the player count asks all race long";
    for (int i = 0; i < plan.players; ++i) {
        const Player& p = r.players[i];
        SCOPED_TRACE("player " + std::to_string(i + 1));
        ASSERT_NE(p.car, nullptr);
        for (int j = 0; j < i; ++j) EXPECT_NE(p.car, r.players[j].car);
        EXPECT_EQ(p.remote, SeatRemote(plan, i)) << "the seat he joined";
        EXPECT_EQ(p.vehicle, kCars[plan.carRows[i]]) << "the car he took";
        EXPECT_GE(p.homeFrame, 0) << "never got home";
        EXPECT_GT(p.racingFrames, 0);
        EXPECT_EQ(p.inOwnView, p.racingFrames) << "his view lost his car";
        EXPECT_EQ(p.heardAtCar, p.racingFrames) << "his sound camera left his car";
    }
    ASSERT_GE(r.end.results, 0) << "no results";
    EXPECT_EQ(r.humansInResults.size(), static_cast<size_t>(plan.players));
    EXPECT_TRUE(r.humansHome);
    EXPECT_EQ(r.presses, 2) << "a press for each page";
}

}  // namespace split_race
