// The race-flow events of loading screens, message flashers and the HUD.
#include "events/RaceFlowPlayers.h"

#include "core/hash/bStringHash.h"
#include "database/DALManager.h"
#include "events/generated/EventClasses.h"
#include "frontend/FEButtonPrompts.h"
#include "frontend/localization/Localization.h"
#include "menus/loading/GameTips.h"
#include "frontend/FETextFormat.h"
#include "frontend/cFEng.h"
#include "menus/hud/FEngHud.h"
#include "frontend/FrontendFlow.h"
#include "frontend/FrontendServices.h"
#include "attrib/AttribHash.h"
#include "camera/CameraAI.h"
#include "gameplay/GRaceStatus.h"
#include "main/GameFlow.h"
#include "main/LoadingMonitor.h"
#include "main/MainLoop.h"
#include "platform/input/InputDevice.h"
#include "sim/Sim.h"
#include "sim/interfaces/ICountdown.h"
#include "sim/interfaces/IGenericMessage.h"
#include "sim/interfaces/IHudPlayerReady.h"
#include "sim/interfaces/IRaceOverMessage.h"
#include "sim/interfaces/ITimeExtension.h"
#include "sound/SoundPause.h"

namespace RaceFlow {

// Carries out the events that lead in and out of loading and put messages on the players' HUDs.
// ELoadingScreenOn and ELoadingScreenOff work as a pair on the LoadingMonitor flags, the sound
// pauses and the queued screen package. The flasher events look up the message interface of the
// chosen HUDs and pass it text, mode and priority. Some events act as soon as they are constructed
// and others when performed; the countdown and the wait for players also post events that end the
// start-race loading state and request a rolling check.
int NumLocalRacers()
{
    int n = 1;
    DALManager::Get().GetInt(DALManager::kNumLocalRacers, n);
    return n;
}

const char* FlasherText(const char* text)
{
    if (text == nullptr) return "";
    // The text is tried as a string label first and shown as written when no such label exists.
    const unsigned int key = bStringHash(text);
    return DoesStringExist(key) ? GetTranslatedString(static_cast<int>(key)) : text;
}

}  // namespace RaceFlow

using namespace RaceFlow;

namespace {

constexpr int kFlasherTextSize = 64;
// The data-access value of the crew button shown by the push-button overlay.
constexpr int kDALCrewButton = 5033;

zyl::Audio::SoundPause& GameSoundPause() { return zyl::Audio::SoundPause::Instance(); }

bool LoadingScreenInControl()
{
    const char* package = GetLoadingScreenPackageName();
    // A true result also proves that the cFEng instance exists, which ELoadingScreenOff relies on
    // before it queues a pop.
    return cFEng::mInstance != nullptr && package != nullptr && cFEng::mInstance->IsPackageInControl(package);
}

IHud* FirstLocalHud()
{
    IPlayer* first = IPlayer::First(PLAYER_LOCAL);
    return first != nullptr ? first->GetHud() : nullptr;
}

}  // namespace

void ELoadingScreenOn::OnConstruct()
{
    const int state = fLoadingState;
    if (LoadingMonitor::mInstance != nullptr)
        LoadingMonitor::mInstance->SetLoadingFlag(static_cast<LoadingMonitor::eLOADING_REQUESTS>(state));
    switch (state) {
    case LoadingMonitor::eLOADING_FE_TO_GAME:
    case LoadingMonitor::eLOADING_GAME_TO_FE:
    case LoadingMonitor::eLOADING_START_RACE:
    case LoadingMonitor::eLOADING_RACE_OVER:
    // These five states share one pause reason, and ELoadingScreenOff resumes it for the same
    // five. A state added to one list needs adding to the other, or the pause and resume no longer
    // pair up.
    case LoadingMonitor::eLOADING_WARP: GameSoundPause().Pause(eSNDPAUSE_LOADTRANSITION, "ELoadingScreenOn"); break;
    case LoadingMonitor::eLOADING_NIS:
        GameSoundPause().SetSoundControlState(eSndState_On, SNDSTATE_NISLOADING, "ELoadingScreenOn");
        break;
    // These states set their monitor flag but leave the sound as it is.
    case LoadingMonitor::eLOADING_MOVIE_FINISHED:
    case LoadingMonitor::eLOADING_INTERMISIONSYNC:
    case LoadingMonitor::eLOADING_DEMO_MARKETING: break;
    default:
        // Any other state pauses only when this reason is not already held, so it adds no second
        // pause.
        if (!GameSoundPause().IsPaused(eSNDPAUSE_LOADTRANSITION)) GameSoundPause().Pause(eSNDPAUSE_LOADTRANSITION, "ELoadingScreenOn");
        break;
    }
    // The flag and the sound are already updated at this point; only the screen work is skipped
    // when a loading screen is up.
    if (LoadingScreenInControl()) return;

    const eGameTips kind =
        FELoadingScreenSelector::WhatLoadingScreenShouldIUseToday(static_cast<eLoadingScreenDirection>(fLoadingType));
    const char* package = kind == GAME_TIP_NONE     ? "Loading_First.fng"
                          : kind == GAME_TIP_SIMPLE ? "Loading.fng"
                                                    : "Loading_Tips.fng";
    // Cleared before the package is queued, so a result left from an earlier load is not taken for
    // this one. The first loading screen leaves it alone.
    if (kind != GAME_TIP_NONE) LoadingScreenBase::mDoneLoading = false;
    // The name must be recorded, since LoadingScreenInControl asks about the package under this
    // name when the screen is to be removed.
    SetLoadingScreenPackageName(package);
    if (cFEng* feng = cFEng::mInstance) {
        // The boot screen is popped before the new package is pushed, and a package already pushed
        // is not queued twice. The tip kind goes along as the package's argument.
        if (feng->IsPackageInControl(LoadingBootName)) feng->QueuePackagePop(1);
        if (!feng->IsPackagePushed(package)) feng->QueuePackagePush(package, kind);
    }
    bSawLoadingScreen = false;
    // Comes last, so that the loop runs with the package request already queued.
    MiniMainLoop();
}

void ELoadingScreenOff::OnConstruct()
{
    const int state = fLoadingState;
    if (LoadingMonitor::mInstance != nullptr)
        LoadingMonitor::mInstance->UnsetLoadingFlag(static_cast<LoadingMonitor::eLOADING_REQUESTS>(state));
    switch (state) {
    case LoadingMonitor::eLOADING_FE_TO_GAME:
    case LoadingMonitor::eLOADING_GAME_TO_FE:
    case LoadingMonitor::eLOADING_START_RACE:
    case LoadingMonitor::eLOADING_RACE_OVER:
    case LoadingMonitor::eLOADING_WARP: GameSoundPause().Resume(eSNDPAUSE_LOADTRANSITION, "ELoadingScreenOff"); break;
    case LoadingMonitor::eLOADING_NIS:
        GameSoundPause().SetSoundControlState(eSndState_Off, SNDSTATE_NISLOADING, "ELoadingScreenOff");
        break;
    // A reset can arrive with any mix of pauses held, so each one is released only if it is
    // active. This includes the mini-load pause, which ELoadingScreenOn does not take.
    case LoadingMonitor::eLOADING_RESET_ALL: {
        const char* tag = "ELoadingScreenOff::eLOADING_RESET_ALL";
        if (GameSoundPause().IsPaused(eSNDPAUSE_LOADTRANSITION)) GameSoundPause().Resume(eSNDPAUSE_LOADTRANSITION, tag);
        if (GameSoundPause().IsPaused(eSNDPAUSE_MINILOAD)) GameSoundPause().Resume(eSNDPAUSE_MINILOAD, tag);
        if (GameSoundPause().IsCtlStateOn(SNDSTATE_NISLOADING)) GameSoundPause().SetSoundControlState(eSndState_Off, SNDSTATE_NISLOADING, tag);
        break;
    }
    default: break;
    }
    // Asked after this event's own flag is removed: while the monitor still reports loading, the
    // screen stays up. Without a monitor, loading counts as finished.
    const bool loading = LoadingMonitor::mInstance != nullptr && LoadingMonitor::mInstance->IsLoading();
    if (!loading && LoadingScreenInControl()) cFEng::mInstance->QueuePackagePop(0);
}

void EFlasherGeneric::OnConstruct()
{
    // With one local racer every placement uses the full message. With more, the secondary
    // placement still does, the primary one becomes a quick message without icon or script, and
    // other placements show nothing.
    const bool onePlayer = NumLocalRacers() == 1;
    ForEachHudOf<IGenericMessage>(fPlayerIndex, [&](IPlayer&, IGenericMessage& hud) {
        const char* text = FlasherText(fString);
        const auto mode = static_cast<MESSAGE_MODE>(fMessageMode);
        const auto priority = static_cast<MESSAGE_PRIORITY>(fMessagePriority);
        if (onePlayer || fMessagePlacement == MESSAGE_PLACEMENT_SECONDARY)
            hud.RequestGenericMessage(text, static_cast<unsigned int>(fIconHash), static_cast<unsigned int>(fScript), mode,
                                      static_cast<MESSAGE_PLACEMENT>(fMessagePlacement), priority);
        else if (fMessagePlacement == MESSAGE_PLACEMENT_PRIMARY)
            hud.ShowQuickMessage(text, mode, priority);
    });
}

// The translated text is a format with one text argument: the script's
// parameter, upper-cased on a line of its own. Both go through the game's own
// formatter, so a script text can never act as a conversion.
void EFlasherGenericExtended::OnPerform()
{
    const unsigned int key = bStringHash(fString != nullptr ? fString : "");
    if (!DoesStringExist(key)) return;
    char param[kFlasherTextSize] = "";
    if (fStringParam != nullptr) {
        const FETextArg arg = FETextArg::Text(fStringParam);
        FEFormatText(param, sizeof(param), "%s\n", &arg, 1);
        // Only the letters a to z change, so bytes of accented characters pass through as they
        // are. A parameter "nitro" ends up as "NITRO" and a line break.
        for (char* c = param; *c != '\0'; ++c)
            if (*c >= 'a' && *c <= 'z') *c = static_cast<char>(*c - 'a' + 'A');
    }
    char text[kFlasherTextSize] = "";
    // Without a parameter this is an empty text, so the format still receives its one argument.
    const FETextArg arg = FETextArg::Text(param);
    // When formatting fails, no HUD gets a message.
    if (!FEFormatText(text, sizeof(text), GetTranslatedString(static_cast<int>(key)), &arg, 1)) return;
    ForEachHudOf<IGenericMessage>(fPlayerIndex, [&](IPlayer&, IGenericMessage& hud) {
        hud.RequestGenericMessage(text, static_cast<unsigned int>(fIconHash), static_cast<unsigned int>(fScript),
                                  static_cast<MESSAGE_MODE>(fMessageMode),
                                  static_cast<MESSAGE_PLACEMENT>(fMessagePlacement),
                                  static_cast<MESSAGE_PRIORITY>(fMessagePriority));
    });
}

void EFlasherQuick::OnConstruct()
{
    ForEachHudOf<IGenericMessage>(fPlayerIndex, [&](IPlayer&, IGenericMessage& hud) {
        // The string is used purely as a label here; unlike in EFlasherGeneric, it is not shown as
        // written when it has no translation.
        hud.ShowQuickMessage(GetTranslatedString(static_cast<int>(bStringHash(fString != nullptr ? fString : ""))),
                             static_cast<MESSAGE_MODE>(fMessageMode), static_cast<MESSAGE_PRIORITY>(fMessagePriority));
    });
}

void EHideLoopingFlasherGeneric::OnConstruct()
{
    ForEachHudOf<IGenericMessage>(fPlayerIndex, [&](IPlayer&, IGenericMessage& hud) {
        hud.HideLoopingGenericMessage(static_cast<MESSAGE_PLACEMENT>(fMessagePlacement),
                                      static_cast<MESSAGE_PRIORITY>(fPriority));
    });
}

void ETogglePushButtonOverlay::OnPerform()
{
    IPlayer* first = IPlayer::First(PLAYER_LOCAL);
    const int index = first != nullptr ? first->GetSettingsIndex() : -1;
    if (fOnOff != 1) {
        // Constructing the event is enough, because it does its work in OnConstruct. Placement and
        // priority must match the message posted below, as they select which looping message is
        // hidden.
        EHideLoopingFlasherGeneric hide(index, MESSAGE_PLACEMENT_PRIMARY, MESSAGE_PRIORITY_ONE);
        return;
    }
    int icon = 0;
    int value = 0;
    // If no button value is available the icon stays 0 and the prompt is still posted, with its
    // text alone.
    if (DALManager::Get().GetInt(kDALCrewButton, value, 0, -1, -1)) {
        const int port = FEManager::mInstance != nullptr ? FEManager::mInstance->GetPlayersJoystickPort(0) : -1;
        icon = static_cast<int>(FindButtonTextureHashForAction(value, Attrib::StringToKey("GAMEACTION_CREWDEFENSIVE"),
                                                               static_cast<JoystickPort>(port)));
    }
    // The loop mode is why the hiding branch above exists. With more than one local racer,
    // EFlasherGeneric turns this primary request into a quick message and drops the icon and
    // script.
    Post<EFlasherGeneric>(index, fButtonName, icon, static_cast<int>(bStringHash("PULSETUTORIAL")),
                          static_cast<int>(MESSAGE_MODE_LOOP), static_cast<int>(MESSAGE_PLACEMENT_PRIMARY),
                          static_cast<int>(MESSAGE_PRIORITY_ONE));
}

void EHudFadeOff::OnPerform()
{
    // The view is compared with the player's render port, not with a player index, and players
    // without a HUD are passed over.
    for (IPlayer* player : IPlayer::GetList(PLAYER_LOCAL))
        if (player->GetRenderPort() == fPlayerView && player->GetHud() != nullptr) player->GetHud()->FadeAll(true);
}

void EHudFadeToBlackOn::OnPerform()
{
    // The fade is started on the first local player's HUD alone; EHudFadeToBlackOff picks its HUD
    // the same way.
    if (IHud* hud = FirstLocalHud()) hud->BeginFadeToBlack();
}

void EHudFadeToBlackOff::OnPerform()
{
    if (IHud* hud = FirstLocalHud()) hud->EndFadeToBlack();
}

void ELoadMinimapResources::OnPerform() { TheHudResourceManager.LoadMinimapResources(); }

void EShowRaceCountdown::OnPerform()
{
    for (IPlayer* player : IPlayer::GetList(PLAYER_LOCAL))
        if (ICountdown* countdown = HudOf<ICountdown>(player)) countdown->BeginCountdown(static_cast<int>(fisHidden));
    // Posted once, after the loop over all local players, because the loading state is shared.
    // Handling it clears the start-race flag and resumes the transition sound paused by
    // ELoadingScreenOn.
    Post<ELoadingScreenOff>(static_cast<int>(LoadingMonitor::eLOADING_START_RACE));
    Post<ERollingCheck>(0L);
}

void EWaitForPlayersReady::OnPerform()
{
    for (IPlayer* player : IPlayer::GetList(PLAYER_LOCAL))
        if (IHudPlayerReady* ready = HudOf<IHudPlayerReady>(player)) ready->WaitForPlayers();
    // Ends the loading state as EShowRaceCountdown does, and likewise even when no HUD offers the
    // interface.
    Post<ELoadingScreenOff>(static_cast<int>(LoadingMonitor::eLOADING_START_RACE));
    Post<ERollingCheck>(0L);
}

void EShowTimeExtension::OnPerform()
{
    if (ITimeExtension* extension = HudOf<ITimeExtension>(fPlayer)) extension->Show(fPlayer, fTimeToShow);
}

void ESetShouldDeleteHuds::OnConstruct()
{
    for (IPlayer* player : IPlayer::GetList(PLAYER_LOCAL)) {
        player->ReleaseHud();
        // The call is a toggle, so the test is needed: without it, a player outside this mode
        // would be switched into it.
        if (player->InChronovel()) player->ToggleChronovel();
    }
}

void EReloadHud::OnPerform()
{
    const int n = NumLocalRacers();
    const bool split = Sim::GetUserMode() == Sim::USER_SPLIT_SCREEN;
    IPlayer* first = IPlayer::First(PLAYER_LOCAL);
    for (IPlayer* player : IPlayer::GetList(PLAYER_LOCAL)) {
        // Outside split screen the number of racers plays no part and each local player gets the
        // standard layout.
        if (!split) {
            player->SetHud(PHT_STANDARD);
            continue;
        }
        const int index = player->GetSettingsIndex();
        if (n == 3) {
            // Three racers use a mixed layout: index 0 gets PHT_SPLIT1, index 1 PHT_QUAD3 and
            // index 2 PHT_QUAD4. A player with another index keeps the current HUD.
            static const ePlayerHudType kThree[] = {PHT_SPLIT1, PHT_QUAD3, PHT_QUAD4};
            if (index >= 0 && index < 3) player->SetHud(kThree[index]);
        } else if (n >= 4) {
            // Relies on the four quad values being consecutive in the enum: index 2 gives
            // PHT_QUAD1 + 2.
            if (index >= 0 && index < 4) player->SetHud(static_cast<ePlayerHudType>(PHT_QUAD1 + index));
        } else {
            // The halves are chosen by whether this is the first local player, so the settings
            // index does not matter here.
            player->SetHud(player == first ? PHT_SPLIT1 : PHT_SPLIT2);
        }
    }
}

void EShowRaceOverMessage::OnPerform()
{
    if (!Sim::Exists()) return;
    if (GRaceStatus::fObj != nullptr && fPlayer != nullptr) {
        // The racer is found through the player's simulated object, and a player without a racer
        // entry skips the camera. The message request below does not depend on this block.
        const GRacerInfo* racer = GRaceStatus::fObj->GetRacerInfo(fPlayer->GetSimable());
        if (racer != nullptr && racer->IsFinishReason(kFinishReason_Totaled)) CameraAI::MaybeDoTotaledCam(fPlayer);
    }
    if (IRaceOverMessage* message = HudOf<IRaceOverMessage>(fPlayer))
        message->RequestRaceOverMessage(fPlayer, fFollowWithResults);
}
