// A car's render connection: loading, skin slots, part visibility and the
// by-world-id operations the game calls.
#include "cars/VehicleRenderConn.h"

#include <cmath>

#include "cars/CarLoader.h"
#include "cars/CarPartDatabase.h"
#include "cars/CarRenderInfo.h"
#include "cars/RideInfo.h"
#include "cars/VehicleCustomizations.h"
#include "core/Korb.hpp"
#include "core/memory/MemoryOperators.h"
#include "events/EventSys.h"
#include "events/generated/EventClasses.h"
#include "physics/BoundsPack.h"
#include "physics/CollisionGeometry.h"
#include "render/View.h"
#include "render/eMath.h"
#include "render/eModel.h"
#include "render/eSolid.h"
#include "world/WCollider.h"

// Takes a car from a load request to a drawable state and back. Load builds the description and
// starts the loader, UpdateLoading polls it and hands a new render info to OnLoaded, and Update
// then moves the state to S_Updated, which CanRender requires. Unload releases all of this and
// returns to S_None. The skin slot mask is shared by all connections, so a slot taken in Load must
// come back in Unload. The operations by world id look the car up with Find and leave things alone
// when it has no connection.
unsigned int VehicleRenderConn::mOpenSkinSlots = (1u << kNumSkinSlots) - 1;
bool VehicleRenderConn::mResetLightCacheRequest = false;

VehicleRenderConn::VehicleRenderConn(const Sim::ConnectionData& data, CarType type)
    : Sim::Connection(data), mCarType(type)
{
    bAssertMsg(type == CARTYPE_NONE || GetCarTypeInfo(type) != nullptr, "car_type_info!=NULL");
    mAttributes = Attrib::Gen::ecar(CarTypeRenderAttributes(GetCarTypeInfo(type)), 0);
}

VehicleRenderConn::~VehicleRenderConn()
{
    // The render info only borrows the collider. Its pointer is cleared first because the render
    // info itself is deleted later, in Unload, when the collider is already destroyed.
    if (mRenderInfo != nullptr) mRenderInfo->mWCollider = nullptr;
    if (mWCollider != nullptr) {
        WCollider::Destroy(mWCollider);
        mWCollider = nullptr;
    }
    Unload();
}

void VehicleRenderConn::LockWorld() { mWorldRef.LockIfServed(); }

bool VehicleRenderConn::Load(unsigned int worldId, CarRenderUsage usage, bool commit,
                             const VehicleCustomizations* customizations, bool low_rez)
{
    // A connection holds one load at a time: a second Load is refused until Unload has cleared
    // both pointers.
    if (mRideInfo != nullptr || mRenderInfo != nullptr || mCarType == CARTYPE_NONE) return false;
    mWorldRef.mWorldID = worldId;
    LockWorld();
    mRideInfo = new (kMemCategory_Render, "RideInfo", 0) RideInfo;
    mRideInfo->Init(mCarType, usage, 0, 0, low_rez ? 1 : 0);
    bAssertMsg(mSkinSlot == 0, "mSkinSlot==0");
    if (CarInfo_IsSkinned(mCarType)) {
        mSkinSlot = TakeSkinSlot();
        // When no slot is free the composite name is left unset and the load goes on.
        if (mSkinSlot != 0) mRideInfo->SetCompositeNameHash(mSkinSlot, usage == CarRenderUsage_Player);
    }
    // Stock parts go in first so that the customisation is written over them; the other way round
    // they would replace it.
    mRideInfo->SetStockParts();
    if (customizations != nullptr) customizations->WriteTo(mRideInfo);
    SetupLoading(commit);
    return true;
}

int VehicleRenderConn::TakeSkinSlot()
{
    for (int slot = 1; slot <= kNumSkinSlots; ++slot) {
        // Slot s is bit s - 1. With slot 1 taken the mask is 0xFE, so the loop passes slot 1,
        // clears bit 1 to give 0xFC and returns 2.
        if ((mOpenSkinSlots & (1u << (slot - 1))) == 0) continue;
        mOpenSkinSlots &= ~(1u << (slot - 1));
        return slot;
    }
    return 0;
}

void VehicleRenderConn::ReturnSkinSlot(int slot)
{
    // Slot 0 means none was taken and is ignored, so Unload can pass its slot on without a test.
    if (slot >= 1 && slot <= kNumSkinSlots) mOpenSkinSlots |= 1u << (slot - 1);
}

void VehicleRenderConn::SetupLoading(bool commit)
{
    mRideInfo->mMyCarLoaderHandle = TheCarLoader.Load(mRideInfo);
    mRideInfo->InstanceIndex = 0;
    // Built in place in memory from the event system, so nothing here deletes it.
    if (commit) new (EventSys::Event::Allocate(sizeof(ECommitRenderAssets), 0)) ECommitRenderAssets();
    mState = S_Loading;
}

void VehicleRenderConn::OnLoaded(CarRenderInfo* info)
{
    mState = S_Loaded;
    // Unload keeps the collider, so a later load on the same connection uses it again; the
    // destructor destroys it.
    if (mWCollider == nullptr)
        mWCollider = WCollider::Create(GetWorldID(), WCollider::kColliderShape_Cylinder, 28, 0);
    mRenderInfo = info;
    info->mWCollider = mWCollider;
    info->Init();
    // The car's collision geometry is named by its type's name, as the
    // physics finds it through the car's tuning.
    const CollisionGeometry::Collection* geometry = CollisionGeometry::Lookup(UCrc32(GetCarTypeName(mCarType)));
    const CollisionGeometry::Bounds* root = geometry != nullptr ? geometry->GetRoot() : nullptr;
    if (root != nullptr) {
        // Simulation axes (x right, y up, z forward) to render axes.
        const UMath::Vector3 p = root->fPosition.Decompress();
        // For example, a root at (1, 2, 3) in simulation axes becomes (3, -1, 2).
        mModelOffset = bVector4(p.z, -p.x, p.y, 0.0f);
        const UMath::Vector3 e = root->fHalfDimensions.Decompress();
        // Half the box's diagonal: half dimensions 3, 4 and 12 give sqrt(9 + 16 + 144) = 13.
        info->mRadius = std::sqrt(e.x * e.x + e.y * e.y + e.z * e.z);
    } else {
        mModelOffset = bVector4(info->ModelOffset.x, info->ModelOffset.y, info->ModelOffset.z, 0.0f);
    }
}

void VehicleRenderConn::Unload()
{
    // Nothing is held, so a repeated call, such as the destructor's after an explicit Unload, does
    // nothing.
    if (mState == S_None && mRideInfo == nullptr) return;
    // The render info was built from the RideInfo, so it goes before the loader's data and the
    // RideInfo.
    delete mRenderInfo;
    mRenderInfo = nullptr;
    if (mRideInfo != nullptr) {
        TheCarLoader.Unload(mRideInfo->mMyCarLoaderHandle);
        delete mRideInfo;
        mRideInfo = nullptr;
    }
    ReturnSkinSlot(mSkinSlot);
    // Without the reset, a second return could free a slot that another car has taken since, and
    // the check in Load would fail.
    mSkinSlot = 0;
    mWorldRef.Unlock();
    mState = S_None;
}

void VehicleRenderConn::Update(float)
{
    mState = S_Updated;
    // Hiding lasts only until the next Update.
    mHide = false;
}

namespace {
unsigned int MinLevelNameHash(const CarRenderInfo* info, eSolid* solid)
{
    (void)info;
    return solid != nullptr ? solid->NameHash : 0;
}
}  // namespace

unsigned int VehicleRenderConn::FindPart(CAR_PART_ID part)
{
    if (part < 0 || mRenderInfo == nullptr) return 0;
    return MinLevelNameHash(mRenderInfo, mRenderInfo->FindCarPart(part));
}

unsigned int VehicleRenderConn::HidePart(CAR_PART_ID part)
{
    if (part < 0) return 0;
    bAssertMsg(mState >= S_Loaded, "mState>=S_Loaded");
    if (mRenderInfo == nullptr) return 0;
    // Returns the name hash of the part just hidden, or 0 when the car has no such part.
    return MinLevelNameHash(mRenderInfo, mRenderInfo->HideCarPart(part, true));
}

void VehicleRenderConn::ShowPart(CAR_PART_ID part)
{
    if (part < 0 || mRenderInfo == nullptr) return;
    mRenderInfo->HideCarPart(part, false);
}

void VehicleRenderConn::GetRenderMatrix(bMatrix4* out) const
{
    if (!mWorldRef.IsLocked()) {
        eIdentity(out);
        return;
    }
    *out = *mWorldRef.mMatrix;
    bVector4 offset = mModelOffset;
    // With w at 0 the matrix turns the offset but does not add its translation.
    offset.w = 0.0f;
    eMulVector(&offset, out, &offset);
    // The offset is subtracted in world space: with no rotation, a body at (10, 5, 2) and an
    // offset of (1, 0, 0.5) give (9, 5, 1.5).
    out->v3.x -= offset.x;
    out->v3.y -= offset.y;
    out->v3.z -= offset.z;
}

CarRenderUsage VehicleRenderConn::GetUsage() const
{
    return mRideInfo != nullptr ? mRideInfo->mMyCarRenderUsage : CarRenderUsage_Invalid;
}

void VehicleRenderConn::setCulledByViewPort(eView* view, bool culled)
{
    const int id = view != nullptr ? view->GetID() : 0;
    // View ids 1 to 4 map to entries 0 to 3; a null view counts as id 0 and is ignored like other
    // ids.
    if (id >= 1 && id <= 4) mIsCulledByViewPorts[id - 1] = culled;
}

bool VehicleRenderConn::isCulledByViewports() const
{
    // One view that does not cull the car is enough. The flags start as true, so a car no view has
    // reported on counts as culled.
    for (bool culled : mIsCulledByViewPorts)
        if (!culled) return false;
    return true;
}

VehicleRenderConn* VehicleRenderConn::Find(unsigned int worldID)
{
    for (VehicleRenderConn* conn : Registry::_mTable)
        if (conn->GetWorldID() == worldID) return conn;
    return nullptr;
}

VehicleRenderConn* VehicleRenderConn::GetConn(int index)
{
    return index >= 0 && index < static_cast<int>(Registry::_mTable.size()) ? Registry::_mTable[index] : nullptr;
}

void VehicleRenderConn::SetAlphaFade(unsigned int worldID, float alpha)
{
    VehicleRenderConn* conn = Find(worldID);
    if (conn != nullptr && conn->mRenderInfo != nullptr) conn->mRenderInfo->mAlphaFade = alpha;
}

void VehicleRenderConn::TriggerCarFX(unsigned int worldID, unsigned char index)
{
    VehicleRenderConn* conn = Find(worldID);
    if (conn != nullptr && conn->mRenderInfo != nullptr) conn->mRenderInfo->TriggerCarFX(index);
}

int VehicleRenderConn::GetCarFXIndex(unsigned int worldID)
{
    const VehicleRenderConn* conn = Find(worldID);
    // A car that is not found also gives 0, the same as index 0.
    return conn != nullptr && conn->mRenderInfo != nullptr ? conn->mRenderInfo->mFxIndex : 0;
}

void VehicleRenderConn::GetCarBBox(unsigned int worldID, bVector3& min, bVector3& max, bMatrix4& renderMatrix)
{
    const VehicleRenderConn* conn = Find(worldID);
    if (conn == nullptr || conn->mRenderInfo == nullptr) return;
    min = conn->mRenderInfo->AABBMin;
    max = conn->mRenderInfo->AABBMax;
    conn->GetRenderMatrix(&renderMatrix);
}

void VehicleRenderConn::FetchData(float dt)
{
    for (VehicleRenderConn* conn : Registry::_mTable) conn->OnFetch(dt);
}

void VehicleRenderConn::UpdateLoading()
{
    for (VehicleRenderConn* conn : Registry::_mTable) {
        if (conn->mState != S_Loading || conn->mRideInfo == nullptr) continue;
        // A car that is not ready is skipped and asked about again on the next call.
        if (!TheCarLoader.IsLoaded(conn->mRideInfo->mMyCarLoaderHandle)) continue;
        CarRenderInfo* info = new (kMemCategory_Render, "CarRenderInfo", 0) CarRenderInfo(conn->mRideInfo);
        // OnLoaded stores the new render info, which Unload later deletes, and moves the state on
        // from S_Loading, so the car is not built twice.
        conn->OnLoaded(info);
        // Both end levels are included, and slots without a model or solid are passed over.
        for (int lod = info->mMinLodLevel; lod <= info->mMaxLodLevel; ++lod) {
            for (int slot = 0; slot < CarRenderInfo::kNumSlots; ++slot) {
                eModel* model = info->GetModel(slot, lod);
                if (model != nullptr && model->Solid != nullptr) model->PrecomputeAMask();
            }
        }
    }
}
