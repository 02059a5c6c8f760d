// A body's collision primitives: made from its collision bounds, or one
// default box or sphere when it has none, and placed in the world each tick.
#include "attrib/AttribHash.h"
#include "core/memory/MemoryOperators.h"
#include "core/umath/UMath.h"
#include "core/umath/VU0.h"
#include "physics/CollisionGeometry.h"
#include "physics/RigidBody.h"
#include "physics/RigidBodyPassive.h"
#include "physics/dynamics/DynamicsVector.h"
#include "sim/SimSurface.h"

using namespace Dynamics::Vec;
using Dynamics::Collision::Geometry;
using Primitive = RigidBody::Primitive;

namespace {

// Bounds flags to primitive flags.
unsigned int PrimitiveFlags(unsigned int boundFlags)
{
    // Shape bits are not carried over; AddCollisionSphere adds kSphere itself.
    unsigned int flags = 0;
    if (boundFlags & CollisionGeometry::kBounds_Disabled) flags |= Primitive::kDisabled;
    if (boundFlags & CollisionGeometry::kBounds_CollideInstances) flags |= Primitive::kInstance;
    if (boundFlags & CollisionGeometry::kBounds_CollideWorld) flags |= Primitive::kWorld;
    if (boundFlags & CollisionGeometry::kBounds_CollideObjects) flags |= Primitive::kObjects;
    if (boundFlags & CollisionGeometry::kBounds_Passive) flags |= Primitive::kPassive;
    return flags;
}

}  // namespace

UMath::Vector3 Primitive::WorldCentre(const State& state) const
{
    // The offset is turned by the body before the position is added: (0, 0, 2) on an unrotated
    // body at (10, 0, 0) gives (10, 0, 2).
    return Add(ToWorld(mOffset, state.bodyMatrix), state.position);
}

bool Primitive::SetCollision(const State& state, Geometry& geometry) const
{
    const UMath::Vector3 centre = WorldCentre(state);
    // A sphere looks the same from all sides, so it keeps the identity axes and its orientation is
    // not read.
    UMath::Matrix4 axes = UMath::Matrix4::kIdentity;
    if (mShape == Geometry::BOX) {
        // The primitive's own axes, carried into the world by the body's.
        UMath::Matrix4 local;
        VU0_quattom4(mOrientation, local);
        VU0_MATRIX4_mult(local, state.bodyMatrix, axes);
    }
    // The last argument is the motion since OnBeginFrame stored mPrevPosition, just before
    // integration.
    geometry.Set(axes, centre, mDimension, mShape, Sub(centre, mPrevPosition));
    return true;
}

void RigidBody::AddPrimitive(Primitive* p)
{
    // Spheres are tested before boxes: they go in front.
    if (p->mShape == Geometry::SPHERE)
        mPrimitives.AddHead(p);
    else
        mPrimitives.AddTail(p);
    // Starts the motion at zero; otherwise the first SetCollision would subtract an unset
    // position.
    p->mPrevPosition = p->WorldCentre(*mState);
    // An upper bound on the distance from the body's position to any point of the primitive. Half
    // extents (1, 2, 2) have length 3, so an offset of length 1 gives 4. A sphere stores its
    // radius three times, so its bound is wider than the sphere itself.
    const float reach = Length(p->mOffset) + Length(p->mDimension);
    mPrimitives.mRadius = VU0_floatmax(mPrimitives.mRadius, reach);
    // Passive primitives widen mRadius, used by the grid and the pair test, but not mActiveRadius,
    // which sizes the world collider and the barrier pre-test.
    if ((p->mFlags & Primitive::kPassive) == 0) mPrimitives.mActiveRadius = VU0_floatmax(mPrimitives.mActiveRadius, reach);
    ++mPrimitives.mSize;
}

bool RigidBody::AddCollisionBox(const UMath::Vector3& dimension, const UMath::Vector3& offset,
                                const SimSurface& surface, const UMath::Vector4& orientation, unsigned int flags,
                                UCrc32 name)
{
    Primitive* p = new (kMemCategory_Physics, "Primitive", 0) Primitive;
    if (p == nullptr) return false;
    p->mOrientation = orientation;
    // Padding goes onto the half extents, so 0.1 makes the box 0.2 longer along that axis. It is
    // added before AddPrimitive so that the radii include it.
    p->mDimension = Add(dimension, XYZ(mSpecs.BOX_PADDING()));
    p->mShape = Geometry::BOX;
    p->mOffset = offset;
    p->mName = name;
    p->mFlags = flags;
    p->mMaterial = surface.GetConstCollection();
    // Comes last because AddPrimitive reads the shape, offset, dimension and flags.
    AddPrimitive(p);
    return true;
}

bool RigidBody::AddCollisionSphere(float radius, const UMath::Vector3& offset, const SimSurface& surface,
                                   unsigned int flags, UCrc32 name)
{
    Primitive* p = new (kMemCategory_Physics, "Primitive", 0) Primitive;
    if (p == nullptr) return false;
    p->mOrientation = UMath::Vector4::kIdentity;
    p->mDimension = {radius, radius, radius};
    p->mShape = Geometry::SPHERE;
    p->mOffset = offset;
    p->mName = name;
    p->mFlags = flags | Primitive::kSphere;
    p->mMaterial = surface.GetConstCollection();
    AddPrimitive(p);
    return true;
}

bool RigidBody::AddCollisionPrimitive(UCrc32 name, const UMath::Vector3& halfDimensions, float radius,
                                      const UMath::Vector3& offset, const SimSurface& surface,
                                      const UMath::Vector4& orientation, unsigned int boundFlags)
{
    if ((boundFlags & CollisionGeometry::kBounds_Collides) == 0) return false;
    const unsigned int flags = PrimitiveFlags(boundFlags);
    // If both shape bits are set, the box wins; with neither, nothing is added and the result is
    // false.
    if (boundFlags & CollisionGeometry::kBounds_Box)
        return AddCollisionBox(halfDimensions, offset, surface, orientation, flags, name);
    if (boundFlags & CollisionGeometry::kBounds_Sphere) return AddCollisionSphere(radius, offset, surface, flags, name);
    return false;
}

void RigidBody::CreateGeometries()
{
    const SimSurface surface(mSpecs.SURFACE());
    bool added = false;
    if (mGeoms != nullptr && mGeoms->fCollection != nullptr)
        added = mGeoms->fCollection->AddTo(this, mGeoms, surface, true);
    // The default primitive also stands in when the bounds exist but yield nothing. Its name is
    // kNull, so EnableCollisionGeometries cannot reach it.
    if (!added) {
        const UMath::Vector3 origin{0.0f, 0.0f, 0.0f};
        if (mSpecs.SHAPE() == Attrib::StringToKey("SPHERE")) {
            // The largest half extent becomes the radius: (1, 0.5, 2) gives 2.
            const float radius = VU0_floatmax(mDimension.x, VU0_floatmax(mDimension.y, mDimension.z));
            AddCollisionSphere(radius, origin, surface, Primitive::kWorld | Primitive::kObjects, UCrc32::kNull);
        } else {
            AddCollisionBox(mDimension, origin, surface, UMath::Vector4::kIdentity,
                            Primitive::kWorld | Primitive::kObjects | Primitive::kInstance, UCrc32::kNull);
        }
    }
    // A body with passive primitives keeps their contacts, while the table
    // of vehicle caches has room for one more; without it they go unrecorded.
    bool passive = false;
    for (const Primitive* p = mPrimitives.GetHead(); p != mPrimitives.EndOfList(); p = p->GetNext())
        passive |= (p->mFlags & Primitive::kPassive) != 0;
    if (passive && IVehicleCache::_mTable.size() < IVehicleCache::_mTable.GetMaxCapacity())
        mPassiveCollisions = new (kMemCategory_Physics, "RigidBody::PassiveCollisionCache", 0) PassiveCollisionCache();
}

void RigidBody::EnableCollisionGeometries(UCrc32 name, bool enable)
{
    // kNull is the name of the default primitives and means no name, so it must not match them.
    if (name == UCrc32::kNull) return;
    for (Primitive* p = mPrimitives.GetHead(); p != mPrimitives.EndOfList(); p = p->GetNext()) {
        // Several primitives may share a name, so the search goes on after a match.
        if (p->mName != name) continue;
        if (enable)
            p->mFlags &= ~Primitive::kDisabled;
        else
            p->mFlags |= Primitive::kDisabled;
    }
}

bool RigidBody::DistributeMass()
{
    // The centre of gravity is the volume-weighted mean of the centres of
    // the primitives that collide with bodies.
    UMath::Vector3 sum{0.0f, 0.0f, 0.0f};
    float volume = 0.0f;
    for (const Primitive* p = mPrimitives.GetHead(); p != mPrimitives.EndOfList(); p = p->GetNext()) {
        if (!p->Takes(Primitive::kObjects)) continue;
        // Half extents are doubled on three axes, hence the 8: (1, 0.5, 2) gives 8. A sphere
        // counts as the cube around it, so radius 1 also gives 8.
        const float v = 8.0f * p->mDimension.x * p->mDimension.y * p->mDimension.z;
        sum = Add(sum, Scale(p->mOffset, v));
        volume += v;
    }
    // Volumes of 8 at x = 0 and 24 at x = 2 put the centre at x = 1.5. With no volume the centre
    // falls back to the body's origin, which avoids the division, and the caller gets false. Only
    // mCOG is written; the mass stays as it was.
    mCOG = volume > 0.0f ? Scale(sum, 1.0f / volume) : UMath::Vector3{0.0f, 0.0f, 0.0f};
    return volume > 0.0f;
}
