// The racer control hooks (see GameHooksRacerControl.h).
#include "lua/GameHooksRacerControl.h"

#include "ai/AITarget.h"
#include "core/Korb.hpp"
#include "database/DALManager.h"
#include "events/EventSys.h"
#include "events/messages/Messages.h"
#include "gameplay/GArcadeStatus.h"
#include "gameplay/GCharacter.h"
#include "gameplay/GTrigger.h"
#include "lua/GameHooksRacers.h"
#include "lua/LuaBinding.h"
#include "physics/RigidBody.h"
#include "sim/Sim.h"
#include "sim/interfaces/IResetable.h"
#include "sim/interfaces/IRigidBody.h"
#include "sim/interfaces/IVehicle.h"
#include "sim/interfaces/IVehicleAI.h"
#include "world/WRoadNav.h"

using namespace GameHooksRacers;

// Carries out script calls that act on racers in a race. Most hooks look a racer up by number, go
// from its car to the interface they need (vehicle, AI or body) and do nothing when a link on the
// way is null. Racer numbers differ by hook: some take 1 off before the lookup, others pass the
// index straight on. The destination below is shared state: Game_NavigatePlayerTo writes it, and
// Game_MaybeNavPlayer calls that for the race types it accepts.
UMath::Vector3 gGPSDestination = {0.0f, 0.0f, 0.0f};

void Game_NavigatePlayerTo(GRuntimeInstance* target, GRuntimeInstance*, float, bool)
{
    // A null target leaves the previous destination standing; it is not cleared.
    if (target != nullptr) target->GetPosition(gGPSDestination);
}

namespace GameHooksRacerControl {

namespace {

IVehicle* VehicleOf(const GRacerInfo* racer) { return racer != nullptr ? Query<IVehicle>(racer->mIsimable) : nullptr; }

// Puts a car driving along back on the ground where it is, at its speed.
void ReplaceRolling(GRacerInfo& racer)
{
    ISimable* car = racer.mIsimable;
    const IRigidBody* body = car != nullptr ? car->GetRigidBody() : nullptr;
    IVehicle* vehicle = Query<IVehicle>(car);
    // With no body or vehicle there is no place to read, so only the racer's own start speed is
    // restored.
    if (body == nullptr || vehicle == nullptr) {
        racer.RestoreStartSpeed();
        return;
    }
    // Read before the car is placed and set again afterwards, so the speed survives whatever the
    // placement does to it.
    const float speed = vehicle->GetSpeed();
    const UMath::Vector3 position = body->GetPosition();
    UMath::Vector3 forward;
    body->GetForwardVector(forward);
    vehicle->SetVehicleOnGround(position, forward);
    vehicle->SetSpeed(speed);
}

}  // namespace

void Game_ResetPlayerDamage()
{
    if (IVehicle* vehicle = Query<IVehicle>(FirstLocalCar())) vehicle->GetArcadeStatus().GetVehicleDamage()->Reset();
}

void Game_DestroyRacer(int racerIndex)
{
    // The index is used as it comes, so 0 is the first racer, unlike in Game_SetStaging.
    if (IVehicle* vehicle = VehicleOf(RacerAt(racerIndex))) vehicle->GetArcadeStatus().GetVehicleDamage()->Destroy();
}

void Game_ResetTrigger(ISimable* car)
{
    if (IResetable* resetable = Query<IResetable>(car)) resetable->ResetVehicle(false, 0.0f);
}

void Game_SetStaging(int racer, int staging)
{
    // Scripts count from 1 here and RacerAt from 0: racer 1 is index 0.
    const GRacerInfo* info = RacerAt(racer - 1);
    ISimable* car = info != nullptr ? info->mIsimable : nullptr;
    if (car == nullptr) return;
    // This hook is meant for cars without a player. Game_SetAllStaging has no such check and
    // stages player cars too.
    bAssertMsg(!car->IsPlayer(), "!sim->IsPlayer()");
    if (IVehicle* vehicle = Query<IVehicle>(car)) vehicle->SetStaging(staging);
}

void Game_SetAllStaging(int staging)
{
    const GRaceParameters* parms = GRaceStatus::fObj != nullptr ? GRaceStatus::fObj->mRaceParms : nullptr;
    // No race parameters counts as a standing start, and so does split screen even when the race
    // asks for a rolling one.
    const bool rolling = parms != nullptr && parms->GetIsRollingStart() && Sim::GetUserMode() != Sim::USER_SPLIT_SCREEN;
    for (int i = 0; i < RacerCount(); ++i) {
        GRacerInfo& racer = *RacerAt(i);
        // In a rolling start the staging value does not reach the cars at all.
        if (rolling)
            ReplaceRolling(racer);
        else if (IVehicle* vehicle = VehicleOf(&racer))
            vehicle->SetStaging(staging);
    }
    // Sent once after the loop, in standing and rolling starts alike; a staging of 0 sends
    // nothing.
    if (staging != 0) MAIEngineRev(0xFFFFFFFFu, nullptr, 0).Enqueue(EventSys::Hash32("AIRev"), 0);
}

void Game_SetRacerGoal(int racer, GRuntimeInstance* trigger)
{
    const GRacerInfo* info = CheckedRacer(racer);
    if (trigger == nullptr || info == nullptr) return;
    ISimable* car = info->mIsimable;
    if (IVehicleAI* ai = Query<IVehicleAI>(car)) {
        UMath::Vector3 position = {0.0f, 0.0f, 0.0f}, direction = {0.0f, 0.0f, 0.0f};
        trigger->GetPosition(position);
        trigger->GetDirection(direction);
        if (AITarget* target = ai->GetTarget()) target->Aquire(position, direction, false);
        // Dropped once the new target is set, so that a path search for the earlier goal does not
        // go on.
        if (WRoadNav* nav = ai->GetDriveToNav()) nav->CancelPathFinding();
    }
    IPlayer* first = FirstLocalPlayer();
    // This runs whether or not the car has an AI. The test of `first` matters: without it, a car
    // whose GetPlayer gives null would match when there is no local player. A second local
    // player's car does not move the checkpoint.
    if (car != nullptr && first != nullptr && car->GetPlayer() == first)
        GRaceStatus::Get().SetNextCheckpointPos(trigger);
}

void Game_MaybeNavPlayer()
{
    int localRacers = 0;
    gTheDALManager.GetInt(DALManager::kNumLocalRacers, localRacers);
    const GRaceParameters* parms = GRaceStatus::fObj != nullptr ? GRaceStatus::fObj->mRaceParms : nullptr;
    // One local racer passes, two do not. Parameters that are not null also prove that the race
    // status exists, which the Get below relies on.
    if (localRacers >= 2 || parms == nullptr) return;
    const GRace::Type type = parms->GetRaceType();
    if (type != kRaceType_P2P && type != kRaceType_Circuit && type != kRaceType_TeamRace) return;
    // With no next checkpoint the old destination stays.
    if (GTrigger* next = GRaceStatus::Get().GetNextCheckpoint()) Game_NavigatePlayerTo(next, nullptr, 0.0f, true);
}

// The three Racer hooks pass their index on unchanged, where Game_UnspawnRacer takes 1 off first.
void Racer_ForceCoast(int racerIndex)
{
    if (GRacerInfo* racer = RacerAt(racerIndex)) racer->ForceCoast();
}

void Racer_ForceStop(int racerIndex)
{
    if (GRacerInfo* racer = RacerAt(racerIndex)) racer->ForceStop();
}

void Racer_EndForceStop(int racerIndex)
{
    if (GRacerInfo* racer = RacerAt(racerIndex)) racer->EndForceStop();
}

void Game_UnspawnRacer(int racer)
{
    const GRacerInfo* info = RacerAt(racer - 1);
    // The car is not removed here: the request goes to the racer's character, and a racer without
    // one is left alone.
    if (info != nullptr && info->mGameCharacter != nullptr) info->mGameCharacter->UnspawnWhenOffscreen();
}

void Game_ClearPassiveCollisions()
{
    IPlayer* player = FirstLocalPlayer();
    bAssertMsg(player != nullptr, "player != 0");
    ISimable* simable = player != nullptr ? player->GetSimable() : nullptr;
    bAssertMsg(simable != nullptr, "simable != 0");
    // ClearPassiveCollisions is called on the concrete class, not the interface, hence the cast; a
    // body of another class gives null. The asserts report the broken link, and the null tests
    // carry the function to its end without acting.
    RigidBody* rb = simable != nullptr ? dynamic_cast<RigidBody*>(simable->GetRigidBody()) : nullptr;
    bAssertMsg(rb != nullptr, "rb != 0");
    if (rb != nullptr) rb->ClearPassiveCollisions();
}

void Bind(lua_State* state)
{
    // The last argument names the script table, so the same kind of hook is reached as
    // Game.SetStaging or Racer.ForceStop.
    BindVoidFunction(state, "ResetPlayerDamage", &Game_ResetPlayerDamage, "Game");
    BindVoidFunction(state, "DestroyRacer", &Game_DestroyRacer, "Game");
    BindVoidFunction(state, "ResetTrigger", &Game_ResetTrigger, "Game");
    BindVoidFunction(state, "SetStaging", &Game_SetStaging, "Game");
    BindVoidFunction(state, "SetAllStaging", &Game_SetAllStaging, "Game");
    BindVoidFunction(state, "SetRacerGoal", &Game_SetRacerGoal, "Game");
    BindVoidFunction(state, "MaybeNavPlayer", &Game_MaybeNavPlayer, "Game");
    BindVoidFunction(state, "ForceCoast", &Racer_ForceCoast, "Racer");
    BindVoidFunction(state, "ForceStop", &Racer_ForceStop, "Racer");
    BindVoidFunction(state, "EndForceStop", &Racer_EndForceStop, "Racer");
    BindVoidFunction(state, "UnspawnRacer", &Game_UnspawnRacer, "Game");
    BindVoidFunction(state, "ClearPassiveCollisions", &Game_ClearPassiveCollisions, "Game");
}

}  // namespace GameHooksRacerControl
