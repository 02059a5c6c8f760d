// The racer placement hooks (see GameHooksRacerPlacement.h).
#include "lua/GameHooksRacerPlacement.h"

#include <new>

#include "core/Korb.hpp"
#include "events/EventSys.h"
#include "events/generated/EventClasses.h"
#include "gameplay/GRuntimeInstance.h"
#include "gameplay/GStartGrid.h"
#include "lua/GameHooksRacers.h"
#include "lua/LuaBinding.h"
#include "main/LoadingMonitor.h"
#include "main/MainLoop.h"
#include "sim/Sim.h"
#include "sim/interfaces/IResetable.h"
#include "sim/interfaces/IRigidBody.h"
#include "sim/interfaces/ITrafficMgr.h"
#include "sim/interfaces/IVehicle.h"
#include "world/TrackScriptPlaces.h"
#include "world/TrackStreamer.h"

using namespace GameHooksRacers;

// Puts cars where scripts want them: on slots of a start grid laid out from a marker, on a marker
// itself, or back at a place kept earlier. The start position hooks store the place with the racer
// and then restore it, so it also serves later restarts, while the warp and marker hooks move the
// vehicle directly. The two vectors here carry the first local player's place from
// Game_SavePlayerPosition to Game_RestorePlayerPosition, so a save has to come first.
UMath::Vector3 SavedPosition_Player = {0.0f, 0.0f, 0.0f};
// All zeros also means that nothing has been saved; Game_RestorePlayerPosition tests for it.
UMath::Vector3 SavedDirection_Player = {0.0f, 0.0f, 0.0f};

namespace {

// Puts the car on the grid slot at the marker; nothing when the grid has no
// place for it.
void PlaceOnGrid(IVehicle& vehicle, int slot, GRuntimeInstance* marker)
{
    // Left unset on purpose of the call below: they may be read only when GetGrid returns true.
    UMath::Vector3 position, direction;
    if (GStartGrid::GetGrid(slot, position, direction, marker)) vehicle.SetVehicleOnGround(position, direction);
}

UMath::Vector3 ForwardOf(ISimable* car)
{
    // A car without a body yields the zero vector, which Game_RestorePlayerPosition takes as no
    // saved place.
    UMath::Vector3 forward = {0.0f, 0.0f, 0.0f};
    if (const IRigidBody* body = car != nullptr ? car->GetRigidBody() : nullptr) body->GetForwardVector(forward);
    return forward;
}

}  // namespace

void Game_SetPlayerIndexStartPosition(GRuntimeInstance* marker, ISimable* car, int slot)
{
    if (!GRaceStatus::Exists()) return;
    bAssertMsg(car != nullptr, "Invalid simable while trying to set start position!");
    if (car == nullptr) return;
    UMath::Vector3 position, direction;
    // Leaves before the racer is touched, so a slot the grid cannot supply keeps the old start
    // position.
    if (!GStartGrid::GetGrid(slot, position, direction, marker)) return;
    if (GRacerInfo* racer = GRaceStatus::Get().GetRacerInfo(car)) {
        // The order matters: the restore that follows puts the car at the start position stored
        // here. A car that is not a racer gets neither step.
        racer->ForceStartPosition(position, direction);
        racer->QuickRestoreStartPosition();
    }
}

void Game_SetPlayersStartPosition(GRuntimeInstance* marker)
{
    if (!GRaceStatus::Exists()) return;
    GRaceStatus& race = GRaceStatus::Get();
    // A team race lays out its own players, so the slot numbering below is skipped.
    if (GRaceStatus::IsTeamRace() && race.GetTeamRace() != nullptr) {
        race.GetTeamRace()->SetPlayerStartPositions(marker);
        return;
    }
    // The humans first, then the others, each pass in racer order.
    int slot = 0;
    // For racers AI, human, AI, human the slots come out as 2, 0, 3, 1. A slot is used up even
    // when the call places nothing, for example for a racer with no car.
    for (const bool humans : {true, false})
        for (int i = 0; i < race.mRacerCount; ++i)
            if (race.mRacerInfo[i].GetIsHuman() == humans)
                Game_SetPlayerIndexStartPosition(marker, race.mRacerInfo[i].mIsimable, slot++);
}

namespace GameHooksRacerPlacement {

void Game_SetPlayerStartPosition(GRuntimeInstance* marker, IPlayer* player)
{
    if (!GRaceStatus::Exists()) return;
    if (player == nullptr) player = FirstLocalPlayer();
    bAssertMsg(player != nullptr, "Invalid player while trying to set start position!");
    ISimable* car = player != nullptr ? player->GetSimable() : nullptr;
    // The slot is the racer's index, not the humans-first order of Game_SetPlayersStartPosition: a
    // lone human at index 1 gets slot 1 here and slot 0 there. A negative index means no move.
    const int slot = car != nullptr ? GRaceStatus::Get().GetRacerIndex(car) : -1;
    if (slot >= 0) Game_SetPlayerIndexStartPosition(marker, car, slot);
}

void Game_SaveStartPositions()
{
    for (int i = 0; i < RacerCount(); ++i) RacerAt(i)->SaveStartPosition();
}

void Game_RestoreStartPositions()
{
    // Traffic is cleared before the cars go back, so they are not put down among it.
    if (ITrafficMgr::mInstance != nullptr) ITrafficMgr::mInstance->FlushAllTraffic(false);
    for (int i = 0; i < RacerCount(); ++i) {
        RacerAt(i)->RestoreStartPosition();
        // The statistics go as well, so this restarts the racers' race and does not just move
        // them.
        RacerAt(i)->ClearRaceStats();
    }
}

// A car that is not racing takes the front slot.
void Game_WarpPlayerToTrigger(GRuntimeInstance* trigger)
{
    if (trigger == nullptr) return;
    UMath::Vector3 position = {0.0f, 0.0f, 0.0f}, direction = {0.0f, 0.0f, 0.0f};
    trigger->GetPosition(position);
    trigger->GetDirection(direction);
    TheTrackStreamer.EnableZoneSwitching();
    // The stream is pointed at the target before any car moves, so that the world there is loaded
    // by the time the cars are set on the ground.
    Sim::SetStream(position, false, 0);
    // The loading screen is asked for only when there is something to wait for. The main loop is
    // kept turning until loading ends, so other game work can run inside this call.
    if (TheTrackStreamer.IsLoadingInProgress()) {
        // The event is built in memory from the event system and is not freed here. If none is
        // given, the screen is left out but the wait still happens.
        if (void* event = EventSys::Event::Allocate(sizeof(ELoadingScreenOn), 0))
            new (event) ELoadingScreenOn(LoadingMonitor::eLOADING_WARP, 0);
        while (TheTrackStreamer.IsLoadingInProgress()) MiniMainLoop();
    }
    for (IPlayer* player : IPlayer::GetList(PLAYER_LOCAL)) {
        ISimable* car = player->GetSimable();
        IVehicle* vehicle = Query<IVehicle>(car);
        // A local player without a vehicle is passed over and the rest are still placed.
        if (vehicle == nullptr) continue;
        const int slot = GRaceStatus::Exists() ? GRaceStatus::Get().GetRacerIndex(car) : -1;
        PlaceOnGrid(*vehicle, slot >= 0 ? slot : 0, trigger);
    }
}

void Game_MoveRacerToMarker(int racer, GRuntimeInstance* marker)
{
    // Numbers count from 1, so racer 3 is index 2.
    const GRacerInfo* info = RacerAt(racer - 1);
    ISimable* car = info != nullptr ? info->mIsimable : nullptr;
    if (car == nullptr || marker == nullptr) return;
    bAssertMsg(!car->IsPlayer(), "!sim->IsPlayer()");
    UMath::Vector3 position = {0.0f, 0.0f, 0.0f}, direction = {0.0f, 0.0f, 0.0f};
    marker->GetPosition(position);
    marker->GetDirection(direction);
    // Uses the marker's own place, not a grid slot. The racer's stored start position is
    // unchanged, so Game_RestoreStartPositions will not bring the car back here.
    if (IVehicle* vehicle = Query<IVehicle>(car)) vehicle->SetVehicleOnGround(position, direction);
}

void Game_SavePlayerPosition()
{
    ISimable* car = FirstLocalCar();
    const IVehicle* vehicle = Query<IVehicle>(car);
    // Without a vehicle an earlier save is kept.
    if (vehicle == nullptr) return;
    SavedPosition_Player = vehicle->GetPosition();
    SavedDirection_Player = ForwardOf(car);
}

void Game_RestorePlayerPosition()
{
    IVehicle* vehicle = Query<IVehicle>(FirstLocalCar());
    const UMath::Vector3& d = SavedDirection_Player;
    if (vehicle == nullptr || (d.x == 0.0f && d.y == 0.0f && d.z == 0.0f)) return;
    // Speed is not part of the save: the car comes back at rest however fast it was going then.
    vehicle->SetSpeed(0.0f);
    vehicle->SetVehicleOnGround(SavedPosition_Player, SavedDirection_Player);
}

// A world without a reset position of its own leaves the place to the car.
void Game_ResetPlayer()
{
    ISimable* car = FirstLocalCar();
    IResetable* resetable = Query<IResetable>(car);
    if (resetable == nullptr) return;
    // Has to come before the reset, which uses the position set here. The car keeps its current
    // heading.
    if (const TrackScriptPlaces* places = TrackScriptPlaces::Loaded())
        resetable->SetResetPosition(places->resetPosition, ForwardOf(car));
    resetable->ResetVehicle(false, 0.0f);
}

// Game_SetPlayerIndexStartPosition gets no script name here; scripts reach it through the two
// start position hooks.
void Bind(lua_State* state)
{
    BindVoidFunction(state, "SetPlayerStartPosition", &Game_SetPlayerStartPosition, "Game");
    BindVoidFunction(state, "SetPlayersStartPosition", &Game_SetPlayersStartPosition, "Game");
    BindVoidFunction(state, "SaveStartPositions", &Game_SaveStartPositions, "Game");
    BindVoidFunction(state, "RestoreStartPositions", &Game_RestoreStartPositions, "Game");
    BindVoidFunction(state, "WarpPlayerToTrigger", &Game_WarpPlayerToTrigger, "Game");
    BindVoidFunction(state, "WarpToNearestNavNode", &Game_WarpToNearestNavNode, "Game");
    BindVoidFunction(state, "MoveRacerToMarker", &Game_MoveRacerToMarker, "Game");
    BindVoidFunction(state, "SavePlayerPosition", &Game_SavePlayerPosition, "Game");
    BindVoidFunction(state, "RestorePlayerPosition", &Game_RestorePlayerPosition, "Game");
    BindVoidFunction(state, "ResetPlayer", &Game_ResetPlayer, "Game");
}

}  // namespace GameHooksRacerPlacement
