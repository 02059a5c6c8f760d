// A collision triangle as the world hands it out: three world-space points,
// each followed by one word, so the points read as three UMath::Vector4.
#pragma once

#include <cstddef>

#include "core/umath/UMathTypes.h"

namespace Attrib { class Collection; }

namespace CARP {
// The two surface bytes of a face, barrier or packed vertex.
struct CollisionSurface {
    unsigned char fSurface;  // index into the article's surface table
    unsigned char fFlags;    // surface flags (layered, not ground, two-sided, exclusion bits)
};
static_assert(sizeof(CollisionSurface) == 2);
}  // namespace CARP

struct WSurface : CARP::CollisionSurface {
    static const WSurface kNull;  // all zero
    // Nothing to set up; kept as the surface system's start-up call.
    static void InitSystem() {}
};
static_assert(sizeof(WSurface) == 2);

struct WCollisionTri {
    enum SurfaceFlags : unsigned char {
        kSurface_Layered = 0x04,
        kSurface_NotGround = 0x08,
        kSurface_TwoSided = 0x10,
        kSurface_Exclusion = 0xC0,
    };

    UMath::Vector3 fPt0;
    const Attrib::Collection* fSurfaceRef;  // surface attributes, or null
    UMath::Vector3 fPt1;
    unsigned int fFlags;  // 0 for a face made from a strip
    UMath::Vector3 fPt2;
    WSurface fSurface;
    unsigned short fPad;

    // The points as three Vector4 (w holds the word after each point).
    const UMath::Vector4* Points() const { return reinterpret_cast<const UMath::Vector4*>(this); }
    // Unit normal, always pointing up: (0, 1, 0) for a degenerate face, y
    // capped at 0.9999.
    void GetNormal(UMath::Vector3* normal) const;
    float MinY() const;
};
static_assert(sizeof(WCollisionTri) == 48);
static_assert(offsetof(WCollisionTri, fPt1) == 16 && offsetof(WCollisionTri, fPt2) == 32 &&
              offsetof(WCollisionTri, fSurface) == 44);
