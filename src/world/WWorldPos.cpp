// The ground position cache (see WWorldPos.h).
#include "world/WWorldPos.h"

#include <cstring>

#include "sim/SimSurface.h"
#include "world/WCollider.h"
#include "world/WCollisionMgr.h"
#include "world/WWorldMath.h"

namespace {
// Keeps one ground face from call to call and replaces it by searching a collider's triangles or a
// set of collision instances. Each search that really runs first clears fFaceValid, then keeps the
// candidate with the smallest distance, starting from kFar. Update drives this for a moving point
// and turns the face into a plane, while HeightAtPoint and UNormal only read what the last search
// left. fSurface is set along with the face, so the two have to change together.
constexpr float kFar = 1.0e38f;
constexpr float kCastDepth = 750.0f;  // how far below the point a turned instance is searched

UMath::Vector3 Raised(const UMath::Vector3& p, float dy) { return {p.x, p.y + dy, p.z}; }
}  // namespace

WWorldPos::WWorldPos(float yOffset)
    : fUsageCount(0), fMissCount(0), fFaceValid(0), fYOffset(yOffset), fSurface(nullptr)
{
    std::memset(&fFace, 0, sizeof(fFace));
}

bool WWorldPos::FindClosestFace(const WCollider* collider, const UMath::Vector3& pt, bool keepIfInside)
{
    if (collider != nullptr) return FindClosestFace(collider->fTriList, pt, keepIfInside);
    return FindClosestFace(pt, keepIfInside);
}

bool WWorldPos::FindClosestFace(const UMath::Vector3& pt, bool keepIfInside)
{
    return FindClosestFaceInternal(nullptr, pt, keepIfInside);
}

bool WWorldPos::FindClosestFaceInternal(const WCollisionInstanceCacheList* list, const UMath::Vector3& pt,
                                        bool keepIfInside)
{
    fUsageCount = fUsageCount + 1;
    const UMath::Vector3 p = Raised(pt, fYOffset);
    // InTri looks only at x and z, so a point that moved straight up or down still counts as over
    // its face.
    const bool inside = fFaceValid && InTri(p, fFace.Points());
    if (inside && keepIfInside) return false;
    if (list != nullptr) {
        FindClosestFaceInternal(*list, p);
    } else {
        WCollisionMgr mgr(0, 3);
        WCollisionInstanceCacheList found;
        mgr.GetInstanceList(found, p, 0.0f, false);
        FindClosestFaceInternal(found, p);
    }
    return true;
}

bool WWorldPos::FindClosestFaceInternal(const WCollisionInstanceCacheList& list, const UMath::Vector3& p)
{
    // Only the valid bit is cleared. The old contents of fFace remain, and the sticky case of
    // Update relies on them when nothing is found.
    fFaceValid = 0;
    float best = kFar;
    // The segment frame is built when the first turned instance needs it and is then shared by the
    // rest of the list.
    bool haveSegment = false;
    UMath::Matrix4 seg;
    const UMath::Vector3 bottom = Raised(p, -kCastDepth);
    WCollisionMgr mgr(0, 3);
    for (unsigned int i = 0; i < list.size(); ++i) {
        const WCollisionInstance& inst = *list[i];
        WCollisionTri face;
        float d = 0.0f;
        bool found = false;
        if (!inst.IsFullyRotated()) {
            found = mgr.FindFaceInCInst(p, inst, face, d);
        } else {
            // A turned instance is searched along a cast from just above the point far down.
            if (!haveSegment) haveSegment = WWorldMath::MakeSegSpaceMatrix(Raised(p, fYOffset), bottom, seg);
            found = haveSegment && mgr.FindFaceInCInst(seg, bottom, inst, face, d);
            // The cast began fYOffset above p, so that extra is taken off to compare with the
            // distances of the unturned instances.
            if (found) d -= fYOffset;
        }
        if (found && d < best) {
            fFace = face;
            fFaceValid = 1;
            // This has to follow the assignment of fFace, whose surface index it reads.
            FindSurface(*inst.fCollisionArticle);
            best = d;
        }
    }
    return fFaceValid != 0;
}

bool WWorldPos::FindClosestFace(const WCollisionTriList& tris, const UMath::Vector3& pt, bool keepIfInside)
{
    fUsageCount = fUsageCount + 1;
    const bool inside = fFaceValid && InTri(pt, fFace.Points());
    if (inside && keepIfInside) return false;
    fFaceValid = 0;
    float best = kFar;
    const UMath::Vector3 p = Raised(pt, fYOffset);
    auto final = [this] { return fFaceValid && (fFace.fSurface.fFlags & WCollisionTri::kSurface_Layered) == 0; };
    for (const WCollisionTriBlock* block : tris) {
        // The break inside the block leaves only the inner loop, so the walk over the blocks needs
        // its own test.
        if (final()) break;
        for (const WCollisionTri& tri : *block) {
            if (!InTri(p, tri.Points())) continue;
            UMath::Vector3 n;
            tri.GetNormal(&n);
            const float h = p.y - WWorldMath::GetPlaneY(n, tri.fPt0, p);
            // h is how far the face lies below p. With p at height 10, a face at 9.5 gives 0.5 and
            // one at 10.8 gives -0.8, both allowed, while one at 11.5 gives -1.5 and is refused.
            if (!(h < best && h > -1.0f)) continue;
            fFace = tri;
            fFaceValid = 1;
            fSurface = tri.fSurfaceRef;
            best = h;
            // Only a layered face lets a nearer one below replace it.
            if (final()) break;
        }
    }
    return !inside;
}

bool WWorldPos::FindClosestFace(const WCollisionInstanceCacheList& list, const UMath::Vector3& a,
                                const UMath::Vector3& b)
{
    fUsageCount = fUsageCount + 1;
    fFaceValid = 0;
    UMath::Matrix4 seg;
    // End points that nearly coincide give no direction to search along, so the cache is left
    // without a valid face.
    if (!WWorldMath::MakeSegSpaceMatrix(a, b, seg)) return false;
    float best = kFar;
    WCollisionMgr mgr(0, 3);
    for (unsigned int i = 0; i < list.size(); ++i) {
        WCollisionTri face;
        float d = 0.0f;
        if (mgr.FindFaceInCInst(seg, b, *list[i], face, d) && d < best) {
            fFace = face;
            fFaceValid = 1;
            FindSurface(*list[i]->fCollisionArticle);
            best = d;
        }
    }
    return false;
}

bool WWorldPos::Update(const UMath::Vector3& pt, UMath::Vector4& plane, bool keepIfInside, const WCollider* collider,
                       bool sticky)
{
    // This must be read before the search, which may clear the bit.
    const bool wasValid = fFaceValid != 0;
    const bool searched = FindClosestFace(collider, pt, keepIfInside);
    if (!fFaceValid) {
        // The null surface is set in the sticky case as well, so a kept face supplies the plane
        // but no longer its surface.
        fSurface = SimSurface::kNull.GetConstCollection();
        if (!(sticky && wasValid)) {
            // Only w is written here, and -1 can also be a real distance, so the return value has
            // to be checked.
            plane.w = -1.0f;
            return false;
        }
        // A sticky wheel that left the triangles rides on its last face.
        fFaceValid = 1;
    }
    // The normal is refreshed whenever a search ran: a search that was not
    // asked to keep the face may have changed it even when the point still
    // lay over the old one.
    if (searched || !keepIfInside) {
        UMath::Vector3 n;
        UNormal(&n);
        plane = {n.x, n.y, n.z, 0.0f};
    }
    // When the normal was not refreshed, the xyz passed in is used as it stands, so the caller
    // must hand back the plane from the previous call. Over flat ground at height 0, a point at
    // height 2 gives w = -2.
    plane.w = plane.x * (fFace.fPt0.x - pt.x) + plane.y * (fFace.fPt0.y - pt.y) + plane.z * (fFace.fPt0.z - pt.z);
    return true;
}

float WWorldPos::HeightAtPoint(const UMath::Vector3& pt) const
{
    // A real height can also be 0, so FaceValid is what tells the two apart.
    if (!fFaceValid) return 0.0f;
    UMath::Vector3 n;
    UNormal(&n);
    return WWorldMath::GetPlaneY(n, fFace.fPt0, pt);
}

void WWorldPos::UNormal(UMath::Vector3* out) const
{
    if (fFaceValid)
        fFace.GetNormal(out);
    else
        *out = {0.0f, 1.0f, 0.0f};
}

void WWorldPos::FindSurface(const WCollisionArticle& article)
{
    fSurface = article.GetSurface(fFace.fSurface.fSurface);
}
