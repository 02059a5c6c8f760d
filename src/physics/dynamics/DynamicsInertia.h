// Inertia tensors: principal moments of solid boxes, parallel-axis offsets
// and the inverse tensor in world axes.
#pragma once

#include "core/umath/UVector3.h"

namespace Dynamics {
namespace Inertia {

// Principal moments of inertia in body axes (kilogram square metres).
class Tensor : public UVector3 {
public:
    Tensor() = default;
    Tensor(const UMath::Vector3& v) : UVector3(v) {}
    Tensor(float x, float y, float z) : UVector3(x, y, z) {}

    // out = R^T * diag(1/Ix, 1/Iy, 1/Iz) * R for the body rotation R (rows are
    // the body axes); a moment of 1e-6 or less is taken as it is, not inverted,
    // so a massless axis never divides by zero.
    void GetInverseWorldTensor(const UMath::Matrix4& rotation, UMath::Matrix4& out) const;
};

// Solid box of full side lengths x, y, z.
Tensor Box(float mass, float x, float y, float z);
// Offset of the mass by (x, y, z) from the axes.
Tensor ParallelAxis(float mass, float x, float y, float z);

// Applies a 3x3 tensor (rotation part of m) to a vector.
UMath::Vector3 Apply(const UMath::Matrix4& tensor, const UMath::Vector3& v);

}  // namespace Inertia
}  // namespace Dynamics
