// The HUD's own input: its action queue, the actions it turns into events,
// the wait for every player at the race start, and the screen shape.
#include "menus/hud/FEngHud.h"

#include "core/utl/UCollections.h"
#include "database/PlayerSettings.h"
#include "events/RaceFlowPlayers.h"
#include "events/generated/EventClasses.h"
#include "events/messages/Messages.h"
#include "frontend/cFEng.h"
#include "frontend/feng/FEHash.h"
#include "main/Startup.h"
#include "platform/input/ActionData.h"
#include "menus/hud/FeHudReady.h"
#include "menus/hud/HudHelpers.h"
#include "sim/interfaces/INIS.h"
#include "sim/interfaces/IPlayer.h"
#include "platform/input/ISteeringWheel.h"

namespace {

// Null when no cinematic is running.
INIS* RunningCinematic() { return UTL::Collections::Singleton<INIS>::mInstance; }

void TellGameplayPlayersReady() { MPlayersReady().Enqueue(EventSys::Hash32("Gameplay"), 0); }
}  // namespace

void FEngHud::JoyEnable()
{
    const int port = pPlayer != nullptr ? pPlayer->GetControllerPort() : -1;
    // An enabled queue is left as it is, presses included; JoyHandle brings its port up to date
    // each frame.
    if (mActionQ.IsEnabled()) return;
    mActionQ.SetPort(port);
    mActionQ.Enable(true);
    // Drops whatever was queued before, so that input starts from an empty queue.
    mActionQ.Flush();
}

void FEngHud::JoyDisable()
{
    if (!mActionQ.IsEnabled()) return;
    mActionQ.Enable(false);
    mActionQ.Flush();
}

void FEngHud::JoyFlush()
{
    if (pPlayer != nullptr) pPlayer->GetControllerPort();
    mActionQ.Flush();
}

void FEngHud::JoyHandle(IPlayer* player)
{
    PlayerSettings* settings = player != nullptr ? player->GetSettings() : nullptr;
    if (settings == nullptr) {
        // Without settings the queue is detached from its port and given no configuration.
        mActionQ.SetPort(-1);
        mActionQ.SetConfig(0, "FEngHud");
        return;
    }
    ISteeringWheel* wheel = player->GetSteeringDevice();
    // Port and configuration are set again every frame, so a changed controller or a wheel plugged
    // in mid-race is picked up.
    mActionQ.SetPort(player->GetControllerPort());
    mActionQ.SetConfig(settings->GetControllerAttribs(static_cast<eControllerAttribs>(0), wheel != nullptr && wheel->IsConnected()),
                       "FEngHud");
    if (!mActionQ.IsEmpty() && CurrentHudFeatures != 0) ActOn(mActionQ.GetAction()->id, player);
    // Only the front action of a frame acts; the rest are dropped.
    while (!mActionQ.IsEmpty()) mActionQ.PopAction();
}

void FEngHud::ActOn(int action, IPlayer*)
{
    switch (action) {
    case HUDACTION_SKIPNIS: {
        INIS* cinematic = RunningCinematic();
        // One action serves two purposes: it confirms the player while the start waits, and skips
        // a cinematic otherwise. If both states hold, or neither, it does nothing.
        if (mIsWaitingForPlayers && cinematic == nullptr) {
            if (FeHudReady* ready = Ready()) ready->SetPlayerReady(true);
            const int racers = HudUtil::ReadInt(DALManager::kNumLocalRacers, 0);
            bool all = true;
            // A missing element counts as not ready, and the limit of 4 is the size of the slot
            // array. With two racers and only slot 0 confirmed, the wait goes on until the second
            // player's HUD gets its press.
            for (int i = 0; i < racers && i < 4; ++i) all = all && pReady[i] != nullptr && pReady[i]->IsPlayerReady();
            if (all) {
                // The flag is shared by all HUDs, so clearing it ends the wait for each of them.
                mIsWaitingForPlayers = false;
                TellGameplayPlayersReady();
            }
        } else if (!mIsWaitingForPlayers && cinematic != nullptr) {
            cinematic->SkipOverNIS();
        }
        break;
    }
    case HUDACTION_PAUSEREQUEST: RaceFlow::Post<EPause>(PlayerNumber, false); break;
    case HUDACTION_ENGAGE_EVENT: RaceFlow::Post<ESelectEngagableTrigger>(); break;
    case HUDACTION_PAD_LEFT:
        if (HudUtil::ReadInt(HudUtil::kIdCanDisplayWorldMap, 0) != 0) RaceFlow::Post<EWorldMapOn>();
        break;
    case HUDACTION_PAD_RIGHT: RaceFlow::Post<EShowSMS>(PlayerNumber, -1L, false); break;
    default: break;
    }
}

void FEngHud::WaitForPlayers()
{
    // With the wait switched off, gameplay is told at once and the waiting flag is never set.
    if (DisableWaitForButtonPressAtRaceStart) {
        TellGameplayPlayersReady();
        return;
    }
    // Only this player's confirmation is withdrawn, while the flag below puts every HUD into the
    // ready display.
    if (FeHudReady* ready = Ready()) ready->SetPlayerReady(false);
    mIsWaitingForPlayers = true;
}

void FEngHud::SetWideScreenMode()
{
    const bool wide = HudUtil::ReadInt(HudUtil::kIdWidescreen, 0) != 0;
    // The package is told only of a change. The stored shape starts as false, so a new HUD in
    // normal shape sends nothing.
    if (wide == mCurrentWidescreenSetting) return;
    mCurrentWidescreenSetting = wide;
    if (cFEng::mInstance != nullptr)
        cFEng::mInstance->QueuePackageMessage(FEHash(wide ? "WIDESCREEN_MODE" : "NORMAL_MODE"), pPackageName, nullptr);
}
