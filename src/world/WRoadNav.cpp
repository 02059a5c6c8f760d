// The road navigator (interim; see WRoadNav.h).
#include "world/WRoadNav.h"

#include <cmath>

WRoadNav::WRoadNav()
    : fPosition{0, 0, 0}, fForwardVector{0, 0, 1}, fApexPosition{0, 0, 0}, fValid(false), fCookieTrail(false),
      fOccluded(false)
{
}

WRoadNav::~WRoadNav() {}

bool WRoadNav::InitAtPoint(const UMath::Vector3& point, const UMath::Vector3& direction, bool, float, unsigned int,
                           unsigned int)
{
    const float len = std::sqrt(direction.x * direction.x + direction.y * direction.y + direction.z * direction.z);
    fPosition = point;
    fForwardVector = len > 0.0f ? UMath::Vector3{direction.x / len, direction.y / len, direction.z / len}
                                : UMath::Vector3{0.0f, 0.0f, 1.0f};
    fApexPosition = point;
    fValid = true;
    return true;
}

void WRoadNav::IncNavPosition(float distance, const UMath::Vector3&, float, bool)
{
    fPosition.x += fForwardVector.x * distance;
    fPosition.y += fForwardVector.y * distance;
    fPosition.z += fForwardVector.z * distance;
    fApexPosition = fPosition;
}

void WRoadNav::UpdateOccludedPosition(bool, bool, IRigidBody*) { fOccluded = false; }
