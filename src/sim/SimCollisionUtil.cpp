// Geometry helpers of the simulation kernel.
#include "sim/SimCollisionUtil.h"

#include "core/ConsoleArith.h"
#include "core/umath/UMath.h"

void Util_GenerateMatrix(UMath::Matrix4& out, const UMath::Vector3& forward, const UMath::Vector3* up)
{
    const UMath::Vector3 u0 = up != nullptr ? *up : UMath::Vector3{0.0f, 1.0f, 0.0f};
    UMath::Vector3 f = forward;
    UMath::Normalize(f);
    UMath::Vector3 right;
    VU0_v3crossprod(u0, f, right);
    UMath::Normalize(right);
    UMath::Vector3 u;
    VU0_v3crossprod(f, right, u);
    out.v0 = UMath::Vector4Make(right, 0.0f);
    out.v1 = UMath::Vector4Make(u, 0.0f);
    out.v2 = UMath::Vector4Make(f, 0.0f);
    out.v3 = UMath::Vector4{0.0f, 0.0f, 0.0f, 1.0f};
}

void Util_GenerateCarTensor(UMath::Vector3& out, float mass, float halfWidth, float halfHeight, float halfLength,
                            const UMath::Vector3& scale)
{
    // Solid box of full sides x, y, z: (m / 12) (y^2 + z^2, x^2 + z^2, x^2 + y^2).
    const float x = 2.0f * halfWidth;
    const float y = 2.0f * halfHeight;
    const float z = 2.0f * halfLength;
    const float k = mass * 0.0833333f;
    out.x = k * (y * y + z * z) * scale.x;
    out.y = k * (x * x + z * z) * scale.y;
    out.z = k * (x * x + y * y) * scale.z;
}

unsigned int UTIL_InterprolateIndex(unsigned int n, float x, float min, float max, float& fraction)
{
    if (max == min) {
        // No range to divide: the first segment, unblended.
        fraction = 0.0f;
        return 0;
    }
    const float t = static_cast<float>(n) * (x - min) / (max - min);
    const unsigned int index = FloatToUInt32Sat(t);  // truncates; below zero gives 0
    fraction = t - static_cast<float>(index);
    return index;
}
