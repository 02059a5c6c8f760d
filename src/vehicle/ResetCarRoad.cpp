// Where a reset puts the car: the remembered place moved onto the nearest
// reset lane, unless that lane is far above or below, behind a barrier or
// over no ground.
#include <cmath>

#include "gameplay/GRaceStatus.h"
#include "physics/PhysicsTypes.h"
#include "sim/interfaces/IVehicle.h"
#include "vehicle/ResetCar.h"
#include "world/TrackPathManager.h"
#include "world/WCollisionMgr.h"
#include "world/WRoadNav.h"
#include "world/WRoadNetwork.h"

namespace {

// Finds a lane for a remembered place and rewrites the cookie with the lane's position and
// direction. The lane must pass the height, barrier and ground tests in turn. The cookie is
// written only after the last one, so a failed search leaves it as it was.
constexpr float kMaxLaneHeightDiff = 6.0f;
constexpr float kMaxGroundHeightDiff = 3.5f;
constexpr float kSearchRadius = 32.0f;

// Tests the straight line between two map points against the enabled barriers.
bool CrossesBarrier(const bVector2& a, const bVector2& b)
{
    for (int i = 0; i < TheTrackPathManager.NumBarriers; ++i) {
        const TrackPathBarrier& barrier = TheTrackPathManager.pBarriers[i];
        if (barrier.Enabled && DoLinesIntersect(a, b, barrier.Points[0], barrier.Points[1])) return true;
    }
    return false;
}

}  // namespace

bool ResetCar::FindNearestRoad(ResetCookie& cookie) const
{
    IVehicle* vehicle = GetVehicle();
    if (vehicle == nullptr || vehicle->GetAIVehiclePtr() == nullptr) return false;

    WRoadNav nav;
    nav.SetNavType(WRoadNav::kTypeDirection);
    nav.SetLaneType(WRoadNav::kLaneReset);
    nav.bRaceFilter = GRaceStatus::fObj != nullptr && GRaceStatus::fObj->mActivelyRacing;
    nav.bDecisionFilter = false;
    const DriverClass driver = vehicle->GetDriverClass();
    const bool racing = driver == DRIVER_RACER || driver == DRIVER_HUMAN || driver == DRIVER_COP ||
                        driver == DRIVER_ROADBLOCKCOP;
    // For these drivers, segments without a race direction are left out of the search.
    const unsigned int exclude = racing ? kSegNoRaceDirection : 0u;
    nav.InitAtPoint(cookie.position, cookie.direction, false, 1.0f, 0, exclude, kSearchRadius);
    nav.SnapToSelectableLane();
    if (!nav.IsValid()) return false;

    const UMath::Vector3 lane = nav.fPosition;
    if (std::fabs(lane.y - cookie.position.y) > kMaxLaneHeightDiff) return false;
    if (CrossesBarrier(TrackPoint(cookie.position), TrackPoint(lane))) return false;
    WCollisionMgr collisions(0, 3);
    float height = 0.0f;
    // Measured from the remembered height, not from the lane: ground 5 above it fails here,
    // although a lane 5 above passed the limit of 6.
    if (!collisions.GetWorldHeightAtPointRigorous(lane, height, nullptr) ||
        std::fabs(height - cookie.position.y) >= kMaxGroundHeightDiff)
        return false;

    const WRoadSegment& segment = nav.GetSegment();
    UMath::Vector3 forward;
    WRoadNetwork::GetSegmentForwardVector(segment, forward);
    const bool raceForward = segment.IsRaceForward();
    // If the segment runs race-forward (1) but the nav heads for node 0, the vector is turned
    // round. Segments without a race direction keep theirs.
    if ((segment.fFlags & kSegNoRaceDirection) == 0 && static_cast<int>(raceForward) != nav.fNodeInd)
        forward = UMath::Vector3{-forward.x, -forward.y, -forward.z};
    cookie.position = lane;
    cookie.direction = forward;
    return true;
}
