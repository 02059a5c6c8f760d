// The traffic action: its life on the goal, the navigator it keeps ahead,
// the speed messages and the collisions that turn into accidents.
#include "ai/AIActionTraffic.h"

#include <cmath>

#include "ai/AITarget.h"
#include "core/Korb.hpp"
#include "core/memory/MemoryOperators.h"
#include "core/random/bRandom.h"
#include "events/messages/Messages.h"
#include "physics/dynamics/DynamicsVector.h"
#include "sim/Sim.h"
#include "sim/SimCollisionUtil.h"
#include "sim/SimInternal.h"
#include "sim/interfaces/IInput.h"
#include "sim/interfaces/IRigidBody.h"
#include "sim/interfaces/ISimable.h"
#include "sim/interfaces/IVehicle.h"
#include "world/WRoadNav.h"

using Dynamics::Vec::Length;

namespace {

// Navigators whose forward vector is shorter than this give no orientation.
constexpr float kMinForwardLength = 1e-6f;

}  // namespace

AIActionTraffic::AIActionTraffic(AIActionParams* params)
    : AIAction(params, kPriority), mNavMatrix(UMath::Matrix4::kIdentity)
{
    if (ISimable* owner = mActionParams.mOwner) {
        if (Sim::Internal::CDispatcher::Exists()) Sim::Collision::AddListener(this, owner, "AIActionTraffic");
        // Addressed by the car's world id: the speeds of other cars pass by.
        mSetSpeedHandler = Dudaza::Handler::Create(this, &AIActionTraffic::MessageSetSpeed,
                                                   EventSys::Hash32("AIAction"), owner->GetWorldID());
        mInput = UCOM::QueryInterface<IInput>(owner);
        mRigidBody = UCOM::QueryInterface<IRigidBody>(owner);
    }
    mIsCop = mVehicle != nullptr && mVehicle->GetDriverClass() == DRIVER_COP;
    // Both speeds must be drawn before InitState, which reads them through GetSpeedLimit. A draw
    // of 0.25 here gives 15.64605 - 0.5 = 15.14605 m/s.
    mTargetSpeedDefault = kStreetSpeed - 2.0f * bRandom(0.5f);
    mTargetSpeedHighway = kHighwaySpeed - 2.0f * bRandom(1.0f);
    InitState();
}

AIActionTraffic::~AIActionTraffic()
{
    // The dispatcher's existence is tested afresh, not remembered from construction, because the
    // two lifetimes are separate.
    if (Sim::Internal::CDispatcher::Exists()) Sim::Collision::RemoveListener(this);
    if (mSetSpeedHandler != nullptr) Dudaza::Handler::Destroy(mSetSpeedHandler);
}

AIAction* AIActionTraffic::Construct(AIActionParams* params)
{
    return new (kMemCategory_AI, "AIActionTraffic", 0) AIActionTraffic(params);
}

// Tests the spot with a local navigator, so the car's own drive-to navigator is not disturbed.
// With the traffic filter on, a car that finds no road open to traffic is refused.
bool AIActionTraffic::CanBeAttempted(float)
{
    if (mAI == nullptr || mVehicle == nullptr || mRigidBody == nullptr || mInput == nullptr) return false;
    WRoadNav probe;
    probe.bTrafficFilter = true;
    UMath::Vector3 forward{};
    mRigidBody->GetForwardVector(forward);
    probe.InitAtPoint(mRigidBody->GetPosition(), forward, false, 1.0f, 0, 0, 32.0f);
    return probe.IsValid();
}

void AIActionTraffic::OnBehaviorChange(const UCrc32& mechanic)
{
    QueryBehavior(mechanic, &mInput);
    QueryBehavior(mechanic, &mRigidBody);
}

void AIActionTraffic::BeginAction(float)
{
    InitState();
    // OnAccident ignores hits until this timer passes kAccidentRepeatTime, so a car cannot enter
    // the accident state in the first two seconds of the action.
    mTimeSinceAccident = 0.0f;
    if (mAI == nullptr) return;
    if (WRoadNav* nav = mAI->GetDriveToNav()) {
        nav->bTrafficFilter = true;
        // Placing the car copies no navigation type: without the traffic
        // rules the navigator would stop at the end of its first segment.
        nav->SetNavType(WRoadNav::kTypeTraffic);
        nav->SetLaneType(WRoadNav::kLaneTraffic);
    }
    // Comes after the filter and type settings so that the navigator is placed under them.
    // UpdateNavPos then moves it out to the look-ahead distance.
    mAI->ResetDriveToNav(SELECT_VALID_LANE);
    UpdateNavPos(mAI->GetLookAhead());
}

// Takes back the traffic filter set in BeginAction, since the navigator belongs to the AI and
// outlives this action. The navigation and lane types stay as they are.
void AIActionTraffic::FinishAction(float)
{
    WRoadNav* nav = mAI != nullptr ? mAI->GetDriveToNav() : nullptr;
    if (nav != nullptr) nav->bTrafficFilter = false;
}

// Replaces the speeds drawn at construction. They arrive in miles per hour: 30 becomes 30 *
// 0.44703 = 13.41 m/s. A nonzero fFixSpeed also makes SetState hold the car in cruise.
void AIActionTraffic::MessageSetSpeed(const MSetTrafficSpeed& message) const
{
    const ISimable* owner = mActionParams.mOwner;
    if (owner == nullptr || message.mID != owner->GetWorldID()) return;
    mTargetSpeedDefault = message.fSpeedDefault * kMphToMps;
    mTargetSpeedHighway = message.fSpeedHighway * kMphToMps;
    mIsSpeedFixed = message.fFixSpeed != 0;
}

// Either object may be this car, so both handles are passed on and OnAccident drops the owner's
// own. Cops never enter the accident state this way.
void AIActionTraffic::OnCollision(const Sim::Collision::Info& info)
{
    if (mIsCop || info.type != Sim::Collision::Info::OBJECT) return;
    OnAccident(info.objA, info.position);
    OnAccident(info.objB, info.position);
}

void AIActionTraffic::OnAccident(HSIMABLE other, const UMath::Vector3& position)
{
    const ISimable* owner = mActionParams.mOwner;
    if (owner != nullptr && other == owner->GetInstanceHandle()) return;
    // Nobody sees a crash that far away: the car drives on.
    if (Sim::DistanceToCamera(position) >= kAccidentCameraRange) return;
    ISimable* simable = ISimable::FindInstance(other);
    const IVehicle* vehicle = simable != nullptr ? UCOM::QueryInterface<IVehicle>(simable) : nullptr;
    // Relies on the order of the driver classes: those numbered above DRIVER_RACER cause no
    // accident.
    if (vehicle == nullptr || vehicle->GetDriverClass() > DRIVER_RACER) return;
    if (mTimeSinceAccident <= kAccidentRepeatTime) return;
    SetState(TS_ACCIDENT);
    if (mAI != nullptr) mAI->SetCrashed(true);
    // Gives 3 s plus a random part of up to 3 s, so a draw of 1.2 brakes for 4.2 s. Time still
    // left from before is kept, not extended.
    if (mAccidentDuration <= 0.0f) mAccidentDuration = kAccidentBrakeTime + bRandom(kAccidentBrakeRandom);
}

void AIActionTraffic::Update(float dt)
{
    WRoadNav* nav = mAI != nullptr ? mAI->GetDriveToNav() : nullptr;
    bAssertMsg(nav != nullptr, "nav");
    if (nav == nullptr || mRigidBody == nullptr) return;
    // The radius grows by the distance covered in this step: at 20 m/s with a dt of 0.05 it is 35
    // + 1 = 36.
    mAI->SetAvoidableRadius(35.0f + dt * mRigidBody->GetSpeed());
    UpdateNavPos(mAI->GetLookAhead());
    // The state is settled before ProcessState turns it into a speed. Calling SetState on every
    // update also makes mStatePrev the state of the update before, which is how a fresh stop or a
    // pull-away is noticed.
    SetState(UpdateState(dt));
    mAI->SetDriveSpeed(ProcessState(dt));
    mAI->SetDriveTarget({mNavMatrix.v3.x, mNavMatrix.v3.y, mNavMatrix.v3.z});
    if (WRoadNavInfluence* influence = mAI->GetNavInfluence()) influence->Clear();
    // After a crash the brakes are the action's own: the driver only steers.
    mAI->DoDriving(mState == TS_ACCIDENT ? kDriveSteer : kDriveSteer | kDriveGasBrake);
}

void AIActionTraffic::UpdateNavPos(float lookAhead)
{
    WRoadNav* nav = mAI != nullptr ? mAI->GetDriveToNav() : nullptr;
    if (nav == nullptr || mRigidBody == nullptr) return;
    const UMath::Vector3& car = mRigidBody->GetPosition();
    // At a dead end the navigator is not pushed further, but its occlusion and matrix are still
    // refreshed below.
    if (nav->fDeadEnd == 0) {
        const UMath::Vector3& f = nav->fForwardVector;
        const float length = Length(f);
        const UMath::Vector3 d{nav->fPosition.x - car.x, nav->fPosition.y - car.y, nav->fPosition.z - car.z};
        // Projects the offset from car to navigator onto the road direction. An offset of (10, 0,
        // 5) with forward (0, 0, 2) gives 10 / 2 = 5 m ahead; with a look-ahead of 20 the
        // navigator advances 15. A zero forward vector counts as 0 ahead.
        const float ahead = length > 0.0f ? (f.x * d.x + f.y * d.y + f.z * d.z) / length : 0.0f;
        if (lookAhead > ahead) {
            // Stays zero without a valid target, so the navigator then gets no preferred
            // direction.
            UMath::Vector3 toward{};
            const AITarget* target = mAI->GetTarget();
            if (target != nullptr && target->IsValid()) {
                const UMath::Vector3& t = target->GetPosition();
                toward = {t.x - car.x, t.y - car.y, t.z - car.z};
            }
            nav->IncNavPosition(lookAhead - ahead, toward, lookAhead, false);
        }
    }
    nav->UpdateOccludedPosition(true, false, nullptr);
    mNavMatrix = UMath::Matrix4::kIdentity;
    if (Length(nav->fForwardVector) > kMinForwardLength) {
        Util_GenerateMatrix(mNavMatrix, nav->fForwardVector, nullptr);
        mNavMatrix.v3 = {nav->fPosition.x, nav->fPosition.y, nav->fPosition.z, 1.0f};
    }
}
