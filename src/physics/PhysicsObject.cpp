// Physics objects: construction and lifetime, the ownership chain,
// attachments, pose queries, the physics task and the body service.
#include "physics/PhysicsObject.h"

#include "attrib/AttribSupport.h"
#include "core/memory/MemoryOperators.h"
#include "events/EventSequencerEngine.h"
#include "physics/Behavior.h"
#include "sim/Sim.h"
#include "sim/SimAttachments.h"
#include "sim/SimCollision.h"
#include "sim/interfaces/IEntity.h"
#include "sim/interfaces/IModel.h"
#include "sim/interfaces/IPlayer.h"
#include "sim/interfaces/IRigidBody.h"
#include "world/WWorldPos.h"
#include "world/WorldConn.h"

namespace {

// No chain of owners is longer than the number of simables there can be;
// the walks stop there even on a cycle.
constexpr int kMaxOwnerChain = 160;

}  // namespace

// Builds an object without an owner from existing attributes. The 3 added to num_interfaces stands
// for the ISimable, IBody and IAttachable bases set up here.
PhysicsObject::PhysicsObject(const Attrib::Instance& attributes, SimableType objType, unsigned int wuid,
                             unsigned int num_interfaces)
    : Sim::Object(num_interfaces + 3),
      ISimable(this),
      IBody(this),
      IAttachable(this),
      mOwner(nullptr),
      mAttributes(attributes.GetConstCollection(), 0)
{
    Construct(objType, wuid, "Physics");
}

// Finds the attributes by class and collection name, with a default as fallback, and takes an
// owner from the start. Its task gets no profiling name, since Construct is passed null.
PhysicsObject::PhysicsObject(const char* attributeClass, const char* attributeCollection, SimableType objType,
                             HSIMABLE owner, unsigned int wuid)
    : Sim::Object(13),
      ISimable(this),
      IBody(this),
      IAttachable(this),
      mOwner(owner),
      mAttributes(Attrib::FindCollectionWithDefault(Attrib::StringToKey(attributeClass),
                                                    Attrib::StringToKey(attributeCollection)),
                  0)
{
    Construct(objType, wuid, nullptr);
}

// Shared by both constructors. The registrations made here, the simulation task and the collision
// participant, are undone in the destructor.
void PhysicsObject::Construct(SimableType objType, unsigned int wuid, const char* taskName)
{
    mWPos = new (kMemCategory_Physics, "WWorldPos", 0) WWorldPos(0.025f);
    mObjType = objType;
    mRigidBody = nullptr;
    mEntity = nullptr;
    mPlayer = nullptr;
    // The body service stays closed until OnBehaviorChange sees the first rigid body.
    mBodyService = nullptr;
    // An object without a world ID derives one from its instance handle with one marker bit set:
    // handle 0x00012340 becomes 0x01012340.
    mWorldID = wuid != 0 ? wuid : (reinterpret_cast<unsigned int>(GetInstanceHandle()) | 0x1000000u);
    mAttachments = new (kMemCategory_Physics, "Sim::Attachments", 0) Sim::Attachments(this);
    mSimulateTask = AddTask(4, 1.0f, 0.0f, Sim::TASK_FRAME_FIXED);
    if (taskName) Sim::ProfileTask(mSimulateTask, taskName);
    Sim::Collision::AddParticipant(GetInstanceHandle());
}

// Behaviors go first, while the attachments, body service and world position they might still use
// exist. The collision registration is dropped last.
PhysicsObject::~PhysicsObject()
{
    ReleaseBehaviors();
    RemoveTask(mSimulateTask);
    DetachAll();
    // Kill may have closed the service already; it clears the handle, so the service is not closed
    // twice.
    if (mBodyService) {
        CloseService(mBodyService);
        mBodyService = nullptr;
    }
    delete mWPos;
    Sim::Collision::RemoveParticipant(GetInstanceHandle());
}

void PhysicsObject::Kill()
{
    ReleaseGC();
    if (mBodyService) {
        CloseService(mBodyService);
        mBodyService = nullptr;
    }
}

// ---- Ownership -----------------------------------------------------------------

ISimable* PhysicsObject::GetOwner() const { return ISimable::FindInstance(mOwner); }

// Stores a handle instead of a pointer; GetOwner looks the owner up anew on each call.
void PhysicsObject::SetOwnerObject(ISimable* owner) { mOwner = owner ? owner->GetInstanceHandle() : nullptr; }

// Indirect owners count too: if A belongs to B and B to C, A is owned by C. The walk starts at the
// owner, so an object does not count as its own owner unless the chain leads back to it.
bool PhysicsObject::IsOwnedBy(ISimable* queriedOwner) const
{
    if (!queriedOwner || !mOwner) return false;
    const HSIMABLE target = queriedOwner->GetInstanceHandle();
    ISimable* s = GetOwner();
    for (int i = 0; s != nullptr && i < kMaxOwnerChain; ++i) {
        if (s->GetInstanceHandle() == target) return true;
        ISimable* next = ISimable::FindInstance(s->GetOwnerHandle());
        // An object that owns itself ends the walk at once instead of using up the step limit.
        if (next == s) break;
        s = next;
    }
    return false;
}

// Asks the owners only, so an object that is itself a player but has no owner gives false.
bool PhysicsObject::IsOwnedByPlayer() const
{
    ISimable* s = GetOwner();
    for (int i = 0; s != nullptr && i < kMaxOwnerChain; ++i) {
        if (s->IsPlayer()) return true;
        const HSIMABLE next = s->GetOwnerHandle();
        if (!next || next == s->GetInstanceHandle()) break;
        ISimable* owner = ISimable::FindInstance(next);
        if (owner == s) break;
        s = owner;
    }
    return false;
}

// ---- Attachments and entity ------------------------------------------------------

bool PhysicsObject::Attach(UCOM::IUnknown* object)
{
    if (!object) bAssertFail("object!=NULL", "PhysicsObject", __LINE__);
    UCOM::ValidatePtr(object);
    // The list is already null while DetachAll deletes it, so attaching during teardown is
    // refused.
    if (!mAttachments) return false;
    if (mEntity && UCOM::ComparePtr(object, mEntity)) return false;
    if (Sim::IEntity* entity = UCOM::QueryInterface<Sim::IEntity>(object)) {
        // There is one entity at a time: a new one pushes out the old. The detach must come before
        // mEntity is set, because DetachEntity clears both mEntity and mPlayer.
        DetachEntity();
        mEntity = entity;
        // Null when the entity is not a player, so mPlayer also tells whether a player drives this
        // object.
        mPlayer = UCOM::QueryInterface<IPlayer>(entity);
    }
    return mAttachments->Attach(object);
}

bool PhysicsObject::Detach(UCOM::IUnknown* object)
{
    if (!object) bAssertFail("object!=NULL", "PhysicsObject", __LINE__);
    if (!mAttachments) return false;
    // The cached entity and player pointers are cleared before the attachment is dropped, so
    // callbacks during the detach do not find the departing entity.
    if (mEntity && UCOM::ComparePtr(object, mEntity)) {
        mEntity = nullptr;
        mPlayer = nullptr;
    }
    return mAttachments->Detach(object);
}

bool PhysicsObject::IsAttached(const UCOM::IUnknown* object) const
{
    return mAttachments ? mAttachments->IsAttached(object) : false;
}

void PhysicsObject::AttachEntity(Sim::IEntity* entity)
{
    // A null entity is a request to detach the current one.
    if (entity)
        Attach(entity);
    else
        DetachEntity();
}

void PhysicsObject::DetachEntity()
{
    if (mEntity) Detach(mEntity);
    // Detach returns early when the attachment list is gone, so the pointers are cleared here as
    // well.
    mPlayer = nullptr;
    mEntity = nullptr;
}

void PhysicsObject::DetachAll()
{
    DetachEntity();
    Sim::Attachments* attachments = mAttachments;
    // The member is cleared before the delete, so a call back into Attach, Detach or IsAttached
    // sees null and returns false instead of using a half-destroyed list.
    mAttachments = nullptr;
    delete attachments;
}

// Attachment changes are passed on to the behaviors, which can react to what their owner gains or
// loses.
void PhysicsObject::OnAttached(IAttachable* other) { mBehaviors.OwnerAttached(other); }
void PhysicsObject::OnDetached(IAttachable* other) { mBehaviors.OwnerDetached(other); }

// ---- Pose ----------------------------------------------------------------------------

bool PhysicsObject::IsRigidBodySimple() const { return mRigidBody ? mRigidBody->IsSimple() : false; }

const UMath::Vector3& PhysicsObject::GetPosition() const
{
    // The reference points into the rigid body or to the shared zero vector, so copy it if it must
    // outlast the body.
    return mRigidBody ? mRigidBody->GetPosition() : UMath::Vector3::kZero;
}

void PhysicsObject::GetTransform(UMath::Matrix4& transform) const
{
    if (!mRigidBody) {
        transform = UMath::Matrix4::kIdentity;
        return;
    }
    mRigidBody->GetMatrix4(transform);
    const UMath::Vector3& p = mRigidBody->GetPosition();
    // GetMatrix4 is relied on for the orientation only; the last row is then filled with the
    // position, and w = 1 makes it a point.
    transform.v3 = UMath::Vector4{p.x, p.y, p.z, 1.0f};
}

void PhysicsObject::GetLinearVelocity(UMath::Vector3& velocity) const
{
    velocity = mRigidBody ? mRigidBody->GetLinearVelocity() : UMath::Vector3::kZero;
}

void PhysicsObject::GetAngularVelocity(UMath::Vector3& velocity) const
{
    velocity = mRigidBody ? mRigidBody->GetAngularVelocity() : UMath::Vector3::kZero;
}

void PhysicsObject::GetDimension(UMath::Vector3& dimension) const
{
    if (mRigidBody)
        mRigidBody->GetDimension(dimension);
    else
        dimension = UMath::Vector3::kZero;
}

void PhysicsObject::DebugObject()
{
    if (mRigidBody) mRigidBody->Debug();
}

// ---- Events and causality ---------------------------------------------------------------

// The object's event sequencer, if it has one, takes the stimulus at the
// simulation time.
void PhysicsObject::ProcessStimulus(unsigned int stimulus)
{
    if (EventSequencer::IEngine* sequencer = GetEventSequencer())
        sequencer->ProcessStimulus(EventSys::Hash32(stimulus), Sim::GetTime(), nullptr, EventSequencer::QUEUE_ALLOW);
}

void PhysicsObject::SetCausality(HCAUSE cause, float time)
{
    // Causality lives in the model. Without one the cause is dropped here, and the getters below
    // answer null and 0.
    if (IModel* model = GetModel()) model->SetCausality(cause, time);
}

HCAUSE PhysicsObject::GetCausality() const
{
    const IModel* model = GetModel();
    return model ? model->GetCausality() : nullptr;
}

float PhysicsObject::GetCausalityTime() const
{
    const IModel* model = GetModel();
    return model ? model->GetCausalityTime() : 0.0f;
}

// ---- Simulation ------------------------------------------------------------------------

bool PhysicsObject::OnTask(HSIMTASK task, float dt)
{
    if (task != mSimulateTask) return false;
    // A dirty object skips its step but still returns true, because the task is its own. Otherwise
    // the object's own step runs before its behaviors.
    if (!_mDirty) {
        OnTaskSimulate(dt);
        mBehaviors.Simulate(dt);
    }
    return true;
}

// The world's body connection asks for the body's placement and velocity.
// Between a released rigid body and the next one there is nothing to report.
bool PhysicsObject::OnService(HSIMSERVICE service, Sim::Packet* packet)
{
    // Foreign services are refused too, and the body test must come before the dereferences below.
    if (service == nullptr || service != mBodyService || mRigidBody == nullptr) return false;
    WorldConn::Pkt_Body_Service* body = Sim::Packet::Cast<WorldConn::Pkt_Body_Service>(packet);
    mRigidBody->GetMatrix4(body->mMatrix);
    const UMath::Vector3& p = mRigidBody->GetPosition();
    body->mMatrix.v3.x = p.x;
    body->mMatrix.v3.y = p.y;
    body->mMatrix.v3.z = p.z;
    body->mVelocity = mRigidBody->GetLinearVelocity();
    return true;
}

void PhysicsObject::OnBehaviorChange(const UCrc32& mechanic)
{
    if (mechanic == UCrc32(BEHAVIOR_MECHANIC_RIGIDBODY.GetHash32())) {
        // Refreshes the cached body pointer whenever the rigid-body mechanic changes, but opens
        // the service only once. A replacement body keeps the open service, and OnService then
        // reports the new body through mRigidBody.
        if (QueryBehavior(mechanic, &mRigidBody) && !mBodyService && mRigidBody) {
            UMath::Matrix4 matrix;
            mRigidBody->GetMatrix4(matrix);
            const UMath::Vector3& p = mRigidBody->GetPosition();
            matrix.v3 = UMath::Vector4{p.x, p.y, p.z, 1.0f};
            // The opening packet carries the full starting pose, so the connection has a placement
            // before its first OnService request.
            WorldConn::Pkt_Body_Open open(mWorldID, matrix);
            mBodyService = OpenService(UCrc32(WorldConn::kServiceKey), &open);
        }
    }
    // Runs for every mechanic, and after the refresh above, so behaviors that react already find
    // the current rigid body.
    mBehaviors.Changed(mechanic);
}
