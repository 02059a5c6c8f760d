// The AI racer's driver: goal choice, the kinematic switch, and the race
// preparation, start and end that race gameplay asks of it.
#include "ai/AIVehicleRacecar.h"

#include "ai/AIGoal.h"
#include "ai/AITarget.h"
#include "core/memory/MemoryOperators.h"
#include "gameplay/GArcadeStatus.h"
#include "gameplay/GManager.h"
#include "gameplay/GRaceStatus.h"
#include "physics/Invulnerability.h"
#include "sim/interfaces/ICollisionBody.h"
#include "sim/interfaces/IEngine.h"
#include "sim/interfaces/IInputPlayer.h"
#include "sim/interfaces/IPlayer.h"
#include "sim/interfaces/IRBVehicle.h"
#include "sim/interfaces/IRigidBody.h"
#include "sim/interfaces/ISimable.h"
#include "sim/interfaces/IVehicle.h"

// Puts the car, its navigators and its engine into a known state when a race is set up, started
// and left, and picks the goal that drives it. Update settles simple physics first, then lets the
// base driver think and refreshes targeting, and runs the current goal last, so the goal works
// with this step's results. PrepareForRace clears the goal and StartRace chooses one again through
// SetRacerAIGoal, so a prepared car waits for StartRace. StartRace and QuitRace set the drive-to
// navigator up in opposite ways, with the race filter on and off.
AIVehicleRacecar::AIVehicleRacecar(const BehaviorParams& bp) : AIPerpVehicle(bp), IRacer(InterfaceHost(bp, this))
{
    SetRacerAIGoal();
}

AIVehicleRacecar::~AIVehicleRacecar() = default;

Behavior* AIVehicleRacecar::Construct(const BehaviorParams& bp)
{
    return new (kMemCategory_AI, "AIVehicleRacecar", 0) AIVehicleRacecar(bp);
}

// The race type is read at the moment of the call. StartRace therefore calls this again, as the
// goal chosen in the constructor may not fit the race about to run.
void AIVehicleRacecar::SetRacerAIGoal()
{
    SetGoal(UCrc32(GRaceStatus::IsDragRace() ? "AIGoalDragRacing" : "AIGoalRacer"));
}

bool AIVehicleRacecar::ShouldDoSimplePhysics() const
{
    const IVehicle* vehicle = GetVehicle();
    const ISimable* owner = GetIOwner();
    if (vehicle == nullptr || vehicle->IsAnimating() || vehicle->IsStaging() != 0) return false;
    // A car without an owner is not taken for a player's car; it goes on to the off-world test.
    if (owner != nullptr && owner->IsPlayer()) return false;
    return vehicle->IsOffWorld();
}

void AIVehicleRacecar::Update(float dt)
{
    // Tested once per step and compared with the active state, so the switch is made on a change
    // and not repeated every step.
    const bool should = ShouldDoSimplePhysics();
    if (should && !IsSimplePhysicsActive()) EnableSimplePhysics();
    else if (!should && IsSimplePhysicsActive()) DisableSimplePhysics(false);
    AIPerpVehicle::Update(dt);
    mLastSpawnTime += dt;
    UpdateReverseOverride(dt);
    UpdateTargeting();
    if (mCurrentGoal != nullptr) mCurrentGoal->Update(dt);
}

void AIVehicleRacecar::PrepareForRace(const RacePreparationInfo& info)
{
    ClearGoal();
    ComputeSkill();
    // The car leaves simple physics before it is activated and placed; the next Update decides
    // afresh from its new position.
    DisableSimplePhysics(false);
    ISimable* owner = GetIOwner();
    if (IVehicle* vehicle = GetVehicle()) {
        vehicle->Activate();
        vehicle->SetVehicleOnGround(info.Position, info.Direction);
        ClearReverseOverride();
        vehicle->SetSpeed(info.Speed);
        vehicle->ForceStopOff(vehicle->GetForceStop());
        // Without the flag the car carries its damage into the race.
        if ((info.Flags & RacePreparationInfo::kFlag_ResetDamage) != 0) {
            if (GVehicleDamage* damage = vehicle->GetArcadeStatus().GetVehicleDamage()) damage->Reset();
        }
    }
    if (IPlayer* player = owner != nullptr ? owner->GetPlayer() : nullptr) player->ResetChronovel(true);
}

void AIVehicleRacecar::StartRace(DriverStyle style)
{
    ClearGoal();
    SetStunTime(0.0f);
    mSimTimeToNextConsiderSimplePhysics = 0.0f;
    IVehicle* vehicle = GetVehicle();
    if (vehicle != nullptr) vehicle->SetDriverStyle(style);
    SetRacerAIGoal();
    // The distance navigator was placed on the grid before the race marked
    // its route, so it may face the wrong way: on the segment across the line
    // it would read the far end of the lap until its next refresh.
    PlaceRaceDistanceRoadNav();
    // GetVehicleRaceDistance adds speed times this timer. The navigator was placed just now, so a
    // stale 0.2 s at 50 m/s would put the car 10 m too far on.
    mRaceDistanceUpdateTimer = 0.0f;

    ISimable* owner = GetIOwner();
    if (IInputPlayer* input = UCOM::QueryInterface<IInputPlayer>(owner)) input->BlockInput(false);
    if (IRBVehicle* rb = UCOM::QueryInterface<IRBVehicle>(owner)) {
        rb->SetInvulnerability(INVULNERABLE_NONE, 0.0f);
        rb->EnableObjectCollisions(true);
        rb->EnableCarCollisionViewportFlags(-1);
        IPlayer* player = owner->GetPlayer();
        if (GManager::IsSingleMultiplayerRace() && player != nullptr) {
            rb->EnableCarCollisionViewportFlags(player->GetSettingsIndex());
            if (vehicle != nullptr) vehicle->SetViewportFlags(player->GetSettingsIndex());
        }
    }

    WRoadNav* nav = mDriveToNav;
    nav->mOutOfBounds = 0.0f;
    // Set before ResetDriveToNav, so the navigator is placed with the race filter already on.
    nav->bRaceFilter = true;
    nav->CancelPathFinding();
    nav->SetNavType(WRoadNav::kTypeDirection);
    ResetDriveToNav(SELECT_VALID_LANE);
    if (nav->IsValid() && mTarget->IsValid()) {
        nav->FindPath(&mTarget->GetPosition(), &mTarget->GetDirection(), nullptr);
        if (mCollisionBody != nullptr) {
            // Moves the navigator 60 m on from the car, so the driver starts with a point well
            // ahead of it.
            nav->IncNavPosition(60.0f, mCollisionBody->GetForwardVector(), 0.0f, false);
            nav->UpdateOccludedPosition(false, false, nullptr);
        }
    }

    if (mIEngine != nullptr) {
        // Emptied first so that the charge below starts from nothing. Cars not owned by a player
        // get a share by skill: a staging maximum of 2 and a skill of 0.5 charge 1.
        mIEngine->EmptyPowerslideNOS();
        if (owner != nullptr && !owner->IsPlayer())
            mIEngine->ChargePowerslideNOS(mIEngine->GetStagingMaxNitro() * GetSkill(kAISkill_StartUpBoostSkill, false));
    }
}

void AIVehicleRacecar::QuitRace()
{
    const bool drag = GRaceStatus::IsDragRace();
    if (IVehicle* vehicle = GetVehicle()) vehicle->SetDriverStyle(STYLE_RACING);
    if (!drag) SetGoal(UCrc32("AIGoalRacer"));
    ISimable* owner = GetIOwner();
    if (IInputPlayer* input = UCOM::QueryInterface<IInputPlayer>(owner)) input->BlockInput(false);
    mTarget->Clear();
    if (IRBVehicle* rb = UCOM::QueryInterface<IRBVehicle>(owner)) {
        rb->SetInvulnerability(INVULNERABLE_NONE, 0.0f);
        rb->EnableObjectCollisions(true);
    }
    // After a drag race the goal and the drive-to navigator stay as they are; the style, input,
    // target and collision settings above are reset either way.
    if (drag) return;
    WRoadNav* nav = mDriveToNav;
    nav->SetNavType(WRoadNav::kTypeDirection);
    nav->mOutOfBounds = 0.0f;
    nav->bRaceFilter = false;
    nav->CancelPathFinding();
    ResetDriveToNav(SELECT_VALID_LANE);
}
