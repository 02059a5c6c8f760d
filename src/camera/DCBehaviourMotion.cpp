// The reaction behaviours that follow the car's motion: braking, drag-race
// gear shifts, impacts, jumps, oncoming cars and the road bending ahead.
#include <cmath>

#include "camera/CameraAI.h"
#include "camera/CameraAnchor.h"
#include "camera/CameraGeometry.h"
#include "camera/DCBehaviour.h"
#include "camera/DCShared.h"
#include "core/math/bAngle.h"
#include "core/math/bCoordSys.h"
#include "core/tune/Table.h"
#include "main/TimeManager.h"
#include "sim/interfaces/IBody.h"

using namespace CameraGeometry;
using namespace DCShared;

// Bends the chase view to the car's own motion and to oncoming traffic. Each update binds its
// tuning, leaves early if that is disabled, and reads the anchor to decide whether an effect
// starts, goes on or ends. Braking is a latched step with no timer; gear changes, impacts and
// jumps carry countdowns from frame to frame; the lean away from traffic is worked out afresh each
// time. Offsets are added to the caller's values, so effects of several behaviours stack.
void DCBraking::Update(const DCInputs& in)
{
    const Attrib::Gen::camerabraking& brake = Bound<Attrib::Gen::camerabraking>(&in.camera->Braking());
    if (!brake.Enable()) return;
    const CameraAnchor& a = *in.anchor;
    // Never while the player looks around.
    if (in.lookAngle == 0 && a.mIsBrakeEngaged && a.mWorldCollision < 0.01f && !a.mIsPowersliding &&
        a.mVelMag > kMphToMps * brake.MinSpeed() && in.accel->x + 0.01f * brake.DeccelThreshold() < 0.0f) {
        // The threshold is in hundredths: 40 needs an acceleration below -0.4. Once latched, the
        // view stays on even if the deceleration eases or the player looks around.
        mCamBrakeOn = true;
    }
    if (!mCamBrakeOn) return;
    // A step: the chase camera's easing smooths it.
    in.eye->z += brake.EyeRise();
    in.look->z -= brake.LookDrop();
    // The release limits are looser than the starting ones, 0.1 in place of MinSpeed, so the view
    // doesn't flicker near the threshold.
    if (!IsPaused() && (!a.mIsBrakeEngaged || a.mVelMag <= 0.1f || a.mWorldCollision >= 0.01f)) mCamBrakeOn = false;
}

void DCGearChange::Reset()
{
    mWasEngaged = false;
    mTimer = 0.0f;
}

void DCGearChange::Update(const DCInputs& in)
{
    // Only drag races use the camera's own shift tuning.
    const Attrib::RefSpec* ref = in.anchor->mIsDragRace ? &in.camera->GearChange() : nullptr;
    const Attrib::Gen::cameragearchange& gear = Bound<Attrib::Gen::cameragearchange>(ref);
    if (!gear.Enable()) return;
    const float timeIn = gear.TimeIn(), timeOut = gear.TimeOut();
    if (in.anchor->mIsUpGearChanging && !mWasEngaged) {
        // A shift during the return starts from the matching weight: with timeIn 0.2, timeOut 0.4
        // and 0.1 left, the weight is 0.25 and the new timer 0.15 gives 0.25 again.
        mTimer = mTimer > 0.0f ? timeIn * (1.0f - mTimer / timeOut) : timeIn;
        mWasEngaged = true;
    }
    // There is no hold phase. The return starts in the frame that finds the timer run out, and
    // that frame shows the full weight, timeOut / timeOut = 1.
    if (mTimer <= 0.0f && mWasEngaged) {
        mWasEngaged = false;
        mTimer = timeOut;
    }
    float b = 0.0f;
    if (mTimer > 0.0f) {
        b = mWasEngaged ? 1.0f - mTimer / timeIn : mTimer / timeOut;
        if (!IsPaused()) mTimer -= in.dt;
    }
    // PullBack is added here, while the nitrous view subtracts its own, so a negative value moves
    // the eye to the rear.
    in.eye->x += b * gear.PullBack();
    in.eye->z += b * gear.Height();
}

void DCImpact::Reset()
{
    mCameraImpactX = 0.0f;
    mCameraImpactTimerX = 0.0f;
    mDamperTimer = 0.0f;
    mWasImpact = false;
}

void DCImpact::Update(const DCInputs& in)
{
    const Attrib::Gen::cameraimpact& impact = Bound<Attrib::Gen::cameraimpact>(&in.camera->Impact());
    if (!impact.Enable()) return;
    const CameraAnchor& a = *in.anchor;
    const Curve& push = impact.EyePush();
    const bool paused = IsPaused();
    // Only the two horizontal axes count, and the larger one decides: 15 gives a strength of 0.5,
    // and 30 or more gives 1.
    const float strength = Clamp(std::fmax(std::fabs(a.mAccel.x), std::fabs(a.mAccel.y)) / 30.0f, 0.0f, 1.0f);
    // Only a harder hit restarts the jolt.
    if (strength >= impact.MinStrength() && a.mVelMag > kMphToMps * impact.MinSpeed() &&
        (a.mWorldCollision > 0.0f || a.mObjectCollision > 0.0f) && strength > mCameraImpactX) {
        // The strength is kept for the whole jolt as the mark a new hit must beat. It goes back to
        // 0 when the timer runs out.
        mCameraImpactX = strength;
        mCameraImpactTimerX = push.xMax;
    }
    if (mCameraImpactX > 0.0f && mCameraImpactTimerX > 0.0f) {
        mWasImpact = true;
        // The timer counts down but the curve is read forwards from 0: with xMax 0.5 and 0.3 left,
        // it is read at 0.2.
        in.eye->x += push.GetValue(push.xMax - mCameraImpactTimerX) * mCameraImpactX;
    } else if (mWasImpact) {
        // mWasImpact makes this run once, on the first frame after the jolt. The extra ease time
        // then fades with the damper, from 0.25 s at 0.5 to 0.1 s at 0.2.
        mDamperTimer = 0.5f;
        mWasImpact = false;
    }
    if (mCameraImpactTimerX > 0.0f && !paused) mCameraImpactTimerX -= in.dt;
    if (mCameraImpactTimerX <= 0.0f) mCameraImpactX = 0.0f;
    // The camera eases back more slowly for half a second after the jolt.
    if (mDamperTimer > 0.0f) {
        *in.extraDuration = std::fmax(*in.extraDuration, mDamperTimer * 0.25f / 0.5f);
        if (!paused) mDamperTimer -= in.dt;
    }
}

void DCJumping::Reset()
{
    mWasEngaged = false;
    mTimer = 0.0f;
    mHighestPoint = 0.0f;
    mProportionalDropHeight = 0.0f;
}

// The flag and timer together form four states: engaged with no time left is rising in the air,
// engaged with time left is the landing dip, not engaged with time left is the recovery, and
// neither is idle. A take-off during the recovery has to wait until that timer runs out.
void DCJumping::Update(const DCInputs& in)
{
    const Attrib::Gen::camerajumping& jump = Bound<Attrib::Gen::camerajumping>(&in.camera->Jumping());
    if (!jump.Enable()) return;
    const bool grounded = in.anchor->mIsTouchingGround;
    const bool paused = IsPaused();
    if (!grounded && !mWasEngaged && mTimer <= 0.0f) {
        mWasEngaged = true;
        mTimeLeftGround = TimeManager::WorldTimer;
    } else if (grounded && mWasEngaged && mTimer <= 0.0f) {
        // A short jump drops in proportion to the height it reached.
        mTimer = jump.LandingDropTimeIn();
        // With Height 2 and a landing drop of 0.5, a jump that only reached 1 dips by 0.25.
        mProportionalDropHeight = jump.Height() != 0.0f ? mHighestPoint / jump.Height() * jump.HeightLandingDrop() : 0.0f;
    }
    float offset = 0.0f;
    if (mWasEngaged && mTimer <= 0.0f) {
        const float rise = jump.TimeIn() > 0.0f ? SecondsSince(mTimeLeftGround) / jump.TimeIn() : 1.0f;
        offset = Clamp(rise, 0.0f, 1.0f) * jump.Height();
        mHighestPoint = offset;
    } else if (mWasEngaged) {
        if (!paused) mTimer -= in.dt;
        // The timers run out part way through a frame: the dip stops at its
        // depth and the recovery at the normal height, never beyond.
        const float dropTime = jump.LandingDropTimeIn();
        const float t = dropTime > 0.0f ? std::fmin(1.0f - mTimer / dropTime, 1.0f) : 1.0f;
        // The offset runs from the height reached down to the dip: from 1 with a dip of 0.25,
        // halfway gives 1 - 1.25 * 0.5 = 0.375.
        offset = mHighestPoint - (mHighestPoint + mProportionalDropHeight) * t;
    } else if (mTimer > 0.0f) {
        if (!paused) mTimer -= in.dt;
        offset = jump.TimeOut() > 0.0f ? -mProportionalDropHeight * std::fmax(mTimer, 0.0f) / jump.TimeOut() : 0.0f;
    }
    // This comes after the offset is chosen, so the bottom of the dip is shown for a frame before
    // the recovery starts.
    if (mTimer <= 0.0f && mWasEngaged && grounded) {
        mWasEngaged = false;
        mTimer = jump.TimeOut();
    }
    // Eye and look point move by the same amount, which shifts the view without changing its
    // pitch.
    in.eye->z += offset;
    in.look->z += offset;
}

void DCDodgeCars::Update(const DCInputs& in)
{
    const Attrib::Gen::cameradodge& dodge = Bound<Attrib::Gen::cameradodge>(nullptr);
    if (!dodge.Enable()) return;
    const CameraAnchor& a = *in.anchor;
    if (a.mVelMag <= 5.0f || CameraAI::TheAvoidables == nullptr) return;
    const float minSq = dodge.MinDistance() * dodge.MinDistance();
    const float maxSq = dodge.MaxDistance() * dodge.MaxDistance();
    const float influenceSq = dodge.InfluenceDistance() * dodge.InfluenceDistance();
    const bVector3 travel = Unit(a.mVelocity);
    const CameraAI::Avoidables& bodies = *CameraAI::TheAvoidables;
    for (int i = 0; i < bodies.size(); ++i) {
        UMath::Matrix4 transform;
        bodies[i]->GetTransform(transform);
        bVector3 position;
        bConvertFromVesk(position, bVector3(transform.v3.x, transform.v3.y, transform.v3.z));
        const bVector3 d = Sub(position, a.mGeomPos);
        const float rSq = Dot(d, d);
        // The strict lower bound means rSq is above 0 from here on, as the division below needs.
        if (!(minSq < rSq && rSq < maxSq)) continue;
        const bVector3 dir = Unit(d);
        // Only cars ahead, within 60 degrees of the direction of travel.
        if (Dot(dir, travel) <= 0.5f) continue;
        // Full influence up to the influence distance, then falling with the square: with 10, a
        // car at 20 gives 100 / 400 = 0.25.
        const float k = Clamp(influenceSq / rSq, 0.0f, 1.0f);
        UMath::Vector3 simVelocity;
        bodies[i]->GetLinearVelocity(simVelocity);
        bVector3 velocity;
        bConvertFromVesk(velocity, bVector3(simVelocity.x, simVelocity.y, simVelocity.z));
        const float closing = Length(Sub(a.mVelocity, velocity));
        const float s = Ramp01(closing, kMphToMps * dodge.LeanStartSpeed(), kMphToMps * dodge.LeanFullSpeed());
        // w is -1 for a head-on car, so subtracting it adds weight: k 0.25, s 0.5 and w -1 give
        // 0.25 * 1.5 = 0.375.
        const float w = Dot(travel, Unit(velocity));
        // Only a car coming the other way; the world-axis offset goes onto the
        // car-frame up vector as it stands.
        if (w < 0.0f) *in.up = Add(*in.up, Scale(dir, k * (s - w)));
    }
}
