// How a car answers hits: the wall assist that turns it back along the road,
// the damping after wall and car hits, ram pushes, and a cop's ram ending a drift.
#include <cmath>

#include "ai/AITarget.h"
#include "core/Korb.hpp"
#include "core/umath/UMath.h"
#include "core/umath/UVector3.h"
#include "gameplay/GArcadeStatus.h"
#include "sim/SimCollisionInfo.h"
#include "sim/interfaces/IRigidBody.h"
#include "sim/interfaces/ISimable.h"
#include "sim/interfaces/ITransmission.h"
#include "sim/interfaces/IVehicle.h"
#include "sim/interfaces/IVehicleAI.h"
#include "vehicle/HandlingMath.h"
#include "vehicle/Suspension.h"

// Turns contacts into forces, timers and changes of traction mode. DoWallCollisionResponse stores
// the angle and strength of a wall hit; UpdateWallCollisionResponse reads them step by step and
// applies a yaw torque and damping while the assist mode lasts. DoCollisionDamage answers a hit
// between two vehicles at once, whereas UpdateVehicleCollisionResponse works off the timer
// mCollisionUpVelDampTime. Wall hits during a drift are summed here but judged in DoPowerslide, so
// the drift code depends on these fields.
bool Tweak_DisableWallCollisions = false;

using namespace Handling;

namespace {

constexpr float kPi = 3.14159265f;
// Contacts less than 0.8 s apart count as one long scrape, since the second timer restarts only
// after the first has run out.
constexpr float kScrapingRearm = 0.8f;

// A pvehicle curve stored as value 1, input 1, value 2, input 2, intensity.
template <typename Field>
DampingCurve VehicleCurve(const Attrib::Gen::pvehicle& v, Field field)
{
    return DampingCurve((v.*field)(0), (v.*field)(1), (v.*field)(2), (v.*field)(3), (v.*field)(4));
}

IVehicle* VehicleOf(HSIMABLE handle)
{
    ISimable* simable = ISimable::FindInstance(handle);
    IVehicle* vehicle = nullptr;
    if (simable != nullptr) simable->QueryInterface(&vehicle);
    return vehicle;
}

}  // namespace

// The torque is minus d times spin times inertia on each body axis. That makes d a decay rate per
// second, the same for light and heavy cars: at d = 2, a yaw of 0.5 rad/s is slowed by 1 rad/s².
// The inertia belongs to the car's own axes, so the turn into world axes comes last.
void Suspension::ApplyAngularVelocityDamping(const State& state, const Graph& graph, float x, float intensity,
                                             bool onlyDampYawAngVel)
{
    if (mRB == nullptr) return;
    const float d = intensity * graph.GetValue(x);
    UMath::Vector3 w = state.local_angular_vel;
    if (onlyDampYawAngVel) w.x = w.z = 0.0f;
    const UMath::Vector3 local{-d * w.x * state.inertia.x, -d * w.y * state.inertia.y, -d * w.z * state.inertia.z};
    mRB->Resolve(UMath::Vector3{0.0f, 0.0f, 0.0f}, ToWorld(state.matrix, local, false));
}

// Works on the world velocity. With onlyDampUpwardSpeed the world y part is kept whatever its
// sign; x sets the strength through the curve.
void Suspension::ApplyLinearVelocityDamping(const State& state, const Graph& graph, float x, float intensity,
                                            bool onlyDampUpwardSpeed)
{
    if (mRB == nullptr) return;
    const float d = intensity * graph.GetValue(x);
    UMath::Vector3 v = state.linear_vel;
    if (onlyDampUpwardSpeed) v.x = v.z = 0.0f;
    mRB->Resolve(Scaled(v, -d * state.mass), UMath::Vector3{0.0f, 0.0f, 0.0f});
}

void Suspension::DoWallCollisionResponse(const State& state, const UMath::Vector3& arm,
                                         const UMath::Vector3& contactOffset, float impactIntensity)
{
    (void)state;
    if (Tweak_DisableWallCollisions) return;
    // Only a hit ahead of the centre turns the car; a hit behind only keeps the scraping going.
    if (arm.z >= 0.0f) {
        const UVector3 offset(contactOffset);
        mWallCollisionAngle = UMath::Clamp(offset.GetAngleXZ(mTrackDirection), -0.5f * kPi, 0.5f * kPi);
        mWallCollisionIntensity = impactIntensity;
        // At an angle of half pi the ramp over 0 to pi gives 0.5, so with times of 0.4 and 1.0 s
        // the longest assist is 0.7 s.
        const float assistTime = UMath::Lerp(mVehicleAttribs.WallColAssistTimeMin(),
                                             mVehicleAttribs.WallColAssistTimeMax(),
                                             UMath::Ramp(std::fabs(mWallCollisionAngle), 0.0f, kPi));
        // A further hit while the assist runs refreshes the angle and intensity above but doesn't
        // restart its time, because the mode is no longer normal.
        if (mTractionMode == eTractionModeNormal) {
            SetTractionMode(eTractionModeWallCollisionAssist, eTractionModeNormal, assistTime);
        } else if (IsPowersliding()) {
            mPowerslideWallCollisionTime = mPowerslideInfo.attrib.DriftWallCollisionTime();
            // Hits that follow one another within DriftWallCollisionTime add up here, and
            // DoPowerslide ends the drift when the sum gets too high.
            mPowerslideWallCollisionIntensitySum += impactIntensity;
            if (mPowerslideInfo.dumbFactor > 0.0f) {
                // The drift must end first: DoPowerslideEnd sets the normal mode itself and would
                // undo the mode set on the next line.
                DoPowerslideEnd(false);
                SetTractionMode(eTractionModeWallCollisionDumbDrift, eTractionModeNormal, assistTime);
            }
        }
    }
    mWallCollisionScrapingTimer1 = kScrapingRearm;
}

void Suspension::UpdateWallCollisionResponse(const State& state)
{
    const float dt = state.time;
    float scraping = 1.0f;
    if (mWallCollisionScrapingTimer1 > 0.0f) {
        // The first timer counts down from the last contact, the second counts up through the
        // scrape. With a hit every 0.5 s the first stays at 0.3 or more, and after 1.25 s the
        // second gives a scraping factor of 0.5.
        mWallCollisionScrapingTimer1 = UMath::Clamp(mWallCollisionScrapingTimer1 - dt, 0.0f, 10.0f);
        mWallCollisionScrapingTimer2 = UMath::Clamp(mWallCollisionScrapingTimer2 + dt, 0.0f, 10.0f);
        // Scraping along a wall keeps re-arming the first timer; the push fades after 1 to 1.5 s of it.
        scraping = 1.0f - UMath::Ramp(mWallCollisionScrapingTimer2, 1.0f, 1.5f);
        if (mWallCollisionScrapingTimer1 == 0.0f) mWallCollisionScrapingTimer2 = 0.0f;
    }

    const bool reverse = mTransmission != nullptr && mTransmission->GetGear() == G_REVERSE;
    if (mTractionMode == eTractionModeWallCollisionAssist && !reverse) {
        // Falls from 1 to 0 as the time ratio goes from 0 to 1; a total of 0 gives 0 instead of a
        // division by zero. It scales the damping and part of the rumble, not the torque.
        const float factor =
            mTractionModeTransitionTotalTime > 0.0f
                ? 1.0f - UMath::Clamp(mTractionModeTransitionTime / mTractionModeTransitionTotalTime, 0.0f, 1.0f)
                : 0.0f;
        mInstantRumble += 0.2f + 0.5f * factor * scraping;
        const float w = state.local_angular_vel.y;
        if (std::fabs(mTrackCarDirAngle.fAverage) > mVehicleAttribs.WallColAssistMinAngle() * kRadPerDeg &&
            mRB != nullptr) {
            const bool turningIn = (mRightSideOfTrack && w <= 0.0f) || (!mRightSideOfTrack && w >= 0.0f);
            // A car that already yaws the way that pairs with its side of the road gets less push:
            // all of it up to 0.5 rad/s, half at 1.75, none from 3.
            const float intensity = turningIn ? 1.0f - UMath::Ramp(std::fabs(w), 0.5f, 3.0f) : 1.0f;
            // Multiplying by the yaw inertia makes the tuning value an angular acceleration, so
            // heavy and light cars turn alike.
            const float torque = mVehicleAttribs.WallColDesiredAngBaseSpeed() * intensity * scraping *
                                 state.ground_effect * UMath::Signum(mWallCollisionAngle) * state.inertia.y;
            mRB->ResolveTorque(Scaled(Row(state.matrix.v1), torque));
        }
        const Attrib::Gen::pvehicle& v = mVehicleAttribs;
        const DampingCurve yaw(v.WallAngVelDamping(0), v.WallAngVelDamping(1), v.WallAngVelDamping(2),
                               v.WallAngVelDamping(3), 1.0f);
        ApplyAngularVelocityDamping(state, yaw.graph, std::fabs(w), factor, true);
        // Entries 2 and 5 of this record are not curve points but the limits for the impact ratio
        // used below, hence the jump from 1 to 3.
        const DampingCurve lin(v.WallColLinDamping(0), v.WallColLinDamping(1), v.WallColLinDamping(3),
                               v.WallColLinDamping(4), 1.0f);
        // A hit of 30 against a maximum of 60 gives 0.5. A maximum of 0 gives 0, which the clamp
        // below then brings within its limits.
        const float impact = v.WallColImpactIntensityMax() > 0.0f
                                 ? mWallCollisionIntensity / v.WallColImpactIntensityMax()
                                 : 0.0f;
        ApplyLinearVelocityDamping(state, lin.graph, LengthXZ(state.local_vel),
                                   factor * UMath::Clamp(impact, v.WallColLinDamping(2), v.WallColLinDamping(5)),
                                   false);
        const DampingCurve up = VehicleCurve(v, &Attrib::Gen::pvehicle::WallColUpLinDamping);
        ApplyLinearVelocityDamping(state, up.graph, VU0_floatmax(state.local_vel.y, 0.0f),
                                   factor * (mJumpTime > 0.1f ? 0.0f : 1.0f) * up.intensity, true);
    }

    mPowerslideWallCollisionTime = VU0_floatmax(0.0f, mPowerslideWallCollisionTime - dt);
    if (mPowerslideWallCollisionTime == 0.0f) mPowerslideWallCollisionIntensitySum = 0.0f;
}

void Suspension::UpdateVehicleCollisionResponse(const State& state)
{
    if (!(mCollisionUpVelDampTime > 0.0f)) return;
    mCollisionUpVelDampTime = VU0_floatmax(0.0f, mCollisionUpVelDampTime - state.time);
    const DampingCurve up = VehicleCurve(mVehicleAttribs, &Attrib::Gen::pvehicle::CarColUpLinDamping);
    ApplyLinearVelocityDamping(state, up.graph, VU0_floatmax(state.local_vel.y, 0.0f), up.intensity, false);
}

void Suspension::DoCollisionDamage(const Sim::Collision::Info& info)
{
    ISimable* me = GetIOwner();
    if (me == nullptr || mRB == nullptr) return;
    const bool iAmA = info.objA == me->GetInstanceHandle();
    IVehicle* vehMe = GetVehicle();
    IVehicle* other = VehicleOf(iAmA ? info.objB : info.objA);
    if (vehMe == nullptr || other == nullptr) return;

    GVehicleDamage* myDamage = vehMe->GetArcadeStatus().GetVehicleDamage();
    const bool meImmobile = iAmA ? info.objAImmobile : info.objBImmobile;
    const bool otherImmobile = iAmA ? info.objBImmobile : info.objAImmobile;
    const float damage = myDamage->DoVehicularDamage(other->GetArcadeStatus().GetVehicleDamage(), meImmobile,
                                                     otherImmobile, info.force, info.position);

    const UMath::Vector3 myPos = mRB->GetPosition();
    const IRigidBody* otherBody = other->GetSimable() != nullptr ? other->GetSimable()->GetRigidBody() : nullptr;
    const UMath::Vector3 otherPos = otherBody != nullptr ? otherBody->GetPosition() : myPos;
    // Points from the other car to this one, flattened so that the ram push has no vertical part.
    UMath::Vector3 push = Diff(myPos, otherPos);
    push.y = 0.0f;
    push = Unit(push);

    const bool player = IsPlayerCar();
    if (damage > 0.0f) {
        if (myDamage == nullptr) bAssertFail("vehMe->GetArcadeStatus().GetVehicleDamage()", KORB_FILE, __LINE__);
        const float lo = player ? myDamage->GetRamPlayerCollisionResponseMinForce()
                                : myDamage->GetRamAICollisionResponseMinForce();
        const float hi = player ? myDamage->GetRamPlayerCollisionResponseMaxForce()
                                : myDamage->GetRamAICollisionResponseMaxForce();
        UMath::Vector3 up;
        mRB->GetUpVector(up);
        // The mass turns the tuned limits into accelerations: damage 0.25 between 4 and 12 gives 6
        // m/s². The up.y factor halves the push at a tilt of 60 degrees, and a car on its roof
        // gets none.
        mRB->ResolveForce(Scaled(push, UMath::Lerp(lo, hi, damage) * VU0_floatmax(up.y, 0.0f) * mRB->GetMass()));
        StartRumble(0.5f + 0.5f * damage, 0.35f);
    }

    // A cop chasing this driver rams the drift apart, unless it only nudges from behind.
    if (!player || !IsPowersliding() || other->GetDriverClass() != DRIVER_COP ||
        !(info.force >= mPowerslideInfo.attrib.DriftCopCollisionMinForce()))
        return;
    IVehicleAI* copAI = nullptr;
    if (other->GetSimable() != nullptr) other->GetSimable()->QueryInterface(&copAI);
    const AITarget* target = copAI != nullptr ? copAI->GetTarget() : nullptr;
    if (target == nullptr || target->mTargetSimable != me) return;
    UMath::Vector3 forward;
    mRB->GetForwardVector(forward);
    // push points away from the cop, so a positive product with forward means the cop is behind.
    if (Dot(push, forward) > 0.0f) return;
    DoPowerslideEnd(false);
    SetTractionMode(eTractionModeWallCollisionDumbDrift, eTractionModeNormal,
                    mPowerslideInfo.attrib.DriftCopCollisionTime());
}
