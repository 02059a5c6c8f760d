// Base of every entity: a simulation object that may drive one simulable,
// keeps an attachment list and is deleted by the entity collector after it is
// killed.
#pragma once

#include "core/utl/UCollections.h"
#include "sim/IAttachable.h"
#include "sim/SimObject.h"
#include "sim/interfaces/IEntity.h"

namespace Sim {

class Entity : public Object,
               public UTL::Collections::GarbageNode<Entity, 8>,
               public IEntity,
               public IAttachable {
public:
    // The deferred-deletion collector of entities; the kernel collects it at
    // the start of every step and shuts it down with the simulation.
    typedef UTL::Collections::GarbageNode<Entity, 8> Garbage;

    // Joins entity list ENTITY_ALL.
    Entity();
    ~Entity() override;

    void AttachPhysics(ISimable* simable) override;
    void DetachPhysics() override;
    const UMath::Vector3& GetPosition() const override;
    bool SetPosition(const UMath::Vector3& position) override;
    ISimable* GetSimable() const override;
    void Kill() override;
    // Attaching a simable makes it the one this entity drives, in place of
    // the previous one.
    bool Attach(UCOM::IUnknown* object) override;
    bool Detach(UCOM::IUnknown* object) override;
    bool IsAttached(const UCOM::IUnknown* object) const override;
    void OnAttached(IAttachable* other) override;
    // Loses the simable when the simable goes.
    void OnDetached(IAttachable* other) override;
    const Attachments* GetAttachments() const override;

private:
    ISimable* mSimable;
    Attachments* mAttachments;
};

}  // namespace Sim
