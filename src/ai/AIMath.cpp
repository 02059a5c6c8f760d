// The AI's small maths.
#include "ai/AIMath.h"

#include <algorithm>
#include <cmath>

// Fills the steering's arc-sine table and gives the AI its vector helpers. InitASinLut has to run
// before asin_lut is read, since the table holds zeros until then. The functions in AI::Math keep
// no state and don't use the table, so they can be called in any order.
float asin_lut[256];

void InitASinLut()
{
    for (int i = 0; i < 256; ++i) {
        // Index 0 gives -128/127, just outside the domain of asin, so without the clamp that entry
        // would be NaN. Index 128 gives 0 and index 255 about 2.0.
        const float s = std::clamp(static_cast<float>(i - 128) / 127.0f, -1.0f, 1.0f);
        asin_lut[i] = std::asin(s) / 0.785f;
    }
}

namespace AI::Math {

UMath::Vector3 FlatUnit(const UMath::Vector3& v)
{
    const float length = std::sqrt(v.x * v.x + v.z * v.z);
    return length > 0.0f ? UMath::Vector3{v.x / length, 0.0f, v.z / length} : UMath::Vector3{0.0f, 0.0f, 0.0f};
}

UMath::Vector3 Unit(const UMath::Vector3& v)
{
    const float length = std::sqrt(v.x * v.x + v.y * v.y + v.z * v.z);
    return length > 0.0f ? UMath::Vector3{v.x / length, v.y / length, v.z / length} : UMath::Vector3{0.0f, 0.0f, 0.0f};
}

float DistSqXZ(const UMath::Vector3& a, const UMath::Vector3& b)
{
    const float dx = a.x - b.x, dz = a.z - b.z;
    return dx * dx + dz * dz;
}

void RotateInXZ(float turns, const UMath::Vector3& in, UMath::Vector3& out)
{
    // A quarter turn (0.25) takes (1, 0, 0) to (0, 0, 1).
    const float a = 2.0f * 3.14159265f * turns;
    const float c = std::cos(a);
    const float s = std::sin(a);
    const UMath::Vector3 v = in;  // in and out may be the same vector
    out.x = v.x * c - v.z * s;
    out.y = v.y;
    out.z = v.x * s + v.z * c;
}

bool SegmentSphereIntersect(const UMath::Vector3& a, const UMath::Vector3& b, const UMath::Vector3& centre,
                            float radius, UMath::Vector3& out)
{
    const float dx = b.x - a.x, dy = b.y - a.y, dz = b.z - a.z;
    const float fx = a.x - centre.x, fy = a.y - centre.y, fz = a.z - centre.z;
    const float qa = dx * dx + dy * dy + dz * dz;
    const float qc = fx * fx + fy * fy + fz * fz - radius * radius;
    if (qa < 0.005f) {
        if (qc > 0.0f) return false;
        out = a;
        return true;
    }
    const float qb = 2.0f * (fx * dx + fy * dy + fz * dz);
    const float disc = qb * qb - 4.0f * qa * qc;
    if (disc < 0.0f) return false;
    const float root = std::sqrt(disc);
    // The smaller root comes first, so the entry point wins; a start inside the sphere can only
    // give the exit point. From x = 0 to 10 through a sphere of radius 1 at x = 5, t = (100 - 20)
    // / 200 = 0.4, so x = 4.
    for (float t : {(-qb - root) / (2.0f * qa), (-qb + root) / (2.0f * qa)}) {
        if (t >= 0.0f && t <= 1.0f) {
            out = {a.x + dx * t, a.y + dy * t, a.z + dz * t};
            return true;
        }
    }
    return false;
}

}  // namespace AI::Math
