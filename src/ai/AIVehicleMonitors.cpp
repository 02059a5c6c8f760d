// The driver's monitors: the kinematic step of a car outside the loaded
// world, recovery of cars stuck after a wall hit or resting on their body,
// wrong-way detection, and heat from driving on marked surfaces.
#include <algorithm>
#include <cmath>

#include "ai/AIPerpVehicle.h"
#include "ai/AIVehicle.h"
#include "core/Korb.hpp"
#include "core/umath/UMath.h"
#include "database/DALManager.h"
#include "events/RaceFlowPlayers.h"
#include "gameplay/GEliminationRace.h"
#include "gameplay/GRaceParameters.h"
#include "gameplay/GRaceStatus.h"
#include "physics/Invulnerability.h"
#include "physics/dynamics/DynamicsVector.h"
#include "sim/SimSurface.h"
#include "sim/interfaces/ICollisionBody.h"
#include "sim/interfaces/IEngine.h"
#include "sim/interfaces/IGenericMessage.h"
#include "sim/interfaces/IPerpetrator.h"
#include "sim/interfaces/IPlayer.h"
#include "sim/interfaces/IRBVehicle.h"
#include "sim/interfaces/IResetable.h"
#include "sim/interfaces/IRigidBody.h"
#include "sim/interfaces/ISimable.h"
#include "sim/interfaces/ISuspension.h"
#include "sim/interfaces/IVehicle.h"
#include "sound/PickupEvent.h"
#include "world/WRoadNetwork.h"
#include "world/WWorldPos.h"

using Dynamics::Vec::Add;
using Dynamics::Vec::Cross;
using Dynamics::Vec::Dot;
using Dynamics::Vec::Length;
using Dynamics::Vec::Scale;
using Dynamics::Vec::Sub;

// Off-world acceleration and top-speed factors, from no skill to full skill.
float Tweak_OffWorldAccel[2] = {0.5f, 1.0f};
float Tweak_OffWorldSpeed[2] = {0.75f, 1.0f};

namespace {

// Miles per hour to metres per second; the reset attributes are multiplied by it before being
// compared with body speeds.
constexpr float kMph = 0.44703f;
constexpr float kHalfTurn = 3.14159265f;
// 10000 km/h, about 2778 m/s: a sanity bound for the assertions, not a limit on the car.
constexpr float kMaxKinematicSpeed = 10000.0f / 3.6f;

float Lerp(float a, float b, float t) { return a + t * (b - a); }

// A zero vector comes back unchanged instead of being divided by its length.
UMath::Vector3 UnitOf(const UMath::Vector3& v)
{
    const float length = Length(v);
    return length > 0.0f ? Scale(v, 1.0f / length) : v;
}

UMath::Vector4 Row(const UMath::Vector3& v) { return {v.x, v.y, v.z, 0.0f}; }

// A missing body reads as standing still, which the stuck monitors count as slow.
float BodySpeed(const ISimable* owner)
{
    const IRigidBody* body = owner != nullptr ? owner->GetRigidBody() : nullptr;
    return body != nullptr ? body->GetSpeed() : 0.0f;
}

// Read afresh each time: a held instance would keep the database's vault in use.
Attrib::Gen::carreset CarReset() { return Attrib::Gen::carreset(Attrib::StringToKey("default"), 0); }

}  // namespace

// ---- simple physics ----------------------------------------------------------------------

void AIVehicle::EnableSimplePhysics()
{
    // A second call must not set the physics mode again.
    if (IsSimplePhysicsActive()) return;
    if (IVehicle* vehicle = GetVehicle()) vehicle->SetPhysicsMode(PHYSICS_MODE_EMULATED);
    mSimplePhysicsEnabled = true;
}

void AIVehicle::DisableSimplePhysics(bool force)
{
    if (!IsSimplePhysicsActive()) return;
    IVehicle* vehicle = GetVehicle();
    ISimable* owner = GetIOwner();
    IRigidBody* body = owner != nullptr ? owner->GetRigidBody() : nullptr;
    // With nothing to place on the ground, only the flag is dropped.
    if (vehicle == nullptr || body == nullptr) {
        mSimplePhysicsEnabled = false;
        return;
    }
    // Position, heading, spin and speed are taken before the car is placed and its mode switched,
    // so the motion can be restored afterwards.
    const UMath::Vector3 position = body->GetPosition();
    UMath::Vector3 forward;
    body->GetForwardVector(forward);
    const UMath::Vector3 angular = body->GetAngularVelocity();
    const float speed = body->GetSpeed();
    // A car that cannot be put on the ground stays kinematic and is tried again.
    if (!vehicle->SetVehicleOnGround(position, forward) && !force) return;
    mSimplePhysicsEnabled = false;
    // Only the emulated mode is switched back; a mode set by someone else is left alone.
    if (vehicle->GetPhysicsMode() == PHYSICS_MODE_EMULATED) vehicle->SetPhysicsMode(PHYSICS_MODE_SIMULATED);
    // The car continues with the motion it had under simple physics instead of starting from rest.
    body->SetAngularVelocity(angular);
    vehicle->SetSpeed(speed);
    if (IRBVehicle* rb = UCOM::QueryInterface<IRBVehicle>(owner)) rb->SetInvulnerability(INVULNERABLE_FROM_PHYSICS_SWITCH, 1.0f);
}

void AIVehicle::UpdateSimplePhysics(float dt)
{
    if (!IsSimplePhysicsActive()) return;
    IVehicle* vehicle = GetVehicle();
    ISimable* owner = GetIOwner();
    IRigidBody* body = owner != nullptr ? owner->GetRigidBody() : nullptr;
    if (vehicle == nullptr || body == nullptr) return;
    const UMath::Vector3 position = body->GetPosition();
    bAssertMsg(!UMath::IsNaN(mDriveSpeed), "!UMath::IsNaN(mDriveSpeed)");
    bAssertMsg(!UMath::IsNaN(mDest), "!UMath::IsNaN(mDest)");
    bAssertMsg(!UMath::IsNaN(position), "!UMath::IsNaN(position)");
    // Repeats the assertions as a real exit, since a NaN written to the body would spread to
    // everything computed from it.
    if (UMath::IsNaN(mDriveSpeed) || UMath::IsNaN(mDest) || UMath::IsNaN(position)) return;
    const UMath::Vector3 destPos{mDest.x, mDest.y + 1.0f, mDest.z};
    bAssertMsg(std::fabs(destPos.x) < 40000.0f, "UMath::Abs(destPos.x) < 40000.0f");
    bAssertMsg(std::fabs(destPos.y) < 40000.0f, "UMath::Abs(destPos.y) < 40000.0f");
    bAssertMsg(std::fabs(destPos.z) < 40000.0f, "UMath::Abs(destPos.z) < 40000.0f");
    const UMath::Vector3 dirVector = Sub(destPos, position);
    const float dirLength = Length(dirVector);
    bAssertMsg(dirLength < 10000.0f, "UMath::Length(dirVector) < 10000.0f");
    // A target on the body gives no direction: the car holds its place this step.
    if (dirLength <= 1e-3f) {
        // Returning here also keeps the division by dirLength below away from zero.
        body->SetLinearVelocity({0.0f, 0.0f, 0.0f});
        body->SetAngularVelocity({0.0f, 0.0f, 0.0f});
        return;
    }
    const UMath::Vector3 dir = Scale(dirVector, 1.0f / dirLength);

    const float skill = GetSkill();
    float speed = body->GetSpeed();
    bAssertMsg(std::fabs(speed) < kMaxKinematicSpeed, "bAbs(currentSpeed) < KPH2MPS(10000.0f)");
    bAssertMsg(std::fabs(mDriveSpeed) < kMaxKinematicSpeed, "bAbs(mDriveSpeed) < KPH2MPS(10000.0f)");
    // Slows by 30 m/s each second but not past the wanted speed: from 40 towards 38 with dt 0.1,
    // the step would reach 37 and is held at 38. Speeding up uses the car's own acceleration,
    // scaled by skill, with the same stop at the target.
    if (speed > mDriveSpeed)
        speed = std::max(speed - 30.0f * dt, mDriveSpeed);
    else
        speed = std::min(speed + dt * GetAcceleration(speed) * Lerp(Tweak_OffWorldAccel[0], Tweak_OffWorldAccel[1], skill),
                         mDriveSpeed);
    bAssertMsg(std::fabs(speed) < kMaxKinematicSpeed, "bAbs(driveSpeed) < KPH2MPS(10000.0f)");
    // Skill also scales the ceiling: at 0.5 the factor is 0.875 of top speed. The lower bound of
    // zero removes any backward speed before the reversing case is handled.
    speed = std::min(GetTopSpeed() * Lerp(Tweak_OffWorldSpeed[0], Tweak_OffWorldSpeed[1], skill), std::max(0.0f, speed));
    // A car in reverse moves away from its target at half speed, so the step and the velocity
    // below both point backwards.
    if (TransmissionReversing()) speed = -0.5f * speed;

    UMath::Vector3 p = Add(position, Scale(dir, speed * dt));
    const bool cookieTrail = mDriveToNav != nullptr && mDriveToNav->bCookieTrail;
    if (cookieTrail) {
        const NavCookie& k = mDriveToNav->mCurrentCookie;
        const UMath::Vector3 rel = Sub(p, k.Centre);
        // Sideways offset from the trail's centre. Forward is two-dimensional, its y standing for
        // world z, so (Forward.y, -Forward.x) is the sideways direction.
        const float lateral = k.Forward.y * rel.x - k.Forward.x * rel.z;
        float push = 0.0f;
        // Brings the car back to the nearest edge of the corridor. With offsets -4 and 4 and a
        // lateral of 6, push is -2 and the car ends at 4; between the edges nothing is moved.
        if (lateral < k.LeftOffset) push = k.LeftOffset - lateral;
        else if (lateral > k.RightOffset) push = k.RightOffset - lateral;
        p.x += k.Forward.y * push;
        p.z -= k.Forward.x * push;
    }

    WWorldPos& wpos = owner->GetWPos();
    // Looks under the place where the step began, and the height further down is read at that same
    // point.
    wpos.FindClosestFace(position, true);
    const bool onFace = !vehicle->IsOffWorld() && wpos.FaceValid();
    UMath::Vector3 up{0.0f, 1.0f, 0.0f};
    bool haveNormal = false;
    if (onFace) {
        UMath::Vector3 n;
        wpos.UNormal(&n);
        n = UnitOf(n);
        // Accepts ground tilted up to about 45 degrees. Steeper faces do not tilt the car, though
        // their height is still used.
        if (n.y >= 0.707f) {
            up = n;
            haveNormal = true;
        }
    }
    UMath::Matrix4 vehicleMat = UMath::Matrix4::kIdentity;
    UMath::Vector3 right = Cross(up, dir);
    // Both vectors are of unit length, so this fails when the direction is within 30 degrees of up
    // or down. No usable right vector exists there and the identity orientation stays.
    if (Length(right) > 0.5f) {
        right = UnitOf(right);
        UMath::Vector3 forward = dir;
        // On ground the normal is kept and the nose is laid along the surface; without it the nose
        // keeps the travel direction and up is rebuilt. Either way the three axes stay
        // perpendicular.
        if (haveNormal) forward = UnitOf(Cross(right, up));
        else up = UnitOf(Cross(forward, right));
        vehicleMat.v0 = Row(right);
        vehicleMat.v1 = Row(up);
        vehicleMat.v2 = Row(forward);
    }
    bAssertMsg(std::fabs(Length(Dynamics::Vec::XYZ(vehicleMat.v2)) - 1.0f) < 0.01f,
               "bAbs(UMath::Lengthxyz(vehicleMat.v2) - 1.0f) < 0.01f");
    bAssertMsg(std::fabs(Length(Dynamics::Vec::XYZ(vehicleMat.v1)) - 1.0f) < 0.01f,
               "bAbs(UMath::Lengthxyz(vehicleMat.v1) - 1.0f) < 0.01f");

    // Later lines override earlier ones: the height of a ground face wins over the trail's centre,
    // which wins over the destination.
    float y = mDest.y + 1.0f;
    if (cookieTrail) y = mDriveToNav->mCurrentCookie.Centre.y + 1.0f;
    if (onFace) y = wpos.HeightAtPoint(position);
    float rideHeight = 0.0f;
    if (mISuspension != nullptr) {
        // The greatest ride height among the first four wheels is used; without a suspension it
        // stays zero.
        for (unsigned int i = 0; i < 4 && i < mISuspension->GetNumWheels(); ++i)
            rideHeight = std::max(rideHeight, mISuspension->GetRideHeight(i));
    }
    // Replaces the height the step produced, so climbing or falling comes from the ground or
    // target height and not from the direction.
    p.y = y + rideHeight + body->GetDimension().y;

    bAssertMsg(std::fabs(Length(Dynamics::Vec::XYZ(vehicleMat.v0)) - 1.0f) < 0.01f,
               "bAbs(UMath::Length(vehicleMat.v0) - 1.0f) < 0.01f");
    body->SetPosition(p);
    body->SetOrientation(vehicleMat);
    body->SetLinearVelocity(Scale(dir, speed));
    // Orientation is set outright each step, so leftover spin would only turn the car away from
    // it.
    body->SetAngularVelocity({0.0f, 0.0f, 0.0f});
}

// ---- stuck recovery ----------------------------------------------------------------------

void AIVehicle::OnCollision(const Sim::Collision::Info& info)
{
    // A watch already running is not restarted by further hits, and a reversing car does not start
    // one.
    if (info.type == Sim::Collision::Info::WORLD && mLastCollisionTimer == 0.0f && !TransmissionReversing()) {
        const Attrib::Gen::carreset reset = CarReset();
        if (info.force > reset.WALL_HIT_FORCE() && Length(info.closingVel) > kMph * reset.WALL_HIT_SPEED()) {
            // Zero means no watch, so a tiny positive value marks it as started before any time
            // has passed.
            mLastCollisionTimer = 0.000001f;
            mCollisionTimeBelowSpeed = 0.0f;
        }
    }
    // Overwritten by every collision, so it describes the latest contact only: ground, and within
    // 0.75 of the body's origin along z.
    mLastCollisionWasWithGround = info.type == Sim::Collision::Info::GROUND && std::fabs(info.armA.z) <= 0.75f;
}

void AIVehicle::ResetThroughResetable(const char* reason, float speed)
{
    if (mISuspension != nullptr) mISuspension->SetPhysicsWarning(reason, 5.0f);
    // An owner without the resetable interface is left where it is; only the warning above is
    // issued.
    if (IResetable* resetable = UCOM::QueryInterface<IResetable>(GetIOwner())) resetable->ResetVehicle(false, speed);
}

void AIVehicle::UpdateStuckAfterCollision(float dt)
{
    if (mLastCollisionTimer <= 0.0f) return;
    const Attrib::Gen::carreset reset = CarReset();
    mLastCollisionTimer += dt;
    // Adds up slow time over the whole watch; it need not be continuous.
    if (BodySpeed(GetIOwner()) <= kMph * reset.STUCK_SPEED())
        mCollisionTimeBelowSpeed += dt;
    const float observe = reset.WALL_HIT_TIME();
    if (mLastCollisionTimer < observe) return;
    // All wheels down and at most 45 degrees off the track direction: such a car can drive away
    // and is not reset, however slow it was.
    const bool drivingOn = mISuspension != nullptr && AllWheelsOnGround() &&
                           std::fabs(mISuspension->GetTrackDirAngle()) <= 0.785385f;
    // Slow for three quarters of the watch counts as stuck: with a watch of 4 s, 3 s are enough.
    // The test for a positive time guards the division.
    if (!drivingOn && observe > 0.0f && mCollisionTimeBelowSpeed / observe >= 0.75f) {
        ResetThroughResetable("Car Reset reason: stuck after collision\n", kMph * reset.STUCK_RESET_SPEED());
        // Restarts the body-resting monitor too, so that it does not reset the car again on time
        // gathered before this one.
        mBodyCollidingNoWheelsCollidingTimer = 0.0f;
    }
    // The watch ends whether or not the car was reset, and the next hard wall hit can start
    // another.
    mLastCollisionTimer = 0.0f;
    mCollisionTimeBelowSpeed = 0.0f;
}

void AIVehicle::UpdateBodyResting(float dt)
{
    // Wheels 0 to 3 are read below, so fewer than four cannot be judged.
    if (mISuspension == nullptr || mISuspension->GetNumWheels() < 4) return;
    // Mean height of each axle. Comparing the two shows a car pitched nose up or nose down.
    const float front = 0.5f * (mISuspension->GetWheelPos(0).y + mISuspension->GetWheelPos(1).y);
    const float rear = 0.5f * (mISuspension->GetWheelPos(3).y + mISuspension->GetWheelPos(2).y);
    const float speed = BodySpeed(GetIOwner());
    const bool resting = mLastCollisionWasWithGround && speed <= 4.4703f && std::fabs(front - rear) > 0.3f &&
                         mISuspension->GetNumWheelsOnGround() <= 4;
    // A step that does not qualify throws away the gathered time, so the rest must be unbroken.
    // The tiny value marks the timer as started, as zero means idle.
    if (!resting) mBodyCollidingNoWheelsCollidingTimer = 0.0f;
    else if (mBodyCollidingNoWheelsCollidingTimer == 0.0f) mBodyCollidingNoWheelsCollidingTimer = 0.000001f;
    // After a reset the monitor pauses for 5 s. The timer may be armed in that time but does not
    // advance.
    if (mBodyCollidingNoWheelsCollidingLastCollision > 0.0f) {
        mBodyCollidingNoWheelsCollidingLastCollision = std::max(0.0f, mBodyCollidingNoWheelsCollidingLastCollision - dt);
        return;
    }
    if (mBodyCollidingNoWheelsCollidingTimer <= 0.0f) return;
    mBodyCollidingNoWheelsCollidingTimer += dt;
    const Attrib::Gen::carreset reset = CarReset();
    if (mBodyCollidingNoWheelsCollidingTimer <= reset.BODY_RESTING_TIME()) return;
    ResetThroughResetable("Car Reset reason: Body colliding no wheels colliding\n",
                          kMph * reset.BODY_RESTING_RESET_SPEED());
    mBodyCollidingNoWheelsCollidingTimer = 0.0f;
    // Starts the pause that lets the car settle after being put back.
    mBodyCollidingNoWheelsCollidingLastCollision = 5.0f;
}

// ---- wrong way ---------------------------------------------------------------------------

void AIVehicle::UpdateWrongWay(float dt)
{
    IVehicle* vehicle = GetVehicle();
    // Only a simulated car in normal driving has a meaningful heading; otherwise the flag is
    // cleared outright.
    if (vehicle == nullptr || vehicle->GetPhysicsMode() != PHYSICS_MODE_SIMULATED || vehicle->IsAnimating() ||
        vehicle->IsStaging() != 0) {
        mWrongWay = false;
        return;
    }
    const GRaceStatus* race = GRaceStatus::fObj;
    // Outside active racing the previous answer is left as it was, unlike the case above.
    if (race == nullptr || race->GetPlayMode() != kPlayMode_Racing || !race->mActivelyRacing) return;
    // The suspension's own navigator is preferred. The driving one serves only a car without a
    // suspension.
    const WRoadNav* nav = mISuspension != nullptr ? mISuspension->GetRoadNav() : mDriveToNav;
    if (nav == nullptr || !nav->fValid || mCollisionBody == nullptr) return;
    mWrongWay = false;
    mAngleFromCorrectWay = 0.0f;
    mAngleFromCorrectWayDerivate = 0.0f;
    const WRoadSegment& segment = nav->GetSegment();
    const bool drag = vehicle->GetDriverStyle() == STYLE_DRAG;
    // A segment without a race direction cannot be driven the wrong way, and the values cleared
    // above stand. Drag races are judged even there.
    if ((segment.fFlags & kSegNoRaceDirection) != 0 && !drag) return;
    const bool powersliding = mISuspension != nullptr && mISuspension->IsPowersliding();
    // Cosine of the allowed angle: 0.7 is about 46 degrees, 0 is 90. A drag car must point closely
    // along the road, but a sliding one gets the wider limit.
    const float threshold = drag && !powersliding ? 0.7f : 0.0f;
    UMath::Vector3 s;
    WRoadNetwork::GetSegmentForwardVector(segment, s);
    const UMath::Vector3& f = mCollisionBody->GetForwardVector();
    mWrongWay = Dot(s, f) < threshold;
    // Signed angle from the car's heading to the segment's, about the up axis.
    const float a = std::atan2(f.z * s.x - f.x * s.z, f.x * s.x + f.z * s.z);
    float delta = a - mPreviousAngleFromCorrectWay;
    // Takes the short way round the circle. From 3.0 to -3.0 the plain difference is -6.0, which
    // becomes about 0.28.
    if (delta > kHalfTurn) delta -= 2.0f * kHalfTurn;
    else if (delta < -kHalfTurn) delta += 2.0f * kHalfTurn;
    mAngleFromCorrectWay = a;
    // A zero time step gives a zero rate instead of a division by zero.
    mAngleFromCorrectWayDerivate = dt > 0.0f ? delta / dt : 0.0f;
    mPreviousAngleFromCorrectWay = a;
}

// ---- heat on surfaces --------------------------------------------------------------------

void AIVehicle::UpdateHeatOnSurface(float dt)
{
    const GRaceParameters* parms = GRaceStatus::fObj != nullptr ? GRaceStatus::fObj->GetRaceParameters() : nullptr;
    if (parms != nullptr) {
        const GRace::Type type = parms->GetRaceType();
        // These race types add no heat for surfaces, and they leave before the timer is touched.
        if (type == GRace::kRaceType_SpeedTrap || type == GRace::kRaceType_DriftChallenge ||
            type == GRace::kRaceType_TimeAttack)
            return;
    }
    ISimable* owner = GetIOwner();
    GRacerInfo* racer = GRaceStatus::fObj != nullptr ? GRaceStatus::fObj->GetRacerInfo(owner) : nullptr;
    if (racer == nullptr || mISuspension == nullptr) return;
    // A racer eliminated from an elimination race no longer earns heat.
    if (racer->IsFinishReason(kFinishReason_Completed) && GRaceStatus::IsEliminationRace()) {
        const GEliminationRace* elimination = GRaceStatus::fObj->GetEliminationRace();
        if (elimination != nullptr && elimination->HasPlayerBeenEliminated(racer)) return;
    }
    const SimSurface& s0 = mISuspension->GetWheelRoadSurface(0, false);
    const SimSurface& s1 = mISuspension->GetWheelRoadSurface(1, false);
    // Leaving the heat surface with both wheels disarms the monitor, so short visits do not add
    // up.
    if (!(s0.HEAT_TIME() > 0.0f) && !(s1.HEAT_TIME() > 0.0f)) {
        mHeatSurfaceKey = 0;
        mHeatSurfaceDriveTime = 0.0f;
        return;
    }
    // Wheel 0 decides when both wheels are on heat surfaces, so its time, speed and amount apply.
    const SimSurface& surface = s0.HEAT_TIME() > 0.0f ? s0 : s1;
    // The first step on a heat surface only arms the monitor.
    if (mHeatSurfaceKey != Attrib::Gen::simsurface::ClassKey()) {
        mHeatSurfaceKey = Attrib::Gen::simsurface::ClassKey();
        mHeatSurfaceDriveTime = 0.0f;
        return;
    }
    mHeatSurfaceDriveTime += dt;
    int copsInRace = 0;
    // The time keeps growing when no cops are in the race, since it is cleared only further down.
    if (mHeatSurfaceDriveTime <= surface.HEAT_TIME() ||
        !(DALManager::Get().GetInt(DALManager::kIsCopsInRace, copsInRace) && copsInRace == 1))
        return;
    // Cleared before the speed is checked, so a car that is too slow at this moment has to wait a
    // full period again.
    mHeatSurfaceDriveTime = 0.0f;
    IPerpetrator* perp = UCOM::QueryInterface<IPerpetrator>(owner);
    const IRigidBody* body = owner->GetRigidBody();
    if (perp == nullptr || body == nullptr || body->GetSpeed() < kMph * surface.HEAT_MIN_SPEED()) return;
    perp->AddHeat(surface.HEAT_AMOUNT());
    IPlayer* player = owner->GetPlayer();
    // A car without a player still gets the heat but has no one to show the message to.
    if (player == nullptr) return;
    if (IGenericMessage* hud = RaceFlow::HudOf<IGenericMessage>(player))
        hud->FlushGenericMessages(MESSAGE_PLACEMENT_SECONDARY);
    AIPerpVehicle::ShowHeatMessage(*owner, player->GetSettingsIndex(), AIPerpVehicle::kDangerousDrivingText,
                                   Attrib::Hash::audio_pickup::key_dangerous_driving);
}
