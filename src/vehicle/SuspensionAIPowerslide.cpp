// AI racers' drifts: the curve zones they drift in, the choice of drift
// from the curve's odds, and the steering they hold through it.
#include <cmath>
#include <cstdio>

#include "core/Korb.hpp"
#include "core/random/bRandom.h"
#include "core/umath/UMath.h"
#include "gameplay/GArcadeStatus.h"
#include "gameplay/GCurveTagManager.h"
#include "sim/interfaces/IEngine.h"
#include "sim/interfaces/IInput.h"
#include "sim/interfaces/ISimable.h"
#include "sim/interfaces/IVehicle.h"
#include "vehicle/HandlingMath.h"
#include "vehicle/Suspension.h"

// Turns a curve tag's odds into an AI car's drift and then steers the car through it. The tag
// refresh keeps the zone state and the odds in mPowerslideInfo; a trigger leaves a skill there,
// and the next update mixes the low and high skill odds by it, draws one drift type and hands a
// request to DoPowerslide. Once hasDriftedThisCurve is set, no new choice is made until the car
// has left the zone. During the drift the steering override replaces the car's inputs, using the
// strength and ramp-up time stored by that choice.
float Tweak_AISmoothStopInputTime = 0.5f;

using namespace Handling;

namespace {

constexpr float kAIInitInput = 0.5f;

// Dividing by the bound given to bRandom turns a draw of 0x4000 into 0.25.
float Uniform01(unsigned int* seed) { return static_cast<float>(bRandom(0x10000, seed)) / 65536.0f; }

}  // namespace

// Only records the wish. UpdateAIPowerslide acts on it and clears the flag at its end, so a
// trigger counts for one update whether or not a drift came of it. The skill has to lie in 0 to 1,
// which is checked there and not here.
void Suspension::TriggerAIPowerslide(float skill, float boostBonus)
{
    mTriggerAIPowerslide = true;
    mPowerslideInfo.AIDriftSkill = skill;
    mPowerslideInfo.AIBoostBonusForDrifting = boostBonus;
}

// The speed is in metres per second, so the minimum, held in mph, is converted first. The zone and
// drifted flags are as fresh as the last UpdatePowerslideCurveTag.
bool Suspension::CanAIPowerslide(float speed)
{
    if (mEngine == nullptr) bAssertFail("mIEngine", KORB_FILE, __LINE__);
    IVehicle* vehicle = GetVehicle();
    return !IsPlayerCar() && mPowerslideInfo.curveTagInfo.isInZone && !mPowerslideInfo.hasDriftedThisCurve &&
           speed > kMpsPerMph * GetPowerSlideMinSpeed() && !IsWrongWay() && vehicle != nullptr &&
           !vehicle->GetArcadeStatus().mGatheringPickup;
}

void Suspension::UpdatePowerslideCurveTag(const State& state)
{
    if (IsPlayerCar()) return;
    GCurveTagManager::GCurveTagInfoPowerslide& tag = mPowerslideInfo.curveTagInfo;
    const int tier = mVehicleAttribs.TIER();
    // Tiers 1 to 3 become indices 0 to 2, and a tier outside that range falls back to 0.
    tag.tier = tier >= 1 && tier <= 3 ? tier - 1 : 0;
    const GCurveTagManager* tags = GCurveTagManager::fObj;
    // Read before the lookup can overwrite the flag; otherwise entering a zone could not be told
    // from staying in one.
    const bool was = tag.isInZone;
    if (tags != nullptr) {
        tags->IsInZone(Row(state.matrix.v3), eCurveTagKind_Powerslide, IsWrongWay(), &tag);
    } else {
        tag.wasInZone = was;
        tag.isInZone = false;
    }
    if (tag.isInZone && !was) mPowerslideInfo.AIBestAIShouldBeDrifting = tag.AITypeHighSkill.mNone != 1.0f;
    if (!tag.isInZone) mPowerslideInfo.hasDriftedThisCurve = false;
}

void Suspension::UpdateAIPowerslide(const State& state)
{
    PowerslideInfo& info = mPowerslideInfo;
    const Attrib::Gen::powerslide& t = info.attrib;
    bool request = false;
    if (mTriggerAIPowerslide && !info.hasDriftedThisCurve) {
        // Written as a negated range so that a NaN skill fails the check too.
        if (!(info.AIDriftSkill >= 0.0f && info.AIDriftSkill <= 1.0f))
            bAssertFail("mPowerslideInfo.AIDriftSkill >= 0.0f && mPowerslideInfo.AIDriftSkill <= 1.0f", KORB_FILE,
                        __LINE__);
        const GAIPowerslideTypeSkill& lo = info.curveTagInfo.AITypeLowSkill;
        const GAIPowerslideTypeSkill& hi = info.curveTagInfo.AITypeHighSkill;
        const float s = info.AIDriftSkill;
        // The order matters: the index found below is cast straight to the drift type, and its
        // remainder by 3 gives the difficulty.
        const float p[7] = {UMath::Lerp(lo.mEasyLeft, hi.mEasyLeft, s),   UMath::Lerp(lo.mMedLeft, hi.mMedLeft, s),
                            UMath::Lerp(lo.mHardLeft, hi.mHardLeft, s),   UMath::Lerp(lo.mEasyRight, hi.mEasyRight, s),
                            UMath::Lerp(lo.mMedRight, hi.mMedRight, s),   UMath::Lerp(lo.mHardRight, hi.mHardRight, s),
                            UMath::Lerp(lo.mNone, hi.mNone, s)};
        float sum = 0.0f;
        for (float v : p) sum += v;
        if ((sum < 0.99f || sum > 1.01f) && !(mPhysicsErrorTime > 0.0f)) {
            char text[80];
            std::snprintf(text, sizeof(text), "Sum of powerslide tag equals %8.3f, should be exactly 1.0\n",
                          static_cast<double>(sum));
            SetPhysicsError(text, 20.0f);
        }
        if (p[6] > 0.0f && !(mPhysicsErrorTime > 0.0f))
            SetPhysicsError("Powerslide tag \"None\" prob should be 0.0\n", 20.0f);

        // Walks the odds by subtraction. With 0.2, 0.3, 0.1 and so on, a draw of 0.55 becomes
        // 0.35, then 0.05, which is below 0.1, so type 2 (hard left) is taken. A draw that
        // outlasts the six drifts stays None.
        float draw = Uniform01(&mHandlingSeed);
        int type = GRace::kAIPowerslideTypeSkill_None;
        for (int k = 0; k < 6; ++k) {
            if (draw >= 0.0f && draw < p[k]) {
                type = k;
                break;
            }
            draw -= p[k];
        }
        info.AITypeSkill = static_cast<GRace::AIPowerslideTypeSkill>(type);

        // Easy, medium and hard drifts have their own input range, spread, ramp-up and downforce.
        const int level = type == GRace::kAIPowerslideTypeSkill_None ? -1 : type % 3;  // 0 easy, 1 med, 2 hard
        float mid = 0.0f, offset = 0.0f, rampup = 0.0f, downforce = 0.0f;
        if (level == 0) {
            mid = 0.5f * (t.DriftSplineLockEasyInputRange(0) + t.DriftSplineLockEasyInputRange(1));
            offset = t.AIDriftEasyInputOffset();
            rampup = t.AIDriftEasyRampupTime();
            downforce = t.AIDriftEasyDownforceMult();
        } else if (level == 1) {
            mid = 0.5f * (t.DriftSplineLockMedInputRange(0) + t.DriftSplineLockMedInputRange(1));
            offset = t.AIDriftMedInputOffset();
            rampup = t.AIDriftMedRampupTime();
            downforce = t.AIDriftMedDownforceMult();
        } else if (level == 2) {
            mid = 0.5f * (t.DriftSplineLockHardInputRange(0) + t.DriftSplineLockHardInputRange(1));
            offset = t.AIDriftHardInputOffset();
            rampup = t.AIDriftHardRampupTime();
            downforce = t.AIDriftHardDownforceMult();
        }
        // Maps the draw to -1 to 1. With a middle of 0.6, an offset of 0.2 and a spread of 0.5,
        // the input is 0.7.
        const float spread = 2.0f * Uniform01(&mHandlingSeed) - 1.0f;
        info.AIDriftInput = level < 0 ? 0.0f : UMath::Clamp(mid + spread * offset, 0.15f, 1.0f);
        // A slow start or a large angle to the track lengthens the ramp-up: the speed part shrinks
        // to nothing at the top speed of its range, while the angle part grows to its full time.
        info.AIDriftInputRampupTime =
            rampup +
            t.AIDriftRampupSpeedTime() * (1.0f - UMath::Ramp(state.speed, kMpsPerMph * t.AIDriftStartMinSpeed(),
                                                             kMpsPerMph * t.AIDriftRampupMaxSpeed())) +
            t.AIDriftRampupAngleTime() * UMath::Ramp(std::fabs(mTrackCarDirAngle.GetLastRecordedValue()), 0.0f,
                                                     kRadPerDeg * t.AIDriftRampupMaxAngle());
        info.AIDriftDownforceMult = downforce;
        // Choosing None uses up the curve as well; otherwise the next trigger would draw again in
        // the same zone.
        if (level < 0) info.hasDriftedThisCurve = true;
        else request = true;
    }
    // Runs on each update, with or without a request, so a stop or a spinout still gets through.
    // The stop flag is cleared only after it has been passed on.
    DoPowerslide(state, request, false, mIsDoingSpinout || info.stopPowerslide, false, 0.0f);
    info.stopPowerslide = false;
    mTriggerAIPowerslide = false;
}

void Suspension::DoSteeringInputOverride(State& state)
{
    IVehicle* vehicle = GetVehicle();
    if (!IsPlayerCar() && IsPowersliding()) {
        PowerslideInfo& info = mPowerslideInfo;
        state.gas_input = 1.0f;
        state.brake_input = 0.0f;
        state.ebrake_input = 0.0f;
        if (info.smoothStopRate > 0.0f)
            info.AISmoothStopInputTime = VU0_floatmin(info.AISmoothStopInputTime + state.time, Tweak_AISmoothStopInputTime);
        // The opening phase uses a fixed input; after it the chosen input grows from zero over the
        // ramp-up time.
        const float input = mTractionMode == eTractionModePowerslideInit
                                ? kAIInitInput
                                : info.AIDriftInput * UMath::Ramp(info.time, 0.0f, info.AIDriftInputRampupTime);
        // Steers against the sign of dir and fades out as the stop time grows: input 0.6, dir 1
        // and 0.25 s give -0.3, and 0.5 s gives zero.
        const float steer = -input * info.dir * UMath::Ramp(0.5f - info.AISmoothStopInputTime, 0.0f, 0.5f);
        state.steer_input = steer;
        if (mInput != nullptr) mInput->SetControlSteering(steer);
    }
    // Stands outside the AI branch, so it holds for player cars too, and comes last so that it
    // overrides the drift's steering.
    if (vehicle != nullptr && vehicle->GetBoostLaunch(false) != 0.0f) state.steer_input = 0.0f;
}
