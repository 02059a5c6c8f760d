// World models: construction, placement and per-view drawing.
#include "world/WorldModel.h"

#include <cmath>

#include "camera/Camera.h"
#include "camera/CameraMover.h"
#include "core/Korb.hpp"
#include "core/math/bMatrix.h"
#include "core/memory/MemoryOperators.h"
#include "render/RenderServices.h"
#include "render/View.h"
#include "render/eModel.h"
#include "render/eSolid.h"
#include "world/ModelHeirarchy.h"
#include "world/SpaceNode.h"

// Keeps the world models in one list and draws them view by view. A model links itself in when it
// is built and unlinks in its destructor. RenderWorldModels filters the list by enable flag, split
// screen, kind and player view; Render then tests the pass flags, works out the placement, culls,
// and draws either one model or a tree of hierarchy nodes. A stamp of eFrameCounter lets the
// nearest camera distance gather over the views of one frame.
bTList<WorldModel> WorldModelList;

namespace {

constexpr unsigned int kReflectionPass = 0x1000;
constexpr float kRenderRadius = 35.0f;
constexpr float kFarAway = 999999.0f;

eModel* NewModel(unsigned int nameHash)
{
    return new (kMemCategory_Render, "eModel", 0) eModel(nameHash, false);
}

// A model can exist before its mesh does. RenderModel uses Solid without a check, so its callers
// ask this first.
bool Loaded(const eModel* model) { return model != nullptr && model->Solid != nullptr; }

void MoveBox(eSolid* solid, float x, float y, float z)
{
    const float by[3] = {x, y, z};
    for (int i = 0; i < 3; ++i) {
        solid->AABBMin[i] += by[i];
        solid->AABBMax[i] += by[i];
    }
}

}  // namespace

WorldModel::WorldModel(unsigned int name_hash, bMatrix4* matrix, bool add_lighting, bool is_car) : mIsCar(is_car)
{
    pModel = NewModel(name_hash);
    Construct(nullptr, matrix, nullptr, 0, add_lighting);
}

WorldModel::WorldModel(SpaceNode* spacenode, unsigned int* lod_name_hash, bool add_lighting, bool is_car)
    : mIsCar(is_car)
{
    pModel = NewModel(lod_name_hash[0]);
    if (lod_name_hash[3] != 0) pReflectionModel = NewModel(lod_name_hash[3]);
    Construct(spacenode, nullptr, nullptr, 0, add_lighting);
}

WorldModel::WorldModel(const ModelHeirarchy* heirarchy, unsigned int heirarchy_index, bool add_lighting, bool is_car)
    : mIsCar(is_car)
{
    // No model is allocated here: GetModel falls back to the node's, which is borrowed, so the
    // hierarchy must outlive this object.
    Construct(nullptr, nullptr, heirarchy, heirarchy_index, add_lighting);
}

void WorldModel::Construct(SpaceNode* spacenode, bMatrix4* matrix, const ModelHeirarchy* heirarchy,
                           unsigned int heirarchy_index, bool add_lighting)
{
    mDistanceToGameView = 0.0f;
    mLastVisibleFrame = mLastRenderFrame = 0;
    mLightMaterial = nullptr;
    mLightMaterialSkinHash = 0;
    // An index past the end counts as no hierarchy: with 4 nodes, 3 is accepted and 4 leaves
    // nothing to draw.
    if (heirarchy != nullptr && heirarchy_index < heirarchy->mNumNodes) {
        mHeirarchy = heirarchy;
        mHeirarchyIndex = heirarchy_index;
        // Bits 0 to 23 are set, so the root's first 24 children start visible; children 24 to 31
        // stay hidden until their bits are set.
        mChildVisibility = 0x00FFFFFF;
    } else {
        mHeirarchy = nullptr;
        mHeirarchyIndex = 0;
        mChildVisibility = 0;
    }
    mExcludeFlags = 0;
    mEnabled = mRenderInSplitScreen = mCastsShadow = 1;
    mInvisibleInside = 0;
    mMatrix.v0 = bVector4(1.0f, 0.0f, 0.0f, 0.0f);
    mMatrix.v1 = bVector4(0.0f, 1.0f, 0.0f, 0.0f);
    mMatrix.v2 = bVector4(0.0f, 0.0f, 1.0f, 0.0f);
    mMatrix.v3 = bVector4(0.0f, 0.0f, 0.0f, 1.0f);
    pSpaceNode = spacenode;
    if (pSpaceNode != nullptr) pSpaceNode->Lock();
    // Needs pSpaceNode already set, since SetMatrix picks its target by it. Null is kept out
    // because SetMatrix would take it as an order to disable the model.
    if (matrix != nullptr) SetMatrix(matrix);
    WorldModelList.AddTail(this);
    mAddLighting = add_lighting;
}

WorldModel::~WorldModel()
{
    delete pModel;
    delete pReflectionModel;
    if (pSpaceNode != nullptr) pSpaceNode->Unlock();
    Remove();
}

void WorldModel::SetMatrix(bMatrix4* m)
{
    if (m == nullptr) {
        mEnabled = 0;
        return;
    }
    mEnabled = 1;
    if (pSpaceNode != nullptr) {
        pSpaceNode->SetLocalMatrix(m);
    } else {
        mMatrix = *m;
    }
}

// With a space node this is its local matrix; Render draws with the node's world matrix instead.
const bMatrix4* WorldModel::GetMatrix() { return pSpaceNode != nullptr ? &pSpaceNode->LocalMatrix : &mMatrix; }

const bVector3* WorldModel::GetPosition()
{
    // The translation row read as a vector.
    return reinterpret_cast<const bVector3*>(&GetMatrix()->v3);
}

eModel* WorldModel::GetModel()
{
    if (pModel != nullptr) return pModel;
    if (mHeirarchy != nullptr) return mHeirarchy->GetNodes()[mHeirarchyIndex].mModel;
    return nullptr;
}

unsigned int WorldModel::GetNameHash()
{
    const eModel* model = GetModel();
    return model != nullptr ? model->NameHash : 0;
}

// The name of the model's loaded mesh (the sound table of animated objects
// finds their kind by it); none before its mesh is loaded.
const char* WorldModel::GetName()
{
    const eModel* model = GetModel();
    return model != nullptr ? model->GetName() : nullptr;
}

void WorldModel::GetLocalBoundingBox(bVector3* min, bVector3* max)
{
    const eModel* model = GetModel();
    if (model != nullptr) {
        model->GetBoundingBox(min, max);
        return;
    }
    *min = bVector3(0.0f, 0.0f, 0.0f);
    *max = bVector3(0.0f, 0.0f, 0.0f);
}

void WorldModel::AttachReplacementTextureTable(eReplacementTextureTable* table, int num_textures)
{
    if (pModel != nullptr) pModel->AttachReplacementTextureTable(table, num_textures, 0);
    if (pReflectionModel != nullptr) pReflectionModel->AttachReplacementTextureTable(table, num_textures, 0);
}

void WorldModel::Render(View* view, unsigned int exc_flag)
{
    // The first call in a frame resets the distance and later views can but lower it: player
    // cameras at 40 and 25 units leave 25. This comes before the pass and culling tests, so it
    // also happens for a model that is not drawn.
    if (mLastRenderFrame != eFrameCounter) {
        mDistanceToGameView = kFarAway;
        mLastRenderFrame = eFrameCounter;
    }
    CameraMover* mover = view->GetGameCameraMover();
    if (mover != nullptr && mover->GetCamera() != nullptr && view->ID >= View::PLAYER1 && view->ID <= View::PLAYER4) {
        const bVector4& at = GetMatrix()->v3;
        const bVector3& eye = mover->GetCamera()->CurrentKey.Position;
        const float dx = at.x - eye.x, dy = at.y - eye.y, dz = at.z - eye.z;
        const float d = std::sqrt(dx * dx + dy * dy + dz * dz);
        if (d < mDistanceToGameView) mDistanceToGameView = d;
    }

    // Bits 0-2, 4 and 5 keep the model out of passes that ask for them; bits
    // 6 and 7 let it only into passes that ask for them.
    const unsigned int e = (mExcludeFlags & 0xF7u) ^ 0xC0u;
    // With no flags set e is 0xC0, so passes carrying bit 6 or 7 are refused. Flags of 0x41 give
    // 0x81: bit 6 is now let in, while bits 0 and 7 are refused. Bit 3 is masked off and has no
    // effect here.
    if (e & exc_flag) return;

    eModel* model = (exc_flag & kReflectionPass) != 0 ? pReflectionModel : GetModel();
    // A hierarchy model has no reflection model, so it drops out of that pass here. In other
    // passes an unloaded mesh on its own node hides its children as well.
    if (!Loaded(model)) return;

    bMatrix4 matrix;
    const bMatrix4* blended = nullptr;
    if (pSpaceNode != nullptr) {
        const bMatrix4* world = pSpaceNode->GetWorldMatrix();
        if (pSpaceNode->BlendingMatrices != nullptr) {
            blended = pSpaceNode->BlendingMatrices;
            bMulMatrix(&matrix, world, &blended[1]);
        } else {
            matrix = *world;
        }
    } else {
        matrix = *GetMatrix();
    }

    const bVector3 at(matrix.v3.x, matrix.v3.y, matrix.v3.z);
    if (view->GetPixelSize(&at, kRenderRadius) < view->PixelMinSize) return;
    if (!view->GetVisibleState(&at, &at, &matrix)) return;

    if (mHeirarchy != nullptr) {
        RenderNode(mHeirarchy, mHeirarchyIndex, view, exc_flag, blended, &matrix);
    } else {
        RenderModel(model, view, exc_flag, blended, &matrix);
    }
    // Reached only when the model got through the tests above, unlike mLastRenderFrame, which is
    // stamped on any attempt.
    mLastVisibleFrame = eFrameCounter;
}

// Draws the node, then its children depth first, with one matrix for the whole tree. A child
// without a loaded mesh is not drawn, but its own children are still visited.
void WorldModel::RenderNode(const ModelHeirarchy* h, unsigned int nodeIndex, View* view, unsigned int exc_flag,
                            const bMatrix4* blended, const bMatrix4* matrix)
{
    if (h == nullptr) bAssertFail("heirarchy!=NULL", "WorldModel.cpp", __LINE__);
    const ModelHeirarchy::Node& node = h->GetNodes()[nodeIndex];
    if (Loaded(node.mModel)) RenderModel(node.mModel, view, exc_flag, blended, matrix);
    for (unsigned int i = 0; i < node.mNumChildren; ++i) {
        // Children lie side by side in the node array: mChildIndex 5 with three children gives
        // nodes 5, 6 and 7.
        const unsigned int child = node.mChildIndex + i;
        // Below the root every child is drawn; the root's children follow the visibility bits.
        const bool visible = nodeIndex != mHeirarchyIndex || (i < 32 && (mChildVisibility & (1u << i)) != 0);
        // A root child from 32 on has no visibility bit and is skipped, which also keeps the shift
        // within the word. Bit 0 of a child's flags hides it with its whole subtree.
        if (!visible || child >= h->mNumNodes || (h->GetNodes()[child].mFlags & 1) != 0) continue;
        RenderNode(h, child, view, exc_flag, blended, matrix);
    }
}

void WorldModel::RenderModel(eModel* model, View* view, unsigned int exc_flag, const bMatrix4* blended,
                             const bMatrix4* matrix)
{
    eSolid* solid = model->Solid;
    // A blended model is drawn about blending matrix 1: its box moves with it
    // while it draws, so the view culls it where it is.
    const bVector4* shift = blended != nullptr ? &blended[1].v3 : nullptr;
    if (shift != nullptr) MoveBox(solid, shift->x, shift->y, shift->z);
    if (mLightMaterial != nullptr) model->ReplaceLightMaterial(mLightMaterialSkinHash, mLightMaterial);
    // The view takes a writable matrix; the copy keeps the caller's intact for the nodes still to
    // come.
    bMatrix4 world = *matrix;
    view->eViewPlatInterface::Render(model, &world, exc_flag, const_cast<bMatrix4*>(blended));
    // The solid keeps its box between draws, so without this step the shift would add up from draw
    // to draw.
    if (shift != nullptr) MoveBox(solid, -shift->x, -shift->y, -shift->z);
}

void RenderWorldModels(View* view, int exc_flag, bool render_cars, bool render_scenery)
{
    const bool split = ViewMode::GetCurrent() >= EVIEWMODE_TWOH;
    for (WorldModel* m = WorldModelList.GetHead(); m != WorldModelList.EndOfList(); m = m->GetNext()) {
        if (!m->IsEnabled()) continue;
        if (split && !m->CanRenderInSplitScreen()) continue;
        if (m->IsCar() ? !render_cars : !render_scenery) continue;
        // Bits 24 to 27 keep the model out of player views 1 to 4.
        if (view->ID >= View::PLAYER1 && view->ID <= View::PLAYER4 &&
            (m->mExcludeFlags & (1u << (23 + view->ID))) != 0)
            continue;
        m->Render(view, static_cast<unsigned int>(exc_flag));
    }
}

// The cast is unchecked: the view passed in must really be a View.
void RenderWorldModels(eView* view, int exc_flag) { RenderWorldModels(static_cast<View*>(view), exc_flag, true, true); }
