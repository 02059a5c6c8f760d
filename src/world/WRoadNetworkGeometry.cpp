// Road network geometry: segment curves, points on them and projections.
#include <cmath>

#include "core/spline/USpline.h"
#include "world/WRoadNetwork.h"

void WRoadNetwork::Normalise(UMath::Vector3& v)
{
    const float len = std::sqrt(v.x * v.x + v.y * v.y + v.z * v.z);
    if (len <= 0.0f) return;
    v = {v.x / len, v.y / len, v.z / len};
}

// A straight segment gets its control points at the chord's thirds, so the
// curve runs along the chord at even speed.
void WRoadNetwork::BuildSegmentSpline(const WRoadSegment& segment, USpline& spline)
{
    const UMath::Vector3& p0 = fNodes[segment.fNodeIndex[0]].fPosition;
    const UMath::Vector3& p3 = fNodes[segment.fNodeIndex[1]].fPosition;
    UMath::Vector3 p1, p2;
    if (segment.IsCurved()) {
        const UMath::Vector3 s = segment.GetStartControl(), e = segment.GetEndControl();
        p1 = {p0.x + s.x, p0.y + s.y, p0.z + s.z};
        p2 = {p3.x + e.x, p3.y + e.y, p3.z + e.z};
    } else {
        const UMath::Vector3 d = {(p3.x - p0.x) / 3.0f, (p3.y - p0.y) / 3.0f, (p3.z - p0.z) / 3.0f};
        p1 = {p0.x + d.x, p0.y + d.y, p0.z + d.z};
        p2 = {p3.x - d.x, p3.y - d.y, p3.z - d.z};
    }
    spline.BuildSplineEx(p0, p1, p3, p2);
}

void WRoadNetwork::GetPointOnSegment(const WRoadSegment& segment, float t, UMath::Vector3& out)
{
    t = t < 0.0f ? 0.0f : (t > 1.0f ? 1.0f : t);
    const UMath::Vector3& a = fNodes[segment.fNodeIndex[0]].fPosition;
    const UMath::Vector3& b = fNodes[segment.fNodeIndex[1]].fPosition;
    if (!segment.IsCurved()) {
        out = {a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t, a.z + (b.z - a.z) * t};
        return;
    }
    static USpline spline;  // one curve reused by every call
    BuildSegmentSpline(segment, spline);
    UMath::Vector4 p;
    spline.EvaluateSpline(t, p);
    out = {p.x, p.y, p.z};
}

float WRoadNetwork::GetLinePointIntersect(const UMath::Vector3& a, const UMath::Vector3& b, const UMath::Vector3& p,
                                          UMath::Vector3& out, bool clamp)
{
    UMath::Vector3 d = {b.x - a.x, b.y - a.y, b.z - a.z};
    const float len = std::sqrt(d.x * d.x + d.y * d.y + d.z * d.z);
    if (len <= 0.0f) {
        out = a;
        return 0.0f;
    }
    d = {d.x / len, d.y / len, d.z / len};
    float s = ((p.x - a.x) * d.x + (p.y - a.y) * d.y + (p.z - a.z) * d.z) / len;
    if (clamp && s >= 1.0f) {
        out = b;
        return 1.0f;
    }
    if (clamp && s <= 0.0f) {
        out = a;
        return 0.0f;
    }
    out = {a.x + d.x * s * len, a.y + d.y * s * len, a.z + d.z * s * len};
    return s;
}
