// The camera's hand-held noise: three positional and three rotational layers
// of smooth pseudo-random motion, scaled to the field of view.
#include <cmath>

#include "camera/Camera.h"
#include "core/Korb.hpp"
#include "core/math/bAngle.h"
#include "render/eMath.h"

namespace {
// Noise is tuned to look right at 60 degrees.
const unsigned short aBaselineFovNoise = bDegToAng(60.0f);
// The amplitudes add up to 1.75, which bounds Noise2.
const float Noise2_Amplitude[3] = {1.0f, 0.5f, 0.25f};
const float Noise2_Frequency[3] = {1.0f, 3.2f, 11.17f};
// Layer 2 follows its noise through a running average.
constexpr float kNoise2Smoothing = 0.95f;

void CheckId(int id)
{
    bAssertMsg(id >= 0 && id < MAX_CAMERA_NOISE_NUM, "id >=0 && id < MAX_CAMERA_NOISE_NUM");
}
}  // namespace

// Hashes an integer to a value from -1 to 1; the same n gives the same result, so the noise needs
// no stored state. For n = 0, v is 1376312589 and the result about -0.28.
float NoiseBase(int n)
{
    // 32-bit wrap-around, done unsigned so it is defined.
    const unsigned int m = (static_cast<unsigned int>(n) << 13) ^ static_cast<unsigned int>(n);
    const unsigned int v = (m * (m * m * 15731u + 789221u) + 1376312589u) & 0x7fffffffu;
    return 1.0f - static_cast<float>(static_cast<double>(v) / 1073741824.0);
}

float NoiseInterpolated(float x)
{
    // floor rather than a plain cast, so the fraction stays in 0 to 1 for negative x too: -0.25
    // gives f = -1 and fraction 0.75.
    const float f = std::floor(x);
    const int i = static_cast<int>(f);
    const float a = NoiseBase(i);
    return a + (NoiseBase(i + 1) - a) * (x - f);
}

// Each octave has twice the frequency and half the weight of the one before, so the sum stays
// within about 1.97. At x = 0 all six sample the same point and the result is about -0.55, not
// zero.
float Noise(float x)
{
    float sum = 0.0f;
    float f = 1.0f;
    float a = 1.0f;
    for (int octave = 0; octave < 6; ++octave) {
        sum += a * NoiseInterpolated(x * f);
        f *= 2.0f;
        a *= 0.5f;
    }
    return sum;
}

float Noise2(float x)
{
    float sum = 0.0f;
    for (int k = 0; k < 3; ++k) sum += Noise2_Amplitude[k] * NoiseInterpolated(x * Noise2_Frequency[k]);
    return sum;
}

// Zero amplitude silences a layer whatever its frequency. The running values are cleared as well,
// or layer 2 would resume from its old average.
void Camera::ResetNoise()
{
    for (int i = 0; i < MAX_CAMERA_NOISE_NUM; ++i) {
        CurrentKey.PosNoise[i] = WaveData3{bVector3(1.0f, 1.0f, 1.0f), bVector3(0.0f, 0.0f, 0.0f)};
        CurrentKey.RotNoise[i] = CurrentKey.PosNoise[i];
    }
    CurrentKey.PosNoise2Value = bVector3(0.0f, 0.0f, 0.0f);
    CurrentKey.RotNoise2Value = bVector3(0.0f, 0.0f, 0.0f);
}

// A preset holds position x, position y, rotation x, rotation y; the third axis stays still.
void Camera::SetNoiseFrequency(int id, bVector4& v)
{
    CheckId(id);
    CurrentKey.PosNoise[id].frequency = bVector3(v.x, v.y, 1.0f);
    CurrentKey.RotNoise[id].frequency = bVector3(v.z, v.w, 1.0f);
}

void Camera::SetNoiseAmplitude(int id, bVector4& v)
{
    CheckId(id);
    CurrentKey.PosNoise[id].amplitude = bVector3(v.x, v.y, 0.0f);
    CurrentKey.RotNoise[id].amplitude = bVector3(v.z, v.w, 0.0f);
}

// Replaces the whole layer, including the third axis that the preset setters keep still.
void Camera::SetPosNoise(int id, WaveData3& w)
{
    CheckId(id);
    CurrentKey.PosNoise[id] = w;
}

void Camera::SetRotNoise(int id, WaveData3& w)
{
    CheckId(id);
    CurrentKey.RotNoise[id] = w;
}

// The sum of the three layers at this time; layer 2 runs through its average.
static bVector3 SumLayers(const WaveData3* layers, bVector3* noise2Value, float time)
{
    bVector3 sum(0.0f, 0.0f, 0.0f);
    for (int k = 0; k < MAX_CAMERA_NOISE_NUM; ++k) {
        const bVector3 a(layers[k].frequency.x * time, layers[k].frequency.y * time, layers[k].frequency.z * time);
        bVector3 n;
        if (k < 2) {
            n = bVector3(Noise(a.x), Noise(a.y), Noise(a.z));
        } else {
            // Each call moves the average 5% of the way to the new sample: a steady 1 gives 0.05,
            // then 0.0975. The response therefore depends on how often this runs, not on elapsed
            // time.
            const float keep = kNoise2Smoothing;
            const float take = 1.0f - kNoise2Smoothing;
            *noise2Value =
                bVector3(noise2Value->x * keep + Noise2(a.x) * take, noise2Value->y * keep + Noise2(a.y) * take,
                         noise2Value->z * keep + Noise2(a.z) * take);
            n = *noise2Value;
        }
        sum.x += n.x * layers[k].amplitude.x;
        sum.y += n.y * layers[k].amplitude.y;
        sum.z += n.z * layers[k].amplitude.z;
    }
    return sum;
}

static unsigned short DegreesToAngle(float degrees)
{
    // Goes through int so that negative angles wrap: -90 degrees gives -16384, stored as 49152.
    return static_cast<unsigned short>(static_cast<int>(65536.0f * degrees) / 360);
}

void Camera::ApplyNoise(bMatrix4* m, float time, float intensity)
{
    bVector3 pos = SumLayers(CurrentKey.PosNoise, &CurrentKey.PosNoise2Value, time);
    bVector3 rot = SumLayers(CurrentKey.RotNoise, &CurrentKey.RotNoise2Value, time);
    bScale(&pos, &pos, intensity);
    bScale(&rot, &rot, intensity);

    bMatrix4 n;
    eIdentity(&n);
    n.v3 = bVector4(pos.x, pos.y, pos.z, 1.0f);
    eRotateX(&n, &n, FovRelativeAngle(DegreesToAngle(rot.x)));
    eRotateY(&n, &n, FovRelativeAngle(DegreesToAngle(rot.y)));
    eRotateZ(&n, &n, FovRelativeAngle(DegreesToAngle(rot.z)));

    // Measures position noise only, after scaling by intensity.
    NoiseIntensity = std::sqrt(pos.x * pos.x + pos.y * pos.y + pos.z * pos.z);
    eMulMatrix(m, m, &n);
}

// Scales the sine of the angle by the ratio of the half-view sines, so narrower views turn less.
// At 60 degrees the angle is practically unchanged; at 30 the ratio is about 0.52, so 1 degree
// becomes about 0.52.
unsigned short Camera::FovRelativeAngle(unsigned short angle) const
{
    const unsigned short halfFov = static_cast<unsigned short>(CurrentKey.FieldOfView / 2);
    const unsigned short halfBaseline = static_cast<unsigned short>(aBaselineFovNoise / 2);
    return bASin(bSin(angle) * bSin(halfFov) / bSin(halfBaseline));
}
