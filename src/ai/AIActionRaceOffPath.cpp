// A racer that has left its route (pushed off, through a wall, off the map
// of its path) drops the route and drives on along its heading until a new
// path is searched.
#include "ai/AIActionRace.h"
#include "sim/interfaces/IRigidBody.h"
#include "sim/interfaces/ISimable.h"
#include "sim/interfaces/IVehicle.h"
#include "world/WRoadRecords.h"

namespace {

// The navigator is this far out of bounds (m) before a nearer road is looked for.
constexpr float kOutOfBoundsLimit = 2.0f;
// How far the nearer road is followed (m) before it is judged.
constexpr float kProbeDistance = 30.0f;
// How far the dropped route's navigator is put ahead (m), and its far aim.
constexpr float kRestartDistance = 70.0f;
constexpr float kRestartAim = 7000.0f;
// A lost pursuit navigator is only trusted this long (s) after a spawn.
constexpr float kSpawnGrace = 3.0f;

UMath::Vector3 Ahead(const UMath::Vector3& at, const UMath::Vector3& dir, float d)
{
    return {at.x + d * dir.x, at.y + d * dir.y, at.z + d * dir.z};
}

}  // namespace

void AIActionRaceBase::CheckOffPath(float)
{
    ISimable* owner = mActionParams.mOwner;
    WRoadNav* nav = mAI != nullptr ? mAI->GetDriveToNav() : nullptr;
    IRigidBody* body = owner != nullptr ? owner->GetRigidBody() : nullptr;
    if (nav == nullptr || body == nullptr || mVehicle == nullptr) return;
    const UMath::Vector3& at = body->GetPosition();
    UMath::Vector3 heading;
    mVehicle->ComputeHeading(&heading);

    bool offPath = false;
    if (nav->mOutOfBounds > kOutOfBoundsLimit) {
        // Is there a road off our route that would keep the car in bounds?
        WRoadNavWithCookies probe;
        probe.SetNavType(WRoadNav::kTypeDirection);
        probe.SetPathType(nav->fPathType);
        probe.SetLaneType(nav->fLaneType);
        probe.bRaceFilter = nav->bRaceFilter;
        probe.bTrafficFilter = nav->bTrafficFilter;
        probe.bDecisionFilter = nav->bDecisionFilter;
        probe.InitAtPoint(at, heading, false, 1.0f, 0, kSegNoRaceDirection, 32.0f);
        if (probe.IsValid() && !nav->IsSegmentInCookieTrail(probe.fSegmentInd, true) &&
            !nav->IsSegmentInPath(probe.fSegmentInd)) {
            probe.IncNavPosition(kProbeDistance, Ahead(at, heading, kProbeDistance), 0.0f, false);
            probe.UpdateOccludedPosition(false, false, body);
            offPath = probe.mOutOfBounds < nav->mOutOfBounds;
        }
    }
    if (!nav->fValid && mSpawnTimer > kSpawnGrace && mIsPursuit) offPath = true;
    if (!offPath) return;

    mAI->ResetDriveToNav(SELECT_VALID_LANE);
    nav = mAI->GetDriveToNav();
    if (nav == nullptr) return;
    nav->SetNavType(WRoadNav::kTypeDirection);
    nav->IncNavPosition(kRestartDistance, Ahead(at, heading, kRestartAim), 0.0f, false);
    nav->UpdateOccludedPosition(false, false, nullptr);
}
