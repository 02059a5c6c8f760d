// The driver's road tracking: the current and future road navigators, the
// far-future and seek-ahead points, the drive-to navigator resets, the race
// distance with its staggered refresh, and the probes of the static world.
#include <algorithm>
#include <cmath>

#include "ai/AIRoadWalker.h"
#include "ai/AITarget.h"
#include "ai/AIVehicle.h"
#include "core/Korb.hpp"
#include "gameplay/GRaceParameters.h"
#include "gameplay/GRaceStatus.h"
#include "host/os/OSReport.h"
#include "physics/dynamics/DynamicsVector.h"
#include "sim/Sim.h"
#include "sim/interfaces/ICollisionBody.h"
#include "sim/interfaces/IPerpetrator.h"
#include "sim/interfaces/IRigidBody.h"
#include "sim/interfaces/ISimable.h"
#include "sim/interfaces/ITransmission.h"
#include "sim/interfaces/IVehicle.h"
#include "vehicle/GearboxTypes.h"
#include "world/WCollisionMgr.h"
#include "world/WRoadNetwork.h"

using Dynamics::Vec::Add;
using Dynamics::Vec::Dot;
using Dynamics::Vec::Length;
using Dynamics::Vec::LengthSq;
using Dynamics::Vec::Scale;
using Dynamics::Vec::Sub;

// Keeps track of where the car is on the road network, where it will shortly be and how far round
// the race it has come. The road getters go through UpdateRoads, which returns at once, takes a
// small step or runs a full search depending on its timers, so they can be called freely. Race
// distance comes in two halves: a navigator is placed at intervals, and GetVehicleRaceDistance
// reads it and adds the travel since. The drive-to resets end in UpdateRoadNavInfo, which caches
// the direction and the clear line to the navigator. The probes at the end answer true for a
// blocked line.
bool bDebugDAT = false;

namespace {

constexpr float kRoadSearchInterval = 0.33f;     // seconds between full searches
constexpr float kRoadIncrementInterval = 0.02f;  // seconds between small steps
constexpr float kNearRoad = 20.0f;               // metres the car may be off its current road
constexpr float kRaceDistanceInterval = 0.25f;
constexpr float kWorldProbeReach = 200.0f;

// A zero vector comes back unchanged instead of dividing by zero, so later dot products give 0 and
// not NaN.
UMath::Vector3 Unit(const UMath::Vector3& v)
{
    const float l = Length(v);
    return l > 0.0f ? Scale(v, 1.0f / l) : v;
}

bool HasNaN(const UMath::Vector3& v) { return std::isnan(v.x) || std::isnan(v.y) || std::isnan(v.z); }

// Null stands for an invalid navigator, a network that is not valid or a road number outside the
// table, so callers need one test.
const WRoad* RoadOf(const WRoadNav* nav)
{
    if (nav == nullptr || !nav->IsValid() || !WRoadNetwork::fValid) return nullptr;
    const short road = nav->GetSegment().fRoadID;
    return road >= 0 && static_cast<unsigned int>(road) < WRoadNetwork::fNumRoads ? &WRoadNetwork::fRoads[road]
                                                                                    : nullptr;
}

// Where the target's object is and which way it faces; false without one.
bool TargetPlace(const AITarget* target, UMath::Vector3& position, UMath::Vector3& direction)
{
    const ISimable* simable = target != nullptr && target->mValid ? target->mTargetSimable : nullptr;
    const IRigidBody* body = simable != nullptr ? simable->GetRigidBody() : nullptr;
    // The outputs are left untouched here, so callers must check the result before they use them.
    if (body == nullptr) return false;
    position = body->GetPosition();
    body->GetForwardVector(direction);
    return true;
}

}  // namespace

// ---- current and future roads ------------------------------------------------------------

void AIVehicle::UpdateRoads()
{
    bAssertMsg(mCollisionBody != nullptr, "ibody != 0");
    if (mCollisionBody == nullptr) return;
    const UMath::Vector3 velocity = mCollisionBody->GetLinearVelocity();
    float speed = Length(velocity);
    bAssertMsg(!HasNaN(velocity), "!UMath::IsNaN(velocity)");
    bAssertMsg(!std::isnan(speed), "!UMath::IsNaN(speed)");
    const UMath::Vector3 position = mCollisionBody->GetPosition();
    const float now = Sim::GetTime();

    // Compared squared, so 20 m is 400. A car that has been moved further than that from its
    // current road skips both timers and gets a full search at once.
    const bool nearRoad = mCurrentRoad->IsValid() && LengthSq(Sub(position, mCurrentRoad->fPosition)) < kNearRoad * kNearRoad;
    const bool both = nearRoad && mFutureRoad->IsValid();
    if (both && now - mRoadIncrementTimer < kRoadIncrementInterval) return;

    const IPerpetrator* perp = UCOM::QueryInterface<IPerpetrator>(GetIOwner());
    const bool racing = perp != nullptr && perp->IsRacing();
    // Set before the small steps below, so that they too move under the filter that fits the car's
    // present state.
    mCurrentRoad->bRaceFilter = racing;
    mFutureRoad->bRaceFilter = racing;

    if (both && now - mRoadUpdateTimer < kRoadSearchInterval) {
        mRoadIncrementTimer = now;
        // The current road follows the car along the road, on the lane it drives.
        const UMath::Vector3 f = Unit(mCurrentRoad->fForwardVector);
        // The forward vector turned a quarter in the horizontal plane: forward (0, 0, 1) gives
        // side (1, 0, 0). Height is dropped, so a slope does not shift the lane.
        const UMath::Vector3 side = Unit({f.z, 0.0f, -f.x});
        const UMath::Vector3 d = Sub(position, mCurrentRoad->fPosition);
        const float along = Dot(d, f);
        // The current road is not stepped backwards; a reversing car waits for the next full
        // search. With the car 1.5 m to the side and a lane offset of 2, the lane asked for is
        // 3.5, snapped to a drivable one.
        if (along > 0.05f) {
            mCurrentRoad->ChangeLanes(mCurrentRoad->SnapToDrivableLane(Dot(d, side) + mCurrentRoad->fLaneOffset), 0.0f);
            mCurrentRoad->IncNavPosition(along, mCurrentRoad->fForwardVector, 0.0f, true);
        }
        // The future road keeps about a second of travel ahead of it.
        const float gap = speed - Length(Sub(mFutureRoad->fPosition, mCurrentRoad->fPosition));
        // Speed is read as the metres covered in one second: at 30 m/s with the future road 28 m
        // ahead, the gap is 2 m. A gap above 0.05 also means a speed above 0.05, which keeps the
        // division by speed below from meeting zero.
        if (gap > 0.05f) {
            const UMath::Vector3 dir = Unit(Sub(mFarFuturePosition, mFutureRoad->fPosition));
            const UMath::Vector3 g = Unit(mFutureRoad->fForwardVector);
            const UMath::Vector3 gside = Unit({g.z, 0.0f, -g.x});
            // The sideways share of the velocity shifts the lane: a gap of 2 m with 3 of 30 m/s
            // going sideways moves it by 0.2 m.
            const float lane = gap * Dot(velocity, gside) / speed + mFutureRoad->fLaneOffset;
            mFutureRoad->ChangeLanes(mFutureRoad->SnapToDrivableLane(lane), 0.0f);
            const float step = gap * Dot(dir, g);
            // The step shrinks as the road turns away from the far-future point, and there is none
            // once it faces the other way.
            if (step > 0.0f) mFutureRoad->IncNavPosition(step, dir, 0.0f, true);
        }
        return;
    }

    // Stamped before the search, so a failed one is not repeated for 0.33 s while both roads are
    // still usable. Without them every call searches again.
    mRoadUpdateTimer = now;
    UMath::Vector3 travel = velocity;
    // A car (nearly) standing still searches along the way it faces.
    if (speed < 1.0f) {
        travel = mCollisionBody->GetForwardVector();
        speed = Length(travel);
    }
    bAssertMsg(speed > 1e-3f, "speed > 1e-3f");
    // Written as a negated comparison so that a NaN speed also leaves here.
    if (!(speed > 1e-3f)) return;
    const UMath::Vector3 dir = Scale(travel, 1.0f / speed);
    // Works out as the larger of the speed and 2 m, and the line below as the larger of twice the
    // speed and 90 m. At 30 m/s that is 30 and 90, at 60 m/s it is 60 and 120; a standing car,
    // with speed 1 from its forward vector, gets 2 and 90.
    const float futureDistance = speed * std::max(1.0f, 2.0f / speed);
    const float targetDistance = speed * std::max(2.0f, 90.0f / speed);
    bAssertMsg(!std::isnan(futureDistance), "!UMath::IsNaN(futuredistance)");
    const float future = std::min(249.0f, futureDistance);
    const float target = std::min(499.0f, targetDistance);

    road_walker walker(racing);
    // The last future segment and node go in with the search. When it fails, the roads and the
    // far-future point keep their previous values.
    if (!walker.walk_road(position, dir, future, target, mLastFutureSegment, mLastFutureNodeInd)) return;
    for (WRoadNav* nav : {mCurrentRoad, mFutureRoad}) {
        nav->bRaceFilter = racing;
        nav->bTrafficFilter = false;
        nav->bCopFilter = false;
    }
    walker.beststartspot.init_nav(*mCurrentRoad);
    walker.bestfuturespot.init_nav(*mFutureRoad);
    mLastFutureSegment = mFutureRoad->fSegmentInd;
    mLastFutureNodeInd = mFutureRoad->fNodeInd;
    // A temporary navigator: just its position and unit direction are kept, so there is no
    // far-future road to step between searches.
    WRoadNav far;
    far.bRaceFilter = racing;
    walker.besttargetspot.init_nav(far);
    mFarFuturePosition = far.fPosition;
    mFarFutureDirection = Unit(far.fForwardVector);
}

const WRoadNav* AIVehicle::GetCurrentRoadNav()
{
    UpdateRoads();
    return mCurrentRoad;
}

const WRoadNav* AIVehicle::GetFutureRoadNav()
{
    UpdateRoads();
    return mFutureRoad;
}

// Also refreshes the driver's roads. It returns 0 when the interface is not an AIVehicle, which a
// caller cannot tell from a point exactly on the road.
float AIVehicle::DistanceToCurrentRoad(IVehicleAI* ai, const UMath::Vector3& position)
{
    AIVehicle* driver = dynamic_cast<AIVehicle*>(ai);
    const WRoadNav* nav = driver != nullptr ? driver->GetCurrentRoadNav() : nullptr;
    return nav != nullptr ? Length(Sub(nav->fPosition, position)) : 0.0f;
}

const WRoad* AIVehicle::GetCurrentRoad() { return RoadOf(GetCurrentRoadNav()); }

const WRoad* AIVehicle::GetFutureRoad() { return RoadOf(GetFutureRoadNav()); }

// The reference is to a member that a later full search overwrites; copy it to keep the value.
const UMath::Vector3& AIVehicle::GetFarFuturePosition()
{
    UpdateRoads();
    return mFarFuturePosition;
}

const UMath::Vector3& AIVehicle::GetFarFutureDirection()
{
    UpdateRoads();
    return mFarFutureDirection;
}

const UMath::Vector3& AIVehicle::GetSeekAheadPosition()
{
    UpdateRoads();
    const float now = Sim::GetTime();
    if (now - mSeekAheadTimer <= kRoadSearchInterval) return mSeekAheadPosition;
    const IPerpetrator* perp = UCOM::QueryInterface<IPerpetrator>(GetIOwner());
    const bool racing = perp != nullptr && perp->IsRacing();
    WRoadNav seek;
    // Works on a copy, so moving it ahead leaves the current road where it is.
    seek.InitFromOtherNav(*mCurrentRoad, false);
    seek.bRaceFilter = racing;
    seek.SetLaneType(WRoadNav::kLaneCop);
    // Validity is tested before GetSegment, since the current road may not have been found yet.
    seek.bCopFilter = !racing && mCurrentRoad->IsValid() && mCurrentRoad->GetSegment().ShouldCopsConsider();
    seek.SetPathType(WRoadNav::kPathCop);
    seek.SetNavType(WRoadNav::kTypeDirection);
    if (seek.IsValid()) {
        // Stamped only for a valid navigator. Otherwise the old position is returned and the next
        // call tries again.
        mSeekAheadTimer = now;
        const float speed = mCollisionBody != nullptr ? Length(mCollisionBody->GetLinearVelocity()) : 0.0f;
        // Three seconds of travel plus 8 m: 8 m for a standing car, 68 m at 20 m/s, and no more
        // than 500 m.
        seek.IncNavPosition(std::min(500.0f, 3.0f * speed + 8.0f), {0.0f, 0.0f, 0.0f}, 0.0f, false);
        mSeekAheadPosition = seek.fPosition;
    }
    return mSeekAheadPosition;
}

// ---- race distance -----------------------------------------------------------------------

void AIVehicle::UpdateRaceDistanceRoadNav(float dt)
{
    ISimable* owner = GetIOwner();
    const int index = GRaceStatus::Exists() ? GRaceStatus::Get().GetRacerIndex(owner) : 0;
    const bool throttled = IsDriver(DRIVER_COP) || IsDriver(DRIVER_HUMAN) || IsDriver(DRIVER_RACER);
    // Cops, humans and racers refresh at the 0.25 s interval; other drivers pass a negative one,
    // shorter than any elapsed time.
    const float interval = throttled ? kRaceDistanceInterval : -1.0f;
    if (!AI::RaceDistanceRefreshDue(mRaceDistanceUpdateTimer, mRacerDistanceUpdateFrameCounter, dt, index, interval))
        return;
    PlaceRaceDistanceRoadNav();
}

// Does not touch mRaceDistanceUpdateTimer. StartRace calls this directly and zeroes the timer
// itself.
void AIVehicle::PlaceRaceDistanceRoadNav()
{
    if (mCollisionBody == nullptr) return;
    // Raised for this one placement and lowered straight after, so later uses of the navigator do
    // not inherit it.
    mDistanceRoadNav.fSlowInitAtPointUpdate = true;
    mDistanceRoadNav.InitAtPoint(mCollisionBody->GetPosition(), mCollisionBody->GetForwardVector(), false, 1.0f, 0,
                                 kSegNoRaceDirection, 32.0f);
    mDistanceRoadNav.fSlowInitAtPointUpdate = false;
    mDistanceRoadNav.UpdateOccludedPosition(true, true, nullptr);
}

bool AIVehicle::GetVehicleRaceDistance(float& distance, int lap)
{
    ISimable* owner = GetIOwner();
    IRigidBody* body = owner != nullptr ? owner->GetRigidBody() : nullptr;
    // On false the caller's distance is left unchanged.
    if (!mDistanceRoadNav.IsValid() || !GRaceStatus::Exists() || body == nullptr) return false;
    const GRaceStatus& race = GRaceStatus::Get();
    const WRoadSegment& segment = mDistanceRoadNav.GetSegment();
    // Any non-zero node index counts as 1, so b is the node the navigator points to and a is the
    // other end.
    const int nodeInd = mDistanceRoadNav.fNodeInd != 0 ? 1 : 0;
    const unsigned short a = segment.fNodeIndex[1 - nodeInd], b = segment.fNodeIndex[nodeInd];
    float dA = 0.0f, dB = 0.0f;
    const bool knownA = race.GetNodeRaceDistance(a, &dA);
    const bool knownB = race.GetNodeRaceDistance(b, &dB);
    if (!(knownA && knownB) && bDebugDAT) {
        const int racer = GRaceStatus::Get().GetRacerIndex(owner);
        const UMath::Vector3& at = body->GetPosition();
        OSReport("RACER %d IS ON A NONE RACE SEGMENT!\n", racer);
        OSReport("Segment=%d NODES=%d,%d POS=%d,%d,%d\n", mDistanceRoadNav.fSegmentInd, a, b, static_cast<int>(at.x),
                 static_cast<int>(at.y), static_cast<int>(at.z));
        OSReport("RACER %d IS DRIVING ON A NONE RACE SEGMENT %d\n", racer, mDistanceRoadNav.fSegmentInd);
    }
    // Only the segments at the start and finish lines may run from a larger
    // distance to a smaller one; elsewhere the navigator faces backwards.
    const auto atLine = [](int lineSegment, unsigned short node) {
        if (lineSegment < 0 || static_cast<unsigned int>(lineSegment) >= WRoadNetwork::fNumSegments) return false;
        const WRoadSegment& s = WRoadNetwork::GetSegment(lineSegment);
        return s.fNodeIndex[0] == node || s.fNodeIndex[1] == node;
    };
    const bool nearLine = atLine(race.mFinishLineSegmentIndex, a) || atLine(race.mFinishLineSegmentIndex, b) ||
                          atLine(race.mStartLineSegmentIndex, a) || atLine(race.mStartLineSegmentIndex, b);
    // A segment in mid-lap read as 820 to 760 becomes 760 to 820. At the line, 4950 to 30 is a
    // real wrap and must stay in that order for the lap length to resolve it.
    if (dA > dB && !nearLine) std::swap(dA, dB);
    // The nodes carry their distances from the line, wrapped at the later
    // laps' length, on every lap: the segment across the line is measured in
    // that frame on the first lap too. The grid's offset on the first lap is
    // the racer's own accounting.
    (void)lap;
    const float lapLength = race.fSubsequentLapLength;
    distance = AI::RaceDistanceAlongSegment(dA, dB, mDistanceRoadNav.fSegTime, lapLength);

    // Between refreshes the car's own speed carries the distance on.
    const IVehicle* vehicle = GetVehicle();
    if (vehicle != nullptr && vehicle->IsStaging() == 0 && mITransmission != nullptr) {
        const float speed = body->GetSpeed();
        // At 40 m/s, 0.2 s after the last refresh adds 8 m; in reverse gear it takes 8 m off. A
        // staging car is left out, so its distance stays at the navigator's.
        distance += mRaceDistanceUpdateTimer * (mITransmission->GetGear() == G_REVERSE ? -speed : speed);
        const GRaceParameters* parms = race.GetRaceParameters();
        // Backing over the line would give a distance below zero; on a looping race it reads as
        // the full lap instead.
        if (distance < 0.0f && parms != nullptr && parms->GetIsLoopingRace()) distance = lapLength;
    }
    return true;
}

// ---- the drive-to navigator --------------------------------------------------------------

bool AIVehicle::ResetDriveToNav(eLaneSelection lane)
{
    IVehicle* vehicle = GetVehicle();
    if (mDriveToNav == nullptr || mCollisionBody == nullptr || vehicle == nullptr) return false;
    UMath::Vector3 heading{};
    vehicle->ComputeHeading(&heading);
    const bool excludes = IsDriver(DRIVER_RACER) || IsDriver(DRIVER_HUMAN) || IsDriver(DRIVER_COP);
    const bool placed = mDriveToNav->InitAtPoint(GetPosition(), heading, lane == SELECT_CENTER_LANE, 1.0f, 0,
                                                 excludes ? kSegNoRaceDirection : 0u, 32.0f);
    // The old path led from the old place, so it is dropped even when the placement failed.
    mDriveToNav->CancelPathFinding();
    if (lane == SELECT_VALID_LANE) mDriveToNav->SnapToSelectableLane();
    // Refreshed at once, or the cached direction and clear line would still describe the previous
    // place.
    UpdateRoadNavInfo();
    return placed;
}

bool AIVehicle::ResetVehicleToRoadPos(const UMath::Vector3& position, const UMath::Vector3& direction)
{
    IVehicle* vehicle = GetVehicle();
    if (mDriveToNav == nullptr || vehicle == nullptr) return false;
    mDriveToNav->InitAtPoint(position, direction, false, 1.0f, 0, 0, 32.0f);
    // The car goes to the navigator's point, not to the position passed in, so it stands on the
    // road and faces along it. The result tells whether the car was placed.
    const bool placed = vehicle->SetVehicleOnGround(mDriveToNav->fPosition, mDriveToNav->fForwardVector);
    UpdateRoadNavInfo();
    return placed;
}

bool AIVehicle::ResetVehicleToRoadNav(WRoadNav* nav)
{
    IVehicle* vehicle = GetVehicle();
    if (nav == nullptr || mDriveToNav == nullptr || vehicle == nullptr) return false;
    // The navigator is copied into the driver's own, so the caller's stays as it was.
    mDriveToNav->InitFromOtherNav(*nav, false);
    const bool placed = vehicle->SetVehicleOnGround(mDriveToNav->fPosition, mDriveToNav->fForwardVector);
    UpdateRoadNavInfo();
    return placed;
}

bool AIVehicle::ResetVehicleToRoadNav(short segment, char node, float param)
{
    IVehicle* vehicle = GetVehicle();
    // Valid segments run from 0 to the network's count less one; anything else leaves both
    // navigator and car alone.
    if (mDriveToNav == nullptr || vehicle == nullptr || segment < 0 ||
        static_cast<unsigned int>(segment) >= WRoadNetwork::GetNumSegments())
        return false;
    mDriveToNav->InitAtSegment(segment, node, param);
    const bool placed = vehicle->SetVehicleOnGround(mDriveToNav->fPosition, mDriveToNav->fForwardVector);
    UpdateRoadNavInfo();
    return placed;
}

void AIVehicle::UpdateRoadNavInfo()
{
    // Leaving here keeps the old answers and the old timer, so GetDrivableToDriveToNav tries again
    // on its next call.
    if (mDriveToNav == nullptr || !mDriveToNav->IsValid() || mCollisionBody == nullptr) return;
    const UMath::Vector3 position = mCollisionBody->GetPosition();
    // The line is probed from where the car will be in 0.65 s, 13 m on at 20 m/s, while mDirToNav
    // below is measured from where it is now.
    const UMath::Vector3 probe = Add(position, Scale(mCollisionBody->GetLinearVelocity(), 0.65f));
    bAssertMsg(!HasNaN(mDriveToNav->fPosition), "!UMath::IsNaN(pdrivetonav->GetPosition())");
    mDrivableToNav = !WorldCollision(probe, mDriveToNav->fPosition, 0.5f, 0.5f);
    mDrivableToNavTimer = Sim::GetTime();
    mDirToNav = Unit(Sub(mDriveToNav->fPosition, position));
}

bool AIVehicle::GetDrivableToDriveToNav()
{
    // The answer is reused for up to 0.2 s, which spares a world probe on every call.
    if (Sim::GetTime() - mDrivableToNavTimer > 0.2f) UpdateRoadNavInfo();
    return mDrivableToNav;
}

float AIVehicle::GetPathDistanceRemaining()
{
    if (mDriveToNav == nullptr || mCollisionBody == nullptr) return 0.0f;
    const UMath::Vector3 position = mCollisionBody->GetPosition();
    const float r = mDriveToNav->GetPathDistanceRemaining(true);
    // The path is measured from the navigator, so the car's distance to it along the road is
    // added: 200 m of path with the navigator 15 m ahead gives 215. A navigator behind the car
    // makes this part negative.
    if (r != 0.0f) return r + Dot(Sub(mDriveToNav->fPosition, position), Unit(mDriveToNav->fForwardVector));
    UMath::Vector3 at{}, dir{};
    // With no path left, the target still counts if it lies near the trail already laid. The
    // distance is taken along the way the target faces and is not allowed below 0.
    if (TargetPlace(mTarget, at, dir) && mDriveToNav->IsPointInCookieTrail(at, 30.0f))
        return std::max(0.0f, Dot(Sub(at, position), Unit(dir)));
    return 0.0f;
}

void AIVehicle::UpdateTargeting()
{
    if (mCollisionBody == nullptr) return;
    UMath::Vector3 at{}, dir{};
    // Without a body to probe for, each flag keeps its last value.
    if (TargetPlace(mTarget, at, dir))
        mDrivableToTargetPos = !WorldCollision(mCollisionBody->GetPosition(), at, 0.5f, 0.5f);
    // This probe is more lenient than the one above: it runs 1.5 m up instead of 0.5 and forgives
    // a hit within 3 m of the target.
    if (TargetPlace(mPursuitTarget, at, dir)) mDrivableToPursuitTargetPos = !HasWorldCollision(at);
}

// ---- world probes ------------------------------------------------------------------------

bool AIVehicle::WorldCollision(const UMath::Vector3& a, const UMath::Vector3& b, float lift,
                               float minDistanceSquared) const
{
    // Points more than 200 m apart count as blocked without a probe.
    if (LengthSq(Sub(a, b)) > kWorldProbeReach * kWorldProbeReach) return true;
    const UMath::Vector4 line[2] = {{a.x, a.y + lift, a.z, 1.0f}, {b.x, b.y + lift, b.z, 1.0f}};
    WCollisionMgr::WorldCollisionInfo hit;
    if (!WCollisionMgr(0, 3).CheckHitWorld(line, hit, 3)) return false;
    const UMath::Vector3 end{b.x, b.y + lift, b.z};
    const UMath::Vector3 point{hit.fCollidePt.x, hit.fCollidePt.y, hit.fCollidePt.z};
    // A hit close to the far end does not block, as it may be the surface the end point rests on.
    // With a limit of 9, a hit 2 m short gives 4 and passes, while one 4 m short gives 16 and
    // blocks.
    return LengthSq(Sub(point, end)) > minDistanceSquared;
}

bool AIVehicle::HasWorldCollision(const UMath::Vector3& point)
{
    // A driver without a body reports no collision, so false alone does not prove a clear line.
    return mCollisionBody != nullptr && WorldCollision(mCollisionBody->GetPosition(), point, 1.5f, 9.0f);
}

bool AIVehicle::GetWorldAvoidanceInfo(float, UMath::Vector3& left, UMath::Vector3& right) const
{
    // This return and the one for a missing body come before the outputs are set, so left and
    // right count only when the result is true.
    if (TransmissionReversing()) return false;
    const ISimable* owner = GetIOwner();
    const IRigidBody* body = owner != nullptr ? owner->GetRigidBody() : nullptr;
    if (body == nullptr) return false;
    // Cleared so that a side that hits nothing reports a zero normal when the other side does hit.
    left = right = {0.0f, 0.0f, 0.0f};
    UMath::Vector3 forward{}, rightVec{};
    body->GetForwardVector(forward);
    body->GetRightVector(rightVec);
    const UMath::Vector3 dim = body->GetDimension();
    // The feelers grow with speed: a radius of 2.5 m at 20 m/s gives 7.5 m. Up to 10 m/s the added
    // reach stays at 2.5 m.
    const float length = body->GetRadius() + std::max(2.5f, 0.25f * HorizontalSpeed());
    bool hitAny = false;
    for (float s : {-1.0f, 1.0f}) {
        // One feeler starts at each front corner, left first. The dimensions are added to the
        // centre unhalved, so they serve as half extents.
        const UMath::Vector3 corner =
            Add(Add(body->GetPosition(), Scale(rightVec, s * dim.x)), Scale(forward, dim.z));
        // Each feeler leans outward by a quarter of its forward part, about 14 degrees, so it
        // meets a wall beside the car's path as well as one ahead.
        const UMath::Vector3 dir = Unit(Add(forward, Scale(rightVec, 0.25f * s)));
        const UMath::Vector3 tip = Add(corner, Scale(dir, length));
        const UMath::Vector4 line[2] = {{corner.x, corner.y, corner.z, 1.0f}, {tip.x, tip.y, tip.z, 1.0f}};
        WCollisionMgr::WorldCollisionInfo hit;
        if (!WCollisionMgr(0, 3).CheckHitWorld(line, hit, 3)) continue;
        hitAny = true;
        (s < 0.0f ? left : right) = {hit.fNormal.x, hit.fNormal.y, hit.fNormal.z};
    }
    return hitAny;
}
