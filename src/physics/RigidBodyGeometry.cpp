// The collision geometry a full rigid body carries: primitives (boxes and
// spheres) and meshes (point sets for the ground probe).
#include <cstring>

#include "core/memory/MemoryOperators.h"
#include "core/umath/UMath.h"
#include "core/umath/VU0.h"
#include "physics/RigidBody.h"
#include "physics/dynamics/DynamicsVector.h"
#include "sim/SimSurface.h"

using namespace Dynamics::Vec;
using Dynamics::Collision::Geometry;

namespace {
// Bounds flag that switches a node's geometry off.
constexpr unsigned int kBoundDisabled = 0x0001;
}  // namespace

// --- primitives --------------------------------------------------------------------------

bool RigidBody::Primitive::SetCollision(const State& state, Geometry& geometry) const
{
    const UMath::Vector3 centre = Add(ToWorld(mOffset, state.bodyMatrix), state.position);
    UMath::Matrix4 axes = UMath::Matrix4::kIdentity;
    if (mShape == Geometry::BOX) {
        // The primitive's own axes, carried into the world by the body's.
        UMath::Matrix4 turn;
        VU0_quattom4(mOrientation, turn);
        axes.v0 = UMath::Vector4Make(ToWorld(Row(turn, 0), state.bodyMatrix), 0.0f);
        axes.v1 = UMath::Vector4Make(ToWorld(Row(turn, 1), state.bodyMatrix), 0.0f);
        axes.v2 = UMath::Vector4Make(ToWorld(Row(turn, 2), state.bodyMatrix), 0.0f);
    }
    geometry.Set(axes, centre, mDimension, mShape, Sub(centre, mPrevPosition));
    return true;
}

void RigidBody::AddPrimitive(Primitive* primitive)
{
    if (primitive->mShape == Geometry::SPHERE)
        mPrimitives.AddHead(primitive);
    else
        mPrimitives.AddTail(primitive);
    primitive->mPrevPosition = Add(ToWorld(primitive->mOffset, mState->bodyMatrix), mState->position);
    const float reach = Length(primitive->mOffset) + Length(primitive->mDimension);
    mPrimitives.mRadius = VU0_floatmax(mPrimitives.mRadius, reach);
    if ((primitive->mFlags & Primitive::kPassive) == 0)
        mPrimitives.mActiveRadius = VU0_floatmax(mPrimitives.mActiveRadius, reach);
    ++mPrimitives.mSize;
}

bool RigidBody::AddCollisionBox(const UMath::Vector3& dimension, const UMath::Vector3& offset,
                                const SimSurface& surface, const UMath::Vector4& orientation, unsigned int flags,
                                UCrc32 name)
{
    Primitive* p = new (kMemCategory_Physics, "Primitive", 0) Primitive;
    if (p == nullptr) return false;
    p->mOrientation = orientation;
    p->mDimension = Add(dimension, XYZ(mSpecs.BOX_PADDING()));
    p->mShape = Geometry::BOX;
    p->mOffset = offset;
    p->mName = name;
    p->mFlags = flags;
    p->mMaterial = surface.GetConstCollection();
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

// --- meshes ------------------------------------------------------------------------------

RigidBody::Mesh::~Mesh()
{
    if (mFlags & kOwnsVerts) delete[] mVerts;
}

bool RigidBody::AddCollisionMesh(UCrc32 name, const UMath::Vector4* vertices, unsigned int count,
                                 const SimSurface& surface, unsigned int flags, bool shared)
{
    // The probe takes at most Limit points of a mesh; a larger or empty one
    // is refused whole rather than cut.
    if (vertices == nullptr || count == 0 || count > Mesh::Limit) return false;
    Mesh* m = new (kMemCategory_Physics, "RigidBody::Mesh", 0) Mesh;
    if (m == nullptr) return false;
    m->mNumVertices = static_cast<unsigned short>(count);
    m->mFlags = (flags & kBoundDisabled) ? Mesh::kDisabled : 0;
    m->mMaterial = surface.GetConstCollection();
    m->mName = name;
    m->mVerts = vertices;
    if (!shared) {
        UMath::Vector4* own = new (kMemCategory_Physics, "RigidBody::Mesh::Verts", 0) UMath::Vector4[count];
        if (own == nullptr) {
            delete m;
            return false;
        }
        std::memcpy(own, vertices, count * sizeof(UMath::Vector4));
        m->mVerts = own;
        m->mFlags |= Mesh::kOwnsVerts;
    }
    mMeshes.AddTail(m);
    ++mMeshes.mSize;
    mMeshes.mVertCount += static_cast<int>(count);
    return true;
}
