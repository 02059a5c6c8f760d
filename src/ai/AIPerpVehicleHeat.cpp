// The pursued racer's heat: threat levels and their hold times, decay by race
// position, the race-leader notice, and the heat and causality of what the
// car hits.
#include <algorithm>

#include "ai/AIPerpVehicle.h"
#include "ai/AIPursuit.h"
#include "cars/VehicleRenderConn.h"
#include "core/Korb.hpp"
#include "core/hash/bStringHash.h"
#include "database/DALManager.h"
#include "devlink/ScreenPrintf.h"
#include "events/RaceFlowPlayers.h"
#include "events/generated/EventClasses.h"
#include "frontend/localization/Localization.h"
#include "gameplay/GRaceStatus.h"
#include "physics/SimableType.h"
#include "sim/Sim.h"
#include "sim/interfaces/ICopMgr.h"
#include "sim/interfaces/IExplosion.h"
#include "sim/interfaces/IGenericMessage.h"
#include "sim/interfaces/IPlayer.h"
#include "sim/interfaces/ISimable.h"
#include "sim/interfaces/IVehicle.h"
#include "sound/PickupEvent.h"

namespace {

// The heat the race leader and the second never drop below once their hold is over.
constexpr float kLeaderHeatFloor = 0.4f;
constexpr float kSecondHeatFloor = 0.2f;

// Colours of the heat debug line, by threat level (the last for higher ones).
constexpr unsigned int kHeatLineColours[] = {0xFFFFFFFFu, 0xFF00FFFFu, 0xFF0080FFu, 0xFF0000FFu};

bool IsCopsInRace()
{
    int cops = 0;
    // A failed read counts as no police, the same as any value other than 1.
    return DALManager::Get().GetInt(DALManager::kIsCopsInRace, cops) && cops == 1;
}

// The police take no notice of heat in these races.
bool RaceIgnoresHeat()
{
    const GRaceParameters* parms = GRaceStatus::fObj != nullptr ? GRaceStatus::fObj->GetRaceParameters() : nullptr;
    // With no race, or a race without parameters, heat is not ignored.
    if (parms == nullptr) return false;
    const GRace::Type type = parms->GetRaceType();
    return type == GRace::kRaceType_SpeedTrap || type == GRace::kRaceType_DriftChallenge ||
           type == GRace::kRaceType_TimeAttack;
}

int ActiveCops() { return ICopMgr::mInstance != nullptr ? ICopMgr::mInstance->GetActiveCops() : 0; }

GRacerInfo* RacerRecordOf(ISimable* car)
{
    return GRaceStatus::fObj != nullptr && car != nullptr ? GRaceStatus::fObj->GetRacerInfo(car) : nullptr;
}

}  // namespace

void AIPerpVehicle::ShowHeatMessage(ISimable& car, int playerIndex, unsigned int textKey, unsigned long sound)
{
    VehicleRenderConn::TriggerCarFX(car.GetWorldID(), AIPerpVehicle::kHeatCarFX);
    // The localised text is language data: copied, never used as a format,
    // and cut to the buffer.
    char text[AIPerpVehicle::kMessageSize];
    bSNPrintf(text, sizeof(text), "%s", GetLocalizedString(textKey));
    RaceFlow::Post<EFlasherGeneric>(playerIndex, static_cast<const char*>(text), 0,
                                    static_cast<int>(bStringHashUpper("HEAT")), static_cast<int>(MESSAGE_MODE_ONE_OFF),
                                    static_cast<int>(MESSAGE_PLACEMENT_SECONDARY),
                                    static_cast<int>(MESSAGE_PRIORITY_ONE));
    zyl::Audio::PickupEvent::PlaySingleShotPickup(sound, &car);
}

void AIPerpVehicle::AddHeat(float amount)
{
    // Without police in the race heat can't be added. SetHeat skips both this test and the 0 to 1
    // limit below.
    if (!IsCopsInRace()) return;
    mHeat = std::clamp(mHeat + amount, 0.0f, 1.0f);
}

int AIPerpVehicle::FindThreatLevel(Attrib::Gen::pursuitlevels& record) const
{
    const Attrib::Gen::pursuitescalation& escalation = *mPursuitEscalationAttrib;
    // Searches from the highest level down, so the first entry heat reached is the highest one.
    // With entry heats of, say, 0.3 and 0.6 for levels 1 and 2, heat 0.5 fails level 2 and returns
    // 1. When none fits, the loop ends with level 1's record still in the caller's variable, and
    // its hold time then serves level 0.
    for (int level = static_cast<int>(escalation.Num_threattable()) - 1; level >= 1; --level) {
        record = Attrib::Gen::pursuitlevels(escalation.threattable(level).GetCollection(), 0);
        if (record.EntryHeat() <= mHeat) return level;
    }
    return 0;
}

bool AIPerpVehicle::CopsNoticeRacer(GRacerInfo& racer) const
{
    if (RaceIgnoresHeat() || racer.IsFinishReason(kFinishReason_Completed)) return false;
    GRaceStatus* race = GRaceStatus::fObj;
    if (race != nullptr && GRaceStatus::IsEliminationRace()) {
        const GEliminationRace* elimination = race->GetEliminationRace();
        // A racer already knocked out of an elimination race is treated like one who has finished.
        if (elimination != nullptr && elimination->HasPlayerBeenEliminated(&racer)) return false;
    }
    return true;
}

// Works through one heat step in a fixed order: threat level, leader notice, hold or decay, and
// last the player's minimum. The level is found from the heat as the previous step left it, so a
// change made by decay or by the minimum shows in the threat level one update later.
void AIPerpVehicle::UpdateHeat(float dt)
{
    ISimable* owner = GetIOwner();
    GRacerInfo* racer = RacerRecordOf(owner);
    // A car without a racer record in the current race keeps its heat and threat level unchanged.
    if (mPursuitEscalationAttrib == nullptr || racer == nullptr) return;

    if (mVehicleHeatPenaltyTimer > 0.0f) mVehicleHeatPenaltyTimer -= dt;

    Attrib::Gen::pursuitlevels record;
    const int level = FindThreatLevel(record);
    if (level != mCurrentPursuitLevel) {
        SetPursuitLevel(level);
        // The pursuit is told whether the level rose or fell, which needs the old
        // mCurrentPursuitLevel; it must not be overwritten before this call.
        if (AIPursuit* pursuit = GetPursuit()) pursuit->ThreatChange(level, level > mCurrentPursuitLevel);
        // A fall in level starts a new hold as well as a rise, so heat pauses at each level on its
        // way down.
        mHeatDelayTimer = record.HeatHoldTime();
        mCurrentPursuitLevel = level;
    }

    if (owner->IsPlayer()) UpdateLeaderNotice(*racer, dt);

    IVehicle* vehicle = GetVehicle();
    // The hold runs down even while the car is staging; only the decay waits for the start.
    if (mHeatDelayTimer > 0.0f)
        mHeatDelayTimer -= dt;
    else if (vehicle == nullptr || vehicle->IsStaging() == 0)
        DecayHeat(racer->mRanking, dt);

    // fObj needs no null test here, because the racer record was looked up through it.
    if (mDebugAttrib.PrintHeat() && GRaceStatus::fObj->GetNumHumanRacers() == 1 && racer->GetIsHuman()) {
        const int colour = std::clamp(mThreatLevel, 0, static_cast<int>(std::size(kHeatLineColours)) - 1);
        ScreenPrintf(-300, 180, kHeatLineColours[colour], "HEAT:%3.2f THREAT LEVEL:%d", mHeat, mThreatLevel);
    }

    if (vehicle != nullptr && vehicle->GetDriverClass() == DRIVER_HUMAN) {
        const float least = mPursuitEscalationAttrib->MinHeatForPlayer();
        // Comes after the decay so that it has the last word: once a police car has spawned, a
        // human driver's heat ends the step at the minimum or above.
        if (mHeat < least && ICopMgr::mInstance != nullptr && ICopMgr::mInstance->DidOneCopSpawned()) mHeat = least;
    }
}

void AIPerpVehicle::UpdateLeaderNotice(GRacerInfo& racer, float dt)
{
    // Losing first place clears the timer, including the -1 that marks the notice as shown, so
    // regaining the lead can bring a new notice.
    if (racer.mRanking != 1) {
        mFirstPlaceTimer = 0.0f;
        return;
    }
    if (mFirstPlaceTimer >= 0.0f && mFirstPlaceTimer < kLeaderNoticeDelay) {
        mFirstPlaceTimer += dt;
        return;
    }
    // Once the delay has run out, the timer stays put and the notice waits until police are active
    // and may notice the racer. The first test also stops a timer of -1, so the notice isn't
    // repeated.
    if (mFirstPlaceTimer < kLeaderNoticeDelay || ActiveCops() <= 0 || !CopsNoticeRacer(racer)) return;
    ShowHeatMessage(*GetIOwner(), racer.mIndex, kRaceLeaderText, Attrib::Hash::audio_pickup::key_race_leader);
    mFirstPlaceTimer = -1.0f;
}

void AIPerpVehicle::DecayHeat(int ranking, float dt)
{
    // Before the first ranking of a race a racer has no position to decay by.
    if (ranking < 1) return;
    const Attrib::Gen::pursuitescalation& escalation = *mPursuitEscalationAttrib;
    // The table is indexed by ranking - 1, so it needs an entry for every position: first place
    // reads entry 0.
    bAssertMsg(static_cast<unsigned int>(ranking) <= escalation.Num_decreasingrate(),
               "There is not enough decreasingrate values for the number of racers in this event\n");
    const float floor = ranking == 1 ? kLeaderHeatFloor : ranking == 2 ? kSecondHeatFloor : 0.0f;
    // The floor also lifts heat that is below it: a leader at 0.1 goes to 0.4 in a single step
    // once the hold is over.
    mHeat = std::max(mHeat - escalation.decreasingrate(ranking - 1) * dt, floor);
}

void AIPerpVehicle::OnCausedCollision(const Sim::Collision::Info& info, ISimable* causer, ISimable* victim)
{
    ISimable* owner = GetIOwner();
    if (victim == nullptr || owner == nullptr) return;
    const float now = Sim::GetTime();
    // A hit by the car itself, or with no causer, counts as caused now. When another object does
    // the hitting, the time at which that object was set off is used, so chain reactions are dated
    // from their start.
    const float causeTime = causer == nullptr || causer == owner ? now : causer->GetCausalityTime();

    const bool smackable = victim->GetSimableType() == SIMABLE_SMACKABLE;
    const HSIMABLE hit = victim->GetInstanceHandle();
    // A smackable that did not move in the collision brings no heat and isn't marked as caused by
    // this car. Either side of the collision may be the victim, so both are checked.
    if (smackable && ((info.objA == hit && info.objAImmobile) || (info.objB == hit && info.objBImmobile))) return;

    IPlayer* player = owner->GetPlayer();
    GRacerInfo* racer = RacerRecordOf(owner);
    // If the causer was set off at 10.0 s, a smackable it hits at 11.5 s still costs heat, but one
    // hit at 12.5 s is past the two-second window. Only a player's car pays this penalty.
    if (now - causeTime <= kCauseWindow && smackable && player != nullptr && IsCopsInRace() && racer != nullptr &&
        CopsNoticeRacer(*racer)) {
        // Clears the secondary messages first, so that the new one doesn't queue behind older
        // ones.
        if (IGenericMessage* hud = RaceFlow::HudOf<IGenericMessage>(player))
            hud->FlushGenericMessages(MESSAGE_PLACEMENT_SECONDARY);
        if (IPerpetrator* perp = UCOM::QueryInterface<IPerpetrator>(owner))
            perp->AddHeat(mPursuitEscalationAttrib->HeatPenaltySmackable());
        ShowHeatMessage(*owner, player->GetSettingsIndex(), kCriminalDamageText,
                        Attrib::Hash::audio_pickup::key_criminal_damage);
    }
    // Hands on the original cause time instead of the current one. With the current time, each
    // link of a chain would restart the window and late hits would go on adding heat. This runs
    // for victims that cost no heat too, so they can pass the cause on.
    victim->SetCausality(GetCause(), causeTime);
}

void AIPerpVehicle::OnCausedExplosion(IExplosion* explosion, ISimable* victim)
{
    if (explosion == nullptr || victim == nullptr) return;
    // The explosion's own cause time is passed on for the same reason, and no heat is added here.
    victim->SetCausality(GetCause(), explosion->GetCausalityTime());
}
