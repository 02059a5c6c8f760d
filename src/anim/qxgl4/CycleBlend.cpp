// Cycle arithmetic of the run and turn blenders.
#include "anim/qxgl4/CycleBlend.h"

#include <cmath>

#include "core/ConsoleArith.h"

namespace QxGL4Anim {

// Folds times into a cycle, blends cycle rates and velocities, and derives the heading rotation
// between two facings, with no state of its own. FacingOfQuat reduces a rotation to a ground-plane
// pair, ComputeAlignQ turns two such pairs into a rotation, and AlignVel2D applies one to a
// velocity.
float CycleTime(float t, float lo, float hi)
{
    const float length = hi - lo;
    if (!(length > 0)) return lo;
    if (t < lo) {
        const float n = std::trunc((lo - t) / length);
        // For 0 to 10, -3 gives 7, while -10 gives the end 10, not 0.
        return hi - ((lo - t) - n * length);
    }
    if (t >= hi) {
        const float n = std::trunc((t - hi) / length);
        return lo + ((t - hi) - n * length);
    }
    return t;
}

int ComputeCycleIdx(float t, float lo, float hi)
{
    const float length = hi - lo;
    if (!(length > 0)) return 0;
    if (t < lo) return FloatToInt32Sat((lo - t) / length);
    if (t >= hi) {
        const int cycles = FloatToInt32Sat((t - hi) / length);
        return cycles < INT32_MAX ? cycles + 1 : cycles;
    }
    return 0;
}

int BlendPairIndex(float weight, int numAnims, float& pairWeight)
{
    int i = FloatToInt32Sat(weight);
    if (i < 0) i = 0;
    // The top weight belongs to the last pair: 2.0 of 3 animations gives index 1 and fraction 1.0.
    // At least two animations are needed, or the index turns negative.
    if (i >= numAnims - 1) i = numAnims - 2;
    pairWeight = weight - static_cast<float>(i);
    return i;
}

CycleRetime RetimeCycle(float weight, float c0, float c1, float oldFreq, float prevTime, float oldOffset)
{
    const float freq = weight / c1 + (1.0f - weight) / c0;
    // Between 20 and 30 frames at weight 0.5 the rate is 1/24; time 10 at an old rate of 1/20 gets
    // offset 2, since 12/24 equals 10/20.
    return {freq, (oldFreq / freq) * (prevTime + oldOffset) - prevTime};
}

void ComputeAlignQ(const float* a, const float* b, float* q)
{
    const float lengths = std::sqrt(a[0] * a[0] + a[1] * a[1]) * std::sqrt(b[0] * b[0] + b[1] * b[1]);
    // A facing without length has no direction: nothing to turn by.
    float h = lengths > 0 ? 0.5f * (1.0f + (a[0] * b[0] + a[1] * b[1]) / lengths) : 1.0f;
    // Rounding may carry the cosine a little past its range.
    h = h < 0.0f ? 0.0f : (h > 1.0f ? 1.0f : h);
    // h is the squared cosine of the half angle, so w is its root and y that of 1 - h.
    q[0] = 0.0f;
    q[1] = std::sqrt(1.0f - h);
    q[2] = 0.0f;
    q[3] = std::sqrt(h);
    if (a[0] * b[1] - a[1] * b[0] > 0) q[1] = -q[1];
}

void FacingOfQuat(const float* q, float* facing)
{
    const float up[3] = {0.0f, 1.0f, 0.0f};
    float turned[4];
    QuatTransformPoint(q, up, turned);
    facing[0] = turned[0];
    facing[1] = turned[2];
}

void BlendVel2D(float weight, const float* va, const float* vb, float* out)
{
    float v[2];
    for (int i = 0; i < 2; ++i) v[i] = weight * vb[i] + (1.0f - weight) * va[i];
    const float length = std::sqrt(v[0] * v[0] + v[1] * v[1]);
    // Velocities that cancel leave no heading to rescale, and dividing would give NaN.
    if (length != 0.0f) {
        const float wanted = weight * std::sqrt(vb[0] * vb[0] + vb[1] * vb[1]) +
                             (1.0f - weight) * std::sqrt(va[0] * va[0] + va[1] * va[1]);
        for (float& c : v) c *= wanted / length;
    }
    out[0] = v[0], out[1] = v[1];
}

void AlignVel2D(const float* alignQ, float* velocity)
{
    const float flat[3] = {velocity[0], 0.0f, velocity[1]};
    float turned[4];
    QuatTransformPoint(alignQ, flat, turned);
    velocity[0] = turned[0];
    velocity[1] = turned[2];
}

}  // namespace QxGL4Anim
