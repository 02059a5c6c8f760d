// The reaction behaviours of the race's moments: the road ahead, the
// start-line staging view, the orbit of a wreck and the end-of-race tour.
#include <cmath>

#include "camera/CameraAnchor.h"
#include "camera/CameraGeometry.h"
#include "camera/DCBehaviour.h"
#include "camera/DCShared.h"
#include "core/math/bAngle.h"
#include "core/math/bCoordSys.h"
#include "core/tune/Table.h"
#include "menus/hud/Countdown.h"
#include "menus/hud/FEngHud.h"
#include "gameplay/GRaceStatus.h"
#include "main/TimeManager.h"
#include "render/ScreenEffects.h"
#include "sound/PickupEvent.h"

using namespace CameraGeometry;
using namespace DCShared;

namespace {

// Directs the chase view in corners and at the start, wreck and finish of a race. The look-ahead
// keeps a road navigator in front of the car and swings the look point towards it at a limited
// rate. Staging and the wreck view blend tuned offsets in and out by a weight, while the
// end-of-race view replaces the eye with a series of key positions and then orbits. Progress is
// kept between frames and cleared by Reset. The staging and end-of-race timers also run during a
// pause, but those of the wreck view don't.
constexpr float kDegToRad = 0.017453292f;

float Tangent(unsigned short angle) { return bSin(angle) / bCos(angle); }

bVector3 ToSim(const bVector3& render)
{
    bVector3 sim;
    CoordSys::RenderToSim(sim, render);
    return sim;
}

}  // namespace

void DCLookAhead::Reset()
{
    mAngle = 0.0f;
    // With the previous position at the origin, a car more than 20 m from it counts as having
    // jumped, so the next update seats the navigator anew.
    mPrevCarPosition = bVector3(0.0f, 0.0f, 0.0f);
}

void DCLookAhead::ResetNav(const UMath::Vector3& position, const UMath::Vector3& direction)
{
    ++mNavResets;
    mLookatNav.SetNavType(WRoadNav::kTypeDirection);
    mLookatNav.SetLaneType(WRoadNav::kLaneRacing);
    mLookatNav.SetPathType(WRoadNav::kPathPlayer);
    mLookatNav.SetCookieTrail(false);
    mLookatNav.bRaceFilter = true;
    mLookatNav.bTrafficFilter = false;
    mLookatNav.bDecisionFilter = true;
    // The navigator works in simulation axes while callers pass render axes, so both vectors are
    // converted here, and the two getters convert back.
    const bVector3 p = ToSim(bVector3(position.x, position.y, position.z));
    const bVector3 d = ToSim(bVector3(direction.x, direction.y, direction.z));
    mLookatNav.InitAtPoint(UMath::Vector3{p.x, p.y, p.z}, UMath::Vector3{d.x, d.y, d.z}, true, 1.0f, 0, 0, 32.0f);
    mLookatNav.CancelPathFinding();
}

void DCLookAhead::GetNavPosition(bVector3* out) const
{
    const UMath::Vector3& p = mLookatNav.fPosition;
    CoordSys::SimToRender(*out, bVector3(p.x, p.y, p.z));
}

void DCLookAhead::GetNavDirection(bVector3* out) const
{
    const UMath::Vector3& d = mLookatNav.fForwardVector;
    CoordSys::SimToRender(*out, bVector3(d.x, d.y, d.z));
}

void DCLookAhead::Update(const DCInputs& in)
{
    if (!in.camera->LookAhead()) return;
    const Attrib::Gen::cameracorner& corner = Bound<Attrib::Gen::cameracorner>(nullptr);
    const CameraAnchor& a = *in.anchor;
    const bVector3 p = a.mGeomPos;
    const bVector3 f(a.mGeomRot.v0.x, a.mGeomRot.v0.y, a.mGeomRot.v0.z);
    const float moved = Length(Sub(mPrevCarPosition, p));
    mPrevCarPosition = p;
    const float speed = Length(a.mVelocity);

    float distances[4];
    for (unsigned int i = 0; i < 4; ++i) distances[i] = corner.NavDistTable(i);
    // The speed is looked up as it stands, with no mph factor as in the other behaviours, so the
    // corner speeds must be in the velocity's own unit.
    const tTable<float> table(distances, 4, corner.NavDistSpeedMin(), corner.NavDistSpeedMax());
    float lookDistance = 0.0f;
    table.GetValue(&lookDistance, speed);

    bVector3 nav;
    GetNavPosition(&nav);
    float n = Length(Sub(nav, p));
    // A reset car (a jump of more than 20 m) or a navigator left far behind is re-seated.
    if (!mLookatNav.IsValid() || (n > lookDistance + 50.0f && moved > 0.1f) || moved > 20.0f) {
        ResetNav(UMath::Vector3{p.x, p.y, p.z}, UMath::Vector3{f.x, f.y, f.z});
        // Position and distance are read again because the old ones describe the place the
        // navigator has just left, and n sets the step below.
        GetNavPosition(&nav);
        n = Length(Sub(nav, p));
    }
    // Without a road under the car there is nothing to look towards.
    float target = 0.0f;
    if (mLookatNav.IsValid()) {
        if (n < lookDistance && mLookatNav.fDeadEnd == 0) {
            const bVector3 simForward = ToSim(f);
            // The navigator moves only by the shortfall: with a look distance of 40 and n at 25 it
            // goes 15 further. When the car slows and n is already larger, it waits for the car to
            // catch up.
            mLookatNav.IncNavPosition(lookDistance - n, UMath::Vector3{simForward.x, simForward.y, simForward.z},
                                      lookDistance, false);
            GetNavPosition(&nav);
        }
        // Height is left out of both directions, so a slope doesn't count as a bend.
        const bVector3 toNav = Unit(bVector3(nav.x - p.x, nav.y - p.y, 0.0f));
        const bVector3 g = Unit(bVector3(f.x, f.y, 0.0f));
        const float side = Cross(toNav, g).z;
        // Rounding can push the dot product of two unit vectors just past 1, where acos has no
        // result, hence the clamp.
        float angle = std::acos(Clamp(Dot(toNav, g), -1.0f, 1.0f));
        bVector3 navDirection;
        GetNavDirection(&navDirection);
        const float along = Dot(navDirection, g);
        // A road direction pointing back at the car fades the turn: -0.25 keeps three quarters of
        // the angle and -1 leaves none.
        if (along < 0.0f) angle *= 1.0f + along;
        float t = Ramp01(angle, kDegToRad * corner.InputAngleMin(), kDegToRad * corner.InputAngleMax());
        // For a car facing +x, a point towards +y gives a negative side and so a negative angle.
        // The subtraction of the sine at the end then moves the look point towards +y.
        if (side < 0.0f) t = -t;
        t *= Ramp01(speed, corner.SpeedMin(), corner.SpeedMax());
        target = t * kDegToRad * corner.AngleMax();
    }
    const float maxRate = kDegToRad * corner.AngleDeltaMax();
    // The rate grows with the remaining error up to the limit. With no valid road the target is 0,
    // so the view swings back to straight ahead gradually.
    const float rate = Clamp(30.0f * (target - mAngle) * corner.AngleP(), -maxRate, maxRate);
    mAngle += rate * in.dt;
    // The factor is 65536 / (2 * pi). The cast through int lets negative angles wrap: -0.1 gives
    // -1043, stored as 64493.
    const unsigned short turn = static_cast<unsigned short>(static_cast<int>(mAngle * 10430.378f));
    in.look->x += bCos(turn);
    in.look->y -= bSin(turn);
}

void DCStaging::Reset()
{
    mTimer = 0.0f;
    mCamStagingOn = false;
    mTimeCountdownStarted = Timer();
    mAlmostFinishedStaging = false;
    mTimeSet = false;
}

void DCStaging::Update(const DCInputs& in)
{
    const Attrib::Gen::camerastaging& staging = Bound<Attrib::Gen::camerastaging>(&in.camera->Staging());
    if (!staging.Enable()) return;
    const int state = in.anchor->mStagingState;
    if (state > 0 && !mAlmostFinishedStaging) {
        // The timer is loaded only on the frame that enters the view; later frames let it run
        // down.
        if (!mCamStagingOn) mTimer = staging.TimeIn();
        if (state == 2 && !mTimeSet) {
            // The start is noted once, on the first frame in state 2; noting it again each frame
            // would keep the elapsed time at 0.
            mTimeCountdownStarted = TimeManager::WorldTimer;
            mTimeSet = true;
        }
        // Released a little before the countdown ends, for good: only a reset brings it back.
        const float release = 3.0f * TWK_CountdownTimeToShowNumbers + TWK_CountdownTimeToShowIntructions -
                              staging.CountdownReleaseLead();
        // With numbers shown for 1 s, instructions for 0.5 s and a lead of 0.3 s, the release
        // comes 3.2 s after the countdown starts.
        if (mTimeSet && SecondsSince(mTimeCountdownStarted) >= release) {
            mCamStagingOn = false;
            mTimer = staging.TimeOut();
            // Later frames now take the other branch, where the view is already off, so the timer
            // isn't loaded again and the blend-out can finish.
            mAlmostFinishedStaging = true;
        } else {
            mCamStagingOn = true;
        }
    } else {
        if (mCamStagingOn) mTimer = staging.TimeOut();
        mCamStagingOn = false;
    }
    float b = mCamStagingOn ? 1.0f : 0.0f;
    if (mTimer > 0.0f) {
        b = mCamStagingOn ? 1.0f - mTimer / staging.TimeIn() : mTimer / staging.TimeOut();
        mTimer -= in.dt;  // runs while paused too
    }
    if (b <= 0.0f) return;
    AddFov(in.fov, b * staging.FovIncrease());
    *in.eye = Add(*in.eye, Scale(bVector3(staging.EyeOffsetX(), staging.EyeOffsetY(), staging.EyeOffsetZ()), b));
    constexpr float kAngleToDeg = 360.0f / 65536.0f;
    if (staging.LatAngle() != 0.0f) {
        const float dx = in.look->x - in.eye->x, dy = in.look->y - in.eye->y;
        const float heading = bATan(dx, dy) * kAngleToDeg;
        // The angle is subtracted inside the tangent and the result subtracted again, so a
        // positive LatAngle moves the look point towards +y: with dx 10, dy 0, LatAngle 45 and
        // full weight, y grows by 10.
        in.look->y += b * (dy - dx * Tangent(DCDegreesToAngle(heading - staging.LatAngle())));
    }
    if (staging.LookPitch() != 0.0f) {
        const float dx = in.look->x - in.eye->x, dz = in.look->z - in.eye->z;
        const float pitch = bATan(dx, dz) * kAngleToDeg;
        // The same construction in the vertical plane, measured from the eye after its offset has
        // been added.
        in.look->z += b * (dz - dx * Tangent(DCDegreesToAngle(pitch - staging.LookPitch())));
    }
    in.up->y -= b * staging.Tilt() / 45.0f;
}

void DCTotaled::Reset()
{
    mTimer = 0.0f;
    mWasEngaged = false;
    mRotationTimer = 0.0f;
}

void DCTotaled::Update(const DCInputs& in)
{
    const Attrib::Gen::cameratotaled& totaled = Bound<Attrib::Gen::cameratotaled>(&in.camera->Totaled());
    if (!totaled.Enable()) return;
    const bool paused = IsPaused();
    const bool trigger = in.anchor->mIsVehicleTotaled || in.anchor->mIsBusted;
    const float period = totaled.OrbitPeriod();
    // The final true lets this view start its blend-out even when the trigger drops during a
    // pause.
    const float b = DCRamp(&mTimer, &mWasEngaged, trigger, totaled.TimeIn(), totaled.TimeOut(), in.dt, paused, true);
    if (!paused) {
        if (trigger) {
            mRotationTimer += in.dt;
            // Taking off the period, not zeroing the timer, keeps the orbit even: with a period of
            // 10, a timer of 10.01 goes on from 0.01.
            if (mRotationTimer > period) mRotationTimer -= period;
        } else if (mRotationTimer > 0.0f) {
            // Once the trigger is gone the orbit unwinds while the weight falls.
            mRotationTimer -= in.dt;
        }
    }
    if (b <= 0.0f) return;
    in.eye->x += b * totaled.Distance();
    in.eye->z += b * totaled.Height();
    const float turn = period > 0.0f ? 360.0f * mRotationTimer / period : 0.0f;
    // The eye is moved out first and turned afterwards, so Distance affects the orbit's radius.
    // The initial rotation follows a quarter sine: half weight already gives about 0.71 of it.
    OrbitEye(in.eye, DCDegreesToAngle(turn + totaled.InitialRotation() * std::sin(1.5707964f * b)));
}

DCEndOfRace::DCEndOfRace(int playerIndex, int splitScreenType)
    : mPlayerIndex(playerIndex), mSplitScreenType(splitScreenType), mOldCamPosition{0.0f, 0.0f, 0.0f}
{
    // Reset leaves the player index, split type and saved eye alone, so those are set above.
    Reset();
}

void DCEndOfRace::Reset()
{
    mTimer = 0.0f;
    mTimeSpentOnKeyPosition = 0.0f;
    mKeyPositionIndex = 0;
    mCamEndOfRaceOn = false;
}

void DCEndOfRace::Update(const DCInputs& in)
{
    const Attrib::Gen::cameraendofrace& tour = Bound<Attrib::Gen::cameraendofrace>(&in.camera->EndOfRace());
    if (!tour.Enable()) return;
    if (in.anchor->mIsEndOfRace && !in.anchor->mIsVehicleTotaled) {
        if (!mCamEndOfRaceOn) {
            mTimer = 0.0f;
            mCamEndOfRaceOn = true;
            // The eye at entry is saved to be restored after the last key. The key index isn't
            // touched here; only Reset takes the tour back to its first key.
            mOldCamPosition = UMath::Vector3{in.eye->x, in.eye->y, in.eye->z};
        } else {
            mTimer += in.dt;  // also while paused
        }
    } else {
        mCamEndOfRaceOn = false;
    }
    if (!mCamEndOfRaceOn) return;
    const int numKeys = static_cast<int>(tour.Num_KeyPosition());
    if (mKeyPositionIndex < numKeys) {
        const UMath::Vector4& key = mSplitScreenType == 1   ? tour.KeyPositionSplit1(mKeyPositionIndex)
                                    : mSplitScreenType == 2 ? tour.KeyPositionSplit2(mKeyPositionIndex)
                                                            : tour.KeyPosition(mKeyPositionIndex);
        *in.eye = bVector3(key.x, key.y, key.z);
        // The key has just replaced the eye, so earlier changes to it are lost while the tour
        // runs. It drifts by 2.5 degrees a second, 10 degrees after 4 s, and key.w is the time
        // spent on it.
        OrbitEye(in.eye, DCDegreesToAngle(std::fmod(2.5f * mTimeSpentOnKeyPosition, 360.0f)));
        mTimeSpentOnKeyPosition += in.dt;
        if (mTimeSpentOnKeyPosition > key.w) {
            ++mKeyPositionIndex;
            mTimeSpentOnKeyPosition = 0.0f;
            if (FlashFX* flash = FlashFX::Get(mPlayerIndex)) flash->TriggerFlash();
            GRaceStatus* race = GRaceStatus::fObj;
            // The player index also serves as the racer index, so it is checked against both the
            // racer count and the array's limit before use.
            if (race != nullptr && mPlayerIndex >= 0 && mPlayerIndex < race->mRacerCount &&
                mPlayerIndex < GRaceStatus::kMaxRacers && race->mRacerInfo[mPlayerIndex].mIsimable != nullptr) {
                const unsigned long sound = Attrib::Hash::audio_pickup::key_endofrace_flash;
                zyl::Audio::PickupEvent::PlaySingleShotPickup(sound, race->mRacerInfo[mPlayerIndex].mIsimable);
            }
            if (mKeyPositionIndex >= numKeys) {
                *in.eye = bVector3(mOldCamPosition.x, mOldCamPosition.y, mOldCamPosition.z);
                // The orbit below starts in this same frame, and the zeroed timer makes it begin
                // at angle 0 from the restored eye.
                mTimer = 0.0f;
            }
        }
    }
    // With no key positions at all, this is reached as soon as the view starts.
    if (mKeyPositionIndex >= numKeys) {
        // One full turn per period.
        const float period = tour.OrbitPeriod();
        // With a period of 20, 5 s give 90 degrees. The timer may run past a full turn because the
        // 16-bit angle wraps: 450 degrees gives 81920, stored as 16384.
        const float turn = period > 0.0f ? kOrbitDegreesPerPeriod * mTimer / period : 0.0f;
        OrbitEye(in.eye, DCDegreesToAngle(turn));
    }
}
