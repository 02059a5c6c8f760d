// A simulated object's main interface: its kind, owner, player, entity, body,
// model, motion and causality. Every simable gets a handle (HSIMABLE).
#pragma once

#include "core/com/UCOM.h"
#include "core/umath/UMathTypes.h"
#include "core/utl/UCollections.h"
#include "events/EventHandles.h"
#include "physics/SimableType.h"

// Defines the abstract hub from which code reaches the other sides of a simulated object: its
// body, model, player, entity and owner. The Instanceable base pairs each one with an HSIMABLE
// handle, which other interfaces pass around in place of a pointer. The state behind the
// operations belongs to the implementer.
class IModel;
class IPlayer;
class IRigidBody;
class WWorldPos;
namespace Attrib { class Instance; }
namespace EventSequencer { class IEngine; }
namespace Sim {
class Attachments;
class IEntity;
}  // namespace Sim

class ISimable : public UCOM::IUnknown, public UTL::Collections::Instanceable<HSIMABLE, ISimable, 160> {
public:
    static const char* _IName() { return "ISimable"; }
    explicit ISimable(UCOM::Object* owner) : UCOM::IUnknown(owner, _IName) {}
    ~ISimable() override {}

    virtual SimableType GetSimableType() const = 0;
    virtual void Kill() = 0;
    // Accepts any UCOM interface, not just another simable, and reports through the bool whether
    // it was taken; Detach is its counterpart.
    virtual bool Attach(UCOM::IUnknown* object) = 0;
    virtual bool Detach(UCOM::IUnknown* object) = 0;
    virtual const Sim::Attachments* GetAttachments() const = 0;  // null when the object keeps none
    virtual void AttachEntity(Sim::IEntity* entity) = 0;
    virtual void DetachEntity() = 0;
    virtual IPlayer* GetPlayer() const = 0;
    virtual bool IsPlayer() const = 0;
    virtual bool IsOwnedByPlayer() const = 0;
    virtual Sim::IEntity* GetEntity() const = 0;
    virtual void DebugObject() = 0;
    // The owner is available as a handle here and as a pointer from GetOwner; prefer the handle
    // for anything kept beyond the current call, because a raw pointer cannot show that its object
    // is gone.
    virtual HSIMABLE GetOwnerHandle() const = 0;
    virtual ISimable* GetOwner() const = 0;
    virtual bool IsOwnedBy(ISimable* queriedOwner) const = 0;
    virtual void SetOwnerObject(ISimable* owner) = 0;
    virtual const Attrib::Instance& GetAttributes() const = 0;
    virtual WWorldPos& GetWPos() = 0;
    virtual const WWorldPos& GetWPos() const = 0;
    virtual IRigidBody* GetRigidBody() = 0;
    // The const overload yields a const body, so code holding a const ISimable can read the motion
    // but not change it. GetWPos and GetModel follow the same pattern.
    virtual const IRigidBody* GetRigidBody() const = 0;
    virtual bool IsRigidBodySimple() const = 0;
    virtual bool IsRigidBodyComplex() const = 0;
    virtual const UMath::Vector3& GetPosition() const = 0;
    virtual void GetTransform(UMath::Matrix4& transform) const = 0;
    virtual void GetLinearVelocity(UMath::Vector3& velocity) const = 0;   // world, metres per second
    virtual void GetAngularVelocity(UMath::Vector3& velocity) const = 0;  // radians per second
    virtual unsigned int GetWorldID() const = 0;
    virtual EventSequencer::IEngine* GetEventSequencer() = 0;
    virtual void ProcessStimulus(unsigned int stimulus) = 0;
    virtual IModel* GetModel() = 0;
    virtual const IModel* GetModel() const = 0;
    // Records the cause together with its time, so the two getters below describe the same event.
    virtual void SetCausality(HCAUSE cause, float time) = 0;
    virtual HCAUSE GetCausality() const = 0;
    virtual float GetCausalityTime() const = 0;
    // Tests and marks in one call: of two hits on a fresh object, the first gets true and the
    // second false, so work that must happen once can hang on the result.
    virtual bool SetSmackableHit() = 0;  // true when the object was not marked yet
};
