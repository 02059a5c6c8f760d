// The AI car's suspension: its tyres, the wheel answers, the head-on wall
// check of its collisions and its reset.
#include "vehicle/SuspensionSimple.h"

#include <cmath>

#include "core/Korb.hpp"
#include "core/memory/MemoryOperators.h"
#include "core/umath/UMath.h"
#include "devlink/MoskInterface.h"
#include "events/messages/Messages.h"
#include "gameplay/GArcadeStatus.h"
#include "physics/PhysicsInfo.h"
#include "sim/SimCollisionInfo.h"
#include "sim/interfaces/ICheater.h"
#include "sim/interfaces/ICollisionBody.h"
#include "sim/interfaces/IEngine.h"
#include "sim/interfaces/IRigidBody.h"
#include "sim/interfaces/ISimable.h"
#include "sim/interfaces/IVehicle.h"
#include "vehicle/HandlingMath.h"
#include "vehicle/VehicleCommon.h"

using namespace Handling;

namespace {

using VehicleCommon::kGameplayPort;
using VehicleCommon::kTwoPi;
// A wall contact: its normal lies this close to level.
constexpr float kWallNormalY = 0.1f;
// Closing faster than this, the hit is a crash and no steering help.
constexpr float kWallSteerMaxClosingSpeed = 7.5f;

}  // namespace

Behavior* SuspensionSimple::Construct(const BehaviorParams& bp)
{
    return new (kMemCategory_Physics, "SuspensionSimple", 0) SuspensionSimple(bp);
}

Behavior::Prototype gSuspensionSimplePrototype VEHICLE_BEHAVIOR_ROW(18)(UCrc32("SuspensionSimple"), SuspensionSimple::Construct);

// The tyre pointers start out null because CreateTires deletes whatever they hold before it fills
// them. The collision listener added here is keyed by the owner, and the destructor removes it
// with the same key.
SuspensionSimple::SuspensionSimple(const BehaviorParams& bp)
    : Suspension(bp),
      mBrakeInfo(GetIOwner(), 0),
      mTireInfo(GetIOwner(), 0),
      mSuspensionInfo(GetIOwner(), 0),
      mDrivetrainInfo(GetIOwner(), 0),
      mCheater(nullptr),
      mFrictionBoost(1.0f),
      mDraft(1.0f),
      mPowerSliding(false),
      mWheelSteer{0.0f, 0.0f},
      mYawControlMultiplier(1.0f),
      mNumWheelsOnGround(0),
      mAgainstWall(0.0f),
      mMaxSteering(45.0f),
      mTimeInAir(0.0f),
      mSleepTime(0.0f),
      mDriftPhysics(false),
      mTires{},
      mSimpleState{}
{
    mCheater = UCOM::QueryInterface<ICheater>(GetIOwner());
    Sim::Collision::AddListener(this, static_cast<UCOM::IUnknown*>(GetIOwner()), "SuspensionSimple");
    CreateTires();
    if (mEngine != nullptr) mEngine->SetPowerslideNOSBoostDischarge(1.0f);
}

SuspensionSimple::~SuspensionSimple()
{
    for (Tire*& tire : mTires) {
        delete tire;
        tire = nullptr;
    }
    Sim::Collision::RemoveListener(this, static_cast<UCOM::IUnknown*>(GetIOwner()));
}

// This can run again on a car that already has tyres: each old one is deleted before its
// replacement is made. Without a rigid body the arms are placed at height zero.
void SuspensionSimple::CreateTires()
{
    for (unsigned int i = 0; i < MAX_TIRES; ++i) {
        delete mTires[i];
        const float diameter = Physics::Info::WheelDiameter(mTireInfo, i < 2);
        mTires[i] = new (kMemCategory_Physics, "Tire", 0)
            Tire(0.5f * diameter, static_cast<int>(i), &mTireInfo, &mBrakeInfo);
    }
    const UMath::Vector3 dimension = mRB != nullptr ? mRB->GetDimension() : UMath::Vector3{0.0f, 0.0f, 0.0f};
    // An array of Tire pointers does not convert to an array of Wheel pointers, so the shared
    // placement code gets a converted copy.
    Wheel* const wheels[MAX_TIRES] = {mTires[0], mTires[1], mTires[2], mTires[3]};
    PlaceTireArms(wheels, mSuspensionInfo, mTireInfo, dimension.y);
}

void SuspensionSimple::PlaceTireArms(Wheel* const* tires, const Attrib::Gen::chassis& chassis,
                                     const Attrib::Gen::tires& tireInfo, float height)
{
    // The section width is in millimetres: a track of 1.6 m with 245 mm tyres leaves 1.355, which
    // puts the wheels 0.6775 to either side.
    const float front = chassis.FRONT_TRACK_WIDTH() - 0.001f * tireInfo.SECTION_WIDTH().Front;
    const float rear = chassis.REAR_TRACK_WIDTH() - 0.001f * tireInfo.SECTION_WIDTH().Rear;
    const float frontZ = chassis.FRONT_AXLE();
    // The rear axle is measured back from the front one: a front axle at 1.3 and a wheel base of
    // 2.6 put it at -1.3.
    const float rearZ = frontZ - chassis.WHEEL_BASE();
    // Even indices are the left wheels and the first pair is the front axle. Code that tests i < 2
    // or divides i by 2 relies on this order.
    tires[0]->mLocalArm = UMath::Vector3{-0.5f * front, -height, frontZ};
    tires[1]->mLocalArm = UMath::Vector3{0.5f * front, -height, frontZ};
    tires[2]->mLocalArm = UMath::Vector3{-0.5f * rear, -height, rearZ};
    tires[3]->mLocalArm = UMath::Vector3{0.5f * rear, -height, rearZ};
}

SuspensionSimple::Tire& SuspensionSimple::GetWheel(unsigned int i) const
{
    // If the assert returns, a bad index is answered with the first tyre, so the array is not read
    // out of bounds.
    if (!(i < MAX_TIRES)) bAssertFail("i < MAX_TIRES", KORB_FILE, __LINE__);
    return *mTires[i < MAX_TIRES ? i : 0];
}

UMath::Vector3 SuspensionSimple::GetWheelCenterPos(unsigned int i) const
{
    const Tire& tire = GetWheel(i);
    if (mRBComplex == nullptr) return tire.mPosition;
    // The stored position is raised by one radius along the body's up axis, so the centre leans
    // with the car.
    return Sum(tire.mPosition, Scaled(mRBComplex->GetUpVector(), GetWheelRadius(i)));
}

void SuspensionSimple::SetWheelAngularVelocity(int i, float w)
{
    // The cast turns a negative index into a very large one, so this one comparison catches both
    // ends of the range.
    if (!(static_cast<unsigned int>(i) < MAX_TIRES)) bAssertFail("wheel < MAX_TIRES", KORB_FILE, __LINE__);
    GetWheel(static_cast<unsigned int>(i)).mAV = w;
}

float SuspensionSimple::GetWheelSteer(unsigned int i) const
{
    // Called only for its range check. The answer below is in turns, and the rear wheels do not
    // steer.
    GetWheel(i);
    return i < 2 ? mWheelSteer[i] / kTwoPi : 0.0f;
}

void SuspensionSimple::MatchSpeed(float speed)
{
    for (Tire* tire : mTires) tire->MatchSpeed(speed);
}

const SimSurface& SuspensionSimple::GetWheelRoadSurface(unsigned int i, bool actual) const
{
    Tire& tire = GetWheel(i);
    IVehicle* vehicle = GetVehicle();
    // Golden tyres report the default surface unless the caller asks for the actual one.
    if (!actual && vehicle != nullptr && vehicle->GetArcadeStatus().HasGoldenTires() != 0.0f)
        return tire.GetDefaultSurface();
    return tire.mSurface;
}

float SuspensionSimple::GetWheelSkid(unsigned int i, bool useVisualSkid) const
{
    const Tire& tire = GetWheel(i);
    if (!useVisualSkid) return tire.mLateralSpeed;
    // least and greatest slip angle, front multiplier
    const UMath::Vector3& skid =
        IsPowersliding() ? mVehicleAttribs.VisualSkidPowerslide() : mVehicleAttribs.VisualSkid();
    const float mult = i < 2 ? skid.z : 1.0f;
    // The slip angle counts the same to either side. Halfway up the ramp, at a road speed of 30
    // and a multiplier of 1, the skid is 15.
    return mult * tire.mRoadSpeed * UMath::Ramp(std::fabs(tire.mSlipAngle), skid.x, skid.y);
}

void SuspensionSimple::OnBehaviorChange(const UCrc32& mechanic)
{
    Suspension::OnBehaviorChange(mechanic);
    QueryBehavior(mechanic, &mRB);
    QueryBehavior(mechanic, &mCheater);
}

// Each tyre is put back on the ground under the body and its compression is seeded from there. The
// wheel count is seeded too, so a car reset onto the road does not have its first step taken for a
// landing.
void SuspensionSimple::Reset()
{
    Suspension::Reset();
    unsigned int onGround = 0;
    for (unsigned int i = 0; i < MAX_TIRES; ++i) {
        Tire& tire = *mTires[i];
        tire.Reset();
        if (mRB == nullptr) continue;
        tire.InitPosition(*mRB, tire.mRadius);
        // With no valid face beneath it a tyre is not counted as grounded, and its compression
        // stays as its own reset left it.
        if (!tire.mWorldPos.FaceValid()) continue;
        float newC = tire.mNormal.w + GetRideHeight(i);
        // Tiny residues become exactly zero, so the count agrees with IsWheelOnGround, which tests
        // for more than zero.
        if (newC <= 1e-6f) newC = 0.0f;
        tire.mCompression = std::fmax(newC, 0.0f);
        if (newC > 0.0f) ++onGround;
    }
    mNumWheelsOnGround = onGround;
    mAgainstWall = mTimeInAir = mSleepTime = 0.0f;
}

void SuspensionSimple::OnCollision(const Sim::Collision::Info& info)
{
    MNotifyCollision(static_cast<int>(info.type), info.objA, info.objB).Send(kGameplayPort);
    if (info.type == Sim::Collision::Info::OBJECT) {
        DoCollisionDamage(info);
        // The damping time grows with the wheels on the ground: 0.3 with all four down, 0 in the
        // air.
        mCollisionUpVelDampTime = 0.075f * static_cast<float>(GetNumWheelsOnGround());
        return;
    }
    if (info.type != Sim::Collision::Info::WORLD) return;

    const HSIMABLE self = GetIOwner()->GetInstanceHandle();
    if (info.objA == self || info.objB == self)
        if (IVehicle* vehicle = GetVehicle())
            vehicle->GetArcadeStatus().GetVehicleDamage()->DoEnvironmentalDamage(info.force, info.normal);
    if (Mosk::MoskInterface::IsConnected() && Mosk::MoskInterface::GetTelemetryPlugin() != nullptr)
        Mosk::ZYLExtension::OnAIWorldCollision(info);

    // A wall met nose-first, gently enough to steer away from it; the first
    // such contact of a step stands until the step's wheel forces.
    if (std::fabs(info.normal.y) >= kWallNormalY || mAgainstWall != 0.0f || mRBComplex == nullptr) return;
    // Written as a negated less-than, so a closing speed that is not a number is turned away as
    // well.
    if (!(std::sqrt(Dot(info.closingVel, info.closingVel)) < kWallSteerMaxClosingSpeed)) return;
    const UMath::Vector3& forward = mRBComplex->GetForwardVector();
    const UMath::Vector3& position = mRBComplex->GetPosition();
    // A normal pointing the same way as the car belongs to a surface behind it, not one met by the
    // nose.
    if (Dot(info.normal, forward) > 0.0f) return;
    // The contact must lie well forward: with a dimension.z of 2.2, more than 1.65 ahead of the
    // body's position.
    if (!(Dot(Diff(info.position, position), forward) > 0.75f * mRBComplex->GetDimension().z)) return;
    const float d = Dot(info.normal, mRBComplex->GetRightVector());
    // The sign holds the side the wall faces and the size how squarely it was met. A d of 0.3
    // gives 0.7, -0.3 gives -0.7, and a dead-on hit with d at 0 gives -1; a glancing contact comes
    // close to 0.
    mAgainstWall = d > 0.0f ? 1.0f - d : -1.0f - d;
}
