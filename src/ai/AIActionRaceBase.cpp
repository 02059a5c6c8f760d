// The racing action's life and its drive step: keep the navigator on the
// race route, aim along the racing line, keep apart from the neighbours and
// hand target, speed and NOS to the driver.
#include <cmath>

#include "ai/AIActionRace.h"
#include "ai/AISteer.h"
#include "ai/AITarget.h"
#include "ai/AIVehicle.h"
#include "attrib/gen/AttribGen.h"
#include "core/random/bRandom.h"
#include "gameplay/GRaceParameters.h"
#include "gameplay/GRaceStatus.h"
#include "physics/dynamics/DynamicsVector.h"
#include "sim/Sim.h"
#include "sim/interfaces/IBody.h"
#include "sim/interfaces/ICheater.h"
#include "sim/interfaces/IEngine.h"
#include "sim/interfaces/IInput.h"
#include "sim/interfaces/IPerpetrator.h"
#include "sim/interfaces/IRigidBody.h"
#include "sim/interfaces/ISimable.h"
#include "sim/interfaces/ISuspension.h"
#include "sim/interfaces/IVehicle.h"

using Dynamics::Vec::Add;
using Dynamics::Vec::Length;
using Dynamics::Vec::Sub;

namespace {

// The navigator runs this far ahead of the car, and neighbours this close are avoided (m).
constexpr int kNavLead = 70;
constexpr float kAvoidableRadius = 70.0f;
// Above this speed (m/s) a fleeing car whose target lies behind turns round.
constexpr float kTurnAroundSpeed = 11.111111f;
// A race target within this distance (m) of the last search needs no new path.
constexpr float kRepathDistance = 1.0f;

// The line position is two-dimensional: its x is world x and its y is world z. The height is
// therefore taken from the cookie's centre.
UMath::Vector3 LinePoint(const NavCookie& c)
{
    const UMath::Vector2 p = c.get_line_position();
    return {p.x, c.Centre.y, p.y};
}

}  // namespace

AIActionRaceBase::AIActionRaceBase(AIActionParams* params, float score) : AIAction(params, score)
{
    // Without an owner the interface pointers stay null, and CanBeAttempted then refuses the
    // action.
    if (ISimable* owner = mActionParams.mOwner) {
        mISuspension = UCOM::QueryInterface<ISuspension>(owner);
        mIRigidBody = owner->GetRigidBody();
        mIEngine = UCOM::QueryInterface<IEngine>(owner);
        mIInput = UCOM::QueryInterface<IInput>(owner);
        mCheater = UCOM::QueryInterface<ICheater>(owner);
        mIVehicleAI = UCOM::QueryInterface<IVehicleAI>(owner);
        mPerpetrator = UCOM::QueryInterface<IPerpetrator>(owner);
    }
    if (mAI != nullptr) {
        const Attrib::Gen::aivehicle& tuning = mAI->GetAttributes();
        mTopSpeedMultiplierAttribute = tuning.TopSpeedMultiplier();
        mAccelerationMultiplierAttribute = tuning.AccelerationMultiplier();
    }
    ComputePotentials();
    mCurvatureModifier = 0.015f;
}

// Covers an action destroyed without FinishAction. FinishAction clears the handle, so the task is
// not removed twice.
AIActionRaceBase::~AIActionRaceBase()
{
    if (mResetTask != nullptr) RemoveTask(mResetTask);
}

// The interfaces are cached as raw pointers, so they are queried again when a mechanic of the car
// changes. Otherwise Update would go on using the old behaviour.
void AIActionRaceBase::OnBehaviorChange(const UCrc32& mechanic)
{
    QueryBehavior(mechanic, &mIInput);
    QueryBehavior(mechanic, &mIRigidBody);
    QueryBehavior(mechanic, &mIEngine);
    QueryBehavior(mechanic, &mISuspension);
    QueryBehavior(mechanic, &mIVehicleAI);
}

// Only what driving cannot do without is required here. The cheater interface may be missing, and
// GetPotentialAccelForSkill then applies no catch-up.
bool AIActionRaceBase::CanBeAttempted(float)
{
    return mIRigidBody != nullptr && mAI != nullptr && mVehicle != nullptr && mIEngine != nullptr &&
           mIInput != nullptr;
}

void AIActionRaceBase::BeginAction(float)
{
    // Computed again at each start, because the race and the players' cars may differ from those
    // at construction.
    ComputePotentials();
    // The limiter starts from the speed the car already has, so an action begun at 40 m/s does not
    // build its limit up from standstill.
    mAccelLimiter.Init(mVehicle != nullptr ? mVehicle->GetSpeed() : 0.0f);
    // A handle still held means the task is running. Adding another would lose the first handle,
    // and that task could no longer be removed.
    if (mResetTask == nullptr) {
        mResetTask = AddTask(4, 0.25f, 0.0f, Sim::TASK_FRAME_VARIABLE);
        Sim::ProfileTask(mResetTask, "AIActionRaceBase");
    }
    mNOSTriggerTimes = 0;
}

void AIActionRaceBase::FinishAction(float)
{
    if (mResetTask != nullptr) {
        RemoveTask(mResetTask);
        mResetTask = nullptr;
    }
    mNOSTriggerTimes = 0;
}

bool AIActionRaceBase::OnTask(HSIMTASK task, float dt)
{
    // The null test matters: mResetTask is null while the action is not running, so a null task
    // would otherwise match it.
    if (task != mResetTask || task == nullptr) return false;
    CheckOffPath(dt);
    return true;
}

// Walks the cookies from the car, using up the look-ahead leg by leg, and interpolates inside the
// leg where it ends. With 20 m to go and legs of 8 m and 16 m, 12 m are left after the first, so
// the target lies 0.75 along the second. Distances are measured in the ground plane; height is
// only interpolated.
bool AIActionRaceBase::RacingLineTarget(const WRoadNav& nav, const UMath::Vector3& from, float lookAhead,
                                        UMath::Vector3& target)
{
    if (!nav.bCookieTrail || nav.pCookieTrail == nullptr) return false;
    const WRoadNav::Trail& trail = *nav.pCookieTrail;
    UMath::Vector3 prev = from;
    float left = lookAhead;
    // The walk starts at the best line index, so cookies before it do not pull the target back. A
    // negative index starts at the oldest cookie.
    for (int i = nav.nBestLineIndex < 0 ? 0 : nav.nBestLineIndex; i < trail.Count(); ++i) {
        const UMath::Vector3 next = LinePoint(trail.NthOldest(i));
        const float dx = next.x - prev.x, dz = next.z - prev.z;
        const float leg = std::sqrt(dx * dx + dz * dz);
        if (leg >= left) {
            // A zero-length leg gets here only when no look-ahead is left. It then yields its
            // start point instead of dividing zero by zero.
            const float t = leg > 0.0f ? left / leg : 0.0f;
            target = {prev.x + t * dx, prev.y + t * (next.y - prev.y), prev.z + t * dz};
            return true;
        }
        left -= leg;
        prev = next;
    }
    return false;
}

void AIActionRaceBase::UpdateRoute(WRoadNav& nav)
{
    ISimable* owner = mActionParams.mOwner;
    if (owner == nullptr || mIRigidBody == nullptr || mAI == nullptr) return;
    // A search under way or a path already being followed is left alone, since starting over would
    // throw it away.
    const bool busy = nav.FindingPath() || nav.fNavType == WRoadNav::kTypePath;
    AITarget* target = mAI->GetTarget();
    const UMath::Vector3& at = mIRigidBody->GetPosition();

    if (mIsPursuit) {
        ISimable* chased = target != nullptr ? target->GetSimable() : nullptr;
        if (chased == nullptr || UCOM::QueryInterface<IVehicleAI>(chased) == nullptr) return;
        // Set before the busy test, so the lane type also reaches a navigator that is already
        // following a path.
        nav.SetLaneType(mLaneType);
        if (busy) return;
        IRigidBody* body = chased->GetRigidBody();
        if (body == nullptr) return;
        UMath::Vector3 facing;
        body->GetForwardVector(facing);
        nav.InitAtPoint(at, facing, false, 0.0f, 0, 0, 32.0f);
        nav.FindPathNow(&body->GetPosition(), &facing, nullptr);
        return;
    }

    const GRaceStatus* race = GRaceStatus::fObj;
    if (race == nullptr || race->GetPlayMode() != kPlayMode_Racing) return;
    const GRaceParameters* parms = race->GetRaceParameters();
    if (parms == nullptr || !parms->HasFinishLine() || target == nullptr || !target->IsValid()) return;
    // Routes marked in their flags are not searched.
    if ((race->mRaceRouteFlags & ((1u << 0) | (1u << 3))) != 0 || busy) return;
    const UMath::Vector3& goal = target->GetPosition();
    // Both conditions must hold to skip the search: the goal has hardly moved and its segment is
    // still in the trail. The far-off initial value of mLastFindPosition lets the first search
    // through.
    if (Length(Sub(goal, mLastFindPosition)) < kRepathDistance && nav.IsSegmentInCookieTrail(nav.nPathGoalSegment, true))
        return;

    char shortcuts[kMaxShortcuts] = {};
    const unsigned int count = parms->GetNumShortcuts();
    // The count is compared as unsigned before the cast and capped at the array size, so a race
    // with 80 shortcuts fills 64 entries and writes no further.
    const int n = count < static_cast<unsigned int>(kMaxShortcuts) ? static_cast<int>(count) : kMaxShortcuts;
    const float skill = mAI->GetSkill(kAISkill_ShortcutSkill, false);
    // Each shortcut gets its own roll, so a skill of 0.25 opens about one in four. The rolls are
    // made anew for every search.
    for (int i = 0; i < n; ++i) shortcuts[i] = bRandom(1.0f) < skill ? 1 : 0;
    UMath::Vector3 forward;
    mIRigidBody->GetForwardVector(forward);
    // The navigator is placed at the car first, because the path search starts from where the
    // navigator stands.
    nav.InitAtPoint(at, forward, false, 0.0f, 0, 0, 32.0f);
    nav.FindPathNow(&goal, &target->GetDirection(), shortcuts);
    mLastFindPosition = goal;
}

// One drive step. The route and navigator are brought up to date first, since the speed, the aim
// and the trail walk read them. Target and speed may then still be changed by the turn-round and
// avoidance steps before they go to the driver.
void AIActionRaceBase::Update(float dt)
{
    if (mAI == nullptr || mVehicle == nullptr || mIRigidBody == nullptr) return;
    WRoadNav* nav = mAI->GetDriveToNav();
    if (nav == nullptr) return;
    const bool drag = IsDragStyle();
    const bool staging = mVehicle->IsStaging() != 0;
    // Set before UpdateRoute so that its searches already run with the filter. CheckOffPath copies
    // the flag to its probe as well.
    nav->bRaceFilter = true;

    UpdateRoute(*nav);
    UpdateNavPos(kNavLead);
    mAI->SetAvoidableRadius(kAvoidableRadius);

    float speed = 0.0f, accel = 0.0f;
    GetDesiredSpeedAndAccel(dt, speed, accel);

    const UMath::Vector3& at = mIRigidBody->GetPosition();
    const float current = mVehicle->GetSpeed();
    UMath::Vector3 target;
    if (staging) {
        target = nav->fPosition;
    } else if (drag) {
        target = nav->IsOccluded() ? nav->fOccludedPosition : nav->fPosition;
    } else {
        const float least = mAI->IsSimplePhysicsActive() ? kMinLookAheadSimple : kMinLookAhead;
        // Looks 0.45 s ahead at the current speed, within the limits. At 40 m/s that is 18 m with
        // full physics, but simple physics raises it to 20 m. The 70 m cap is reached at about 156
        // m/s.
        const float lookAhead = std::fmin(std::fmax(0.45f * current, least), kMaxLookAhead);
        if (!RacingLineTarget(*nav, at, lookAhead, target)) {
            UMath::Vector3 forward;
            mIRigidBody->GetForwardVector(forward);
            target = {at.x + kTrailOutTarget * forward.x, at.y + kTrailOutTarget * forward.y,
                      at.z + kTrailOutTarget * forward.z};
        }
    }

    AIVehicle* driver = dynamic_cast<AIVehicle*>(mAI);
    if (current > kTurnAroundSpeed && bIsPursuitMode) {
        const UMath::Vector3& v = mIRigidBody->GetLinearVelocity();
        const UMath::Vector3 to = Sub(target, at);
        // The dot product is compared with -0.3 times both lengths, so the target must lie more
        // than about 107 degrees off the direction of travel. A target merely to the side does not
        // trigger the turn.
        if (v.x * to.x + v.y * to.y + v.z * to.z < -0.3f * current * Length(to)) {
            const WRoadNav* future = driver != nullptr ? driver->GetFutureRoadNav() : nullptr;
            if (future != nullptr) target = future->fPosition;
            // Overrides the speed found above, so the car slows down before it turns. Without a
            // future navigator the old target is kept.
            speed = 0.0f;
        }
    }

    const IBody* body = UCOM::QueryInterface<IBody>(mActionParams.mOwner);
    if (driver != nullptr && body != nullptr) {
        const AIAvoidable::List& neighbours = driver->GetAvoidableNeighbors();
        UMath::Vector3 push{0.0f, 0.0f, 0.0f};
        if (!drag) AISteer::VehicleSeperation(push, body, neighbours, 5.4f, 10.6f);
        UMath::Vector3 avoid{0.0f, 0.0f, 0.0f};
        AISteer::AvoidSimpleAvoidable(avoid, body, neighbours, dt);
        // Avoidance counts three times as much as separation. In a drag race the target stays as
        // it is, so neighbours do not push the car out of its lane.
        if (!drag) target = Add(Add(target, push), {3.0f * avoid.x, 3.0f * avoid.y, 3.0f * avoid.z});
    }

    mAI->SetDriveTarget(target);
    mAI->SetDriveSpeed(speed);
    // WantNOS stands first because it also tracks the boost zones and counts triggers down. That
    // must happen even when there is no input to press.
    if (WantNOS(speed, accel) && mIInput != nullptr) mIInput->SetControlPowerslideNOS(true);
    // Comes last, since it acts on the target and speed set just above.
    mAI->DoDriving(7);
}
