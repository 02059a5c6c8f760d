// Steering vectors for the actions.
#include "ai/AISteer.h"

#include <algorithm>
#include <cmath>

#include "core/Korb.hpp"
#include "physics/dynamics/DynamicsVector.h"
#include "sim/interfaces/IBody.h"
#include "world/WWorldMath.h"

namespace {

using V3 = UMath::Vector3;
using Dynamics::Vec::Add;
using Dynamics::Vec::Dot;
using Dynamics::Vec::Length;
using Dynamics::Vec::Scale;
using Dynamics::Vec::Sub;

// Computes the vectors and speeds by which AI cars chase, ram and keep clear of things, without
// keeping state between calls. Pursuit, Ram and Avoid overwrite their result, while Separation and
// the two functions that walk a neighbour list add to it, so their callers must start from a set
// vector. For cars, VehicleSeperation goes through Seperation, which wraps both bodies in
// capsules, measures the gap with LineSegSeperation and strengthens the push when they are
// closing. Simple avoidables go through Avoid instead.
V3 UnitOrZero(const V3& a)
{
    const float l = Length(a);
    return l > 0.0f ? Scale(a, 1.0f / l) : V3{0.0f, 0.0f, 0.0f};
}
V3 Row(const UMath::Vector4& r) { return {r.x, r.y, r.z}; }

}  // namespace

namespace AISteer {

// The result isn't normalised: its length is the distance to the predicted point.
void Pursuit(V3& out, const V3& position, const V3&, const V3& targetPosition, const V3& targetVelocity)
{
    out = Sub(Add(targetPosition, targetVelocity), position);
}

void Ram(V3& out, const V3& position, float speed, const V3& targetPosition, const V3& targetVelocity)
{
    // Zero aims at the target's present place, which is also what a target that hardly moves gets.
    float t = 0.0f;
    const float w = std::sqrt(targetVelocity.x * targetVelocity.x + targetVelocity.z * targetVelocity.z);
    if (w > 0.00001f) {
        const V3 v{targetVelocity.x / w, 0.0f, targetVelocity.z / w};
        // v and p are horizontal unit vectors along and across the target's motion, so a and b
        // split the gap and a * a + b * b is its squared horizontal length.
        const V3 p{v.z, 0.0f, -v.x};
        const V3 D = Sub(targetPosition, position);
        const float a = Dot(v, D);
        const float b = Dot(p, D);
        const float qa = w * w - speed * speed;
        const float qb = a * w;
        const float qc = a * a + b * b;
        // Solves qa t² + 2 qb t + qc = 0, the time at which the car's reach equals the distance to
        // the moving target. qb is half the usual middle term, hence no factor 4. A target 30 m
        // ahead fleeing at 10 m/s from a car at 20 m/s gives -300, 300 and 900, so the roots are 3
        // and -1 and the car aims 60 m ahead.
        const float disc = qb * qb - qa * qc;
        if (std::fabs(qa) > 0.00001f) {
            // No real intercept (a faster target) keeps t = 0: aim at where it is.
            if (disc >= 0.0f) {
                const float root = std::sqrt(disc);
                const float t1 = (-qb - root) / qa;
                const float t2 = (-qb + root) / qa;
                const float lo = std::min(t1, t2), hi = std::max(t1, t2);
                // Takes the earliest meeting that isn't in the past; dividing by a negative qa
                // swaps the roots, so they are sorted first.
                t = lo >= 0.0f ? lo : (hi >= 0.0f ? hi : 0.0f);
            }
        } else if (std::fabs(qb) > 0.00001f) {
            // At equal speeds the square term vanishes and dividing by qa would blow up, so the
            // linear rest is solved. Head on from 20 m at 10 m/s each, this gives 400 / 400 = 1 s.
            const float s = -qc / (2.0f * qb);
            if (s > 0.0f) t = s;
        }
    }
    const V3 aim = Add(targetPosition, Scale(targetVelocity, t));
    const V3 to = Sub(aim, position);
    const float l = Length(to);
    out = l > 0.00001f ? Scale(to, speed / l) : V3{0.0f, 0.0f, 0.0f};
}

void Avoid(V3& out, const V3& position, const V3& direction, float, float ownRadius, const V3& obstaclePosition,
           float obstacleRadius)
{
    out = {0.0f, 0.0f, 0.0f};
    const V3 dir = UnitOrZero(direction);
    const V3 end = Add(position, Scale(dir, 25.0f));
    float t1, t2;
    if (!WWorldMath::IntersectCircle(position.x, position.z, end.x, end.z, obstaclePosition.x, obstaclePosition.z,
                                     obstacleRadius, t1, t2))
        return;
    const V3 side{dir.z, 0.0f, -dir.x};  // (0, 1, 0) x dir
    // The probe is tested against the obstacle's radius alone; the car's own radius widens the
    // sidestep. Driving along +z from the origin at an obstacle at x = 1 with radii 2.5 and 2, the
    // candidates lie at x = 5.5 and -3.5, and the second is nearer.
    const float r = ownRadius + obstacleRadius;
    const V3 left = Add(obstaclePosition, Scale(side, r));
    const V3 right = Sub(obstaclePosition, Scale(side, r));
    const V3 toLeft = Sub(left, position), toRight = Sub(right, position);
    out = UnitOrZero(Dot(toLeft, toLeft) <= Dot(toRight, toRight) ? toLeft : toRight);
}

void Separation(V3& out, const V3& a0, const V3& a1, float ra, const V3& b0, const V3& b1, float rb)
{
    V3 d;
    LineSegSeperation(d, a0, a1, b0, b1);
    const float L = Length(d);
    const float r = ra + rb;
    // d already has length L, so dividing by its cube leaves a push of r² / L²: radii summing to 4
    // at 8 m give 0.25. The floor of 0.1 avoids a division by zero when the axes touch.
    out = Add(out, Scale(d, r * r / std::max(L * L * L, 0.1f)));
}

void SetupCapsule(const IBody& body, V3& a, V3& b, float& radius)
{
    V3 dim;
    body.GetDimension(dim);
    UMath::Matrix4 m;
    body.GetTransform(m);
    const V3 axis = dim.z > dim.x ? Row(m.v2) : Row(m.v0);
    const V3 centre = Row(m.v3);
    const float r = std::min(dim.x, dim.z);
    const float l = std::max(dim.x, dim.z);
    // Pulls the axis ends in so that the end circles pass through the corners of the footprint.
    // Half sizes of 1 and 2.5 give cap 0.4, ends 2.1 from the centre and a radius of about 1.08.
    const float cap = l > 0.0f ? r * r / l : 0.0f;
    const float h = l - cap;
    a = Add(centre, Scale(axis, h));
    b = Sub(centre, Scale(axis, h));
    radius = std::sqrt(r * r + cap * cap);
}

void Seperation(V3& out, const IBody* myBody, const IBody* targetBody, float scale, float approachWeight)
{
    bAssertMsg(myBody != nullptr, "my_body != 0");
    bAssertMsg(targetBody != nullptr, "target_body != 0");
    V3 a0, a1, b0, b1;
    float ra, rb;
    SetupCapsule(*myBody, a0, a1, ra);
    SetupCapsule(*targetBody, b0, b1, rb);
    // This adds to out and the scaling at the end takes in the whole sum, so out should come in as
    // zero, as VehicleSeperation sees to.
    Separation(out, a0, a1, ra, b0, b1, rb);

    V3 vA, vB;
    myBody->GetLinearVelocity(vA);
    targetBody->GetLinearVelocity(vB);
    const V3 dv = Sub(vA, vB);
    const float dv2 = Dot(dv, dv);
    if (dv2 > 0.00001f) {
        const V3 mA = Scale(Add(a0, a1), 0.5f), mB = Scale(Add(b0, b1), 0.5f);
        // The time at which the two midpoints come closest if both keep their velocity; it is
        // negative when they are moving apart, and then the scale stays as it is.
        const float t = -Dot(Sub(mA, mB), dv) / dv2;
        if (t > 0.05f) {
            const V3 gap = Sub(Add(mA, Scale(vA, t)), Add(mB, Scale(vB, t)));
            // Grows with both the time left and the miss distance: a direct hit in 1 s adds the
            // full approachWeight, a 2 m miss in 1 s gives q = 3 and adds a ninth.
            const float q = t + 0.5f * Dot(gap, gap);
            scale += approachWeight / (q * q);
        }
    }
    const float l = Length(out);
    if (l > 0.00001f) out = Scale(out, std::min(scale, 44.44445f / l));
}

void VehicleSeperation(V3& out, const IBody* ownBody, const AIAvoidable::List& neighbours, float scale,
                       float approachWeight)
{
    if (ownBody == nullptr) return;
    for (const AIAvoidable* n : neighbours) {
        if (n->IsSimpleAvoidable()) continue;
        IBody* body = nullptr;
        if (!n->QueryInterface(&body)) continue;
        // A fresh vector for each neighbour keeps the length cap to one push; the sum in out may
        // be longer.
        V3 push{0.0f, 0.0f, 0.0f};
        Seperation(push, ownBody, body, scale, approachWeight);
        out = Add(out, push);
    }
}

void AvoidSimpleAvoidable(V3& out, const IBody* ownBody, const AIAvoidable::List& neighbours, float)
{
    if (ownBody == nullptr) return;
    UMath::Matrix4 own;
    ownBody->GetTransform(own);
    V3 velocity;
    ownBody->GetLinearVelocity(velocity);
    for (const AIAvoidable* n : neighbours) {
        if (!n->IsSimpleAvoidable()) continue;
        IBody* body = nullptr;
        if (!n->QueryInterface(&body)) continue;
        UMath::Matrix4 m;
        body->GetTransform(m);
        V3 dim;
        body->GetDimension(dim);
        V3 away;
        // The probe follows the car's velocity, not its nose, and the obstacle's z dimension
        // serves as its radius.
        Avoid(away, Row(own.v3), velocity, 0.0f, 2.5f, Row(m.v3), dim.z);
        out = Add(out, away);
    }
}

float GetDesiredSpeedToTarget(float distance, float targetSpeed)
{
    constexpr float k10Mph = 4.4703f, k25Mph = 11.17575f;
    if (distance < 0.0f) return std::max(k10Mph, 0.5f * distance + targetSpeed);
    // Half a metre per second is added for each metre of gap, up to 1.2 times the target's speed
    // or 25 mph, whichever is more. With a target at 20 m/s, 10 m ahead gives 24 instead of 25,
    // and 20 m behind slows the car to 10.
    return std::min(std::max(k25Mph, 1.2f * targetSpeed), 0.5f * distance + targetSpeed);
}

}  // namespace AISteer

void LineSegSeperation(V3& out, const V3& a0, const V3& a1, const V3& b0, const V3& b1)
{
    const V3 d1 = Sub(a1, a0), d2 = Sub(b1, b0), r = Sub(a0, b0);
    const float a = Dot(d1, d1), e = Dot(d2, d2), f = Dot(d2, r);
    float s = 0.0f, t = 0.0f;
    // Segments shrunk to a point are handled apart, since their squared length a or e is a divisor
    // further down.
    if (a <= 1e-20f && e <= 1e-20f) {
        s = t = 0.0f;
    } else if (a <= 1e-20f) {
        t = std::clamp(f / e, 0.0f, 1.0f);
    } else {
        const float c = Dot(d1, r);
        if (e <= 1e-20f) {
            s = std::clamp(-c / a, 0.0f, 1.0f);
        } else {
            const float b = Dot(d1, d2);
            const float denom = a * e - b * b;
            // For parallel segments denom vanishes and any s would do to start with, so s = 0 is
            // taken and the steps below correct it.
            s = denom > 1e-20f ? std::clamp((b * f - c * e) / denom, 0.0f, 1.0f) : 0.0f;
            t = (b * s + f) / e;
            // When t leaves the segment it is clamped and s must be solved again for that end.
            // With a from z = 0 to 4 and b beside it from z = 6 to 10, t comes out as -1.5,
            // becomes 0, and s moves from 0 to 1.
            if (t < 0.0f) {
                t = 0.0f;
                s = std::clamp(-c / a, 0.0f, 1.0f);
            } else if (t > 1.0f) {
                t = 1.0f;
                s = std::clamp((b - c) / a, 0.0f, 1.0f);
            }
        }
    }
    // Points from b to a, which is why Separation can add it as a push on a away from b.
    out = Sub(Add(a0, Scale(d1, s)), Add(b0, Scale(d2, t)));
}
