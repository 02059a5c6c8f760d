// A player at the remote in a race played in this process, as zyl
// --virtual-clock --no-draw plays it: what the player sees of their car (its
// place on the ground, its race) and the remote held sideways in the wheel,
// set through the input host for the frames to come.
#pragma once

#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "gameplay/GRaceStatus.h"
#include "gameplay/GRacerInfo.h"
#include "host/input/InputHost.h"
#include "lib/PathFollower.h"
#include "main/RoadLog.h"
#include "sim/interfaces/ISimable.h"
#include "sim/interfaces/IVehicle.h"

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

}  // namespace quick_race
