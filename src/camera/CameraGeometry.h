// Small vector helpers of the camera movers (render axes, row vectors).
#pragma once

#include <cmath>

#include "core/math/bVector.h"

namespace CameraGeometry {

inline bVector3 Add(const bVector3& a, const bVector3& b) { return bVector3(a.x + b.x, a.y + b.y, a.z + b.z); }
inline bVector3 Sub(const bVector3& a, const bVector3& b) { return bVector3(a.x - b.x, a.y - b.y, a.z - b.z); }
inline bVector3 Scale(const bVector3& v, float s) { return bVector3(v.x * s, v.y * s, v.z * s); }
inline float Dot(const bVector3& a, const bVector3& b) { return a.x * b.x + a.y * b.y + a.z * b.z; }
inline bVector3 Cross(const bVector3& a, const bVector3& b)
{
    return bVector3(a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x);
}
inline float Length(const bVector3& v) { return std::sqrt(Dot(v, v)); }
// v / |v|; the zero vector stays zero.
inline bVector3 Unit(const bVector3& v)
{
    const float len = Length(v);
    return len > 0.0f ? Scale(v, 1.0f / len) : bVector3(0.0f, 0.0f, 0.0f);
}
// The point p (w = 1) times m.
inline bVector3 TransformPoint(const bMatrix4& m, const bVector3& p)
{
    return bVector3(p.x * m.v0.x + p.y * m.v1.x + p.z * m.v2.x + m.v3.x,
                    p.x * m.v0.y + p.y * m.v1.y + p.z * m.v2.y + m.v3.y,
                    p.x * m.v0.z + p.y * m.v1.z + p.z * m.v2.z + m.v3.z);
}

}  // namespace CameraGeometry
