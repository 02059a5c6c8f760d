// The scene-driven car's suspension: construction, its tyre, the scene's
// controls and placement, and the body animations.
#include "vehicle/SuspensionSpline.h"

#include <algorithm>
#include <cmath>

#include "core/math/bAngle.h"
#include "core/umath/UQxLibs.h"
#include "core/umath/VU0.h"
#include "sim/interfaces/IInput.h"
#include "sim/interfaces/INISCarEngine.h"
#include "sim/interfaces/IVehicle.h"
#include "vehicle/VehicleCommon.h"

using namespace Handling;

namespace {

using VehicleCommon::kTwoPi;
using VehicleCommon::kPi;

// Rotates the body m about one of its own axes by the given turns.
void RotateAboutOwnAxis(UMath::Matrix4& m, void (*rotate)(const UMath::Matrix4*, UMath::Matrix4*, float),
                        float turns)
{
    // The rotation stands on the left of the product, so it acts in the body's own axes before m
    // carries them into the world. The other order would turn the body about the world's axes.
    UMath::Matrix4 r;
    rotate(&UMath::Matrix4::kIdentity, &r, turns);
    UMath::Matrix4 out;
    VU0_MATRIX4_mult(r, m, out);
    m = out;
}

// The heading of a scene matrix in radians.
float Heading(const UMath::Matrix4& m) { return kTwoPi * VU0_Atan2(m.v2.z, -m.v2.x); }

}  // namespace

// The radius is held to at least 0.1 because the spin is found by dividing by it. The index isn't
// used.
SuspensionSplineTire::SuspensionSplineTire(float radius, int)
    : Wheel(0),
      mLocked(false),
      mBurnout(0.0f),
      mRadius(std::max(radius, 0.1f)),
      mAV(0.0f),
      mSlip(0.0f),
      mRoadSpeed(0.0f),
      mSlipAngle(0.0f),
      mLateralSpeed(0.0f),
      mLoad(0.0f)
{
}

// An airborne wheel coasts at its last spin unless it is locked; no torque is taken into account.
void SuspensionSplineTire::UpdateFree(float)
{
    mSlip = mSlipAngle = 0.0f;
    if (mLocked) mAV = 0.0f;
}

// Works out spin and slip only and sets no force.
void SuspensionSplineTire::UpdateLoaded(float lat_vel, float fwd_vel, float load, float)
{
    mLoad = load;
    mRoadSpeed = fwd_vel;
    mLateralSpeed = lat_vel;
    // The absolute forward speed gives reversing the same angle as driving ahead.
    mSlipAngle = VU0_Atan2(lat_vel, std::fabs(fwd_vel));
    if (mLocked) {
        mAV = mSlip = 0.0f;
        return;
    }
    // A free wheel rolls with the road, a burnout spins it on.
    mAV = (fwd_vel + mBurnout) / mRadius;
    // Comes out as mBurnout: at 10 forward, 5 burnout and a radius of 0.5, mAV is 30 and the slip
    // 5.
    mSlip = mAV * mRadius - fwd_vel;
}

// Sets the wheel rolling at the given speed without slip and releases the lock. mBurnout stays and
// counts again at the next UpdateLoaded.
void SuspensionSplineTire::MatchSpeed(float speed)
{
    mAV = speed / mRadius;
    mSlip = mSlipAngle = mLateralSpeed = 0.0f;
    mRoadSpeed = speed;
    mLocked = false;
}

Behavior* SuspensionSpline::Construct(const BehaviorParams& bp)
{
    return new (kMemCategory_Physics, "SuspensionSline", 0) SuspensionSpline(bp);
}

// Ties the hash of this name to Construct during static initialisation, so the string is a key and
// not just a label.
Behavior::Prototype gSuspensionSplinePrototype VEHICLE_BEHAVIOR_ROW(20)(UCrc32("SuspensionSpline"),
                                                                        SuspensionSpline::Construct);

SuspensionSpline::SuspensionSpline(const BehaviorParams& bp)
    : LightSuspension(bp, "i < MAX_TIRES"),
      INISCarControl(InterfaceHost(bp, this)),
      mDrivetrainInfo(GetIOwner(), 0),
      mMaxSteering(0.125f),
      mSteering(0.0f),
      mNISSteering(0.0f),
      mNISSteeringWeight(0.0f),
      mTimeInAir(0.0f),
      mBurnout(0.0f),
      mBrakeLockFront(false),
      mBrakeLockRear(false),
      mConstraint(60.0f),
      mNISPosition(UMath::Matrix4::kIdentity),
      mAnimatedPitchLength(0.0f),
      mAnimatedPitch(0.0f),
      mAnimatedPitchDelta(0.0f),
      mAnimatedPitchTime(0.0f),
      mAnimatedRollLength(0.0f),
      mAnimatedRoll(0.0f),
      mAnimatedRollDelta(0.0f),
      mAnimatedRollTime(0.0f),
      mAnimatedShakeLength(0.0f),
      mAnimatedShakeCycleRate(0.0f),
      mAnimatedShakeRamp(0.0f),
      mAnimatedShake(0.0f),
      mAnimatedShakeDelta(0.0f),
      mAnimatedShakeTime(0.0f),
      mFullAnimationControl(0),
      mSplineState{}
{
    CreateTires();
}

SuspensionSpline::~SuspensionSpline() = default;

// Fetches the rigid body again on a change. mRB can be null, which is why the methods below test
// it.
void SuspensionSpline::OnBehaviorChange(const UCrc32& mechanic)
{
    Suspension::OnBehaviorChange(mechanic);
    QueryBehavior(mechanic, &mRB);
}

void SuspensionSpline::Reset()
{
    Suspension::Reset();
    // The qualified name calls the base class's Reset and bypasses any override in the tyre.
    for (Tire* tire : mTires) tire->Wheel::Reset();
    SeatTires(true);
    mTimeInAir = 0.0f;
}

// Either pointer may be null when only one size is wanted. Without a rigid body both sizes are 0.
void SuspensionSpline::GetWheelBase(float* width, float* length) const
{
    const UMath::Vector3 dim = mRB != nullptr ? mRB->GetDimension() : UMath::Vector3{0.0f, 0.0f, 0.0f};
    if (width != nullptr) *width = dim.x;
    if (length != nullptr) *length = dim.z;
}

// ---- the scene's controls ------------------------------------------------------------

void SuspensionSpline::SetBrakeLock(bool front, bool rear)
{
    mBrakeLockFront = front;
    mBrakeLockRear = rear;
}

// The full width of the tilt allowance. FollowTilt gives half of it to each side, so 60 means 30
// degrees either way.
void SuspensionSpline::SetConstraintAngle(float degrees) { mConstraint = UMath::Clamp(degrees, 0.0f, 80.0f); }

void SuspensionSpline::SetSteering(float steering, float weight)
{
    mNISSteering = UMath::Clamp(steering, -mMaxSteering, mMaxSteering);
    mNISSteeringWeight = UMath::Clamp(weight, 0.0f, 1.0f);
}

// Takes back the scene's controls: input, burnout, brake locks, tilt allowance and steering, and
// the engine's own state if the owner has such an interface. The body animations run on.
void SuspensionSpline::RestoreState()
{
    if (mInput != nullptr) mInput->ClearInput();
    mBurnout = 0.0f;
    mBrakeLockFront = mBrakeLockRear = false;
    mConstraint = 60.0f;
    mNISSteering = mNISSteeringWeight = 0.0f;
    if (auto* engine = UCOM::QueryInterface<INISCarEngine>(GetIOwner())) engine->RestoreState();
}

// Moves the car to the scene's pose for this frame in one of three ways: pinned exactly, placed
// afresh, or led along by velocities while the springs keep working. The result is false without a
// rigid body, or when a fresh placement finds no ground.
bool SuspensionSpline::SetNISPosition(const UMath::Matrix4& position, bool initial, float dT)
{
    // Comes before the early returns so that dips and shakes keep time in every mode.
    NISCarTweaks(dT);
    if (UMath::IsNaN(position)) bAssertFail("!UMath::IsNaN(position)", KORB_FILE, __LINE__);
    if (mRB == nullptr) return false;
    IVehicle* vehicle = GetVehicle();
    const UMath::Vector3 zero{0.0f, 0.0f, 0.0f};
    const UMath::Vector3 place = Row(position.v3);

    // Pins the body to the scene's full pose, height and tilt included, and stops its motion.
    if (mFullAnimationControl == 1) {
        if (vehicle != nullptr) vehicle->SetSpeed(0.0f);
        mRB->SetLinearVelocity(zero);
        mRB->SetAngularVelocity(zero);
        mRB->SetPosition(place);
        mRB->SetOrientation(position);
        return true;
    }
    // Mode 2 asks for a single fresh placement: it is used up here and falls back to 0, so the
    // next call follows the scene normally.
    if (initial || mFullAnimationControl == 2) {
        mFullAnimationControl = 0;
        // The car is placed all the same when no ground is found under it.
        const bool seated = vehicle != nullptr && vehicle->SetVehicleOnGround(place, Row(position.v2));
        if (vehicle != nullptr) vehicle->SetSpeed(0.0f);
        // Stored so that the next call measures its velocity from this place. With the old pose,
        // the jump would turn into a huge speed.
        mNISPosition = position;
        mRB->SetLinearVelocity(zero);
        mRB->SetAngularVelocity(zero);
        RestoreState();
        return seated;
    }

    UMath::Vector3 velocity = zero;
    float yawRate = 0.0f;
    // A step near zero leaves velocity and yaw rate at 0 instead of dividing by it. Otherwise a
    // move of 0.5 in 0.02 s gives 25.
    if (dT > 1e-6f) {
        velocity = Scaled(Diff(place, Row(mNISPosition.v3)), 1.0f / dT);
        float turn = Heading(position) - Heading(mNISPosition);
        // Takes the short way round: from 3.1 to -3.1 the difference is -6.2, which becomes about
        // 0.083.
        if (turn > kPi) turn -= kTwoPi;
        if (turn <= -kPi) turn += kTwoPi;
        yawRate = turn / dT;
    }
    // Must follow the two differences above, which need the old pose, and precede FollowTilt,
    // which reads the new one.
    mNISPosition = position;

    // The scene owns the horizontal motion and the heading; the springs keep the height.
    UMath::Vector3 bodyPos = mRB->GetPosition();
    bodyPos.x = place.x;
    bodyPos.z = place.z;
    mRB->SetPosition(bodyPos);
    UMath::Vector3 vel = mRB->GetLinearVelocity();
    vel.x = velocity.x;
    vel.z = velocity.z;
    mRB->SetLinearVelocity(vel);
    // Only the yaw is replaced; pitch and roll rates stay with the springs.
    UMath::Vector3 spin = mRB->GetAngularVelocity();
    spin.y = yawRate;
    mRB->SetAngularVelocity(spin);
    FollowTilt(position);
    return true;
}

// Lets the body lean away from the scene's tilt up to the allowance, removes only the excess, then
// sets the heading. The caller must have checked mRB and stored mNISPosition.
void SuspensionSpline::FollowTilt(const UMath::Matrix4& position)
{
    UMath::Matrix4 body;
    mRB->GetMatrix4(body);
    // For two unit up axes, the parts of the cross product are sines of the tilt between them, 0
    // when they agree. The clamps keep rounding from leaving the arcsine's range.
    const UMath::Vector3 cross = Cross(Row(body.v1), Row(position.v1));
    const float pitch = VU0_ASin(UMath::Clamp(cross.x, -1.0f, 1.0f));
    const float roll = VU0_ASin(UMath::Clamp(cross.z, -1.0f, 1.0f));
    // In turns: 60 degrees gives 0.0833, which is 30 degrees to each side.
    const float maxAngle = 0.5f * mConstraint / 360.0f;
    const float newRoll = UMath::Clamp(roll, -maxAngle, maxAngle);
    const float newPitch = UMath::Clamp(pitch, -maxAngle, maxAngle);
    // A roll of 0.1 turns against a limit of 0.0833 is turned back by 0.0167. Within the limit
    // nothing is touched, so the springs move freely there.
    if (newRoll != roll) RotateAboutOwnAxis(body, MATRIX4_multzrot, roll - newRoll);
    if (newPitch != pitch) RotateAboutOwnAxis(body, MATRIX4_multxrot, pitch - newPitch);

    // Turn the body about its up axis onto the scene's heading.
    UMath::Matrix4 inverse = body;
    OrthoInverse(inverse);
    UMath::Matrix4 r;
    VU0_MATRIX4_mult(inverse, mNISPosition, r);
    // Reduces the scene's pose relative to the body to its yaw. Without this the scene's tilt
    // would be copied whole and the allowance above would have no effect.
    VU0_MATRIX4setyrot(r, VU0_Atan2(r.v2.x, r.v2.z));
    UMath::Matrix4 turned;
    VU0_MATRIX4_mult(r, body, turned);
    if (UMath::IsNaN(turned)) bAssertFail("!UMath::IsNaN(matrix)", KORB_FILE, __LINE__);
    mRB->SetOrientation(turned);
}

// ---- body animations --------------------------------------------------------------------

namespace {

// A dip's triangle: 0 at the start, 0.5 at half its length, 0 at its end;
// the dip ends when its time reaches its length.
void AdvanceDip(float& length, float& value, float delta, float& time, float dT)
{
    // A length of 0 means that no dip is running.
    if (length == 0.0f) return;
    time += dT;
    if (time < length) {
        const float half = 0.5f * length;
        // With a length of 2, the ratio is 0.25 at 0.5 s, 0.5 at 1 s and 0.25 again at 1.5 s.
        const float ratio = time <= half ? 0.5f * time / half : (half - 0.5f * time) / half;
        value = ratio * delta;
    } else {
        value = 0.0f;
        length = 0.0f;
    }
}

// Twice the angle, in turns, of a dip of the given height over the given
// half-size of the body; negative for a negative dip.
float DipDelta(float dip, float halfSize)
{
    // Dividing by 32768 and not 65536 doubles the angle, which makes up for the triangle's peak of
    // 0.5. A dip of 1 over a size of 2 gives 0.25 turns, so the peak is 45 degrees.
    const float delta = static_cast<float>(bATan(0.5f * halfSize, std::fabs(dip))) / 32768.0f;
    return dip < 0.0f ? -delta : delta;
}

}  // namespace

void SuspensionSpline::NISCarTweaks(float dT)
{
    AdvanceDip(mAnimatedPitchLength, mAnimatedPitch, mAnimatedPitchDelta, mAnimatedPitchTime, dT);
    AdvanceDip(mAnimatedRollLength, mAnimatedRoll, mAnimatedRollDelta, mAnimatedRollTime, dT);

    // The rate divides times below, so it is the length of one cycle and can't be 0.
    if (mAnimatedShakeLength == 0.0f || mAnimatedShakeCycleRate == 0.0f) return;
    mAnimatedShakeTime += dT;
    // Zeroes the value at the end so that no offset stays on the body.
    if (mAnimatedShakeTime >= mAnimatedShakeLength) {
        mAnimatedShake = mAnimatedShakeDelta = mAnimatedShakeRamp = mAnimatedShakeLength = 0.0f;
        return;
    }
    const float rate = mAnimatedShakeCycleRate;
    const int totalCycles = static_cast<int>(mAnimatedShakeLength / rate);
    const int cycleCount = static_cast<int>(mAnimatedShakeTime / rate);
    // Adding 0.99 rounds a part cycle up: a ramp of 0.25 at 0.1 per cycle takes 3 cycles.
    const int rampCycles = static_cast<int>(0.99f + mAnimatedShakeRamp / rate);
    const float cycleTime = mAnimatedShakeTime - rate * static_cast<float>(cycleCount);
    // The shake fades in over the first and out over the last ramp cycles.
    float ramp = 1.0f;
    // The ramp moves in whole cycles. With 2 ramp cycles out of 10, cycle 0 is still, cycle 1 and
    // cycle 9 run at half strength, and those between at full.
    if (rampCycles > 0) {
        if (cycleCount < rampCycles)
            ramp = static_cast<float>(cycleCount) / static_cast<float>(rampCycles);
        else if (cycleCount > totalCycles - rampCycles)
            ramp = static_cast<float>(totalCycles - cycleCount) / static_cast<float>(rampCycles);
    }
    // A full circle is 65536 units, so half a cycle gives 32768. Since cycleTime stays below the
    // rate, the product before the division by 360 fits an int.
    const int angle = static_cast<int>(65536.0f * 360.0f * cycleTime / rate) / 360;
    mAnimatedShake = ramp * mAnimatedShakeDelta * bCos(angle);
}

// Starts a dip afresh, dropping one that is running. The body's length is the lever for pitch, its
// width for roll.
void SuspensionSpline::SetAnimPitch(float dip, float length)
{
    mAnimatedPitchLength = length;
    mAnimatedPitchTime = mAnimatedPitch = 0.0f;
    float half = 0.0f;
    GetWheelBase(nullptr, &half);
    mAnimatedPitchDelta = DipDelta(dip, half);
}

void SuspensionSpline::SetAnimRoll(float dip, float length)
{
    mAnimatedRollLength = length;
    mAnimatedRollTime = mAnimatedRoll = 0.0f;
    float half = 0.0f;
    GetWheelBase(&half, nullptr);
    mAnimatedRollDelta = DipDelta(dip, half);
}

void SuspensionSpline::SetAnimShake(float dip, float cycleRate, float ramp, float length)
{
    mAnimatedShakeLength = length;
    mAnimatedShakeCycleRate = cycleRate;
    mAnimatedShakeRamp = ramp;
    mAnimatedShakeTime = mAnimatedShake = 0.0f;
    float half = 0.0f;
    GetWheelBase(&half, nullptr);
    // Shake uses this value in full where a dip peaks at half of it, so the same height swings the
    // body twice as far.
    mAnimatedShakeDelta = DipDelta(dip, half);
}
