// The contact records of a collision response: friction coefficients, the
// contact plane and the joint fulcrum.
#pragma once

#include "core/umath/UVector3.h"

namespace Dynamics {
namespace Collision {

// How the friction of one contact acted.
enum FrictionState { None = 0, Static = 1, Dynamic = 2 };

class Friction {
public:
    float mUk;  // kinetic coefficient
    float mUs;  // static coefficient

    Friction& operator*=(float scale)
    {
        mUk *= scale;
        mUs *= scale;
        return *this;
    }

    // Friction impulse for the momentum v whose normal part along the unit
    // normal n is vn (negative when closing). Sliding within the static limit
    // is cancelled whole; beyond it the kinetic share of the normal momentum
    // opposes it.
    FrictionState GetForce(const UMath::Vector3& v, float vn, const UMath::Vector3& n, UMath::Vector3& out) const;
};

// The contact plane; the normal points from the second party towards the first.
struct Plane {
    UVector3 point;
    UVector3 normal;
    Friction friction;
};

// A joint: the world point both parties must share.
struct Joint {
    UVector3 fulcrum;
};

}  // namespace Collision
}  // namespace Dynamics
