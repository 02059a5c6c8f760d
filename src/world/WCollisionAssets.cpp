// The collision assets: packs by section, run-time objects, triggers and
// the exclusion flags of scenery groups.
#include "world/WCollisionAssets.h"

#include <cmath>
#include <cstring>

#include "core/DataError.h"
#include "core/Korb.hpp"
#include "core/chunk/bChunk.h"
#include "core/tagged/CarpSection.h"
#include "core/math/bCoordSys.h"
#include "core/memory/MemoryOperators.h"
#include "host/os/OSReport.h"
#include "sim/SimSurface.h"
#include "world/TrackOBB.h"
#include "world/WCollider.h"
#include "world/WCollisionChecks.h"
#include "world/WCollisionPack.h"
#include "world/WGridMaker.h"
#include "world/WGridManagedDynamicElem.h"
#include "world/WTrigger.h"
#include "world/WTriggerManager.h"

namespace {

// Holds the collision data of the world in two forms: packs loaded from chunks, one per section,
// and objects created at run time and kept in a map. Both are reached by a 32-bit handle with the
// section in the upper half and the index in the lower. Init must come before the other static
// state is used, and Shutdown undoes it. Triggers are kept in a list of their own and enter the
// grid when it is populated, either at once or through the callback that SetMapData registers.
// Scenery group numbers are turned into exclusion flags on the packs, after which cached colliders
// are dropped.
WGrid* LiveGrid() { return WGridMaker::fgGridMaker != nullptr ? WGridMaker::fgGridMaker->fGrid : nullptr; }

// The section number of a pack chunk, or -1 when the chunk has no header.
int PackSection(bChunk* chunk)
{
    const bChunkCarpHeader* h = WCarpChunkHeader(chunk);
    if (h == nullptr) return -1;
    // The swap works on a copy, so the header in the chunk keeps its byte order for whoever reads
    // it next.
    bChunkCarpHeader copy = *h;
    if ((copy.mFlags & 1) == 0 && !CARP::kCarpHeaderInPlatformOrder) copy.PlatformEndianSwap();
    return copy.mSectionNumber;
}

}  // namespace

// ---- life -------------------------------------------------------------------------

WCollisionAssets::WCollisionAssets()
{
    fManagedCollisionInstances = new (kMemCategory_Physics, "CollisionInstanceList", 0) CollisionInstanceMap;
    fManagedCollisionObjects = new (kMemCategory_Physics, "CollisionObjectList", 0) CollisionObjectMap;
    mCollisionPackList = new (kMemCategory_Physics, "WCollisionPack", 0) WCollisionPack*[kNumSections];
    // Null marks a section without a pack; the loader, the lookups and the destructor all rely on
    // it.
    for (unsigned int i = 0; i < kNumSections; ++i) mCollisionPackList[i] = nullptr;
}

WCollisionAssets::~WCollisionAssets()
{
    for (unsigned int i = 0; i < kNumSections; ++i) delete mCollisionPackList[i];
    delete[] mCollisionPackList;
    mCollisionPackList = nullptr;
    delete fManagedCollisionInstances;
    // The map owns the run-time objects, so they are deleted while it can still be walked.
    for (auto& entry : *fManagedCollisionObjects) delete entry.second;
    delete fManagedCollisionObjects;
}

void WCollisionAssets::Init(const UGroup* root, const UData* triggerData)
{
    // A second call changes nothing until Shutdown has cleared the pointer.
    if (sWCollisionAssets != nullptr) return;
    sWCollisionAssets = new (kMemCategory_Physics, "WCollisionAssets", 0) WCollisionAssets;
    // Without a map root only the managers are set up, and no objects are made from the track's
    // boxes.
    if (root == nullptr) {
        WTriggerManager::Init();
        WGridMaker::Init();
        WGridManagedDynamicElem::Clear();
        return;
    }
    if (triggerData != nullptr) {
        OSReport("\"WCollisionAssets no longer supports static (pipe created) triggers.\"\n");
    } else {
        sWCollisionAssets->fStaticTriggers = nullptr;
        sSavedTriggerData = nullptr;
        sOriginalTriggerData = nullptr;
    }
    WTriggerManager::Init();
    // The track's boxes, last first: box i gets handle 0x8000 + (count - 1 - i).
    for (int i = GetNumTrackOBBs() - 1; i >= 0; --i) {
        const TrackOBB* box = GetTrackOBB(i);
        bMatrix4 bm;
        bVector3 bd;
        bConvertToVesk(bm, box->Matrix);
        bConvertToVesk(bd, box->Dims);
        UMath::Matrix4 m;
        static_assert(sizeof(m) == sizeof(bm));
        std::memcpy(&m, &bm, sizeof(m));
        // The half extents are made non-negative whatever signs the axis conversion yields.
        const UMath::Vector3 d = {std::fabs(bd.x), std::fabs(bd.y), std::fabs(bd.z)};
        // The boxes do not move, so they get a handle but no dynamic grid element. The result can
        // be ignored because the map keeps the object.
        sWCollisionAssets->CreateObject(d, m, false, nullptr);
    }
}

void WCollisionAssets::Shutdown()
{
    delete sWCollisionAssets;  // forgets the triggers without deleting them
    // Null lets Init run again and makes a late AddWaitingTriggers return at once.
    sWCollisionAssets = nullptr;
    delete WTriggerManager::fgTriggerManager;
    WTriggerManager::fgTriggerManager = nullptr;
    WGridManagedDynamicElem::Clear();
    WGridMaker::Shutdown();
}

void WCollisionAssets::SetMapData(const UGroup* root)
{
    WGridMaker::Init();
    WGridMaker::fgGridMaker->SetMapGroup(root);
    // Appended on every call, so a second map runs it twice at each start-up.
    WGridMaker::fgGridMaker->fWaitingOnInitCallBacks.push_back(AddWaitingTriggers);
}

void WCollisionAssets::SetIslandData(const UGroup* island, int section)
{
    WGridMaker::Init();
    WGridMaker::fgGridMaker->SetIslandGroup(island, section);
}

UGroup* WCollisionAssets::GetUGroupFromChunk(bChunk* chunk)
{
    bool fresh = false;
    return WPrepareCarpTree(chunk, "Grid island", fresh);
}

// ---- packs ------------------------------------------------------------------------

void WCollisionAssets::LoadCollisionPack(bChunk* chunk)
{
    const int s = PackSection(chunk);
    // The test also catches the -1 of a chunk without a header and keeps the index inside
    // mCollisionPackList.
    if (s < 0 || s >= static_cast<int>(kNumSections)) {
        OSReport("%s: Collision pack refused: section %d is not below %u\n", bDataFileBeingLoadedName(), s, kNumSections);
        return;
    }
    // The first pack of a section stays; loading another chunk for it only sets the exclusion
    // flags again and runs no callbacks.
    if (mCollisionPackList[s] == nullptr) {
        WCollisionPack* pack = new (kMemCategory_Physics, "WCollisionPack", 0) WCollisionPack(chunk);
        // A refused pack is never stored, so the section stays empty and the callbacks hear
        // nothing of it.
        if (pack->IsRefused()) {
            delete pack;
            return;
        }
        // Stored before the callbacks run, so that they can already look up the section's
        // instances and objects.
        mCollisionPackList[s] = pack;
        for (unsigned int i = 0; i < fNumPackLoadCallbacks; ++i)
            if (fPackLoadCallback[i] != nullptr) fPackLoadCallback[i](s, true);
    }
    SetExclusionFlags(mCollisionPackList[s]);
}

void WCollisionAssets::UnLoadCollisionPack(bChunk* chunk)
{
    const int s = PackSection(chunk);
    if (s < 0 || s >= static_cast<int>(kNumSections)) return;
    WCollisionPack* pack = mCollisionPackList[s];
    // Only the chunk that made the pack takes it away: a second chunk of the
    // same section was never loaded.
    if (pack == nullptr || pack->mCarpChunkHeader != WCarpChunkHeader(chunk)) return;
    // The callbacks run while the pack is still in place, so they can read it before it goes.
    for (unsigned int i = 0; i < fNumPackLoadCallbacks; ++i)
        if (fPackLoadCallback[i] != nullptr) fPackLoadCallback[i](s, false);
    delete pack;
    mCollisionPackList[s] = nullptr;
}

const WCollisionInstance* WCollisionAssets::Instance(unsigned int handle) const
{
    // Handle 0x00050003 means section 5, index 3. A section out of range, a section without a pack
    // or an index past the pack's count gives null.
    const unsigned int section = handle >> 16, index = handle & 0xFFFF;
    if (section >= kNumSections || mCollisionPackList[section] == nullptr) return nullptr;
    const WCollisionPack* pack = mCollisionPackList[section];
    return index < pack->mInstanceNum ? pack->Instance(static_cast<unsigned short>(index)) : nullptr;
}

WCollisionObject* WCollisionAssets::Object(unsigned int handle) const
{
    const unsigned int section = handle >> 16, index = handle & 0xFFFF;
    if (section >= kNumSections) return nullptr;
    // In section 0 the indices from kFirstManagedHandle up belong to run-time objects, so they are
    // looked up in the map and never in a pack.
    if (section == 0 && index >= kFirstManagedHandle) {
        auto it = fManagedCollisionObjects->find(handle);
        return it != fManagedCollisionObjects->end() ? it->second : nullptr;
    }
    const WCollisionPack* pack = mCollisionPackList[section];
    if (pack == nullptr || index >= pack->mObjectNum) return nullptr;
    return pack->Object(static_cast<unsigned short>(index));
}

// ---- run-time objects -------------------------------------------------------------

unsigned int WCollisionAssets::AddObject(WCollisionObject* object)
{
    // Numbers only count up here, and DestroyObject does not give one back, so a stale handle does
    // not come to name a newer object.
    const unsigned int handle = fManagedCollisionObjectsInd++;
    (*fManagedCollisionObjects)[handle] = object;
    return handle;
}

WCollisionObject* WCollisionAssets::CreateObject(const UMath::Vector3& halfDims, const UMath::Matrix4& m, bool moving,
                                                 const Attrib::Collection* surface)
{
    // Checked here because AddObject hands out the next number without a test. The limit counts
    // objects ever created, not those alive.
    if (fManagedCollisionObjectsInd >= kManagedHandleEnd) {
        OSReport("WCollisionAssets: no run-time object handles left\n");
        return nullptr;
    }
    WCollisionObject* o = new (kMemCategory_Physics, "WCollisionObject", 0) WCollisionObject;
    std::memset(static_cast<void*>(o), 0, sizeof(*o));
    o->fFlags = 0;
    o->fMat = m;
    if (moving) o->fFlags |= WCollisionObject::kFlag_Moving;
    o->fFlags |= WCollisionObject::kFlag_Created;
    o->fRenderInstanceInd = 0;
    o->fType = 0;
    // The sphere is centred on the bottom of the box and its radius covers the horizontal extents
    // only. Half extents of 3, 2 and 4 at height 10 give a centre at height 8 and a radius of 5.
    o->fPosRadius = {m.v3.x, m.v3.y - halfDims.y, m.v3.z, std::sqrt(halfDims.x * halfDims.x + halfDims.z * halfDims.z)};
    o->fDimensions = {halfDims.x, halfDims.y, halfDims.z, 1.0f};
    o->fSurface = surface != nullptr ? surface : SimSurface::kNull.GetConstCollection();
    // The handle is stored in the object because DestroyObject uses it to find both the map entry
    // and the grid element.
    o->fGridElem = AddObject(o);
    // The element is given the addresses of the object's own position fields, so the object must
    // stay where it is while registered.
    if (moving) WGridManagedDynamicElem::AddPointElem(WGrid_kObject, o->fGridElem, &o->fPosRadius, &o->fMat.v3);
    return o;
}

void WCollisionAssets::DestroyObject(WCollisionObject* object)
{
    // The object must be non-null and come from CreateObject. Its map entry and grid element are
    // removed before the memory they refer to is freed.
    fManagedCollisionObjects->erase(object->fGridElem);
    WGridManagedDynamicElem::RemoveElem(WGrid_kObject, object->fGridElem);
    delete object;
}

// ---- exclusion flags --------------------------------------------------------------

void WCollisionAssets::SetExclusionFlags(WCollisionPack* pack)
{
    // Flags are only added, never cleared, so running this again on the same pack gives the same
    // result.
    if (pack == nullptr) return;
    for (unsigned int i = 0; i < pack->mInstanceNum; ++i) {
        WCollisionInstance* inst = pack->Instance(static_cast<unsigned short>(i));
        const unsigned short mask = inst->fGroupNumber != 0 ? WCollisionInstance::kFlag_Exclusion : 0;
        WCollisionArticle* article = const_cast<WCollisionArticle*>(inst->fCollisionArticle);
        // The instance itself is marked only when its article has no strips; the article's
        // barriers are marked below whether it has strips or not.
        if (article != nullptr && article->fNumStrips == 0) inst->fFlags |= mask;
        if (mask == 0 || article == nullptr) continue;
        for (unsigned int b = 0; b < article->fNumEdges; ++b)
            article->GetBarrier(b)->fSurface.fFlags |= static_cast<unsigned char>(mask);
    }
}

void WCollisionAssets::SetExclusionFlags()
{
    for (unsigned int s = 0; s < 1024; ++s) SetExclusionFlags(mCollisionPackList[s]);
    // Cached regions were gathered under the earlier flags, so every collider has to gather again.
    WCollider::InvalidateAllCachedData();
}

// ---- triggers ---------------------------------------------------------------------

void WCollisionAssets::AddTrigger(WTrigger* trigger)
{
    bAssert(trigger != nullptr);
    // The trigger joins the list even when the grid is ready, and it stays there after being
    // placed until RemoveTrigger erases it.
    fWaitingAddTriggerList.insert(trigger);
    if (WGridMaker::GridInitializedAndPopulated(nullptr)) {
        const UMath::Vector3 centre = {trigger->fPosRadius.x, trigger->fPosRadius.y, trigger->fPosRadius.z};
        // The trigger's address serves as its element number; RemoveTrigger must form it in the
        // same way to find the element.
        trigger->UpdatePos(centre, static_cast<unsigned int>(reinterpret_cast<uintptr_t>(trigger)));
    }
}

void WCollisionAssets::RemoveTrigger(WTrigger* trigger)
{
    // Without a grid there is nothing to take the trigger out of.
    if (WGrid* grid = LiveGrid())
        grid->AddOrMoveDynamicElem(&trigger->fPosRadius, nullptr, WGrid_kTrigger,
                                   static_cast<unsigned int>(reinterpret_cast<uintptr_t>(trigger)));
    fWaitingAddTriggerList.erase(trigger);
    // Deletion comes last, once neither the grid nor the list refers to the trigger. An externally
    // owned one is only detached and remains its owner's to delete.
    if ((trigger->fFlags & WTrigger::kExternallyOwned) == 0) delete trigger;
}

void WCollisionAssets::AddWaitingTriggers()
{
    // As a grid callback this can run after the assets are gone, hence the null test.
    if (sWCollisionAssets == nullptr || !WGridMaker::GridInitializedAndPopulated(nullptr)) return;
    // The list is not emptied, so a further call updates the position of triggers already placed
    // as well.
    for (WTrigger* t : sWCollisionAssets->fWaitingAddTriggerList) {
        const UMath::Vector3 centre = {t->fPosRadius.x, t->fPosRadius.y, t->fPosRadius.z};
        t->UpdatePos(centre, static_cast<unsigned int>(reinterpret_cast<uintptr_t>(t)));
    }
}
