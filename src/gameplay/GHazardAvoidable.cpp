// The hazards AI drivers steer round.
#include "gameplay/GHazardAvoidable.h"

#include "core/hash/bStringHash.h"

GHazardAvoidable::GHazardAvoidable(ISimable* simable, const UMath::Vector3& position, float radius)
    : UCOM::Object(1),
      IBody(this),
      AIAvoidable(static_cast<IBody*>(this), true),
      mTransformMatrix(UMath::Matrix4::kIdentity),
      mDimension{radius, radius, radius},
      mAttributes(static_cast<Attrib::Collection*>(nullptr), 0),
      mRadius(radius),
      mSimable(simable),
      mPosition(position)
{
    // The rotation part stays identity; only the translation row is filled, with w at 1.
    mTransformMatrix.v3 = UMath::Vector4{position.x, position.y, position.z, 1.0f};
    // A virtual call made in a constructor runs this class's own version, so a subclass override
    // would not be reached here.
    MakeAIAvoidable(true);
}

GHazardAvoidable::~GHazardAvoidable() = default;

bool GHazardAvoidable::OnUpdateAvoidable(UMath::Vector3& position, float& radius)
{
    // On false the caller's position and radius are left untouched, so read them only after true.
    if (!mIsAvoidable) return false;
    position = mPosition;
    radius = mRadius;
    return true;
}

unsigned int GOilSlick::GetWorldID() const { return bStringHash("OIL_PLAT"); }

unsigned int GSmoke::GetWorldID() const { return bStringHash("SMOKE_VISION_PICKUP"); }
