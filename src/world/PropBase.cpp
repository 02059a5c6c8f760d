// The common prop model: trigger or collision boxes in the world, camera and
// AI avoidance, off-screen removal and the parts of its hierarchy.
#include <cmath>

#include "attrib/Collection.h"
#include "camera/CameraAI.h"
#include "core/memory/MemoryOperators.h"
#include "core/umath/VU0.h"
#include "physics/BoundsPack.h"
#include "physics/CollisionGeometry.h"
#include "physics/SmackableTrigger.h"
#include "render/RenderConnPackets.h"
#include "sim/SimSurface.h"
#include "sim/interfaces/ISimable.h"
#include "world/ModelHeirarchy.h"
#include "world/PropModels.h"
#include "world/Props.h"
#include "world/WCollisionAssets.h"
#include "world/WCollisionRecords.h"

namespace Props {

namespace {

// Half sizes, measured from the centre; zero in each direction when there are no bounds.
UMath::Vector3 HalfDimensions(const CollisionGeometry::Bounds* bounds)
{
    return bounds != nullptr ? bounds->fHalfDimensions.Decompress() : UMath::Vector3{0.0f, 0.0f, 0.0f};
}

// The set of models whose flags say "in the camera's avoidance list".
constexpr unsigned short kFlag_CameraAvoidable = 0x1;
// Collision object flag that switches a prop's box off.
constexpr unsigned short kObjectDisabled = 0x0020;
// Primitives a prop's collision boxes are made of: objects that collide with boxes.
constexpr unsigned int kPrimitiveRequired = 0x04 | 0x40;

}  // namespace

// ---- collision scene -------------------------------------------------------------

BaseModel::CollisionScene::CollisionScene(const UMath::Matrix4& matrix, const CollisionGeometry::Bounds* bounds)
    : mBounds(bounds), mEnabled(true)
{
    bAssertMsg(mBounds != nullptr, "mBounds!=NULL");
    // The context must be set before any box is added, because AddCollisionPrimitive places each
    // new box with it.
    VU0_m4toquat(matrix, mContext.Orientation);
    mContext.Position = UMath::Vector3{matrix.v3.x, matrix.v3.y, matrix.v3.z};
    mNodes.reserve(bounds->fNumChildren + 1u);
    const CollisionGeometry::Collection* collection = bounds->fCollection;
    const bool added = collection != nullptr && collection->AddTo(this, bounds, SimSurface::kNull, true);
    if (!added) {
        // A prop always stands in the world: one box the size of its bounds.
        const UMath::Vector3 dim = HalfDimensions(bounds);
        const float radius = std::fmax(dim.x, std::fmax(dim.y, dim.z));
        // The flags 0x44 carry both required bits and not 0x01, so the fallback box passes the
        // filter in AddCollisionPrimitive.
        AddCollisionPrimitive(UCrc32::kNull, dim, radius, UMath::Vector3{0.0f, 0.0f, 0.0f}, SimSurface::kNull,
                              UMath::Vector4::kIdentity, 0x44);
    }
}

BaseModel::CollisionScene::~CollisionScene()
{
    // The nodes only refer to their collision objects; these are given back to the collision
    // assets, which created them.
    for (Node& node : mNodes) {
        if (node.mObject != nullptr && WCollisionAssets::sWCollisionAssets != nullptr)
            WCollisionAssets::sWCollisionAssets->DestroyObject(node.mObject);
    }
}

// Builds the world matrix of one box: its local turn combined with the prop's, its offset turned
// and moved with the prop. The origin is then lowered by the half height along the box's own y
// axis, from the centre to the base. An upright box centred at y = 10 with half height 0.5 gets y
// = 9.5; a tilted one shifts sideways as well.
void BaseModel::CollisionScene::Transform(const Context& context, const Node& node, float halfheight,
                                          UMath::Matrix4& out)
{
    UMath::Vector4 orientation;
    VU0_qmul(node.mLocalOrient, context.Orientation, orientation);
    VU0_quattom4(orientation, out);
    UMath::Vector3 position;
    VU0_v3quatrotate_xlate(context.Orientation, node.mLocalOffset, context.Position, position);
    out.v3 = UMath::Vector4{position.x - halfheight * out.v1.x, position.y - halfheight * out.v1.y,
                            position.z - halfheight * out.v1.z, 1.0f};
}

bool BaseModel::CollisionScene::AddCollisionPrimitive(UCrc32, const UMath::Vector3& dim, float,
                                                      const UMath::Vector3& offset, const SimSurface& surface,
                                                      const UMath::Vector4& orient, unsigned int flags)
{
    // Both required bits must be present and 0x01 absent: 0x44 is taken, 0x04 and 0x45 are
    // refused.
    if ((flags & kPrimitiveRequired) != kPrimitiveRequired || (flags & 0x01) != 0) return false;
    Node node{orient, offset, nullptr};
    UMath::Matrix4 matrix;
    Transform(mContext, node, dim.y, matrix);
    if (WCollisionAssets::sWCollisionAssets != nullptr)
        node.mObject = WCollisionAssets::sWCollisionAssets->CreateObject(dim, matrix, true, surface.GetConstCollection());
    // The node is kept even when it has no object, and the primitive counts as added. That is why
    // the loops over mNodes test mObject first.
    mNodes.push_back(node);
    return true;
}

// Rewrites the matrices of the existing objects in place instead of creating them anew. The half
// height comes from the object, since the node does not store it.
void BaseModel::CollisionScene::Move(const UMath::Matrix4& matrix)
{
    VU0_m4toquat(matrix, mContext.Orientation);
    mContext.Position = UMath::Vector3{matrix.v3.x, matrix.v3.y, matrix.v3.z};
    for (Node& node : mNodes) {
        if (node.mObject != nullptr) Transform(mContext, node, node.mObject->fDimensions.y, node.mObject->fMat);
    }
}

void BaseModel::CollisionScene::Enable(bool on)
{
    // mEnabled starts as true, so enabling a fresh scene does nothing and only a real change
    // touches the objects.
    if (on == mEnabled) return;
    mEnabled = on;
    for (Node& node : mNodes) {
        if (node.mObject == nullptr) continue;
        // Changes the one bit and leaves the object's other flags as they are.
        node.mObject->fFlags = on ? (node.mObject->fFlags & ~kObjectDisabled) : (node.mObject->fFlags | kObjectDisabled);
    }
}

// ---- base model ---------------------------------------------------------------------

BaseModel::BaseModel(unsigned int rendermesh, const CollisionGeometry::Bounds* geometry, UCrc32 name,
                     IModel* parent, const Attrib::Collection* attribs, const ModelHeirarchy* heirarchy,
                     unsigned int heirarchynode, bool visible, unsigned int interfaces)
    : Sim::Model(parent, geometry, name, 6 + interfaces), IBody(this), ITriggerableModel(this),
      smackable(const_cast<Attrib::Collection*>(attribs), 0), mHeirarchy(heirarchy), mRenderMesh(rendermesh),
      mTrigger(nullptr), mOffScreenTimer(0.0f), mHeirarchyNode(static_cast<unsigned short>(heirarchynode)), mFlags(0),
      mChildVisibility(0xFFFFFFFFu), mAvoidable(nullptr), mCollisionScene(nullptr)
{
    if (visible) OpenDraw();
    if (smackable.AI_AVOIDABLE()) MakeAIAvoidable(true);
    if (smackable.CAMERA_AVOIDABLE()) SetCameraAvoidable(true);
}

BaseModel::~BaseModel()
{
    // Undoes what the model has set up elsewhere, so that neither the camera nor the AI keeps a
    // pointer to a dead prop. Virtual calls made from here reach BaseModel's versions, so a
    // derived class has to clear up its own additions in its own destructor.
    EndSimulation();
    DestroyEnvironment(true, true);
    ReleaseChildModels();
    MakeAIAvoidable(false);
    SetCameraAvoidable(false);
}

void BaseModel::OpenDraw()
{
    // The packet is a local, so the address handed to BeginDraw is good only during that call.
    RenderConn::Pkt_Smackable_Open packet(mRenderMesh, GetWorldID(), GetCollisionGeometry(), mHeirarchy, mHeirarchyNode,
                                          GetExcludeFlags());
    BeginDraw(UCrc32(kSmackableDrawService), &packet);
}

void BaseModel::SetCameraAvoidable(bool on)
{
    // The flag mirrors membership of the camera's list, so the model is never added twice or
    // removed without having been added.
    if (on == ((mFlags & kFlag_CameraAvoidable) != 0)) return;
    if (on) {
        // The attribute has the last word: a caller cannot add a prop whose attributes do not
        // allow it.
        if (!smackable.CAMERA_AVOIDABLE()) return;
        CameraAI::AddAvoidable(this);
        mFlags |= kFlag_CameraAvoidable;
    } else {
        CameraAI::RemoveAvoidable(this);
        mFlags &= static_cast<unsigned short>(~kFlag_CameraAvoidable);
    }
}

// Deletes the chosen parts and nulls their pointers, so calling it again does no harm.
void BaseModel::DestroyEnvironment(bool trigger, bool scene)
{
    if (trigger && mTrigger != nullptr) {
        delete mTrigger;
        mTrigger = nullptr;
    }
    if (scene && mCollisionScene != nullptr) {
        delete mCollisionScene;
        mCollisionScene = nullptr;
    }
}

// Leaves the prop with a trigger, with collision boxes or with neither, never with both: each mode
// first destroys the other kind. An environment of the wanted kind is moved rather than rebuilt,
// and the enabled state is applied in either case.
void BaseModel::SetEnvironment(eEnvironmentMode mode, bool enabled, const UMath::Matrix4& matrix)
{
    switch (mode) {
    case ENV_NONE:
        DestroyEnvironment(true, true);
        break;
    case ENV_COLLISION:
        DestroyEnvironment(true, false);
        if (mCollisionScene == nullptr) {
            // Collision boxes need geometry, as the scene asserts that its bounds are not null. A
            // trigger copes without, with a size of zero.
            mCollisionScene = new (kMemCategory_Physics, "CollisionScene", 0) CollisionScene(matrix, GetCollisionGeometry());
        } else {
            mCollisionScene->Move(matrix);
        }
        mCollisionScene->Enable(enabled);
        break;
    case ENV_TRIGGER: {
        DestroyEnvironment(false, true);
        const UMath::Vector3 dim = HalfDimensions(GetCollisionGeometry());
        if (mTrigger == nullptr) {
            mTrigger = new (kMemCategory_Physics, "SmackableTrigger", 0)
                SmackableTrigger(static_cast<IModel*>(this), matrix, dim, GetExcludeFlags());
        } else {
            mTrigger->Move(matrix, dim);
        }
        if (enabled) {
            mTrigger->Enable();
        } else {
            mTrigger->Disable();
        }
        break;
    }
    }
}

void BaseModel::PlaceTrigger(const UMath::Matrix4& matrix, bool enabled) { SetEnvironment(ENV_TRIGGER, enabled, matrix); }

// Switches the environment off but keeps it, so a later SetEnvironment can move it and switch it
// on again.
void BaseModel::DisableEnvironment()
{
    if (mTrigger != nullptr) mTrigger->Disable();
    if (mCollisionScene != nullptr) mCollisionScene->Enable(false);
}

void BaseModel::UpdateEnvironment()
{
    if (mTrigger == nullptr && mCollisionScene == nullptr) return;
    UMath::Matrix4 matrix;
    // A new place comes only from a simulated body. Without one, GetTransform reads the matrix
    // back from the trigger or the scene, which then stays where it is.
    GetTransform(matrix);
    if (mTrigger != nullptr) {
        UMath::Vector3 dim;
        GetDimension(dim);
        mTrigger->Move(matrix, dim);
    }
    if (mCollisionScene != nullptr) mCollisionScene->Move(matrix);
}

// Asks the sources in a fixed order: the simulated body, the trigger, the collision scene. A
// simable without a body interface falls through to the next one.
void BaseModel::GetTransform(UMath::Matrix4& matrix) const
{
    if (ISimable* simable = GetSimable()) {
        if (IBody* body = UCOM::QueryInterface<IBody>(simable)) {
            body->GetTransform(matrix);
            return;
        }
    }
    if (mTrigger != nullptr) {
        mTrigger->GetObjectMatrix(matrix);
        return;
    }
    if (mCollisionScene != nullptr) {
        // The scene stores a quaternion and a position, not a matrix, so the matrix is put
        // together again here.
        VU0_quattom4(mCollisionScene->mContext.Orientation, matrix);
        const UMath::Vector3& p = mCollisionScene->mContext.Position;
        matrix.v3 = UMath::Vector4{p.x, p.y, p.z, 1.0f};
        return;
    }
    // With nothing to place it, the prop reports the world origin, which a caller cannot tell from
    // a real position there.
    matrix = UMath::Matrix4::kIdentity;
}

void BaseModel::GetDimension(UMath::Vector3& dim) const { dim = HalfDimensions(GetCollisionGeometry()); }

void BaseModel::OnProcessFrame(float dt)
{
    if (OnRemoveOffScreen(dt)) ReleaseModel();
}

bool BaseModel::OnRemoveOffScreen(float dt)
{
    // Zero means that no countdown is running, as before drawing begins and after it ends. A prop
    // whose OFFSCREEN_TIMEOUT is 0 is therefore not removed this way.
    if (mOffScreenTimer > 0.0f) {
        if (InView()) {
            // Being seen puts the full time back, so only an unbroken stretch out of view counts.
            mOffScreenTimer = smackable.OFFSCREEN_TIMEOUT();
        } else {
            mOffScreenTimer -= dt;
            if (mOffScreenTimer < 0.0f) {
                mOffScreenTimer = 0.0f;
                return true;
            }
        }
    }
    return false;
}

void BaseModel::OnBeginDraw()
{
    StartSequencer(UCrc32(smackable.GetCollection()));
    mOffScreenTimer = smackable.OFFSCREEN_TIMEOUT();
}

void BaseModel::OnEndDraw()
{
    DisableEnvironment();
    // Stops the countdown; the next OnBeginDraw starts it afresh.
    mOffScreenTimer = 0.0f;
    SetCameraAvoidable(false);
}

bool BaseModel::OnDraw(Sim::Packet* packet)
{
    // The packet carries data both ways: visibility and distance come in, the part mask goes back
    // out. The cast is unchecked, so only the smackable service packet may arrive here.
    auto* service = static_cast<RenderConn::Pkt_Smackable_Service*>(packet);
    UpdateVisibility(service->mVisible, service->mDistanceToView);
    service->mChildVisibility = mChildVisibility;
    return true;
}

void BaseModel::MakeAIAvoidable(bool on)
{
    if (on && mAvoidable == nullptr) {
        mAvoidable = new (kMemCategory_Physics, "Avoidable", 0) Avoidable(this);
        // A prop that is already simulated is represented by its simable from the start;
        // OnBeginSimulation and OnEndSimulation switch this later.
        if (ISimable* simable = GetSimable()) mAvoidable->mUnk = simable;
    } else if (!on && mAvoidable != nullptr) {
        delete mAvoidable;
        mAvoidable = nullptr;
    }
}

// A hidden prop keeps its Avoidable but is not reported, so it counts again as soon as it is
// shown.
bool BaseModel::IsAIAvoidable() const { return mAvoidable != nullptr && !IsHidden(); }

bool BaseModel::OnUpdateAvoidable(UMath::Vector3& pos, float& sweep)
{
    if (!IsAIAvoidable()) return false;
    UMath::Vector3 d;
    GetDimension(d);
    UMath::Matrix4 m;
    GetTransform(m);
    pos = UMath::Vector3{m.v3.x, m.v3.y, m.v3.z};
    // Turns the half size vector, which is one corner of the box, into world space and takes its
    // horizontal length as the sweep. Unturned half sizes of 3, 1 and 4 give x = 3, z = 4 and a
    // sweep of 5, and turning the prop about the vertical does not change that.
    const float x = d.x * m.v0.x + d.y * m.v1.x + d.z * m.v2.x;
    const float z = d.x * m.v0.z + d.y * m.v1.z + d.z * m.v2.z;
    sweep = std::sqrt(x * x + z * z);
    return true;
}

void BaseModel::OnBeginSimulation()
{
    // Once the prop has a body, its standing trigger or boxes are switched off but not deleted.
    DisableEnvironment();
    if (mAvoidable != nullptr) mAvoidable->mUnk = GetSimable();
    // Also starts the drawing of a model that was made with visible set to false.
    OpenDraw();
}

void BaseModel::OnEndSimulation()
{
    // The simable is going away, so the avoidable must point back at the model itself.
    if (mAvoidable != nullptr) mAvoidable->mUnk = static_cast<IBody*>(this);
}

// ---- hierarchy parts --------------------------------------------------------------------

int BaseModel::FindHeirarchyChild(UCrc32 name) const
{
    if (mHeirarchy == nullptr || mHeirarchyNode >= mHeirarchy->mNumNodes) return -1;
    const ModelHeirarchy::Node* nodes = mHeirarchy->GetNodes();
    const ModelHeirarchy::Node& parent = nodes[mHeirarchyNode];
    // The children of a node lie side by side. With mChildIndex 4 and mNumChildren 3 the nodes 4,
    // 5 and 6 are searched, and the result is the index in the whole hierarchy, not the position
    // among the children. The last condition keeps the search inside the node array.
    for (int i = parent.mChildIndex; i < parent.mChildIndex + parent.mNumChildren && i < mHeirarchy->mNumNodes; ++i) {
        if (nodes[i].mNodeName == name) return i;
    }
    return -1;
}

void BaseModel::HidePart(const UCrc32& name)
{
    const int i = FindHeirarchyChild(name);
    // The bit is the node's index in the hierarchy: node 5 clears 0x20. The mask has 32 bits and a
    // shift by 32 or more is undefined, so an unknown name or a higher index leaves it unchanged.
    if (i >= 0 && i < 32) mChildVisibility &= ~(1u << i);
}

void BaseModel::ShowPart(const UCrc32& name)
{
    const int i = FindHeirarchyChild(name);
    if (i >= 0 && i < 32) mChildVisibility |= 1u << i;
}

bool BaseModel::IsPartVisible(const UCrc32& name) const
{
    const int i = FindHeirarchyChild(name);
    // An unknown part, or one whose index has no bit in the mask, reads as not visible.
    return i >= 0 && i < 32 && (mChildVisibility & (1u << i)) != 0;
}

// Makes a separate model out of one part, with this model as its parent. Everything is checked
// before the allocation, so a null result leaves nothing behind. The part's bit in
// mChildVisibility is not touched; HidePart is what stops the parent from showing it.
IModel* BaseModel::SpawnModel(UCrc32 rendernode, UCrc32 collisionnode, UCrc32 attributes)
{
    if (mHeirarchy == nullptr || IsReleased() || IModel::_mTable.size() >= Sim::MaxModels) return nullptr;
    const int child = FindHeirarchyChild(rendernode);
    if (child < 0) return nullptr;
    const CollisionGeometry::Bounds* bounds = GetCollisionGeometry();
    if (bounds == nullptr || bounds->fCollection == nullptr) return nullptr;
    const CollisionGeometry::Bounds* childBounds = bounds->fCollection->GetChild(bounds, collisionnode);
    if (childBounds == nullptr) return nullptr;
    // Without an attribute name from the caller, the one stored with the part's own bounds is
    // used.
    if (attributes == UCrc32::kNull) attributes = childBounds->fAttributeName;
    const Attrib::Collection* collection = FindAttributes(attributes);
    if (collection == nullptr) return nullptr;
    const ModelHeirarchy::Node& node = mHeirarchy->GetNodes()[child];
    if (node.mModel == nullptr) return nullptr;
    // The new model shares this hierarchy with the part as its node, so its own part lookups start
    // from that part's children.
    BaseModel* model = new (kMemCategory_Gameplay, "Props::BaseModel", 0)
        BaseModel(node.mModelHash, childBounds, rendernode, static_cast<IModel*>(this), collection, mHeirarchy,
                  static_cast<unsigned int>(child), true);
    return static_cast<IModel*>(model);
}

}  // namespace Props
