// The collision moment and the iterative impulse exchange. The impulse is
// applied in growing shares (i/n of the remaining momentum on iteration i),
// so stacked contacts settle without overshoot; elasticity adds the normal
// part of the exchange once more at the end.
#include "physics/dynamics/DynamicsMoment.h"

#include <initializer_list>

#include "core/Korb.hpp"
#include "core/umath/UMath.h"
#include "physics/dynamics/DynamicsEntity.h"
#include "physics/dynamics/DynamicsVector.h"

namespace Dynamics {
namespace Collision {

namespace {

using UMath::Vector3;

const Vector3 kZero{0.0f, 0.0f, 0.0f};

UMath::Matrix4 Transpose(const UMath::Matrix4& m)
{
    UMath::Matrix4 t;
    VU0_MATRIX4_transpose(m, t);
    return t;
}

// One party of an exchange: working velocities and what the exchange adds.
struct Side {
    Moment* m = nullptr;
    Vector3 r = kZero;  // arm from the centre of gravity to the contact
    UMath::Matrix4 inv{};
    Vector3 v = kZero, w = kZero;
    Vector3 dv = kZero, dw = kZero;  // accumulated changes, written back at the end
    bool changed = false;
    bool fixedCG = false;

    void Begin(Moment& moment, const Vector3& arm, const UMath::Matrix4& inverse, bool change, bool fixed)
    {
        m = &moment;
        fixedCG = fixed;
        r = arm;
        inv = inverse;
        v = moment.mLinearVelocity;
        w = moment.mAngularVelocity;
        changed = change;
    }
    Vector3 PointVelocity() const { return m ? Vec::Add(v, Vec::Cross(w, r)) : kZero; }

    // Applies the impulse (normal part g, friction h); the elastic share of g
    // goes to the accumulators only.
    void Apply(const Vector3& g, const Vector3& h)
    {
        if (!m || !changed) return;
        const Vector3 j = Vec::Add(g, h);
        const Vector3 dvi = Vec::Scale(j, m->mMassInv);
        const Vector3 dwi = Inertia::Apply(inv, Vec::Cross(r, j));
        const float e = m->mElasticity;
        if (!fixedCG) {
            v = Vec::Add(v, dvi);
            dv = Vec::Add(dv, Vec::Add(dvi, Vec::Scale(g, e * m->mMassInv)));
        }
        w = Vec::Add(w, dwi);
        dw = Vec::Add(dw, Vec::Add(dwi, Vec::Scale(Inertia::Apply(inv, Vec::Cross(r, g)), e)));
    }

    void Commit()
    {
        if (!m || !changed) return;
        m->mLinearVelocity = Vec::Add(m->mLinearVelocity, dv);
        m->mAngularVelocity = Vec::Add(m->mAngularVelocity, dw);
    }
};

float PairMass(float a, float b) { return a * b / (a + b); }

// Reduced mass of a two-body exchange: a body held immobile against a mobile
// one acts as infinitely heavy.
float ReducedMass(const Moment& a, const Moment& b)
{
    if (a.mImmobile == b.mImmobile) return PairMass(a.mMass, b.mMass);
    return b.mImmobile ? a.mMass : b.mMass;
}

// A plane normal that is not a number or is zero is reported and the
// exchange refused.
bool UsableNormal(const Vector3& n)
{
    if (UMath::IsNaN(n)) {
        bWarningFail("!UMath::IsNaN(plane.normal)", KORB_FILE, __LINE__);
        return false;
    }
    if (!(Vec::Length(n) > 0.0f)) {
        bWarningFail("UMath::Length(plane.normal)>0.f", KORB_FILE, __LINE__);
        return false;
    }
    return true;
}

// The exchange on a contact plane; b is null against a fixed plane.
bool ExchangeOnPlane(Moment& a, Moment* b, const Plane& plane, int n)
{
    if (!UsableNormal(plane.normal)) return false;
    UVector3 u = plane.normal;
    u.Normalize();

    UMath::Matrix4 inv;
    Side A, B;
    a.GetParallelTensor(kZero, inv);
    // Against a fixed plane the body always moves, centre fixed or not.
    A.Begin(a, Vec::Sub(plane.point, Vec::Add(Vec::ToWorld(a.mCG, a.mOrientation), a.mPosition)), inv,
            b == nullptr || !a.mImmobile || b->mImmobile, b != nullptr && a.mFixedCG);
    float mass = a.mMass;
    if (b) {
        b->GetParallelTensor(kZero, inv);
        B.Begin(*b, Vec::Sub(plane.point, Vec::Add(Vec::ToWorld(b->mCG, b->mOrientation), b->mPosition)), inv,
                !b->mImmobile || a.mImmobile, b->mFixedCG);
        mass = ReducedMass(a, *b);
    }

    float total = 0.0f;
    int i = 0;
    for (; i < n; ++i) {
        const Vector3 rel = Vec::Sub(A.PointVelocity(), B.PointVelocity());
        const Vector3 momentum = Vec::Scale(rel, mass);
        const float fn = Vec::Dot(momentum, u);
        if (fn >= 0.0f) break;

        Vector3 g = Vec::Scale(u, -fn);
        Vector3 h;
        const FrictionState state = plane.friction.GetForce(momentum, fn, u, h);

        if (i == 0) {
            const Vector3 closing = Vec::Scale(u, Vec::Dot(rel, u));
            a.mClosingVelocity = closing;
            a.mSlidingVelocity = Vec::Sub(rel, closing);
            a.mFrictionState = state;
            a.mFriction = h;
            if (b) {
                b->mClosingVelocity = Vec::Neg(closing);
                b->mSlidingVelocity = Vec::Neg(a.mSlidingVelocity);
                b->mFrictionState = state;
                b->mFriction = Vec::Neg(h);
                bool freed = false;
                for (Side* s : {&A, &B}) {
                    Moment& m = *s->m;
                    if (m.mImmobile && m.mBrakingForce > 0.0f && m.mBrakingForce < -fn) {
                        m.mImmobile = false;
                        s->changed = true;
                        freed = true;
                    }
                }
                if (freed) mass = PairMass(a.mMass, b->mMass);
            }
            continue;
        }

        const float share = static_cast<float>(i) / static_cast<float>(n);
        g = Vec::Scale(g, share);
        h = Vec::Scale(h, share);
        A.Apply(g, h);
        B.Apply(Vec::Neg(g), Vec::Neg(h));
        total += -fn * share;
    }
    if (i == 0) return false;

    a.mForce = Vec::Scale(u, total);
    if (b) b->mForce = Vec::Scale(u, -total);
    A.Commit();
    B.Commit();
    return true;
}

// The exchange at a joint: the whole relative point velocity is cancelled;
// no elasticity, no friction. b is null for a fixed point.
bool ExchangeAtJoint(Moment& a, Moment* b, const Joint& joint, int n)
{
    UMath::Matrix4 inv;
    Side A, B;
    const Vector3 armA = Vec::Sub(joint.fulcrum, Vec::Add(Vec::ToWorld(a.mCG, a.mOrientation), a.mPosition));
    a.GetParallelTensor(armA, inv);
    A.Begin(a, armA, inv, b == nullptr || !a.mImmobile || b->mImmobile, a.mFixedCG);
    float mass = a.mMass;
    if (b) {
        const Vector3 armB = Vec::Sub(joint.fulcrum, Vec::Add(Vec::ToWorld(b->mCG, b->mOrientation), b->mPosition));
        b->GetParallelTensor(armB, inv);
        B.Begin(*b, armB, inv, !b->mImmobile || a.mImmobile, b->mFixedCG);
        mass = ReducedMass(a, *b);
    }
    // Elasticity plays no part at a joint.
    const float ea = a.mElasticity;
    const float eb = b ? b->mElasticity : 0.0f;
    a.mElasticity = 0.0f;
    if (b) b->mElasticity = 0.0f;

    int i = 0;
    for (; i < n; ++i) {
        const Vector3 rel = Vec::Sub(A.PointVelocity(), B.PointVelocity());
        const Vector3 momentum = Vec::Scale(rel, mass);
        if (momentum.x == 0.0f && momentum.y == 0.0f && momentum.z == 0.0f) break;
        if (i == 0) {
            a.mForce = momentum;
            a.mClosingVelocity = rel;
            if (b) {
                b->mForce = Vec::Neg(momentum);
                b->mClosingVelocity = Vec::Neg(rel);
            }
            continue;
        }
        const Vector3 impulse = Vec::Scale(momentum, -static_cast<float>(i) / static_cast<float>(n));
        A.Apply(impulse, kZero);
        B.Apply(Vec::Neg(impulse), kZero);
    }
    a.mElasticity = ea;
    if (b) b->mElasticity = eb;
    if (i == 0) return false;
    A.Commit();
    B.Commit();
    return true;
}

}  // namespace

void Moment::Clear()
{
    mInertialScale = UVector3(1.0f, 1.0f, 1.0f);
    mBrakingForce = 0.0f;
    mClosingVelocity = kZero;
    mSlidingVelocity = kZero;
    mForce = kZero;
    mFriction = kZero;
    mFrictionState = None;
    mElasticity = 0.0f;
    mFixedCG = false;
}

Moment::Moment(const IEntity& entity)
{
    Clear();
    mOrientation = entity.GetRotation();
    mOrientationInv = Transpose(mOrientation);
    mInertiaP = entity.GetPrincipalInertia();
    mCG = entity.GetCenterOfGravity();
    mLinearVelocity = entity.GetLinearVelocity();
    mAngularVelocity = entity.GetAngularVelocity();
    mPosition = entity.GetPosition();
    mImmobile = entity.IsImmobile();
    SetMass(entity.GetMass());
}

Moment::Moment(const UMath::Matrix4& orientation, float mass, const Inertia::Tensor& inertia, const UMath::Vector3& cg,
               const UMath::Vector3& linearVel, const UMath::Vector3& angularVel, const UMath::Vector3& position)
{
    Clear();
    mOrientation = orientation;
    mOrientationInv = Transpose(orientation);
    mInertiaP = inertia;
    mCG = cg;
    mLinearVelocity = linearVel;
    mAngularVelocity = angularVel;
    mPosition = position;
    mImmobile = false;
    SetMass(mass);
}

void Moment::SetMass(float mass)
{
    mMass = mass;
    mMassInv = 1.0f / mass;
}

void Moment::GetParallelTensor(const UMath::Vector3& r, UMath::Matrix4& out) const
{
    const Vector3 local = Vec::ToBody(r, mOrientation);
    const Inertia::Tensor offset = Inertia::ParallelAxis(mMass, local.x, local.y, local.z);
    const Inertia::Tensor tensor(Vec::Mul(Vec::Add(mInertiaP, offset), mInertialScale));
    tensor.GetInverseWorldTensor(mOrientation, out);
}

bool Moment::React(Moment& other, const Plane& plane, int n) { return ExchangeOnPlane(*this, &other, plane, n); }
bool Moment::React(const Plane& plane, int n) { return ExchangeOnPlane(*this, nullptr, plane, n); }
bool Moment::React(Moment& other, const Joint& joint, int n) { return ExchangeAtJoint(*this, &other, joint, n); }
bool Moment::React(const Joint& joint, int n) { return ExchangeAtJoint(*this, nullptr, joint, n); }

}  // namespace Collision
}  // namespace Dynamics
