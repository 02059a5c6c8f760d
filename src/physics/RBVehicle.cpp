// Vehicle rigid bodies: construction, the interface the vehicle and its
// drivers set, invulnerability, ground contact through the wheels, the
// sleeping and world-test rules, trigger flags and staging.
#include "physics/RBVehicle.h"

#include <algorithm>
#include <cmath>

#include "physics/CollisionGeometry.h"
#include "physics/PhysicsObject.h"
#include "physics/dynamics/DynamicsVector.h"
#include "sim/Sim.h"
#include "sim/interfaces/ISuspension.h"
#include "sim/interfaces/IVehicle.h"

using namespace Dynamics::Vec;

namespace {

// After a refused contact the invulnerability timer waits this long before it runs.
constexpr float kInvulnerableClearTime = 1.0f;
// Seconds on the wheels before a vehicle may fall asleep.
constexpr float kDeadOnWheelsSleep = 2.0f;
// Squared speeds below which slow traffic tests the world on every fourth or
// every second pass.
constexpr float kCrawlSpeedSq = 2.0f * 2.0f;
constexpr float kSlowSpeedSq = 15.0f * 15.0f;

}  // namespace

Behavior* RBVehicle::Construct(const BehaviorParams& bp) { return ConstructAs<RBVehicle>(bp, "RBVehicle"); }
Behavior* RBCop::Construct(const BehaviorParams& bp) { return ConstructAs<RBCop>(bp, "RBCop"); }
Behavior* RBGhost::Construct(const BehaviorParams& bp) { return ConstructAs<RBGhost>(bp, "RBGhost"); }
Behavior* RBTrailer::Construct(const BehaviorParams& bp) { return ConstructAs<RBTrailer>(bp, "RBTrailer"); }

RBVehicle::RBVehicle(const BehaviorParams& bp, const RBComplexParams& params, unsigned char slot)
    : RigidBody(bp, params, slot),
      IRBVehicle(InterfaceHost(bp, this)),
      mVehicle(nullptr),
      mSuspension(nullptr),
      mDeadOnWheels(0.0f),
      mGeoms(params.fgeoms != nullptr ? params.fgeoms->fCollection : nullptr),
      mFrame(0),
      mCollisionCOG{0.0f, 0.0f, 0.0f},
      mCollisionMass(0.0f),
      mObjectCollisionsEnabled(true),
      mCarCollisionsViewportFlags(-1),
      mInvulnerableState(INVULNERABLE_NONE),
      mInvulnerableTimer(0.0f),
      mLastPenetration(0.0f)
{
    if (ISimable* owner = GetIOwner(); owner != nullptr) owner->QueryInterface(&mVehicle);
    QueryBehavior(UCrc32(BEHAVIOR_MECHANIC_SUSPENSION.GetHash32()), &mSuspension);
}

RBVehicle::~RBVehicle() = default;

// --- set by the vehicle and its drivers --------------------------------------------------

void RBVehicle::SetInvulnerability(eInvulnerablitiy state, float time)
{
    mInvulnerableState = state;
    mInvulnerableTimer = time;
}

void RBVehicle::SetReactions(DriverClass driverClass, const Attrib::Gen::collisionreactions& reactions)
{
    if (static_cast<unsigned int>(driverClass) >= kNumReactions) return;
    mReactions[driverClass] = reactions;
}

const Attrib::Gen::collisionreactions& RBVehicle::GetReactions(DriverClass driverClass) const
{
    // A class beyond the table has no reactions.
    static const Attrib::Gen::collisionreactions kNone;
    if (static_cast<unsigned int>(driverClass) >= kNumReactions) return kNone;
    return mReactions[driverClass];
}

void RBVehicle::OnTaskSimulate(float dt)
{
    if (mInvulnerableState == INVULNERABLE_NONE) return;
    if (Sim::GetTime() - mLastPenetration <= kInvulnerableClearTime) return;
    mInvulnerableTimer -= dt;
    if (mInvulnerableTimer <= 0.0f) {
        mInvulnerableTimer = 0.0f;
        mInvulnerableState = INVULNERABLE_NONE;
    }
}

bool RBVehicle::DoPenetration(const RigidBody&) const
{
    if (mInvulnerableState == INVULNERABLE_NONE) return true;
    mLastPenetration = Sim::GetTime();
    return false;
}

// --- the owner and its wheels ------------------------------------------------------------

bool RBVehicle::IsPlayerVehicle() const
{
    const PhysicsObject* owner = GetOwner();
    return owner != nullptr && owner->IsPlayer();
}

DriverClass RBVehicle::GetDriverClass() const
{
    return mVehicle != nullptr ? mVehicle->GetDriverClass() : DRIVER_NONE;
}

int RBVehicle::WheelsOnGround() const { return mSuspension != nullptr ? mSuspension->GetNumWheelsOnGround() : 0; }

void RBVehicle::OnBehaviorChange(const UCrc32& mechanic)
{
    QueryBehavior(mechanic, &mSuspension);
    RigidBody::OnBehaviorChange(mechanic);
}

unsigned int RBVehicle::GetNumContactPoints() const
{
    return RigidBody::GetNumContactPoints() + static_cast<unsigned int>(WheelsOnGround());
}

bool RBVehicle::IsInGroundContact() const { return WheelsOnGround() > 0 || RigidBody::IsInGroundContact(); }

// --- sleeping and world tests ------------------------------------------------------------

bool RBVehicle::ShouldSleep() const
{
    const unsigned short status = GetState().status;
    if (status & (kAnimating | kObjectCollision)) return false;
    if (WheelsOnGround() > 0 && mDeadOnWheels < kDeadOnWheelsSleep) return false;
    return RigidBody::ShouldSleep();
}

bool RBVehicle::CanCollideWithGround() const
{
    // The suspension carries a car with every wheel down.
    if (!IsPlayerVehicle() && mSuspension != nullptr && mSuspension->GetNumWheels() > 2 &&
        WheelsOnGround() == static_cast<int>(mSuspension->GetNumWheels()) &&
        (GetState().status & kObjectCollision) == 0)
        return false;
    return RigidBody::CanCollideWithGround();
}

bool RBVehicle::CanCollideWithWorld() const
{
    if (GetDriverClass() == DRIVER_TRAFFIC && !HasHadCollision()) {
        const float speedSq = LengthSq(GetLinearVelocity());
        if (speedSq < kCrawlSpeedSq) {
            if (mFrame % 4 != 0) return false;
        } else if (speedSq < kSlowSpeedSq) {
            if (mFrame % 2 != 0) return false;
        }
    }
    if (IsPlayerVehicle()) return true;
    return RigidBody::CanCollideWithWorld();
}

unsigned int RBVehicle::GetTriggerFlags() const
{
    unsigned int flags = RigidBody::GetTriggerFlags();
    if (flags == 0) return 0;
    flags |= 0x20;
    flags |= IsPlayerVehicle() ? 0x04 : 0x08;
    if (GetDriverClass() == DRIVER_COP) flags |= 0x20000;
    return flags;
}

// --- placement and staging ---------------------------------------------------------------

void RBVehicle::PlaceObject(const UMath::Matrix4& orientation, const UMath::Vector3& position)
{
    RigidBody::PlaceObject(orientation, position);
    mDeadOnWheels = 0.0f;
}

void RBVehicle::OnBeginFrame(float dt)
{
    const State& s = GetState();
    if (mVehicle == nullptr || !mVehicle->IsStaging() || !IsModeling() || (s.status & kAnimating)) {
        RigidBody::OnBeginFrame(dt);
        return;
    }
    // On the start line the car may bounce and rock on its springs but not
    // creep or turn.
    const UMath::Vector3 p0 = s.position;
    const UMath::Vector4 q0 = s.orientation;
    RigidBody::OnBeginFrame(dt);
    UMath::Vector3 v = ToBody(s.linearVel, s.bodyMatrix);
    UMath::Vector3 w = ToBody(s.angularVel, s.bodyMatrix);
    v.x = v.z = 0.0f;
    w.y = 0.0f;
    const UMath::Vector3 linear = ToWorld(v, s.bodyMatrix);
    const UMath::Vector3 angular = ToWorld(w, s.bodyMatrix);
    // The heading's y component is put back and pitch and roll (x, z, w)
    // scaled to what is left of a unit quaternion: scaled to 1 instead, a
    // car staged facing anywhere but straight down its forward axis would
    // turn on the line.
    UMath::Vector4 q = s.orientation;
    const float n = std::sqrt(q.x * q.x + q.z * q.z + q.w * q.w);
    if (n > 0.0f) {
        const float rest = std::sqrt(std::max(0.0f, 1.0f - q0.y * q0.y)) / n;
        q.x *= rest;
        q.z *= rest;
        q.w *= rest;
    }
    q.y = q0.y;
    SetOrientation(q);
    SetPosition({p0.x, s.position.y, p0.z});
    SetAngularVelocity(angular);
    SetLinearVelocity(linear);
}

namespace {
Behavior::Prototype gRBVehiclePrototype(UCrc32("RBVehicle"), RBVehicle::Construct);
Behavior::Prototype gRBCopPrototype(UCrc32("RBCop"), RBCop::Construct);
Behavior::Prototype gRBGhostPrototype(UCrc32("RBGhost"), RBGhost::Construct);
Behavior::Prototype gRBTrailerPrototype(UCrc32("RBTrailer"), RBTrailer::Construct);
}  // namespace
