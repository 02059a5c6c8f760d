// What every driver of a drag race shares about the drag lanes: the
// navigator steps in drag mode for a moment, a lane is read in the heading,
// and a side contact settles the car in the lane away from the hit.
#pragma once

#include "core/umath/UMathTypes.h"
#include "world/WRoadNav.h"

struct WRoadProfile;

namespace AIDrag {

// The navigator moves as a drag navigator while this lives; its own type
// comes back afterwards.
class DragNavScope {
public:
    explicit DragNavScope(WRoadNav& nav) : mNav(nav), mType(nav.fNavType) { nav.SetNavType(WRoadNav::kTypeDrag); }
    ~DragNavScope() { mNav.SetNavType(mType); }
    DragNavScope(const DragNavScope&) = delete;
    DragNavScope& operator=(const DragNavScope&) = delete;

private:
    WRoadNav& mNav;
    WRoadNav::ENavType mType;
};

// The lateral offset (m) of drag lane `lane` of the profile, counted in the
// heading: a navigator running against the profile reads it from the other side.
float LaneOffset(const WRoadProfile& profile, int lane, bool reversed);

// Hit at `contact` beside a car at `at`: the navigator moves to the drag
// lane on the far side of the car from the hit. False when no lane is there.
bool SettleAwayFromContact(WRoadNav& nav, const UMath::Vector3& at, const UMath::Vector3& contact);

}  // namespace AIDrag
