// The road navigator's plane maths: cookies and cars seen from above, the
// ground plane's x and z as a two-dimensional vector.
#pragma once

#include "core/umath/UMath.h"

namespace RoadNavPlane {

using V2 = UMath::Vector2;

inline float Cross2(const V2& a, const V2& b) { return a.x * b.y - a.y * b.x; }
inline float Dot2(const V2& a, const V2& b) { return a.x * b.x + a.y * b.y; }
inline V2 Sub2(const V2& a, const V2& b) { return {a.x - b.x, a.y - b.y}; }
inline V2 XZ(const UMath::Vector3& v) { return {v.x, v.z}; }
inline float Clamp(float v, float lo, float hi) { return v < lo ? lo : (v > hi ? hi : v); }

}  // namespace RoadNavPlane
