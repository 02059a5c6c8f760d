// A wheel's ground contact: moving the probe with the body and holding the
// surface under the wheel for a while so that it does not flicker.
#include "physics/Wheel.h"

#include "core/umath/VU0.h"
#include "sim/interfaces/IRigidBody.h"
#include "world/DynamicSurface.h"

namespace {

// How far above the hub the ground search starts at rest.
constexpr float kProbeHeight = 0.025f;

const UMath::Vector3 kZero3{0.0f, 0.0f, 0.0f};
const UMath::Vector4 kZero4{0.0f, 0.0f, 0.0f, 0.0f};

}  // namespace

Wheel::Wheel(unsigned int flags)
    : mWorldPos(kProbeHeight),
      mNormal(kZero4),
      mPosition(kZero3),
      mFlags(flags),
      mForce(kZero3),
      mAirTime(0.0f),
      mLocalArm(kZero3),
      mCompression(0.0f),
      mWorldArm(kZero3),
      mVelocity(kZero3),
      mSurface(SimSurface::kNull),
      mSurfaceStick(0.0f),
      mIntegral(kZero4)
{
}

void Wheel::UpdateTime(float dt)
{
    mSurfaceStick = (mSurfaceStick > 0.0f && dt < mSurfaceStick) ? mSurfaceStick - dt : 0.0f;
}

void Wheel::UpdateSurface(const SimSurface& surface)
{
    if (mSurfaceStick <= 0.0f) {
        mSurface = surface;
        mSurfaceStick = surface.WHEEL_HOLD_TIME();
        if (mFlags & kDynamicSurfaces) DynamicSurface::Query(mPosition, mSurface);
    } else if (surface == mSurface) {
        mSurfaceStick = surface.WHEEL_HOLD_TIME();
    }
}

bool Wheel::UpdatePosition(const UMath::Vector3& angularVelocity, const UMath::Vector3& linearVelocity,
                           const UMath::Matrix4& body, const UMath::Vector3& cgOffset, float dt, float radius,
                           bool keepFace, const WCollider* collider, float bodyHeight)
{
    VU0_MATRIX3x4_vect3mult(mLocalArm, body, mWorldArm);
    mPosition = UMath::Vector3{mWorldArm.x + body.v3.x, mWorldArm.y + body.v3.y, mWorldArm.z + body.v3.z};
    UMath::Vector3 arm;
    VU0_v3sub(mWorldArm, cgOffset, arm);
    VU0_v3crossprod(angularVelocity, arm, mVelocity);
    VU0_v3add(mVelocity, linearVelocity, mVelocity);

    // The probe reaches as far as the hub may travel down and across this step.
    const float drop = VU0_floatmax(-mVelocity.y * dt, 0.0f);
    mWorldPos.fYOffset = VU0_floatmin(radius + drop + dt * VU0_v3lengthxz(mVelocity), 0.5f * bodyHeight);

    // A wheel that was in the air searches afresh.
    const bool keep = mCompression > 0.0f && keepFace;
    const bool found = mWorldPos.Update(mPosition, mNormal, keep, collider, true);
    UpdateSurface(SimSurface(mWorldPos.fSurface));
    return found;
}

void Wheel::InitPosition(const IRigidBody& body, float radius)
{
    UMath::Matrix4 matrix;
    body.GetMatrix4(matrix);
    const UMath::Vector3& position = body.GetPosition();
    matrix.v3 = UMath::Vector4{position.x, position.y, position.z, 1.0f};
    const UMath::Vector3 dimension = body.GetDimension();
    UpdatePosition(body.GetAngularVelocity(), body.GetLinearVelocity(), matrix, kZero3, 0.0f, radius, false,
                   body.GetWCollider(), 2.0f * dimension.y);
}

void Wheel::Reset()
{
    mIntegral = kZero4;
    mSurfaceStick = 0.0f;
    mAirTime = 0.0f;
    mVelocity = kZero3;
    mCompression = 0.0f;
    mNormal = kZero4;
    mForce = kZero3;
    mSurface = SimSurface::kNull;
    mWorldPos = WWorldPos(kProbeHeight);
}

SimSurface& Wheel::GetDefaultSurface()
{
    if (mDefaultSurface == SimSurface::kNull) mDefaultSurface = SimSurface(SimSurface::Lookup(UCrc32("asphalt")));
    return mDefaultSurface;
}
