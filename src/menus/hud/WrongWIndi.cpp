// The wrong-way warning and its reset prompt.
#include "menus/hud/WrongWIndi.h"

#include "core/hash/bStringHash.h"
#include "frontend/FEManager.h"
#include "menus/hud/HudHelpers.h"
#include "menus/hud/HudTypes.h"

namespace {
// Drives the wrong-way warning from a flag that Update reads on each run. SetWrongWay turns a
// change of that flag into a started timer, and UpdateTimers or the tail of Update turns an
// elapsed timer into a script on the warning's group. UpdatePrompt keeps the reset button in step
// with speed and controller. At most one of the three timers runs at a time, since each start goes
// with unsetting the others.
const unsigned int kResetPrompt = bStringHashUpper("RESET_CAR_BUTTON");

void StartTimer(Timer& timer) { timer = TimeManager::WorldTimer; }
bool Elapsed(const Timer& timer, float seconds) { return timer.IsSet() && HudUtil::WorldSecondsSince(timer) >= seconds; }

// The reset button's picture for a controller type; null keeps the current one.
const char* ResetButtonPicture(int controller)
{
    switch (controller) {
    case eFE_CC_RIZORIRERA_WIIMOTE:
    case eFE_CC_RIZORIRERA_WIIMOTE_WHEEL:
    case eFE_CC_RIZORIRERA_NUNCHUCK: return "R2";
    case eFE_CC_RIZORIRERA_CLASSIC: return "CLASSIC_MINUS";
    case eFE_CC_GAMECUBE: return "GC_X";
    default: return nullptr;  // a wheel keeps the picture it had
    }
}
}  // namespace

WrongWIndi::WrongWIndi(const char* package, int playerNumber) : HudElement(package, HUD_WRONG_WAY), mPlayerNumber(playerNumber)
{
    mWrongWayData = RegisterGroup(bStringHash("WRONGWAY_CONTROLLER"));
}

void WrongWIndi::SetWrongWay(int flag)
{
    // Update passes the flag on every run, so an unchanged one must leave the timers alone;
    // restarting here would keep the 0.75 seconds from ever running out.
    if (flag == mIsWrongWay) return;
    if (flag != 0) {
        StartTimer(mTimeBeforeDisplaying);
        mTimeBeforeClosing.Unset();
    } else {
        StartTimer(mTimeBeforeClosing);
        mTimeBeforeDisplaying.Unset();
    }
    mTimeBeforeDimming.Unset();
    mIsWrongWay = flag;
}

void WrongWIndi::SetPromptPicture(const char* name)
{
    FE::Image::SetTextureHash(pPackageName, kResetPrompt, bStringHashUpper(name));
}

void WrongWIndi::UpdatePrompt(int player)
{
    const auto promptIs = [this](const char* script) {
        return FE::Object::IsScriptSet(pPackageName, kResetPrompt, FEHashUpper(script));
    };
    if (HudUtil::ReadFloat(HudUtil::kIdSpeedMps, 0.0f, player) >= kResetSpeedLimit) {
        // Too fast for a reset: no button to press.
        if (!promptIs("SHOW")) {
            SetPromptPicture("NOBUTTON");
            FE::Object::SetScript(pPackageName, kResetPrompt, FEHashUpper("SHOW"), true);
            // The picture is now NOBUTTON, so the controller is forgotten to make the slow branch
            // choose a picture again even if the same one is in use.
            mCurrentController = -1;
        }
        return;
    }
    const int controller = HudUtil::ReadInt(HudUtil::kIdControllerType, -1, player);
    if (controller != mCurrentController) {
        if (const char* picture = ResetButtonPicture(controller)) SetPromptPicture(picture);
        mCurrentController = controller;
    }
    // The button flashes only once the warning is up. UpdatePrompt runs before UpdateTimers, so
    // that is at the earliest the update after SHOW started.
    if (!promptIs("FLASHER") && (HudUtil::ScriptIs(mWrongWayData, "SHOW") || HudUtil::ScriptIs(mWrongWayData, "DIM")))
        FE::Object::SetScript(pPackageName, kResetPrompt, FEHashUpper("FLASHER"), true);
}

void WrongWIndi::UpdateTimers()
{
    // A car that turns at 10.0 s gets the warning at about 10.75 s and the dimming at about 13.75
    // s, because the second timer starts when the first runs out.
    if (Elapsed(mTimeBeforeDisplaying, kTimeBeforeDisplaying)) {
        mTimeBeforeDisplaying.Unset();
        StartTimer(mTimeBeforeDimming);
        if (HudUtil::ScriptIs(mWrongWayData, "HIDE")) HudUtil::RunScript(mWrongWayData, "SHOW", true);
    } else if (Elapsed(mTimeBeforeDimming, kTimeBeforeDimming)) {
        mTimeBeforeDimming.Unset();
        if (HudUtil::ScriptIs(mWrongWayData, "SHOW")) HudUtil::RunScript(mWrongWayData, "DIM", true);
    }
}

void WrongWIndi::Update(IPlayer* player)
{
    const int index = HudUtil::PlayerIndex(player, mPlayerNumber);
    int flag = HudUtil::ReadInt(HudUtil::kIdFacingWrongWay, 0, index);
    // A busted car or a finished racer has no way to go.
    if (HudUtil::ReadInt(HudUtil::kIdBusted, 0, index) != 0 || HudUtil::HasFinished(player)) flag = 0;
    SetWrongWay(flag);
    if (mIsWrongWay != 0) {
        UpdatePrompt(index);
        UpdateTimers();
        return;
    }
    // Once unset, the timer fails this test, so later updates on the right way stop here.
    if (!Elapsed(mTimeBeforeClosing, kTimeBeforeClosing)) return;
    mTimeBeforeClosing.Unset();
    if (!HudUtil::ScriptIs(mWrongWayData, "HIDE")) {
        HudUtil::RunScript(mWrongWayData, "HIDE", true);
        FE::Object::SetScript(pPackageName, kResetPrompt, FEHashUpper("HIDE"), true);
    }
}

void WrongWIndi::StartNewMode(IPlayer*, int)
{
    HudUtil::RunScriptOnce(mWrongWayData, "HIDE", true);
    // With the flag cleared, a car still facing the wrong way counts as a change on the next
    // Update and starts the display timer afresh.
    mIsWrongWay = 0;
    mTimeBeforeDisplaying.Unset();
    mTimeBeforeClosing.Unset();
    mTimeBeforeDimming.Unset();
    mCurrentController = -1;
}
