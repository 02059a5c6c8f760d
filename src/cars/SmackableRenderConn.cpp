// A knock-over prop's model: a world model placed by the prop's body while
// the simulation services it, gone the frame it stops.
#include "cars/SmackableRenderConn.h"

#include "core/Korb.hpp"
#include "core/memory/MemoryOperators.h"
#include "physics/CollisionGeometry.h"
#include "render/eMath.h"
#include "render/eModel.h"
#include "world/WorldModel.h"

// Ties each knock-over prop's model to its simulated body. Construct makes a connection from an
// open packet; its constructor copies what the model will need and joins this list. UpdateAll then
// walks the list, and each Update takes the body's matrix, reports visibility through Service and
// creates, places or deletes the model by the answer.
bTList<SmackableRenderConn> SmackableRenderConn::mList;

namespace {

Sim::Connection::Prototype gSmackableRenderConn(UCrc32("SmackableRenderConn"), SmackableRenderConn::Construct);

// The model was drawn in the last frame it was asked to be; its distance
// from the nearest player camera.
template <class M>
bool SeenModel(M* model, float& distance)
{
    distance = 0.0f;
    // A model never rendered counts as unseen. Otherwise the last visible frame must have caught
    // up: rendered in 120 but last visible in 119 is unseen, visible in 120 is seen.
    if (model == nullptr || model->mLastRenderFrame == 0 || model->mLastVisibleFrame < model->mLastRenderFrame)
        return false;
    distance = model->mDistanceToGameView;
    return true;
}

}  // namespace

Sim::Connection* SmackableRenderConn::Construct(const Sim::ConnectionData& data)
{
    return new (kMemCategory_Render, "SmackableRenderConn", 0) SmackableRenderConn(data);
}

SmackableRenderConn::SmackableRenderConn(const Sim::ConnectionData& data) : Sim::Connection(data)
{
    eIdentity(&mRenderMatrix);
    const auto* open = Sim::Packet::Cast<RenderConn::Pkt_Smackable_Open>(data.pkt);
    bAssertMsg(open != nullptr && open->mCollisionNode != nullptr, "bounds");
    // Joined ahead of both early returns, because the destructor calls Remove without a condition.
    mList.AddTail(this);
    if (open == nullptr) return;
    mTarget.mWorldID = open->mObjectWUID;
    mTarget.LockIfServed();
    mHeirarchy = open->mHeirarchy;
    mModelHash = open->mModelHash;
    mExcludeFlags = open->mExcludeFlags;
    mRenderNode = open->mRenderNode;
    const CollisionGeometry::Bounds* bounds = open->mCollisionNode;
    if (bounds == nullptr) return;
    // The model sits round the bounds' centre: minus the centre, turned from
    // the simulation's axes to the render axes.
    const UMath::Vector3 c = bounds->fPosition.Decompress();
    // A centre of (1, 2, 3) gives (-3, 1, -2). The w of 0 marks an offset to be turned, not a
    // position.
    mModelOffset = bVector4(-c.z, c.x, -c.y, 0.0f);
}

SmackableRenderConn::~SmackableRenderConn()
{
    Remove();
    delete mModel;
    mModel = nullptr;
    mTarget.Unlock();
}

void SmackableRenderConn::Update(float)
{
    mTarget.LockIfServed();
    // Without a body matrix nothing is serviced and an existing model stays as it was.
    if (!mTarget.IsLocked() || mTarget.mMatrix == nullptr) return;
    mRenderMatrix = *mTarget.mMatrix;
    bVector4 offset = mModelOffset;
    // Turned by the body's matrix first, then added to its translation row, so the offset follows
    // the prop as it tumbles.
    eMulVector(&offset, &mRenderMatrix, &offset);
    mRenderMatrix.v3 = bVector4(mRenderMatrix.v3.x + offset.x, mRenderMatrix.v3.y + offset.y,
                                mRenderMatrix.v3.z + offset.z, 1.0f);

    float distance = 0.0f;
    const bool seen = mModel != nullptr && mModel->IsEnabled() && SeenModel(mModel, distance);
    RenderConn::Pkt_Smackable_Service packet(seen, seen ? distance : 0.0f);
    // A refusal deletes the model but not the connection; a later accepted service builds a new
    // one.
    if (!Service(&packet)) {
        delete mModel;
        mModel = nullptr;
        return;
    }
    if (mModel == nullptr) {
        // A node within a hierarchy needs both values; lacking either, the model is found by its
        // hash.
        if (mHeirarchy != nullptr && mRenderNode != 0)
            mModel = new (kMemCategory_Render, "WorldModel", 0) WorldModel(mHeirarchy, mRenderNode, true, false);
        else
            mModel = new (kMemCategory_Render, "WorldModel", 0) WorldModel(mModelHash, nullptr, true, false);
        eModel* model = mModel->GetModel();
        mModel->mAddLighting = model != nullptr && model->IsLit() ? 1 : 0;
        mModel->SetExcludeFlags(mExcludeFlags);
    }
    // Read after Service, so it carries whatever the answer left in the packet.
    mModel->mChildVisibility = packet.mChildVisibility;
    mModel->SetMatrix(&mRenderMatrix);
}

void SmackableRenderConn::UpdateAll(float dt)
{
    for (SmackableRenderConn* c = mList.GetHead(); c != mList.EndOfList();) {
        // Taken before the update, so the walk does not depend on the current connection still
        // being linked afterwards.
        SmackableRenderConn* next = c->GetNext();
        c->Update(dt);
        c = next;
    }
}

// Start and shutdown both expect an empty list, so connections must be closed before the service
// is shut down.
void SmackableRender_Init() { bAssertMsg(SmackableRenderConn::IsEmpty(), "SmackableRenderConn::IsEmpty()"); }
void SmackableRender_Shutdown() { bAssertMsg(SmackableRenderConn::IsEmpty(), "SmackableRenderConn::IsEmpty()"); }
void SmackableRender_Service(float dt) { SmackableRenderConn::UpdateAll(dt); }
