// The ground position cache: remembers the ground face under a point from
// one step to the next and answers height, normal and surface there.
// Interim: the ground is the plane y = 0 everywhere, so every search without
// a collider finds its face; with a collider, its ground face counts where it
// lies at most fYOffset above the point. The collision world replaces this.
#pragma once

#include "core/umath/UMathTypes.h"
#include "world/WCollisionTri.h"

class WCollider;

class WWorldPos {
public:
    explicit WWorldPos(float yOffset);

    // Finds the ground face under the point; keepIfInside keeps a face that
    // still lies under it. Sets or clears the valid bit.
    bool FindClosestFace(const UMath::Vector3& point, bool keepIfInside);
    // Finds the face under the point (in the collider's triangles when one
    // is given) and writes the ground plane: xyz the normal, w the depth of
    // the point below the face along the normal; w = -1 and false when none.
    bool Update(const UMath::Vector3& point, UMath::Vector4& plane, bool keepIfInside, const WCollider* collider,
                bool sticky);
    // Height of the face's plane at the point; 0 without a face.
    float HeightAtPoint(const UMath::Vector3& point) const;
    // The face's upward normal; (0, 1, 0) without a face.
    void UNormal(UMath::Vector3* out) const;

    bool FaceValid() const { return fFaceValid != 0; }

    WCollisionTri fFace;
    unsigned int fUsageCount : 16;
    unsigned int fMissCount : 15;
    unsigned int fFaceValid : 1;  // top bit: fFace holds a face
    float fYOffset;
    const Attrib::Collection* fSurface;  // surface attributes of the face, null after a failed update
};
