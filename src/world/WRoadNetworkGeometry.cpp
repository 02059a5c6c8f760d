// Road network geometry: segment curves, points on them and projections.
#include <cmath>

#include "core/spline/USpline.h"
#include "world/WRoadNetwork.h"

// Evaluates a road segment as a cubic Bezier curve or as a straight chord between its two node
// positions, and projects points onto lines. A curved segment's controls are offsets from its end
// points, so the evaluators add them to the start and the end before use. Functions given only a
// segment read the positions from fNodes, which must be filled first; those given end points use
// them as passed.
void WRoadNetwork::Normalise(UMath::Vector3& v)
{
    const float len = std::sqrt(v.x * v.x + v.y * v.y + v.z * v.z);
    // A zero vector stays zero instead of causing a division by zero, so callers can get back a
    // vector that is not of unit length.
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
        // For a chord from x = 0 to x = 9, d.x is 3 and the controls land at 3 and 6; the curve at
        // t = 0.5 is then at 4.5, the chord's middle.
        const UMath::Vector3 d = {(p3.x - p0.x) / 3.0f, (p3.y - p0.y) / 3.0f, (p3.z - p0.z) / 3.0f};
        p1 = {p0.x + d.x, p0.y + d.y, p0.z + d.z};
        p2 = {p3.x - d.x, p3.y - d.y, p3.z - d.z};
    }
    // The end point goes before the second control here, unlike in Bezier below, which takes its
    // points in curve order.
    spline.BuildSplineEx(p0, p1, p3, p2);
}

namespace {

UMath::Vector3 Add(const UMath::Vector3& a, const UMath::Vector3& b) { return {a.x + b.x, a.y + b.y, a.z + b.z}; }

UMath::Vector3 Mix(const UMath::Vector3& a, const UMath::Vector3& b, float t)
{
    return {a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t, a.z + (b.z - a.z) * t};
}

// The cubic Bezier curve through p0 and p3 with inner control points p1, p2.
UMath::Vector3 Bezier(const UMath::Vector3& p0, const UMath::Vector3& p1, const UMath::Vector3& p2,
                      const UMath::Vector3& p3, float t)
{
    const float u = 1.0f - t;
    // The weights add up to 1; t = 0.5 gives 0.125, 0.375, 0.375 and 0.125.
    const float w0 = u * u * u, w1 = 3.0f * u * u * t, w2 = 3.0f * u * t * t, w3 = t * t * t;
    return {w0 * p0.x + w1 * p1.x + w2 * p2.x + w3 * p3.x, w0 * p0.y + w1 * p1.y + w2 * p2.y + w3 * p3.y,
            w0 * p0.z + w1 * p1.z + w2 * p2.z + w3 * p3.z};
}

UMath::Vector3 BezierDerivative(const UMath::Vector3& p0, const UMath::Vector3& p1, const UMath::Vector3& p2,
                                const UMath::Vector3& p3, float t)
{
    const float u = 1.0f - t;
    // At t = 0 only a is left, so the result is three times p1 - p0: a tangent whose length
    // depends on the controls.
    const float a = 3.0f * u * u, b = 6.0f * u * t, c = 3.0f * t * t;
    return {a * (p1.x - p0.x) + b * (p2.x - p1.x) + c * (p3.x - p2.x),
            a * (p1.y - p0.y) + b * (p2.y - p1.y) + c * (p3.y - p2.y),
            a * (p1.z - p0.z) + b * (p2.z - p1.z) + c * (p3.z - p2.z)};
}

float Clamp01(float t) { return t < 0.0f ? 0.0f : (t > 1.0f ? 1.0f : t); }

}  // namespace

void WRoadNetwork::GetSegmentCurveStep(const UMath::Vector3& start, const UMath::Vector3& end,
                                       const WRoadSegment& segment, float t, UMath::Vector3& out)
{
    out = Bezier(start, Add(start, segment.GetStartControl()), Add(end, segment.GetEndControl()), end, t);
}

void WRoadNetwork::GetPointOnSegment(const UMath::Vector3& start, const UMath::Vector3& end,
                                     const WRoadSegment& segment, float t, UMath::Vector3& out)
{
    if (segment.IsCurved())
        GetSegmentCurveStep(start, end, segment, t, out);
    else
        out = Mix(start, end, t);
}

void WRoadNetwork::GetPointOnSegment(const WRoadSegment& segment, float t, UMath::Vector3& out)
{
    GetPointOnSegment(fNodes[segment.fNodeIndex[0]].fPosition, fNodes[segment.fNodeIndex[1]].fPosition, segment,
                      Clamp01(t), out);
}

void WRoadNetwork::GetPointAndVecOnSegment(const WRoadSegment& segment, float t, UMath::Vector3& point,
                                           UMath::Vector3& vector)
{
    t = Clamp01(t);
    const UMath::Vector3& a = fNodes[segment.fNodeIndex[0]].fPosition;
    const UMath::Vector3& b = fNodes[segment.fNodeIndex[1]].fPosition;
    GetPointOnSegment(a, b, segment, t, point);
    if (segment.IsCurved()) {
        // Not normalised, so a caller that needs a pure direction has to do that itself.
        vector = BezierDerivative(a, Add(a, segment.GetStartControl()), Add(b, segment.GetEndControl()), b, t);
    } else {
        vector = {b.x - a.x, b.y - a.y, b.z - a.z};
        Normalise(vector);
    }
}

float WRoadNetwork::GetLinePointIntersect(const UMath::Vector3& a, const UMath::Vector3& b, const UMath::Vector3& p,
                                          UMath::Vector3& out, bool clamp)
{
    UMath::Vector3 d = {b.x - a.x, b.y - a.y, b.z - a.z};
    const float len = std::sqrt(d.x * d.x + d.y * d.y + d.z * d.z);
    // Coincident ends have no direction to project on; a and 0 are the result even without clamp.
    if (len <= 0.0f) {
        out = a;
        return 0.0f;
    }
    d = {d.x / len, d.y / len, d.z / len};
    // The dot product is a distance along the unit direction, and dividing by len makes it a
    // fraction. With a at the origin, b at x = 10 and p at (4, 0, 3), s is 0.4 and out is (4, 0,
    // 0).
    float s = ((p.x - a.x) * d.x + (p.y - a.y) * d.y + (p.z - a.z) * d.z) / len;
    if (clamp && s >= 1.0f) {
        out = b;
        return 1.0f;
    }
    if (clamp && s <= 0.0f) {
        out = a;
        return 0.0f;
    }
    // Without clamp s may leave [0, 1]: in the same example p.x = -5 gives s = -0.5 and a point
    // before a.
    out = {a.x + d.x * s * len, a.y + d.y * s * len, a.z + d.z * s * len};
    return s;
}
