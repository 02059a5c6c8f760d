// The vehicle as a model: identity, children, spawned parts and effects.
#include "physics/DrawVehicle.h"

#include "attrib/Instance.h"
#include "core/Korb.hpp"
#include "core/memory/MemoryOperators.h"
#include "physics/CollisionGeometry.h"
#include "physics/IBoundable.h"
#include "sim/SimAttachments.h"
#include "sim/interfaces/IRigidBody.h"
#include "sim/interfaces/ISimable.h"
#include "sim/interfaces/IVehicle.h"
#include "world/Props.h"

// Answers the model interface for a vehicle mostly by asking its owner: transform, velocities and
// attributes come from there, while being hidden means that the vehicle is not active. Children
// are looked up in mAttachments and named effects in mEffects, both released by the destructor.
// SpawnModel depends on the collision node that the constructor borrows from the owner's rigid
// body. The count below is raised by each part's constructor, lowered by its destructor and
// checked before another part is made.
int Vehicle_Part_Count = 0;

DrawVehicle::DrawVehicle(const BehaviorParams& bp, unsigned int num_interfaces)
    : VehicleBehavior(bp, num_interfaces + 2),
      IRenderable(InterfaceHost(bp, this)),
      IModel(this),
      IAttachable(this),
      mGeometry(nullptr),
      mAttachments(nullptr),
      mCausality(nullptr),
      mCausalityTime(0.0f)
{
    mAttachments = new (kMemCategory_Physics, "Sim::Attachments", 0) Sim::Attachments(this);
    // The owner's rigid body carries its collision bounds.
    IRigidBody* body = GetIOwner() != nullptr ? GetIOwner()->GetRigidBody() : nullptr;
    // The cast of a null body, or of one without bounds, yields null; mGeometry then stays null
    // and SpawnModel makes no parts.
    if (const auto* boundable = dynamic_cast<const CollisionGeometry::IBoundable*>(body))
        mGeometry = boundable->GetGeometryNode();
}

DrawVehicle::~DrawVehicle()
{
    delete mAttachments;
    // Nulled because the attachment methods test this pointer and answer false or nothing once the
    // list is gone.
    mAttachments = nullptr;
    StopEffects();
}

unsigned int DrawVehicle::GetWorldID() const { return GetIOwner() != nullptr ? GetIOwner()->GetWorldID() : 0; }

EventSequencer::IEngine* DrawVehicle::GetEventSequencer()
{
    return GetIOwner() != nullptr ? GetIOwner()->GetEventSequencer() : nullptr;
}

// A car without a vehicle counts as hidden.
bool DrawVehicle::IsHidden() const { return GetVehicle() == nullptr || !GetVehicle()->IsActive(); }

void DrawVehicle::HideModel()
{
    if (GetVehicle() != nullptr) GetVehicle()->Deactivate();
}

void DrawVehicle::GetLinearVelocity(UMath::Vector3& velocity) const { GetIOwner()->GetLinearVelocity(velocity); }

void DrawVehicle::GetAngularVelocity(UMath::Vector3& velocity) const { GetIOwner()->GetAngularVelocity(velocity); }

void DrawVehicle::GetTransform(UMath::Matrix4& transform) const { GetIOwner()->GetTransform(transform); }

const Attrib::Instance& DrawVehicle::GetAttributes() const { return GetIOwner()->GetAttributes(); }

UCrc32 DrawVehicle::GetName() const
{
    if (GetVehicle() == nullptr) return UCrc32::kNull;
    return UCrc32(GetVehicle()->GetVehicleAttributes().MODEL().GetHash32());
}

// ---- Children ------------------------------------------------------------------

void DrawVehicle::EnumerateChildren(Enumerator* enumerator) const
{
    bAssertMsg(enumerator != nullptr, "enumerator");
    if (mAttachments == nullptr) return;
    for (IAttachable* attached : mAttachments->GetList()) {
        IModel* child = UCOM::QueryInterface<IModel>(attached);
        // Attached objects that are not models, or whose parent is another model, are passed over.
        // The cast makes both sides IModel pointers before they are compared.
        if (child == nullptr || child->GetParentModel() != static_cast<const IModel*>(this)) continue;
        // The enumerator ends the walk early by returning false.
        if (!enumerator->OnModel(child)) return;
    }
}

IModel* DrawVehicle::GetChildModel(UCrc32 name) const
{
    // A whole vehicle reports kNull as its part name, so a search for kNull could otherwise match
    // an attached vehicle.
    if (name == UCrc32::kNull || mAttachments == nullptr) return nullptr;
    for (IAttachable* attached : mAttachments->GetList()) {
        IModel* child = UCOM::QueryInterface<IModel>(attached);
        if (child != nullptr && child->GetPartName() == name) return child;
    }
    return nullptr;
}

// Each check returns null before anything is allocated, so a refused spawn changes neither the
// part count nor the car. The limits on live parts and models come first, then the collision node
// is looked up among the children of the car's own node, and last the tuning.
IModel* DrawVehicle::SpawnModel(UCrc32 name, UCrc32 collisionnode, UCrc32 attributes)
{
    if (Vehicle_Part_Count > kMaxLiveParts) return nullptr;
    if (IModel::_mTable.size() >= Sim::MaxModels) return nullptr;
    if (mGeometry == nullptr || mGeometry->fCollection == nullptr) return nullptr;
    const CollisionGeometry::Bounds* child = mGeometry->fCollection->GetChild(mGeometry, collisionnode);
    if (child == nullptr) return nullptr;
    // The fallback needs the child node, so it has to follow the lookup above.
    if (attributes == UCrc32::kNull) attributes = child->fAttributeName;
    const Attrib::Collection* tuning = Props::FindAttributes(attributes);
    if (tuning == nullptr) return nullptr;
    Part* part = new (kMemCategory_Physics, "Part", 0) Part(this, GetWorldID(), child, tuning, name);
    return part;
}

// Replaces the whole list with a new, empty one, so the car can take attachments again at once. A
// pointer obtained earlier from GetAttachments is no longer valid after this.
void DrawVehicle::ReleaseChildModels()
{
    delete mAttachments;
    mAttachments = new (kMemCategory_Physics, "Sim::Attachments", 0) Sim::Attachments(this);
}

bool DrawVehicle::Attach(UCOM::IUnknown* object) { return mAttachments != nullptr && mAttachments->Attach(object); }

bool DrawVehicle::Detach(UCOM::IUnknown* object) { return mAttachments != nullptr && mAttachments->Detach(object); }

bool DrawVehicle::IsAttached(const UCOM::IUnknown* object) const
{
    return mAttachments != nullptr && mAttachments->IsAttached(object);
}

// ---- Effects ---------------------------------------------------------------------

DrawVehicle::Effect* DrawVehicle::FindEffect(UCrc32 identifire)
{
    for (Sim::Effect* e = mEffects.GetHead(); e != mEffects.EndOfList(); e = e->GetNext()) {
        // The cast holds because PlayEffect adds only Effect objects to the list; any other type
        // added to mEffects would break it.
        Effect* effect = static_cast<Effect*>(e);
        if (effect->Identifire == identifire) return effect;
    }
    return nullptr;
}

Sim::Effect* DrawVehicle::PlayEffect(UCrc32 identifire, const Attrib::Collection* effect,
                                     const UMath::Vector3& position, const UMath::Vector3& magnitude, bool tracking)
{
    if (identifire == UCrc32::kNull) return nullptr;
    // A name has at most one effect: playing A, B and then A again leaves two entries, still in
    // the order A, B, with A set to the new values.
    Effect* played = FindEffect(identifire);
    if (played == nullptr) {
        played = new (kMemCategory_Physics, "DrawVehicle::Effect", 0)
            Effect(GetWorldID(), GetAttributes().GetConstCollection(), identifire);
        mEffects.AddTail(played);
    }
    played->Set(effect, position, magnitude, nullptr, tracking, 0, 0);
    return played;
}

void DrawVehicle::StopEffect(UCrc32 identifire)
{
    Effect* effect = FindEffect(identifire);
    if (effect == nullptr) return;
    // Unlinked before the delete, so the list never points at freed memory.
    mEffects.Remove(effect);
    delete effect;
}

void DrawVehicle::StopEffects() { mEffects.DeleteAllElements(); }
