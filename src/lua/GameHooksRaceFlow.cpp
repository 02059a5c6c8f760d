// The race-flow game hooks (see GameHooksRaceFlow.h).
#include "lua/GameHooksRaceFlow.h"

#include <algorithm>
#include <cstdio>

#include "ai/AITarget.h"
#include "attrib/AttribHash.h"
#include "core/Korb.hpp"
#include "core/hash/UCrc32.h"
#include "devlink/MoskInterface.h"
#include "devlink/ZYLWiiTelemetry.h"
#include "events/RaceFlowPlayers.h"
#include "events/generated/EventClasses.h"
#include "events/messages/Messages.h"
#include "gameplay/GActivity.h"
#include "gameplay/GCareer.h"
#include "gameplay/GCharacter.h"
#include "gameplay/GManager.h"
#include "gameplay/GPickUp.h"
#include "gameplay/GRaceDatabase.h"
#include "gameplay/GRaceStatus.h"
#include "lua/GameHooksHud.h"
#include "lua/GameHooksThreat.h"
#include "lua/GameHooksUtility.h"
#include "lua/LuaBinding.h"
#include "render/ScreenEffects.h"
#include "sim/Sim.h"
#include "sim/interfaces/ICopMgr.h"
#include "sim/interfaces/IHumanAI.h"
#include "sim/interfaces/IInputPlayer.h"
#include "sim/interfaces/IPerpetrator.h"
#include "sim/interfaces/IPlayer.h"
#include "sim/interfaces/IRacer.h"
#include "sim/interfaces/IRigidBody.h"
#include "sim/interfaces/ISimable.h"
#include "sim/interfaces/IVehicle.h"
#include "sim/interfaces/IVehicleAI.h"
#include "sound/PickupEvent.h"
#include "sound/SoundPause.h"
#include "sound/ZubSound.h"

namespace GameHooksRaceFlow {

// Carries a race from its start through each car's finish to the results, on orders from the
// scripts. The shared state is the GRaceStatus singleton, fetched anew by each hook that needs it.
// Game_SetRaceActivity belongs before Game_StartRace, which works from the race parameters.
// Game_NotifyRaceFinished hands player cars to the AI, and Game_ResetHumanAIState gives them back.
// Game_EnterPostRaceFlow winds the race down through Game_AbandonRace and then picks the screen.
// Outrun_flashTime carries a pending lead message between calls of Game_OutrunWinnerCheck; zero
// means none is waiting.
float Outrun_flashTime = 0.0f;

namespace {

// Activity attributes the data keeps no name for.
constexpr unsigned int kTrafficDensityKey = 0x5E161BBAu;
constexpr unsigned int kStartHeatKey = 0xE4211F4Fu;
constexpr int kMaxCopsAfterRace = 8;
constexpr float kOutrunRange = 50.0f;
// A speed of 10 m/s is reported as about 22.37 mph.
constexpr float kMetresPerSecondToMph = 2.23699f;
constexpr int kRecordRacing = 1;
constexpr int kRecordPostRace = 2;

const EventSys::Hash32 kGameplayPort = EventSys::Hash32("Gameplay");

// A null car gives a null interface, so callers can pass a racer's GetSimable() straight in and
// test only the result.
template <typename T>
T* Query(ISimable* car)
{
    return car != nullptr ? UCOM::QueryInterface<T>(car) : nullptr;
}

// Null while no race exists; callers test it before use.
GRaceStatus* Race() { return GRaceStatus::fObj; }

// Also false when the race has no parameters, so such a race takes the ordinary path wherever a
// type gets special treatment.
bool RaceTypeIs(const GRaceStatus& race, GRace::Type type)
{
    return race.mRaceParms != nullptr && race.mRaceParms->GetRaceType() == type;
}

bool IsSplitScreen() { return Sim::GetUserMode() == Sim::USER_SPLIT_SCREEN; }

// Null both without a local player and when that player has no car.
ISimable* FirstLocalCar()
{
    IPlayer* player = IPlayer::First(PLAYER_LOCAL);
    return player != nullptr ? player->GetSimable() : nullptr;
}

// Takes a null AI and an AI without a target, so the result of a query can go straight in.
void ClearAITarget(IVehicleAI* ai)
{
    if (AITarget* target = ai != nullptr ? ai->GetTarget() : nullptr) target->Clear();
}

// A player's car drives on under AI control: input blocked, no heat or
// pursuit, and the after-race profile. Only a car that has every part of a
// player's car is handed over.
void HandCarToAI(ISimable* car)
{
    IVehicle* vehicle = Query<IVehicle>(car);
    IHumanAI* human = Query<IHumanAI>(car);
    IInputPlayer* input = Query<IInputPlayer>(car);
    IPerpetrator* perp = Query<IPerpetrator>(car);
    // All four parts are looked up before the first change, so a car is never left half handed
    // over, for instance with its input blocked and nobody driving.
    if (vehicle == nullptr || human == nullptr || input == nullptr || perp == nullptr) return;
    input->BlockInput(true);
    perp->SetHeat(0.0f);
    perp->SetPursuitLevel(0);
    human->SetAiControl(true);
    // The vehicle's AI is not among the required parts: without one the car keeps the changes made
    // above and merely gets no profile.
    if (IVehicleAI* ai = vehicle->GetAIVehiclePtr()) ai->SetAIProfile(GRace::kAIRacerProfile_AfterRace);
}

// The developer link's plug-in while the link is connected, else null.
Mosk::TelemetryPlugin* Telemetry()
{
    return Mosk::MoskInterface::IsConnected() ? Mosk::MoskInterface::GetTelemetryPlugin() : nullptr;
}

void SetRecordState(int state)
{
    if (Mosk::MoskInterface::IsConnected()) Mosk::ZYLExtension::mRecordState = state;
}

// The value fills both float slots of the event, and zero coordinates stand for no place in the
// world.
void LogRacerEvent(Mosk::TelemetryPlugin& telemetry, const char* name, const char* who, const char* label, float value)
{
    const Mosk::Coordinate3d none(0.0f, 0.0f, 0.0f);
    telemetry.LogEvent("Race", name, value, 0, value, who, label, nullptr, nullptr, none, none);
}

// The race's results for the developer link: times, laps, ranking times and speeds of every racer.
void ReportRaceResults(Mosk::TelemetryPlugin& telemetry, GRaceStatus& race)
{
    const Mosk::Coordinate3d none(0.0f, 0.0f, 0.0f);
    telemetry.LogEvent("Race", "EventCompleted", 0.0f, race.GetPlayerWon(), 0.0f, nullptr, nullptr, nullptr, nullptr,
                       none, none);
    const int humans = race.GetNumHumanRacers();
    // Capped at the number of laps the race status can hold, so that the lap loop asks for no time
    // beyond it. Without race parameters no lap times are reported.
    const int laps = race.mRaceParms != nullptr ? std::min(race.mRaceParms->GetNumLaps(), GRaceStatus::kMaxLaps) : 0;
    // Large enough for the longest label: "Position_" takes 9 characters, a 32-bit int at most 11
    // and the terminator 1, which makes 21.
    char label[24];
    for (int i = 0; i < race.GetNumRacers(); ++i) {
        const GRacerInfo& racer = race.mRacerInfo[i];
        // Relies on the humans coming first in mRacerInfo: with two of them, indices 0 and 1 are
        // reported as "Human" and index 2 as "AI".
        const char* who = i < humans ? "Human" : "AI";
        LogRacerEvent(telemetry, "EventTimes", who, "Final", racer.mRaceTimer.GetTime());
        for (int lap = 0; lap < laps; ++lap) {
            // Labels count from 1, so lap index 0 is sent as "Lap_1"; positions below do the same.
            std::snprintf(label, sizeof(label), "Lap_%d", lap + 1);
            LogRacerEvent(telemetry, "EventTimes", who, label, race.GetLapTime(lap, i, false));
        }
        // Runs over all ranking slots, not just as many as there are racers in this race.
        for (int p = 0; p < GRacerInfo::kMAX_RACERS; ++p) {
            std::snprintf(label, sizeof(label), "Position_%d", p + 1);
            LogRacerEvent(telemetry, "EventRankingTimes", who, label, racer.mRankingTimes[p]);
        }
        LogRacerEvent(telemetry, "EventSpeed", who, "AverageMPH", racer.CalcAverageSpeed() * kMetresPerSecondToMph);
        LogRacerEvent(telemetry, "EventSpeed", who, "TopSpeedMPH", racer.mTopSpeed * kMetresPerSecondToMph);
    }
}

// Every race the won race unlocks becomes open in the career, and in quick
// races unless it is kept out of them.
void UnlockRaces(const GRaceParameters& won)
{
    const Attrib::Gen::gameplay* gameplay = won.GetGameplayObj();
    if (gameplay == nullptr) return;
    GRaceDatabase& database = GRaceDatabase::Get();
    for (unsigned int i = 0; i < gameplay->Num_UnlockRaces(); ++i) {
        const unsigned int key = gameplay->UnlockRaces(i).mCollectionKey;
        // A zero key marks an entry that names no race.
        if (key == 0) continue;
        GRaceParameters* race = database.GetRaceFromKey(key);
        GRaceSaveInfo* info = race != nullptr ? database.GetScoreInfo(race->GetEventHash()) : nullptr;
        // An unknown race, or one without save data, is skipped alone; the entries after it are
        // still unlocked.
        if (info == nullptr) continue;
        // The flags are added to those already there, so unlocking a race a second time changes
        // nothing.
        info->mFlags |= GRaceDatabase::kUnlocked_Career;
        if (!race->GetNeverInQuickRace()) info->mFlags |= GRaceDatabase::kUnlocked_QuickRace;
    }
}

// A local player's win of the race: the first win sets the race won and
// unlocks what it opens, unless the race was owned before.
void RecordPlayerWin(GRaceStatus& race, bool silent)
{
    // mHasBeenWon limits the unlocking to the first recorded win. A silent call passes through
    // this method without changing anything; the split-screen speed trap that asks for it is
    // settled in Game_EnterPostRaceFlow.
    if (!race.mHasBeenWon) {
        if (!silent) race.mHasBeenWon = true;
        const GRaceParameters* parms = race.mRaceParms;
        if (!silent && parms != nullptr && GRaceDatabase::Exists()) {
            GRaceDatabase& database = GRaceDatabase::Get();
            // A race already owned or dominated in the career has its unlocks skipped. The win
            // itself stays recorded above, even without a database.
            const unsigned int hash = parms->GetEventHash();
            if (!database.CheckRaceScoreFlags(hash, GRaceDatabase::kCompleted_ContextCareer_Owned) &&
                !database.CheckRaceScoreFlags(hash, GRaceDatabase::kCompleted_ContextCareer_Dominated))
                UnlockRaces(*parms);
        }
    }
    // Done for each win that is not silent, not just for the first.
    if (!silent && GManagerBase::mObj != nullptr) GManager::Get().RefreshEngageTriggerIcons();
}

// What becomes of a player's car at its finish.
void FinishPlayerCar(GRaceStatus& race, GRacerInfo& racer, ISimable* car)
{
    // Needed besides the block in HandCarToAI: a drag racer is stopped instead of handed over, and
    // a car that lacks a part is not handed over at all.
    if (IInputPlayer* input = Query<IInputPlayer>(car)) input->BlockInput(true);
    const bool speedTrap = RaceTypeIs(race, GRace::kRaceType_SpeedTrap);
    IPlayer* player = car->GetPlayer();
    // A blown engine, a totalled car or a speed trap finishes without the race-over message.
    if (racer.GetIsHuman() && !racer.IsFinishReason(kFinishReason_EngineBlown) &&
        !racer.IsFinishReason(kFinishReason_Totaled) && !speedTrap && player != nullptr && player->IsLocal())
        RaceFlow::Post<EShowRaceOverMessage>(player, false);
    const bool silent = speedTrap && IsSplitScreen();
    // mRanking is up to date because Game_NotifyRaceFinished recalculates the rankings before it
    // calls this. First place alone is no win for a car marked as not finished, and only settings
    // indices 0 and 1 count as winners.
    if (racer.mRanking == 1 && !racer.IsFinishReason(kFinishReason_DidNotFinish) && player != nullptr &&
        (player->GetSettingsIndex() == 0 || player->GetSettingsIndex() == 1))
        RecordPlayerWin(race, silent);
}

// What becomes of an AI car at its finish: a drag racer stops short; any
// other lets go of its pick-up and drives on after the race.
void FinishAICar(GRaceStatus& race, GRacerInfo& racer, IVehicleAI& ai)
{
    if (RaceTypeIs(race, GRace::kRaceType_Drag)) {
        // The target is cleared after the goal is set, and the early return keeps the after-race
        // profile from being applied to a drag racer.
        ai.SetGoal(UCrc32("AIGoalStopShort"));
        ClearAITarget(&ai);
        return;
    }
    if (GPickUp* pickUp = racer.GetPickUp()) pickUp->DeattachFromCarrier();
    ai.SetAIProfile(GRace::kAIRacerProfile_AfterRace);
}

}  // namespace

void Game_SetRaceActivity(GRuntimeInstance* activity)
{
    GRaceStatus* race = Race();
    if (race == nullptr) return;
    race->SetRaceActivity(GameHooksUtility::AsActivity(activity));
    // Read only after SetRaceActivity, which may have changed it.
    const GRaceParameters* parms = race->mRaceParms;
    if (GRaceDatabase::Exists()) {
        GRaceDatabase& database = GRaceDatabase::Get();
        const GRaceParameters* startup = database.GetStartupRace();
        // The startup race is forgotten as soon as some other race is set, and also when the new
        // activity leaves the race without parameters. Setting the startup race itself keeps it.
        if (startup != nullptr && startup != parms) database.ClearStartupRace();
    }
    if (race->mRaceContext == GRace::kRaceContext_Career && parms != nullptr && parms->GetIsTutorialRace() &&
        GCareer::Get() != nullptr)
        GCareer::Get()->mCurrentEventContext = kEventContext_Tutorial;
}

void Game_StartRace(GRuntimeInstance* instance)
{
    GRaceStatus* race = Race();
    if (race == nullptr) return;
    const GActivity* activity = GameHooksUtility::AsActivity(instance);
    const GRaceParameters* parms = race->mRaceParms;
    // Lets the results appear again: FE_ShowPostRaceScreen does nothing while this flag is set.
    race->mPostRaceScreenShown = false;
    race->SetRacing(activity != nullptr && activity->CopsActLikeFreeRoam());
    // Without an activity no cops are allowed; Game_RaceDone later raises the number again.
    if (ICopMgr::mInstance != nullptr) ICopMgr::mInstance->SetMaxCops(activity != nullptr ? activity->MaxCops() : 0);
    zyl::Audio::SoundPause::Instance().FESoundControl(false, "Game_StartRace");

    int density = parms != nullptr ? parms->GetTrafficDensity() : 0;
    const int activityDensity = activity != nullptr ? Attrib::Gen::detail::Keyed<int>(*activity, kTrafficDensityKey, 0) : 0;
    // The activity overrides the race only with 1 or more. With 30 from the race, an activity
    // value of 50 gives 50, while 0 or a missing value leaves 30. The tweak below can still force
    // the result to 0.
    if (activityDensity >= 1) density = activityDensity;
    race->mTrafficDensity = Tweak_TrafficAllowInRace ? density : 0;
    const char* pattern = parms != nullptr ? parms->GetTrafficPattern() : nullptr;
    // An empty pattern name is treated like a missing one and gives 0, not the hash of an empty
    // string.
    race->mTrafficPattern = pattern != nullptr && pattern[0] != '\0' ? Attrib::StringToLowerCaseKey(pattern) : 0;

    race->EnableBarriers(false);
    RaceFlow::Post<EResetProps>();
    race->DetermineRaceLength();
    race->MakeCatchUpData();

    const DriverStyle style = RaceTypeIs(*race, GRace::kRaceType_Drag) ? STYLE_DRAG : STYLE_RACING;
    const float startHeat = activity != nullptr
                                ? static_cast<float>(Attrib::Gen::detail::Keyed<int>(*activity, kStartHeatKey, 0))
                                : 0.0f;
    for (int i = 0; i < race->GetNumRacers(); ++i) {
        ISimable* car = race->mRacerInfo[i].GetSimable();
        if (car == nullptr) continue;
        if (IRacer* racer = Query<IRacer>(car)) racer->StartRace(style);
        // Starting heat can only raise a car's heat: a car at 2 with a start of 1 stays at 2, a
        // car at 0 goes to 1.
        if (IPerpetrator* perp = Query<IPerpetrator>(car)) perp->SetHeat(std::max(perp->GetHeat(), startHeat));
    }

    SetRecordState(kRecordRacing);
    if (Mosk::TelemetryPlugin* telemetry = Telemetry()) {
        const char* event = parms != nullptr ? parms->GetEventID() : nullptr;
        // A race without an event ID is logged under an empty string, so no null reaches the
        // event.
        telemetry->LogEvent("Race", "EventStarted", event != nullptr ? event : "", Mosk::Coordinate3d(0.0f, 0.0f, 0.0f));
    }
}

void Game_StartRaceTimers()
{
    GRaceStatus* race = Race();
    if (race == nullptr) return;
    // The master timer starts before the racers' own entries, and an entry is started whether or
    // not it has a car.
    race->StartMasterTimer();
    for (int i = 0; i < race->GetNumRacers(); ++i) race->mRacerInfo[i].StartRace();
}

void Game_NotifyCountdownDone()
{
    GRaceStatus* race = Race();
    if (race == nullptr) return;
    // AI racers are launched along with the players; a racer without a vehicle is passed over.
    for (int i = 0; i < race->GetNumRacers(); ++i)
        if (IVehicle* vehicle = Query<IVehicle>(race->mRacerInfo[i].GetSimable())) vehicle->Launch();
}

// A car that is not racing finishes nothing.
void Game_NotifyRaceFinished(ISimable* car)
{
    GRaceStatus* race = Race();
    if (race == nullptr) return;
    // A null car stands for the first local player's. If there is none, or the car is not in the
    // race, the racer lookup finds nothing and the hook ends.
    if (car == nullptr) car = FirstLocalCar();
    GRacerInfo* racer = race->GetRacerInfo(car);
    if (racer == nullptr) return;

    const bool timedCircuit = RaceTypeIs(*race, GRace::kRaceType_TimedCircuit);
    // In a timed circuit one finish ends the race for every racer, whichever car was reported. The
    // steps further down that stop a car or hand it over still touch the reported car alone.
    if (timedCircuit) {
        for (int i = 0; i < race->GetNumRacers(); ++i) race->mRacerInfo[i].FinishRace();
    } else {
        racer->FinishRace();
    }
    const bool human = racer->GetIsHuman();
    // Only a human racer has a flash to trigger, and the sound is tied to it: no flash, no sound.
    if (FlashFX* flash = human ? FlashFX::Get(racer->GetIndex()) : nullptr) {
        flash->TriggerFlash();
        zyl::Audio::PickupEvent::PlaySingleShotPickup(Attrib::StringHash32("speed_trap_flash"), car);
    }
    // Skipped for a timed circuit, where the racers are finished together and the reported car may
    // still be partway round.
    if (!timedCircuit) racer->mPctRaceComplete = 100.0f;
    // Has to come after the finish and the percentage are stored and before FinishPlayerCar, which
    // reads mRanking to decide on a win.
    race->CalculateRankings();
    if (human)
        Mosk::ZYLWiiTelemetry::RaceEvent("Finish", FinishReasonWord(racer->GetFinishReason()),
                                         Mosk::ZYLExtension::GetPlayerPosition(car));

    const bool player = car->IsPlayer();
    IVehicleAI* ai = Query<IVehicleAI>(car);
    // Only the reported car is treated here. A car that is neither a player's nor driven by an AI
    // gets no finish behaviour.
    if (player)
        FinishPlayerCar(*race, *racer, car);
    else if (ai != nullptr)
        FinishAICar(*race, *racer, *ai);
    if (player) {
        // A drag racer is brought to a stop; in other races the AI takes the wheel, if the car has
        // the parts HandCarToAI asks for.
        if (RaceTypeIs(*race, GRace::kRaceType_Drag))
            racer->ForceStop();
        else
            HandCarToAI(car);
    }
    race->UpdateAdaptiveDifficulty(kAdaptiveGain_FromRacerFinished, car);
}

void Game_RaceOverCarBehaviour()
{
    GRaceStatus* race = Race();
    ISimable* car = FirstLocalCar();
    GRacerInfo* racer = race != nullptr ? race->GetRacerInfo(car) : nullptr;
    if (racer == nullptr) return;
    IVehicleAI* ai = Query<IVehicleAI>(car);
    // A player with a pursuit is left in control and does not coast. The AI target is cleared in
    // both cases.
    if (ai == nullptr || ai->GetPursuit() == nullptr) racer->ForceCoast();
    ClearAITarget(ai);
}

void Game_ResetHumanAIState()
{
    GRaceStatus* race = Race();
    if (race == nullptr) return;
    // Humans fill the first entries of mRacerInfo; the cap keeps the loop inside the array should
    // the count be larger.
    const int humans = std::min(race->GetNumHumanRacers(), GRaceStatus::kMaxRacers);
    for (int i = 0; i < humans; ++i) {
        ISimable* car = race->mRacerInfo[i].GetSimable();
        IHumanAI* human = Query<IHumanAI>(car);
        IInputPlayer* input = Query<IInputPlayer>(car);
        if (human == nullptr || input == nullptr) continue;
        // Undoes the input block and the AI control of HandCarToAI. The heat, the pursuit level
        // and the after-race profile it set are not put back.
        input->BlockInput(false);
        human->SetAiControl(false);
    }
}

void Game_SetRaceEnded()
{
    // With this switch on, the time-expired message is held back as well, so nothing hears of an
    // end.
    if (bRaceNeverFinish) return;
    if (GRaceStatus* race = Race()) {
        const bool drag = RaceTypeIs(*race, GRace::kRaceType_Drag);
        for (int i = 0; i < race->GetNumRacers(); ++i) {
            GRacerInfo& racer = race->mRacerInfo[i];
            // A racer who completed the race has been dealt with at the finish, so only the humans
            // still without a completed run are stopped or handed over.
            if (!racer.GetIsHuman() || racer.IsFinishReason(kFinishReason_Completed)) continue;
            if (drag)
                racer.ForceStop();
            else
                HandCarToAI(racer.GetSimable());
        }
    }
    // Queued even when there is no race status.
    MNotifyRaceTimeExpired().Enqueue(kGameplayPort, 0);
}

// Every AI racer is visited: a totalled one leaves the world, the others
// stop chasing their targets. (Stopping at the first totalled racer would
// leave the racers after it chasing.)
void Game_SetAIRacersRoaming()
{
    GRaceStatus* race = Race();
    if (race == nullptr) return;
    for (int i = 0; i < race->GetNumRacers(); ++i) {
        GRacerInfo& racer = race->mRacerInfo[i];
        ISimable* car = racer.GetSimable();
        if (car == nullptr || car->IsPlayer()) continue;
        if (racer.IsFinishReason(kFinishReason_Totaled)) {
            // A totalled racer without a game character has nothing to unspawn and stays as it is.
            if (racer.mGameCharacter != nullptr) racer.mGameCharacter->Unspawn();
            continue;
        }
        ClearAITarget(Query<IVehicleAI>(car));
    }
}

void Game_RaceDone()
{
    Game_SetAIRacersRoaming();
    if (ICopMgr::mInstance != nullptr) ICopMgr::mInstance->SetMaxCops(kMaxCopsAfterRace);
    if (GRaceStatus* race = Race()) race->ClearCheckpoints();
    // Undoes what Game_SetLowThreat and Game_SetHighThreat stored for the race, and does so even
    // if the race status is already gone.
    fThreatLow = fBaseThreatLow;
    fThreatHigh = fBaseThreatHigh;
}

void Game_AbandonRace()
{
    GRaceStatus* race = Race();
    if (race == nullptr) return;
    race->StopMasterTimer();
    race->SetNextCheckpointPos(nullptr);
    race->ClearCheckpoints();
    // Characters and stock cars are cleared in a career race only; in other contexts they are left
    // in place.
    if (race->mRaceContext == GRace::kRaceContext_Career && GManagerBase::mObj != nullptr) {
        GManager::Get().UnspawnAllCharacters();
        GManager::Get().ClearStockCars();
    }
    for (int i = 0; i < race->GetNumRacers(); ++i) {
        GRacerInfo& racer = race->mRacerInfo[i];
        racer.mCameraDetached = false;
        // Each racer with a car is told to quit, AI and human alike, finished or not.
        if (IRacer* iracer = Query<IRacer>(racer.GetSimable())) iracer->QuitRace();
    }
    MNotifyMusicFlow(0, 0).Send(EventSys::Hash32("Transition"));
    SetRecordState(kRecordPostRace);
}

void Game_EnterPostRaceFlow()
{
    GRaceStatus* race = Race();
    if (race == nullptr) return;
    // Input is released for the post-race screens.
    for (IPlayer* player : IPlayer::GetList(PLAYER_LOCAL))
        if (IInputPlayer* input = Query<IInputPlayer>(player->GetSimable())) input->BlockInput(false);
    MEnterPostRaceFlow().Send(kGameplayPort);
    // FE_ShowPostRaceScreen calls this again when it shows the results, so it has to stand being
    // run twice for one race.
    race->FinalizeRaceStats();
    const bool speedTrap = RaceTypeIs(*race, GRace::kRaceType_SpeedTrap);
    // Settles the win that FinishPlayerCar passed over silently: in a split-screen speed trap it
    // is recorded here, after the stats are final.
    if (IsSplitScreen() && speedTrap && race->GetPlayerWon() >= 2) {
        race->mHasBeenWon = true;
        if (GRaceDatabase::Exists()) GRaceDatabase::Get().UpdateRaceScore(race->GetPlayerWon(), nullptr);
    }
    // The win count and the racers' times and speeds are read after this call, so nothing
    // Game_AbandonRace does may wipe them.
    Game_AbandonRace();
    const int won = race->GetPlayerWon();
    if (Mosk::TelemetryPlugin* telemetry = Telemetry()) {
        ReportRaceResults(*telemetry, *race);
        SetRecordState(kRecordPostRace);
    }

    // Only these race types show the results of a lost race from here; for others nothing more
    // happens in this hook. A count of 1 goes past this test, though Game_PlayerWon answers false
    // for it.
    if (won == 0) {
        if (RaceTypeIs(*race, GRace::kRaceType_EliminationRace) || speedTrap ||
            RaceTypeIs(*race, GRace::kRaceType_Drag) || RaceTypeIs(*race, GRace::kRaceType_TimedCircuit))
            FE_ShowPostRaceScreen(false);
        return;
    }
    const bool database = GRaceDatabase::Exists();
    switch (race->mRaceContext) {
    case GRace::kRaceContext_Career: {
        const GRaceParameters* parms = race->mRaceParms;
        // Such a race skips the results screen and goes straight to its outro. Its three career
        // completion flags are set here directly, ahead of the score update below.
        if (parms != nullptr && parms->GetNoPostRaceScreen()) {
            MFlowReadyForOutro().Enqueue(kGameplayPort, 0);
            GRaceSaveInfo* info = database ? GRaceDatabase::Get().GetScoreInfo(parms->GetEventHash()) : nullptr;
            if (info != nullptr)
                info->mFlags |= GRaceDatabase::kCompleted_ContextCareer_Placed |
                                GRaceDatabase::kCompleted_ContextCareer_Owned |
                                GRaceDatabase::kCompleted_ContextCareer_Dominated;
        } else {
            FE_ShowPostRaceScreen(true);
        }
        if (database) GRaceDatabase::Get().UpdateRaceScore(won, nullptr);
        break;
    }
    // A time trial starts over by itself, with neither a score update nor a results screen.
    case GRace::kRaceContext_TimeTrial:
        MRestartRace().Enqueue(kGameplayPort, 0);
        break;
    default:
        if (database) GRaceDatabase::Get().UpdateRaceScore(won, nullptr);
        FE_ShowPostRaceScreen(true);
        break;
    }
}

void Game_CareerPostRaceFlow()
{
    // Asks for the plug-in as well as the connection, where SetRecordState asks for the connection
    // only.
    if (Telemetry() != nullptr) Mosk::ZYLExtension::mRecordState = kRecordPostRace;
}

// A count of 1 is not yet a win, and neither is having no race.
bool Game_PlayerWon() { return Race() != nullptr && Race()->GetPlayerWon() >= 2; }

void Game_ChallengeComplete(ISimable* car)
{
    GRaceStatus* race = Race();
    if (car == nullptr || race == nullptr) return;
    const int racerIndex = race->GetRacerIndex(car);
    bAssertMsg(racerIndex >= 0, "racerIndex >= 0");
    bAssertMsg(racerIndex < race->GetNumRacers(), "racerIndex < GRaceStatus::Get().GetNumRacers()");
    // Repeats the asserted range as a real test, so that a car outside the race never becomes an
    // index into mRacerInfo.
    if (racerIndex < 0 || racerIndex >= race->GetNumRacers()) return;
    race->mRacerInfo[racerIndex].Finish(kFinishReason_ChallengeCompleted);
}

void Game_OutrunWinnerCheck()
{
    GRaceStatus* race = Race();
    if (race == nullptr || race->GetNumRacers() < 2) return;
    // If racer 0 is not ranked first, racer 1 is taken as leader without a look at its own
    // ranking. The chaser is the other one: 1 - 0 = 1 and 1 - 1 = 0.
    const int leader = race->mRacerInfo[0].mRanking == 1 ? 0 : 1;
    const int chaser = 1 - leader;
    ISimable* leaderCar = race->mRacerInfo[leader].GetSimable();
    ISimable* chaserCar = race->mRacerInfo[chaser].GetSimable();
    const IRigidBody* leaderBody = leaderCar != nullptr ? leaderCar->GetRigidBody() : nullptr;
    const IRigidBody* chaserBody = chaserCar != nullptr ? chaserCar->GetRigidBody() : nullptr;
    if (leaderBody == nullptr || chaserBody == nullptr) return;

    const UMath::Vector3& a = leaderBody->GetPosition();
    const UMath::Vector3& b = chaserBody->GetPosition();
    // Points from the chaser to the leader.
    const UMath::Vector3 d = {a.x - b.x, a.y - b.y, a.z - b.z};
    UMath::Vector3 leaderForward;
    UMath::Vector3 chaserForward;
    leaderBody->GetForwardVector(leaderForward);
    chaserBody->GetForwardVector(chaserForward);
    auto dot = [](const UMath::Vector3& u, const UMath::Vector3& v) { return u.x * v.x + u.y * v.y + u.z * v.z; };
    const float time = race->GetRaceTimeElapsed();
    // The lead changes when the chaser is ahead along the leader's heading, both drive roughly the
    // same way and they are within range. With the leader at x = 0 facing +x and the chaser at x =
    // 10, d is -10 and the first product is negative; the squared distance of 100 is under 50 * 50
    // = 2500, so the chaser takes over.
    if (dot(d, leaderForward) < 0.0f && dot(chaserForward, leaderForward) > 0.0f &&
        dot(d, d) < kOutrunRange * kOutrunRange) {
        Game_OutrunWinnerSet(chaser);
        // A pass at time 30 is announced once the clock is beyond 31. Should the conditions hold
        // again before that, the time moves on, so quick swaps of the lead give one message.
        Outrun_flashTime = time + 1.0f;
        return;
    }
    // Zero means no message is waiting; it is set back below so that each pass is announced once.
    if (Outrun_flashTime == 0.0f || time <= Outrun_flashTime) return;
    Outrun_flashTime = 0.0f;
    // The leader is judged now, not at the moment of the pass. Racer 0 leading gives the player's
    // message, racer 1 leading the rival's with his name.
    if (leader == 0) {
        GameHooksHud::HUD_ShowFlasher("HUD_PURSUIT_TAG_PLAYER_RACER", nullptr, nullptr);
    } else if (IPlayer* player = IPlayer::First(PLAYER_LOCAL)) {
        RaceFlow::Post<EFlasherGenericExtended>(player->GetSettingsIndex(), "HUD_PURSUIT_TAG_RIVAL_RACER",
                                                static_cast<const char*>(race->mRacerInfo[1].mName), 0,
                                                kScriptOutrunRival, 1, 1, 3);
    }
    if (g_pZubSound != nullptr) g_pZubSound->PlayUISoundFX(UISND_HWY_TAKE_LEAD);
}

// Only the two racers of an outrun hold points.
void Game_OutrunWinnerSet(int racer)
{
    GRaceStatus* race = Race();
    if (race == nullptr || (racer != 0 && racer != 1)) return;
    // Everything goes to one side: setting racer 1 gives index 1 its 1000 points and index 1 - 1 =
    // 0 none.
    race->mRacerInfo[racer].mPointTotal = 1000.0f;
    race->mRacerInfo[1 - racer].mPointTotal = 0.0f;
}

void FE_ShowLosingPostRaceScreen() { FE_ShowPostRaceScreen(false); }
// Shows no screen; it reports readiness for the outro straight away.
void FE_ShowAcquisitionScreen() { MFlowReadyForOutro().Enqueue(kGameplayPort, 0); }
// Does nothing, but stays bound so that a script calling it does not hit a nil value.
void Game_HideRaceOverSummary() {}
// Plays nothing and reports the movie as finished at once.
void Game_PlayTutorial() { MNotifyMovieFinished().Enqueue(kGameplayPort, 0); }
bool Game_AllowFinishLine(int) { return true; }

void FE_ShowWinningPostRaceScreen() { FE_ShowPostRaceScreen(true); }

// The win-or-lose argument is ignored, so the winning and losing variants post the same event.
// Only the first call after a race start has an effect, whichever variant makes it.
void FE_ShowPostRaceScreen(bool)
{
    GRaceStatus* race = Race();
    if (race == nullptr || race->mPostRaceScreenShown) return;
    race->mPostRaceScreenShown = true;
    race->FinalizeRaceStats();
    RaceFlow::Post<EShowResults>();
}

// Hooks that return a value to the script go through BindFunction, the others through
// BindVoidFunction. The FE_ functions are bound under "Game" too, without their prefix;
// FE_ShowWinningPostRaceScreen and FE_ShowPostRaceScreen get no script name here.
void Bind(lua_State* state)
{
    BindVoidFunction(state, "SetRaceActivity", &Game_SetRaceActivity, "Game");
    BindVoidFunction(state, "StartRace", &Game_StartRace, "Game");
    BindVoidFunction(state, "StartRaceTimers", &Game_StartRaceTimers, "Game");
    BindVoidFunction(state, "NotifyCountdownDone", &Game_NotifyCountdownDone, "Game");
    BindVoidFunction(state, "NotifyRaceFinished", &Game_NotifyRaceFinished, "Game");
    BindVoidFunction(state, "RaceOverCarBehaviour", &Game_RaceOverCarBehaviour, "Game");
    BindVoidFunction(state, "ResetHumanAIState", &Game_ResetHumanAIState, "Game");
    BindVoidFunction(state, "SetRaceEnded", &Game_SetRaceEnded, "Game");
    BindVoidFunction(state, "RaceDone", &Game_RaceDone, "Game");
    BindVoidFunction(state, "AbandonRace", &Game_AbandonRace, "Game");
    BindVoidFunction(state, "EnterPostRaceFlow", &Game_EnterPostRaceFlow, "Game");
    BindVoidFunction(state, "CareerPostRaceFlow", &Game_CareerPostRaceFlow, "Game");
    BindFunction(state, "PlayerWon", &Game_PlayerWon, "Game");
    BindVoidFunction(state, "ChallengeComplete", &Game_ChallengeComplete, "Game");
    BindVoidFunction(state, "OutrunWinnerCheck", &Game_OutrunWinnerCheck, "Game");
    BindVoidFunction(state, "OutrunWinnerSet", &Game_OutrunWinnerSet, "Game");
    BindVoidFunction(state, "ShowLosingPostRaceScreen", &FE_ShowLosingPostRaceScreen, "Game");
    BindVoidFunction(state, "ShowAcquisitionScreen", &FE_ShowAcquisitionScreen, "Game");
    BindVoidFunction(state, "HideRaceOverSummary", &Game_HideRaceOverSummary, "Game");
    BindVoidFunction(state, "PlayTutorial", &Game_PlayTutorial, "Game");
    BindFunction(state, "AllowFinishLine", &Game_AllowFinishLine, "Game");
}

}  // namespace GameHooksRaceFlow
