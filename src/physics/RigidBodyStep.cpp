// The rigid-body step: semi-implicit integration with its clamps, drag,
// sleeping and the order of the phases of every tick.
#include <cmath>

#include "core/umath/UMath.h"
#include "core/umath/VU0.h"
#include "physics/Articulation.h"
#include "physics/RBGrid.h"
#include "physics/RigidBody.h"
#include "physics/dynamics/DynamicsVector.h"
#include "world/WCollider.h"
#include "world/WWorldPos.h"

using namespace Dynamics::Vec;

namespace {

constexpr float kMaxLinearSpeed = 300.0f;  // per component, m/s
constexpr float kMaxAngularSpeed = 30.0f;  // per component, rad/s
constexpr float kAirDensity = 1.225f;

UMath::Vector3 ClampEach(const UMath::Vector3& v, float limit)
{
    return {UMath::Clamp(v.x, -limit, limit), UMath::Clamp(v.y, -limit, limit), UMath::Clamp(v.z, -limit, limit)};
}

}  // namespace

void RigidBody::PushSP(void*) { mOnSP = true; }
void RigidBody::PopSP() { mOnSP = false; }

void RigidBody::Update(float dt)
{
    TheRigidBodiesCollisionToggle = 1 - TheRigidBodiesCollisionToggle;
    int xCount = 0;
    int zCount = 0;
    for (RigidBody* b = TheRigidBodies.GetHead(); b != TheRigidBodies.EndOfList(); b = b->GetNext()) {
        b->OnBeginFrame(dt);
        b->UpdateGrid(xCount, zCount);
    }
    // Object collisions: walk the axis along which fewer bodies crowd.
    RBGrid::Sweep(RBGrid::kAxisZ);
    RBGrid::Sweep(RBGrid::kAxisX);
    RBGrid::Prune(xCount < zCount ? RBGrid::kAxisX : RBGrid::kAxisZ,
                  [dt](RigidBody* a, RigidBody* b) { OnObjectOverlap(*a, *b, dt); });
    // Bodies that may skip frames query the world on alternate ticks, half
    // of them on each, so each query covers two ticks.
    int skipping = 0;
    for (RigidBody* b = TheRigidBodies.GetHead(); b != TheRigidBodies.EndOfList(); b = b->GetNext()) {
        if (b->mCanWeSkipEveryOtherFrame)
            b->OnEndFrame(dt, skipping++ % 2 == TheRigidBodiesCollisionToggle);
        else
            b->OnEndFrame(dt, true);
    }
    Dynamics::Articulation::Resolve();
}

void RigidBody::OnBeginFrame(float dt)
{
    State& s = *mState;
    s.status |= kInFrame;
    if (s.mode != kNotModelled) {
        // Where each primitive starts the tick, so contacts can tell its motion.
        for (Primitive* p = mPrimitives.GetHead(); p != mPrimitives.EndOfList(); p = p->GetNext())
            p->mPrevPosition = p->WorldCentre(s);
        DoIntegration(dt);
    }
    s.force = s.torque = {0.0f, 0.0f, 0.0f};
    if (s.mode == kActive) {
        s.statusPrev = s.status;
        // Gravity for the next tick is in the accumulator before the
        // behaviours add their forces.
        if (!IsAttachedToWorld()) s.force.y += s.mass * mSpecs.GRAVITY();
    }
}

void RigidBody::DoIntegration(float dt)
{
    State& s = *mState;
    if (s.mode != kActive) {
        s.linearVel = s.angularVel = {0.0f, 0.0f, 0.0f};
        return;
    }
    const UMath::Vector3 c0 = ToWorld(mCOG, s.bodyMatrix);
    s.linearVel = Add(s.linearVel, Scale(s.force, dt * s.oom));
    s.torque = Scale(s.torque, dt);
    s.position = Add(s.position, Scale(s.linearVel, dt));
    // The impulse turns through the tensor of the orientation before the step.
    s.angularVel = Add(s.angularVel, Dynamics::Inertia::Apply(mInvWorldTensor, s.torque));
    s.linearVel = ClampEach(s.linearVel, kMaxLinearSpeed);
    s.angularVel = ClampEach(s.angularVel, kMaxAngularSpeed);

    if (s.angularVel.x != 0.0f || s.angularVel.y != 0.0f || s.angularVel.z != 0.0f) {
        s.orientation = Spin(s.orientation, s.angularVel, dt);
        VU0_quattom4(s.orientation, s.bodyMatrix);
    }
    RefreshInverseTensor();
    // The rotation turns the body about its centre of gravity.
    const UMath::Vector3 c1 = ToWorld(mCOG, s.bodyMatrix);
    s.position = Add(s.position, Sub(c0, c1));
}

void RigidBody::OnEndFrame(float dt, bool doWorld)
{
    State& s = *mState;
    if (s.mode == kActive) {
        if (doWorld) {
            UpdateCollider();
            SetStatus(kWorldCollision, false);
            if (mWCollider != nullptr && !mWCollider->IsEmpty()) DoWorldCollisions(2.0f * dt);
        }
        DoDrag();
        if (ShouldSleep()) s.mode = kSleeping;
    } else if (PhysicsObject* owner = GetOwner(); owner != nullptr) {
        UMath::Vector4 plane;
        owner->GetWPos().Update(s.position, plane, true, mWCollider, false);
    }
    SetStatus(kInFrame, false);
}

void RigidBody::DoDrag()
{
    if (IsAttachedToWorld()) return;
    const State& s = *mState;
    const float x = mDimension.x, y = mDimension.y, z = mDimension.z;
    if (s.status & kAngularDrag) {
        const UMath::Vector3 w = ToBody(s.angularVel, s.bodyMatrix);
        const UMath::Vector3 area{4.0f * x * std::sqrt(y * y + z * z), 4.0f * y * std::sqrt(x * x + z * z),
                                  4.0f * z * std::sqrt(x * x + y * y)};
        const UMath::Vector3 drag =
            Scale(Mul(Mul(w, area), XYZ(mSpecs.ANGULAR_DRAG())), -0.5f * kAirDensity * Length(w));
        ResolveTorque(ToWorld(drag, s.bodyMatrix));
    }
    if (s.status & kLinearDrag) {
        const UMath::Vector3 v = ToBody(s.linearVel, s.bodyMatrix);
        const UMath::Vector3 area{4.0f * x * x, 4.0f * y * y, 4.0f * z * z};
        const UMath::Vector3 drag =
            Scale(Mul(Mul(v, area), XYZ(mSpecs.LINEAR_DRAG())), -0.5f * kAirDensity * Length(v));
        ResolveForce(ToWorld(drag, s.bodyMatrix));
    }
}

bool RigidBody::ShouldSleep() const
{
    const State& s = *mState;
    return Length(s.angularVel) * s.radius + Length(s.linearVel) < mSpecs.SLEEP_VELOCITY() &&
           GetNumContactPoints() > 2;
}
