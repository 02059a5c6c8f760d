// A rigid body, full or simple: mass, pose, motion and the forces that act on it.
// Every body is in the class-wide instance table (160).
#pragma once

#include "core/com/UCOM.h"
#include "core/umath/UMathTypes.h"
#include "core/utl/UListable.h"
#include "physics/SimableType.h"

// Defines the one abstract contract shared by full and simple bodies, so callers can read a body's
// pose and motion and push on it without knowing which kind they hold; IsSimple tells them apart.
// State lives in the implementer, and the Listable base lets code walk the bodies. Several
// operations are overloaded, so a class that overrides one overload hides the others of that name
// when called through the class itself.
class ISimable;
class WCollider;

class IRigidBody : public UCOM::IUnknown, public UTL::Collections::Listable<IRigidBody, 160> {
public:
    static const char* _IName() { return "IRigidBody"; }
    explicit IRigidBody(UCOM::Object* owner) : UCOM::IUnknown(owner, _IName) {}
    ~IRigidBody() override {}

    virtual ISimable* GetOwner() const = 0;
    virtual bool IsSimple() const = 0;
    virtual int GetIndex() const = 0;
    virtual SimableType GetSimableType() const = 0;
    virtual float GetRadius() const = 0;
    virtual float GetMass() const = 0;
    virtual float GetOOMass() const = 0;
    virtual const UMath::Vector3& GetPosition() const = 0;
    virtual const UMath::Vector3& GetLinearVelocity() const = 0;
    virtual const UMath::Vector3& GetAngularVelocity() const = 0;
    virtual float GetSpeed() const = 0;
    virtual float GetSpeedXZ() const = 0;
    virtual void GetForwardVector(UMath::Vector3& out) const = 0;
    virtual void GetRightVector(UMath::Vector3& out) const = 0;
    virtual void GetUpVector(UMath::Vector3& out) const = 0;
    virtual void SetUpright() = 0;
    virtual void GetMatrix4(UMath::Matrix4& out) const = 0;
    // The orientation as four components; SetOrientation accepts this form or a matrix.
    virtual const UMath::Vector4& GetOrientation() const = 0;
    virtual void GetDimension(UMath::Vector3& out) const = 0;
    // Returns a copy, unlike the overload above, which fills the caller's vector.
    virtual UMath::Vector3 GetDimension() const = 0;
    virtual unsigned int GetTriggerFlags() const = 0;
    virtual unsigned int GetExclusionMask() const = 0;
    virtual void SetExclusionMask(unsigned int mask) = 0;
    virtual WCollider* GetWCollider() const = 0;
    virtual void GetPointVelocity(const UMath::Vector3& point, UMath::Vector3& out) const = 0;
    virtual void SetPosition(const UMath::Vector3& position) = 0;
    virtual void SetLinearVelocity(const UMath::Vector3& velocity) = 0;
    virtual void SetAngularVelocity(const UMath::Vector3& velocity) = 0;
    virtual void SetRadius(float radius) = 0;
    virtual void SetMass(float mass) = 0;
    virtual void SetOrientation(const UMath::Vector4& orientation) = 0;
    virtual void SetOrientation(const UMath::Matrix4& orientation) = 0;
    virtual void ModifyXPos(float offset) = 0;
    virtual void ModifyYPos(float offset) = 0;
    virtual void ModifyZPos(float offset) = 0;
    virtual void Resolve(const UMath::Vector3& force, const UMath::Vector3& torque) = 0;
    virtual void ResolveForce(const UMath::Vector3& force) = 0;
    virtual void ResolveTorque(const UMath::Vector3& torque) = 0;
    // With two arguments the first is a force and the second a point, whereas the one-argument
    // overload takes a torque. Both parameters are Vector3, so the compiler cannot catch a swapped
    // pair; note that Resolve also takes two vectors, but as force and torque.
    virtual void ResolveTorque(const UMath::Vector3& force, const UMath::Vector3& point) = 0;
    virtual void ResolveForce(const UMath::Vector3& force, const UMath::Vector3& point) = 0;
    virtual void PlaceObject(const UMath::Matrix4& orientation, const UMath::Vector3& position) = 0;
    virtual void Accelerate(const UMath::Vector3& acceleration, float dt) = 0;
    // Overwrites vector in place, so keep a copy if the local value is still needed. Pass
    // translate as true for points and false for directions: for an unrotated body at (10, 0, 0),
    // local (1, 0, 0) becomes (11, 0, 0) as a point and stays (1, 0, 0) as a direction.
    virtual void ConvertLocalToWorld(UMath::Vector3& vector, bool translate) const = 0;
    virtual void ConvertWorldToLocal(UMath::Vector3& vector, bool translate) const = 0;
    virtual void Debug() = 0;
};
