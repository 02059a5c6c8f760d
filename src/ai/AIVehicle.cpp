// The AI driver: construction, the think task and the physics step, goals,
// spawning, avoidance and collision reactions.
#include "ai/AIVehicle.h"

#include <algorithm>
#include <cmath>

#include "ai/AIGoal.h"
#include "ai/AIPursuit.h"
#include "ai/AIRoadBlock.h"
#include "ai/AITarget.h"
#include "core/Korb.hpp"
#include "core/memory/MemoryOperators.h"
#include "core/tune/Table.h"
#include "core/umath/VU0.h"
#include "events/EventSequencerEngine.h"
#include "gameplay/GArcadeStatus.h"
#include "gameplay/GRaceStatus.h"
#include "host/os/OSReport.h"
#include "physics/PhysicsInfo.h"
#include "physics/PhysicsObject.h"
#include "physics/VehicleClass.h"
#include "sim/Sim.h"
#include "sim/interfaces/IArticulatedVehicle.h"
#include "sim/interfaces/ICollisionBody.h"
#include "sim/interfaces/IEngine.h"
#include "sim/interfaces/IPursuitAI.h"
#include "sim/interfaces/IRBVehicle.h"
#include "sim/interfaces/IRigidBody.h"
#include "sim/interfaces/ISimable.h"
#include "sim/interfaces/ISuspension.h"
#include "sim/interfaces/ITransmission.h"
#include "sim/interfaces/IVehicle.h"

// Two clocks drive each car. The think task clears the drive flags and refreshes what the driver
// knows of itself, while the physics step turns the flags raised since then into reverse, steering
// and gas, so a car with no flags set is left to roll. A goal supplies the current action, and its
// name also picks the collision reactions. Pointers to the engine, transmission, suspension and
// collision body are cached, and have to be fetched again whenever a behaviour is swapped. A
// respawn goes back through ResetInternals, which drops the goal, so a goal must be set again
// afterwards.
int AIVehicle::sControlUpdate = 0;

namespace {

constexpr float kPi = 3.14159265f;

// How the drive-to and race-distance navigators follow the road for each driver.
struct NavSettings {
    WRoadNav::EPathType path;
    bool cookieTrail, raceFilter, decisionFilter;
};

// The helicopter test comes before the driver class, so a chopper flown by a cop gets the chopper
// path without a cookie trail rather than the cop path. Only the two racer classes turn the
// decision filter on, and only traffic and scripted cars turn the race filter off.
NavSettings NavSettingsFor(const IVehicle* vehicle)
{
    if (vehicle == nullptr) return {WRoadNav::kPathNone, false, true, false};
    if (vehicle->GetVehicleClass() == VehicleClass::CHOPPER) return {WRoadNav::kPathChopper, false, true, false};
    switch (vehicle->GetDriverClass()) {
    case DRIVER_HUMAN:
    case DRIVER_REMOTE:
        return {WRoadNav::kPathPlayer, true, true, false};
    case DRIVER_TRAFFIC:
    case DRIVER_SCRIPTEDCAR:
        return {WRoadNav::kPathNone, true, false, false};
    case DRIVER_COP:
    case DRIVER_ROADBLOCKCOP:
        return {WRoadNav::kPathCop, true, true, false};
    case DRIVER_RACER:
    case DRIVER_REMOTE_RACER:
        return {WRoadNav::kPathRacer, true, true, true};
    default:
        return {WRoadNav::kPathNone, false, true, false};
    }
}

// Walks the linked list of goal factories and compares name hashes. SetGoal relies on this to find
// out whether a goal can be built before it gives up the one it has.
bool GoalIsRegistered(const UCrc32& name)
{
    for (auto* p = AIGoal::Prototype::mHead(); p != nullptr; p = p->mTail) {
        if (p->mSignature == name) return true;
    }
    return false;
}

}  // namespace

Behavior* AIVehicle::Construct(const BehaviorParams& bp)
{
    return new (kMemCategory_AI, "AIVehicle", 0) AIVehicle(bp, 1.0f, 0.0f, Sim::TASK_FRAME_VARIABLE);
}

// The four road and seek timers start 100 seconds in the past, so an age measured from them is
// already large on the first think step. The navigators, targets and attributes allocated here
// belong to this object and are freed in the destructor.
AIVehicle::AIVehicle(const BehaviorParams& bp, float rate, float offset, Sim::TaskMode mode)
    : VehicleBehavior(bp, 2),
      IVehicleAI(InterfaceHost(bp, this)),
      IInput(InterfaceHost(bp, this)),
      AIAvoidable(GetIOwner(), false),
      Sim::Collision::IListener(),
      mControlUpdate(sControlUpdate),
      mDrivableToNavTimer(Sim::GetTime() - 100.0f),
      mRoadUpdateTimer(Sim::GetTime() - 100.0f),
      mRoadIncrementTimer(Sim::GetTime() - 100.0f),
      mSeekAheadTimer(Sim::GetTime() - 100.0f)
{
    // Successive drivers take alternate physics steps for their controls.
    sControlUpdate = (sControlUpdate + 1) % 4;

    mCurrentRoad = new (kMemCategory_AI, "WRoadNav", 0) WRoadNav();
    mFutureRoad = new (kMemCategory_AI, "WRoadNav", 0) WRoadNav();
    mCollisionBody = UCOM::QueryInterface<ICollisionBody>(GetIOwner());

    IVehicle* vehicle = GetVehicle();
    unsigned int aiKey = 0;
    if (vehicle != nullptr) {
        const Attrib::Gen::pvehicle& pv = vehicle->GetVehicleAttributes();
        // Fills the ten acceleration samples and the top speed that GetAcceleration reads. Without
        // a vehicle this is skipped, and the attributes below are then built from key 0.
        Physics::Info::ComputeAccelerationTable(pv, mTopSpeed, mAccelData, 10);
        aiKey = pv.aivehicle().GetCollectionKey();
        const int mode = pv.OverSteerCorrectionMode();
        // Modes 1 and 2 both switch the correction off; any other value leaves it on.
        mOverSteerCorrection = !(mode == 1 || mode == 2);
    }
    mAttributes = new (kMemCategory_AI, "aivehicle", 0) Attrib::Gen::aivehicle(aiKey, 0);

    mDriveToNav = new (kMemCategory_AI, "WRoadNav", 0) WRoadNav();
    mDrivableToNav = false;
    const NavSettings nav = NavSettingsFor(vehicle);
    mDriveToNav->SetVehicle(this);
    mDriveToNav->SetPathType(nav.path);
    mDriveToNav->SetCookieTrail(nav.cookieTrail);
    mDriveToNav->bDecisionFilter = nav.decisionFilter;
    mDriveToNav->bRaceFilter = nav.raceFilter;
    // The race-distance navigator takes the same settings as the drive-to one, except that the
    // decision filter is not passed on to it.
    mDistanceRoadNav.SetVehicle(this);
    mDistanceRoadNav.SetPathType(nav.path);
    mDistanceRoadNav.SetCookieTrail(nav.cookieTrail);
    mDistanceRoadNav.bRaceFilter = nav.raceFilter;

    mTarget = new (kMemCategory_AI, "AITarget", 0) AITarget(GetIOwner());
    mPursuitTarget = new (kMemCategory_AI, "AITarget", 0) AITarget(GetIOwner());

    AIVehicle::ResetInternals();
    mThinkTask = AddTask(3, rate, offset, mode);
    Sim::ProfileTask(mThinkTask, "AI Think");
    Sim::Collision::AddListener(this, GetIOwner(), "AIVehicle");
    mAfterRaceAIProfile = Attrib::Gen::aiprofile(Attrib::StringToKey("afterrace"), 0);
}

// The collision listener goes first, so no collision is reported to a half-destroyed driver. The
// goal is deleted directly rather than through ClearGoal, since its name no longer matters.
AIVehicle::~AIVehicle()
{
    Sim::Collision::RemoveListener(this);
    delete mDriveToNav;
    delete mCurrentRoad;
    delete mFutureRoad;
    delete mTarget;
    delete mPursuitTarget;
    delete mCurrentGoal;
    RemoveTask(mThinkTask);
    delete mAttributes;
}

// Shared by the constructor and SetSpawned, so it must work both on a new driver and on one that
// has already been driving. The collision body is not fetched again here; that happens in the
// constructor and in OnBehaviorChange.
void AIVehicle::ResetInternals()
{
    mITransmission = UCOM::QueryInterface<ITransmission>(GetIOwner());
    mISuspension = UCOM::QueryInterface<ISuspension>(GetIOwner());
    mIEngine = UCOM::QueryInterface<IEngine>(GetIOwner());
    ClearGoal();
    // CanRespawn compares this value with 8 and 10, so starting from zero holds off another
    // respawn for a while.
    mLastSpawnTime = 0.0f;
    mCanRespawn = false;
    mCrashed = false;
    mDrivableToNav = false;
    mReverseOverrideTimer = 0.0f;
    mReverseOverrideSteer = 0.0f;
    mReverseOverrideDirection = false;
    mDestSegment = -1;
    mDrivableToTargetPos = false;
    mDrivableToPursuitTargetPos = false;
    mNumRivals = 0;
    std::fill(std::begin(mRivalTimers), std::end(mRivalTimers), 0.0f);
    std::fill(std::begin(mNumOfRivalries), std::end(mNumOfRivalries), 0);
    mReversingSpeed = false;
    mSteeringBehind = false;
    mNavInfluence.Clear();
}

void AIVehicle::Reset() { ResetDriveToNav(SELECT_CURRENT_LANE); }

// Returns false for a task that is not its own. While paused it claims the task but returns before
// the flags are cleared, so the requests of the last think step stay standing.
bool AIVehicle::OnTask(HSIMTASK task, float dt)
{
    if (task != mThinkTask) return false;
    if (IsPaused()) return true;
    // The actions must ask for steering, gas and reverse again every think step.
    ClearDriveFlags();
    IVehicle* vehicle = GetVehicle();
    if (vehicle != nullptr && vehicle->IsActive()) Update(dt);
    ISimable* owner = GetIOwner();
    // Whatever is blamed for the car's present state is forgotten once OnClearCausality finds the
    // blame more than 2 seconds old.
    if (owner != nullptr && owner->GetCausality() != nullptr && OnClearCausality(owner->GetCausalityTime()))
        owner->SetCausality(nullptr, 0.0f);
    return true;
}

bool AIVehicle::OnClearCausality(float time) { return Sim::GetTime() - time > 2.0f; }

// Controls run on every second physics step, with twice the step time to make up for the one
// skipped. A driver seeded with 0 counts 1, 2, 3, 0 and drives on the 2 and the 0; one seeded with
// 1 counts 2, 3, 0, 1 and drives on the first and third steps. This spreads the cost of many cars
// over alternate steps.
void AIVehicle::OnTaskSimulate(float dt)
{
    mControlUpdate = (mControlUpdate + 1) % 4;
    const IVehicle* vehicle = GetVehicle();
    if (mControlUpdate % 2 == 0 && vehicle != nullptr && vehicle->IsActive() && mDriveFlags != 0) OnDriving(2.0f * dt);
}

void AIVehicle::OnDriving(float dt)
{
    OnReverse(dt);
    OnSteering(dt);
    OnGasBrake(dt);
}

void AIVehicle::Update(float dt)
{
    if (mCollisionBody != nullptr) {
        const UMath::Vector3& forward = mCollisionBody->GetForwardVector();
        // The arctangent comes back as a fraction of a full turn, so it is scaled by two pi to get
        // the radians that the wrap test below expects.
        const float angle = 2.0f * kPi * VU0_Atan2(forward.x, forward.z);
        mDampedAngularVel.Integrate(mCollisionBody->GetAngularVelocity().y, dt);
        const float held = mDampedAngle.mX;
        // A heading that wrapped round jumps the spring rather than swinging it.
        if ((angle < -kPi / 2 && held > kPi / 2) || (angle > kPi / 2 && held < -kPi / 2)) {
            // With 3.1 held and a new heading of -3.1 the car has turned by less than 0.1 radians,
            // yet the spring would see a gap of 6.2 and swing nearly a full circle. Taking the new
            // angle and zeroing the spring's speed avoids that.
            mDampedAngle.mX = angle;
            mDampedAngle.mV = 0.0f;
        } else {
            mDampedAngle.Integrate(angle, dt);
        }
    }
    UpdateSimplePhysics(dt);
    UpdateWrongWay(dt);
    UpdateRivalries(dt);
    if (mIEngine != nullptr && !GRaceStatus::IsDragRace()) {
        if (mIEngine->GetPowerslideNOSCapacity() <= 0.0f) SetControlPowerslideNOS(false);
        // The stuck and resting checks wait until the race clock runs, so a car standing still on
        // the grid before the start is not judged by them. They are also skipped in drag races and
        // outside a race.
        if (GRaceStatus::fObj != nullptr && GRaceStatus::fObj->GetRaceTimeElapsed() > 0.0f) {
            UpdateStuckAfterCollision(dt);
            // Cleared between the two calls: a value left from the last think step still stands
            // during the first and is gone before the second.
            mIsMaybeStuck = false;
            UpdateBodyResting(dt);
        }
    }
    if (IsDriver(DRIVER_HUMAN) || IsDriver(DRIVER_RACER)) UpdateHeatOnSurface(dt);
    UpdateRaceDistanceRoadNav(dt);
}

// The cached pointers are refreshed before the goal is told, so a goal that turns back to this
// driver finds the new behaviours and not the old ones.
void AIVehicle::OnBehaviorChange(const UCrc32& mechanic)
{
    QueryBehavior(mechanic, &mIEngine);
    QueryBehavior(mechanic, &mITransmission);
    QueryBehavior(mechanic, &mISuspension);
    QueryBehavior(mechanic, &mCollisionBody);
    if (mCurrentGoal != nullptr) mCurrentGoal->OnBehaviorChange(mechanic);
}

// ---- goals -------------------------------------------------------------------------------

void AIVehicle::SetGoal(const UCrc32& goal)
{
    if (mGoalName == goal) return;
    // Data names goals no factory knows (some ram goals):
    // such a change is reported and the car keeps driving its current goal.
    if (!GoalIsRegistered(goal)) {
        OSReport("WARNING: AI goal 0x%08x is unknown; the car keeps its goal 0x%08x\n", goal.GetValue(),
                 mGoalName.GetValue());
        return;
    }
    delete mCurrentGoal;
    mCurrentGoal = nullptr;
    // The name must be stored before the reactions are reset, because that method looks up its
    // record by mGoalName. The old goal is already gone by the time the new one is created, so the
    // two never act on the car together.
    mGoalName = goal;
    ResetVehicleCollisionReactions();
    mCurrentGoal = AIGoal::CreateInstance(goal, GetIOwner());
    bAssertMsg(mCurrentGoal != nullptr, "mCurrentGoal != 0");
}

// The collision reactions chosen for the old goal stay on the vehicle; only SetGoal changes them.
void AIVehicle::ClearGoal()
{
    delete mCurrentGoal;
    mCurrentGoal = nullptr;
    mGoalName = UCrc32::kNull;
}

bool AIVehicle::IsGoalAccomplished() { return mCurrentGoal != nullptr && mCurrentGoal->IsGoalAccomplished(); }

bool AIVehicle::IsCurrentAction(const UCrc32& action)
{
    const AIAction* a = mCurrentGoal != nullptr ? mCurrentGoal->GetCurrentAction() : nullptr;
    return a != nullptr && a->mActionNameCrc == action;
}

const UCrc32& AIVehicle::GetActionName()
{
    // Static because the method returns a reference, which must outlive the call when there is no
    // current action.
    static const UCrc32 kNone;
    const AIAction* a = mCurrentGoal != nullptr ? mCurrentGoal->GetCurrentAction() : nullptr;
    return a != nullptr ? a->mActionNameCrc : kNone;
}

// Null when there is no goal or no current action, so callers must test it before printing.
const char* AIVehicle::GetActionNameString()
{
    const AIAction* a = mCurrentGoal != nullptr ? mCurrentGoal->GetCurrentAction() : nullptr;
    return a != nullptr ? a->mActionNameString : nullptr;
}

// Starts from the default reactions and replaces them with the first record whose goal matches the
// current one; later records for the same goal are ignored. Cars driven by humans or over the
// network are left alone.
void AIVehicle::ResetVehicleCollisionReactions()
{
    if (!(IsDriver(DRIVER_TRAFFIC) || IsDriver(DRIVER_COP) || IsDriver(DRIVER_RACER) ||
          IsDriver(DRIVER_SCRIPTEDCAR) || IsDriver(DRIVER_ROADBLOCKCOP)))
        return;
    IRBVehicle* rb = UCOM::QueryInterface<IRBVehicle>(GetIOwner());
    if (rb == nullptr || mAttributes == nullptr) return;
    const Attrib::RefSpec* chosen = &mAttributes->DefaultCollisionReactions();
    const unsigned int n = mAttributes->Num_PlayerCollisions();
    for (unsigned int i = 0; i < n; ++i) {
        const AICollisionReactionRecord& record = mAttributes->PlayerCollisions(i);
        if (record.Goal == mGoalName.GetValue()) {
            chosen = &record.Reaction;
            break;
        }
    }
    // A car without reactions of its own keeps the ones it has.
    if (chosen->GetClassKey() == 0 && chosen->GetCollectionKey() == 0) return;
    bAssertMsg(chosen->GetClassKey() == Attrib::Gen::collisionreactions::ClassKey(),
               "record.Reaction.GetClassKey()==Attrib::ClassName::collisionreactions");
    const Attrib::Gen::collisionreactions reactions(chosen->GetCollectionKey(), 0);
    // One set serves for hits involving human drivers and racers alike; reactions to other driver
    // classes are not touched.
    rb->SetReactions(DRIVER_HUMAN, reactions);
    rb->SetReactions(DRIVER_RACER, reactions);
}

// ---- avoidance ---------------------------------------------------------------------------

void AIVehicle::SetAvoidableRadius(float radius)
{
    bAssertMsg(radius > 0.000001f, "radius > 0");
    mAvoidableRadius = radius;
}

bool AIVehicle::IsAIAvoidable() const
{
    const IVehicle* vehicle = GetVehicle();
    return mIsAvoidable && mAvoidableRadius > 0.0f && vehicle != nullptr && vehicle->IsActive();
}

// The radius grows with speed, so others give a fast car more room. With a set radius of 5, a
// speed of 20 gives 40, while a speed of 2 gives 4 and the set 5 wins. On false, neither output
// has been written.
bool AIVehicle::OnUpdateAvoidable(UMath::Vector3& position, float& radius)
{
    ISimable* owner = GetIOwner();
    const IRigidBody* body = owner != nullptr ? owner->GetRigidBody() : nullptr;
    if (!IsAIAvoidable() || body == nullptr) return false;
    radius = std::max(mAvoidableRadius, 2.0f * body->GetSpeed());
    position = body->GetPosition();
    return true;
}

// ---- spawning ----------------------------------------------------------------------------

void AIVehicle::SetSpawned()
{
    ResetInternals();
    IVehicle* vehicle = GetVehicle();
    if (vehicle != nullptr) vehicle->GetArcadeStatus().GetVehicleDamage()->Reset();
    ISimable* owner = GetIOwner();
    if (owner != nullptr) {
        if (EventSequencer::IEngine* sequencer = owner->GetEventSequencer()) sequencer->Reset(Sim::GetTime());
    }
    if (IArticulatedVehicle* articulated = UCOM::QueryInterface<IArticulatedVehicle>(owner)) {
        IVehicle* trailer = articulated->GetTrailer();
        // A trailer has an AI of its own, so it gets the same reset as the car that pulls it.
        IVehicleAI* trailerAI = trailer != nullptr ? UCOM::QueryInterface<IVehicleAI>(trailer) : nullptr;
        if (trailerAI != nullptr) trailerAI->SetSpawned();
    }
    mCanRespawn = false;
}

// Simple physics is ended before the vehicle is deactivated. Both the think task and the physics
// step test IsActive, so an inactive car is neither updated nor driven.
void AIVehicle::UnSpawn()
{
    if (IsSimplePhysicsActive()) DisableSimplePhysics(false);
    ClearGoal();
    if (IVehicle* vehicle = GetVehicle()) vehicle->Deactivate();
    if (IPursuitAI* pursuer = UCOM::QueryInterface<IPursuitAI>(GetIOwner())) pursuer->SetSupportGoal(UCrc32());
}

// Asking has a side effect: an unforced call sets mCanRespawn, which stays set until the next
// reset. With mLastSpawnTime at 9, a forced call alone fails because it needs more than 10; an
// unforced call then succeeds, and after it the forced one does too.
bool AIVehicle::CanRespawn(bool force)
{
    if (!force) mCanRespawn = true;
    return (mCanRespawn && mLastSpawnTime > 8.0f) || (force && mLastSpawnTime > 10.0f);
}

// The pursuit hears of the car through the attachment: the pursued car
// becomes its target there. A cop is attached by the pursuit itself first,
// so attaching it again changes nothing.
void AIVehicle::AttachPursuit(AIPursuit* pursuit)
{
    IAttachable* owner = UCOM::QueryInterface<IAttachable>(GetIOwner());
    if (pursuit != nullptr && owner != nullptr) owner->Attach(static_cast<IAttachable*>(pursuit));
    mPursuit = pursuit;
}

// Unlike AttachPursuit, this only stores the pointer and attaches nothing to the owner.
void AIVehicle::AttachRoadBlock(AIRoadBlock* roadBlock) { mRoadBlock = roadBlock; }

// The pursuit and the roadblock are not owned here, so their pointers must be dropped when they
// detach or they would dangle.
void AIVehicle::OnOwnerDetached(IAttachable* attachable)
{
    if (attachable == nullptr) return;
    // The activity is heard through its attachable face, which does not sit
    // at the activity's own address.
    if (mPursuit != nullptr && attachable == static_cast<IAttachable*>(mPursuit)) mPursuit = nullptr;
    if (mRoadBlock != nullptr && attachable == static_cast<IAttachable*>(mRoadBlock)) mRoadBlock = nullptr;
}

// Puts the car back on the road where its drive-to navigator stands, moving along the road at the
// given speed. Cars out of the race with a blown engine or totaled stay where they are, as do
// those that have completed a drag race; an owner without racer info is always reset.
void AIVehicle::ResetVehicle(float speed)
{
    ISimable* owner = GetIOwner();
    if (GRaceStatus::fObj != nullptr) {
        if (const GRacerInfo* racer = GRaceStatus::fObj->GetRacerInfo(owner)) {
            if (racer->IsFinishReason(kFinishReason_EngineBlown) || racer->IsFinishReason(kFinishReason_Totaled))
                return;
            if (GRaceStatus::IsDragRace() && racer->IsFinishReason(kFinishReason_Completed)) return;
        }
    }
    if (mISuspension != nullptr && mISuspension->IsPowersliding()) mISuspension->StopPowerslide();
    WRoadNav* roadNav = mDriveToNav;
    bAssertMsg(roadNav != nullptr, "roadNav");
    // The navigator's own position is the fallback; the centre of the cookie at the current index
    // is preferred when that index still lies within the trail.
    UMath::Vector3 position = roadNav->fPosition;
    if (roadNav->pCookieTrail != nullptr && roadNav->nCookieIndex < roadNav->pCookieTrail->Count())
        position = roadNav->pCookieTrail->NthOldest(roadNav->nCookieIndex).Centre;
    UMath::Vector3 direction = roadNav->fForwardVector;
    direction.y = 0.0f;
    const float length = std::sqrt(direction.x * direction.x + direction.z * direction.z);
    // A forward vector of (3, 1, 4) is flattened to (3, 0, 4) with length 5 and becomes (0.6, 0,
    // 0.8), so a speed of 10 gives a velocity of (6, 0, 8). A vector with no horizontal part stays
    // zero, and the car is then set down at rest.
    if (length > 0.0f) direction = {direction.x / length, 0.0f, direction.z / length};
    // Lifts the car above the road point so that it is not placed with its body in the surface.
    position.y += 1.5f;
    ResetVehicleToRoadPos(position, direction);
    // Velocities are set after the move, so they replace whatever motion the car had before it,
    // spin included.
    if (IRigidBody* body = owner != nullptr ? owner->GetRigidBody() : nullptr) {
        body->SetLinearVelocity({direction.x * speed, direction.y * speed, direction.z * speed});
        body->SetAngularVelocity({0.0f, 0.0f, 0.0f});
    }
}

// ---- queries -----------------------------------------------------------------------------

const UMath::Vector3& AIVehicle::GetPosition() const
{
    bAssertMsg(mCollisionBody != nullptr, "mCollisionBody");
    return mCollisionBody->GetPosition();
}

const UMath::Vector3& AIVehicle::GetLinearVelocity() const
{
    bAssertMsg(mCollisionBody != nullptr, "mCollisionBody");
    return mCollisionBody->GetLinearVelocity();
}

bool AIVehicle::AllWheelsOnGround() const
{
    return mISuspension != nullptr &&
           static_cast<int>(mISuspension->GetNumWheels()) == mISuspension->GetNumWheelsOnGround();
}

// Leaves out the vertical part, so a falling car does not count as fast.
float AIVehicle::HorizontalSpeed() const
{
    if (mCollisionBody == nullptr) return 0.0f;
    const UMath::Vector3& v = mCollisionBody->GetLinearVelocity();
    return std::sqrt(v.x * v.x + v.z * v.z);
}

UMath::Vector3 AIVehicle::FlatForward() const
{
    return AI::Math::FlatUnit(mCollisionBody != nullptr ? mCollisionBody->GetForwardVector() : UMath::Vector3{0, 0, 1});
}

// False for every class when there is no vehicle, so a false answer does not prove that some other
// driver is at the wheel.
bool AIVehicle::IsDriver(DriverClass driver) const
{
    const IVehicle* vehicle = GetVehicle();
    return vehicle != nullptr && vehicle->GetDriverClass() == driver;
}

bool AIVehicle::IsCopVehicle() { return IsDriver(DRIVER_COP) || IsDriver(DRIVER_ROADBLOCKCOP); }

// Grows with speed between a floor set by the car's size and a cap of 15. With a body dimension of
// 2.5 the floor is 10, which holds up to a speed of 20; a speed of 24 gives 12, and from 30
// upwards it stays at 15.
float AIVehicle::GetLookAhead()
{
    ISimable* owner = GetIOwner();
    const IRigidBody* body = owner != nullptr ? owner->GetRigidBody() : nullptr;
    const float length = body != nullptr ? body->GetDimension().z : 0.0f;
    return std::min(15.0f, std::max(7.5f + length, 0.5f * HorizontalSpeed()));
}

float AIVehicle::GetAcceleration(float speed) const
{
    // Without a top speed the table would have no range to look up in.
    if (mTopSpeed <= 0.0f) return 0.0f;
    const Table table(mAccelData, 10, 0.0f, mTopSpeed);
    // The sign is dropped, so a car rolling backwards gets the figure for the same speed forwards.
    return table.GetValue(std::fabs(speed));
}

// ---- the ghost and empty drivers ---------------------------------------------------------

AIVehicleEmpty::AIVehicleEmpty(const BehaviorParams& bp) : AIVehicle(bp, 1.0f, 0.0f, Sim::TASK_FRAME_VARIABLE) {}

// Uses the same think rate, offset and task mode as a plain AIVehicle, and its constructor adds
// nothing of its own.
Behavior* AIVehicleEmpty::Construct(const BehaviorParams& bp)
{
    return new (kMemCategory_AI, "AIVehicleEmpty", 0) AIVehicleEmpty(bp);
}

AIVehicleGhost::AIVehicleGhost(const BehaviorParams& bp) : AIVehicle(bp, 1.0f, 0.0f, Sim::TASK_FRAME_VARIABLE)
{
    // Takes the ghost out of avoidance, so other drivers do not steer round it. It runs in the
    // constructor body, after the base class has set up its avoidable part.
    MakeAIAvoidable(false);
}

Behavior* AIVehicleGhost::Construct(const BehaviorParams& bp)
{
    return new (kMemCategory_AI, "AIVehicleGhost", 0) AIVehicleGhost(bp);
}
