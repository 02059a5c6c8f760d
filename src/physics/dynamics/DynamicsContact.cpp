// Contact friction.
#include "physics/dynamics/DynamicsContact.h"

#include "physics/dynamics/DynamicsVector.h"

namespace Dynamics {
namespace Collision {

// Splits off the tangential part of v and weighs it against the normal load to choose the
// friction.
FrictionState Friction::GetForce(const UMath::Vector3& v, float vn, const UMath::Vector3& n, UMath::Vector3& out) const
{
    const float normal = -vn;
    out = UMath::Vector3{0.0f, 0.0f, 0.0f};
    if (normal <= 0.0f) return None;
    const UMath::Vector3 t = Vec::Sub(v, Vec::Scale(n, vn));
    const float slide = Vec::Length(t);
    if (slide <= 0.0f) return Static;
    if (slide > normal * mUs) {
        // With mUs 0.5, mUk 0.4, vn -10 and slide 8, the limit is 5, so the result has length 4.
        out = Vec::Scale(t, -(normal * mUk / slide));
        return Dynamic;
    }
    out = Vec::Neg(t);
    return Static;
}

}  // namespace Collision
}  // namespace Dynamics
