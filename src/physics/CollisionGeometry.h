// Collision bounds: small trees of boxes, spheres and point clouds that give
// a car or prop its collision shape, as laid out in a bounds pack.
#pragma once

#include <cstddef>

#include "core/hash/UCrc32.h"
#include "core/umath/UMathTypes.h"

class SimSurface;

namespace CollisionGeometry {

class IBoundable;
class Collection;

// The largest point cloud a body copies from a root node.
constexpr int kMaxCloudSize = 16;

// A vector in millimetres: about +-32.767 m in 1 mm steps.
struct _V3c {
    short x, y, z;

    UMath::Vector3 Decompress() const;
    // Truncates toward zero, without clamping.
    void Compress(const UMath::Vector3& v);
};
static_assert(sizeof(_V3c) == 6);

// A quaternion in 1/32767 steps.
struct _Q4c {
    short x, y, z, w;

    UMath::Vector4 Decompress() const;
    // Clamps each component to [-1, 1], then truncates toward zero.
    void Compress(const UMath::Vector4& q);
};
static_assert(sizeof(_Q4c) == 8);

enum BoundFlags : unsigned short {
    kBounds_Disabled = 0x0001,          // the primitive starts disabled
    kBounds_CollideWorld = 0x0002,
    kBounds_CollideObjects = 0x0004,    // and counts for the mass distribution
    kBounds_CollideInstances = 0x0008,  // world instances in the plane test
    kBounds_PointCloud = 0x0010,        // the node has a collision mesh
    kBounds_IgnoreChild = 0x0020,       // skipped when reached as a child
    kBounds_Box = 0x0040,
    kBounds_Sphere = 0x0080,
    kBounds_JointConical = 0x0100,
    kBounds_JointPrismatic = 0x0200,
    kBounds_JointFirstBody = 0x0400,
    kBounds_JointSecondBody = 0x0800,
    kBounds_JointPartner = 0x1000,
    kBounds_Passive = 0x4000,  // contacts are recorded, not resolved
};
// A node with none of these yields no primitive.
constexpr unsigned short kBounds_Collides = kBounds_CollideWorld | kBounds_CollideObjects | kBounds_CollideInstances;

// One node of a bounds tree (48 bytes).
struct Bounds {
    _Q4c fOrientation;       // relative to the parent frame
    _V3c fPosition;          // centre
    unsigned short fFlags;   // BoundFlags
    _V3c fHalfDimensions;    // half extents, or the radius in x
    unsigned char fNumChildren;
    signed char fPCloudIndex;  // -1 for none
    _V3c fPivot;
    short fChildIndex;  // first child record, -1 for none; children are consecutive
    UCrc32 fAttributeName;
    UCrc32 fSurface;  // 0: the body's default surface
    UCrc32 fNameHash;
    Collection* fCollection;  // written at load
};
static_assert(sizeof(Bounds) == 48);
static_assert(offsetof(Bounds, fPosition) == 8 && offsetof(Bounds, fFlags) == 14 &&
              offsetof(Bounds, fHalfDimensions) == 16 && offsetof(Bounds, fNumChildren) == 22 &&
              offsetof(Bounds, fPCloudIndex) == 23 && offsetof(Bounds, fPivot) == 24 &&
              offsetof(Bounds, fChildIndex) == 30 && offsetof(Bounds, fAttributeName) == 32 &&
              offsetof(Bounds, fSurface) == 36 && offsetof(Bounds, fNameHash) == 40 &&
              offsetof(Bounds, fCollection) == 44);

// A point cloud: this header, then fNumVerts vertices of four floats (w unused).
struct PCloud {
    int fNumVerts;
    int fPad[2];
    UMath::Vector4* fPList;  // written at load: the vertices right after the header
};
static_assert(sizeof(PCloud) == 16);

// The cloud count that follows a collection's records.
struct PCloudHeader {
    int fNumPClouds;
    int fPad[3];
};
static_assert(sizeof(PCloudHeader) == 16);

// One collection of a pack: this header, the records (record 0 is the root),
// the cloud count and the clouds, used in place.
class Collection {
public:
    // Checks every count, index and cloud extent against the size bytes the
    // collection may occupy; null when it is sound, else what is wrong.
    static const char* Validate(const Collection* collection, int size);

    // Brings the data into the platform's order once and points the clouds
    // and records at their owners. The collection must have passed Validate.
    void Init();

    UCrc32 GetName() const { return fNameHash; }
    int GetNumBounds() const { return fNumBounds; }
    const Bounds* GetRoot() const;
    const Bounds* GetBounds(UCrc32 name) const;
    const Bounds* GetChild(const Bounds* bounds, UCrc32 name) const;
    const Bounds* GetChild(const Bounds* bounds, unsigned int index) const;
    const PCloud* GetPointCloud(const Bounds* bounds) const;
    // Adds the node (or, with children, its children) to a body; true when
    // anything was added.
    bool AddTo(IBoundable* boundable, const Bounds* bounds, const SimSurface& surface, bool withChildren) const;

    UCrc32 fNameHash;
    int fNumBounds;
    int fIsResolved;  // 0 on disc, 1 once swapped
    int fPad;

private:
    Bounds* Records() { return reinterpret_cast<Bounds*>(this + 1); }
    const Bounds* Records() const { return reinterpret_cast<const Bounds*>(this + 1); }
    const PCloudHeader* CloudHeader() const { return reinterpret_cast<const PCloudHeader*>(Records() + fNumBounds); }
    bool AddNode(IBoundable* boundable, const Bounds* node, const SimSurface& surface, bool asChild) const;
};
static_assert(sizeof(Collection) == 16);

// Joins two bodies at their bounds nodes named nameA (flag 0x0400 on A) and
// nameB (flag 0x0800 on B), limited by the joint nodes' matching children;
// writes the two joint points when asked. The joint's handle, or 0.
unsigned int CreateJoint(IBoundable* a, UCrc32 nameA, IBoundable* b, UCrc32 nameB, UMath::Vector3* pointA,
                         UMath::Vector3* pointB, unsigned int flags);

}  // namespace CollisionGeometry
