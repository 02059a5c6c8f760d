// Base of every simulation model: hierarchy, simulation, drawing, sequencer
// context and effects.
#include "sim/SimModel.h"

#include "physics/CollisionGeometry.h"

#include "attrib/Instance.h"
#include "core/memory/MemoryOperators.h"
#include "events/EventSequencerEngine.h"
#include "events/EventSys.h"
#include "sim/interfaces/ISimable.h"
#include "sim/Sim.h"
#include "sim/SimAttachments.h"

namespace Sim {

// Ties a node of the model tree to its body, render service, sequencer and effects. A child
// attaches itself to its parent on construction, and OnAttached lists models that name this one as
// parent and takes up the first simable. BeginDraw opens the render service, whose requests
// OnService passes to OnDraw. ReleaseModel takes down children, drawing and simulation in turn,
// then leaves deletion to the collector.
Model::Model(IModel* parent, const CollisionGeometry::Bounds* geometry, UCrc32 nodeName, unsigned int interfaces)
    : Object(interfaces + 4), IAttachable(this), IModel(this), mParent(parent), mRoot(nullptr), mNodeName(nodeName),
      mGeometry(geometry), mSimable(nullptr), mAttachments(nullptr), mDistanceToView(0.0f), mInView(false),
      mIsRoot(parent == nullptr), mSequencer(nullptr), mService(nullptr), mCausality(nullptr), mCauseTime(0.0f)
{
    if (!parent) return;
    // The cause is copied once; a later SetCausality on the parent does not reach this child.
    mCausality = parent->GetCausality();
    mCauseTime = parent->GetCausalityTime();
    Attach(parent);
    // Climbs until a model has no parent: for C under B under A, it starts at B, moves to A and
    // stops there, so mRoot is A.
    IModel* root = parent;
    while (IModel* up = root->GetParentModel()) root = up;
    mRoot = root;
}

Model::~Model()
{
    // The list goes first, while mSimable and mChildren still exist for any OnDetached call it
    // causes. The derived part is already destroyed, so hooks called from here run Model's own
    // empty versions.
    if (mAttachments) {
        delete mAttachments;
        mAttachments = nullptr;
    }
    // Must be closed before the base destructor runs, which asserts that no service is still
    // counted.
    if (mService) {
        CloseService(mService);
        mService = nullptr;
    }
    ReleaseSequencer();
    StopEffects();
}

// ---- Attachments -------------------------------------------------------------

bool Model::Attach(UCOM::IUnknown* object)
{
    if (!mAttachments) mAttachments = new (kMemCategory_Gameplay, "Sim::Attachments", 0) Attachments(this);
    return mAttachments->Attach(object);
}

bool Model::Detach(UCOM::IUnknown* object) { return mAttachments ? mAttachments->Detach(object) : false; }

bool Model::IsAttached(const UCOM::IUnknown* object) const
{
    return mAttachments ? mAttachments->IsAttached(object) : false;
}

void Model::OnAttached(IAttachable* other)
{
    // Only the first simable is taken; others are ignored while one is held. mSimable is set
    // before the hook so that OnBeginSimulation can use it.
    if (!mSimable) {
        if (ISimable* simable = UCOM::QueryInterface<ISimable>(other)) {
            mSimable = simable;
            OnBeginSimulation();
        }
    }
    IModel* model = UCOM::QueryInterface<IModel>(other);
    // Tells a child from the parent, which is a model too but does not name this one as its
    // parent.
    if (model && model->GetParentModel() == static_cast<IModel*>(this)) {
        // Room for every child the collision node names, at once.
        if (mGeometry && mChildren.capacity() < mGeometry->fNumChildren) mChildren.reserve(mGeometry->fNumChildren);
        mChildren.push_back(model);
    }
}

void Model::OnDetached(IAttachable* other)
{
    if (mSimable && UCOM::ComparePtr(other, mSimable)) {
        // The hook runs while mSimable is still set, so it can still read the body.
        OnEndSimulation();
        mSimable = nullptr;
    }
    if (mParent && UCOM::ComparePtr(other, mParent)) {
        // A child dies with its parent.
        ReleaseModel();
        mParent = nullptr;
    }
    for (Children::iterator it = mChildren.begin(); it != mChildren.end(); ++it) {
        if (UCOM::ComparePtr(other, *it)) {
            mChildren.erase(it);
            // The erase invalidates the iterator, so the loop has to end here.
            break;
        }
    }
}

// ---- Identity and state --------------------------------------------------------

unsigned int Model::GetWorldID() const
{
    // Takes the low 32 bits of the handle and sets bit 26: 0x10 gives 0x04000010. The result is
    // therefore never 0, the id that Sim::Effect takes as having no owner.
    return static_cast<unsigned int>(reinterpret_cast<uintptr_t>(GetInstanceHandle())) | 0x04000000u;
}

void Model::SetCausality(HCAUSE cause, float time)
{
    mCausality = cause;
    mCauseTime = time;
}

IModel* Model::GetRootModel() const
{
    return mRoot ? mRoot : const_cast<IModel*>(static_cast<const IModel*>(this));
}

void Model::GetLinearVelocity(UMath::Vector3& velocity) const
{
    if (mSimable)
        mSimable->GetLinearVelocity(velocity);
    else
        velocity = UMath::Vector3::kZero;
}

void Model::GetAngularVelocity(UMath::Vector3& velocity) const
{
    if (mSimable)
        mSimable->GetAngularVelocity(velocity);
    else
        velocity = UMath::Vector3::kZero;
}

void Model::UpdateVisibility(bool inView, float distance)
{
    mInView = inView;
    mDistanceToView = distance;
}

// ---- Children ------------------------------------------------------------------

void Model::EnumerateChildren(Enumerator* enumerator) const
{
    bAssert(enumerator);
    // Walks the live list, so OnModel must not add or remove children of this model. Returning
    // false ends the walk.
    for (IModel* child : mChildren) {
        if (!enumerator->OnModel(child)) break;
    }
}

IModel* Model::GetChildModel(UCrc32 name) const
{
    // A null name finds nothing, even if a child has no name. The search covers direct children
    // only, and the first match wins.
    if (name == UCrc32::kNull) return nullptr;
    for (IModel* child : mChildren) {
        if (child->GetPartName() == name) return child;
    }
    return nullptr;
}

void Model::ReleaseModel()
{
    ReleaseChildModels();
    EndDraw();
    EndSimulation();
    ReleaseGC();
}

void Model::ReleaseChildModels()
{
    // Works on a copy because releasing a child can lead to OnDetached, which erases from
    // mChildren and would break a loop over it.
    const Children children(mChildren);
    for (IModel* child : children) child->ReleaseModel();
    mChildren.clear();
}

// ---- Simulation and drawing ------------------------------------------------------

void Model::EndSimulation()
{
    if (!mSimable) return;
    // OnEndSimulation is not called here but from OnDetached, which needs mSimable still set to
    // recognise the body.
    Detach(mSimable);
    mSimable = nullptr;
}

void Model::HideModel()
{
    EndDraw();
    EndSimulation();
}

void Model::BeginDraw(UCrc32 server, Packet* packet)
{
    if (mService) return;
    mService = OpenService(server, packet);
    OnBeginDraw();
}

bool Model::OnService(HSIMSERVICE service, Packet* packet)
{
    // A released model still exists until it is collected, but supplies no more draw data. The
    // null test keeps a null handle from matching the mService of a hidden model.
    if (!service || service != mService || IsReleased()) return false;
    return OnDraw(packet);
}

void Model::EndDraw()
{
    if (mService) {
        CloseService(mService);
        // Nulled before the hook, so IsHidden is already true inside OnEndDraw.
        mService = nullptr;
        OnEndDraw();
    }
    // Reset even when no service was open, so a hidden model never keeps an old view state.
    mInView = false;
    mDistanceToView = 0.0f;
}

// ---- Event sequencer -------------------------------------------------------------

void Model::StartSequencer(UCrc32 name)
{
    // One sequencer at a time: a second name is ignored until ReleaseSequencer.
    if (mSequencer || name == UCrc32::kNull) return;
    mSequencer = EventSequencer::Create(this, EventSys::Hash32(name.GetValue()), Sim::GetTime(), 1.0f);
}

void Model::ReleaseSequencer()
{
    if (!mSequencer) return;
    mSequencer->Release();
    mSequencer = nullptr;
}

bool Model::GetDynamicData(const EventSequencer::System*, EventSys::DynamicData* data)
{
    data->fWorldID = GetWorldID();
    data->fhModel = GetInstanceHandle();

    UMath::Matrix4 transform;
    GetTransform(transform);
    data->fPosition = transform.v3;
    data->fVector = transform.v2;

    UMath::Vector3 velocity;
    // Without a simable both getters write zero, so velocity is set before it is read.
    GetLinearVelocity(velocity);
    data->fVelocity = UMath::Vector4{velocity.x, velocity.y, velocity.z, 0.0f};
    GetAngularVelocity(velocity);
    data->fAngularVelocity = UMath::Vector4{velocity.x, velocity.y, velocity.z, 0.0f};

    // Without a simable this field is left as the caller had it.
    if (mSimable) data->fhSimable = mSimable->GetInstanceHandle();
    return true;
}

// ---- Effects ---------------------------------------------------------------------

Model::Effect* Model::FindEffect(UCrc32 id)
{
    for (Sim::Effect* e = mEffects.GetHead(); e != mEffects.EndOfList(); e = e->GetNext()) {
        // The downcast holds because PlayEffect, the one place that adds to the list, makes each
        // entry a Model::Effect.
        Effect* effect = static_cast<Effect*>(e);
        if (effect->Identifire == id) return effect;
    }
    return nullptr;
}

Sim::Effect* Model::PlayEffect(UCrc32 id, const Attrib::Collection* effect, const UMath::Vector3& position,
                               const UMath::Vector3& magnitude, bool tracking)
{
    if (id == UCrc32::kNull) return nullptr;
    Effect* played = FindEffect(id);
    if (!played) {
        played = new (kMemCategory_Render, "SimModel", 0) Effect(GetWorldID(), GetAttributes().GetConstCollection(), id);
        mEffects.AddTail(played);
    }
    // A known id reuses its entry, so playing it again moves or restarts that effect. A null
    // effect stops it but leaves the entry listed until StopEffect. The model owns the returned
    // pointer.
    played->Set(effect, position, magnitude, nullptr, tracking, 0, 0);
    return played;
}

void Model::StopEffect(UCrc32 id)
{
    Effect* effect = FindEffect(id);
    if (!effect) return;
    // Unlinked before the delete so the list never points at freed memory; the destructor then
    // closes the effect's service.
    mEffects.Remove(effect);
    delete effect;
}

void Model::StopEffects() { mEffects.DeleteAllElements(); }

}  // namespace Sim
