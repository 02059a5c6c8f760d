// The traffic car's suspension: its phases, tyres, wheel answers,
// collisions and reset.
#include "vehicle/SuspensionTraffic.h"

#include <cmath>

#include "core/Korb.hpp"
#include "core/memory/MemoryOperators.h"
#include "events/messages/Messages.h"
#include "physics/PhysicsInfo.h"
#include "sim/SimCollisionInfo.h"
#include "sim/interfaces/ICollisionBody.h"
#include "sim/interfaces/IRigidBody.h"
#include "sim/interfaces/ISimable.h"
#include "vehicle/HandlingMath.h"

using namespace Handling;

int gUpdateToggle = 0;

namespace {

constexpr EventSys::Hash32 kGameplayPort(EventSys::ConstHash32("Gameplay"));
// The second phase, handed out in turn by the constructors.
unsigned int gNextUpdateNumber = 0;

}  // namespace

Behavior* SuspensionTraffic::Construct(const BehaviorParams& bp)
{
    return new (kMemCategory_Physics, "SuspensionTraffic", 0) SuspensionTraffic(bp);
}

Behavior::Prototype gSuspensionTrafficPrototype VEHICLE_BEHAVIOR_ROW(17)(UCrc32("SuspensionTraffic"),
                                                                         SuspensionTraffic::Construct);

SuspensionTraffic::SuspensionTraffic(const BehaviorParams& bp)
    : Suspension(bp),
      mTireInfo(GetIOwner(), 0),
      mBrakeInfo(GetIOwner(), 0),
      mSuspensionInfo(GetIOwner(), 0),
      mDrivetrainInfo(GetIOwner(), 0),
      mUpdateNumber(0),
      mLastSteer(0.0f),
      mNumWheelsOnGround(0),
      mMaxSteering(45.0f),
      mTires{},
      mUpdateToggle(0),
      mTrafficState{}
{
    // Consecutive cars start on opposite phases.
    mUpdateToggle = gUpdateToggle;
    gUpdateToggle = 1 - gUpdateToggle;
    mUpdateNumber = gNextUpdateNumber;
    gNextUpdateNumber = (gNextUpdateNumber + 1) % 2;

    for (unsigned int i = 0; i < MAX_TIRES; ++i)
        mTires[i] = new (kMemCategory_Physics, "Tire", 0) Tire(
            0.5f * Physics::Info::WheelDiameter(mTireInfo, i < 2), static_cast<int>(i), &mTireInfo, &mBrakeInfo);
    Sim::Collision::AddListener(this, static_cast<UCOM::IUnknown*>(GetIOwner()), "SuspensionTraffic");
    SetCOG(0.0f, 0.0f);
    const float height = mRB != nullptr ? mRB->GetDimension().y : 0.0f;
    Wheel* const wheels[MAX_TIRES] = {mTires[0], mTires[1], mTires[2], mTires[3]};
    SuspensionSimple::PlaceTireArms(wheels, mSuspensionInfo, mTireInfo, height);
}

SuspensionTraffic::~SuspensionTraffic()
{
    for (Tire*& tire : mTires) {
        delete tire;
        tire = nullptr;
    }
    Sim::Collision::RemoveListener(this, static_cast<UCOM::IUnknown*>(GetIOwner()));
}

SuspensionTraffic::Tire& SuspensionTraffic::GetWheel(unsigned int i) const
{
    if (!(i < MAX_TIRES)) bAssertFail("i < MAX_TIRES", KORB_FILE, __LINE__);
    return *mTires[i < MAX_TIRES ? i : 0];
}

UMath::Vector3 SuspensionTraffic::GetWheelCenterPos(unsigned int i) const
{
    const Tire& tire = GetWheel(i);
    if (mRBComplex == nullptr) return tire.mPosition;
    return Sum(tire.mPosition, Scaled(mRBComplex->GetUpVector(), tire.mRadius));
}

void SuspensionTraffic::MatchSpeed(float speed)
{
    for (Tire* tire : mTires) tire->mAV = speed / tire->mRadius;
}

void SuspensionTraffic::OnBehaviorChange(const UCrc32& mechanic)
{
    Suspension::OnBehaviorChange(mechanic);
    QueryBehavior(mechanic, &mRB);
}

void SuspensionTraffic::Reset()
{
    unsigned int onGround = 0;
    for (unsigned int i = 0; i < MAX_TIRES; ++i) {
        Tire& tire = *mTires[i];
        if (mRB == nullptr) continue;
        tire.InitPosition(*mRB, tire.mRadius);
        if (!tire.mWorldPos.FaceValid()) continue;
        const float newC = std::fmax(tire.mNormal.w + GetRideHeight(i), 0.0f);
        tire.mCompression = newC;
        if (newC > 0.0f) ++onGround;
    }
    mNumWheelsOnGround = onGround;
}

// Traffic reports only car-on-car hits; walls and ground cost it nothing.
void SuspensionTraffic::OnCollision(const Sim::Collision::Info& info)
{
    if (info.type != Sim::Collision::Info::OBJECT) return;
    MNotifyCollision(static_cast<int>(info.type), info.objA, info.objB).Send(kGameplayPort);
    DoCollisionDamage(info);
}
