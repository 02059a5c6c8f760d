// The scene origin of a cinematic (interim; see AnimLocator.h).
#include "anim/AnimLocator.h"

#include <cmath>

#include "attrib/gen/AttribGen.h"

void CAnimLocator::SetAnimOriginPosition(const bVector3& position, unsigned short angle, Attrib::Gen::nis)
{
    mOrigin = position;
    mAngle = angle;
}

void CAnimLocator::GetInitialAnimMatricies(bMatrix4* rotation, bMatrix4* transform, bool)
{
    // A 16-bit angle is a full turn in 65536 steps.
    const float radians = static_cast<float>(mAngle) * (6.28318530718f / 65536.0f);
    const float c = std::cos(radians);
    const float s = std::sin(radians);
    bMatrix4 m;
    m.v0 = bVector4(c, s, 0.0f, 0.0f);
    m.v1 = bVector4(-s, c, 0.0f, 0.0f);
    m.v2 = bVector4(0.0f, 0.0f, 1.0f, 0.0f);
    m.v3 = bVector4(0.0f, 0.0f, 0.0f, 1.0f);
    if (rotation != nullptr) *rotation = m;
    m.v3 = bVector4(mOrigin.x, mOrigin.y, mOrigin.z, 1.0f);
    if (transform != nullptr) *transform = m;
}
