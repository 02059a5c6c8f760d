// What a body offers to receive collision geometry from bounds.
#pragma once

#include "core/hash/UCrc32.h"
#include "core/umath/UMathTypes.h"

class SimSurface;
namespace Dynamics { class IEntity; }

namespace CollisionGeometry {

struct Bounds;

class IBoundable {
public:
    // The body's root bounds.
    virtual const Bounds* GetGeometryNode() const = 0;
    // True when the primitive was added.
    virtual bool AddCollisionPrimitive(UCrc32 name, const UMath::Vector3& halfDimensions, float radius,
                                       const UMath::Vector3& offset, const SimSurface& surface,
                                       const UMath::Vector4& orientation, unsigned int flags) = 0;
    // A shared mesh keeps pointing at the vertices; otherwise they are copied.
    virtual bool AddCollisionMesh(UCrc32 name, const UMath::Vector4* vertices, unsigned int count,
                                  const SimSurface& surface, unsigned int flags, bool shared) = 0;

    // The body that joints move; null for one that takes no joints.
    virtual Dynamics::IEntity* GetDynamicsEntity() { return nullptr; }

protected:
    ~IBoundable() = default;
};

}  // namespace CollisionGeometry
