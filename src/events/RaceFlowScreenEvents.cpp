// The race-flow events that move the game between screens: results, pause,
// quit, restart, reload, movies, engageable triggers and the world map.
#include "events/RaceFlowPlayers.h"

#include <cstring>

#include "anim/AnimPlayer.h"
#include "camera/CameraMover.h"
#include "camera/CameraShake.h"
#include "camera/KIVManager.h"
#include "cars/CarServices.h"
#include "cars/TireState.h"
#include "database/DALManager.h"
#include "events/generated/EventClasses.h"
#include "events/messages/Messages.h"
#include "menus/loading/GameTips.h"
#include "menus/hud/FEngHud.h"
#include "frontend/FrontendServices.h"
#include "gameplay/GCareer.h"
#include "gameplay/GManager.h"
#include "gameplay/GRaceStatus.h"
#include "gameplay/BillboardZone.h"
#include "gameplay/GRuntimeInstance.h"
#include "gameplay/RaceDatabase.h"
#include "main/GameFlowManager.h"
#include "main/LoadingMonitor.h"
#include "menus/ingame/FeChyron.h"
#include "menus/movie/FEAnyMovieScreen.h"
#include "render/EmitterSystem.h"
#include "render/RenderFrameServices.h"
#include "sim/interfaces/IGameState.h"
#include "sim/interfaces/IMenuZoneTrigger.h"
#include "sim/interfaces/INIS.h"
#include "sim/interfaces/ITrafficMgr.h"
#include "sound/SoundPause.h"
#include "sound/ZubSound.h"
#include "world/WorldServices.h"

using namespace RaceFlow;

namespace {

// Data-access values: the event interface (readable only in the front end's
// event screens) and the SMS state.
constexpr int kDALEventInterface = DALManager::kEventInterface;
constexpr int kDALSMS = 3011;
// Movie names are short names of the movie folder.

EventSys::Hash32 GameplayPort() { return EventSys::Hash32("Gameplay"); }

template <typename M>
void EnqueueOnGameplay()
{
    M message;
    message.Enqueue(GameplayPort(), 0);
}

template <typename M>
void SendToGameplay()
{
    M message;
    message.Send(GameplayPort());
}

bool EventInterfaceReadable()
{
    int value = 0;
    return DALManager::Get().GetInt(kDALEventInterface, value);
}

IMenuZoneTrigger* FirstMenuZoneTrigger() { return HudOf<IMenuZoneTrigger>(IPlayer::First(PLAYER_LOCAL)); }


}  // namespace

bool RaceFlow::IsSafeMovieName(const char* name)
{
    if (name == nullptr || name[0] == '\0' || std::strlen(name) >= RaceFlow::kMaxMovieName) return false;
    // Without a separator, ".." can only climb out as the whole name; "a..b" is a plain name.
    return std::strpbrk(name, "/\\:") == nullptr && std::strcmp(name, "..") != 0;
}

void EShowResults::OnPerform()
{
    FEManager* fe = FEManager::mInstance;
    if (GRaceStatus::IsDragRace()) {
        if (fe != nullptr) fe->OnPauseRequest(1, true, 0);
        return;
    }
    if (fe != nullptr)
        fe->PushPostRace();
    else
        EnqueueOnGameplay<MDeclineEnterCareerEvent>();
}

void EPause::OnPerform()
{
    if (FEManager::mInstance != nullptr) FEManager::mInstance->OnPauseRequest(0, fForcePause, fPlayerIndex);
}

void EQuitToFE::OnConstruct()
{
    Post<ELoadingScreenOn>(static_cast<int>(LoadingMonitor::eLOADING_GAME_TO_FE), static_cast<int>(LS_LOADING_FE));
}

void EQuitToFE::OnPerform()
{
    zyl::Audio::SoundPause::Instance().SetSoundControlState(eSndState_Off, SNDSTATE_NIS_CAM,
                                                            "LuaCall: Postrace screen, NIS_CAM state");
    TheAnimPlayer.ResetGlobalAnims();
    GManager::Get().BeforeQuitToFE();
    MassiveDoZoneChange("FE");
    if (FEManager::mInstance != nullptr) FEManager::mInstance->OnQuitToFE(fEntryPoint);
}

void ERestartRace::OnConstruct()
{
    FEngHud::ResetCountdowns();
    Post<ELoadingScreenOn>(static_cast<int>(LoadingMonitor::eLOADING_START_RACE), static_cast<int>(LS_LOADING_FE));
    const GRaceParameters* parms = GRaceStatus::fObj != nullptr ? GRaceStatus::fObj->mRaceParms : nullptr;
    const char* countdown = parms != nullptr ? parms->GetCountdownNIS() : nullptr;
    if (g_pZubSound != nullptr) g_pZubSound->ReStartRace(parms != nullptr && (countdown == nullptr || countdown[0] == '\0'));
    if (INIS::mInstance != nullptr) INIS::mInstance->Wait1FrameForAudioRestart();
    if (GRaceStatus::fObj != nullptr) GRaceStatus::fObj->UpdateAdaptiveDifficulty(kAdaptiveGain_FromRestart, nullptr);
    SendToGameplay<MRestartRace>();
}

void ERestartRace::OnPerform()
{
    World_RestoreProps();
    CleanParticlesOnRaceRestart();
    TireState::KillSkidsOnRaceRestart();
    if (IVisualTreatment* treatment = IVisualTreatment::Get()) treatment->Reset();
    if (IGameState::mInstance != nullptr) IGameState::mInstance->RaceReset();
    if (ITrafficMgr::mInstance != nullptr) ITrafficMgr::mInstance->FlushAllTraffic(true);
    ResetCameraShakers();
    CameraMoverRestartRace();
    TheKIVManager.SetGenericCameraToPlay("", -1);
    TheAnimPlayer.ResetGlobalAnims();
    Post<EReloadHud>();
}

void EReloadGame::OnConstruct()
{
    if (TheGameFlowManager.GetState() != GAMEFLOW_STATE_RACING || fRestartRace == nullptr) return;
    const GRaceParameters* race = GRaceDatabase::Get().GetRaceFromActivity(dynamic_cast<GActivity*>(fRestartRace));
    if (race != nullptr) GManager::Get().mRestartEventHash = race->GetEventHash();
}

void EReloadGame::OnPerform()
{
    if (TheGameFlowManager.GetState() != GAMEFLOW_STATE_RACING) return;
    FeChyron::Dismiss();
    TheGameFlowManager.ReloadTrack();
}

void EPlayRaceMovie::OnConstruct()
{
    GCareer* career = GCareer::Get();
    if (IsSafeMovieName(fMovieName) && career != nullptr && career->CheckPlayOnceMovieRegister(fMovieName)) {
        FEAnyMovieScreen::SetMovieName(fMovieName);
        if (FEManager::mInstance != nullptr) FEManager::mInstance->OnPauseRequest(3, true, 0);
        career->MarkMoviePlayed(fMovieName);
        return;
    }
    EnqueueOnGameplay<MNotifyMovieFinished>();
}

void ETerminateMusic::OnPerform()
{
    MNotifyMusicFlow message(0, 0);
    message.Send(EventSys::Hash32("Terminate"));
}

void EDeleteChildManager::OnPerform() { delete fChild; }

void EEnterEngagableTrigger::OnPerform()
{
    if (IMenuZoneTrigger* zone = FirstMenuZoneTrigger())
        zone->Enter(fEngagableActivityHash);
    else
        EnqueueOnGameplay<MNotifyEngageFailed>();
}

void ESelectEngagableTrigger::OnPerform()
{
    IMenuZoneTrigger* zone = FirstMenuZoneTrigger();
    if (zone != nullptr && zone->Select()) Post<EWorldMapOnInTrigger>();
}

void EWorldMapOnInTrigger::OnConstruct()
{
    if (EventInterfaceReadable()) return;
    IMenuZoneTrigger* zone = FirstMenuZoneTrigger();
    if (zone == nullptr) return;
    const int hash = zone->GetActivityHash();
    if (hash == 0) return;  // no event or shop goes with this trigger
    GRaceDatabase& races = GRaceDatabase::Get();
    GRaceParameters* race = races.GetRaceFromHash(static_cast<unsigned int>(hash));
    if (race == nullptr) return;
    if (TheGameFlowManager.GetState() == GAMEFLOW_STATE_IN_FRONTEND) {
        GRaceCustom* custom = races.AllocCustomRace(race);
        races.SetStartupRace(custom, GRace::kRaceContext_Career);
        races.FreeCustomRace(custom);
        TheGameFlowManager.UnloadFrontend();
        return;
    }
    EnqueueOnGameplay<MAcceptEnterCareerEvent>();
    GManager::Get().StartRaceFromInGame(race->GetEventHash());
}

void EWorldMapOnAcquisition::OnConstruct()
{
    if (FEManager::mInstance != nullptr) FEManager::mInstance->OnMapRequest(3, 0, 0, true);
}

void EWorldMapOnEncounter::OnConstruct()
{
    if (EventInterfaceReadable()) return;
    IPlayer* first = IPlayer::First(PLAYER_LOCAL);
    if (first != nullptr && first->GetSimable() != nullptr) SendToGameplay<MTerminateEncounter>();
}

void EShowSMS::OnPerform()
{
    int value = 0;
    DALManager::Get().GetInt(kDALSMS, value);
}
