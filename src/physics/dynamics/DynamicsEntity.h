// What the collision maths reads of a body (its mass properties, pose and
// motion) and what joints write back (pose and motion).
#pragma once

#include "core/umath/UMathTypes.h"

namespace Dynamics {

class IEntity {
public:
    virtual const UMath::Vector3& GetPosition() const = 0;
    virtual const UMath::Vector3& GetLinearVelocity() const = 0;
    virtual const UMath::Vector3& GetAngularVelocity() const = 0;
    // Rotation matrix: rows are the body's right, up and forward axes.
    virtual const UMath::Matrix4& GetRotation() const = 0;
    virtual const UMath::Vector4& GetOrientation() const = 0;
    virtual const UMath::Vector3& GetPrincipalInertia() const = 0;
    virtual float GetMass() const = 0;
    // Centre of gravity in body axes.
    virtual const UMath::Vector3& GetCenterOfGravity() const = 0;
    virtual bool IsImmobile() const = 0;

    virtual void SetPosition(const UMath::Vector3& position) = 0;
    virtual void SetOrientation(const UMath::Vector4& orientation) = 0;
    virtual void SetLinearVelocity(const UMath::Vector3& velocity) = 0;
    virtual void SetAngularVelocity(const UMath::Vector3& velocity) = 0;

protected:
    ~IEntity() = default;
};

}  // namespace Dynamics
