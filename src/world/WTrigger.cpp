// World triggers: construction, reshaping, placement matrix and firing.
#include "world/WTrigger.h"

#include <cmath>
#include <cstring>

#include "events/EventSys.h"
#include "world/WGridMaker.h"
#include "world/WTriggerManager.h"

WTrigger::WTrigger() { std::memset(static_cast<void*>(this), 0, sizeof(*this)); }

WTrigger::WTrigger(const UMath::Matrix4& m, const UMath::Vector3& halfExtents, EventSys::StaticData* eventData,
                   unsigned int flags)
{
    std::memset(static_cast<void*>(this), 0, sizeof(*this));
    fEvent = eventData;
    fFlags = flags & 0xFFFFFFu;
    UpdateBox(m, halfExtents);
}

void WTrigger::UpdateBox(const UMath::Matrix4& m, const UMath::Vector3& h)
{
    fMatRow0Width = {m.v0.x, m.v0.y, m.v0.z, 2.0f * h.x};
    fMatRow2Length = {m.v2.x, m.v2.y, m.v2.z, 2.0f * h.z};
    fPosRadius = {m.v3.x, m.v3.y, m.v3.z, std::sqrt(h.x * h.x + h.y * h.y + h.z * h.z)};
    fHeight = 2.0f * h.y;
    fShape = kShape_Box;
    fType = 0;
    if (m.v1.y < 0.999f) {
        fFlags = fFlags | kTilted;
    } else {
        fFlags = fFlags & ~static_cast<unsigned int>(kTilted);
    }
}

bool WTrigger::UpdatePos(const UMath::Vector3& centre, unsigned int gridIndex)
{
    const UMath::Vector4 old = fPosRadius;
    fPosRadius.x = centre.x;
    fPosRadius.y = centre.y;
    fPosRadius.z = centre.z;
    // Without a grid only the centre moves.
    WGridMaker* maker = WGridMaker::fgGridMaker;
    if (maker != nullptr && maker->fGrid != nullptr)
        maker->fGrid->AddOrMoveDynamicElem(&old, &fPosRadius, WGrid_kTrigger, gridIndex);
    return true;
}

void WTrigger::FireEvents(HSIMABLE simable)
{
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
        out.v1 = {r2.y * r0.z - r2.z * r0.y, r2.z * r0.x - r2.x * r0.z, r2.x * r0.y - r2.y * r0.x, 0.0f};
    } else {
        out.v1 = {0.0f, 1.0f, 0.0f, 0.0f};
    }
    out.v2 = {r2.x, r2.y, r2.z, 0.0f};
    if (!withTranslation) {
        out.v3 = {0.0f, 0.0f, 0.0f, 1.0f};
        return;
    }
    out.v3 = {fPosRadius.x, fPosRadius.y, fPosRadius.z, 1.0f};
    if (bottom) {
        const float d = 0.5f * fHeight;
        out.v3.x -= out.v1.x * d;
        out.v3.y -= out.v1.y * d;
        out.v3.z -= out.v1.z * d;
    }
}
