// Collections of collision bounds: the compressed vectors, the checks and
// in-place resolution of a loaded collection, its queries, and the
// conversion of its nodes into a body's primitives and meshes.
#include <cstdint>
#include <initializer_list>

#include "core/umath/UMath.h"
#include "physics/CollisionGeometry.h"
#include "physics/IBoundable.h"
#include "sim/SimSurface.h"

namespace CollisionGeometry {

namespace {

// Pack data is little-endian on disc; bringing a value into the platform's
// order is the identity on this little-endian host. The calls stay so the
// resolution reads as the format is defined.
template <typename T>
void LittleToPlatform(T&)
{
}

// Turns a loaded block of collision data into something queries and bodies can use in place. A
// collection is one run of memory, a header, fixed-size records, a cloud count and clouds of
// varying length, and positions inside it are worked out from counts stored in the data. Validate
// therefore has to pass before Init writes the pointers, and the queries rely on both. AddTo picks
// a node or its direct children, and AddNode unpacks the 16-bit vectors, settles the surface and
// hands primitives and meshes to the body.
short TruncateToShort(float value) { return static_cast<short>(static_cast<int>(value)); }

// Clouds vary in length, so the next one is found only by stepping over this one's vertices: 8
// vertices take 16 + 8 * 16 = 144 bytes. fNumVerts must already be in platform order.
const PCloud* NextCloud(const PCloud* cloud)
{
    return reinterpret_cast<const PCloud*>(reinterpret_cast<const char*>(cloud + 1) +
                                           sizeof(UMath::Vector4) * cloud->fNumVerts);
}

}  // namespace

UMath::Vector3 _V3c::Decompress() const { return {x / 1000.0f, y / 1000.0f, z / 1000.0f}; }

// 1.2345 is stored as 1234 and comes back as 1.234. Components must stay within the range of a
// short, as 40.0 would need 40000.
void _V3c::Compress(const UMath::Vector3& v)
{
    x = TruncateToShort(v.x * 1000.0f);
    y = TruncateToShort(v.y * 1000.0f);
    z = TruncateToShort(v.z * 1000.0f);
}

UMath::Vector4 _Q4c::Decompress() const { return {x / 32767.0f, y / 32767.0f, z / 32767.0f, w / 32767.0f}; }

void _Q4c::Compress(const UMath::Vector4& q)
{
    x = TruncateToShort(UMath::Clamp(q.x, -1.0f, 1.0f) * 32767.0f);
    y = TruncateToShort(UMath::Clamp(q.y, -1.0f, 1.0f) * 32767.0f);
    z = TruncateToShort(UMath::Clamp(q.z, -1.0f, 1.0f) * 32767.0f);
    w = TruncateToShort(UMath::Clamp(q.w, -1.0f, 1.0f) * 32767.0f);
}

// ---- Loading -----------------------------------------------------------------

const char* Collection::Validate(const Collection* c, int size)
{
    if (size < static_cast<int>(sizeof(Collection))) return "no room for the collection header";
    int numBounds = c->fNumBounds;
    LittleToPlatform(numBounds);
    if (numBounds < 0) return "negative bounds count";
    // The sums are done in 64 bits so that a huge count cannot wrap and pass the test. With 3
    // records the clouds start at 16 + 3 * 48 = 160, and the chunk needs at least 176 bytes to
    // hold the cloud count too.
    const int64_t cloudsAt = sizeof(Collection) + int64_t{sizeof(Bounds)} * numBounds;
    if (cloudsAt + int64_t{sizeof(PCloudHeader)} > size) return "bounds records run past the chunk";

    int numClouds = c->CloudHeader()->fNumPClouds;
    LittleToPlatform(numClouds);
    if (numClouds < 0) return "negative point-cloud count";
    int64_t at = cloudsAt + sizeof(PCloudHeader);
    const PCloud* cloud = reinterpret_cast<const PCloud*>(c->CloudHeader() + 1);
    int rootCloudVerts = 0;
    const Bounds* records = c->Records();
    for (int i = 0; i < numClouds; ++i) {
        // The header must be known to fit before its vertex count is read, and the vertices must
        // fit before the loop steps on to the next cloud.
        if (at + int64_t{sizeof(PCloud)} > size) return "point cloud header runs past the chunk";
        int numVerts = cloud->fNumVerts;
        LittleToPlatform(numVerts);
        if (numVerts < 0) return "negative point-cloud vertex count";
        at += sizeof(PCloud) + int64_t{sizeof(UMath::Vector4)} * numVerts;
        if (at > size) return "point cloud vertices run past the chunk";
        if (numBounds > 0 && (records[0].fFlags & kBounds_PointCloud) && records[0].fPCloudIndex == i) rootCloudVerts = numVerts;
        cloud = NextCloud(cloud);
    }

    for (int i = 0; i < numBounds; ++i) {
        short childIndex = records[i].fChildIndex;
        LittleToPlatform(childIndex);
        // Children are consecutive, so checking the end of the range covers them: first child 2
        // with 2 children needs 4 records and fails when there are 3. A negative index passes
        // because GetChild treats it as no children.
        if (childIndex >= 0 && childIndex + records[i].fNumChildren > numBounds) return "child range outside the records";
        if (records[i].fPCloudIndex >= numClouds) return "point-cloud index outside the clouds";
    }
    // AddNode transforms a root's cloud in a fixed array of kMaxCloudSize vertices; a child's
    // cloud is passed on in place and has no such limit here.
    if (rootCloudVerts > kMaxCloudSize) return "root point cloud of more than 16 vertices";
    return nullptr;
}

void Collection::Init()
{
    if (fIsResolved == 0) {
        LittleToPlatform(fNameHash);
        // The count has to be in platform order before the loop uses it and before CloudHeader,
        // which finds the clouds by skipping that many records.
        LittleToPlatform(fNumBounds);
        for (int i = 0; i < fNumBounds; ++i) {
            Bounds& b = Records()[i];
            for (short* s : {&b.fOrientation.x, &b.fOrientation.y, &b.fOrientation.z, &b.fOrientation.w,
                             &b.fPosition.x, &b.fPosition.y, &b.fPosition.z, &b.fHalfDimensions.x,
                             &b.fHalfDimensions.y, &b.fHalfDimensions.z, &b.fPivot.x, &b.fPivot.y, &b.fPivot.z,
                             &b.fChildIndex})
                LittleToPlatform(*s);
            LittleToPlatform(b.fFlags);
            LittleToPlatform(b.fAttributeName);
            LittleToPlatform(b.fSurface);
            LittleToPlatform(b.fNameHash);
        }
        PCloudHeader* header = const_cast<PCloudHeader*>(CloudHeader());
        LittleToPlatform(header->fNumPClouds);
        PCloud* cloud = reinterpret_cast<PCloud*>(header + 1);
        for (int i = 0; i < header->fNumPClouds; ++i) {
            LittleToPlatform(cloud->fNumVerts);
            cloud->fPList = reinterpret_cast<UMath::Vector4*>(cloud + 1);
            for (int v = 0; v < cloud->fNumVerts; ++v) LittleToPlatform(cloud->fPList[v]);
            cloud = const_cast<PCloud*>(NextCloud(cloud));
        }
        fIsResolved = 1;
    } else {
        // Data resolved earlier must not be swapped a second time, but its pointers are absolute
        // addresses, so they are written again for the place the collection occupies now.
        PCloud* cloud = reinterpret_cast<PCloud*>(const_cast<PCloudHeader*>(CloudHeader()) + 1);
        for (int i = 0; i < CloudHeader()->fNumPClouds; ++i) {
            cloud->fPList = reinterpret_cast<UMath::Vector4*>(cloud + 1);
            cloud = const_cast<PCloud*>(NextCloud(cloud));
        }
    }
    // Done on both paths. CreateJoint goes from a body's root node to the other nodes through this
    // pointer.
    for (int i = 0; i < fNumBounds; ++i) Records()[i].fCollection = this;
}

// ---- Queries -------------------------------------------------------------------

const Bounds* Collection::GetRoot() const { return fNumBounds < 1 ? nullptr : Records(); }

const Bounds* Collection::GetBounds(UCrc32 name) const
{
    // Without this test a null name would match the first record that has no name. If several
    // records share a name, the first is returned.
    if (name == UCrc32::kNull) return nullptr;
    for (int i = 0; i < fNumBounds; ++i)
        if (Records()[i].fNameHash == name) return &Records()[i];
    return nullptr;
}

const Bounds* Collection::GetChild(const Bounds* bounds, UCrc32 name) const
{
    for (unsigned int i = 0; i < bounds->fNumChildren; ++i) {
        const Bounds* child = GetChild(bounds, i);
        if (child && child->fNameHash == name) return child;
    }
    return nullptr;
}

const Bounds* Collection::GetChild(const Bounds* bounds, unsigned int index) const
{
    // Validate has kept the child range inside the records, so these two tests are enough: first
    // child 4 with index 2 gives record 6.
    if (index >= bounds->fNumChildren || bounds->fChildIndex < 0) return nullptr;
    return &Records()[bounds->fChildIndex + index];
}

const PCloud* Collection::GetPointCloud(const Bounds* bounds) const
{
    const PCloudHeader* header = CloudHeader();
    if (header->fNumPClouds <= 0 || bounds->fPCloudIndex < 0 || bounds->fPCloudIndex >= header->fNumPClouds)
        return nullptr;
    const PCloud* cloud = reinterpret_cast<const PCloud*>(header + 1);
    for (int i = 0; i < bounds->fPCloudIndex; ++i) cloud = NextCloud(cloud);
    return cloud;
}

// ---- Geometry for a body --------------------------------------------------------

bool Collection::AddTo(IBoundable* boundable, const Bounds* bounds, const SimSurface& surface,
                       bool withChildren) const
{
    // Children stand in for their parent's geometry. If none of them adds anything, for example
    // because they are flagged to be ignored, the node itself is added instead. Only one level is
    // visited, since AddNode does not descend further.
    if (withChildren && bounds->fNumChildren > 0) {
        bool added = false;
        for (unsigned int i = 0; i < bounds->fNumChildren; ++i) {
            if (const Bounds* child = GetChild(bounds, i)) added |= AddNode(boundable, child, surface, true);
        }
        if (added) return true;
    }
    return AddNode(boundable, bounds, surface, false);
}

bool Collection::AddNode(IBoundable* boundable, const Bounds* node, const SimSurface& defaultSurface,
                         bool asChild) const
{
    const UMath::Vector3 d = node->fHalfDimensions.Decompress();
    UMath::Vector3 p = node->fPosition.Decompress();
    UMath::Vector4 q = node->fOrientation.Decompress();

    SimSurface surface = defaultSurface;
    if (node->fSurface != UCrc32::kNull) {
        const Attrib::Collection* found = SimSurface::Lookup(node->fSurface);
        // A surface name that cannot be resolved, whether the result is null or the unknown
        // surface, leaves the body's default in place.
        if (found != nullptr && found != SimSurface::mUnknown) surface = SimSurface(found);
    }

    if (asChild && (node->fFlags & kBounds_IgnoreChild)) return false;

    // A root's geometry is given in the root's own frame.
    UMath::Matrix4 toRoot = UMath::Matrix4::kIdentity;
    // A child keeps its position and orientation relative to the parent. A node added for itself
    // becomes the origin, so its primitive sits at zero without rotation and its cloud goes
    // through the inverse of its placement: with the node at (0, 0.5, 0) and unrotated, vertex (1,
    // 0.5, 0) becomes (1, 0, 0).
    if (!asChild) {
        VU0_quattom4(q, toRoot);
        toRoot.v3 = UMath::Vector4{p.x, p.y, p.z, 1.0f};
        OrthoInverse(toRoot);
        p = UMath::Vector3{0.0f, 0.0f, 0.0f};
        q = UMath::Vector4::kIdentity;
    }

    bool added = false;
    if (node->fFlags & kBounds_Collides) {
        // The radius is the largest half extent, not the half diagonal: 1.0, 0.5 and 2.0 give 2.0.
        const float radius = VU0_floatmax(d.x, VU0_floatmax(d.y, d.z));
        added |= boundable->AddCollisionPrimitive(node->fNameHash, d, radius, p, surface, q, node->fFlags);
    }
    if (node->fFlags & kBounds_PointCloud) {
        const PCloud* cloud = GetPointCloud(node);
        if (cloud && cloud->fNumVerts > 0) {
            if (asChild) {
                added |= boundable->AddCollisionMesh(node->fNameHash, cloud->fPList, cloud->fNumVerts, surface,
                                                     node->fFlags, true);
            } else if (cloud->fNumVerts <= kMaxCloudSize) {
                // This array ends with the block, whereas a child's mesh points at vertices in the
                // pack; the last argument of AddCollisionMesh differs between the two cases.
                UMath::Vector4 copy[kMaxCloudSize];
                for (int i = 0; i < cloud->fNumVerts; ++i) {
                    // The stored w carries no meaning, so it is set to 1 for the matrix's
                    // translation to take effect.
                    const UMath::Vector4 v{cloud->fPList[i].x, cloud->fPList[i].y, cloud->fPList[i].z, 1.0f};
                    VU0_MATRIX4_vect4mult(v, toRoot, copy[i]);
                }
                added |= boundable->AddCollisionMesh(node->fNameHash, copy, cloud->fNumVerts, surface, node->fFlags,
                                                     false);
            }
        }
    }
    return added;
}

}  // namespace CollisionGeometry
