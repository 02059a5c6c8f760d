// The garage camera: an orbit about the displayed car. A goal request eases
// every pose value a fixed share of the remaining way each frame until it is
// there; user control turns, tilts and zooms at the speeds the screen sets.
#include "camera/SelectCarCameraMover.h"

#include <cmath>

#include "camera/CameraGeometry.h"
#include "core/Korb.hpp"
#include "core/math/bAngle.h"
#include "render/View.h"
#include "render/eMath.h"

using namespace CameraGeometry;

// Share of the remaining way covered per 1/60 second when TotalAnimationTime is 1; a total of 2
// halves it to 0.025.
float SelectCarCameraMover::Tweak_Percentage = 0.05f;
// Easing by a share of the rest closes in on 1 without landing on it, so Animate takes anything
// above 0.9999 as arrived. With a total of 1 at 60 frames a second that is about 180 frames.
float SelectCarCameraMover::Tweak_SnapThreshold = 0.0001f;
// Static, so all instances share one value; UpdateProgress restarts it when the instance's own
// CurrentAnimationTime is 0.
float SelectCarCameraMover::AnimationProgress = 0.0f;

namespace {

// One step of a full turn into 0..360.
float WrapOnce(float degrees)
{
    if (degrees < 0.0f) return degrees + 360.0f;
    // 360 itself becomes 0 here, while IntoTurn keeps it.
    if (degrees >= 360.0f) return degrees - 360.0f;
    return degrees;
}

float Clamp(float v, float lo, float hi) { return v < lo ? lo : (v > hi ? hi : v); }

float Lerp(float a, float b, float p) { return a + (b - a) * p; }

// Writes straight into the key, so callers test Camera::StopUpdating first.
void ClearDepthOfField(CameraParams& key)
{
    key.FocalDistance = 0.0f;
    key.DepthOfField = 0.0f;
    key.DOFFalloff = 0.0f;
    key.DOFMaxIntensity = 0.0f;
}

// Limits set from outside arrive in any turn; one step brings them into range.
float IntoTurn(float degrees)
{
    // 360 stays 360: a full range of 0 to 360 must not shrink to equal limits, which
    // ConstrainAngle reads as no limits.
    if (degrees > 360.0f) return degrees - 360.0f;
    if (degrees < 0.0f) return degrees + 360.0f;
    return degrees;
}

// orbit: vertical angle, heading, radius.
void SetPose(SelectCarCameraData* pose, const bVector3& orbit, float roll, float fov, const bVector3& lookAt,
             float tireAngle)
{
    pose->OrbitVAngle = orbit.x;
    pose->OrbitHAngle = orbit.y;
    pose->Radius = orbit.z;
    pose->RollAngle = roll;
    pose->FOV = fov;
    pose->LookAt = lookAt;
    pose->TireAngle = tireAngle;
}

}  // namespace

// Wraps instead of stopping at the ends: with 0 to 360, 365 becomes 5 and -10 becomes 350. max
// comes before min, and the second argument is ignored.
float ConstrainAngle(float angle, float, float max, float min)
{
    if (max == min) return angle;
    // A range without a positive top has nothing to wrap by.
    if (max <= 0.0f) return angle;
    if (angle >= max) angle = std::fmod(angle, max);
    if (angle < min) angle += max;
    return angle;
}

SelectCarCameraMover::SelectCarCameraMover(int view)
    : CameraMover(view, CM_SELECT_CAR), ControlMode(kUserControl), DramaticMode(0), LookingAtParts(0),
      RadiusSpeed(0.0f), OrbitVSpeed(0.0f), OrbitHSpeed(0.0f), FocusSpeed(0.0f), RollSpeed(0.0f), Damping(7.0f),
      Periods(1), CurrentAnimationTime(0.0f), TotalAnimationTime(1.0f)
{
    CurrentCameraData.FOV = 40.0f;
    CurrentCameraData.LookAt = bVector3(2.0f, 4.0f, 4.0f);
    StartAnimCameraData = CurrentCameraData;
    GoalAnimCameraData = CurrentCameraData;
    // Runs after the copies above, so the limits sit only in the current pose until
    // SetDesiredOrientation copies it whole.
    SetManualCamMinMax(0.0f, 360.0f, kMinOrbitV, kMaxOrbitV);
}

SelectCarCameraMover::~SelectCarCameraMover()
{
    // Keeps this mover's focus settings from lingering in the camera's key after it is gone.
    if (pCamera != nullptr && !Camera::StopUpdating) ClearDepthOfField(pCamera->CurrentKey);
}

void SelectCarCameraMover::SetManualCamMinMax(float hMin, float hMax, float vMin, float vMax)
{
    CurrentCameraData.OrbitHAngleMin = IntoTurn(hMin);
    CurrentCameraData.OrbitHAngleMax = IntoTurn(hMax);
    CurrentCameraData.OrbitVAngleMin = IntoTurn(vMin);
    CurrentCameraData.OrbitVAngleMax = IntoTurn(vMax);
}

// Jumps to the pose but leaves ControlMode alone, so an animation under way overwrites it at the
// next Update. To animate from a given pose, set it here before calling SetDesiredOrientation.
void SelectCarCameraMover::SetCurrentOrientation(bVector3& orbit, float roll, float fov, bVector3& lookAt,
                                                 float tireAngle)
{
    SetPose(&CurrentCameraData, orbit, roll, fov, lookAt, tireAngle);
}

void SelectCarCameraMover::SetDesiredOrientation(bVector3& orbit, float roll, float fov, bVector3& lookAt,
                                                 float totalTime, float damping, int periods, float tireAngle)
{
    bWarning(fov != 0.0f);
    ControlMode = kAnimating;
    StartAnimCameraData = CurrentCameraData;
    // The whole copy carries over what SetPose does not write, such as the angle limits and the
    // car position.
    GoalAnimCameraData = CurrentCameraData;
    SelectCarCameraData& goal = GoalAnimCameraData;
    SetPose(&goal, orbit, roll, fov, lookAt, tireAngle);
    Damping = damping;
    Periods = periods;
    // The short way round: a heading of 350 from 10 is reached through 0.
    goal.OrbitVAngle = FindBestAngleGoal(StartAnimCameraData.OrbitVAngle, goal.OrbitVAngle);
    goal.OrbitHAngle = FindBestAngleGoal(StartAnimCameraData.OrbitHAngle, goal.OrbitHAngle);
    goal.RollAngle = FindBestAngleGoal(StartAnimCameraData.RollAngle, goal.RollAngle);
    // Zero tells UpdateProgress to restart the shared progress.
    CurrentAnimationTime = 0.0f;
    // Divides the easing rate and is not a duration: a total of 1 needs about three seconds to
    // settle.
    TotalAnimationTime = totalTime;
}

// Returns whichever of to, to + 360 and to - 360 lies nearest from, so the result may leave
// 0..360. From 350 to 10 the distances are 340, 20 and 700, which gives 370; halfway there Animate
// wraps 360 to 0. On a tie, such as a half turn, to comes back unchanged.
float SelectCarCameraMover::FindBestAngleGoal(float from, float to)
{
    const float same = std::fabs(to - from);
    const float up = std::fabs(to + 360.0f - from);
    const float down = std::fabs(to - 360.0f - from);
    if (up < same && up < down) return to + 360.0f;
    if (down < same && down < up) return to - 360.0f;
    return to;
}

void SelectCarCameraMover::SetSpeed(float* speed, float value, bool takeOver)
{
    // A speed set during an animation is dropped, not queued.
    if (ControlMode == kAnimating) return;
    // Has to precede both lines below: it does nothing once the mode is kUserControl, and it
    // zeroes every speed.
    if (takeOver) SetDataForUserControl();
    ControlMode = kUserControl;
    *speed = value;
}

void SelectCarCameraMover::SetVRotateSpeed(float speed, bool takeOver) { SetSpeed(&OrbitVSpeed, speed, takeOver); }

void SelectCarCameraMover::SetHRotateSpeed(float speed, bool takeOver) { SetSpeed(&OrbitHSpeed, speed, takeOver); }

void SelectCarCameraMover::SetZoomSpeed(float speed, bool takeOver) { SetSpeed(&RadiusSpeed, speed, takeOver); }

void SelectCarCameraMover::SetDataForUserControl()
{
    // Speeds already set survive here, so turning and tilting can run together.
    if (ControlMode == kUserControl) return;
    StartAnimCameraData.RollAngle = CurrentCameraData.RollAngle;
    StartAnimCameraData.FOV = CurrentCameraData.FOV;
    StartAnimCameraData.LookAt = CurrentCameraData.LookAt;
    GoalAnimCameraData.RollAngle = FindBestAngleGoal(StartAnimCameraData.RollAngle, 0.0f);
    GoalAnimCameraData.FOV = 45.0f;
    GoalAnimCameraData.LookAt = CurrentCameraData.LookAt;
    CurrentAnimationTime = 0.0f;
    TotalAnimationTime = 0.555f;
    // An animation leaves the speeds as they were; uncleared, a turn from before it would resume.
    RadiusSpeed = 0.0f;
    OrbitVSpeed = 0.0f;
    OrbitHSpeed = 0.0f;
    FocusSpeed = 0.0f;
    RollSpeed = 0.0f;
}

void SelectCarCameraMover::UpdateProgress(float dt)
{
    float& p = AnimationProgress;
    if (CurrentAnimationTime == 0.0f) p = 0.0f;
    CurrentAnimationTime += dt;
    // No time to take means being there at once (and no division by it).
    if (TotalAnimationTime <= 0.0f) {
        p = 1.0f;
        return;
    }
    // 1 at 60 frames a second, 2 at 30, so the pace hardly depends on the frame rate.
    const float k = 60.0f * dt;
    // The clamp keeps a long frame from overshooting: a dt of 0.5 with a total of 1 asks for 0.05
    // * 30 = 1.5 times the remaining way.
    p = Clamp(p + (1.0f - p) * Tweak_Percentage * k / TotalAnimationTime, 0.0f, 1.0f);
}

void SelectCarCameraMover::ApplyUserSpeeds(float k)
{
    SelectCarCameraData& c = CurrentCameraData;
    c.OrbitHAngle = ConstrainAngle(c.OrbitHAngle + OrbitHSpeed * k, 0.0f, c.OrbitHAngleMax, c.OrbitHAngleMin);
    // The vertical stops hold whatever limits were set.
    c.OrbitVAngle = Clamp(c.OrbitVAngle + OrbitVSpeed * k, kMinOrbitV, kMaxOrbitV);
    // An eighth of the speed reaches the radius: 8 moves it one unit per 1/60 second.
    c.Radius = Clamp(c.Radius + 0.125f * RadiusSpeed * k, kMinRadius, kMaxRadius);
    c.FOV += FocusSpeed * k;
    c.RollAngle += RollSpeed * k;
    // Still needed when the limits are equal, as ConstrainAngle then returns the heading
    // unwrapped.
    c.OrbitHAngle = WrapOnce(c.OrbitHAngle);
}

void SelectCarCameraMover::Animate()
{
    float& p = AnimationProgress;
    // The mode changes before the pose is written, so this last step still lands on the goal.
    if (p > 1.0f - Tweak_SnapThreshold) {
        p = 1.0f;
        ControlMode = kHolding;
    }
    const SelectCarCameraData& s = StartAnimCameraData;
    const SelectCarCameraData& g = GoalAnimCameraData;
    SelectCarCameraData& c = CurrentCameraData;
    c.OrbitVAngle = Lerp(s.OrbitVAngle, g.OrbitVAngle, p);
    c.OrbitHAngle = WrapOnce(Lerp(s.OrbitHAngle, g.OrbitHAngle, p));
    c.Radius = Lerp(s.Radius, g.Radius, p);
    c.RollAngle = WrapOnce(Lerp(s.RollAngle, g.RollAngle, p));
    c.FOV = Lerp(s.FOV, g.FOV, p);
    // Neither shortened nor wrapped, unlike the heading: 350 to 10 runs back through 180.
    c.TireAngle = Lerp(s.TireAngle, g.TireAngle, p);
    c.LookAt = Add(s.LookAt, Scale(Sub(g.LookAt, s.LookAt), p));
}

void SelectCarCameraMover::CreateCameraMatrix(bMatrix4* m, SelectCarCameraData* pose)
{
    bMatrix4 orbit;
    eIdentity(&orbit);
    eRotateZ(&orbit, &orbit, bDegToAng(pose->OrbitHAngle));
    eRotateX(&orbit, &orbit, bDegToAng(pose->OrbitVAngle));
    const bVector3 back(0.0f, 0.0f, pose->Radius);
    eTranslate(&orbit, &orbit, &back);
    bMatrix4 inverse;
    eInvertTransformationMatrix(&inverse, &orbit);
    // The inverse's translation is the eye's offset from the look point.
    const bVector3 offset(inverse.v3.x, inverse.v3.y, inverse.v3.z);

    // LookAt is relative to the car, so the view follows mCarPosition.
    bVector3 look = Add(pose->LookAt, pose->mCarPosition);
    bVector3 eye = Add(offset, look);
    if (pCamera != nullptr) pCamera->SetTargetDistance(Length(Sub(eye, look)));
    bVector3 up;
    ComputeBankedUpVector(&up, &eye, &look, bDegToAng(pose->RollAngle));
    eCreateLookAtMatrix(m, eye, look, up);
}

void SelectCarCameraMover::PublishLens()
{
    if (pCamera == nullptr) return;
    const SelectCarCameraData& c = CurrentCameraData;
    // Zero or less means no depth of field; the other branch then clears what an earlier frame
    // left in the key.
    if (c.FocalDistance > 0.0f) {
        pCamera->SetDepthOfField(c.FocalDOF);
        pCamera->SetFocalDistance(c.FocalDistance);
        if (!Camera::StopUpdating) {
            pCamera->CurrentKey.DOFFalloff = 1.0f;
            pCamera->CurrentKey.DOFMaxIntensity = 3.0f;
        }
    } else if (!Camera::StopUpdating) {
        ClearDepthOfField(pCamera->CurrentKey);
    }
}

void SelectCarCameraMover::Update(float dt)
{
    // Holding skips only the pose changes; the matrix is still rebuilt, so a pose set from outside
    // shows up.
    if (ControlMode != kHolding) {
        UpdateProgress(dt);
        if (ControlMode == kUserControl) ApplyUserSpeeds(60.0f * dt);
        if (ControlMode == kAnimating) Animate();
    }
    bMatrix4 m;
    CreateCameraMatrix(&m, &CurrentCameraData);
    if (pCamera == nullptr) return;
    if (!Camera::StopUpdating) pCamera->CurrentKey.FieldOfView = bDegToAng(CurrentCameraData.FOV);
    PublishLens();
    pCamera->SetCameraMatrix(m, dt);
}
