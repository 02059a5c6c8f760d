// Base of every entity.
#include "sim/SimEntity.h"

#include "core/memory/MemoryOperators.h"
#include "sim/SimAttachments.h"
#include "sim/interfaces/IRigidBody.h"
#include "sim/interfaces/ISimable.h"

namespace Sim {

// Keeps the one simable an entity drives in step with its attachment list. Physics calls go
// through Attach and Detach, which update both mSimable and the list, while OnDetached covers a
// simable that leaves from its own side. Position is not stored here but read from the simable and
// written to its rigid body.
Entity::Entity()
    : Object(4),
      IEntity(this),
      IAttachable(this),
      mSimable(nullptr),
      mAttachments(new (kMemCategory_Gameplay, "Sim::Attachments", 0) Attachments(this))
{
    AddToList(ENTITY_ALL);
}

Entity::~Entity()
{
    DetachPhysics();
    Attachments* attachments = mAttachments;
    // Cleared before the delete, so a call that comes back to the entity meanwhile finds no list
    // and returns false.
    mAttachments = nullptr;
    delete attachments;
}

void Entity::AttachPhysics(ISimable* simable)
{
    if (simable)
        Attach(simable);
    else
        DetachPhysics();
}

void Entity::DetachPhysics()
{
    if (!mSimable) return;
    Detach(mSimable);
    mSimable = nullptr;
}

const UMath::Vector3& Entity::GetPosition() const
{
    return mSimable ? mSimable->GetPosition() : UMath::Vector3::kZero;
}

bool Entity::SetPosition(const UMath::Vector3& position)
{
    if (!mSimable) return false;
    IRigidBody* body = mSimable->GetRigidBody();
    if (!body) return false;
    body->SetPosition(position);
    return true;
}

ISimable* Entity::GetSimable() const { return mSimable; }

void Entity::Kill() { ReleaseGC(); }

bool Entity::Attach(UCOM::IUnknown* object)
{
    // Attaching the simable already driven is refused here, before DetachPhysics below could drop
    // it.
    if (mSimable && UCOM::ComparePtr(object, mSimable)) return false;
    ISimable* simable = UCOM::QueryInterface<ISimable>(object);
    if (simable) {
        // The previous simable goes before the new one is tried, so a failed attach leaves the
        // entity driving none.
        DetachPhysics();
        mSimable = simable;
    }
    const bool attached = mAttachments ? mAttachments->Attach(object) : false;
    // A simable that could not be attached is not driven either.
    if (!attached && simable && mSimable == simable) mSimable = nullptr;
    return attached;
}

bool Entity::Detach(UCOM::IUnknown* object)
{
    // Forgotten before the list detaches it, so an OnDetached that follows finds nothing left to
    // clear.
    if (mSimable && UCOM::ComparePtr(object, mSimable)) mSimable = nullptr;
    return mAttachments ? mAttachments->Detach(object) : false;
}

bool Entity::IsAttached(const UCOM::IUnknown* object) const
{
    return mAttachments ? mAttachments->IsAttached(object) : false;
}

void Entity::OnAttached(IAttachable*) {}

void Entity::OnDetached(IAttachable* other)
{
    if (mSimable && UCOM::ComparePtr(other, mSimable)) mSimable = nullptr;
}

const Attachments* Entity::GetAttachments() const { return mAttachments; }

}  // namespace Sim
