// Police cars coming into play and leaving it: whether spawning is allowed,
// which pool car is taken or made, the queue of spawn requests, where a car
// is placed and what it is told to do, the budget that evicts the least
// useful cop, and the unspawning of idle, far or dismissed cops.
#include <algorithm>
#include <cmath>

#include "ai/AICopManager.h"
#include "ai/AICopManagerShared.h"
#include "ai/AIPursuit.h"
#include "ai/AIRoadBlock.h"
#include "ai/AITarget.h"
#include "attrib/AttribHash.h"
#include "cars/PresetCar.h"
#include "cars/VehicleRenderConn.h"
#include "core/Korb.hpp"
#include "core/com/UCOMFactory.h"
#include "core/hash/UCrc32.h"
#include "core/hash/bStringHash.h"
#include "database/DALManager.h"
#include "events/EventSys.h"
#include "events/messages/Messages.h"
#include "gameplay/GCharacter.h"
#include "gameplay/GEliminationRace.h"
#include "gameplay/GRaceParameters.h"
#include "gameplay/GRaceStatus.h"
#include "gameplay/GRacerInfo.h"
#include "physics/Invulnerability.h"
#include "physics/PVehicle.h"
#include "physics/VehicleClass.h"
#include "sim/interfaces/IPerpetrator.h"
#include "sim/interfaces/IPlayer.h"
#include "sim/interfaces/IPursuitAI.h"
#include "sim/interfaces/IRBVehicle.h"
#include "sim/interfaces/IRenderable.h"
#include "sim/interfaces/IRigidBody.h"
#include "sim/interfaces/ISimable.h"
#include "sim/interfaces/IVehicle.h"
#include "sim/interfaces/IVehicleAI.h"
#include "world/WRoadNav.h"

using namespace CopManager;

// Indexed by tier minus one, so the order matters: SpawnBotherCop also takes the last entry
// directly.
const char* const CopNameByTier[3] = {"mcopstallion2010", "mcoprally", "mcoptruck"};

namespace {

constexpr const char* kFallbackCopName = "copmidsize";
constexpr const char* kHelicopterName = "copheli";
constexpr unsigned int kAllViewports = 0xFFFFFFFFu;
// A car within this range that was on screen until just now is not evicted; see
// UpdateCopPriorities.
constexpr float kEvictionRange = 200.0f;
constexpr float kEvictionSeenTime = 0.5f;
constexpr float kBotherDistance = 200.0f;
constexpr float kBotherHiddenTime = 3.0f;
constexpr float kBehindTarget = 15.0f;
constexpr int kUnspawnEvicted = 1;
constexpr int kUnspawnCleared = 3;
constexpr int kUnspawnParked = 4;
constexpr int kUnspawnReused = 5;
constexpr int kUnspawnDismissed = 6;

// A failed lookup counts as a race without cops; the value must be present and exactly 1.
bool CopsInRace()
{
    int cops = 0;
    return DALManager::Get().GetInt(DALManager::kIsCopsInRace, cops) && cops == 1;
}

const GRaceParameters* Race() { return GRaceStatus::Exists() ? GRaceStatus::Get().GetRaceParameters() : nullptr; }

bool IsPerpetrator(ISimable* simable)
{
    return simable != nullptr && UCOM::QueryInterface<IPerpetrator>(simable) != nullptr;
}

// The tier (1 to 3) the race's event id asks for; 0 for an 'a' event whose
// car-class restriction is outside 1 to 3.
int CopTier()
{
    const GRaceParameters* race = Race();
    const char* id = race != nullptr ? race->GetEventID() : nullptr;
    // Without a race or an id the letter is '\0', which lands in the default and gives tier 3.
    switch (id != nullptr ? id[0] : '\0') {
    case 'g': return 1;
    case 's': return 2;
    case 'b': return 3;
    case 'a': {
        // Starts at 0 so that a lookup which sets nothing is reported as no valid restriction. A
        // restriction of 2 gives tier 2, one of 5 gives 0, and the callers turn 0 into tier 3.
        int tier = 0;
        DALManager::Get().GetInt(DALManager::kCarClassRestriction, tier);
        return tier >= 1 && tier <= 3 ? tier : 0;
    }
    default: return 3;
    }
}

ISimable* RacerAtRanking(int ranking)
{
    if (!GRaceStatus::Exists()) return nullptr;
    GRacerInfo* racer = GRaceStatus::Get().GetRacerInfoAtRanking(ranking);
    return racer != nullptr ? racer->GetSimable() : nullptr;
}

// Gives 0 for a missing target, so a cop sent after nobody is given no speed.
float SpeedOf(ISimable* simable)
{
    const IVehicle* vehicle = simable != nullptr ? UCOM::QueryInterface<IVehicle>(simable) : nullptr;
    return vehicle != nullptr ? vehicle->GetSpeed() : 0.0f;
}

}  // namespace

// The suffix is hashed onto the car name to find the preset. Track 2024 gives "_singapore"; a
// number outside the listed ranges, such as the 0 used when there is no race, gives "_madrid".
const char* CopPresetSuffix(int track)
{
    if (track >= 2014 && track <= 2016) return "_cairo";
    if (track == 2018) return "_cairo";
    if (track == 2019 || (track >= 2023 && track <= 2025)) return "_singapore";
    if (track == 2020 || (track >= 2026 && track <= 2028)) return "_rio";
    if (track == 2021 || (track >= 2029 && track <= 2031)) return "_dubai";
    return "_madrid";
}

// ---- Permission and the pool ----------------------------------------------------------------------

bool AICopManager::VehicleSpawningEnabled(bool force)
{
    // The order of these tests decides who wins. A time trial refuses even a forced request, while
    // drift and speed trap races say yes before the lockout, the disable flag or the budget is
    // looked at.
    if (GRaceStatus::Exists() && GRaceStatus::Get().mRaceContext == GRace::kRaceContext_TimeTrial) return false;
    const GRaceParameters* race = Race();
    if (race != nullptr &&
        (race->GetRaceType() == GRace::kRaceType_DriftChallenge || race->GetRaceType() == GRace::kRaceType_SpeedTrap))
        return true;
    // Force skips this test and the budget test, but not the lockout timer or the disable flag
    // between them.
    if (mNoNewPursuitsOrCops && !force) return false;
    if (mLockoutTimer > 0.0f) return false;
    if (ICopMgr::mDisableCops) return false;
    // Inactive support cops count as if they were already in play. With a budget of 8, 6 active
    // cars and 2 pending ones, the sum is 8 and an unforced request is refused. Helicopters have
    // their own counter and do not use up this budget.
    if (mNumActiveCopCars + CountPendingSupportCops() >= mPlatformBudgetCopCars && !force) return false;
    return true;
}

// An inactive car that already has a support goal is reserved: the pool searches skip it and the
// budget counts it.
bool AICopManager::IsPendingSupportVehicle(const IVehicle* vehicle) const
{
    const IPursuitAI* cop = PursuitAIOf(vehicle);
    return cop != nullptr && !vehicle->IsActive() && cop->GetSupportGoal() != UCrc32::kNull;
}

int AICopManager::CountPendingSupportCops() const
{
    return static_cast<int>(std::count_if(mIVehicleList.begin(), mIVehicleList.end(),
                                          [this](const IVehicle* v) { return IsPendingSupportVehicle(v); }));
}

// The reason is one of the kUnspawn values and is chosen by the caller, because
// RemoveActiveCopVehicle itself sends nothing.
void AICopManager::SendUnspawnCop(IVehicle* vehicle, int reason)
{
    const ISimable* simable = vehicle->GetSimable();
    MUnspawnCop(simable != nullptr ? simable->GetInstanceHandle() : nullptr, reason).Send(EventSys::Hash32("SoundAI"));
}

// Looks for a parked car of that name first and makes a new one only when none matches. Null can
// mean refused, failed or still loading, so callers treat it as "not now".
IVehicle* AICopManager::GetAvailableCopVehicleByName(const char* name, bool roadblock)
{
    if (name == nullptr || !VehicleSpawningEnabled(false)) return nullptr;
    const unsigned int hash = stringhash32(name);
    for (IVehicle* vehicle : mIVehicleList) {
        if (vehicle->IsActive() || IsPendingSupportVehicle(vehicle)) continue;
        const char* own = vehicle->GetVehicleName();
        if (own == nullptr || stringhash32(own) != hash) continue;
        // The first match ends the search even while it loads. Going on would create a second car
        // of the same name on each retry.
        return vehicle->IsLoading() ? nullptr : vehicle;
    }

    const int track = Race() != nullptr ? Race()->GetTrackNumber() : 0;
    const PresetCar* preset = FindFEPresetCar(bStringHashUpper(CopPresetSuffix(track), bStringHashUpper(name)));
    const unsigned int key = Attrib::StringToKey(name);
    // The preset is used for this check alone; the car itself is built from the key of the plain
    // name.
    bAssertMsg(preset == nullptr || preset->VehicleKey == key, "preset->VehicleKey == key");
    const UMath::Vector3 origin{0.0f, 0.0f, 0.0f};
    const UMath::Vector3 ahead{0.0f, 0.0f, 1.0f};
    // Origin and heading are placeholders, since the car is parked straight away and whoever takes
    // it from the pool sets its real place.
    VehicleParams params(this, roadblock ? DRIVER_ROADBLOCKCOP : DRIVER_COP, key, ahead, origin);
    ISimable* simable =
        UCOM::Factory<Sim::Param, ISimable, UCrc32>::CreateInstance(UCrc32("PVehicle"), Sim::Param::Of(params));
    IVehicle* vehicle = simable != nullptr ? UCOM::QueryInterface<IVehicle>(simable) : nullptr;
    if (vehicle == nullptr) return nullptr;
    // The new car joins the manager and is then unspawned, so it starts as an ordinary parked pool
    // car and is not counted as active.
    Attach(vehicle);
    if (IVehicleAI* ai = vehicle->GetAIVehiclePtr()) ai->UnSpawn();
    SendUnspawnCop(vehicle, kUnspawnParked);
    return vehicle->IsLoading() ? nullptr : vehicle;
}

// Prefers a parked car of the class and falls back to making one by name. The name filter applies
// only when the caller asks for it and the first local player's car is a perpetrator.
IVehicle* AICopManager::GetAvailableCopVehicleByClass(UCrc32 vehicleClass, bool checkPursuitName, bool roadblock)
{
    if (!VehicleSpawningEnabled(false)) return nullptr;
    const bool perpetrator = IsPerpetrator(FirstLocalPlayerCar());
    for (IVehicle* vehicle : mIVehicleList) {
        if (vehicle->IsActive() || IsPendingSupportVehicle(vehicle) || vehicle->GetVehicleClass() != vehicleClass)
            continue;
        if (checkPursuitName && perpetrator && !IsValidPursuitCarName(vehicle->GetVehicleName())) continue;
        return vehicle->IsLoading() ? nullptr : vehicle;
    }
    const char* name = nullptr;
    if (vehicleClass == VehicleClass::CHOPPER)
        name = kHelicopterName;
    else if (perpetrator)
        name = GetRandomValidCopCar();
    // Covers a player who is no perpetrator as well as a random pick that yields no name, so the
    // lookup below gets a usable name.
    if (name == nullptr) name = kFallbackCopName;
    return GetAvailableCopVehicleByName(name, roadblock);
}

IVehicle* AICopManager::GetActiveCopVehicleFromOutOfView(UCrc32 vehicleClass)
{
    if (!VehicleSpawningEnabled(false)) return nullptr;
    IVehicle* farthest = nullptr;
    // Doubles as the minimum distance: cars at 100 or nearer cannot win. Of two hidden cars at 120
    // and 180, the one at 180 is taken.
    float best = 100.0f;
    for (IVehicle* vehicle : mIVehicleList) {
        if (!vehicle->IsActive() || vehicle->GetVehicleClass() != vehicleClass || vehicle->GetOffscreenTime() <= 5.0f)
            continue;
        const IRenderable* renderable = UCOM::QueryInterface<IRenderable>(vehicle);
        // A car that cannot be rendered gets distance 0 and is therefore not picked.
        const float distance = renderable != nullptr ? renderable->DistanceToView() : 0.0f;
        if (distance > best) {
            best = distance;
            farthest = vehicle;
        }
    }
    if (farthest == nullptr) return nullptr;
    // The car leaves its pursuit or roadblock and is counted out before it is returned, so a
    // caller that puts it back on the road has to count it in again.
    RemoveActiveCopVehicle(farthest);
    SendUnspawnCop(farthest, kUnspawnReused);
    return farthest;
}

// ---- Requests -------------------------------------------------------------------------------------

bool AICopManager::QueueSpawnRequest(const UMath::Vector3& position, const UMath::Vector3& direction, const char* name,
                                     ISimable* target, int rankTarget, unsigned int viewportFlags,
                                     FormationType formation, float delay, bool inPursuit, bool inRoadBlock,
                                     bool bother)
{
    // Names come from scripts and character data: one that does not fit is
    // refused rather than cut to another car's name.
    if (name == nullptr || bStrLen(name) >= SpawnCopRequest::kNameSize) {
        // A name exactly kNameSize long is refused too, because the terminating zero needs the
        // last byte. The precision in the format keeps the printed part of an overlong name short.
        bReleasePrintf("AICopManager: police car name \"%.31s...\" does not fit; the request is dropped\n",
                       name != nullptr ? name : "");
        return false;
    }
    SpawnCopRequest request{};
    request.InitialPos = position;
    request.InitialVec = direction;
    bSafeStrCpy(request.VehicleName, name, SpawnCopRequest::kNameSize);
    request.InPursuit = inPursuit;
    request.InRoadBlock = inRoadBlock;
    request.BotherOnly1stRacer = bother;
    request.SpawnData = -1;
    request.Target = target;
    request.RankTarget = rankTarget;
    request.ViewportFlags = viewportFlags;
    request.TypeOfFormation = formation;
    request.DelayAfterLastSpawn = delay;
    // True means queued, not spawned. UpdateSpawnRequests serves the request later, and it may
    // wait there for many updates.
    mSpawnRequests.push_back(request);
    return true;
}

bool AICopManager::SpawnCop(UMath::Vector3& position, UMath::Vector3& direction, const char* name, bool inPursuit,
                            bool inRoadBlock, bool botherOnly1stRacer, int viewportFlags)
{
    // Roadblock cars are let through even when the race has no cops.
    if (!CopsInRace() && !inRoadBlock) return false;
    if (name == nullptr) name = GetDefaultCopVehicleName();
    // No target and rank 0 are passed, so the three flags alone decide the car's job; with all of
    // them false, TrySpawnCop sends it on patrol.
    return QueueSpawnRequest(position, direction, name, nullptr, 0, static_cast<unsigned int>(viewportFlags),
                             FORMATION_INVALID, 0.0f, inPursuit, inRoadBlock, botherOnly1stRacer);
}

bool AICopManager::SpawnEliminationRaceCop(UMath::Vector3& position, UMath::Vector3& direction, int ranking,
                                           const char* name)
{
    bAssertMsg(name != nullptr, "name");
    // The ranking is turned into a racer when the request is served, not now, so the cop goes
    // after whoever holds that rank by then. Rank 0 would mean "no rank" to TrySpawnCop.
    return QueueSpawnRequest(position, direction, name, nullptr, ranking, kAllViewports, FORMATION_INVALID, 0.0f);
}

bool AICopManager::SpawnCop(UMath::Vector3& position, UMath::Vector3& direction, GCharacter* character,
                            ISimable* target)
{
    if (!IsPerpetrator(target) || AIOf(target) == nullptr || !CopsInRace()) return false;
    // The result is not used. The pursuit is read from the driver afterwards and can still be null
    // or locked, in which case nothing is queued.
    GetPursuitActivity(target);
    const Attrib::Gen::pursuitlevels& level = UCOM::QueryInterface<IPerpetrator>(target)->GetPursuitLevelAttrib();
    // Invalid level data asks for 0 cops, which the comparison below turns into a refusal.
    const int wanted = level.IsValid() ? static_cast<int>(level.Num_cops()) : 0;
    AIPursuit* driverPursuit = AIOf(target)->GetPursuit();
    if (driverPursuit == nullptr || driverPursuit->mPursuitLocked) return false;
    const int have = static_cast<int>(driverPursuit->GetVehicleList().size());
    if (have >= wanted) return false;
    const char* defaultName = GetDefaultCopVehicleName();
    // A character brings one car of its own type, whatever the shortfall. Without a formation
    // attribute, formation value 0 is used.
    if (character != nullptr) {
        const int* formation = static_cast<const int*>(
            character->GetAttributePointer(Attrib::Gen::FieldKey("CopFormation", 0), 0));
        return QueueSpawnRequest(position, direction, StringKeyText(character->CarType()), target, 0, kAllViewports,
                                 static_cast<FormationType>(formation != nullptr ? *formation : 0), 2.0f);
    }
    // An elimination race queues a single cop with no delay, where other races fill up the whole
    // shortfall.
    if (IsEliminationRace())
        return QueueSpawnRequest(position, direction, defaultName, target, 0, kAllViewports, FORMATION_INVALID, 0.0f);
    bool queued = false;
    // With 5 wanted and 3 present, two requests are queued. The call stands left of the || so that
    // an earlier success does not short-circuit it away; swapped round, the loop would stop
    // queuing after the first one.
    for (int i = have; i < wanted; ++i)
        queued = QueueSpawnRequest(position, direction, defaultName, target, 0, kAllViewports, FORMATION_INVALID, 2.0f) ||
                 queued;
    return queued;
}

bool AICopManager::SpawnBotherCop()
{
    GRacerInfo* racer = GRaceStatus::Exists() ? GRaceStatus::Get().GetRacerInfo(1) : nullptr;
    ISimable* car = racer != nullptr ? racer->GetSimable() : nullptr;
    const IRigidBody* body = car != nullptr ? car->GetRigidBody() : nullptr;
    // No race, no such racer or no body ends here, before any road search.
    if (body == nullptr) return false;
    UMath::Vector3 forward{0.0f, 0.0f, 1.0f};
    body->GetForwardVector(forward);
    WRoadNavWithCookies nav;
    nav.SetPathType(WRoadNav::kPathPlayer);
    nav.SetNavType(WRoadNav::kTypePath);
    nav.SetLaneType(WRoadNav::kLaneRacing);
    // Off the road network there is no path to follow, so no cop is asked for.
    if (!nav.InitAtPoint(body->GetPosition(), forward, false, 0.0f)) return false;
    // Moves the point 200 along the racer's path, so the cop is placed on the road and not at the
    // racer's own position.
    nav.IncNavPosition(200.0f, body->GetPosition(), 0.0f, false);
    // Copied into locals because SpawnCop takes its vectors by non-const reference.
    UMath::Vector3 at = nav.fLeftPosition;
    UMath::Vector3 heading = nav.fForwardVector;
    return SpawnCop(at, heading, CopNameByTier[2], false, false, true, static_cast<int>(kAllViewports));
}

// ---- Spawning at once -----------------------------------------------------------------------------

bool AICopManager::SpawnPatrolCar()
{
    // Permission and budget are tested inside this lookup, so a full budget shows up here as a
    // null vehicle.
    IVehicle* vehicle = GetAvailableCopVehicleByClass(VehicleClass::CAR, true, false);
    short segment = 0;
    char lane = 0;
    float param = 0.0f;
    if (vehicle == nullptr || !GetSpawnLocation(segment, lane, param)) return false;
    IVehicleAI* ai = vehicle->GetAIVehiclePtr();
    IPursuitAI* cop = PursuitAIOf(vehicle);
    if (cop == nullptr) return false;
    vehicle->Activate();
    if (!ai->ResetVehicleToRoadNav(segment, lane, param)) return false;
    ai->SetSpawned();
    cop->StartPatrol();
    ++mNumActiveCopCars;
    return true;
}

// Serves the first pursuit in the list only, and fails when there is none.
bool AICopManager::SpawnCop()
{
    return !mIPursuitList.empty() && SpawnCopCarNow(mIPursuitList.front());
}

// Goes round the request queue, so neither the delay between spawns nor the overlap test applies;
// the budget still does, through the pool lookup.
bool AICopManager::SpawnCopCarNow(AIPursuit* pursuit)
{
    if (!CopsInRace()) return false;
    IVehicle* vehicle = GetAvailableCopVehicleByClass(VehicleClass::CAR, false, false);
    if (vehicle == nullptr) return false;
    SpawnVehicleBehindTarget(pursuit, vehicle);
    return true;
}

void AICopManager::SpawnVehicleBehindTarget(AIPursuit* pursuit, IVehicle* vehicle)
{
    // The place comes from the first local player, whatever the pursuit's target is. Without a
    // player body the car is activated but not moved.
    ISimable* player = FirstLocalPlayerCar();
    const IRigidBody* body = player != nullptr ? player->GetRigidBody() : nullptr;
    vehicle->Activate();
    if (body != nullptr) {
        UMath::Vector3 forward{0.0f, 0.0f, 1.0f};
        body->GetForwardVector(forward);
        const UMath::Vector3& p = body->GetPosition();
        // With the player at (100, 0, 50) facing (0, 0, 1), the car is set down at (100, 0, 35),
        // facing the same way as the player.
        const UMath::Vector3 behind{p.x - forward.x * kBehindTarget, p.y - forward.y * kBehindTarget,
                                    p.z - forward.z * kBehindTarget};
        vehicle->SetVehicleOnGround(behind, forward);
    }
    if (IVehicleAI* ai = vehicle->GetAIVehiclePtr()) ai->SetSpawned();
    // A null pursuit is allowed and turns the car into a patrol car.
    if (pursuit != nullptr)
        pursuit->AddVehicle(vehicle);
    else if (IPursuitAI* cop = PursuitAIOf(vehicle))
        cop->StartPatrol();
    ++mNumActiveCopCars;
}

// ---- Serving the queue ----------------------------------------------------------------------------

void AICopManager::UpdateSpawnRequests(float dt)
{
    for (auto it = mSpawnRequests.begin(); it != mSpawnRequests.end();) {
        // The delay is tested first because TrySpawnCop may evict another cop. With the timer at 3
        // and delays of 2, 2 and 0 queued, the first request spawns and resets the timer, the
        // second has to wait, and the third can still spawn in the same pass.
        if (it->DelayAfterLastSpawn <= mLastCopSpawnedTimer && TrySpawnCop(*it)) {
            mLastCopSpawnedTimer = 0.0f;
            it = mSpawnRequests.erase(it);
        } else {
            // A request that could not be served stays in its place and is tried again on the next
            // update.
            ++it;
        }
    }
    // Added after the loop, so a spawn in this update begins its wait with this step's time.
    mLastCopSpawnedTimer += dt;
}

bool AICopManager::TrySpawnCop(const SpawnCopRequest& request)
{
    // Must come before the pool lookup, which refuses once the budget is full. With a budget of 8
    // and 8 cars in play, 9 are wanted, so one car is evicted and makes room. A roadblock request
    // evicts nobody.
    if (!request.InRoadBlock) UpdateCopPriorities(mNumActiveCopCars + CountPendingSupportCops() + 1);
    IVehicle* vehicle = GetAvailableCopVehicleByName(request.VehicleName, request.InRoadBlock);
    IPursuitAI* cop = PursuitAIOf(vehicle);
    ISimable* simable = vehicle != nullptr ? vehicle->GetSimable() : nullptr;
    const IRigidBody* body = simable != nullptr ? simable->GetRigidBody() : nullptr;
    // A null vehicle ends up here too, through its null driver and body.
    if (cop == nullptr || body == nullptr) return false;
    // Needs the car's own radius, so it cannot run before a car is found. On failure the car has
    // not been activated yet and stays in the pool.
    if (!request.InRoadBlock && DoesSpotOverlapCar(request.InitialPos, body->GetRadius())) return false;

    IVehicleAI* ai = vehicle->GetAIVehiclePtr();
    const UMath::Vector3 raised{request.InitialPos.x, request.InitialPos.y + 1.0f, request.InitialPos.z};
    ai->SetAIProfile(static_cast<GRace::AIRacerProfile>(GetDefaultCopVehicleAIProfile()));
    const bool grounded = vehicle->SetVehicleOnGround(raised, request.InitialVec);
    vehicle->Activate();
    // Drawing and car collision get the same flags, and ClearCopsInViewport later matches on them.
    vehicle->SetViewportFlags(static_cast<int>(request.ViewportFlags));
    IRBVehicle* rb = UCOM::QueryInterface<IRBVehicle>(simable);
    if (rb != nullptr) rb->EnableCarCollisionViewportFlags(static_cast<int>(request.ViewportFlags));
    ai->SetSpawned();
    // When no ground was found under the spot, the car is switched to simple physics.
    if (!grounded) ai->EnableSimplePhysics();

    // The first case that holds wins, so a request with several fields set follows this order:
    // pursuit, roadblock, bothering, rank, target, then patrol.
    if (request.InPursuit) {
        ISimable* target = FirstLocalPlayerCar();
        AIPursuit* pursuit = GetPursuitActivity(target);
        cop->StartPursuit(nullptr, target, FORMATION_INVALID);
        if (pursuit != nullptr) pursuit->AddVehicle(vehicle);
    } else if (request.InRoadBlock) {
        cop->StartRoadBlock();
    } else if (request.BotherOnly1stRacer) {
        AIPursuit* pursuit = GetPursuitActivity(RacerAtRanking(1));
        if (pursuit != nullptr) {
            // Marks the pursuit as a whole, not just this car.
            pursuit->mIsBotherPursuit = true;
            pursuit->AddVehicle(vehicle);
        }
        // Set even when the first racer has no pursuit to join.
        cop->SetInvincible(true);
        cop->StartBothering1stRacer();
    } else if (request.RankTarget != 0) {
        ISimable* target = RacerAtRanking(request.RankTarget);
        AIPursuit* pursuit = GetPursuitActivity(target);
        // The racer is already being chased. Returning true takes the request off the queue, and
        // leaving here skips the counters below.
        if (pursuit != nullptr && !pursuit->GetVehicleList().empty()) {
            // Served without a chaser: the car goes back to the pool rather
            // than standing on the road uncounted.
            ai->UnSpawn();
            return true;
        }
        if (pursuit != nullptr) pursuit->AddVehicle(vehicle);
        cop->StartPursuit(nullptr, target, request.TypeOfFormation);
        // Starts the chaser at its target's speed; from a standstill it would drop behind at once.
        vehicle->SetSpeed(SpeedOf(target));
    } else if (request.Target != nullptr) {
        AIPursuit* pursuit = GetPursuitActivity(request.Target);
        if (pursuit != nullptr) pursuit->AddVehicle(vehicle);
        cop->StartPursuit(nullptr, request.Target, request.TypeOfFormation);
        vehicle->SetSpeed(SpeedOf(request.Target));
        if (rb != nullptr) {
            VehicleRenderConn::TriggerCarFX(simable->GetWorldID(), 3);
            // Keeps the car invulnerable for a moment after it appears; the value passed is 2.0.
            rb->SetInvulnerability(INVULNERABLE_FROM_RESET, 2.0f);
        }
    } else {
        cop->StartPatrol();
    }

    // The two kinds are counted apart because the budget covers cars only.
    if (vehicle->GetVehicleClass() == VehicleClass::CHOPPER)
        ++mNumActiveCopHelicopters;
    else
        ++mNumActiveCopCars;
    if (!request.InRoadBlock) mOneCopSpawned = true;
    if (IsEliminationRace()) {
        if (GEliminationRace* race = GRaceStatus::Get().GetEliminationRace()) race->SetCopSpawned(simable);
    }
    return true;
}

bool DoesSpotOverlapCar(const UMath::Vector3& position, float radius)
{
    for (IVehicle* vehicle : IVehicle::GetList(VEHICLE_ALL)) {
        // Cars in other physics modes are ignored, whatever their distance.
        if (vehicle->GetPhysicsMode() != PHYSICS_MODE_SIMULATED) continue;
        ISimable* simable = vehicle->GetSimable();
        const IRigidBody* body = simable != nullptr ? simable->GetRigidBody() : nullptr;
        if (body == nullptr) continue;
        // Both radii plus a margin of 2. With radii of 2.5 each the reach is 7, so a car 6 away
        // blocks the spot (36 < 49) and one exactly 7 away does not. Comparing squares avoids a
        // square root.
        const float reach = 2.0f + radius + body->GetRadius();
        if (DistSq(body->GetPosition(), position) < reach * reach) return true;
    }
    return false;
}

// ---- Leaving play ---------------------------------------------------------------------------------

void AICopManager::RemoveActiveCopVehicle(IVehicle* vehicle)
{
    LeavePursuitOrRoadBlock(vehicle);
    if (IVehicleAI* ai = vehicle->GetAIVehiclePtr()) {
        ai->SetGoal(UCrc32("AIGoalStopShort"));
        ai->UnSpawn();
    }
    CountOut(vehicle);
}

void AICopManager::UpdateUnspawn()
{
    const bool elimination = IsEliminationRace();
    // Loops over a copy, so that removing a car cannot upset the iteration.
    for (IVehicle* vehicle : VehicleList(mIVehicleList)) {
        IVehicleAI* ai = vehicle->GetAIVehiclePtr();
        IPursuitAI* cop = PursuitAIOf(vehicle);
        // Leaves active cops that still have a pursuit assigned but are not chasing in it.
        if (cop == nullptr || !vehicle->IsActive() || cop->GetInPursuit() || ai->GetPursuit() == nullptr) continue;
        const bool respawn = RespawnAvailable(vehicle->GetPosition(), 0.0f);
        // Forced, so a full budget or a ban on new cops does not dismiss anyone, while a lockout,
        // disabled cops or a time trial does. Otherwise the car must be able to respawn and its
        // position must allow it; an elimination race skips that second way out.
        if (!VehicleSpawningEnabled(true) || (!elimination && ai->CanRespawn(false) && respawn)) {
            RemoveActiveCopVehicle(vehicle);
            SendUnspawnCop(vehicle, kUnspawnDismissed);
        }
    }
}

// Evicts at most one car per call, the one with the lowest score, and does nothing while the
// wanted number fits the budget.
void AICopManager::UpdateCopPriorities(int wanted)
{
    if (wanted <= mPlatformBudgetCopCars) return;
    ISimable* player = FirstLocalPlayerCar();
    const IRigidBody* body = player != nullptr ? player->GetRigidBody() : nullptr;
    if (body == nullptr) return;
    const UMath::Vector3& p = body->GetPosition();
    UMath::Vector3 forward{0.0f, 0.0f, 1.0f};
    body->GetForwardVector(forward);
    IVehicle* worst = nullptr;
    // Also a threshold: a car scoring -2 or more is kept, even if that means no room is made.
    float lowest = -2.0f;
    for (IVehicle* vehicle : mIVehicleList) {
        if (!vehicle->IsActive()) continue;
        const UMath::Vector3& c = vehicle->GetPosition();
        const float distance = std::sqrt(DistSq(c, p));
        const float hidden = vehicle->GetOffscreenTime();
        // Near and recently seen together protect a car; being far away or hidden is enough to
        // make it a candidate.
        if (distance <= kEvictionRange && hidden <= kEvictionSeenTime) continue;
        // Ranges from 1 straight ahead of the player to -1 right behind, given a unit forward
        // vector. The zero case avoids a division by zero.
        const float facing = distance > 0.0f
                                 ? ((c.x - p.x) * forward.x + (c.y - p.y) * forward.y + (c.z - p.z) * forward.z) / distance
                                 : 0.0f;
        // A visible car 300 straight ahead scores 0 + 1 - 6 = -5. One 100 behind and hidden for 4
        // scores -8 - 1 - 2 = -11, so it goes first although it is nearer.
        const float score = -2.0f * hidden + facing - distance / 50.0f;
        if (score < lowest) {
            lowest = score;
            worst = vehicle;
        }
    }
    if (worst == nullptr) return;
    LeavePursuitOrRoadBlock(worst);
    if (IVehicleAI* ai = worst->GetAIVehiclePtr()) ai->UnSpawn();
    SendUnspawnCop(worst, kUnspawnEvicted);
    CountOut(worst);
}

void AICopManager::UpdateBotherCop(float)
{
    IVehicle* vehicle = mBotherCopToRemove != nullptr ? UCOM::QueryInterface<IVehicle>(mBotherCopToRemove) : nullptr;
    // The request stays pending until the car has been out of view for long enough; a null object
    // or one that is no vehicle ends here too.
    if (vehicle == nullptr || vehicle->GetOffscreenTime() <= kBotherHiddenTime) return;
    bool far = false;
    for (IPlayer* player : IPlayer::GetList(PLAYER_LOCAL)) {
        const ISimable* car = player->GetSimable();
        if (car != nullptr && DistSq(car->GetPosition(), vehicle->GetPosition()) > kBotherDistance * kBotherDistance)
            far = true;
    }
    if (!far) return;
    // Cleared before the removal so that the same request is not handled again on the next update.
    mBotherCopToRemove = nullptr;
    // A car already parked is out of play and out of the count.
    if (!vehicle->IsActive()) return;
    vehicle->Deactivate();
    RemoveActiveCopVehicle(vehicle);
    SendUnspawnCop(vehicle, kUnspawnDismissed);
}

void AICopManager::ClearCopsInViewport(unsigned int viewportFlags)
{
    // The flags must be equal, not merely overlap: a cop spawned for all viewports is not cleared
    // by a call for viewport flag 1. The loop runs over a copy because cars are removed on the
    // way.
    for (IVehicle* vehicle : VehicleList(mIVehicleList)) {
        // Parked cars are out of play already and must not be counted out again.
        if (!vehicle->IsActive() || static_cast<unsigned int>(vehicle->GetViewportFlags()) != viewportFlags) continue;
        RemoveActiveCopVehicle(vehicle);
        SendUnspawnCop(vehicle, kUnspawnCleared);
    }
}

// ---- Defaults -------------------------------------------------------------------------------------

const char* AICopManager::GetDefaultCopVehicleName()
{
    const int tier = CopTier();
    // Tier 0 is read as 3. Tier 2 picks index 1, "mcoprally"; without the mapping, 0 would index
    // before the array.
    return CopNameByTier[(tier == 0 ? 3 : tier) - 1];
}

int AICopManager::GetDefaultCopVehicleAIProfile()
{
    const int tier = CopTier();
    // Uses the same mapping as the name, so car and driver profile stay on one tier. It relies on
    // the tier profiles having consecutive values: tier 3 is kCopProfileTier1 + 2.
    return kCopProfileTier1 + (tier == 0 ? 3 : tier) - 1;
}
