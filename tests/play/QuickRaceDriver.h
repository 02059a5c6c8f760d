// A player at the remote in a race played in this process, as zyl
// --virtual-clock --no-draw plays it: what the player sees of their car (its
// place on the ground, its race) and the remote held sideways in the wheel,
// set through the input host for the frames to come.
#pragma once

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <functional>
#include <string>

#include "frontend/cFEng.h"
#include "gameplay/GRaceStatus.h"
#include "gameplay/GRacerInfo.h"
#include "host/ax/AXHost.h"
#include "host/input/InputHost.h"
#include "host/main/HostRun.h"
#include "host/os/OSReport.h"
#include "lib/CarOnGroundSeen.h"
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

// The menus as fe-to-race.txt presses them up to the track screen, which
// comes up before frame 2280, where that script takes its first event; from
// there DOWN `downs` times, a second apart, down its list, then A.
inline std::string MenusToEvent(int downs)
{
    constexpr long kListFrame = 2280, kListStep = 30;
    std::string script = ScriptUntil(MenusScript(), kListFrame - 1);
    script += "# The track screen: down to the event, A starts it.\n";
    long at = kListFrame;
    for (int i = 0; i < downs; ++i, at += kListStep)
        script += std::to_string(at) + " remote0 buttons=DOWN\n" + std::to_string(at + 2) + " remote0\n";
    return script + std::to_string(at) + " remote0 buttons=A\n" + std::to_string(at + 2) + " remote0\n";
}

// What a closed-loop race keeps of its road, frame by frame.
struct DrivenRace {
    long frame = 0, goFrame = -1;
    long homeFrame = -1;  // the car home, or the results come first
    bool home = false;    // over the finish line
    RaceEnd end;
    int pages = 2;  // the results' pages, each pressed on with A
    int presses = 0;
};

// How a test takes part in its race's frames; each may be left empty.
struct RaceHooks {
    std::function<void(ISimable&)> drive;  // the player's car, each frame from GO until home
    std::function<void()> home;            // in the frame the car is home, or the results came
    std::function<void()> after;           // after each frame the game ran
};

// A on each results page a second apart; the front end back for five
// seconds ends the run.
constexpr long kResultsPressAfter = 60, kFrontEndSettles = 300;

inline void NoteGo(DrivenRace& r)
{
    if (r.goFrame < 0 && InRaceState("racing")) r.goFrame = r.frame;
}

// One frame of the race: GO noted; from GO until the car is home (or the
// results come first, in a race that ends without it) `drive` steers it,
// then the remote is let go; the results paged through; the game's frame,
// the road's log, `after` and the end noted.
inline void DriveRaceFrame(DrivenRace& r, Remote& remote, const RaceHooks& hooks)
{
    NoteGo(r);
    if (r.goFrame >= 0 && r.homeFrame < 0) {
        if (PlayerHome() || r.end.results >= 0) {
            r.homeFrame = r.frame;
            r.home = PlayerHome();
            if (hooks.home) hooks.home();
            remote.Hold("remote0");
        } else if (ISimable* car = PlayerCar(); car != nullptr && hooks.drive) {
            hooks.drive(*car);
        }
    }
    if (r.end.results >= 0 && r.end.frontEnd < 0 && r.presses < r.pages &&
        r.frame == r.end.results + kResultsPressAfter * (r.presses + 1)) {
        remote.Press("A");
        ++r.presses;
    }
    MainRunFrame();
    RoadLogAfterFrame();
    if (hooks.after) hooks.after();
    r.end.Note(r.frame);
    ++r.frame;
}

inline bool RaceSettled(const DrivenRace& r) { return r.end.Settled(r.frame, kFrontEndSettles); }

// The throttle held and the car steered along `follower`'s road by its place
// on it, `more` held with them.
inline void Follow(Remote& remote, PathFollower& follower, ISimable& car, const std::string& more = "")
{
    remote.Hold(RemoteState(follower.Steer(SeeCarOnGround(car)), more));
}

// The race's mix written to the WAV file `path` from this frame on; `*start`
// the sound frame it starts at, from which MixSample counts.
inline void RecordMix(const std::string& path, unsigned long long* start)
{
    std::string error;
    ASSERT_TRUE(AXHostOpenWav(path, &error)) << error;
    AXHostSetTiming(AX_HOST_REAL_TIME);
    *start = AXHostFramesRun();
}
inline long MixSample(unsigned long long start)
{
    constexpr unsigned kSamplesPerSoundFrame = 96;
    return long(AXHostFramesRun() - start) * kSamplesPerSoundFrame;
}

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
