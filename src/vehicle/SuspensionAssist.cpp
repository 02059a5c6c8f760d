// Where the road goes and how the steering is helped along it: the road
// information each step, the split-collision avoidance and the steering assist.
#include <cmath>
#include <cstdio>

#include "core/umath/UMath.h"
#include "core/umath/UVector3.h"
#include "database/DALManager.h"
#include "gameplay/GCurveTagManager.h"
#include "gameplay/GRaceStatus.h"
#include "sim/Sim.h"
#include "sim/SimSurface.h"
#include "sim/interfaces/IPlayer.h"
#include "sim/interfaces/ISimable.h"
#include "sim/interfaces/ITransmission.h"
#include "sim/interfaces/IVehicle.h"
#include "sim/interfaces/IVehicleAI.h"
#include "vehicle/HandlingMath.h"
#include "vehicle/Suspension.h"
#include "vehicle/VehicleCommon.h"

// Works out where the road runs relative to the car and bends the steering towards it. The road
// update finds the track's centre and direction, either from the road network or from a
// split-collision tag, and records smoothed assist strengths and angles. The steering assist later
// blends those averages into the driver's steering, so it depends on road updates having run. The
// split-collision values are shared members in which -1 means inactive, while zero or more takes
// priority over the road network.
bool IAmSkilledEnoughToDriveWithoutAssist = false;

using namespace Handling;

namespace {

constexpr int kHighAssistOption = 5031;
constexpr unsigned int kRaceFilteredSegment = 0x08000000;
using VehicleCommon::kTwoPi;

// The table follows the numeric order of the driver classes, so a class added among them needs its
// name at the same index.
const char* DriverClassName(int driver)
{
    static const char* const kNames[] = {"Human", "Traffic", "Cop",   "Racer", "None",
                                         "Nis",   "Remote",  "Remote Racer", "Ghost", "Scripted"};
    return driver >= 0 && driver < 10 ? kNames[driver] : "UNKNOWN!";
}

// The tangent of an angle in degrees, taken as a 16-bit angle as the road maths does.
float TanDegrees16(float degrees)
{
    // The cast drops the fraction, leaving steps of 360/65536 degrees: 45 degrees becomes 8192,
    // whose tangent is 1.
    const int angle = static_cast<int>(degrees * 65536.0f / 360.0f);
    return std::tan(static_cast<float>(angle) * kTwoPi / 65536.0f);
}

}  // namespace

// Skipped while mEvenFrame is set, so the recorded averages keep their last values then. They also
// stay as they were when no valid road is found, though the track vectors are zeroed.
void Suspension::UpdateRoadNavInfo(const State& state)
{
    if (mEvenFrame) return;
    IVehicle* vehicle = GetVehicle();
    const int driver = vehicle != nullptr ? vehicle->GetDriverClass() : DRIVER_NONE;
    // Police cars without spinout settings do without road information altogether.
    if (driver == DRIVER_COP && mSpinoutSettings == nullptr) return;

    const bool player = IsPlayerCar();
    if (player) {
        const IPlayer* p = GetIOwner()->GetPlayer();
        int option = 0;
        const bool known = p != nullptr && gTheDALManager.GetInt(kHighAssistOption, option, p->GetSettingsIndex());
        // High assist needs a player, a readable option that is switched on, and the override flag
        // left off. It is settled before the split-collision update, which reads it to choose a
        // surface's strength.
        mEnableHighAssist = known && option != 0 && !IAmSkilledEnoughToDriveWithoutAssist;
    }

    UpdateSplitCollisionAvoidance(state);
    const UMath::Vector3 zero{0.0f, 0.0f, 0.0f};
    // Cleared before the search, so an invalid road leaves zeros and not the last road's values.
    mTrackCenterPosition = mTrackDirection = mCarPosition = mCarDirection = mTrackCenterDirection = zero;

    const UMath::Vector3 position = Row(state.matrix.v3);
    const UMath::Vector3 forward = Row(state.matrix.v2);
    UMath::Vector3 point = position;
    UMath::Vector3 direction = forward;
    mRoadNav.bDecisionFilter = false;
    // The look-ahead is at least 5 metres: 10 m/s gives 5 and 30 m/s gives 9.9. Half steering
    // turns the search direction by 5 + 12.5 = 17.5 degrees, which favours the branch the driver
    // is steering for. In a drift the nose and the travel part ways, so the car's own position and
    // heading are used.
    if (player && !IsPowersliding()) {
        // Look ahead along the travel, turned towards the steering.
        point = Sum(position, Scaled(Unit(state.linear_vel), VU0_floatmax(5.0f, 0.33f * state.speed)));
        direction = RotateVectorYaw(forward, UMath::Signum(state.raw_steer_input) *
                                                 (0.087265f + 0.436325f * std::fabs(state.raw_steer_input)));
    }
    mRoadNav.InitAtPoint(point, direction, true, 1.0f, mMustIncludeRoadFlags,
                         mExcludeRoadFlags | kRaceFilteredSegment, 32.0f);
    if (!mRoadNav.IsValid()) {
        if (driver != DRIVER_COP) {
            char text[64];
            std::snprintf(text, sizeof(text), "CRITICAL! INVALID ROAD NAV! car class=%s\n", DriverClassName(driver));
            SetPhysicsError(text, 1.0f);
        }
        return;
    }
    UpdateRoadFlags();

    // Zero counts as active here: the tag's position and direction are still used, though the pull
    // itself is nil.
    if (mSplitCollisionTrackDirAssist >= 0.0f || mSplitCollisionTrackCenterDirAssist >= 0.0f) {
        mTrackCenterPosition = mSplitCollisionPos;
        mTrackDirection = mSplitCollisionDir;
    } else {
        mTrackCenterPosition = Sum(mRoadNav.fPosition, mTrackCenterPositionOffset);
        mTrackDirection = Unit(mRoadNav.fForwardVector);
        // A drift may swing the car round; keep following the same way along the road.
        if (IsPowersliding() && Dot(mTrackDirection, mLastTrackDirection) < -0.5f)
            mTrackDirection = Scaled(mTrackDirection, -1.0f);
    }
    // Saved after the possible flip, so the next update compares with the way being followed. A
    // dot product below -0.5 means the two directions are more than 120 degrees apart.
    mLastTrackDirection = mTrackDirection;
    const UVector3 trackDir(mTrackDirection);
    mRightSideOfTrack = trackDir.GetAngleXZ(Diff(position, mTrackCenterPosition)) >= 0.0f;

    // Without a valid controller the factors stay at 1 and the surface values count in full.
    float c1 = 1.0f, c2 = 1.0f, c3 = 1.0f;
    if (mCurrentController.IsValid()) {
        const unsigned int tier = static_cast<unsigned int>(TierIndex());
        c1 = mCurrentController.ASSIST_TRACK_DIR_PERC_CTRL(tier) / 100.0f;
        c2 = mCurrentController.ASSIST_TRACK_CENTER_DIR_PERC_CTRL(tier) / 100.0f;
        c3 = mCurrentController.ASSIST_TRACK_CENTER_DIR_APM_CTRL(tier) / 100.0f;
    }
    const SimSurface& s0 = GetWheelRoadSurface(0, true);
    const SimSurface& s1 = GetWheelRoadSurface(1, true);
    const unsigned int high = mEnableHighAssist ? 1 : 0;
    // The first value of zero or more wins: the traction mode's, then the split collision's.
    // Otherwise wheels 0 and 1 are averaged and scaled by the controller: 0.3 and 0.5 with a
    // factor of 0.8 give 0.32.
    const float dirPerc = mTractionModeVars[2] >= 0.0f              ? mTractionModeVars[2]
                          : mSplitCollisionTrackDirAssist >= 0.0f ? mSplitCollisionTrackDirAssist
                          : 0.5f * c1 * (s1.ASSIST_TRACK_DIR_PERC(high) + s0.ASSIST_TRACK_DIR_PERC(high));
    const float centrePerc =
        mTractionModeVars[3] >= 0.0f              ? mTractionModeVars[3]
        : mSplitCollisionTrackCenterDirAssist >= 0.0f ? mSplitCollisionTrackCenterDirAssist
        : 0.5f * c2 * (s1.ASSIST_TRACK_CENTER_DIR_PERC(high) + s0.ASSIST_TRACK_CENTER_DIR_PERC(high));
    // The split collision has no say here, so this one falls straight from the traction mode to
    // the surfaces.
    const float apm = mTractionModeVars[4] >= 0.0f
                          ? mTractionModeVars[4]
                          : 0.5f * c3 * (s1.ASSIST_TRACK_CENTER_DIR_APM(high) + s0.ASSIST_TRACK_CENTER_DIR_APM(high));
    const float now = Sim::GetTime();
    mSurfaceTrackDirAssist.Record(dirPerc, now);
    mSurfaceTrackCenterDirAssist.Record(centrePerc, now);
    mSurfaceTrackCenterDirAssistAPM.Record(apm, now);

    // Aim at a point on the centre line: the farther off it, the more directly.
    const float dist = LengthXZ(Diff(mTrackCenterPosition, position));
    // The angle in degrees grows with distance from the centre line and stops at 89, short of
    // where the tangent runs away. At 4 degrees per metre, 5 metres off gives 20 degrees and an
    // aim point 13.7 metres ahead; 10 metres off gives 40 degrees and 11.9 metres.
    const float angle = UMath::Clamp(dist * mSurfaceTrackCenterDirAssistAPM.fAverage, -89.0f, 89.0f);
    const float ahead = UMath::Clamp(dist / TanDegrees16(angle), -10000.0f, 10000.0f);
    const UMath::Vector3 aim = Sum(mTrackCenterPosition, Scaled(mTrackDirection, ahead));
    mCarPosition = position;
    mCarDirection = forward;
    mTrackCenterDirection = Unit(Diff(aim, position));

    const UVector3 carDir(forward);
    // These angles are signed and in radians, measured from the car's heading, which lets
    // DoComputeAssist mix them with the steering directly.
    mTrackCarDirAngle.Record(carDir.GetAngleXZ(mTrackDirection), now);
    mTrackCarDirAngleVerySmooth.Record(carDir.GetAngleXZ(mTrackDirection), now);
    mTrackCenterDirAngle.Record(carDir.GetAngleXZ(mTrackCenterDirection), now);
    mGForces = state.gforce;
}

void Suspension::UpdateSplitCollisionAvoidance(const State& state)
{
    if (!IsPlayerCar()) return;
    // A car without a transmission counts as not reversing.
    const bool allow = (mTransmission == nullptr || mTransmission->GetGear() != G_REVERSE) && !IsWrongWay();
    const bool rolling = IsRollingOnSplitCollisionSurface(allow);
    // The tag is looked up only on the step the car gets onto the surface; its position and
    // direction are then held until the car rolls off.
    if (rolling && !mWasRollingOnSplitCollisionSurface) {
        const GCurveTagManager* tags = GCurveTagManager::fObj;
        const UMath::Vector3 position = Row(state.matrix.v3);
        if (tags != nullptr && tags->GetNearSplitCollisionAvoidTag(position, mSplitCollisionPos, mSplitCollisionDir)) {
            // Fade the pull in from a standstill up to 20 mph.
            const float fade = UMath::Ramp(state.speed, 0.0f, 8.9406f);
            mSplitCollisionTrackDirAssist *= fade;
            mSplitCollisionTrackCenterDirAssist *= fade;
        }
    } else if (!rolling) {
        mSplitCollisionPos = mSplitCollisionDir = UMath::Vector3{0.0f, 0.0f, 0.0f};
    }
    mWasRollingOnSplitCollisionSurface = IsRollingOnSplitCollisionSurface(allow);
}

// Answers whether a wheel is on the split-collision surface, and as a side effect rewrites both
// split assist strengths on each call. The lowest-numbered wheel on that surface decides, and the
// search ends there.
bool Suspension::IsRollingOnSplitCollisionSurface(bool allow)
{
    const SimSurface split(SimSurface::Lookup(UCrc32("asphalt_assist_splitcollision")));
    const SimSurface asphalt(SimSurface::Lookup(UCrc32("asphalt")));
    const SimSurface* wheels[4];
    for (unsigned int i = 0; i < 4; ++i) wheels[i] = &GetWheelRoadSurface(i, false);

    mSplitCollisionTrackDirAssist = mSplitCollisionTrackCenterDirAssist = -1.0f;
    for (unsigned int lead = 0; lead < 4; ++lead) {
        if (!wheels[lead]->IsTypeOf(split)) continue;
        bool others = allow;
        // The pull needs the other three wheels on the same surface or on asphalt. With one on
        // grass, or with allow false, the strengths become 0 and not -1, so the result is still
        // true.
        for (unsigned int i = 0; i < 4 && others; ++i)
            if (i != lead) others = wheels[i]->IsTypeOf(split) || wheels[i]->IsTypeOf(asphalt);
        const unsigned int high = mEnableHighAssist ? 1 : 0;
        mSplitCollisionTrackDirAssist = others ? wheels[lead]->ASSIST_TRACK_DIR_PERC(high) : 0.0f;
        mSplitCollisionTrackCenterDirAssist = others ? wheels[lead]->ASSIST_TRACK_CENTER_DIR_PERC(high) : 0.0f;
        break;
    }
    return mSplitCollisionTrackDirAssist >= 0.0f || mSplitCollisionTrackCenterDirAssist >= 0.0f;
}

// Adjusts the steering in place. With a scale of 0 it comes out unchanged, which is how reverse,
// the wrong way and drag races turn the help off. In traction modes other than normal the scale
// stays at 1, with no fade by speed or angle.
void Suspension::DoComputeAssist(const State& state, float& steering)
{
    if (Tweak_DisableAssist) return;
    mSurfaceTrackDirAssistMult = mSurfaceTrackCenterDirAssistMult = 1.0f;
    float scale = 1.0f;
    if (state.gear == G_REVERSE || IsWrongWay()) {
        scale = 0.0f;
    } else if (mTractionMode == eTractionModeNormal) {
        const unsigned int high = mEnableHighAssist ? 1 : 0;
        const bool angleBased =
            GetWheelRoadSurface(1, true).ASSIST_ANGLE_BASED(high) || GetWheelRoadSurface(0, true).ASSIST_ANGLE_BASED(high);
        const float a = mTrackCarDirAngle.fAverage;
        if (!mEnableHighAssist) {
            // Fades in from 5 to 45 degrees off the track's direction: 25 degrees gives half.
            if (angleBased) scale *= UMath::Ramp(std::fabs(a), 0.087265f, 0.785385f);
            // Already turned back towards the centre line: leave the driver to it.
            if ((mRightSideOfTrack && a >= 0.0f) || (!mRightSideOfTrack && a <= 0.0f)) scale = 0.0f;
        } else if (angleBased) {
            // High assist keeps 30 percent even when the car is nearly aligned, and reaches full
            // strength at about 33 degrees.
            scale *= 0.3f + 0.7f * UMath::Ramp(std::fabs(a), 0.087265f, 0.581761f);
        }
        // No help below 30 mph and full help from 60 mph; 45 mph gives half.
        scale *= UMath::Ramp(state.speed, 13.4109f, 26.8218f);
    }
    if (GRaceStatus::IsDragRace()) scale = 0.0f;

    mSurfaceTrackDirAssistMult = mSurfaceTrackCenterDirAssistMult = scale;
    const float w1 = scale * mSurfaceTrackDirAssist.fAverage;
    const float w2 = scale * mSurfaceTrackCenterDirAssist.fAverage;
    // A weighted mix whose weights add up to 1. Steering 0.2 with weights 0.3 and 0.1 and angles
    // 0.1 and 0.05 gives 0.12 + 0.03 + 0.005 = 0.155.
    steering = steering * (1.0f - w1 - w2) + w1 * mTrackCarDirAngle.fAverage + w2 * mTrackCenterDirAngle.fAverage;
}
