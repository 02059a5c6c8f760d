// The elimination race's entries, rounds and scores (see GEliminationRace.h).
// The police cars, screens and messages of an elimination are in
// GEliminationRaceCops.cpp.
#include "gameplay/GEliminationRace.h"

#include <cmath>

#include "cars/VehicleRenderConn.h"
#include "core/Korb.hpp"
#include "database/DALManager.h"
#include "gameplay/GManager.h"
#include "gameplay/GRaceStatus.h"
#include "gameplay/GRacerInfo.h"
#include "lua/GameHooksRaceFinish.h"
#include "render/ScreenEffects.h"
#include "sim/interfaces/IHumanAI.h"
#include "sim/interfaces/IInputPlayer.h"
#include "sim/interfaces/IPerpetrator.h"
#include "sim/interfaces/ISimable.h"
#include "sim/interfaces/IVehicle.h"
#include "sim/interfaces/IVehicleAI.h"

namespace {

// A null simable gives a null interface, so callers can pass the result of GetSimable() straight
// in.
template <typename T>
T* Query(ISimable* simable)
{
    return simable != nullptr ? UCOM::QueryInterface<T>(simable) : nullptr;
}

// A human's car drives on under AI control once the race is over.
void HandCarToAI(ISimable* car)
{
    // A car that lacks one of these interfaces just skips that step.
    if (IInputPlayer* input = Query<IInputPlayer>(car)) input->BlockInput(true);
    if (IPerpetrator* perp = Query<IPerpetrator>(car)) {
        perp->SetHeat(0.0f);
        perp->SetPursuitLevel(0);
    }
    if (IHumanAI* human = Query<IHumanAI>(car)) human->SetAiControl(true);
    IVehicle* vehicle = Query<IVehicle>(car);
    if (IVehicleAI* ai = vehicle != nullptr ? vehicle->GetAIVehiclePtr() : nullptr)
        ai->SetAIProfile(GRace::kAIRacerProfile_AfterRace);
}

}  // namespace

GEliminationRace::GEliminationRace(float roundDuration)
    : UCOM::Object(1), IVehicleCache(this), mRoundDuration(roundDuration), mCommonMessage(), mCopMessage()
{
    for (EliminationPlayer& p : mPlayers) p = {eState_Num, nullptr, -1, nullptr, nullptr};
    // Reset reads mRoundDuration through ResetTimer, so the initialiser above must already have
    // set it.
    Reset();
}

GEliminationRace::~GEliminationRace() = default;

// This empties the entries and zeroes both head counts, so the racers have to be added again with
// AddPlayer afterwards.
void GEliminationRace::Reset()
{
    mIsRaceStarted = false;
    mNumTotalPlayers = 0;
    mNumHumanStillInRace = 0;
    mNumPlayersStillInRace = 0;
    mNeedCop = false;
    mNbVehicleChanged = 0;
    mRacerToEliminate = -1;
    mLastCopSimable = nullptr;
    mCopSpawnedTime = 0.0f;
    mCurrentRound = 0;
    mMessageDisplayed = false;
    mForcePlayerWonCalled = false;
    // NbRounds starts at -1 because 0 is a real score, that of a racer out in round one;
    // FinalizeScores fills only the entries still at -1.
    for (EliminationPlayer& p : mPlayers) p = {eState_Num, nullptr, -1, nullptr, nullptr};
    for (EliminationSpawnedCop& c : mSpawnedCops) c = {nullptr, false};
    for (bool& faded : mIsScreenFaded) faded = false;

    mIsCopAllowed = 0;
    gTheDALManager.GetInt(DALManager::kIsCopsInRace, mIsCopAllowed);
    int locals = 1;
    gTheDALManager.GetInt(DALManager::kNumLocalRacers, locals);
    for (int k = 0; k < locals && k < kMaxLocalPlayers; ++k)
        if (FullScreenFade* fade = FullScreenFade::Get(k)) fade->FadeScreenTo({255.0f, 255.0f, 255.0f}, 1.0f, 1.0f);
    // Has to follow the zeroing of mCurrentRound, which it raises to 1 for the first round.
    ResetTimer();
}

void GEliminationRace::ResetTimer()
{
    mTimer = mRoundDuration;
    mLastTime = 0.0f;
    ++mCurrentRound;
}

void GEliminationRace::ResetCamerasAndCars()
{
    for (int i = 0; i < mNumTotalPlayers; ++i) {
        // Must come before GetSimable(), because it points the racer info back at the racer's own
        // car; otherwise the police car would be the one activated and shown.
        if (mPlayers[i].State == eState_PlayableCop) ResetPlayableCop(i);
        GRacerInfo* racer = mPlayers[i].RacerInfo;
        ISimable* car = racer != nullptr ? racer->GetSimable() : nullptr;
        if (car == nullptr) continue;
        if (IVehicle* vehicle = Query<IVehicle>(car)) {
            if (IVehicleAI* ai = vehicle->GetAIVehiclePtr()) ai->SetSpawned();
            vehicle->Activate();
        }
        if (car->IsPlayer() && i < kMaxLocalPlayers) GManager::Get().SetTargetVehicleSimable(i, car);
        // Undoes the fade of StartElimination, which may have left the car at alpha 0.
        VehicleRenderConn::SetAlphaFade(car->GetWorldID(), 1.0f);
    }
}

void GEliminationRace::AddPlayer(GRacerInfo* racer)
{
    bAssertMsg(mNumTotalPlayers < MAX_RACING_CARS, "mNumTotalPlayers < MAX_RACING_CARS");
    // A ninth racer or a null one is dropped. Duplicates are not looked for: a racer added twice
    // would take two entries and count twice.
    if (mNumTotalPlayers >= MAX_RACING_CARS || racer == nullptr) return;
    mPlayers[mNumTotalPlayers++] = {eState_Racer, racer, -1, nullptr, nullptr};
    ++mNumPlayersStillInRace;
    if (racer->GetIsHuman()) ++mNumHumanStillInRace;
}

void GEliminationRace::Update(float dt)
{
    // Once StartElimination has ended the race, one of these counts keeps its final value, so
    // later calls do nothing. A race with a single entrant never counts down for the same reason.
    if (!mIsRaceStarted || mNumHumanStillInRace == 0 || mNumPlayersStillInRace == 1 || mForcePlayerWonCalled) return;
    mTimer -= dt;

    if (mLastCopSimable != nullptr) {
        const float alpha = std::fmin(std::fmax((mCopSpawnedTime - mTimer) / FadeTime, 0.0f), 1.0f);
        VehicleRenderConn::SetAlphaFade(mLastCopSimable->GetWorldID(), alpha);
        if (alpha >= 1.0f) {
            mLastCopSimable = nullptr;
            mCopSpawnedTime = 0.0f;
        }
    }

    if (mTimer < kCountdownStart) UpdateAudioTimer();

    // The timer runs on below zero: from 0 to -0.5 the chosen car fades, and at -0.5 or less it is
    // taken out. With 0.1 left and a step of 0.7 it lands on -0.6, so choosing and removing happen
    // in one call.
    if (mTimer <= -FadeTime) {
        // A step longer than the fade still chooses the racer before removing it.
        if (mRacerToEliminate < 0) {
            FindLastRacer();
            if (!StartElimination()) return;
        }
        // Raises mCurrentRound, so it must come after StartElimination has stored the rounds
        // survived. The overshoot is dropped: the next round starts at the full duration.
        ResetTimer();
        EliminatePlayer();
        mMessageDisplayed = false;
    } else if (mTimer <= 0.0f) {
        // FindLastRacer lowers the head counts, so it may run only once per round;
        // mRacerToEliminate stays set through the fade to ensure that.
        if (mRacerToEliminate < 0) FindLastRacer();
        if (!StartElimination()) return;
        if (!mMessageDisplayed && mNumPlayersStillInRace > 1) {
            DisplayEliminatedMessage();
            mMessageDisplayed = true;
        }
    }
}

const GEliminationRace::EliminationPlayer* GEliminationRace::FindEntry(const GRacerInfo* racer) const
{
    if (racer == nullptr) return nullptr;
    for (int i = 0; i < mNumTotalPlayers; ++i)
        if (mPlayers[i].RacerInfo == racer) return &mPlayers[i];
    return nullptr;
}

bool GEliminationRace::IsHumanEntry(int index) const
{
    const GRacerInfo* racer = index >= 0 && index < mNumTotalPlayers ? mPlayers[index].RacerInfo : nullptr;
    return racer != nullptr && racer->GetIsHuman();
}

bool GEliminationRace::HasPlayerBeenEliminated(GRacerInfo* racer) const
{
    const EliminationPlayer* entry = FindEntry(racer);
    // A racer whose car is still fading does not count yet, because its State changes only in
    // EliminatePlayer. A racer without an entry gives false.
    return entry != nullptr && entry->State != eState_Racer;
}

bool GEliminationRace::IsEliminationRaceCop(GRacerInfo* racer) const
{
    const EliminationPlayer* entry = FindEntry(racer);
    return entry != nullptr && (entry->State == eState_Cop || entry->State == eState_PlayableCop);
}

bool GEliminationRace::IsEliminationRacePlayableCop(GRacerInfo* racer) const
{
    const EliminationPlayer* entry = FindEntry(racer);
    return entry != nullptr && entry->State == eState_PlayableCop;
}

bool GEliminationRace::ShouldDisplayOnMinimap(GRacerInfo* racer) const
{
    const EliminationPlayer* entry = FindEntry(racer);
    // A human driving a police car stays on the map; a racer turned police that nobody drives does
    // not.
    return entry != nullptr && entry->State != eState_ArcadeRacerEliminated && entry->State != eState_Cop;
}

int GEliminationRace::GetLastPlayerIdx() const
{
    int last = -1;
    int lastRanking = 0;
    for (int i = 0; i < mNumTotalPlayers; ++i) {
        if (mPlayers[i].State != eState_Racer || mPlayers[i].RacerInfo == nullptr) continue;
        const int ranking = mPlayers[i].RacerInfo->GetRanking();
        // With entries ranked 2, 4, 3 and 1 this picks entry 1; once that one is out, entry 2 with
        // ranking 3. A ranking of 0 is never picked.
        if (ranking > lastRanking) {
            lastRanking = ranking;
            last = i;
        }
    }
    return last;
}

void GEliminationRace::FindLastRacer()
{
    const int last = GetLastPlayerIdx();
    bAssertMsg(last >= 0, "no racer left to eliminate");
    if (last < 0) return;
    mRacerToEliminate = last;
    // The counts drop as the fade starts, while State is still eState_Racer, so StartElimination
    // can tell at once whether this elimination ends the race.
    --mNumPlayersStillInRace;
    if (IsHumanEntry(last)) --mNumHumanStillInRace;
}

bool GEliminationRace::StartElimination()
{
    // With nobody chosen there is nothing to fade, and true lets the race go on.
    if (mRacerToEliminate < 0) return true;
    EliminationPlayer& chosen = mPlayers[mRacerToEliminate];
    // Stored before FinalizeScores, which would otherwise score this racer by its ranking. Out in
    // round 3 means 2 rounds survived.
    chosen.NbRounds = mCurrentRound - 1;

    if (mNumHumanStillInRace == 0 || mNumPlayersStillInRace == 1) {
        FinalizeScores();
        for (int i = 0; i < mNumTotalPlayers; ++i) {
            // Gives the player its racer car back first, so that the car handed to the AI below is
            // that one and not the police car.
            if (mPlayers[i].State == eState_PlayableCop) ResetPlayableCop(i);
            GRacerInfo* racer = mPlayers[i].RacerInfo;
            if (racer == nullptr) continue;
            racer->FinishRace();
            ISimable* car = racer->GetSimable();
            if (car != nullptr && car->IsPlayer()) HandCarToAI(car);
        }
        Game_EndEliminationRace();
        return false;
    }

    // This method runs on every update of the fade, so the flag makes the screen fade start only
    // once. FadeOutPlayerScreen clears it.
    if (IsHumanEntry(mRacerToEliminate) && mRacerToEliminate < kMaxLocalPlayers &&
        !mIsScreenFaded[mRacerToEliminate]) {
        mIsScreenFaded[mRacerToEliminate] = true;
        FadeInPlayerScreen(mRacerToEliminate);
    }
    if (ISimable* car = chosen.RacerInfo->GetSimable()) {
        // At a timer of 0 the alpha is 1, at -0.25 it is 0.5 and at -0.5 it is 0.
        const float alpha = std::fmin(std::fmax((FadeTime - std::fabs(mTimer)) / FadeTime, 0.0f), 1.0f);
        VehicleRenderConn::SetAlphaFade(car->GetWorldID(), alpha);
    }
    return true;
}

void GEliminationRace::EliminatePlayer()
{
    if (mRacerToEliminate < 0) return;
    // The racer leaves with no heat, so no pursuit follows it out.
    if (IPerpetrator* perp = Query<IPerpetrator>(mPlayers[mRacerToEliminate].RacerInfo->GetSimable()))
        perp->SetHeat(0.0f);
    if (mIsCopAllowed == 0) {
        RemoveVehicle();
    } else {
        // Set before the call because WatchRace follows the best car still in eState_Racer and
        // must not pick the one leaving.
        mPlayers[mRacerToEliminate].State = eState_Cop;
        ChangePlayerVehicle();
    }
}

void GEliminationRace::RemoveVehicle()
{
    const int index = mRacerToEliminate;
    ISimable* car = mPlayers[index].RacerInfo->GetSimable();
    if (IsHumanEntry(index) && index < kMaxLocalPlayers)
        if (FullScreenFade* fade = FullScreenFade::Get(index))
            fade->FadeScreenTo({0.0f, 0.0f, 0.0f}, 1.5f, static_cast<float>(mNumPlayersStillInRace) * mRoundDuration);
    IVehicle* vehicle = Query<IVehicle>(car);
    if (IVehicleAI* ai = vehicle != nullptr ? vehicle->GetAIVehiclePtr() : nullptr) ai->UnSpawn();
    mPlayers[index].State = eState_ArcadeRacerEliminated;
    // Lets Update choose again when the next round runs out.
    mRacerToEliminate = -1;
}

// Scores whoever was still racing at the end. With 4 entries, the leader gets 4 - 1 = 3, one more
// than the racer eliminated in round 3.
void GEliminationRace::FinalizeScores()
{
    for (int i = 0; i < mNumTotalPlayers; ++i)
        if (mPlayers[i].NbRounds == -1 && mPlayers[i].RacerInfo != nullptr)
            mPlayers[i].NbRounds = mNumTotalPlayers - mPlayers[i].RacerInfo->GetRanking();
}

// With 4 entries the scores are 3, 2, 1 and 0. No -1 is left, so a later FinalizeScores changes
// nothing, and the flag stops Update.
void GEliminationRace::ForcePlayerWon()
{
    // Racer 0 wins, the others follow in racer order.
    for (int i = 0; i < mNumTotalPlayers; ++i) mPlayers[i].NbRounds = mNumTotalPlayers - i - 1;
    mForcePlayerWonCalled = true;
}

// Besides the car a racer info points at, this claims the racer car left behind by SetCopPlayable,
// which ResetPlayableCop needs again. A spawned police car is claimed only once a racer has it.
eVehicleCacheResult GEliminationRace::OnQueryVehicleCache(const IVehicle* vehicle, const IVehicleCache*) const
{
    if (vehicle == nullptr || !GRaceStatus::IsEliminationRace() || GRaceStatus::fObj->GetPlayMode() != kPlayMode_Racing)
        return VCR_DONTCARE;
    for (const EliminationPlayer& p : mPlayers) {
        ISimable* const cars[] = {p.RacerInfo != nullptr ? p.RacerInfo->GetSimable() : nullptr, p.CopSimable,
                                  p.OldRacerSimable};
        for (ISimable* car : cars)
            if (car != nullptr && Query<IVehicle>(car) == vehicle) return VCR_WANT;
    }
    return VCR_DONTCARE;
}
