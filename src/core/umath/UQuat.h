// UQuat: a UMath quaternion with its builders.
#pragma once

#include "core/umath/UMathTypes.h"

class UQuat : public UMath::Vector4 {
public:
    UQuat() = default;
    UQuat(const UMath::Vector4& q) : UMath::Vector4(q) {}

    UQuat& operator=(const UMath::Vector4& q)
    {
        x = q.x; y = q.y; z = q.z; w = q.w;
        return *this;
    }

    // Rotation by radians about axis (the axis is used as given, not normalised).
    void BuildAxisAngle(const UMath::Vector3& axis, float radians);
    // Shortest-arc rotation taking unit vector a onto unit vector b.
    void BuildDeltaAxis(const UMath::Vector3& a, const UMath::Vector3& b);
};
