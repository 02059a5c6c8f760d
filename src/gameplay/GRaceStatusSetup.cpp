// Setting a race up around the race status: race bins and their barriers,
// the checkpoint list, elimination and team races, the damage limit and the
// AI cars rated for a race.
#include <cstdlib>

#include "attrib/gen/AttribGen.h"
#include "core/Korb.hpp"
#include "core/math/bCoordSys.h"
#include "core/memory/MemoryOperators.h"
#include "core/hash/bStringHash.h"
#include "core/random/bRandom.h"
#include "database/DALManager.h"
#include "gameplay/GCareer.h"
#include "gameplay/GManager.h"
#include "gameplay/GRaceStatus.h"
#include "gameplay/GRaceParameters.h"
#include "gameplay/GRuntimeInstance.h"
#include "gameplay/GTrigger.h"
#include "lua/GameHooksRacerPlacement.h"
#include "main/GameFlow.h"
#include "physics/PhysicsInfo.h"
#include "render/EmitterSystem.h"
#include "render/eMath.h"
#include "sound/ZubSound.h"
#include "world/SceneryGroup.h"
#include "world/WCollisionAssets.h"
#include "world/WRoadNetwork.h"
#include "world/WorldModel.h"

namespace {
// The damage option of the game settings.
constexpr int kDALDamageOption = 5035;
// Ceiling for the three scaled results of GetDamageLimit.
constexpr float kMaxDamageLimit = 80000.0f;
// Barrier groups are named "BARRIER_SPLINE_<n>".
constexpr int kBarrierNumberAt = 15;
}  // namespace

// Scales mDamageLimit by the damage option and drops any fraction. A limit of 40000 gives 60000
// for option 0, 40000 for option 1 and 30000 for option 2. A limit of 60000 with option 0 would
// come to 90000 and is cut to 80000.
int GRaceStatus::GetDamageLimit() const
{
    // The option is kept per player: the first player's.
    int option = -1;
    // The -1 set above survives if no value is written, and then the default case returns
    // mDamageLimit unscaled and uncapped.
    gTheDALManager.GetInt(kDALDamageOption, option, 0);
    const float limit = static_cast<float>(mDamageLimit);
    auto capped = [](float v) { return v < kMaxDamageLimit ? v : kMaxDamageLimit; };
    switch (option) {
    case 0: return static_cast<int>(capped(1.5f * limit));
    case 1: return static_cast<int>(capped(limit));
    case 2: return static_cast<int>(capped(0.75f * limit));
    default: return mDamageLimit;
    }
}

// Only raises the flag, and only when there is interactive music to wait for.
// UpdateLoadingAndMusic lowers it again and reports the transition as done.
void GRaceStatus::SetWaitForMusicTransition()
{
    if (g_pZubSound != nullptr && g_pZubSound->HasInteractiveMusic()) mWaitForMusicTransition = true;
}

// Without a race database mRaceParms becomes null, which the other methods take to mean that no
// race is set.
void GRaceStatus::SetRaceActivity(GActivity* activity)
{
    mRaceParms = GRaceDatabase::Exists() ? GRaceDatabase::Get().GetRaceFromActivity(activity) : nullptr;
}

// ---- Race bins and barriers -------------------------------------------------------

void GRaceStatus::EnterBin(unsigned int bin)
{
    // The old bin's barriers must go while mRaceBin still points to it.
    if (mRaceBin != nullptr) mRaceBin->DisableBarriers();
    // A bin the race database lacks is none.
    const bool known = GRaceDatabase::Exists() && bin < GRaceDatabase::Get().GetBinCount();
    mRaceBin = known ? GRaceDatabase::Get().GetBin(bin) : nullptr;
    if (mRaceBin == nullptr) return;
    mRaceBin->EnableBarriers();
    GVault* vault = mRaceBin->GetChildVault();
    // The bin's child vault is loaded before StartBinActivity is reached below; one that is
    // already loaded is left alone.
    if (vault != nullptr && !vault->IsLoaded()) vault->LoadSyncTransient();
    // Outside gameplay the bin is still remembered, with its barriers up and its vault loaded, but
    // no activities start and no icons are refreshed.
    if (GManagerBase::mObj == nullptr || !GManagerBase::mObj->GetInGameplay()) return;
    GManager::Get().StartWorldActivities(true);
    GManager::Get().StartBinActivity(mRaceBin);
    GManager::Get().RefreshEngageTriggerIcons();
    GManager::Get().RefreshSpeedTrapIcons();
}

void GRaceStatus::EnableBinBarriers()
{
    if (GCareer* career = GCareer::Get()) career->EnableCareerBarriers(true);
}

void GRaceStatus::EnableBarriers(bool enable)
{
    if (mRaceParms == nullptr) return;
    char name[64];
    for (unsigned int i = 0; i < mRaceParms->GetBarrierCount(); ++i) {
        name[0] = '\0';
        mRaceParms->GetBarrierName(i, name);
        // A flipped barrier takes the opposite state: with enable true a normal barrier goes on
        // and a flipped one off, and with enable false it is the other way round.
        const bool on = enable != mRaceParms->GetBarrierIsFlipped(i);
        // The prefix is 15 characters long, so for "BARRIER_SPLINE_12" the number is read from
        // "12".
        EnableBarrierSceneryGroup(name, on, std::atoi(name + kBarrierNumberAt));
    }
    // These selection sets are applied whatever enable says. Disabling comes first, so a group
    // named in both lists ends up enabled.
    for (int i = 0; i < mRaceParms->GetDisabledSelectionSetCount(); ++i)
        DisableSceneryGroup(bStringHash(mRaceParms->GetDisabledSelectionSetName(i)));
    for (int i = 0; i < mRaceParms->GetEnabledSelectionSetCount(); ++i)
        EnableSceneryGroup(bStringHash(mRaceParms->GetEnabledSelectionSetName(i)), false);
    const Attrib::Gen::gameplay* record = mRaceParms->GetGameplayObj();
    if (record != nullptr && !record->SelectionSet().IsEmpty())
        EnableBarrierSceneryGroup(record->SelectionSet().GetString(), true, -1);
    // Collision and the road network are brought up to date last, once all the scenery groups have
    // been switched.
    if (WCollisionAssets::sWCollisionAssets != nullptr) WCollisionAssets::sWCollisionAssets->SetExclusionFlags();
    WRoadNetwork::ResolveBarriers();
}

// Does not undo EnableBarriers name by name. It disables the race's disabled sets, then resets the
// scenery groups and the road network as a whole, and that second part runs even when no race is
// set.
void GRaceStatus::DisableBarriers()
{
    if (mRaceParms != nullptr)
        for (int i = 0; i < mRaceParms->GetDisabledSelectionSetCount(); ++i)
            DisableSceneryGroup(bStringHash(mRaceParms->GetDisabledSelectionSetName(i)));
    RedoTopologyAndSceneryGroups();
    WRoadNetwork::ResetBarriers();
    WRoadNetwork::ResetRaceSegments();
}

// ---- Checkpoints -----------------------------------------------------------------

void GRaceStatus::ClearCheckpoints()
{
    // The triggers are switched off while the list can still reach them; clearing it only forgets
    // the pointers.
    for (GTrigger* trigger : mCheckpoints) trigger->Enable(false);
    mCheckpoints.clear();
}

// Moves the checkpoint marker to the given trigger. Null, or an object that is not a trigger,
// leaves no next checkpoint and releases the marker, as does a race that keeps its checkpoints
// invisible.
void GRaceStatus::SetNextCheckpointPos(GRuntimeInstance* trigger)
{
    mNextCheckpoint = trigger != nullptr && trigger->GetType() == kGameplayObjType_Trigger ? static_cast<GTrigger*>(trigger)
                                                                                          : nullptr;
    UMath::Vector3 at;
    // GetPosition is tested last and fills in the position, so getting past this condition means
    // that it holds a real place.
    if (mNextCheckpoint == nullptr || mRaceParms == nullptr || !mRaceParms->GetCheckpointsVisible() ||
        !mNextCheckpoint->GetPosition(at)) {
        ReleaseCheckpointMarker();
        return;
    }
    bMatrix4 place;
    eIdentity(&place);
    bVector3 render;
    // Triggers are placed in simulation coordinates and the model in render coordinates, so the
    // point is converted before it goes into the matrix's translation row.
    CoordSys::SimToRender(render, bVector3(at.x, at.y, at.z));
    place.v3 = bVector4(render.x, render.y, render.z, 1.0f);
    // The model is made for the first visible checkpoint and only moved after that, until the
    // marker is released.
    if (mCheckpointModel == nullptr)
        mCheckpointModel = new (kMemCategory_Gameplay, "WorldModel", 0) WorldModel(kCheckpointModelHash, &place, false, false);
    else
        mCheckpointModel->SetMatrix(&place);
    if (mCheckpointEmitter != nullptr) mCheckpointEmitter->SetLocalWorld(&place);
}

// The order of calls sets the checkpoint indices. A null trigger is ignored, but a trigger already
// in the list is added again.
void GRaceStatus::AddCheckpoint(GTrigger* trigger)
{
    // A full list takes no more: the lap tables hold kMaxCheckpoints.
    bAssertMsg(mCheckpoints.size() < static_cast<size_t>(kMaxCheckpoints), "this->mCheckpoints.size() <= kMaxCheckpoints");
    if (trigger == nullptr || mCheckpoints.size() >= static_cast<size_t>(kMaxCheckpoints)) return;
    trigger->Enable(true);
    trigger->EnableParticleEffects(true);
    mCheckpoints.push_back(trigger);
}

// Searches from the end, so a trigger listed twice gives its later index: in the list A, B, A the
// answer for A is 2. Null or an unlisted trigger gives -1.
int GRaceStatus::FindCheckpointIndex(const GTrigger* trigger) const
{
    if (trigger == nullptr) return -1;
    for (int i = static_cast<int>(mCheckpoints.size()) - 1; i >= 0; --i)
        if (mCheckpoints[static_cast<size_t>(i)] == trigger) return i;
    return -1;
}

// ---- Elimination and team races --------------------------------------------------

void GRaceStatus::SetupTeamRace()
{
    bAssertMsg(Exists(), "GRaceStatus::Exists()");
    // A second call keeps the existing object and its state.
    if (mTeamRaceStatus == nullptr) mTeamRaceStatus = new (kMemCategory_Gameplay, "GTeamRace", 0) GTeamRace;
}

void GRaceStatus::InitEliminationRace(float time)
{
    // A new round length takes before the reset, so that the round the reset
    // starts runs that long: the race makes its holder with no length before
    // the event's script gives one.
    if (mEliminationRace == nullptr) {
        mEliminationRace = new (kMemCategory_Gameplay, "GEliminationRace", 0) GEliminationRace(time);
    } else {
        // A time of zero or less keeps the stored length: with 60 stored, 0 leaves 60 and 45
        // replaces it.
        if (time > 0.0f && time != mEliminationRace->mRoundDuration) mEliminationRace->mRoundDuration = time;
        mEliminationRace->Reset();
    }
    bAssertMsg(mEliminationRace != nullptr, "mEliminationRace");
    // Racers are added only while the holder has no players, so a repeated call does not enter
    // them twice.
    if (mEliminationRace == nullptr) return;
    // An entry's index is its racer's index.
    if (mEliminationRace->mNumTotalPlayers == 0)
        for (int i = 0; i < mRacerCount; ++i)
            if (mRacerInfo[i].mIsimable != nullptr) mEliminationRace->AddPlayer(&mRacerInfo[i]);
    mEliminationRace->ResetCamerasAndCars();
}

void GRaceStatus::ResetEliminationRace()
{
    if (mEliminationRace == nullptr) return;
    mEliminationRace->ResetCamerasAndCars();
    mEliminationRace->Reset();
}

// Sets the flag and nothing more; the holder is stepped by its own Update, which
// GRaceStatus::Update calls.
void GRaceStatus::StartEliminationRaceCounter()
{
    if (mEliminationRace != nullptr) mEliminationRace->mIsRaceStarted = true;
}

void GRaceStatus::RestartEliminationRace() { ResetEliminationRace(); }

void GRaceStatus::SetCopPlayable(ISimable* simable)
{
    // A negative index means that the simable is not one of the racers, and the call is then
    // ignored.
    const int index = GetRacerIndex(simable);
    if (mEliminationRace != nullptr && index >= 0) mEliminationRace->SetCopPlayable(index);
}

// The players go to the race's start marker, as the scripts place them.
void GRaceStatus::SetupDragRaceEvent()
{
    if (mRaceParms != nullptr) Game_SetPlayersStartPosition(mRaceParms->GetStartMarker());
}

// ---- AI cars for the race --------------------------------------------------------

bool GRaceStatus::FindPerformanceCandidates(unsigned int* list, int count, const Physics::Info::Performance& performance,
                                            unsigned int carClass, int tier)
{
    if (list == nullptr || count <= 0) return false;
    Physics::Info::Performance top = performance;
    // With a tier asked for, the upper bound grows by 0.2 instead of 1.0.
    top.Grow(tier != 0 ? 0.2f : 1.0f);
    Physics::Info::PerformanceKeys keys;
    // The search runs from zero up to the grown bound, so slower cars qualify as well as equal
    // ones.
    Physics::Info::FindPerformanceCandidates(Physics::Info::Performance(0.0f, 0.0f, 0.0f), top, keys);
    unsigned int kept[64];
    int n = 0;
    for (unsigned int key : keys) {
        const Attrib::Gen::pvehicle vehicle(key, 0);
        if (!vehicle.IsValid() || !vehicle.AIRaceCandidate()) continue;
        // Zero for the tier or the class means that it is not filtered.
        if (tier != 0 && vehicle.TIER() != tier) continue;
        if (carClass != 0 && vehicle.VehicleClass() != carClass) continue;
        // Only the first 64 matches are kept; later ones are dropped before the shuffle and cannot
        // be picked.
        if (n < 64) kept[n++] = key;
    }
    // Shuffles the matches in place, so that the entries copied out below are a random choice and
    // not the first ones found.
    for (int i = 0; i < n; ++i) {
        const int j = bRandom(n);
        const unsigned int swap = kept[i];
        kept[i] = kept[j];
        kept[j] = swap;
    }
    // Writes no more than the matches found. With count 8 and three matches, list[0] to list[2]
    // are filled, the rest stays untouched and the result is still true, so the caller must be
    // able to tell unused entries apart.
    for (int i = 0; i < n && i < count; ++i) list[i] = kept[i];
    return n > 0;
}
