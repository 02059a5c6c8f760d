// A participant of the simulation that may drive one simulated body (a
// player): listed by category, made by name and killed late.
#pragma once

#include "core/com/UCOM.h"
#include "core/com/UCOMFactory.h"
#include "core/umath/UMathTypes.h"
#include "core/utl/UListable.h"
#include "sim/SimTypes.h"

class ISimable;

namespace Sim {

class Attachments;

// Entity categories; every entity joins ENTITY_ALL when it is made.
enum eEntityList {
    ENTITY_ALL = 0,
    ENTITY_MAX = 4,
};

class IEntity : public UCOM::IUnknown,
                public UTL::Collections::ListableSet<IEntity, 8, eEntityList, ENTITY_MAX>,
                public UCOM::Factory<Sim::Param, IEntity, UCrc32> {
public:
    static const char* _IName() { return "IEntity"; }
    explicit IEntity(UCOM::Object* owner) : UCOM::IUnknown(owner, _IName) {}
    ~IEntity() override {}

    // Drives the simable (null: lets go of the current one).
    virtual void AttachPhysics(ISimable* simable) = 0;
    virtual void DetachPhysics() = 0;
    virtual ISimable* GetSimable() const = 0;
    // The simable's position; zero without one.
    virtual const UMath::Vector3& GetPosition() const = 0;
    // Moves the simable's rigid body; false without a simable or body.
    virtual bool SetPosition(const UMath::Vector3& position) = 0;
    // Marks the entity for deletion at the next simulation step.
    virtual void Kill() = 0;
    virtual bool Attach(UCOM::IUnknown* object) = 0;
    virtual bool Detach(UCOM::IUnknown* object) = 0;
    virtual const Attachments* GetAttachments() const = 0;
};

}  // namespace Sim
