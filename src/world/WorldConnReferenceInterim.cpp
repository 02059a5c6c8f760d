// Interim world references (see the header).
#include "world/WorldConnReferenceInterim.h"

#include <cstring>

#include "core/math/bCoordSys.h"
#include "sim/interfaces/ISimable.h"

namespace WorldConn {

// Looks the object up by its handle on each Update and copies its transform and velocity in render
// axes, so readers see the state of the last Update.
void Reference::Set(HSIMABLE handle)
{
    mHandle = handle;
    Update();
}

bool Reference::Update()
{
    ISimable* simable = mHandle != nullptr ? ISimable::FindInstance(mHandle) : nullptr;
    mValid = simable != nullptr;
    // A null or lost handle leaves the previous matrix and velocity in place, so ask IsValid
    // first.
    if (!mValid) return false;
    UMath::Matrix4 transform;
    simable->GetTransform(transform);
    bMatrix4 sim;
    std::memcpy(static_cast<void*>(&sim), &transform, sizeof sim);
    bConvertFromVesk(mMatrix, sim);
    UMath::Vector3 velocity;
    simable->GetLinearVelocity(velocity);
    bConvertFromVesk(mVelocity, bVector3(velocity.x, velocity.y, velocity.z));
    return true;
}

}  // namespace WorldConn
