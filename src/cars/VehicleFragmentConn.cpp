// A piece broken off a car: the car part's own model, with the car's
// textures and paint of the moment it broke off, placed by the piece's body.
#include "cars/SmackableRenderConn.h"

#include <cstring>

#include "cars/CarRenderInfo.h"
#include "cars/CarTypeInfo.h"
#include "cars/VehicleRenderConn.h"
#include "core/math/bCoordSys.h"
#include "core/memory/MemoryOperators.h"
#include "physics/BoundsPack.h"
#include "physics/CollisionGeometry.h"
#include "render/eMath.h"
#include "render/eModel.h"
#include "world/WorldModel.h"

// Ties a broken-off piece in the simulation to a model in the world. The registered prototype
// builds a connection through Construct, which joins the shared list that FetchData walks. Update
// reports whether the piece was seen, and the answer from Service decides between UpdateModel and
// hiding the model. UpdateModel waits for the body and the loaded car, copies what it needs from
// the car once, then creates the model and afterwards only moves it.
bTList<VehicleFragmentConn> VehicleFragmentConn::mList;

namespace {

Sim::Connection::Prototype gVehicleFragmentConn(UCrc32("VehicleFragmentConn"), VehicleFragmentConn::Construct);

// The skin hash the piece's paint answers to.
constexpr unsigned int kFragmentSkinHash = 0xD6D6080Au;

}  // namespace

Sim::Connection* VehicleFragmentConn::Construct(const Sim::ConnectionData& data)
{
    return new (kMemCategory_Render, "VehicleFragmentConn", 0) VehicleFragmentConn(data);
}

VehicleFragmentConn::VehicleFragmentConn(const Sim::ConnectionData& data) : Sim::Connection(data)
{
    eIdentity(&mModelOffset);
    eIdentity(&mRenderMatrix);
    mList.AddTail(this);
    const auto* open = Sim::Packet::Cast<RenderConn::Pkt_VehicleFragment_Open>(data.pkt);
    // With a packet of another type the connection still stands in the list, but takes no ids or
    // names from it.
    if (open == nullptr) return;
    mTarget.mWorldID = open->mWorldID;
    // The body may not be served yet; UpdateModel tries again on each call.
    mTarget.LockIfServed();
    mVehicleWorldID = open->mVehicleWorldID;
    mPartSlot = static_cast<CAR_PART_ID>(GetCarPartIDFromCrc(open->mPartName));
    mColName = open->mColName;
}

VehicleFragmentConn::~VehicleFragmentConn()
{
    // Leaves the list before the memory goes, or FetchData would walk into a deleted node.
    Remove();
    // The model was handed the pointer to the texture table, so it is deleted before the table.
    delete mModel;
    mModel = nullptr;
    delete[] mReplacementTextureTable;
    mReplacementTextureTable = nullptr;
    mTarget.Unlock();
}

void VehicleFragmentConn::Update(float)
{
    bool seen = false;
    float distance = 0.0f;
    // Seen means rendered at least once and visible at the latest render: with last render frame
    // 120, last visible frame 120 counts and 90 does not. Otherwise the packet carries false and
    // distance 0.
    if (mModel != nullptr && mModel->mLastRenderFrame != 0 && mModel->mLastVisibleFrame >= mModel->mLastRenderFrame) {
        seen = true;
        distance = mModel->mDistanceToGameView;
    }
    RenderConn::Pkt_VehicleFragment_Service packet(seen, distance);
    // A refused service only disables the model; UpdateModel enables it again when a later one
    // succeeds.
    if (Service(&packet))
        UpdateModel();
    else if (mModel != nullptr)
        mModel->SetEnabledFlag(false);
}

void VehicleFragmentConn::UpdateModel()
{
    mTarget.LockIfServed();
    if (mPartSlot == -1 || !mTarget.IsLocked() || mTarget.mMatrix == nullptr || mVehicleWorldID == 0) return;
    // A zero hash marks the setup as still to do. The car is needed only until the hash is found;
    // after that the piece no longer looks it up.
    if (mModelHash == 0) {
        VehicleRenderConn* car = VehicleRenderConn::Find(mVehicleWorldID);
        if (car == nullptr || car->mState < VehicleRenderConn::S_Loaded || car->mRenderInfo == nullptr) return;
        CarRenderInfo* info = car->mRenderInfo;
        // The piece keeps the car's textures and paint as they were when it broke off.
        if (mReplacementTextureTable == nullptr) {
            mReplacementTextureTable =
                new (kMemCategory_Render, "eReplacementTextureTable", 0) eReplacementTextureTable[kNumReplacementTextures];
            // A copy of its own, because the car's render info can be deleted by Unload while the
            // piece is still there.
            std::memcpy(mReplacementTextureTable, info->MasterReplacementTextureTable,
                        sizeof(eReplacementTextureTable) * kNumReplacementTextures);
            mLightMaterial = info->LightMaterial_CarSkin;
        }
        mModelHash = static_cast<int>(car->FindPart(mPartSlot));
        // The piece's place on the car: its bounds in the type's collision
        // geometry, turned into the offset from the piece's body to its model.
        const CollisionGeometry::Collection* geometry =
            CollisionGeometry::Lookup(UCrc32(GetCarTypeName(car->mCarType)));
        const CollisionGeometry::Bounds* bounds = geometry != nullptr ? geometry->GetBounds(mColName) : nullptr;
        // Without bounds of that name the offset stays the identity set in the constructor.
        if (bounds != nullptr) {
            const UMath::Vector4 q = bounds->fOrientation.Decompress();
            const UMath::Vector3 p = bounds->fPosition.Decompress();
            bMatrix4 placed;
            bQuaternion(q.x, q.y, q.z, q.w).GetMatrix(&placed);
            placed.v3 = bVector4(p.x, p.y, p.z, 1.0f);
            bMatrix4 inverse;
            // The inverse takes the piece's place on the car back to the body's origin: an
            // unrotated piece at (1, 0, 0) gets a translation of (-1, 0, 0).
            eInvertTransformationMatrix(&inverse, &placed);
            bConvertFromVesk(mModelOffset, inverse);
        }
        // The car has no model for this part. Slot -1 makes later calls return early instead of
        // searching again.
        if (mModelHash == 0) {
            mPartSlot = static_cast<CAR_PART_ID>(-1);
            return;
        }
    }
    mRenderMatrix = *mTarget.mMatrix;
    bMatrix4 at;
    // The offset is fixed after the setup, but the body moves, so the product is made anew on each
    // call.
    eMulMatrix(&at, &mModelOffset, &mRenderMatrix);
    if (mModel == nullptr) {
        mModel = new (kMemCategory_Render, "WorldModel", 0) WorldModel(static_cast<unsigned int>(mModelHash), &at, true, true);
        if (mReplacementTextureTable != nullptr)
            mModel->AttachReplacementTextureTable(mReplacementTextureTable, kNumReplacementTextures);
        if (mLightMaterial != nullptr) {
            mModel->mLightMaterial = mLightMaterial;
            mModel->mLightMaterialSkinHash = kFragmentSkinHash;
        }
    } else {
        mModel->SetEnabledFlag(true);
        mModel->SetMatrix(&at);
    }
}

void VehicleFragmentConn::FetchData(float dt)
{
    for (VehicleFragmentConn* c = mList.GetHead(); c != mList.EndOfList();) {
        // The next node is read first, so the walk goes on even if this connection leaves the list
        // during its Update.
        VehicleFragmentConn* next = c->GetNext();
        c->Update(dt);
        c = next;
    }
}
