// A box against a box on the face axes of both: the axis that separated them
// longest during the tick gives the contact, the other box's deepest vertex
// its point; a vertex off the face is clipped to the face along its edges.
#include <cmath>

#include "physics/dynamics/DynamicsGeometry.h"
#include "physics/dynamics/DynamicsVector.h"

namespace Dynamics {
namespace Collision {

namespace {

using UMath::Vector3;

struct Candidate {
    const Geometry* ref = nullptr;    // the box whose face is hit
    const Geometry* other = nullptr;  // the box whose vertex hits it
    int axis = -1;
    Vector3 normal{};  // from the other box towards the reference
    Vector3 vertex{};
    float signs[3] = {};  // the vertex's extent signs on the other box's axes
    float overlap = 0.0f;
    float startSeparation = 0.0f;
};

// Side of the other box from the reference, along an axis, at the start of the tick.
float StartSide(const Geometry* ref, const Geometry* other, const Vector3& axis)
{
    const Vector3 rel = Vec::Sub(Vec::Sub(Vec::XYZ(ref->mPosition), ref->mDelta),
                                 Vec::Sub(Vec::XYZ(other->mPosition), other->mDelta));
    return Vec::Dot(rel, axis) < 0.0f ? -1.0f : 1.0f;
}

// False when the boxes are apart on one of the reference's axes.
bool TestAxes(const Geometry* ref, const Geometry* other, Candidate& best)
{
    static const int kOrder[3] = {0, 2, 1};
    const Vector3 motion = Vec::Sub(ref->mDelta, other->mDelta);
    const Vector3 dc = Vec::Sub(Vec::XYZ(ref->mPosition), Vec::XYZ(other->mPosition));
    for (int k : kOrder) {
        const Vector3 n = Vec::Scale(ref->mNormal[k], StartSide(ref, other, ref->mNormal[k]));
        float reach = 0.0f;
        Vector3 vertex = Vec::XYZ(other->mPosition);
        float signs[3];
        for (int j = 0; j < 3; ++j) {
            const float along = Vec::Dot(n, other->mExtent[j]);
            reach += std::fabs(along);
            signs[j] = along >= 0.0f ? 1.0f : -1.0f;
            vertex = Vec::Add(vertex, Vec::Scale(other->mExtent[j], signs[j]));
        }
        const float u = Vec::Dot(dc, n) - Vec::Elem(ref->mDimension, k) - reach;
        if (u > 0.0f) return false;
        const float startSeparation = u - Vec::Dot(motion, n);
        if (best.axis < 0 || startSeparation > best.startSeparation) {
            best.ref = ref;
            best.other = other;
            best.axis = k;
            best.normal = n;
            best.vertex = vertex;
            for (int j = 0; j < 3; ++j) best.signs[j] = signs[j];
            best.overlap = u;
            best.startSeparation = startSeparation;
        }
    }
    return true;
}

// Coordinate of p on the reference's axis j, turned towards the other box's start side.
float FaceCoordinate(const Candidate& c, int j, const Vector3& p)
{
    const Vector3& axis = c.ref->mNormal[j];
    return StartSide(c.other, c.ref, axis) * Vec::Dot(Vec::Sub(p, Vec::XYZ(c.ref->mPosition)), axis);
}

}  // namespace

bool Geometry::BoxVsBox(const Geometry* a, const Geometry* b, Geometry* out)
{
    Candidate best;
    if (!TestAxes(a, b, best) || !TestAxes(b, a, best)) return false;

    out->mOverlap = best.overlap;
    out->mCollision_point = best.vertex;
    if (out == best.ref) {
        out->mCollision_normal = best.normal;
        out->mPenetratesOther = 0;
    } else {
        out->mCollision_normal = Vec::Neg(best.normal);
        out->mPenetratesOther = 1;
    }

    const int f = best.axis;
    const int others[2] = {(f + 1) % 3, (f + 2) % 3};
    bool within[2];
    for (int i = 0; i < 2; ++i)
        within[i] = FaceCoordinate(best, others[i], best.vertex) <= Vec::Elem(best.ref->mDimension, others[i]);
    if (within[0] && within[1]) return true;

    // The vertex lies off the face: clip the other box's edges that end in it
    // against the face's side planes.
    const Vector3 refCentre = Vec::XYZ(best.ref->mPosition);
    const float refHalf = Vec::Elem(best.ref->mDimension, f);
    for (int i = 0; i < 2; ++i) {
        if (within[i]) continue;
        const int j = others[i];
        const float side = StartSide(best.other, best.ref, best.ref->mNormal[j]);
        const Vector3 sideNormal = Vec::Scale(best.ref->mNormal[j], side);
        const Vector3 sidePoint = Vec::Add(refCentre, Vec::Scale(sideNormal, Vec::Elem(best.ref->mDimension, j)));
        for (int e = 0; e < 3; ++e) {
            const Vector3 adjacent = Vec::Sub(best.vertex, Vec::Scale(best.other->mExtent[e], 2.0f * best.signs[e]));
            Vector3 x;
            if (!PlaneIntersect(best.vertex, adjacent, sidePoint, sideNormal, x)) continue;
            const float depth = -refHalf - Vec::Dot(Vec::Sub(x, refCentre), best.normal);
            if (depth >= 0.0f) continue;
            bool onFace = true;
            for (int o = 0; o < 2; ++o) {
                const int axis = others[o];
                const float coord = Vec::Dot(Vec::Sub(x, refCentre), best.ref->mNormal[axis]);
                if (std::fabs(coord) > Vec::Elem(best.ref->mDimension, axis) * 1.0001f + 1e-5f) onFace = false;
            }
            if (!onFace) continue;
            out->mOverlap = depth;
            out->mCollision_point = x;
            return true;
        }
    }
    return false;
}

}  // namespace Collision
}  // namespace Dynamics
