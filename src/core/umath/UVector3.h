// UVector3: a UMath vector with normalisation and angle operations.
#pragma once

#include "core/umath/UMathTypes.h"

class UVector3 : public UMath::Vector3 {
public:
    UVector3() = default;
    UVector3(const UMath::Vector3& v) : UMath::Vector3(v) {}
    explicit UVector3(const UMath::Vector4& v) : UMath::Vector3{v.x, v.y, v.z} {}
    UVector3(float x, float y, float z) : UMath::Vector3{x, y, z} {}

    UVector3& operator=(const UMath::Vector3& v)
    {
        x = v.x; y = v.y; z = v.z;
        return *this;
    }

    // Returns the length; a vector whose square root comes out 0 is left as it was.
    float Normalize();
    // Signed angle in radians from this vector to b; the sign follows the side of axis.
    float GetAngle(const UMath::Vector3& b, const UMath::Vector3& axis) const;
    // The same in the horizontal plane, about the up axis.
    float GetAngleXZ(const UMath::Vector3& b) const;
};
