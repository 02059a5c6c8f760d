// A body's collision primitives: made from its collision bounds, or one
// default box or sphere when it has none, and placed in the world each tick.
#include "physics/RigidBodyPrimitives.h"

#include "attrib/AttribHash.h"
#include "core/memory/MemoryOperators.h"
#include "core/umath/UMath.h"
#include "core/umath/VU0.h"
#include "physics/CollisionGeometry.h"
#include "physics/RigidBodyPassive.h"
#include "physics/dynamics/DynamicsVector.h"
#include "sim/SimSurface.h"

using namespace Dynamics::Vec;
using Dynamics::Collision::Geometry;
using Primitive = RigidBody::Primitive;

UMath::Vector3 Primitive::WorldCenter(const RigidBody::State& state) const
{
    return Add(ToWorld(mOffset, state.bodyMatrix), state.position);
}

bool Primitive::SetCollision(const RigidBody::State& state, Geometry& geometry) const
{
    const UMath::Vector3 centre = WorldCenter(state);
    UMath::Matrix4 axes = UMath::Matrix4::kIdentity;
    if (mShape == Geometry::BOX) {
        UMath::Matrix4 local;
        VU0_quattom4(mOrientation, local);
        VU0_MATRIX4_mult(local, state.bodyMatrix, axes);
    }
    geometry.Set(axes, centre, mDimension, mShape, Sub(centre, mPrevPosition));
    return true;
}

namespace {

// Bounds flags to primitive flags.
unsigned int PrimitiveFlags(unsigned int boundFlags)
{
    unsigned int flags = 0;
    if (boundFlags & CollisionGeometry::kBounds_Disabled) flags |= Primitive::kDisabled;
    if (boundFlags & CollisionGeometry::kBounds_CollideInstances) flags |= Primitive::kCollideInstances;
    if (boundFlags & CollisionGeometry::kBounds_CollideWorld) flags |= Primitive::kCollideWorld;
    if (boundFlags & CollisionGeometry::kBounds_CollideObjects) flags |= Primitive::kCollideObjects;
    if (boundFlags & CollisionGeometry::kBounds_Passive) flags |= Primitive::kPassive;
    return flags;
}

}  // namespace

void RigidBody::AddPrimitive(Primitive* p)
{
    // Spheres are tested before boxes: they go in front.
    if (p->mShape == Geometry::SPHERE)
        mPrimitives.AddHead(p);
    else
        mPrimitives.AddTail(p);
    const float reach = Length(p->mOffset) + Length(p->mDimension);
    mPrimitives.mRadius = VU0_floatmax(mPrimitives.mRadius, reach);
    if (!p->IsPassive()) mPrimitives.mActiveRadius = VU0_floatmax(mPrimitives.mActiveRadius, reach);
    ++mPrimitives.mSize;
    // The cache of passive contacts exists once there is a primitive to fill it.
    if (p->IsPassive() && mPassiveCollisions == nullptr)
        mPassiveCollisions = new (kMemCategory_Physics, "RigidBody::PassiveCollisionCache", 0) PassiveCollisionCache();
}

void RigidBody::AddCollisionBox(const UMath::Vector3& halfDimensions, const UMath::Vector3& offset,
                                const SimSurface& surface, const UMath::Vector4& orientation, unsigned int flags,
                                UCrc32 name)
{
    Primitive* p = new (kMemCategory_Physics, "Primitive", 0) Primitive();
    p->mOrientation = orientation;
    p->mDimension = Add(halfDimensions, XYZ(mSpecs.BOX_PADDING()));
    p->mShape = Geometry::BOX;
    p->mOffset = offset;
    p->mName = name;
    p->mPrevPosition = p->WorldCenter(*mState);
    p->mFlags = flags;
    p->mMaterial = surface.GetConstCollection();
    AddPrimitive(p);
}

void RigidBody::AddCollisionSphere(float radius, const UMath::Vector3& offset, const SimSurface& surface,
                                   unsigned int flags, UCrc32 name)
{
    Primitive* p = new (kMemCategory_Physics, "Primitive", 0) Primitive();
    p->mOrientation = UMath::Vector4::kIdentity;
    p->mDimension = {radius, radius, radius};
    p->mShape = Geometry::SPHERE;
    p->mOffset = offset;
    p->mName = name;
    p->mPrevPosition = p->WorldCenter(*mState);
    p->mFlags = flags | Primitive::kSphere;
    p->mMaterial = surface.GetConstCollection();
    AddPrimitive(p);
}

bool RigidBody::AddCollisionPrimitive(UCrc32 name, const UMath::Vector3& halfDimensions, float radius,
                                      const UMath::Vector3& offset, const SimSurface& surface,
                                      const UMath::Vector4& orientation, unsigned int boundFlags)
{
    if ((boundFlags & CollisionGeometry::kBounds_Collides) == 0) return false;
    const unsigned int flags = PrimitiveFlags(boundFlags);
    if (boundFlags & CollisionGeometry::kBounds_Box) {
        AddCollisionBox(halfDimensions, offset, surface, orientation, flags, name);
        return true;
    }
    if (boundFlags & CollisionGeometry::kBounds_Sphere) {
        AddCollisionSphere(radius, offset, surface, flags, name);
        return true;
    }
    return false;
}

void RigidBody::CreateGeometries()
{
    const SimSurface surface(mSpecs.SURFACE());
    bool added = false;
    if (mGeoms != nullptr && mGeoms->fCollection != nullptr)
        added = mGeoms->fCollection->AddTo(this, mGeoms, surface, true);
    if (added) return;
    const UMath::Vector3 origin{0.0f, 0.0f, 0.0f};
    if (mSpecs.SHAPE() == Attrib::StringToKey("SPHERE")) {
        const float radius = VU0_floatmax(mDimension.x, VU0_floatmax(mDimension.y, mDimension.z));
        AddCollisionSphere(radius, origin, surface, Primitive::kCollideWorld | Primitive::kCollideObjects,
                           UCrc32::kNull);
    } else {
        AddCollisionBox(mDimension, origin, surface, UMath::Vector4::kIdentity,
                        Primitive::kCollideWorld | Primitive::kCollideObjects | Primitive::kCollideInstances,
                        UCrc32::kNull);
    }
}

void RigidBody::EnableCollisionGeometries(UCrc32 name, bool enable)
{
    if (name == UCrc32::kNull) return;
    for (Primitive* p = mPrimitives.GetHead(); p != mPrimitives.EndOfList(); p = p->GetNext()) {
        if (p->mName != name) continue;
        if (enable)
            p->mFlags &= ~Primitive::kDisabled;
        else
            p->mFlags |= Primitive::kDisabled;
    }
}
