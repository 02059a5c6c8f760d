// A sphere against a box, both possibly moving during the tick. The sphere's
// start-of-tick side of each face decides which face it is caught on, so a
// fast sphere that has passed a thin box is not pushed out of the far face.
#include <cmath>

#include "physics/dynamics/DynamicsGeometry.h"
#include "physics/dynamics/DynamicsVector.h"

namespace Dynamics {
namespace Collision {

bool Geometry::SphereVsBox(const Geometry* s, const Geometry* box, Geometry* out)
{
    using UMath::Vector3;
    const float r = s->mDimension.x;
    const Vector3 sc = Vec::XYZ(s->mPosition);
    const Vector3 m = Vec::Sub(s->mDelta, box->mDelta);
    const Vector3 c = Vec::Sub(sc, Vec::XYZ(box->mPosition));
    const Vector3 c0 = Vec::Sub(c, m);
    const Vector3 d = box->mDimension;
    const float area[3] = {4.0f * d.y * d.z, 4.0f * d.x * d.z, 4.0f * d.x * d.y};
    const bool degenerate = area[0] == 0.0f || area[1] == 0.0f || area[2] == 0.0f;

    float sign[3], now[3], start[3], half[3];
    int inside = 0;
    for (int k = 0; k < 3; ++k) {
        const Vector3& axis = box->mNormal[k];
        half[k] = Vec::Elem(d, k);
        sign[k] = Vec::Dot(c0, axis) > 0.0f ? 1.0f : -1.0f;
        now[k] = sign[k] * Vec::Dot(c, axis);
        start[k] = sign[k] * Vec::Dot(c0, axis);
        if (now[k] >= half[k] + r) return false;
        if (now[k] <= half[k]) ++inside;
    }

    // Faces the sphere came across from outside, and the shift that puts its
    // centre on them.
    Vector3 q{0.0f, 0.0f, 0.0f};
    int firstFace = -1;
    if (inside < 3) {
        for (int k = 0; k < 3; ++k) {
            if (start[k] > half[k]) {
                q = Vec::Add(q, Vec::Scale(box->mNormal[k], sign[k] * (half[k] - now[k])));
                if (firstFace < 0) firstFace = k;
            }
        }
    }

    Vector3 normal;
    Vector3 point;
    float overlap;
    if (firstFace < 0) {
        // Started inside the slab on every axis: leave through the face that
        // was shallowest at the start of the tick.
        int best = -1;
        float bestDepth = 0.0f;
        for (int k = 0; k < 3; ++k) {
            if (area[k] <= 0.0f) continue;
            const float depth = half[k] - start[k] + r;
            if (best < 0 || depth < bestDepth) {
                best = k;
                bestDepth = depth;
            }
        }
        if (best < 0) return false;
        normal = Vec::Scale(box->mNormal[best], sign[best]);
        overlap = -(half[best] - now[best] + r);
        // The contact lies on that face, under the sphere's centre.
        point = Vec::Add(sc, Vec::Scale(normal, half[best] - now[best]));
    } else {
        point = Vec::Add(sc, q);
        const float moveSq = Vec::LengthSq(m);
        const Vector3 from = Vec::Sub(sc, m);
        const float t = moveSq > 1e-6f ? Vec::Dot(Vec::Sub(point, from), m) / moveSq : -1.0f;
        if (t > 0.0f && t < 1.0f) {
            // Back the sphere up its path to where it first touched the point.
            const Vector3 nearest = Vec::Add(from, Vec::Scale(m, t));
            const float dist = Vec::Length(Vec::Sub(point, nearest));
            const float rest = r * r - dist * dist;
            if (rest < 1e-6f) return false;
            if (degenerate) {
                normal = Vec::Scale(box->mNormal[firstFace], sign[firstFace]);
                overlap = -(half[firstFace] - now[firstFace] + r);
            } else {
                const Vector3 touch = Vec::Sub(nearest, Vec::Scale(m, std::sqrt(rest) / std::sqrt(moveSq)));
                normal = Vec::Sub(touch, point);
                const float len = Vec::Length(normal);
                if (len <= 0.0f) return false;
                normal = Vec::Scale(normal, 1.0f / len);
                overlap = dist - r;
            }
        } else if (degenerate) {
            normal = Vec::Scale(box->mNormal[firstFace], sign[firstFace]);
            const float depth = RayExitSphere(point, Vec::Neg(normal), sc, r);
            if (depth <= 1e-6f) return false;
            overlap = -depth;
        } else {
            const float len = Vec::Length(q);
            if (len <= 1e-6f) return false;
            const Vector3 n = Vec::Scale(q, 1.0f / len);
            if (len > r + Vec::Dot(m, n)) return false;
            overlap = len - r;
            if (overlap >= 0.0f) return false;
            normal = Vec::Neg(n);
        }
    }
    if (overlap >= 0.0f) return false;

    out->mCollision_point = point;
    out->mOverlap = overlap;
    if (out == s) {
        out->mCollision_normal = normal;
        out->mPenetratesOther = 0;
    } else {
        out->mCollision_normal = Vec::Neg(normal);
        out->mPenetratesOther = 1;
    }
    return true;
}

}  // namespace Collision
}  // namespace Dynamics
