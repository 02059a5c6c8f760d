// The ground position cache: remembers the ground face under a point from
// one step to the next and answers height, normal and surface there. It
// searches again only when the point has left its face (or when asked),
// either in a collider's triangles or in the collision instances around
// the point.
#pragma once

#include "core/umath/UMathTypes.h"
#include "world/WCollisionItems.h"
#include "world/WCollisionTri.h"

class WCollider;
class WCollisionArticle;

class WWorldPos {
public:
    explicit WWorldPos(float yOffset);

    // With a collider, the search of its triangles; without, the instance search.
    bool FindClosestFace(const WCollider* collider, const UMath::Vector3& pt, bool keepIfInside);
    bool FindClosestFace(const UMath::Vector3& pt, bool keepIfInside);
    // The instance search from pt raised by fYOffset, in the given list or in
    // the instances gathered there: false without searching when keepIfInside
    // and the point still lies over the face, else true.
    bool FindClosestFaceInternal(const WCollisionInstanceCacheList* list, const UMath::Vector3& pt,
                                 bool keepIfInside);
    // The nearest face below p among the list; whether any was found.
    bool FindClosestFaceInternal(const WCollisionInstanceCacheList& list, const UMath::Vector3& p);
    // The triangle search: the first face under the raised point (at most a
    // metre above it) ends the walk unless it is layered, when a nearer one
    // may follow. True when the point was not over the previous face.
    bool FindClosestFace(const WCollisionTriList& tris, const UMath::Vector3& pt, bool keepIfInside);
    // The nearest face along the segment a to b; always false, the caller
    // reads FaceValid and fFace.
    bool FindClosestFace(const WCollisionInstanceCacheList& list, const UMath::Vector3& a, const UMath::Vector3& b);

    // Finds the face under the point and writes the ground plane: xyz the
    // normal (refreshed only when a search ran), w the signed distance along
    // it from the point to the face; w = -1 and false when there is none.
    // sticky keeps the last face when the search finds nothing.
    bool Update(const UMath::Vector3& pt, UMath::Vector4& plane, bool keepIfInside, const WCollider* collider,
                bool sticky);
    // Height of the face's plane at the point; 0 without a face.
    float HeightAtPoint(const UMath::Vector3& pt) const;
    // The face's upward normal; (0, 1, 0) without a face.
    void UNormal(UMath::Vector3* out) const;
    // fSurface = the article's surface for the face's surface index.
    void FindSurface(const WCollisionArticle& article);

    bool FaceValid() const { return fFaceValid != 0; }

    WCollisionTri fFace;
    unsigned int fUsageCount : 16;  // counts face searches, wrapping
    unsigned int fMissCount : 15;
    unsigned int fFaceValid : 1;  // top bit: fFace holds a face
    float fYOffset;  // the search point is raised by this much
    const Attrib::Collection* fSurface;  // surface attributes of the face; the null surface after a failed update
};
