// The ground position cache (interim; see WWorldPos.h).
#include "world/WWorldPos.h"

#include <cstring>

namespace {
// Interim: the one ground face, a large triangle of the plane y = 0 with an
// upward winding.
void MakeGroundFace(WCollisionTri& face)
{
    std::memset(&face, 0, sizeof(face));
    face.fPt0 = {-1.0e6f, 0.0f, -1.0e6f};
    face.fPt1 = {-1.0e6f, 0.0f, 3.0e6f};
    face.fPt2 = {3.0e6f, 0.0f, -1.0e6f};
}
}  // namespace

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
    MakeGroundFace(fFace);
    fFaceValid = 1;
    fSurface = fFace.fSurfaceRef;
    return true;
}

bool WWorldPos::Update(const UMath::Vector3& point, UMath::Vector4& plane, bool keepIfInside, const WCollider*, bool)
{
    FindClosestFace(point, keepIfInside);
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
