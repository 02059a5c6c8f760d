// The ground position cache (interim; see WWorldPos.h).
#include "world/WWorldPos.h"

#include <cstring>

#include "world/WCollider.h"
#include "world/WCollisionItems.h"

WWorldPos::WWorldPos(float yOffset)
    : fUsageCount(0), fMissCount(0), fFaceValid(0), fYOffset(yOffset), fSurface(nullptr)
{
    std::memset(&fFace, 0, sizeof(fFace));
}

bool WWorldPos::FindClosestFace(const UMath::Vector3&, bool keepIfInside)
{
    fUsageCount = fUsageCount + 1;
    // Interim: every point lies over the ground face.
    if (fFaceValid && keepIfInside) return false;
    fFace = WCollisionGroundFace();
    fFaceValid = 1;
    fSurface = fFace.fSurfaceRef;
    return true;
}

bool WWorldPos::Update(const UMath::Vector3& point, UMath::Vector4& plane, bool keepIfInside,
                       const WCollider* collider, bool)
{
    if (collider != nullptr) {
        // The collider's ground faces within reach fYOffset above the point;
        // a miss keeps the old face only when asked to.
        fUsageCount = fUsageCount + 1;
        if (const WCollisionTri* face = collider->FindGroundFace(point, fYOffset)) {
            fFace = *face;
            fFaceValid = 1;
            fSurface = face->fSurfaceRef;
        } else {
            fSurface = nullptr;
            if (!keepIfInside) fFaceValid = 0;
        }
    } else {
        FindClosestFace(point, keepIfInside);
    }
    if (!fFaceValid) {
        fSurface = nullptr;
        plane = {0.0f, 1.0f, 0.0f, -1.0f};
        return false;
    }
    UMath::Vector3 n;
    UNormal(&n);
    plane.x = n.x;
    plane.y = n.y;
    plane.z = n.z;
    plane.w = n.x * (fFace.fPt0.x - point.x) + n.y * (fFace.fPt0.y - point.y) + n.z * (fFace.fPt0.z - point.z);
    return true;
}

float WWorldPos::HeightAtPoint(const UMath::Vector3& point) const
{
    if (!fFaceValid) return 0.0f;
    UMath::Vector3 n;
    UNormal(&n);
    // The plane through fPt0 with normal n, solved for y at the point.
    return fFace.fPt0.y - (n.x * (point.x - fFace.fPt0.x) + n.z * (point.z - fFace.fPt0.z)) / n.y;
}

void WWorldPos::UNormal(UMath::Vector3* out) const
{
    // Interim: the ground face is level.
    *out = {0.0f, 1.0f, 0.0f};
}
