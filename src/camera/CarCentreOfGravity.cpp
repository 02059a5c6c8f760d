// The car's matrix at its centre of gravity (see CarCentreOfGravity.h).
#include "camera/CarCentreOfGravity.h"

#include "core/math/bCoordSys.h"
#include "sim/interfaces/ICollisionBody.h"
#include "sim/interfaces/IRigidBody.h"
#include "sim/interfaces/IVehicle.h"

// Copies the car's matrix and replaces only its translation row, with a centre of gravity that
// goes from local space through world space to render axes.
bMatrix4 CarCentreOfGravityMatrix(const bMatrix4& carMatrix, IVehicle* vehicle, bool onCentreLine)
{
    bMatrix4 m = carMatrix;
    const ICollisionBody* collision = vehicle != nullptr ? UCOM::QueryInterface<ICollisionBody>(vehicle) : nullptr;
    const IRigidBody* body = vehicle != nullptr ? UCOM::QueryInterface<IRigidBody>(vehicle) : nullptr;
    if (collision == nullptr || body == nullptr) return m;
    UMath::Vector3 cog = collision->GetCenterOfGravity();
    // This must come before the conversion: only in the car's own axes is x alone the sideways
    // offset.
    if (onCentreLine) cog.x = 0.0f;
    body->ConvertLocalToWorld(cog, true);
    bVector3 render;
    bConvertFromVesk(render, bVector3(cog.x, cog.y, cog.z));
    m.v3 = bVector4(render.x, render.y, render.z, 1.0f);
    return m;
}
