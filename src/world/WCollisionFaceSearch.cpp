// Finding the ground face under a point, or along a segment, inside one
// collision instance. Used by the ground position cache.
#include <cmath>

#include "core/umath/VU0.h"
#include "world/WCollisionMgr.h"
#include "world/WWorldMath.h"

namespace {
// Distance that stands for no face yet; a candidate has to be below it to be taken.
constexpr float kFar = 1.0e38f;

// Whether face i of the strip lies over p in its strip's winding; flips the
// winding for the next face.
bool InWoundFace(const UMath::Vector3& p, const WCollisionTri& face, unsigned int& winding)
{
    const bool in = winding != 0 ? InTriR(p, face.Points()) : InTriL(p, face.Points());
    // Neighbouring faces of a strip wind in opposite directions, so this must run once for each
    // face in order, even for a face the caller goes on to reject.
    winding ^= 1u;
    return in;
}

// Calls f(face index, face) for every face of the strip, unpacked one at a time around origin.
template <typename F>
void ForEachFace(const WCollisionStrip& strip, const UMath::Vector3& origin, F f)
{
    // A strip of fewer than three vertices has no face.
    if (strip.NumVerts() < 3) return;
    WCollisionTri face;
    for (unsigned int i = 0; i < strip.NumFaces(); ++i) {
        // MakeNextFace is handed the previous face to work from, so one face object is kept
        // through the loop and the callback receives it as const.
        if (i == 0)
            strip.MakeFace(0, origin, face);
        else
            strip.MakeNextFace(i, origin, face);
        // The callback returns true to go on and false to stop at this face.
        if (!f(i, face)) return;
    }
}
// The strips' answers of one instance: the face nearest above zero distance wins.
struct NearestFace {
    float best = kFar;
    WCollisionTri face;
    bool found = false;

    void Offer(const WCollisionTri& candidate, float d)
    {
        // Zero, negative and NaN distances are all refused, and on a tie the earlier face stays.
        // Offers of 3, -0.2 and 2 leave 2 as the best.
        if (!(d > 0.0f && d < best)) return;
        best = d;
        face = candidate;
        found = true;
    }
    // The face in world space and its distance, when one was taken.
    bool Answer(WCollisionTri& out, float& dist, const UMath::Matrix4& worldToLocal) const;
};
}  // namespace

void CalcCollisionFaceNormal(UMath::Vector3* n, UMath::Vector4* pts)
{
    WCollisionTri tri{};
    tri.fPt0 = {pts[0].x, pts[0].y, pts[0].z};
    tri.fPt1 = {pts[1].x, pts[1].y, pts[1].z};
    tri.fPt2 = {pts[2].x, pts[2].y, pts[2].z};
    tri.GetNormal(n);
}

// Takes the world to local matrix and inverts a copy of it, since OrthoInverse works in place.
// Surface, padding and flags are carried over unchanged.
void MakeWorldSpaceFace(WCollisionTri& out, const WCollisionTri& in, const UMath::Matrix4& worldToLocal)
{
    UMath::Matrix4 w = worldToLocal;
    OrthoInverse(w);
    VU0_MATRIX4_vect3mult(in.fPt0, w, out.fPt0);
    VU0_MATRIX4_vect3mult(in.fPt1, w, out.fPt1);
    VU0_MATRIX4_vect3mult(in.fPt2, w, out.fPt2);
    out.fSurface = in.fSurface;
    out.fPad = in.fPad;
    out.fFlags = in.fFlags;
}

// On false neither out nor dist is written. The face is stored in instance space and converted
// only here, once for the winner.
bool NearestFace::Answer(WCollisionTri& out, float& dist, const UMath::Matrix4& worldToLocal) const
{
    if (!found) return false;
    dist = best;
    MakeWorldSpaceFace(out, face, worldToLocal);
    return true;
}

// Returns the first face in strip order that lies over the point, not the nearest one. The
// comparison between strips is left to FindFaceInCInst. The face stays in instance space.
bool WCollisionMgr::FindFaceInTriStrip(const UMath::Vector3& localPt, const WCollisionStripSphere* sphere,
                                       const WCollisionStrip* strip, WCollisionTri& tri)
{
    if ((strip->Flags() & fSurfaceExclusionMask) != 0) return false;
    // A mixed strip does not alternate regularly, so its faces are tested without regard to
    // winding. Other strips start from the winding in their flags and flip it at each face.
    const bool mixed = (strip->Flags() & WCollisionStrip::kStrip_MixedWinding) != 0;
    unsigned int winding = strip->Flags() & WCollisionStrip::kStrip_Winding;
    bool found = false;
    ForEachFace(*strip, sphere->fPos, [&](unsigned int, const WCollisionTri& face) {
        const unsigned int flags = face.fSurface.fFlags;
        // Worked out before the flags are looked at, because InWoundFace also flips the winding.
        // Skipping the call for an excluded face would test the following ones with the wrong
        // winding.
        const bool over = mixed ? InTri(localPt, face.Points()) : InWoundFace(localPt, face, winding);
        if ((flags & WCollisionTri::kSurface_NotGround) != 0 || !over || (flags & fSurfaceExclusionMask) != 0)
            return true;
        // A mixed strip folds over itself: only faces reaching below a metre over the point count.
        if (mixed && !(face.MinY() < localPt.y + 1.0f)) return true;
        tri = face;
        found = true;
        return false;
    });
    return found;
}

// Here the segment starts at origin and runs along the y axis of segment space, so finding the
// face it meets becomes the same test as finding ground under a point. All faces are tried and the
// nearest is kept.
bool WCollisionMgr::FindFaceInTriStrip(const UMath::Matrix4& toSegSpace, const UMath::Vector3& origin,
                                       const WCollisionStripSphere* sphere, const WCollisionStrip* strip,
                                       float& dist, WCollisionTri& tri)
{
    if ((strip->Flags() & fSurfaceExclusionMask) != 0) return false;
    float best = kFar;
    // Only the index is remembered, because the loop reuses its face object. The winner is
    // unpacked again at the end, which returns it in instance space rather than segment space.
    int bestIndex = -1;
    ForEachFace(*strip, sphere->fPos, [&](unsigned int i, const WCollisionTri& face) {
        UMath::Vector4 pts[3];
        const UMath::Vector3* in[3] = {&face.fPt0, &face.fPt1, &face.fPt2};
        for (int k = 0; k < 3; ++k) {
            UMath::Vector3 p;
            VU0_MATRIX4_vect3mult(*in[k], toSegSpace, p);
            pts[k] = {p.x, p.y, p.z, 0.0f};
        }
        if (!InTri(origin, pts)) return true;
        UMath::Vector3 n;
        CalcCollisionFaceNormal(&n, pts);
        const float d = origin.y - WWorldMath::GetPlaneY(n, {pts[2].x, pts[2].y, pts[2].z}, origin);
        // Faces up to one unit on the other side of the origin compete too, so the distance handed
        // back can lie between -1 and 0; NearestFace::Offer does not take such a value.
        if (d < best && d > -1.0f && (face.fSurface.fFlags & fSurfaceExclusionMask) == 0) {
            best = d;
            bestIndex = static_cast<int>(i);
        }
        return true;
    });
    // Written even when no face was found, in which case it is kFar.
    dist = best;
    if (bestIndex < 0) return false;
    strip->MakeFace(static_cast<unsigned int>(bestIndex), sphere->fPos, tri);
    return true;
}

bool WCollisionMgr::FindFaceInCInst(const UMath::Vector3& pt, const WCollisionInstance& instance, WCollisionTri& out,
                                    float& dist)
{
    UMath::Matrix4 m;
    instance.MakeMatrix(m, true);
    UMath::Vector3 local;
    VU0_MATRIX4_vect3mult(pt, m, local);
    const WCollisionArticle* article = instance.fCollisionArticle;
    if (article == nullptr || article->fNumStrips == 0) return false;
    // The w parts of these two rows serve as half extents in x and z around the instance's origin.
    // Height is not limited here.
    if (std::fabs(local.x) > instance.fInvMatRow0Width.w || std::fabs(local.z) > instance.fInvMatRow2Length.w)
        return false;
    NearestFace nearest;
    for (unsigned int s = 0; s < article->fNumStrips; ++s) {
        const WCollisionStripSphere& sphere = *article->GetStripSphere(s);
        // The radius is stored in sixteenths: 40 means 2.5, so the squared distance must be below
        // 6.25. Only x and z count, since the point may be at any height above the strip.
        const float r = sphere.fRadius / 16.0f;
        if (!(XZDistSq(sphere.fPos, local) < r * r)) continue;
        WCollisionTri face;
        if (!FindFaceInTriStrip(local, &sphere, article->GetStrip(sphere), face)) continue;
        UMath::Vector3 n;
        face.GetNormal(&n);
        // Height of the point above the face's plane, straight up: a point at y = 3 over a plane
        // at y = 1 gives 2. Offer then drops faces at or above the point.
        const float h = local.y - WWorldMath::GetPlaneY(n, face.fPt0, local);
        if (local.y > face.MinY() - 0.5f) nearest.Offer(face, h);
    }
    return nearest.Answer(out, dist, m);
}

bool WCollisionMgr::FindFaceInCInst(const UMath::Matrix4& segSpace, const UMath::Vector3& end,
                                    const WCollisionInstance& instance, WCollisionTri& out, float& dist)
{
    const WCollisionArticle* article = instance.fCollisionArticle;
    if (article == nullptr) return false;
    UMath::Matrix4 m;
    instance.MakeMatrix(m, true);
    // Local to segment space: back to the world, then into the segment's frame.
    UMath::Matrix4 toWorld = m;
    // m leads from world to local and segSpace from segment to world, so both are inverted and
    // multiplied in this order: local to world, then world to segment.
    OrthoInverse(toWorld);
    UMath::Matrix4 toSeg = segSpace;
    OrthoInverse(toSeg);
    UMath::Matrix4 t;
    VU0_MATRIX4_mult(toWorld, toSeg, t);
    UMath::Vector3 ls, le;
    // Row 3 of segSpace is the segment's start. Both ends are taken into instance space, where the
    // strip spheres are.
    VU0_MATRIX4_vect3mult({segSpace.v3.x, segSpace.v3.y, segSpace.v3.z}, m, ls);
    VU0_MATRIX4_vect3mult(end, m, le);
    float invLenSq = 0.0f;
    UMath::Vector3 d;
    // Direction and inverse squared length are worked out once per instance and reused for each
    // sphere in the loop.
    NearPtLinePerSeg(ls, le, invLenSq, d);
    const UMath::Vector3 origin{0.0f, 0.0f, 0.0f};
    NearestFace nearest;
    for (unsigned int s = 0; s < article->fNumStrips; ++s) {
        const WCollisionStripSphere& sphere = *article->GetStripSphere(s);
        UMath::Vector3 q;
        NearPtLine(sphere.fPos, ls, invLenSq, d, q);
        const float dx = q.x - sphere.fPos.x, dy = q.y - sphere.fPos.y, dz = q.z - sphere.fPos.z;
        const float r = sphere.fRadius / 16.0f;
        // Tests the full distance from the sphere's centre to the nearest point of the line, y
        // included, because the segment can run in any direction.
        if (!(dx * dx + dy * dy + dz * dz < r * r)) continue;
        float h = 0.0f;
        WCollisionTri face;
        // h is measured along the segment from its start, so the answers of different strips can
        // be compared directly.
        if (FindFaceInTriStrip(t, origin, &sphere, article->GetStrip(sphere), h, face)) nearest.Offer(face, h);
    }
    return nearest.Answer(out, dist, m);
}
