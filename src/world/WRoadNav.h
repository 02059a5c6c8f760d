// The road navigator: places itself on the road nearest a point and moves
// along the road network.
// Interim: there is no road network yet, so the road is the straight line
// through the starting point along the starting direction.
#pragma once

#include "core/umath/UMathTypes.h"

class IRigidBody;

class WRoadNav {
public:
    WRoadNav();
    ~WRoadNav();

    // Places the navigator at the road nearest the point, facing the direction.
    bool InitAtPoint(const UMath::Vector3& point, const UMath::Vector3& direction, bool forceCenterLane,
                     float tolerance, unsigned int laneMask, unsigned int flags);
    void SetCookieTrail(bool on) { fCookieTrail = on; }
    // Advances along the road by distance.
    void IncNavPosition(float distance, const UMath::Vector3& towards, float maxLookAhead, bool wrap);
    void UpdateOccludedPosition(bool, bool, IRigidBody* body);
    bool IsOccluded() const { return fOccluded; }
    // The racing-line point of the current position.
    const UMath::Vector3& GetApexPosition() const { return fApexPosition; }
    bool IsValid() const { return fValid; }

    UMath::Vector3 fPosition;       // navigation position
    UMath::Vector3 fForwardVector;  // navigation direction
    UMath::Vector3 fApexPosition;
    bool fValid;
    bool fCookieTrail;
    bool fOccluded;
};
