// The steering of a pursuing car: a seek towards its slot beside the target,
// pushed off walls, apart from other cars and back towards the road, and
// slowed for sharp turns.
#include <algorithm>
#include <cmath>
#include <limits>

#include "ai/AIMath.h"
#include "ai/AIOffRoadPursuit.h"
#include "ai/AIRamActions.h"
#include "ai/AISteer.h"
#include "ai/AITarget.h"
#include "ai/AIVehicle.h"
#include "physics/dynamics/DynamicsVector.h"
#include "sim/interfaces/IBody.h"
#include "sim/interfaces/IInput.h"
#include "sim/interfaces/IPerpetrator.h"
#include "sim/interfaces/IRigidBody.h"
#include "sim/interfaces/ISimable.h"
#include "sim/interfaces/ITransmission.h"
#include "sim/interfaces/IVehicle.h"
#include "world/WCollisionMgr.h"

using AI::Math::FlatUnit;
using AI::Math::Unit;
using Dynamics::Vec::Add;
using Dynamics::Vec::Dot;
using Dynamics::Vec::Length;
using Dynamics::Vec::Scale;
using Dynamics::Vec::Sub;

namespace {

// Walls: no look below this speed (m/s); the look is the speed plus a margin, capped (m).
constexpr float kWallLeastSpeed = 2.0f;
constexpr float kWallLookMargin = 10.0f;
constexpr float kWallLookMax = 80.0f;
// Scales the push of WallPush, which is this value when a wall is met head-on one second away.
constexpr float kWallGain = 2.7777779f;
// Floor for the distance in WallPush, which is divided by speed and then squared in a denominator.
constexpr float kWallNearest = 0.01f;
// Separation from nearby cars: capsule scale and approach weight.
constexpr float kSeparationScale = 2.7f;
constexpr float kSeparationApproach = 5.3f;
// Corrections opposing the seek by this much (m/s) start to cancel its part
// along them, fully over the following span.
constexpr float kYieldStart = 9.722222f;
constexpr float kYieldSpan = 6.944445f;
constexpr float kOpposing = 0.0001f;
// Turning: the speed cap falls with the turn from 125 m/s, never below 40 km/h.
constexpr float kTurnTop = 125.0f;
constexpr float kTurnFall = 263.8889f;
constexpr float kTurnLeast = 11.111111f;
constexpr float kMoving = 0.1f;
// The seek: below this the target's facing is its heading (m/s); the slot is
// closed on at least this fast, or a fifth of the target's speed (m/s).
constexpr float kHeadingSpeed = 1.0f;
constexpr float kLeastClosing = 5.555556f;
constexpr float kClosingShare = 0.2f;
constexpr float kAheadGain = 1.8f;
constexpr float kTiny = 0.00001f;
constexpr float kSeekTime = 0.3f;
// Lane snapping: how far behind (m) the navigator may be, its step ahead
// (m), and how near a lane must be (m).
constexpr float kNavBehind = -5.0f;
constexpr float kNavStep = 5.0f;
// Bounds the walk in SnapToLane to 64 steps of 5 m, or 320 m, so a navigator that makes no headway
// cannot hold the loop forever.
constexpr int kMaxNavSteps = 64;
constexpr float kLaneReach = 4.0f;
constexpr float kLeastNavAdvance = 0.1f;
// Road affinity: each edge pushes harder the nearer and the faster towards it.
constexpr float kEdgeMargin = 1.0f;
// Floor for the distance to an edge, reached once the car is 0.9 m or more beyond it; it keeps the
// division in the push away from zero.
constexpr float kEdgeLeast = 0.1f;
constexpr float kEdgeBase = 0.5f;
constexpr float kEdgeSpeedGain = 2.0f;
constexpr float kEdgePushMax = 27.777779f;
// The target's NOS makes the car wait this long before its own (s).
constexpr float kNOSWait = 1.5f;
// Shared by all pursuit actions built on this base. The first one created gets mBrakeLeft true,
// the second false, and so on.
int sInstances = 0;

// The part of v along the unit vector u.
UMath::Vector3 Along(const UMath::Vector3& v, const UMath::Vector3& u) { return Scale(u, Dot(v, u)); }

}  // namespace

AIActionPursuitBase::AIActionPursuitBase(AIActionParams* params, float score)
    : AIAction(params, score), mBrakeLeft(sInstances++ % 2 == 0)
{
    mIVehicleAI = mAI;
    mIVehicle = mVehicle;
    QueryRamInterfaces(mActionParams.mOwner, mIRigidBody, mITransmission, mIInput);
}

void AIActionPursuitBase::OnBehaviorChange(const UCrc32& mechanic)
{
    QueryBehavior(mechanic, &mIRigidBody);
    QueryBehavior(mechanic, &mITransmission);
}

// GetTarget, GetSpeedLimit and GetApparentTargetSpeed are the points where a derived chase changes
// the steering; Seek and Update go through them and do not read the target source or limit
// directly.
AITarget* AIActionPursuitBase::GetTarget()
{
    return mIVehicleAI != nullptr ? mIVehicleAI->GetPursuitTarget() : nullptr;
}

// The largest float means no limit: the comparison in Update then never shortens a finite seek.
float AIActionPursuitBase::GetSpeedLimit(float) { return std::numeric_limits<float>::max(); }

float AIActionPursuitBase::GetApparentTargetSpeed()
{
    const AITarget* target = GetTarget();
    return target != nullptr ? target->GetSpeed() : 0.0f;
}

bool AIActionPursuitBase::CanBeAttempted(float)
{
    if (mIVehicleAI == nullptr || mITransmission == nullptr || mIRigidBody == nullptr) return false;
    if (mIVehicle != nullptr && mIVehicle->IsStaging() != 0) return false;
    return ShouldDoIt();
}

// ShouldDoIt is asked again during the chase, so a condition that allowed the start also ends the
// action once it stops holding.
bool AIActionPursuitBase::IsFinished()
{
    const AITarget* target = GetTarget();
    return target == nullptr || !target->IsValid() || !ShouldDoIt();
}

// Gives a car whose last spawn time is not above zero its starting speed, then sets the navigator
// to follow the road direction with a fresh cookie trail before its position is reset.
void AIActionPursuitBase::BeginAction(float)
{
    if (mIVehicleAI == nullptr) return;
    if (mIVehicle != nullptr && mIVehicleAI->GetLastSpawnTime() <= 0.0f) mIVehicle->SetSpeed(kSpawnSpeed);
    if (WRoadNav* nav = mIVehicleAI->GetDriveToNav()) {
        nav->SetNavType(WRoadNav::kTypeDirection);
        nav->SetLaneType(mLaneType);
        nav->SetCookieTrail(true);
        nav->ResetCookieTrail();
    }
    mIVehicleAI->ResetDriveToNav(SELECT_CENTER_LANE);
}

// Examples: 1.9 m/s gives 0, which turns the wall check off; 20 m/s gives 30 m; 75 m/s would give
// 85 m and is cut to 80 m.
float AIActionPursuitBase::WallLookAhead(float speed)
{
    return speed < kWallLeastSpeed ? 0.0f : std::min(speed + kWallLookMargin, kWallLookMax);
}

// The push is along the wall normal and grows with the square of how squarely the car heads in and
// with the inverse square of the time to impact. Head-on at 20 m/s, a wall 40 m away is 2 s off
// and gives about 0.69; at 10 m it is 0.5 s off and gives about 11.1.
UMath::Vector3 AIActionPursuitBase::WallPush(const UMath::Vector3& velocity, float distance,
                                             const UMath::Vector3& normal)
{
    const float speed = Length(velocity);
    if (speed <= 0.0f) return {};
    // The cosine between velocity and normal: negative when driving into the wall, while zero or
    // more means moving along or away from it, which needs no push.
    const float a = Dot(velocity, normal) / speed;
    if (a >= 0.0f) return {};
    // A wall met at once would push without bound: it is taken as just ahead.
    const float t = std::max(distance, kWallNearest) / speed;
    return Scale(normal, a * a * kWallGain / (t * t));
}

// Casts a ray from the car along its velocity, so the check follows the direction of travel and
// not the nose of the car. No hit means no push.
UMath::Vector3 AIActionPursuitBase::WallAvoidance() const
{
    if (mIRigidBody == nullptr) return {};
    const UMath::Vector3& v = mIRigidBody->GetLinearVelocity();
    const float speed = Length(v);
    const float look = WallLookAhead(speed);
    if (look <= 0.0f) return {};
    const UMath::Vector3& at = mIRigidBody->GetPosition();
    // A positive look implies at least 2 m/s, so the division by speed cannot meet zero.
    const UMath::Vector3 end = Add(at, Scale(v, look / speed));
    const UMath::Vector4 ray[2] = {{at.x, at.y, at.z, 1.0f}, {end.x, end.y, end.z, 1.0f}};
    WCollisionMgr::WorldCollisionInfo hit;
    if (!WCollisionMgr(0, 3).CheckHitWorld(ray, hit, 2)) return {};
    const UMath::Vector3 point{hit.fCollidePt.x, hit.fCollidePt.y, hit.fCollidePt.z};
    return WallPush(v, Length(Sub(point, at)), {hit.fNormal.x, hit.fNormal.y, hit.fNormal.z});
}

// Rescales only the part of the way to the slot that lies along the lead; the sideways part is
// kept, so the car still lines up beside the target. A slot ahead is overreached by 1.8 to catch
// up quickly, and one behind is shortened so the car drops back gently.
UMath::Vector3 AIActionPursuitBase::StretchTowardsSlot(const UMath::Vector3& toSlot, const UMath::Vector3& lead,
                                                       const UMath::Vector3& direction, float targetSpeed)
{
    const float dist = Length(toSlot);
    // Both lengths are needed below, one as a divisor and the other to give a direction.
    if (dist <= kTiny || Length(lead) < kTiny) return toSlot;
    const float c = Dot(toSlot, direction) / dist;
    // The share kept for a slot behind. With the slot 20 m back and the target at 30 m/s, the
    // larger of 5.56 and 6 is 6, so 6 / 20 = 0.3 of the distance is used. The cap of 1 stops a
    // near slot from being overreached.
    const float w1 = std::min(std::max(kLeastClosing, kClosingShare * targetSpeed) / dist, 1.0f);
    // Blends between the two gains so they do not jump as the slot passes abeam: f is 0 for a
    // cosine of -0.1 or less, 0.5 at 0, and 1 from 0.1 upwards.
    const float f = 0.5f * std::clamp(10.0f * c, -1.0f, 1.0f) + 0.5f;
    const float gain = kAheadGain * f + (1.0f - f) * w1;
    const UMath::Vector3 along = Along(toSlot, Unit(lead));
    return Add(Sub(toSlot, along), Scale(along, gain));
}

// Keeps the seek from fighting a correction such as a wall push: the seek's part along the
// corrections is faded out, while its part across them stays, so the car can still slide past.
UMath::Vector3 AIActionPursuitBase::YieldToCorrections(const UMath::Vector3& seek, const UMath::Vector3& corrections)
{
    const float seekLen = Length(seek);
    const float corrLen = Length(corrections);
    if (seekLen <= 0.0f || corrLen <= 0.0f) return seek;
    // How strongly the corrections point against the seek, in m/s; it is negative or zero when
    // they agree, and the seek is then returned whole.
    const float k = -Dot(corrections, seek) / seekLen;
    if (k <= kOpposing) return seek;
    // The share of the opposed part that is kept. Up to about 2.78 m/s of opposition it is 1, at
    // 6.25 it is 0.5, and from 9.72 on it is 0.
    const float t = std::clamp((kYieldStart - k) / kYieldSpan, 0.0f, 1.0f);
    const UMath::Vector3 along = Along(seek, Scale(corrections, 1.0f / corrLen));
    return Add(Sub(seek, along), Scale(along, t));
}

// Shortens the wanted velocity without turning it. At 30 m/s with 30 m/s wanted, a turn with
// cosine 0.8 allows about 72 m/s and changes nothing; a cosine of 0.6 allows about 19.4 m/s, and
// the vector is scaled down to that.
UMath::Vector3 AIActionPursuitBase::CapForTurning(const UMath::Vector3& desired, const UMath::Vector3& velocity)
{
    const float speed = Length(velocity);
    const float want = Length(desired);
    // Near standstill the angle between the two vectors means nothing, and both lengths are
    // divisors below.
    if (speed <= kMoving || want <= kMoving) return desired;
    const float cosTurn = Dot(velocity, desired) / (speed * want);
    const float cap = std::max(kTurnTop - kTurnFall * (1.0f - cosTurn) * speed / want, kTurnLeast);
    return want > cap ? Scale(desired, cap / want) : desired;
}

// Works in the ground plane: the cookie's vectors are two-dimensional, with their y holding the
// world z. Midway between the edges with no sideways speed, the two pushes are equal and cancel.
UMath::Vector3 AIActionPursuitBase::RoadAffinityTerm(const NavCookie& cookie, const UMath::Vector3& position,
                                                     const UMath::Vector3& velocity)
{
    const UMath::Vector3 right{cookie.Forward.y, 0.0f, -cookie.Forward.x};
    const UMath::Vector3 left{cookie.Left.x, 0.0f, cookie.Left.y};
    const UMath::Vector3 rightEdge{cookie.Right.x, 0.0f, cookie.Right.y};
    const UMath::Vector3 at{position.x, 0.0f, position.z};
    // Each distance counts from the edge inwards plus a 1 m margin, so a car exactly on the edge
    // is treated as 1 m away.
    const float dLeft = std::max(Dot(Sub(at, left), right) + kEdgeMargin, kEdgeLeast);
    const float dRight = std::max(Dot(Sub(rightEdge, at), right) + kEdgeMargin, kEdgeLeast);
    const float sideways = velocity.x * right.x + velocity.z * right.z;
    const float vLeft = std::max(0.0f, -sideways);
    const float vRight = std::max(0.0f, sideways);
    // Example: 1 m from the right edge, drifting right at 3 m/s, gives (0.5 + 2 * 9) / 4 = 4.625
    // to the left. A left edge 9 m away answers with only 0.5 / 100 = 0.005.
    const auto push = [](float d, float v) {
        return std::min((kEdgeBase + kEdgeSpeedGain * v * v) / (d * d), kEdgePushMax);
    };
    return Scale(right, push(dLeft, vLeft) - push(dRight, vRight));
}

UMath::Vector3 AIActionPursuitBase::RoadAffinity() const
{
    const WRoadNav* nav = mIVehicleAI != nullptr ? mIVehicleAI->GetDriveToNav() : nullptr;
    if (nav == nullptr || mIRigidBody == nullptr) return {};
    return RoadAffinityTerm(nav->mCurrentCookie, mIRigidBody->GetPosition(), mIRigidBody->GetLinearVelocity());
}

// Returns a velocity, not a point: the way to the snapped seek point divided by 0.3 s, so 15 m to
// go asks for 50 m/s. Update then limits it and mixes in the corrections. A missing target or
// interface gives a zero vector.
UMath::Vector3 AIActionPursuitBase::Seek()
{
    AITarget* target = GetTarget();
    if (target == nullptr || mIRigidBody == nullptr || mIVehicleAI == nullptr) return {};
    const UMath::Vector3& at = mIRigidBody->GetPosition();
    const UMath::Vector3 targetPos = target->GetPosition();
    const UMath::Vector3 targetVel = target->GetLinearVelocity();
    // Below 1 m/s the velocity is too short to give a steady direction, so the target's own facing
    // is taken.
    const UMath::Vector3 heading = Length(targetVel) < kHeadingSpeed ? target->GetDirection() : Unit(targetVel);

    // The fallback for targets without usable road navigators: the slot moves from the target's
    // position to where it will be in one second.
    UMath::Vector3 base = targetPos, base2 = Add(targetPos, targetVel), direction = heading;
    IVehicleAI* targetAI = nullptr;
    target->QueryInterface(&targetAI);
    // A null targetAI casts to null, so a target without an AI driver keeps the fallback.
    // Otherwise the slot hangs on the target's road positions, which keeps the formation in line
    // with the road when the target swerves.
    if (AIVehicle* driver = dynamic_cast<AIVehicle*>(targetAI)) {
        const WRoadNav* current = driver->GetCurrentRoadNav();
        const WRoadNav* future = driver->GetFutureRoadNav();
        if (current != nullptr && future != nullptr && current->IsValid() && future->IsValid()) {
            base = current->fPosition;
            base2 = future->fPosition;
            direction = Unit(Sub(base2, base));
        }
    }
    // Flattened so the slot offset is laid out on the ground plane: its z runs along the direction
    // and its x to the right.
    direction = FlatUnit(direction);
    const UMath::Vector3 right{direction.z, 0.0f, -direction.x};
    const UMath::Vector3& offset = mIVehicleAI->GetPursuitOffset();
    const UMath::Vector3 slot = Add(Scale(direction, offset.z), Scale(right, offset.x));
    const UMath::Vector3 a = Add(base, slot);
    const UMath::Vector3 b = Add(base2, slot);

    // Fetched through the virtual call so that a derived chase can have the car react to an older
    // speed.
    const float s = GetApparentTargetSpeed();
    const UMath::Vector3 lead = Scale(Unit(Sub(b, a)), mPursuitFormationLookAheadTime * s);
    const UMath::Vector3 toSlot = StretchTowardsSlot(Sub(a, at), lead, direction, s);
    const UMath::Vector3 seekPoint = SnapToLane(*target, Add(Add(at, toSlot), lead));
    return Scale(Sub(seekPoint, at), 1.0f / kSeekTime);
}

// Swaps the seek direction for one towards a selectable lane but keeps the distance, so the speed
// asked for by Seek is unchanged. It also moves the drive navigator. When no lane fits, the
// navigator is reset and the seek point comes back untouched.
UMath::Vector3 AIActionPursuitBase::SnapToLane(AITarget& target, const UMath::Vector3& seekPoint)
{
    WRoadNav* nav = mIVehicleAI->GetDriveToNav();
    if (nav == nullptr) return seekPoint;
    IPerpetrator* perp = nullptr;
    const bool isPerp = target.QueryInterface(&perp);
    nav->bRaceFilter = isPerp && perp->IsRacing();
    if (nav->IsValid()) {
        // Stored in the member, so the cop lane type also holds for later calls and for the reset
        // below.
        if (isPerp && mIVehicleAI->GetPursuit() != nullptr) mLaneType = WRoadNav::kLaneCop;
        nav->SetLaneType(mLaneType);
        const auto ahead = [&] { return Dot(Sub(seekPoint, nav->fPosition), Unit(nav->fForwardVector)); };
        float f = ahead();
        if (f >= kNavBehind) {
            // Walks the navigator up to the seek point. On a straight road 23 m ahead becomes 18,
            // 13, 8 and then 3, where the loop stops; the remaining 3 m are covered after the lane
            // change.
            for (int step = 0; f > kNavStep && step < kMaxNavSteps; ++step) {
                nav->IncNavPosition(kNavStep, seekPoint, 0.0f, false);
                f = ahead();
            }
            const UMath::Vector3 forward = Unit(nav->fForwardVector);
            const UMath::Vector3 d = Sub(seekPoint, nav->fPosition);
            const float rightOf = d.x * forward.z - forward.x * d.z;
            // The sign of the lane offset follows fNodeInd. With an offset of 2 and the seek point
            // 3 m to the right, the wanted offset is -1 for node index 0 and 5 otherwise.
            const float wanted = nav->fLaneOffset + (nav->fNodeInd == 0 ? -rightOf : rightOf);
            const float lane = nav->SnapToSelectableLane(wanted);
            if (std::fabs(lane - wanted) <= kLaneReach) {
                nav->ChangeLanes(lane, 0.0f);
                // The minimum keeps the navigator moving forwards even when the seek point is
                // level with it or slightly behind.
                nav->IncNavPosition(std::max(kLeastNavAdvance, f), seekPoint, 0.0f, false);
                nav->UpdateOccludedPosition(true, false, nullptr);
                const UMath::Vector3& at = mIRigidBody->GetPosition();
                // Valid only after the occlusion update above, which has to follow the last move
                // of the navigator.
                const UMath::Vector3& onLane = nav->IsOccluded() ? nav->fOccludedPosition : nav->fPosition;
                return Add(at, Scale(Unit(Sub(onLane, at)), Length(Sub(seekPoint, at))));
            }
        }
    }
    // Reached with an invalid navigator, one more than 5 m past the seek point, or no lane within
    // 4 m of the wanted offset.
    nav->SetNavType(WRoadNav::kTypeDirection);
    nav->SetLaneType(mLaneType);
    nav->ResetCookieTrail();
    mIVehicleAI->ResetDriveToNav(SELECT_VALID_LANE);
    return seekPoint;
}

// The cases are tried in order: a running wait, NOS not allowed, the target having just lit its
// NOS, and otherwise the driver's own decision through DoNOS. The first two actively release the
// control.
void AIActionPursuitBase::UpdateNOS(float dt, bool targetNOSBefore)
{
    if (mIVehicleAI == nullptr) return;
    if (mNOSCountDown > 0.0f) {
        mNOSCountDown -= dt;
        if (mIInput != nullptr) mIInput->SetControlNOS(false);
    } else if (!mNOSAllowed) {
        if (mIInput != nullptr) mIInput->SetControlNOS(false);
    } else if ((mIInput == nullptr || !mIInput->GetControlNOS()) && mUserNOSLastTime && !targetNOSBefore) {
        mNOSCountDown = kNOSWait;
    } else {
        mIVehicleAI->DoNOS(false);
    }
}

// Order matters: the speed limit trims the seek alone, so wall and car avoidance keep their full
// strength; the seek then yields to the corrections, and the turning cap comes last because it
// must judge the combined vector.
void AIActionPursuitBase::Update(float dt)
{
    if (mIVehicleAI == nullptr || mIRigidBody == nullptr) return;
    // Saved before the refresh below, because UpdateNOS needs both values to see the target's NOS
    // being switched on.
    const bool targetNOSBefore = mUserNOSLastTime;
    AITarget* target = GetTarget();
    IInput* targetInput = nullptr;
    if (target != nullptr && target->QueryInterface(&targetInput)) mUserNOSLastTime = targetInput->GetControlNOS();

    const UMath::Vector3 avoid = WallAvoidance();
    UMath::Vector3 seek = Seek();
    const float limit = GetSpeedLimit(dt);
    const float seekLen = Length(seek);
    if (seekLen > limit) seek = Scale(seek, limit / seekLen);

    UMath::Vector3 separation{};
    if (const IBody* body = UCOM::QueryInterface<IBody>(mActionParams.mOwner))
        AISteer::VehicleSeperation(separation, body, mIVehicleAI->GetAvoidableList(), kSeparationScale,
                                   kSeparationApproach);
    const UMath::Vector3 corrections = Add(Add(avoid, separation), RoadAffinity());
    seek = YieldToCorrections(seek, corrections);
    const UMath::Vector3 desired = CapForTurning(Add(corrections, seek), mIRigidBody->GetLinearVelocity());

    if (WRoadNav* nav = mIVehicleAI->GetDriveToNav()) nav->UpdateOccludedPosition(true, false, nullptr);
    mIVehicleAI->SetDriveSpeed(Length(desired));
    // The drive target lies one second of the desired velocity ahead, so point and drive speed
    // come from the same vector.
    mIVehicleAI->SetDriveTarget(Add(mIRigidBody->GetPosition(), desired));
    mIVehicleAI->DoDriving(7);
    UpdateNOS(dt, targetNOSBefore);
}
