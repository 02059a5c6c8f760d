// The controllers' numeric tools: ramps, ramp chains, the clamped map, the
// random walk and the player cars near a point.
#include "sound/sfxctl/ZubSndUtil.h"

#include "audio/mixer/ZYLMixShape.h"
#include "core/Korb.hpp"
#include "core/random/bRandom.h"
#include "sound/SndCamera.h"
#include "sound/ZubCarStates.h"
#include "sound/ZubSound.h"
#include "sound/Zub_CarState.h"

// Gear 3 gives 3; gears outside 1 to 5 take the nearer end, so gear 0 gives 1 and gear 7 gives 5.
Slope RedLineDelayPerGear(1.0f, 5.0f, 1.0f, 5.0f);
const float gWheelLoadThreshold[2] = {4000.0f, 10000.0f};
// A load of 7000 lies halfway between the thresholds and gives 511.5.
Slope g_WheelLoadSlope(0.0f, 1023.0f, gWheelLoadThreshold[0], gWheelLoadThreshold[1]);

namespace {

constexpr float kMinRampSeconds = 0.01f;
constexpr float kMinSlopeSpan = 0.000001f;

// Zero and negative lengths are replaced because CurveValue divides by the length. A positive
// length is kept even when it is shorter than kMinRampSeconds: 1 ms stays 0.001 s.
float RampSeconds(float ms)
{
    const float seconds = ms / 1000.0f;
    return seconds <= 0.0f ? kMinRampSeconds : seconds;
}

// The curve's value after `elapsed` of `length` seconds from s to f.
float CurveValue(eCURVETYPE curve, float elapsed, float length, float s, float f)
{
    // t is not clamped here, so callers keep elapsed within length. Halfway from 0 to 100,
    // PARABOLIC gives 25 and INV_PARABOLIC gives 75.
    const float t = elapsed / length;
    switch (curve) {
    case PARABOLIC: return s + (f - s) * t * t;
    case INV_PARABOLIC: return s + (f - s) * (1.0f - (t - 1.0f) * (t - 1.0f));
    case EQ_PWR_SQ: {
        int i = static_cast<int>(32767.0f * elapsed / length);
        i = i < 0 ? 0 : (i > 32767 ? 32767 : i);
        const int q = ZYLMixShape::GetCurveOutput(SHAPE_UP_EQPWR_SQ, i, false);
        return s + (f - s) * static_cast<float>(q) / 32767.0f;
    }
    case LINEAR:
    case SINUSOID:
    case POWER:
    default: return s + (f - s) * t;
    }
}

// The sound system's own sequence; a seed of the unit's when there is no sound system.
float SoundRandom(float range)
{
    // Static, so the fallback sequence carries on from call to call instead of restarting.
    static unsigned int sSeed = 0;
    return g_pZubSound != nullptr ? g_pZubSound->Random(range) : bRandom(range, &sSeed);
}

const Zub_CarState* PlayerCar(int player)
{
    const ZubTunerCar* state = SndCamera::m_PLayerCars[player];
    return state != nullptr ? state->m_pCar : nullptr;
}

}  // namespace

// ---- cInterpLine

void cInterpLine::Initialize(float start, float finish, float lengthMs, eCURVETYPE curve)
{
    Length = RampSeconds(lengthMs);
    Start = start;
    Finish = finish;
    CurveTypes = curve;
    CurValue = start;
    ElapsedTime = 0.0f;
    bComplete = false;
}

void cInterpLine::Update(float dt)
{
    if (bComplete) return;
    if (Length == 0.0f) bAssertFail("Length", "ZubSndUtil", 279);
    ElapsedTime += dt;
    // A frame that lands exactly on Length still evaluates the curve at t = 1; the line completes
    // on a later update.
    if (ElapsedTime > Length) {
        CurValue = Finish;
        bComplete = true;
    } else {
        CurValue = CurveValue(CurveTypes, ElapsedTime, Length, Start, Finish);
    }
}

// Bends a running ramp without restarting it: halfway through a linear ramp from 0 to 100, a new
// target of 200 moves the value from 50 to 100 at once.
void cInterpLine::Update(float dt, float newFinish)
{
    Finish = newFinish;
    Update(dt);
    if (bComplete) CurValue = newFinish;
}

// ---- cPathLine

void cPathLine::ClearStages()
{
    // The arrays hold six entries, one more than AddStage fills; the loop resets all six.
    for (int i = 0; i < 6; ++i) {
        Length[i] = Start[i] = Finish[i] = 0.0f;
        IsLinked[i] = false;
        CurveTypes[i] = LINEAR;
    }
    ElapsedTime = 0.0f;
    num_stages = 0;
    cur_stage = 0;
    CurValue = 0.0f;
    bComplete = false;
}

// A stage may be added after the chain has completed: clearing bComplete lets the next Update step
// on from the old last stage, carrying the time since its end into the new one.
int cPathLine::AddStage(float start, float finish, int lengthMs, eCURVETYPE curve)
{
    if (num_stages >= kMaxStages) return -1;
    const int n = num_stages;
    Length[n] = RampSeconds(static_cast<float>(lengthMs));
    Start[n] = start;
    Finish[n] = finish;
    CurveTypes[n] = curve;
    // The caller has to set a link after this call, since adding the stage clears it.
    IsLinked[n] = false;
    bComplete = false;
    if (n == 0) CurValue = start;
    return ++num_stages;
}

void cPathLine::Update(float dt)
{
    if (bComplete || num_stages == 0) return;
    const int cur = cur_stage;
    if (Length[cur] == 0.0f) bAssertFail("Length[cur_stage]", "ZubSndUtil", 129);
    ElapsedTime += dt;
    if (ElapsedTime <= Length[cur]) {
        CurValue = CurveValue(CurveTypes[cur], ElapsedTime, Length[cur], Start[cur], Finish[cur]);
        return;
    }
    // The frame that finishes a stage shows its end; the next stage starts on the frame after.
    CurValue = Finish[cur];
    if (cur < num_stages - 1) {
        // Time past the end carries over, so a 0.1 s stage left at 0.11 s starts the next one at
        // 0.01 s. One call advances at most one stage.
        ElapsedTime -= Length[cur];
        cur_stage = cur + 1;
        // A linked stage drops its own Start and continues from where the previous stage ended.
        if (IsLinked[cur + 1]) Start[cur + 1] = Finish[cur];
    } else {
        bComplete = true;
    }
}

// ---- Slope

void Slope::Initialize(float min, float max, float start, float finish)
{
    Min = min;
    Max = max;
    Start = start;
    const float span = finish - start;
    // An empty input range would divide by zero.
    Finish = (span < 0.0f ? -span : span) < kMinSlopeSpan ? finish + kMinSlopeSpan : finish;
    LastInput = 0.0f;
    LastOutput = Min;
}

float Slope::GetValue(float x)
{
    LastInput = x;
    Regenerate();
    return LastOutput;
}

void Slope::Regenerate()
{
    // Finish may lie below Start: with Start 10, Finish 0 and outputs 0 to 1, an input of 2.5
    // gives 0.75.
    float t = (LastInput - Start) / (Finish - Start);
    t = t < 0.0f ? 0.0f : (t > 1.0f ? 1.0f : t);
    LastOutput = Min + t * (Max - Min);
    bNeedsRegenerate = false;
}

// ---- Jitterer

void Jitterer::Reset(float mid, float range, float maxDelta)
{
    mMidPoint = mid;
    mRange = range;
    mMaxDelta = maxDelta;
    mCurrentDelta = 0.0f;
    mCurrentPos = mid;
    mMultiplier = 1.0f;
}

void Jitterer::Update()
{
    const float r = SoundRandom(2.0f);
    mCurrentDelta += (r - 1.0f) * mMaxDelta;
    mCurrentDelta = mCurrentDelta > mMaxDelta ? mMaxDelta : (mCurrentDelta < -mMaxDelta ? -mMaxDelta : mCurrentDelta);
    const float high = mMidPoint + mRange, low = mMidPoint - mRange;
    float p = mCurrentPos + mCurrentDelta;
    if (p > high) {
        // The walk bounces off its bounds: with a high of 10, position 9 and delta 3 reach 12,
        // which folds back to 8 and turns the delta to -3.
        p = high - (p - high);
        mCurrentDelta = -mCurrentDelta;
    } else if (p < low) {
        p = low + (low - p);
        mCurrentDelta = -mCurrentDelta;
    }
    // A step wider than the whole range can fold past the opposite bound, so the position is
    // clamped once more.
    mCurrentPos = p > high ? high : (p < low ? low : p);
}

float Jitterer::GetValue() const
{
    // The multiplier scales the distance from the midpoint, not the value: midpoint 100, position
    // 104 and multiplier 2 give 108. The clamp keeps a large multiplier within the range.
    const float v = mMidPoint + mMultiplier * (mCurrentPos - mMidPoint);
    const float high = mMidPoint + mRange, low = mMidPoint - mRange;
    return v > high ? high : (v < low ? low : v);
}

// ---- the player cars near a point

float DistSqrdBetween(const bVector3* a, const bVector3* b) { return bSquaredDistBetween(a, b); }

bool IsCarInRadius(const Zub_CarState* car, const bVector3* pos, float r)
{
    if (car == nullptr) return false;
    const float dx = car->mMatrix.v3.x - pos->x, dy = car->mMatrix.v3.y - pos->y, dz = car->mMatrix.v3.z - pos->z;
    const auto outside = [r](float d) { return (d < 0.0f ? -d : d) > r; };
    // A negative r fails here, although its square would pass the test below. Offsets of 4, 4 and
    // 0 pass for r = 5 but fail the sphere, 32 against 25.
    if (outside(dx) || outside(dy) || outside(dz)) return false;
    return dx * dx + dy * dy + dz * dz < r * r;
}

// With no players, index is left untouched. The result can also be null when the nearest player
// has no car; the other player's car is not tried instead.
Zub_CarState* GetClosestPlayerCar(const bVector3* pos, bool useCamera, int& index)
{
    if (SndCamera::NumPlayers <= 0) return nullptr;
    int best = 0;
    if (SndCamera::NumPlayers > 1) {
        const bVector3* points = useCamera ? SndCamera::m_CurCamPos : SndCamera::m_v3WorldCarPos;
        const float d0 = DistSqrdBetween(&points[0], pos), d1 = DistSqrdBetween(&points[1], pos);
        if (d1 >= 0.0f && d1 < d0) best = 1;
    }
    index = best;
    return const_cast<Zub_CarState*>(PlayerCar(best));
}

Zub_CarState* GetClosestPlayerCar(const bVector3* pos)
{
    int index = 0;
    return GetClosestPlayerCar(pos, false, index);
}

// Takes the first match in player order, not the nearest, and skips players without a car.
ZubTunerCar* GetPlayerCarInRadius(bVector3& pos, float r)
{
    for (int i = 0; i < SndCamera::NumPlayers && i < SndCamera::kMaxPlayers; ++i)
        if (PlayerCar(i) != nullptr && DistSqrdBetween(&SndCamera::m_v3WorldCarPos[i], &pos) < r * r)
            return SndCamera::m_PLayerCars[i];
    return nullptr;
}
