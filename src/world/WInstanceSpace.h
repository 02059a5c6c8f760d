// Points between the world and an instance's own frame, given its
// world-to-local matrix (rows: rotation, then translation).
#pragma once

#include "core/umath/UMathTypes.h"

inline UMath::Vector3 WInstanceToLocal(const UMath::Matrix4& m, const UMath::Vector3& p)
{
    return {p.x * m.v0.x + p.y * m.v1.x + p.z * m.v2.x + m.v3.x,
            p.x * m.v0.y + p.y * m.v1.y + p.z * m.v2.y + m.v3.y,
            p.x * m.v0.z + p.y * m.v1.z + p.z * m.v2.z + m.v3.z};
}

// The inverse of WInstanceToLocal: back to the world.
inline UMath::Vector3 WInstanceToWorld(const UMath::Matrix4& m, const UMath::Vector3& local)
{
    const UMath::Vector3 q{local.x - m.v3.x, local.y - m.v3.y, local.z - m.v3.z};
    return {m.v0.x * q.x + m.v0.y * q.y + m.v0.z * q.z, m.v1.x * q.x + m.v1.y * q.y + m.v1.z * q.z,
            m.v2.x * q.x + m.v2.y * q.y + m.v2.z * q.z};
}
