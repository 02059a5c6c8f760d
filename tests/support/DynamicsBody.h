// A body that joints and collision moments work on, without the rest of a
// rigid body: a cube of the given mass with its pose and motion in the open.
#pragma once

#include "core/umath/VU0.h"
#include "physics/dynamics/DynamicsEntity.h"

// Keeps a body's mass, pose and velocities as plain fields behind the entity interface, so a test
// can set a state, run code on it and read the result back. Nothing here integrates motion:
// setting a velocity does not move the position. Orientation is held twice, as a quaternion and as
// a matrix, and SetOrientation keeps the two in step.
class DynamicsBody : public Dynamics::IEntity {
public:
    // The inertia is that of a solid cube with sides of length 1, mass / 6 about each axis: a mass
    // of 12 gives 2.
    explicit DynamicsBody(float mass, const UMath::Vector3& position = {0.0f, 0.0f, 0.0f})
        : mMass(mass), mPosition(position), mInertia{mass / 6.0f, mass / 6.0f, mass / 6.0f}
    {
        // Neither mOrientation nor mRotation has an initializer; the identity quaternion fills
        // both here.
        SetOrientation({0.0f, 0.0f, 0.0f, 1.0f});
    }
    const UMath::Vector3& GetPosition() const override { return mPosition; }
    const UMath::Vector3& GetLinearVelocity() const override { return mLinearVel; }
    const UMath::Vector3& GetAngularVelocity() const override { return mAngularVel; }
    const UMath::Matrix4& GetRotation() const override { return mRotation; }
    const UMath::Vector4& GetOrientation() const override { return mOrientation; }
    const UMath::Vector3& GetPrincipalInertia() const override { return mInertia; }
    float GetMass() const override { return mMass; }
    const UMath::Vector3& GetCenterOfGravity() const override { return mCG; }
    bool IsImmobile() const override { return false; }
    void SetPosition(const UMath::Vector3& p) override { mPosition = p; }
    void SetOrientation(const UMath::Vector4& q) override
    {
        // Writing mOrientation directly would leave GetRotation returning the old matrix.
        mOrientation = q;
        VU0_quattom4(q, mRotation);
    }
    void SetLinearVelocity(const UMath::Vector3& v) override { mLinearVel = v; }
    void SetAngularVelocity(const UMath::Vector3& w) override { mAngularVel = w; }

    float mMass;
    UMath::Vector3 mPosition;
    UMath::Vector3 mInertia;
    UMath::Vector3 mCG{0.0f, 0.0f, 0.0f};
    UMath::Vector3 mLinearVel{0.0f, 0.0f, 0.0f};
    UMath::Vector3 mAngularVel{0.0f, 0.0f, 0.0f};
    UMath::Vector4 mOrientation;
    UMath::Matrix4 mRotation;
};
