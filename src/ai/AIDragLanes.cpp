// The drag lanes every driver of a drag race reads the same way.
#include "ai/AIDragLanes.h"

#include "world/WRoadNavLaneMath.h"
#include "world/WRoadNetwork.h"

namespace AIDrag {

float LaneOffset(const WRoadProfile& profile, int lane, bool reversed)
{
    return WRoadLaneMath::SignedOffset(profile, WRoadLaneMath::ZoneAt(profile, lane, reversed));
}

bool SettleAwayFromContact(WRoadNav& nav, const UMath::Vector3& at, const UMath::Vector3& contact)
{
    if (!nav.IsValid()) return false;
    // The contact mirrored through the car: a point on the side away from the hit.
    const UMath::Vector3 away{2.0f * at.x - contact.x, 2.0f * at.y - contact.y, 2.0f * at.z - contact.z};
    const int lane = nav.GetDesiredDragLane(0, away);
    const WRoadProfile& profile = WRoadNetwork::GetSegmentProfile(nav.GetSegment(), nav.fNodeInd);
    if (lane < 0 || lane >= profile.fNumZones) return false;
    nav.ChangeLanes(LaneOffset(profile, lane, nav.AreWeGoingBackwardOrIsOurProfileInverted()), 0.0f);
    return true;
}

}  // namespace AIDrag
