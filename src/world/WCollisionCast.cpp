// Segment casts against the loaded world: the first face or barrier a line
// of sight, a probe or a fall meets.
#include <bit>

#include "physics/dynamics/DynamicsVector.h"
#include "world/WCollisionMgr.h"
#include "world/WInstanceSpace.h"
#include "world/WWorldMath.h"
#include "world/WWorldPos.h"

using namespace Dynamics::Vec;

namespace {
// Starting value for the nearest-hit searches below. A hit is taken only when its squared distance
// is under the best so far, so the first hit nearer than this replaces it.
constexpr float kFarSq = 1e38f;

UMath::Vector4 Point4(const UMath::Vector3& p) { return {p.x, p.y, p.z, 1.0f}; }

// The normal turned in x and z to face the segment start from the hit.
void FaceStart(UMath::Vector4& n, const UMath::Vector4& start, const UMath::Vector4& hit)
{
    // Only x and z are weighed and turned, so the y part passes through unchanged. With n.x = 1,
    // n.z = 0, the start at x = 0 and the hit at x = 5, the sum is 1 * (0 - 5) = -5, so n.x
    // becomes -1.
    if (n.x * (start.x - hit.x) + n.z * (start.z - hit.z) < 0.0f) {
        n.x = -n.x;
        n.z = -n.z;
    }
}

// The face hit of the segment in the cache's face, when the cache holds one
// and the segment crosses its plane; the normal faces the segment start.
bool FaceHit(const WWorldPos& pos, const UMath::Vector3& a, const UMath::Vector3& b,
             WCollisionMgr::WorldCollisionInfo& info)
{
    if (!pos.FaceValid()) return false;
    UMath::Vector3 n;
    pos.UNormal(&n);
    UMath::Vector3 hit;
    float t = 0.0f;
    if (!WWorldMath::IntersectSegPlane(a, b, pos.fFace.fPt0, n, hit, t)) return false;
    // Unlike FaceStart, this turns all three components, since a face can be a floor or a slope as
    // well as a wall.
    if (Dot(n, Sub(a, hit)) < 0.0f) n = Neg(n);
    info.fType = 1;
    info.fCollidePt = Point4(hit);
    // A face normal carries w = 1, while the barrier normals below carry w = 0.
    info.fNormal = {n.x, n.y, n.z, 1.0f};
    info.fCInst = nullptr;
    info.fAnimated = 0;
    return true;
}

float DistSqTo(const UMath::Vector4& from, const UMath::Vector4& to)
{
    return LengthSq(Sub(XYZ(to), XYZ(from)));
}
}  // namespace

bool WCollisionMgr::CheckHitWorld(const UMath::Vector4* segment, WorldCollisionInfo& info, unsigned int primitiveMask)
{
    // Cleared before the first return, so a caller that reads info after a false result finds no
    // hit.
    info.fType = 0;
    const UMath::Vector3 a = XYZ(segment[0]);
    UMath::Vector3 b = XYZ(segment[1]);
    const float len = Length(Sub(b, a));
    // Must come before the stretch below, which divides by the length.
    if (len == 0.0f) return false;
    // A very short segment is lengthened to 0.01 in its own direction: at length 0.002 the scale
    // is 5. The reported hit can therefore lie slightly past the end the caller gave.
    if (len < 0.01f) b = Add(a, Scale(Sub(b, a), 0.01f / len));
    UMath::Vector4 seg[2] = {Point4(a), Point4(b)};

    WCollisionInstanceCacheList instances;
    GetInstanceList(instances, seg);
    // Mask bit 2 asks for barriers and bit 1 for faces. Barriers go first because a barrier hit
    // becomes the new end of the segment, and the face search then need look no further than that.
    // The instance list was gathered for the full segment and serves both.
    if ((primitiveMask & 0x2u) != 0 && GetBarrierNormal(instances, seg, info)) {
        b = XYZ(info.fCollidePt);
        seg[1] = Point4(b);
    }
    if ((primitiveMask & 0x1u) != 0) {
        static WWorldPos sCache(0.025f);
        sCache.FindClosestFace(instances, a, b);
        WorldCollisionInfo face;
        // The type is tested first, so the barrier's hit point is read only when there is one. A
        // face must be strictly nearer to replace the barrier; on a tie the barrier stays.
        if (FaceHit(sCache, a, b, face) &&
            (info.fType == 0 || DistSqTo(seg[0], face.fCollidePt) < DistSqTo(seg[0], info.fCollidePt)))
            info = face;
    }
    return info.fType != 0;
}

// Searches the barriers of each instance in that instance's local space, and turns only the winner
// back into world space at the end. Writes info on both outcomes: a miss leaves fType at 0.
bool WCollisionMgr::GetBarrierNormal(const WCollisionInstanceCacheList& instances, const UMath::Vector4* segment,
                                     WorldCollisionInfo& info)
{
    float best = kFarSq;
    const WCollisionBarrier* hitBarrier = nullptr;
    const WCollisionInstance* hitInstance = nullptr;
    UMath::Matrix4 hitMatrix;
    UMath::Vector4 hit{};
    for (unsigned int i = 0; i < instances.size(); ++i) {
        const WCollisionInstance& inst = *instances[i];
        const WCollisionArticle* article = inst.fCollisionArticle;
        if (article == nullptr || article->fNumEdges == 0) continue;
        UMath::Matrix4 m;
        inst.MakeMatrix(m, true);
        const UMath::Vector4 local[2] = {Point4(WInstanceToLocal(m, XYZ(segment[0]))),
                                         Point4(WInstanceToLocal(m, XYZ(segment[1])))};
        for (unsigned int k = 0; k < article->fNumEdges; ++k) {
            const WCollisionBarrier& bar = *article->GetBarrier(k);
            if ((bar.fSurface.fFlags & fSurfaceExclusionMask) != 0) continue;
            const UMath::Vector4 wall[2] = {Point4(bar.fPt0), Point4(bar.fPt1)};
            UMath::Vector4 p;
            if (!WWorldMath::SegmentIntersect(local, wall, &p) || !(bar.YBot() < p.y && p.y < bar.YTop())) continue;
            // Squared distances from different instances' local spaces are compared with each
            // other, which relies on the instance matrices keeping lengths unchanged.
            const float d = DistSqTo(local[0], p);
            if (d >= best) continue;
            best = d;
            hitBarrier = &bar;
            hitInstance = &inst;
            // Copied because m is rebuilt for the next instance, while the winner's end points and
            // hit still need their own matrix after the loop.
            hitMatrix = m;
            hit = p;
        }
    }
    info.fType = 0;
    if (hitBarrier == nullptr) return false;
    info.fType = 2;
    info.fCInst = hitInstance;
    info.fAnimated = (hitInstance->fFlags & WCollisionInstance::kFlag_Animated) != 0 ? 1 : 0;
    // The barrier is copied whole and then its two end points are replaced with world ones, so the
    // article's own barrier stays local.
    info.fBle.fB = *hitBarrier;
    info.fBle.fB.fPt0 = WInstanceToWorld(hitMatrix, hitBarrier->fPt0);
    info.fBle.fB.fPt1 = WInstanceToWorld(hitMatrix, hitBarrier->fPt1);
    // The barrier holds only an index, which has meaning only in the surface table of its own
    // article.
    info.fBle.fSurfaceRef = hitInstance->fCollisionArticle->GetSurface(hitBarrier->fSurface.fSurface);
    info.fBle.fDistanceToSq = best;
    info.fCollidePt = Point4(WInstanceToWorld(hitMatrix, XYZ(hit)));
    UMath::Vector3 n;
    info.fBle.fB.GetNormal(n);
    info.fNormal = {n.x, n.y, n.z, 0.0f};
    FaceStart(info.fNormal, segment[0], info.fCollidePt);
    return true;
}

bool WCollisionMgr::GetWorldNormal(const WCollisionInstanceCacheList* instances, const WCollisionBarrierList* barriers,
                                   const UMath::Vector4* segment, WorldCollisionInfo& info)
{
    WorldCollisionInfo face;
    WorldCollisionInfo bar;
    if (barriers != nullptr) GetBarrierNormal(*barriers, segment, bar);
    if (instances != nullptr) {
        static WWorldPos sCache(0.025f);
        sCache.FindClosestFace(*instances, XYZ(segment[0]), XYZ(segment[1]));
        FaceHit(sCache, XYZ(segment[0]), XYZ(segment[1]), face);
    }
    // ClosestCollisionInfo leaves its output untouched when both inputs missed, so the type has to
    // be cleared here first.
    info.fType = 0;
    ClosestCollisionInfo(segment, face, bar, info);
    return info.fType != 0;
}

void WCollisionMgr::ClosestCollisionInfo(const UMath::Vector4* segment, const WorldCollisionInfo& a,
                                         const WorldCollisionInfo& b, WorldCollisionInfo& out)
{
    if (a.fType == 0 && b.fType == 0) return;
    // Stands in for the distance of the side that missed. With a missing and b at squared distance
    // 25, da < db is false and b is taken. Equal distances also give b, which is the barrier when
    // GetWorldNormal calls.
    const float none = std::bit_cast<float>(0x749C31C8u);  // 9.9e31
    const float da = a.fType != 0 ? DistSqTo(segment[0], a.fCollidePt) : none;
    const float db = b.fType != 0 ? DistSqTo(segment[0], b.fCollidePt) : none;
    out = da < db ? a : b;
}

// Like the instance search, but the list's barriers are used as they stand, with no transform.
// Fills the hit point, the entry and the type; the normal and the instance fields are left to
// GetBarrierNormal.
bool WCollisionMgr::GetClosestIntersectingBarrier(const WCollisionBarrierList& barriers, const UMath::Vector4* segment,
                                                  WorldCollisionInfo& info)
{
    info.fType = 0;
    float best = kFarSq;
    const WCollisionBarrierListEntry* nearest = nullptr;
    for (const WCollisionBarrierListEntry& e : barriers) {
        if ((e.fB.fSurface.fFlags & fSurfaceExclusionMask) != 0) continue;
        const UMath::Vector4 wall[2] = {Point4(e.fB.fPt0), Point4(e.fB.fPt1)};
        UMath::Vector4 p;
        // The height test is strict at both ends: for a barrier from 0 to 2, a crossing at exactly
        // 2 passes over it.
        if (!WWorldMath::SegmentIntersect(segment, wall, &p) || !(e.fB.YBot() < p.y && p.y < e.fB.YTop())) continue;
        const float d = DistSqTo(segment[0], p);
        if (d >= best) continue;
        best = d;
        info.fCollidePt = {p.x, p.y, p.z, 1.0f};
        nearest = &e;
    }
    if (nearest == nullptr) return false;
    info.fBle = *nearest;
    info.fType = 2;
    return true;
}

bool WCollisionMgr::GetBarrierNormal(const WCollisionBarrierList& barriers, const UMath::Vector4* segment,
                                     WorldCollisionInfo& info)
{
    info.fType = 0;
    if (!GetClosestIntersectingBarrier(barriers, segment, info)) return false;
    UMath::Vector3 n;
    info.fBle.fB.GetNormal(n);
    info.fNormal = {n.x, n.y, n.z, 0.0f};
    // A list entry is not tied to an instance here, so the instance fields are cleared rather than
    // left over from an earlier use of info.
    info.fCInst = nullptr;
    info.fAnimated = 0;
    FaceStart(info.fNormal, segment[0], info.fCollidePt);
    info.fType = 2;
    return true;
}
