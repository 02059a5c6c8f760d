// World triggers: construction, reshaping, placement matrix and firing.
#include "world/WTrigger.h"

#include <cmath>
#include <cstring>

#include "events/EventSys.h"
#include "world/WGridMaker.h"
#include "world/WTriggerManager.h"

namespace {

// Builds, moves and fires triggers, each kept as one 64-byte record of two matrix rows, centre,
// sizes, flags and event pointer. Shape writes the geometry for the constructor and UpdateBox, and
// both update methods give the grid the old and new centre so that its entry follows the record.
// MakeMatrix rebuilds the row that is not stored, relying on kTilted to tell whether it is simply
// straight up.
WGrid* LiveGrid()
{
    WGridMaker* maker = WGridMaker::fgGridMaker;
    return maker != nullptr ? maker->fGrid : nullptr;
}

}  // namespace

// Zeroing leaves the trigger without kEnabled and with shape 0, which matches none of the Shape
// values, so the body tests report no hit.
WTrigger::WTrigger() { std::memset(static_cast<void*>(this), 0, sizeof(*this)); }

WTrigger::WTrigger(const UMath::Matrix4& m, const UMath::Vector3& halfExtents, EventSys::StaticData* eventData,
                   unsigned int flags)
{
    // The record takes the matrix's rows first: the two stamps keep the bits
    // of row 1's w (0 for the affine matrices callers pass).
    std::memset(static_cast<void*>(this), 0, sizeof(*this));
    unsigned int row1w;
    std::memcpy(&row1w, &m.v1.w, sizeof row1w);
    fIterStamp = static_cast<unsigned short>(row1w & 0xFFFFu);
    fFingerprint = static_cast<unsigned short>(row1w >> 16);
    Shape(m, halfExtents);
    // The bit field holds 24 bits. Shape does not work out kTilted, so for a tilted matrix it has
    // to come in with flags.
    fFlags = flags & 0xFFFFFFu;
    fEvent = eventData;
}

WTrigger::~WTrigger()
{
    if ((fFlags & kExternallyOwned) == 0) delete fEvent;
    // The exit set keeps plain trigger pointers that the manager's Update follows, so they must go
    // before this memory does.
    if (WTriggerManager::fgTriggerManager != nullptr) WTriggerManager::fgTriggerManager->DeleteRefs(this);
}

void WTrigger::Shape(const UMath::Matrix4& m, const UMath::Vector3& h)
{
    fMatRow0Width = {m.v0.x, m.v0.y, m.v0.z, 2.0f * h.x};
    fMatRow2Length = {m.v2.x, m.v2.y, m.v2.z, 2.0f * h.z};
    // The radius is the half diagonal: half extents 3, 4 and 12 give 13.
    fPosRadius = {m.v3.x, m.v3.y, m.v3.z, std::sqrt(h.x * h.x + h.y * h.y + h.z * h.z)};
    fHeight = 2.0f * h.y;
    fShape = kShape_Box;
    fType = 0;
}

void WTrigger::UpdateBox(const UMath::Matrix4& m, const UMath::Vector3& h)
{
    // Copied before Shape overwrites it, as the grid needs the old place to move the entry.
    const UMath::Vector4 old = fPosRadius;
    Shape(m, h);
    // Below 0.999 the up axis leans by more than about 2.6 degrees, and MakeMatrix then computes
    // row 1 instead of using straight up.
    if (m.v1.y < 0.999f) {
        fFlags = fFlags | kTilted;
    } else {
        fFlags = fFlags & ~static_cast<unsigned int>(kTilted);
    }
    // Without a grid only the record changes.
    if (WGrid* grid = LiveGrid())
        grid->AddOrMoveDynamicElem(&old, &fPosRadius, WGrid_kTrigger,
                                   static_cast<unsigned int>(reinterpret_cast<uintptr_t>(this)));
}

bool WTrigger::UpdatePos(const UMath::Vector3& centre, unsigned int gridIndex)
{
    const UMath::Vector4 old = fPosRadius;
    fPosRadius.x = centre.x;
    fPosRadius.y = centre.y;
    fPosRadius.z = centre.z;
    if (WGrid* grid = LiveGrid()) grid->AddOrMoveDynamicElem(&old, &fPosRadius, WGrid_kTrigger, gridIndex);
    return true;
}

bool WTrigger::IsEnabled(bool silencableEnabled) const
{
    // kDisabled wins over kEnabled, whatever the silencable switch says.
    if ((fFlags & kEnabled) == 0 || (fFlags & kDisabled) != 0) return false;
    if ((fFlags & kSilencable) == 0) return true;
    return silencableEnabled;
}

bool WTrigger::TestDirection(const UMath::Vector3& v) const
{
    // A body at rest gives 0 and passes, as does one moving straight across the axis.
    return fMatRow2Length.x * v.x + fMatRow2Length.y * v.y + fMatRow2Length.z * v.z >= 0.0f;
}

bool WTrigger::HasEvent(unsigned int eventId, const EventSys::StaticData** out) const
{
    if (fEvent == nullptr || fEvent->fEventID != eventId) return false;
    if (out != nullptr) *out = fEvent;
    return true;
}

void WTrigger::FireEvents(HSIMABLE simable)
{
    // Cleared before the event goes out, and even when there is no event. kEnabled is not tested
    // here, so a direct call fires a disabled trigger too.
    if (fFlags & kOneShot) fFlags = fFlags & ~static_cast<unsigned int>(kEnabled);
    if (fEvent == nullptr) return;
    EventSys::DynamicData data;
    data.fhSimable = simable;
    data.fPosition = {fPosRadius.x, fPosRadius.y, fPosRadius.z, 1.0f};
    data.fTrigger = this;
    WTriggerManager* manager = WTriggerManager::fgTriggerManager;
    data.fTriggerStimulus = manager != nullptr ? manager->fProcessingStimulus : 0;
    EventSys::FireEvent(fEvent, &data, false);
}

void WTrigger::MakeMatrix(UMath::Matrix4& out, bool withTranslation, bool bottom) const
{
    const UMath::Vector4& r0 = fMatRow0Width;
    const UMath::Vector4& r2 = fMatRow2Length;
    out.v0 = {r0.x, r0.y, r0.z, 0.0f};
    if (fFlags & kTilted) {
        // Up is row 2 cross row 0: forward (0, 0, 1) and right (1, 0, 0) give (0, 1, 0).
        out.v1 = {r2.y * r0.z - r2.z * r0.y, r2.z * r0.x - r2.x * r0.z, r2.x * r0.y - r2.y * r0.x, 0.0f};
    } else {
        out.v1 = {0.0f, 1.0f, 0.0f, 0.0f};
    }
    out.v2 = {r2.x, r2.y, r2.z, 0.0f};
    // Without translation, bottom has no effect.
    if (!withTranslation) {
        out.v3 = {0.0f, 0.0f, 0.0f, 1.0f};
        return;
    }
    out.v3 = {fPosRadius.x, fPosRadius.y, fPosRadius.z, 1.0f};
    if (bottom) {
        // Moves down the box's own up axis: an upright box 4 high centred at y = 10 gets y = 8.
        const float d = 0.5f * fHeight;
        out.v3.x -= out.v1.x * d;
        out.v3.y -= out.v1.y * d;
        out.v3.z -= out.v1.z * d;
    }
}
