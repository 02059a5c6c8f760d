// Smackable props: the factory, construction, the body they carry and its
// demotion to a simple body, the kill, and the manager that keeps the number
// of full bodies down.
#include "physics/Smackable.h"

#include <algorithm>
#include <cmath>

#include "core/com/UCOMFactory.h"
#include "core/memory/MemoryOperators.h"
#include "events/EventSequencerEngine.h"
#include "physics/CollisionGeometry.h"
#include "physics/RigidBody.h"
#include "physics/SimpleRigidBody.h"
#include "physics/dynamics/DynamicsInertia.h"
#include "sim/Sim.h"
#include "sim/interfaces/ICollisionBody.h"
#include "sim/interfaces/IModel.h"
#include "sim/interfaces/IPlaceableScenery.h"
#include "sim/interfaces/ISimpleBody.h"

// A request to the factory reaches Construct, which refuses it or builds a prop whose constructor
// loads a full or a simple body. OnBehaviorChange keeps mCollisionBody and mSimpleBody matched to
// the loaded body, and later steps test those pointers to tell the two kinds apart. OnTaskSimulate
// ages the prop and may demote it, while Manage checks for its end and refreshes the weight by
// which Manager::Sort orders the shared table. TrySimplify walks that table in its current order,
// so the last sort decides who is demoted first. Kill stops the management task and the body
// before the base class finishes the prop.
int Smackable_RigidCount = 0;

namespace {

// Static initialisation registers Construct under the name "Smackable", so callers create props
// through the factory by that hash.
UCOM::Factory<Sim::Param, ISimable, UCrc32>::Prototype gSmackablePrototype(UCrc32("Smackable"),
                                                                          Smackable::Construct);

constexpr float kMinMass = 0.000001f;
constexpr float kMinHalfDimension = 0.025f;
constexpr int kMaxSmackables = 160;
// Simple-body flags of a demoted prop: moves and rotates, and takes part in
// no overlap tests.
constexpr unsigned int kSimpleFlags = 0x20b;
// Cleared on a killed simple body: moves, rotates, hits triggers.
constexpr unsigned int kKilledSimpleFlags = 0x308;

// The function-local static is built on the first call, so the mechanic's hash is not read during
// this unit's static initialisation.
const UCrc32& RigidBodyMechanic()
{
    static const UCrc32 mechanic(BEHAVIOR_MECHANIC_RIGIDBODY.GetHash32());
    return mechanic;
}
const UCrc32& EffectsMechanic()
{
    static const UCrc32 mechanic(BEHAVIOR_MECHANIC_EFFECTS.GetHash32());
    return mechanic;
}

UMath::Vector3 Row3(const UMath::Matrix4& m) { return {m.v3.x, m.v3.y, m.v3.z}; }

}  // namespace

// ---- Creation --------------------------------------------------------------------

float Smackable::GetDropTimer(const Attrib::Gen::smackable& attributes)
{
    // Element 0 is the duration and element 1 the sinking speed that ProcessDropout uses. A pair
    // of 2 and 0 gives 0, which turns the dropout off, because a prop that cannot move down has no
    // use for the timer.
    const float duration = attributes.DROPOUT(0), speed = attributes.DROPOUT(1);
    return duration > 0.0f && speed > 0.0f ? duration : 0.0f;
}

// Returns null for any request it refuses, so callers must expect no prop.
ISimable* Smackable::Construct(Sim::Param param)
{
    const SmackableParams& params = *param.As<SmackableParams>();
    IModel* scenery = params.fScenery;
    if (scenery == nullptr) return nullptr;
    const Attrib::Gen::smackable attributes(scenery->GetAttributes());
    if (!attributes.IsValid()) return nullptr;

    // A scenery model that offers IPlaceableScenery makes the prop persistent: it is exempt from
    // the limit below, Simplify refuses it and Kill leaves its model attached.
    const bool persistent = UCOM::QueryInterface<IPlaceableScenery>(scenery) != nullptr;
    const bool simple = attributes.SimplePhysics() || params.fSimplePhysics;
    // Only a full, non-persistent body needs a free place. With 10 already live, one existing prop
    // must be demoted first, and the request fails when none can be.
    if (!simple && !persistent && Smackable_RigidCount >= kMaxRigidBodies && !TrySimplify()) return nullptr;

    const CollisionGeometry::Bounds* geometry = scenery->GetCollisionGeometry();
    if (geometry == nullptr || attributes.MASS() <= kMinMass) return nullptr;

    const UMath::Vector3 position = Row3(params.fMatrix);
    if (simple ? !Sim::CanSpawnSimpleRigidBody(position, false) : !Sim::CanSpawnRigidBody(position, false))
        return nullptr;
    // The table of props has room for 160.
    if (Listable<Smackable, 160>::_mTable.size() >= kMaxSmackables) return nullptr;

    // The first prop creates the manager. The pointer from new is not kept, so mInstance is what
    // shows whether the manager came into being.
    if (Manager::mInstance == nullptr) {
        new (kMemCategory_Physics, "Smackable::Manager", 0) Manager();
        if (Manager::mInstance == nullptr) return nullptr;
    }
    Smackable* prop = new (kMemCategory_Physics, "Smackable", 0)
        Smackable(params.fMatrix, attributes, geometry, params.fVirginSpawn, scenery, simple, persistent);
    return prop;
}

Smackable::Smackable(const UMath::Matrix4& matrix, const Attrib::Gen::smackable& attributes,
                     const CollisionGeometry::Bounds* geometry, bool virgin, IModel* model, bool simple,
                     bool persistent)
    : PhysicsObject(attributes, SIMABLE_SMACKABLE, model->GetWorldID(), 3),
      IDisposable(this),
      IRenderable(this),
      IExplodeable(this),
      mAttributes(attributes),
      mSimplifyWeight(0.0f),
      mAge(0.0f),
      mLife(kDeathGrace),
      mDropTimer(0.0f),
      mDropOutTimerMax(GetDropTimer(attributes)),
      mOffWorldTimer(0.0f),
      mAutoSimplify(attributes.AUTO_SIMPLIFY()),
      mVirgin(virgin),
      mModel(model),
      mGeometry(geometry),
      mManageTask(nullptr),
      mDroppingOut(false),
      mPersistant(persistent),
      mWasHit(false),
      mCollisionBody(nullptr),
      mSimpleBody(nullptr),
      mLastImpactSpeed{0.0f, 0.0f, 0.0f},
      mRBSpecs(RigidBody::LookupSpecs(this)),
      mLastCollisionPosition{0.0f, 0.0f, 0.0f, 1.0f}
{
    // Flat or tiny geometry is widened to a half extent of 0.025 per axis, so a sheet with a half
    // depth of 0.01 counts as 0.05 deep. This keeps the radius and inertia above zero, and
    // CalcSimplificationWeight divides by the radius.
    const UMath::Vector3 half = geometry->fHalfDimensions.Decompress();
    const UMath::Vector3 dim{std::max(half.x, kMinHalfDimension), std::max(half.y, kMinHalfDimension),
                             std::max(half.z, kMinHalfDimension)};
    const float radius = std::sqrt(dim.x * dim.x + dim.y * dim.y + dim.z * dim.z);
    const float mass = mAttributes.MASS();
    // Box gets full extents, hence the doubling of the half dimensions. The second doubling, on
    // the next line, raises the resulting inertia itself and so makes the prop harder to spin.
    const Dynamics::Inertia::Tensor box = Dynamics::Inertia::Box(mass, dim.x * 2.0f, dim.y * 2.0f, dim.z * 2.0f);
    UMath::Vector3 inertia{box.x * 2.0f, box.y * 2.0f, box.z * 2.0f};
    UMath::Vector3 moment;
    // MOMENT scales each axis separately and only where it is positive: (2, 0, 0) doubles x and
    // leaves y and z as computed.
    if (mAttributes.MOMENT(moment)) {
        if (moment.x > 0.0f) inertia.x *= moment.x;
        if (moment.y > 0.0f) inertia.y *= moment.y;
        if (moment.z > 0.0f) inertia.z *= moment.z;
    }

    const UMath::Vector3 position = Row3(matrix), zero{0.0f, 0.0f, 0.0f};
    if (simple) {
        const RBSimpleParams body{position, zero, zero, matrix, radius, mass};
        LoadBehavior(RigidBodyMechanic(), UCrc32("SimpleRigidBody"), Sim::Param::Of(body));
    } else {
        // Only a virgin, non-persistent prop starts inactive; a persistent one or one that is no
        // longer virgin starts active.
        const bool active = !(virgin && !persistent);
        const RBComplexParams body{position, zero, zero, matrix, mass, inertia, dim, active, geometry, 0u};
        LoadBehavior(RigidBodyMechanic(), UCrc32(persistent ? "RigidBody" : "RBSmackable"), Sim::Param::Of(body));
        LoadBehavior(EffectsMechanic(), UCrc32("EffectsSmackable"), Sim::Param());
        // Only a full body with collision events listens for collisions; a prop built simple never
        // gets this listener, and Simplify removes it on demotion.
        if (mAttributes.COLLISION_EVENTS().IsNotEmpty())
            Sim::Collision::AddListener(this, GetInstanceHandle(), "Smackable");
    }
    // Each named behaviour uses one hash both as its mechanic and as its behaviour name. Empty
    // entries are skipped.
    for (unsigned int i = 0; i < mAttributes.Num_BEHAVIORS(); ++i) {
        const Attrib::StringKey& entry = mAttributes.BEHAVIORS(i);
        if (!entry.IsNotEmpty()) continue;
        LoadBehavior(UCrc32(entry.GetHash32()), UCrc32(entry.GetHash32()), Sim::Param());
    }

    // From here on a detachment of the model reaches OnDetached, which compares it with mModel,
    // already set in the initialiser list.
    Attach(static_cast<UCOM::IUnknown*>(model));
    mManageTask = AddTask(4, 0.1f, 0.0f, Sim::TASK_FRAME_VARIABLE);
    // Gives the prop a weight before its first management tick, so that a sort in between does not
    // rank it by the initial 0.
    CalcSimplificationWeight();
    // Sent last, when the behaviours are loaded and the model is attached.
    ProcessStimulus(EventSys::Hash32("SPAWNED").Value);
}

Smackable::~Smackable()
{
    // The dispatcher may already be gone at shutdown, so its existence is checked before the
    // listener is removed.
    if (Sim::Internal::CDispatcher::Exists()) Sim::Collision::RemoveListener(this);
    // Kill clears mManageTask after removing the task, so a killed prop does not remove it twice.
    if (mManageTask != nullptr) RemoveTask(mManageTask);
    mManageTask = nullptr;
}

// ---- Simple queries -------------------------------------------------------------------

EventSequencer::IEngine* Smackable::GetEventSequencer() { return mModel ? mModel->GetEventSequencer() : nullptr; }

// Returns the earlier state, so the first call gives false and later calls give true, which lets a
// caller act on the first hit alone.
bool Smackable::SetSmackableHit()
{
    const bool was = mWasHit;
    mWasHit = true;
    return was;
}

// The model queries fall back to false, 0 or null once mModel is cleared, since a prop can outlive
// its link to the model.
bool Smackable::InView() const { return mModel ? mModel->InView() : false; }

float Smackable::DistanceToView() const { return mModel ? mModel->DistanceToView() : 0.0f; }

HMODEL Smackable::GetModelHandle() const { return mModel ? mModel->GetInstanceHandle() : nullptr; }

// Supplies the point stored by the last collision that OnCollision accepted, or the origin before
// there was one.
bool Smackable::GetDynamicData(const EventSequencer::System*, EventSys::DynamicData* data)
{
    data->fPosition = mLastCollisionPosition;
    return true;
}

// ---- Bodies ------------------------------------------------------------------------------

void Smackable::OnBehaviorChange(const UCrc32& mechanic)
{
    PhysicsObject::OnBehaviorChange(mechanic);
    // Both pointers are cleared and queried again on every change, because a replaced body would
    // leave the old one dangling. At most one is expected to be set: collision body for full,
    // simple body for demoted.
    mCollisionBody = nullptr;
    mSimpleBody = nullptr;
    QueryBehavior(RigidBodyMechanic(), &mCollisionBody);
    QueryBehavior(RigidBodyMechanic(), &mSimpleBody);
    // The setup below belongs to a new body; running it when another mechanic changes would attach
    // the body to the world again.
    if (mechanic != RigidBodyMechanic()) return;

    if (mCollisionBody != nullptr) {
        const float detach = mAttributes.DETACH_FORCE();
        // Zero means no attachment at all, while a negative force still attaches with a force of
        // 0: -5 becomes 0 and 30 stays 30.
        if (mVirgin && detach != 0.0f) mCollisionBody->AttachedToWorld(true, std::max(detach, 0.0f));
        // A child bound named COG fixes the centre of gravity; without one the body distributes
        // its own mass.
        const CollisionGeometry::Bounds* cog =
            mGeometry->fCollection ? mGeometry->fCollection->GetChild(mGeometry, UCrc32("COG")) : nullptr;
        if (cog != nullptr)
            mCollisionBody->SetCenterOfGravity(cog->fPosition.Decompress());
        else
            mCollisionBody->DistributeMass();
    } else if (mSimpleBody != nullptr) {
        mSimpleBody->ModifyFlags(0, kSimpleFlags);
        ReleaseBehavior(EffectsMechanic());
    }
}

// Returns false and changes nothing for a prop that is already simple, persistent or has no room
// for a simple body.
bool Smackable::Simplify()
{
    if (mCollisionBody == nullptr || mPersistant) return false;
    IRigidBody* body = GetRigidBody();
    if (body == nullptr || !Sim::CanSpawnSimpleRigidBody(body->GetPosition(), true)) return false;
    // The state is copied out before the load, since the new body takes over the same mechanic and
    // body must not be used afterwards. Velocity and spin carry over, so the prop does not visibly
    // stop.
    const UMath::Vector3 position = body->GetPosition();
    const UMath::Vector3 velocity = body->GetLinearVelocity();
    const UMath::Vector3 angular = body->GetAngularVelocity();
    UMath::Matrix4 matrix;
    body->GetMatrix4(matrix);
    const RBSimpleParams params{position, velocity, angular, matrix, body->GetRadius(), body->GetMass()};
    LoadBehavior(RigidBodyMechanic(), UCrc32("SimpleRigidBody"), Sim::Param::Of(params));
    ReleaseBehavior(EffectsMechanic());
    if (Sim::Internal::CDispatcher::Exists()) Sim::Collision::RemoveListener(this);
    return true;
}

// A larger weight means earlier demotion. At distance 50 with CAN_SIMPLIFY 0 and radius 0.5 the
// weight is 100 in view and 200 out of view, so far, unseen and small props go first. Without a
// body or a positive radius the previous weight stays.
void Smackable::CalcSimplificationWeight()
{
    const IRigidBody* body = GetRigidBody();
    if (body == nullptr || body->GetRadius() <= 0.0f) return;
    float weight = Sim::DistanceToCamera(body->GetPosition()) + static_cast<float>(mAttributes.CAN_SIMPLIFY());
    if (!InView()) weight *= 2.0f;
    mSimplifyWeight = weight / body->GetRadius();
}

bool Smackable::TrySimplify()
{
    // Stops at the first success, so one call demotes at most one prop. Dying props are passed
    // over.
    for (Smackable* prop : Listable<Smackable, 160>::_mTable)
        if (!prop->IsDying() && prop->Simplify()) return true;
    return false;
}

// ---- Tasks and the end -----------------------------------------------------------------------

bool Smackable::OnTask(HSIMTASK task, float dt)
{
    // The null test matters because mManageTask is null after Kill, and a null task would
    // otherwise match it.
    if (task != nullptr && task == mManageTask) {
        if (!IsDying()) Manage(dt);
        return true;
    }
    return PhysicsObject::OnTask(task, dt);
}

void Smackable::OnTaskSimulate(float dt)
{
    mAge += dt;
    // An AUTO_SIMPLIFY of 0 or less turns demotion by age off. This runs before the gravity step,
    // so a body demoted here gets its gravity in the same tick.
    if (mCollisionBody != nullptr && mAutoSimplify > 0.0f && mAge > mAutoSimplify) Simplify();
    mDroppingOut = ProcessDropout(dt);
    // A simple body is given its gravity here, as a force of gravity times mass on each tick; a
    // full body gets none from this method.
    if (mSimpleBody != nullptr) {
        IRigidBody* body = GetRigidBody();
        body->ResolveForce(UMath::Vector3{0.0f, mRBSpecs.GRAVITY() * body->GetMass(), 0.0f});
    }
}

// ProcessDeath and ProcessOffWorld can each kill the prop, so dying is tested after both before
// anything more is done with it.
void Smackable::Manage(float dt)
{
    ProcessDeath(dt);
    if (IsDying()) return;
    ProcessOffWorld(dt);
    if (IsDying()) return;
    CalcSimplificationWeight();
}

void Smackable::ReleaseSceneryModel()
{
    IModel* model = mModel;
    if (model == nullptr) return;
    // Dropped first, so that the detachment that follows does not kill again.
    mModel = nullptr;
    model->ReleaseModel();
}

void Smackable::Kill()
{
    // Guards against a second run, as several paths lead here, including OnDetached.
    if (IsDying()) return;
    if (mManageTask != nullptr) RemoveTask(mManageTask);
    mManageTask = nullptr;
    if (!mPersistant) ReleaseSceneryModel();
    if (mCollisionBody != nullptr) {
        mCollisionBody->DisableModeling();
        mCollisionBody->DisableTriggering();
    } else if (mSimpleBody != nullptr) {
        mSimpleBody->ModifyFlags(kKilledSimpleFlags, 0);
    }
    PhysicsObject::Kill();
}

void Smackable::OnDetached(IAttachable* other)
{
    if (mModel != nullptr && UCOM::ComparePtr(other, mModel)) {
        // Cleared before Kill, whose ReleaseSceneryModel then finds nothing and does not release a
        // model that is already detaching.
        mModel = nullptr;
        if (!IsDying()) Kill();
    }
    PhysicsObject::OnDetached(other);
}

// ---- The manager -------------------------------------------------------------------------------

Smackable::Manager::Manager() : Sim::Activity(0), mSortTask(AddTask(12, 0.1f, 0.0f, Sim::TASK_FRAME_VARIABLE)) {}

Smackable::Manager::~Manager()
{
    if (mSortTask != nullptr) RemoveTask(mSortTask);
}

bool Smackable::Manager::OnTask(HSIMTASK task, float)
{
    if (task != mSortTask) return false;
    Sort();
    return true;
}

void Smackable::Manager::Sort()
{
    auto& table = Listable<Smackable, 160>::_mTable;
    std::stable_sort(table.begin(), table.end(), [](const Smackable* a, const Smackable* b) {
        // Sorts by descending weight, the order TrySimplify relies on. Equal weights fall back to
        // the instance handle, so the order does not depend on how the table stood before.
        if (a->mSimplifyWeight != b->mSimplifyWeight) return a->mSimplifyWeight > b->mSimplifyWeight;
        return a->GetInstanceHandle() < b->GetInstanceHandle();
    });
    // Exactly 10 bodies are allowed to stay; from 11 on each sort demotes at most one, so a larger
    // excess is worked off over several ticks.
    if (Smackable_RigidCount > kMaxRigidBodies) TrySimplify();
}
