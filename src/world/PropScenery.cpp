// Scenery props (made by track-section spawners), animated props and the
// props the game places by name at run time.
#include "core/memory/MemoryOperators.h"
#include "core/umath/VU0.h"
#include "physics/BoundsPack.h"
#include "physics/CollisionGeometry.h"
#include "physics/Smackable.h"
#include "physics/SmackableTrigger.h"
#include "render/eModel.h"
#include "sim/interfaces/ISimable.h"
#include "world/ModelHeirarchy.h"
#include "world/PropModels.h"
#include "world/Props.h"
#include "world/WCollisionMgr.h"

namespace Props {

namespace {
// Every Scenery and Placeable passes this same name to BaseModel; what tells them apart is their
// spawner, mesh and attributes.
const UCrc32 kRootName(0x9756df79u);  // "ROOT"
bTList<Animation> ThePropAnims;

// Builds a temporary eModel for the hash and takes a null Solid to mean that the model is not
// loaded.
bool ModelLoaded(unsigned int nameHash)
{
    eModel probe(nameHash, false);
    return probe.Solid != nullptr;
}

bool ModelListFull() { return IModel::_mTable.size() >= Sim::MaxModels; }
}  // namespace

// ---- scenery ---------------------------------------------------------------------

Scenery* Scenery::CreateInstance(Spawner* spawner, const Attrib::Collection* attribs)
{
    // The spawner is used without a test and must not be null. A null result is an ordinary
    // outcome here: SpawnerPackHolder::OnLoad answers it by hiding the scenery instance.
    if (mSceneryCount >= kMaxSceneryModels || attribs == nullptr) return nullptr;
    const CollisionGeometry::Collection* collection = CollisionGeometry::Lookup(spawner->mCollisionName);
    const CollisionGeometry::Bounds* root = collection != nullptr ? collection->GetRoot() : nullptr;
    if (root == nullptr) return nullptr;
    const UMath::Vector3 half = root->fHalfDimensions.Decompress();
    // Only a box with no size on all three axes is refused; half dimensions of 0, 0.5, 0 still
    // pass.
    if (half.x == 0.0f && half.y == 0.0f && half.z == 0.0f) return nullptr;
    // The handle decides the type once and for all, so the spawner must bind its animation before
    // it creates its model.
    if (spawner->mAnimHandle != nullptr)
        return new (kMemCategory_Gameplay, "Props::Animation", 0) Animation(spawner, root, attribs);
    return new (kMemCategory_Gameplay, "Props::Scenery", 0) Scenery(spawner, root, attribs);
}

void Scenery::DestroyInstance(Scenery* model) { delete model; }

Scenery::Scenery(Spawner* spawner, const CollisionGeometry::Bounds* root, const Attrib::Collection* attribs)
    : BaseModel(spawner->GetRenderMesh(), root, kRootName, nullptr, attribs, spawner->GetRenderHeirarchy(), 0, false, 1),
      ISceneryModel(this), mSpawner(spawner), mWakeCount(0)
{
    InitScene();
    ++mSceneryCount;
}

// Destroying the model brings the resting instance back. Code that wants the prop gone from view
// has to call HideInstance after the release, not before it.
Scenery::~Scenery()
{
    if (mSpawner != nullptr) {
        mSpawner->mSimModel = nullptr;
        mSpawner->ShowInstance();
    }
    --mSceneryCount;
}

// Brings the prop back to rest, both for a new object and for RestoreScene. Whatever an earlier
// knock started is ended first, then the instance is shown and the trigger is set up afresh.
void Scenery::InitScene()
{
    ReleaseChildModels();
    StopEffects();
    EndDraw();
    EndSimulation();
    ReleaseSequencer();
    if (mSpawner != nullptr) mSpawner->ShowInstance();
    SetCausality(nullptr, 0.0f);
    mWakeCount = 0;
    eEnvironmentMode mode = ENV_TRIGGER;
    bool sequence = smackable.SEQUENCED();
    // A prop without a trigger cannot be set off by a car, so its sequencer is started even when
    // SEQUENCED is false.
    if (smackable.NO_TRIGGER()) {
        mode = ENV_NONE;
        sequence = true;
    }
    UMath::Matrix4 transform;
    if (!GetSceneryTransformOk(transform)) mode = ENV_NONE;
    SetEnvironment(mode, true, transform);
    if (sequence) StartSequencer(UCrc32(smackable.GetCollection()));
    SetCameraAvoidable(true);
    MakeAIAvoidable(smackable.AI_AVOIDABLE());
}

// Gives the place of the centre of the bounds, not of the spawner's origin: the bounds' position
// is turned by the spawner's orientation and added to its position. With no rotation, bounds at
// (0, 1, 0) and a spawner at (10, 2, 5), the translation is (10, 3, 5).
bool Scenery::GetSceneryTransformOk(UMath::Matrix4& m) const
{
    const CollisionGeometry::Bounds* bounds = GetCollisionGeometry();
    if (bounds == nullptr || mSpawner == nullptr) return false;
    VU0_quattom4(mSpawner->mOrientation, m);
    UMath::Vector3 offset;
    VU0_MATRIX3x4_vect3mult(bounds->fPosition.Decompress(), m, offset);
    m.v3 = UMath::Vector4{offset.x + mSpawner->mPosition.x, offset.y + mSpawner->mPosition.y,
                          offset.z + mSpawner->mPosition.z, 1.0f};
    return true;
}

void Scenery::GetTransform(UMath::Matrix4& matrix) const
{
    // While the instance is visible the spawner says where the prop is; after that the place comes
    // from the model.
    if (mSpawner != nullptr && mSpawner->IsInstanceVisible()) {
        if (!GetSceneryTransformOk(matrix)) matrix = UMath::Matrix4::kIdentity;
        return;
    }
    BaseModel::GetTransform(matrix);
}

unsigned int Scenery::GetSpawnerID() const { return mSpawner != nullptr ? mSpawner->mUniqueID : ~0u; }

unsigned int Scenery::GetOverrideInfoNumber() const
{
    return mSpawner != nullptr ? mSpawner->mSceneryOverrideInfoNumber : ~0u;
}

unsigned int Scenery::GetExcludeFlags() const { return mSpawner != nullptr ? mSpawner->mExcludeFlags : 0u; }

void Scenery::WakeUp()
{
    // Goes on only for a prop truly at rest: the model itself not drawn, no simable attached and
    // the scenery instance visible.
    if (Sim::Model::IsHidden() == false || GetSimable() != nullptr || IsHidden()) return;
    UMath::Matrix4 matrix;
    GetTransform(matrix);
    SetEnvironment(ENV_TRIGGER, true, matrix);
    // Firing the trigger by hand takes the same path as a car entering it, so the trigger has to
    // be set up just before and is put away just after.
    mTrigger->Fire();
    DisableEnvironment();
}

void Scenery::OnBeginSimulation()
{
    // Indexed by view, each entry holds the bits of the other three among bits 24 to 27. View 1
    // gives 0x0D000000, which is bits 24, 26 and 27 without its own bit 25.
    static const unsigned int kOtherViews[4] = {0x0E000000u, 0x0D000000u, 0x0B000000u, 0x07000000u};
    if (mSpawner != nullptr) {
        const int view = mSpawner->GetExclusiveView();
        if (view >= 0) mSpawner->mExcludeFlags |= kOtherViews[view];
    }
    BaseModel::OnBeginSimulation();
    ++mWakeCount;
}

void Scenery::OnBeginDraw()
{
    BaseModel::OnBeginDraw();
    if (mSpawner != nullptr) mSpawner->HideInstance();
}

void Scenery::HideModel()
{
    Sim::Model::HideModel();
    if (mSpawner != nullptr) mSpawner->HideInstance();
    DisableEnvironment();
}

// Takes the prop out of the world but deletes nothing; the object stays with its spawner until
// DestroyInstance, and InitScene can bring it back.
void Scenery::ReleaseModel()
{
    EndDraw();
    EndSimulation();
    StopEffects();
    DisableEnvironment();
    if (mSpawner != nullptr) mSpawner->HideInstance();
}

// The prop counts as hidden only when neither the scenery instance nor the model itself is shown.
bool Scenery::IsHidden() const
{
    if (mSpawner != nullptr && mSpawner->IsInstanceVisible()) return false;
    return Sim::Model::IsHidden();
}

// ---- animated props ----------------------------------------------------------------

Animation::Animation(Spawner* spawner, const CollisionGeometry::Bounds* root, const Attrib::Collection* attribs)
    : Scenery(spawner, root, attribs), mAngularVel{0.0f, 0.0f, 0.0f}, mLinearVel{0.0f, 0.0f, 0.0f}
{
    // The Scenery constructor has already run with the spawner's stored place; this call replaces
    // that place with the animated one and fills both velocities.
    spawner->Pose(&mLinearVel, &mAngularVel);
    ThePropAnims.AddTail(this);
}

Animation::~Animation() { ThePropAnims.Remove(this); }

// True while the animated instance is what the player sees: the prop is not hidden, yet the model
// itself is not drawn. Once the model is drawn, the velocities come from Sim::Model instead.
bool Animation::Drives() const { return mSpawner != nullptr && !IsHidden() && Sim::Model::IsHidden(); }

void Animation::Pose()
{
    if (!Drives()) return;
    // The spawner's position and orientation have just changed, so the trigger must follow;
    // without a new pose there is nothing to move.
    if (mSpawner->Pose(&mLinearVel, &mAngularVel)) UpdateEnvironment();
}

void Animation::GetLinearVelocity(UMath::Vector3& v) const
{
    if (Drives()) {
        v = mLinearVel;
    } else {
        Sim::Model::GetLinearVelocity(v);
    }
}

void Animation::GetAngularVelocity(UMath::Vector3& v) const
{
    if (Drives()) {
        v = mAngularVel;
    } else {
        Sim::Model::GetAngularVelocity(v);
    }
}

void Pose()
{
    for (Animation* a = ThePropAnims.GetHead(); a != ThePropAnims.EndOfList(); a = ThePropAnims.GetNext(a)) a->Pose();
}

// ---- placeable props -----------------------------------------------------------------

Placeable::Placeable(unsigned int rendermesh, const CollisionGeometry::Bounds* root, const Attrib::Collection* attribs,
                     const ModelHeirarchy* heirarchy)
    : BaseModel(rendermesh, root, kRootName, nullptr, attribs, heirarchy, 0, false, 1), IPlaceableScenery(this)
{
}

// The name is hashed in two ways: stringhash32 finds the collision geometry, bStringHashUpper the
// mesh and the hierarchy. Missing geometry makes the call fail, while a mesh that is not loaded is
// replaced by the fallback model.
Placeable* Placeable::Construct(const char* name, unsigned long attributes)
{
    if (ModelListFull() || UTL::Collections::Countable<IPlaceableScenery>::_mCount >= kMaxPlaceables) return nullptr;
    const CollisionGeometry::Collection* collection = CollisionGeometry::Lookup(UCrc32(stringhash32(name)));
    const CollisionGeometry::Bounds* root = collection != nullptr ? collection->GetRoot() : nullptr;
    if (root == nullptr) return nullptr;
    const unsigned int nameHash = bStringHashUpper(name);
    const unsigned int mesh = ModelLoaded(nameHash) ? nameHash : kFallbackModelKey;
    const ModelHeirarchy* heirarchy = FindSceneryHeirarchyByName(nameHash);
    const Attrib::Collection* attribs = FindAttributes(UCrc32(static_cast<unsigned int>(attributes)));
    return new (kMemCategory_Gameplay, "Props::Placeable", 0) Placeable(mesh, root, attribs, heirarchy);
}

// Writes out in both cases, with null on failure, so the caller never keeps an old pointer.
bool CreateInstance(IPlaceableScenery** out, const char* name, unsigned long attributes)
{
    Placeable* placeable = Placeable::Construct(name, attributes);
    *out = placeable != nullptr ? static_cast<IPlaceableScenery*>(placeable) : nullptr;
    return placeable != nullptr;
}

void Placeable::PickUp()
{
    ReleaseChildModels();
    StopEffects();
    EndDraw();
    EndSimulation();
    ReleaseSequencer();
    DisableEnvironment();
}

bool Placeable::Place(const UMath::Matrix4& matrix, bool snap)
{
    // Placing a prop that already stands somewhere first clears its old simulation, drawing and
    // trigger.
    PickUp();
    UMath::Matrix4 m = matrix;
    if (snap) {
        WCollisionMgr mgr(0, 3);
        float height = 0.0f;
        const UMath::Vector3 point{m.v3.x, m.v3.y, m.v3.z};
        // On this failure the prop stays picked up; it does not return to where it stood before.
        if (!mgr.GetWorldHeightAtPointRigorous(point, height, nullptr)) return false;
        UMath::Vector3 dim;
        GetDimension(dim);
        // The height is raised by the prop's own dim.y: ground at 2.0 and a dim.y of 0.5 put the
        // prop at 2.5. The incoming y only serves as the point for the height query.
        m.v3.y = height + dim.y;
    }
    PlaceTrigger(m, false);
    const SmackableParams params(m, true, static_cast<IModel*>(this), false);
    // A placed prop does not wait for a car: its physics object is made at once, and if that fails
    // PickUp undoes the trigger placed above.
    ISimable* simable = UCOM::Factory<Sim::Param, ISimable, UCrc32>::CreateInstance(UCrc32("Smackable"),
                                                                                   Sim::Param::Of(params));
    if (simable == nullptr) {
        PickUp();
        return false;
    }
    return true;
}

}  // namespace Props
