// Camera shakes: the shakers of the four local players, started by hits and
// hard accelerations and applied to the view as a small rotation.
#include "camera/CameraShake.h"

#include <cmath>

#include "core/CallLog.h"
#include "core/Korb.hpp"
#include "core/math/bAngle.h"
#include "main/TimeManager.h"
#include "render/eMath.h"
#include "sim/Sim.h"

namespace {
// Runs one shaker per local player through a shared decay envelope and turns its output into a
// view rotation. MaybeCameraShake or ForceCameraShake starts a shaker, UpdateCameraShakers moves
// its clock on, and ApplyCameraShake reads it through GetShake. A null pAmplitude marks a shaker
// as idle. Reading changes state: each GetValue call records a sample into the smoothing average,
// whether or not the shake uses it.
sEnvelopePoint ShakeAmplitudePoints[5] = {{0.0f, 1.0f}, {0.1f, 0.7f}, {0.3f, 0.5f}, {0.5f, 0.4f}, {1.0f, 0.0f}};
// Angle units per unit of shake about x, y and z.
const bVector3 vShakeRotation(-1200.0f, 2000.0f, 0.0f);
// Sideways and lengthwise accelerations count less than vertical ones.
const bVector3 vShakeAccelBias(0.7f, 0.7f, 1.0f);
// Acceleration floor and ceiling, amplitude at both, duration at both.
const float fShakeIntensityCoeffs[6] = {90.0f, 600.0f, 0.04f, 0.1f, 0.3f, 0.7f};

void CheckPlayer(int nPlayer)
{
    bAssertMsg(nPlayer >= 0, "nPlayer >= 0");
    bAssertMsg(nPlayer < MAX_NUM_PLAYERS, "nPlayer < MAX_NUM_PLAYERS");
}
}  // namespace

const float kDefaultShakeFrequency = 11.74265f;
tEnvelope ShakeAmplitudeEnvelope = {ShakeAmplitudePoints, 5};
tShaker CameraShakers[MAX_NUM_PLAYERS];

// Index of the last point at or before t, or 0 if t comes before the first. Relies on the points
// being sorted by time.
int tEnvelope::GetIndex(float t) const
{
    int n = 0;
    while (n < nPoints && pPoints[n].fTime <= t) ++n;
    return n > 0 ? n - 1 : 0;
}

bool tEnvelope::OutOfRange(float t) const
{
    // The end time itself is outside, so a shake stops on reaching 1.0.
    return t < pPoints[0].fTime || t >= pPoints[nPoints - 1].fTime;
}

float tEnvelope::GetSlope(int i) const
{
    if (i < 0 || i > nPoints - 2) return 0.0f;
    return (pPoints[i + 1].fValue - pPoints[i].fValue) / (pPoints[i + 1].fTime - pPoints[i].fTime);
}

float tEnvelope::GetValue(float t) const
{
    if (OutOfRange(t)) return 0.0f;
    const int i = GetIndex(t);
    // At t = 0.2 in the shake envelope, i is 1 and the slope -1, giving 0.7 - 0.1 = 0.6.
    return pPoints[i].fValue + GetSlope(i) * (t - pPoints[i].fTime);
}

tShaker::tShaker() : pAmplitudeSmooth(0.02f, 60.0f) { Reset(); }

void tShaker::Reset()
{
    vShake = bVector3(0.0f, 0.0f, 0.0f);
    pAmplitude = nullptr;
    fTime = 0.0f;
    // Non-zero because Update divides by it.
    fDuration = 1.0f;
    fFrequency = kDefaultShakeFrequency;
    fDoSmoothing = false;
    pAmplitudeSmooth.Reset(0.0f);
}

void tShaker::StartShaking(bVector3* v, float duration, float frequency, bool smoothing)
{
    bNeg(&vShake, v);
    pAmplitude = &ShakeAmplitudeEnvelope;
    fTime = 0.0f;
    fDuration = duration;
    fFrequency = frequency;
    fDoSmoothing = smoothing;
}

void tShaker::Update(float dt)
{
    if (pAmplitude == nullptr) return;
    // Time runs as a fraction of the duration: at 60 updates a second a shake of 0.6 s advances by
    // about 0.028 each time and ends after about 36.
    fTime += dt / fDuration;
    if (pAmplitude->OutOfRange(fTime)) pAmplitude = nullptr;
}

float tShaker::GetAmplitude() const { return pAmplitude != nullptr ? pAmplitude->GetValue(fTime) : 0.0f; }

void tShaker::GetValue(bVector3* out)
{
    // A square wave: on during even half-waves, off during odd ones.
    float level = 0.0f;
    // The wave counts against that fraction, so at the default frequency a shake of any duration
    // has six on pulses, each about 0.085 of its length.
    if (pAmplitude != nullptr && static_cast<int>(fTime * fFrequency) % 2 == 0) level = pAmplitude->GetValue(fTime);
    pAmplitudeSmooth.Record(level, TimeManager::WorldTimer.GetSeconds());
    bScale(out, &vShake, fDoSmoothing ? pAmplitudeSmooth.fAverage : level);
}

void UpdateCameraShakers(float dt)
{
    for (tShaker& shaker : CameraShakers) shaker.Update(dt);
}

void ResetCameraShakers()
{
    CallLog::Record("ResetCameraShakers");
    for (tShaker& shaker : CameraShakers) shaker.Reset();
}

void GetShake(int player, bVector3* out)
{
    CheckPlayer(player);
    CameraShakers[player].GetValue(out);
}

void ForceCameraShake(int player, bVector3* v, float duration, float frequency, float smoothing)
{
    CheckPlayer(player);
    if (frequency == 0.0f) frequency = kDefaultShakeFrequency;
    CameraShakers[player].StartShaking(v, duration, frequency, smoothing != 0.0f);
}

void ForceCameraShake(int player, bVector3* v) { ForceCameraShake(player, v, 0.6f, kDefaultShakeFrequency, 0.0f); }

void MaybeCameraShake(int player, bVector3* accel, float)
{
    CheckPlayer(player);
    // Only NaN fails this, since a square is never negative.
    if (!(accel->x * accel->x >= 0.0f)) {
        bReleasePrintf("MaybeCameraShake: BAD pAccel (NAN)!\n");
    }
    bVector3 a;
    bScale(&a, accel, &vShakeAccelBias);
    float m = std::sqrt(a.x * a.x + a.y * a.y + a.z * a.z);
    // A NaN acceleration fails this test too and starts nothing.
    if (!(m >= fShakeIntensityCoeffs[0])) return;
    // Beyond the ceiling a stronger hit adds nothing. Halfway, at 345, t is 0.5, the amplitude
    // 0.07 and the duration 0.5.
    if (m > fShakeIntensityCoeffs[1]) m = fShakeIntensityCoeffs[1];
    const float t = (m - fShakeIntensityCoeffs[0]) / (fShakeIntensityCoeffs[1] - fShakeIntensityCoeffs[0]);
    const float amplitude = fShakeIntensityCoeffs[2] + t * (fShakeIntensityCoeffs[3] - fShakeIntensityCoeffs[2]);
    tShaker& shaker = CameraShakers[player];
    if (amplitude <= shaker.GetAmplitude()) return;  // a stronger shake keeps running
    const float duration = fShakeIntensityCoeffs[4] + t * (fShakeIntensityCoeffs[5] - fShakeIntensityCoeffs[4]);
    // The vector keeps its direction, and its length becomes the peak strength that the envelope
    // scales down.
    bNormalize(&a, &a, amplitude);
    shaker.StartShaking(&a, duration, kDefaultShakeFrequency, false);
}

// Negative values go through int first so that they wrap: -120 becomes 65416, the same angle
// within a turn of 65536.
static unsigned short ShakeAngle(float units) { return static_cast<unsigned short>(static_cast<int>(units)); }

void ApplyCameraShake(int view, bMatrix4* m)
{
    // Views count from 1 here, shakers from 0. The negated comparison also turns away a NaN speed.
    if (!(Sim::GetSpeed() >= 1.0f) || view < 1 || view > MAX_NUM_PLAYERS) return;
    bVector3 s;
    GetShake(view - 1, &s);
    // The shake direction in view space.
    bVector4 v(s.x, s.y, s.z, 0.0f);
    eMulVector(&v, m, &v);
    bMatrix4 r;
    eIdentity(&r);
    eRotateX(&r, &r, ShakeAngle(vShakeRotation.x * (v.y + v.z)));
    // With v.x at 0.1 this is 200 units, about 1.1 degrees.
    eRotateY(&r, &r, ShakeAngle(vShakeRotation.y * v.x));
    eRotateZ(&r, &r, ShakeAngle(vShakeRotation.z * (v.x + v.y)));
    eMulMatrix(m, m, &r);
}
