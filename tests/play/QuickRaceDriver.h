// A player at the remote in a race played in this process, as zyl
// --virtual-clock --no-draw plays it: what the player sees of their car (its
// place on the ground, its race) and the remote held sideways in the wheel,
// set through the input host for the frames to come.
#pragma once

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <string>

#include "frontend/cFEng.h"
#include "gameplay/GRaceStatus.h"
#include "gameplay/GRacerInfo.h"
#include "host/input/InputHost.h"
#include "host/main/HostRun.h"
#include "host/os/OSReport.h"
#include "lib/DemoDisc.h"
#include "lib/PathFollower.h"
#include "main/GameFlowManager.h"
#include "main/RoadLog.h"
#include "main/Startup.h"
#include "sim/interfaces/ISimable.h"
#include "sim/interfaces/IVehicle.h"
#include "support/GameStartUp.h"
#include "support/TestGameplayManager.h"
#include "tests/play/QuickRacePlay.h"
#include "tests/race/HeadlessDemoRace.h"

namespace quick_race {

inline bool InRaceState(const char* name)
{
    const char* state = CurrentRaceStateName();
    return state != nullptr && std::strcmp(state, name) == 0;
}

inline ISimable* PlayerCar()
{
    for (IVehicle* car : IVehicle::GetList(VEHICLE_PLAYERS)) return car->GetSimable();
    return nullptr;
}

inline GRacerInfo* PlayerInfo()
{
    ISimable* car = PlayerCar();
    return car != nullptr && GRaceStatus::fObj != nullptr ? GRaceStatus::fObj->GetRacerInfo(car) : nullptr;
}

inline bool PlayerHome()
{
    const GRacerInfo* info = PlayerInfo();
    return info != nullptr && info->IsFinishReason(kFinishReason_CrossedFinish);
}

// Remote 0 as the player holds it, from the frame after `*frame` on: each
// state holds until the next; a press lasts `kPressFrames` frames.
class Remote {
public:
    static constexpr long kPressFrames = 2;

    explicit Remote(const long* frame) : mFrame(frame) {}

    // "remote0 ..." from the next frame on; nothing when it is held already.
    void Hold(const std::string& state)
    {
        if (state == mHeld) return;
        Load(std::to_string(*mFrame + 1) + " " + state + "\n");
        mHeld = state;
    }
    // `buttons` pressed alone and let go, then the remote left as it was.
    void Press(const char* buttons)
    {
        Load(std::to_string(*mFrame + 1) + " remote0 buttons=" + buttons + "\n" +
             std::to_string(*mFrame + 1 + kPressFrames) + " " + (mHeld.empty() ? "remote0" : mHeld) + "\n");
    }

private:
    void Load(const std::string& lines) { ASSERT_TRUE(InputHostLoadScriptText(lines.c_str(), "player")) << lines; }

    const long* mFrame;
    std::string mHeld;
};

// The remote for a driver's command: button 2 for the throttle, `more` held
// with it ("1" the brake, say), rolled to steer.
inline std::string RemoteState(const DriverCommand& c, const std::string& more = "")
{
    std::string buttons = c.throttle ? "2" : "";
    if (!more.empty()) buttons += (buttons.empty() ? "" : "|") + more;
    std::string state = "remote0";
    if (!buttons.empty()) state += " buttons=" + buttons;
    if (c.roll != 0.0f) state += " acc=" + std::to_string(c.roll) + ",-1,0";
    return state;
}

// When the results came and then the front end, noted after each frame.
struct RaceEnd {
    long results = -1, frontEnd = -1;

    // After frame `frame`; true in the frame the results came.
    bool Note(long frame)
    {
        const bool came = results < 0 && cFEng::Get() != nullptr && cFEng::Get()->IsPackagePushed(kResults);
        if (came) results = frame;
        if (results >= 0 && frontEnd < 0 && TheGameFlowManager.GetState() == GAMEFLOW_STATE_IN_FRONTEND) frontEnd = frame;
        return came;
    }
    // The front end has been back for more than `frames` frames at `frame`.
    bool Settled(long frame, long frames) const { return frontEnd >= 0 && frame > frontEnd + frames; }
};

// The game played in this process from power-on, as zyl --virtual-clock
// --no-draw plays it, on the demo disc built under `root` and an empty save
// folder: the input script at `menus` first, then each frame run by `frame`
// (which runs MainRunFrame and RoadLogAfterFrame, counting `*frameCounter`)
// until `done` holds or `limit` frames have run; the run's reports (zyl's
// --verbose log) go into `*reports`. False when the disc or the host could
// not be set up.
inline bool PlayInThisProcess(const std::filesystem::path& root, const std::string& menus, void (*frame)(),
                              bool (*done)(), long limit, const long* frameCounter, std::string* reports)
{
    MakeWayForGameStartUp();  // start-up makes the game's own
    std::filesystem::remove_all(root);
    if (!BuildDemoDiscData(ZYL_DEMO_DATA_DIR, (root / "disc").string())) return false;
    std::string error;
    if (!PrepareUndrawnFrontEnd(root / "disc", root, menus, &error)) return false;
    static std::string* sReports = nullptr;
    sReports = reports;
    OSHostSetReportHook([](const char* text) { *sReports += text; });
    RoadLogStart(frameCounter);
    SkipFE = 0;
    MainStartup(0, nullptr);
    HostRunStats stats;
    HostRunFrames(frame, done, limit, &stats);
    OSHostSetReportHook(nullptr);
    return true;
}

}  // namespace quick_race
