// Inertia tensors.
#include "physics/dynamics/DynamicsInertia.h"

#include "physics/dynamics/DynamicsVector.h"

namespace Dynamics {
namespace Inertia {

// Box and ParallelAxis give diagonal moments that can be added per axis. GetInverseWorldTensor
// turns such moments into a world-axis matrix, and Apply multiplies a vector by it, as when an
// angular impulse becomes a change of spin.
Tensor Box(float mass, float x, float y, float z)
{
    // The factor is one twelfth: mass 12 with sides 1, 2, 3 gives about 13, 10, 5.
    const float k = mass * 0.0833333f;
    return Tensor(k * (y * y + z * z), k * (x * x + z * z), k * (x * x + y * y));
}

Tensor ParallelAxis(float mass, float x, float y, float z)
{
    return Tensor(mass * (y * y + z * z), mass * (x * x + z * z), mass * (x * x + y * y));
}

void Tensor::GetInverseWorldTensor(const UMath::Matrix4& rotation, UMath::Matrix4& out) const
{
    const float moments[3] = {x, y, z};
    float d[3];
    for (int k = 0; k < 3; ++k) d[k] = moments[k] > 1e-6f ? 1.0f / moments[k] : moments[k];

    float m[3][3];
    for (int i = 0; i < 3; ++i) {
        for (int j = 0; j < 3; ++j) {
            float sum = 0.0f;
            // Index k runs over the body axes and i, j over the world axes, so the result is
            // symmetric.
            for (int k = 0; k < 3; ++k) sum += Vec::Elem(Vec::Row(rotation, k), i) * d[k] * Vec::Elem(Vec::Row(rotation, k), j);
            m[i][j] = sum;
        }
    }
    out = UMath::Matrix4{{m[0][0], m[0][1], m[0][2], 0.0f},
                         {m[1][0], m[1][1], m[1][2], 0.0f},
                         {m[2][0], m[2][1], m[2][2], 0.0f},
                         {0.0f, 0.0f, 0.0f, 1.0f}};
}

UMath::Vector3 Apply(const UMath::Matrix4& t, const UMath::Vector3& v)
{
    return {t.v0.x * v.x + t.v0.y * v.y + t.v0.z * v.z, t.v1.x * v.x + t.v1.y * v.y + t.v1.z * v.z,
            t.v2.x * v.x + t.v2.y * v.y + t.v2.z * v.z};
}

}  // namespace Inertia
}  // namespace Dynamics
