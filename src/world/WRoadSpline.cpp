// Segment spline cache: tessellation and the nearest-point search on it.
#include "world/WRoadSpline.h"

#include "core/memory/MemCategory.h"
#include "world/WRoadNetwork.h"

namespace {

// Caches a segment's curve with a row of points along it and answers range and nearest-point
// queries from those points. setSegment has to run before getClostestPointAndVecOnSpline, which
// reads the first point and the segment unchecked.
UMath::Vector3 Delta(const UMath::Vector3& a, const UMath::Vector3& b) { return {a.x - b.x, a.y - b.y, a.z - b.z}; }
float DistSq(const UMath::Vector3& a, const UMath::Vector3& b)
{
    const UMath::Vector3 d = Delta(a, b);
    return d.x * d.x + d.y * d.y + d.z * d.z;
}

}  // namespace

// Only the point array is owned here; the segment is left alone.
WRoadSpline::~WRoadSpline() { delete[] mTessellatedSpline; }

void WRoadSpline::setSegment(const WRoadSegment* segment)
{
    mSegment = segment;
    WRoadNetwork::BuildSegmentSpline(*segment, mRoadSpline);
    delete[] mTessellatedSpline;
    const WRoadNode* nodes[2];
    WRoadNetwork::GetSegmentNodes(*segment, nodes);
    const float length = segment->GetLength();
    int n = 1;
    // Rounds to the nearest count of pieces: 50 m gives 3 pieces, 4 points and a step of 1/3. Up
    // to 20 m one piece is kept, so there are at least two points.
    if (length > 20.0f) n = static_cast<int>(length / 20.0f + 0.5f);
    mTessellatedSplinePointNb = n + 1;
    mStepSize = 1.0f / static_cast<float>(n);
    mTessellatedSpline = new (kMemCategory_Physics, "RoadNavSplines::TessellatedPoints", 0) UMath::Vector3[n + 1];
    // Both end points are copied from the nodes, and only the inner ones come from the curve.
    mTessellatedSpline[0] = nodes[0]->fPosition;
    for (int k = 1; k < n; ++k) {
        UMath::Vector4 p;
        mRoadSpline.EvaluateSpline(static_cast<float>(k) / static_cast<float>(n), p);
        mTessellatedSpline[k] = {p.x, p.y, p.z};
    }
    mTessellatedSpline[n] = nodes[1]->fPosition;
}

bool WRoadSpline::isPointInRange(const UMath::Vector3& p, float radius) const
{
    for (int i = 0; i < mTessellatedSplinePointNb; ++i)
        if (DistSq(p, mTessellatedSpline[i]) <= radius * radius) return true;
    return false;
}

float WRoadSpline::getClostestPointAndVecOnSpline(const UMath::Vector3& p, UMath::Vector3& point,
                                                  UMath::Vector3& vector) const
{
    int i = 0;
    float best = DistSq(p, mTessellatedSpline[0]);
    for (int k = 1; k < mTessellatedSplinePointNb; ++k) {
        const float d = DistSq(p, mTessellatedSpline[k]);
        if (d < best) {
            best = d;
            i = k;
        }
    }
    const int last = mTessellatedSplinePointNb - 1;
    int j;
    // An inner point pairs with its nearer neighbour. An end point has just one, which exists
    // because there are at least two points.
    if (i > 0 && i < last)
        j = DistSq(p, mTessellatedSpline[i - 1]) < DistSq(p, mTessellatedSpline[i + 1]) ? i - 1 : i + 1;
    else
        j = i > 0 ? i - 1 : i + 1;
    // Starting from the lower index makes s and the vector run towards the segment's end,
    // whichever neighbour was picked.
    const int lo = j < i ? j : i;
    const float s = WRoadNetwork::GetLinePointIntersect(mTessellatedSpline[lo], mTessellatedSpline[lo + 1], p,
                                                        point, true);
    vector = Delta(mTessellatedSpline[lo + 1], mTessellatedSpline[lo]);
    WRoadNetwork::Normalise(vector);
    // With lo = 1, s = 0.5 and a step of 1/3, t is 0.5.
    float t = (static_cast<float>(lo) + s) * mStepSize;
    t = t < 0.0f ? 0.0f : (t > 1.0f ? 1.0f : t);
    // Replaces the point on the straight piece with the one at t on the segment.
    WRoadNetwork::GetPointOnSegment(*mSegment, t, point);
    return t;
}
