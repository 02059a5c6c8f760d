// The records of a collision pack, used in place in the loaded chunk:
// instances (placed boxes naming a shared article), objects (oriented
// boxes), and articles with their packed triangle strips, barrier walls and
// surface tables.
#pragma once

#include <cstddef>

#include "core/umath/UMathTypes.h"
#include "world/WCollisionTri.h"

class WCollisionArticle;

namespace CARP {
// A placed instance of an article: a world-to-local transform with the
// instance's half extents and radius in the w words.
struct CollisionInstance {
    UMath::Vector4 fInvMatRow0Width;  // row 0 of the rotation; w half width
    unsigned short fIterStamp;        // query stamp, written at run time
    unsigned short fFlags;
    float fHeight;  // half extent along the vertical
    unsigned short fGroupNumber;        // scenery group; 0 always present
    unsigned short fRenderInstanceInd;  // number of the article
    const WCollisionArticle* fCollisionArticle;  // set when the pack is prepared
    UMath::Vector4 fInvMatRow2Length;  // row 2 of the rotation; w half length
    UMath::Vector4 fInvPosRadius;      // translation; w bounding radius
};
static_assert(sizeof(CollisionInstance) == 64);
static_assert(offsetof(CollisionInstance, fIterStamp) == 16 && offsetof(CollisionInstance, fFlags) == 18 &&
              offsetof(CollisionInstance, fHeight) == 20 && offsetof(CollisionInstance, fGroupNumber) == 24 &&
              offsetof(CollisionInstance, fRenderInstanceInd) == 26 &&
              offsetof(CollisionInstance, fCollisionArticle) == 28 &&
              offsetof(CollisionInstance, fInvMatRow2Length) == 32 && offsetof(CollisionInstance, fInvPosRadius) == 48);
}  // namespace CARP

struct WCollisionInstance : CARP::CollisionInstance {
    enum Flags : unsigned short {
        kFlag_Rotated = 0x0001,
        kFlag_Animated = 0x0002,  // also rotated
        kFlag_Exclusion = 0x00C0,
    };
    bool IsFullyRotated() const { return (fFlags & (kFlag_Rotated | kFlag_Animated)) != 0; }
    // World to local: the rotation rows, and the translation when asked.
    void MakeMatrix(UMath::Matrix4& m, bool withTranslation) const;
    void CalcPosition(UMath::Vector3& position) const;
    float CalcSphericalRadius() const;
};
static_assert(sizeof(WCollisionInstance) == 64);

// An oriented box.
struct CollisionObject {
    UMath::Vector4 fPosRadius;   // x, z centre; y bottom; w horizontal radius
    UMath::Vector4 fDimensions;  // half extents; w 1
    unsigned char fType;         // 0 for boxes
    unsigned char fShape;
    unsigned short fFlags;
    unsigned short fRenderInstanceInd;
    unsigned short fPAD;
    unsigned int fGridElem;                  // the object's handle
    const Attrib::Collection* fSurface;      // surface attributes
    UMath::Matrix4 fMat;                     // orientation; row 3 the position
};
static_assert(sizeof(CollisionObject) == 112);
static_assert(offsetof(CollisionObject, fType) == 32 && offsetof(CollisionObject, fFlags) == 34 &&
              offsetof(CollisionObject, fGridElem) == 40 && offsetof(CollisionObject, fSurface) == 44 &&
              offsetof(CollisionObject, fMat) == 48);

struct WCollisionObject : CollisionObject {
    enum Flags : unsigned short {
        kFlag_Moving = 0x0001,
        kFlag_Created = 0x0040,
    };
    // fMat with row 3 replaced by the position (or by the origin).
    void MakeMatrix(UMath::Matrix4& m, bool withTranslation) const;
};
static_assert(sizeof(WCollisionObject) == 112);

// A strip vertex: 1/128 m steps around its strip sphere, then its surface bytes.
struct WCollisionPackedVert {
    short x, y, z;
    CARP::CollisionSurface fSurface;
};
static_assert(sizeof(WCollisionPackedVert) == 8);

// The bounding sphere of one strip, in article coordinates.
struct WCollisionStripSphere {
    UMath::Vector3 fPos;
    unsigned short fRadius;  // 1/16 m
    unsigned short fOffset;  // of the strip, in bytes from the end of the article header
};
static_assert(sizeof(WCollisionStripSphere) == 16);

// A triangle strip of packed vertices. The surface bytes of vertices 0 and 1
// carry the strip header (face i takes the surface of vertex i + 2): vertex
// 0's two bytes read as one 16-bit word are the vertex count, vertex 1's the
// strip flags.
class WCollisionStrip {
public:
    enum Flags : unsigned short {
        kStrip_Winding = 0x0001,
        kStrip_MixedWinding = 0x0002,
    };
    static constexpr float kScale = 1.0f / 128.0f;

    const WCollisionPackedVert* Verts() const { return reinterpret_cast<const WCollisionPackedVert*>(this); }
    unsigned int NumVerts() const { return HeaderWord(0); }
    unsigned int NumFaces() const { return NumVerts() - 2; }
    unsigned int Flags() const { return HeaderWord(1); }

    // Face i: vertices i, i + 1, i + 2 around origin (the strip sphere's centre).
    void MakeFace(unsigned int i, const UMath::Vector3& origin, WCollisionTri& tri) const;
    // Turns face i - 1 in tri into face i.
    void MakeNextFace(unsigned int i, const UMath::Vector3& origin, WCollisionTri& tri) const;

    // The header word of the strip writer and reader alike.
    static unsigned short ReadHeader(const CARP::CollisionSurface& s);
    static CARP::CollisionSurface WriteHeader(unsigned short word);

private:
    unsigned int HeaderWord(int vertex) const { return ReadHeader(Verts()[vertex].fSurface); }
};

// A vertical wall over p0-p1, in article coordinates.
struct WCollisionBarrier {
    UMath::Vector3 fPt0;
    CARP::CollisionSurface fSurface;
    unsigned short fPad;
    UMath::Vector3 fPt1;
    float fInvLength;  // 1 / horizontal length of p0-p1

    float YBot() const { return fPt0.y < fPt1.y ? fPt0.y : fPt1.y; }
    float YTop() const { return fPt0.y > fPt1.y ? fPt0.y : fPt1.y; }
    void GetNormal(UMath::Vector3& n) const;
    void GetCenter(UMath::Vector3& c) const;
    float GetWidth() const;
    // Squared horizontal distance from p to the segment.
    float DistSq(const UMath::Vector3& p) const;
};
static_assert(sizeof(WCollisionBarrier) == 32);
static_assert(offsetof(WCollisionBarrier, fSurface) == 12 && offsetof(WCollisionBarrier, fPt1) == 16 &&
              offsetof(WCollisionBarrier, fInvLength) == 28);

// Shared collision geometry: a 16-byte header, then the strip area (strip
// spheres, then the strips), the barrier area and the surface table.
class WCollisionArticle {
public:
    unsigned short fNumStrips;
    unsigned short fStripsSize;
    unsigned short fNumEdges;
    unsigned short fEdgesSize;
    unsigned char fResolvedFlag;  // the surface table holds pointers
    unsigned char fNumSurfaces;
    unsigned short fSurfacesSize;
    unsigned short fIntermediatObjInd;
    short fFlags;

    // Replaces the surface keys by the surfaces, once.
    void Resolve();
    // Surface i: a key before Resolve, the surface attributes after it.
    const Attrib::Collection* GetSurface(unsigned int i) const;
    unsigned int GetSurfaceKey(unsigned int i) const { return SurfaceWords()[i]; }

    const WCollisionStripSphere* GetStripSphere(unsigned int i) const
    {
        return reinterpret_cast<const WCollisionStripSphere*>(Body()) + i;
    }
    const WCollisionStrip* GetStrip(const WCollisionStripSphere& sphere) const
    {
        return reinterpret_cast<const WCollisionStrip*>(Body() + sphere.fOffset);
    }
    const WCollisionBarrier* GetBarrier(unsigned int i) const
    {
        return reinterpret_cast<const WCollisionBarrier*>(Body() + fStripsSize) + i;
    }
    WCollisionBarrier* GetBarrier(unsigned int i)
    {
        return reinterpret_cast<WCollisionBarrier*>(Body() + fStripsSize) + i;
    }

private:
    const char* Body() const { return reinterpret_cast<const char*>(this + 1); }
    char* Body() { return reinterpret_cast<char*>(this + 1); }
    unsigned int* SurfaceWords() { return reinterpret_cast<unsigned int*>(Body() + fStripsSize + fEdgesSize); }
    const unsigned int* SurfaceWords() const
    {
        return reinterpret_cast<const unsigned int*>(Body() + fStripsSize + fEdgesSize);
    }
};
static_assert(sizeof(WCollisionArticle) == 16);
