// The collision moment of a body: a snapshot of its mass properties and
// velocities that the impulse exchange works on, written back by the caller.
#pragma once

#include "core/umath/UVector3.h"
#include "physics/dynamics/DynamicsContact.h"
#include "physics/dynamics/DynamicsInertia.h"

namespace Dynamics {

class IEntity;

namespace Collision {

class Moment {
public:
    explicit Moment(const IEntity& entity);
    Moment(const UMath::Matrix4& orientation, float mass, const Inertia::Tensor& inertia, const UMath::Vector3& cg,
           const UMath::Vector3& linearVel, const UMath::Vector3& angularVel, const UMath::Vector3& position);

    void SetMass(float mass);
    void SetInertia(const Inertia::Tensor& tensor) { mInertiaP = tensor; }
    void SetCG(const UMath::Vector3& cg) { mCG = cg; }

    // Inverse world tensor about the world arm r (from the centre of gravity),
    // with the parallel-axis share of the offset and the inertial scale.
    void GetParallelTensor(const UMath::Vector3& r, UMath::Matrix4& out) const;

    // Impulse exchange over n iterations; true when a reaction happened.
    bool React(Moment& other, const Plane& plane, int n);  // against another body on a plane
    bool React(const Plane& plane, int n);                 // against a fixed plane
    bool React(Moment& other, const Joint& joint, int n);  // with another body at a joint
    bool React(const Joint& joint, int n);                 // held at a fixed point

    UMath::Matrix4 mOrientation;     // rotation, rows are the body axes
    UMath::Matrix4 mOrientationInv;  // its transpose
    Inertia::Tensor mInertiaP;       // principal tensor
    UVector3 mCG;                    // centre of gravity, body axes
    UVector3 mLinearVelocity;
    UVector3 mAngularVelocity;
    UVector3 mPosition;
    UVector3 mInertialScale;  // per-axis scale of the tensor
    bool mImmobile;
    float mBrakingForce;  // normal momentum that frees an immobile moment
    float mMass;
    float mMassInv;
    UVector3 mClosingVelocity;
    UVector3 mSlidingVelocity;
    UVector3 mForce;     // accumulated normal impulse
    UVector3 mFriction;  // friction impulse of the first iteration
    FrictionState mFrictionState;
    float mElasticity;
    bool mFixedCG;  // the reaction leaves the linear velocity alone

private:
    void Clear();
    UMath::Vector3 WorldCG() const;
    void InverseWorldTensor(UMath::Matrix4& out) const;
};

}  // namespace Collision
}  // namespace Dynamics
