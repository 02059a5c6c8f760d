// A full rigid body's collision side: modelling and triggering switches,
// contact history, centre of gravity, inertia, ground contact and forces.
// Every body is in the class-wide instance table (160).
#pragma once

#include "core/com/UCOM.h"
#include "core/hash/UCrc32.h"
#include "core/umath/UMathTypes.h"
#include "core/utl/UListable.h"

// Gives other systems access to a rigid body's collision state: they switch modelling and
// triggering, set mass properties, force and torque, and read back contacts, axes and motion. Most
// vectors and the matrix come back as const references, so reading costs no copy but the value
// belongs to the body.
class ICollisionBody : public UCOM::IUnknown, public UTL::Collections::Listable<ICollisionBody, 160> {
public:
    static const char* _IName() { return "ICollisionBody"; }
    explicit ICollisionBody(UCOM::Object* owner) : UCOM::IUnknown(owner, _IName) {}
    ~ICollisionBody() override {}

    virtual const UMath::Vector3& GetPosition() const = 0;
    // IBody has a getter of this name that fills an out parameter instead; a class implementing
    // both interfaces must define both forms. Take a copy if the value has to outlast a later
    // change to the body.
    virtual const UMath::Vector3& GetLinearVelocity() const = 0;
    virtual const UMath::Vector3& GetAngularVelocity() const = 0;
    virtual const UMath::Vector3& GetDimension() const = 0;
    virtual void Damp(float amount) = 0;
    virtual void SetAnimating(bool animating) = 0;
    virtual bool IsModeling() const = 0;
    // Modelling and triggering are separate switches, so a caller who wants both off has to make
    // both calls.
    virtual void DisableModeling() = 0;
    virtual void EnableModeling() = 0;
    virtual bool IsTriggering() const = 0;
    virtual void DisableTriggering() = 0;
    virtual void EnableTriggering() = 0;
    virtual bool IsSleeping() const = 0;
    virtual void SetCenterOfGravity(const UMath::Vector3& cog) = 0;
    virtual const UMath::Vector3& GetCenterOfGravity() const = 0;
    virtual bool HasHadCollision() const = 0;
    virtual bool HasHadWorldCollision() const = 0;
    virtual bool HasHadObjectCollision() const = 0;
    virtual bool HasHadPassiveCollision() const = 0;
    // The enable flag covers both directions; there is no separate disable call for geometries.
    virtual void EnableCollisionGeometries(UCrc32 name, bool enable) = 0;
    // False, leaving the centre of gravity at the origin, when no primitive has volume.
    virtual bool DistributeMass() = 0;
    virtual float GetWorldMomentScale() const = 0;
    virtual float GetGroundMomentScale() const = 0;
    virtual bool IsAttachedToWorld() const = 0;
    // Takes the new state together with a time; IsAttachedToWorld gives back the state alone.
    virtual void AttachedToWorld(bool attached, float time) = 0;
    virtual bool IsAnchored() const = 0;
    virtual void SetAnchored(bool anchored) = 0;
    virtual void SetInertiaTensor(const UMath::Vector3& tensor) = 0;
    // Returned by value, unlike the other vector getters here, so a caller gets a copy and not a
    // view into the body.
    virtual UMath::Vector3 GetInertiaTensor() const = 0;
    // With unit vectors this is 1 when the body stands upright on the surface, 0 when it lies on
    // its side and -1 when it is on its roof, whatever the slope.
    virtual float GetOrientToGround() const = 0;  // up axis dotted with the ground normal
    virtual bool IsInGroundContact() const = 0;
    virtual unsigned int GetNumContactPoints() const = 0;
    virtual const UMath::Vector3& GetGroundNormal() const = 0;
    virtual void SetForce(const UMath::Vector3& force) = 0;
    virtual void SetTorque(const UMath::Vector3& torque) = 0;
    virtual const UMath::Vector3& GetForce() const = 0;
    virtual const UMath::Vector3& GetTorque() const = 0;
    virtual float GetGravity() const = 0;
    virtual const UMath::Vector3& GetForwardVector() const = 0;
    virtual const UMath::Vector3& GetRightVector() const = 0;
    virtual const UMath::Vector3& GetUpVector() const = 0;
    virtual const UMath::Matrix4& GetMatrix4() const = 0;
    virtual void SetWorldCollisionMask(unsigned int mask) = 0;
};
