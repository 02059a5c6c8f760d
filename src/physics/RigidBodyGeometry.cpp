// A full rigid body's collision meshes: point sets for the ground probe.
#include <cstring>

#include "core/memory/MemoryOperators.h"
#include "core/umath/UMath.h"
#include "core/umath/VU0.h"
#include "physics/CollisionGeometry.h"
#include "physics/RigidBody.h"
#include "physics/dynamics/DynamicsVector.h"
#include "sim/SimSurface.h"

using namespace Dynamics::Vec;
using Dynamics::Collision::Geometry;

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
    m->mFlags = (flags & CollisionGeometry::kBounds_Disabled) ? Mesh::kDisabled : 0;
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
