// Keeping the camera out of cars: each avoided body is a superellipsoid of
// exponent 4 around its box, and a PI controller lifts the eye over it.
#include "camera/CameraAI.h"
#include "camera/CameraGeometry.h"
#include "camera/CameraMover.h"
#include "core/Korb.hpp"
#include "core/math/bCoordSys.h"
#include "gameplay/GManager.h"
#include "render/eMath.h"
#include "sim/interfaces/IBody.h"
#include "sim/interfaces/IVehicle.h"

using namespace CameraGeometry;

namespace {

// Works out how far an eye inside a car must rise, and eases it there. MinGapCars takes the eye
// from the view matrix, asks AdjustHeightAroundCar for lifts until none is left, feeds the total
// through a controller that keeps mLastAdjust and mSumErrorAdjust between calls, and rebuilds the
// matrix with the target held on screen. Body data arrives in simulation axes and is converted
// first, since the tests use render axes with z up.
bVector3 RenderFromSim(const UMath::Vector3& v)
{
    bVector3 r;
    bConvertFromVesk(r, bVector3(v.x, v.y, v.z));
    return r;
}

bMatrix4 RenderFromSim(const UMath::Matrix4& m)
{
    bMatrix4 b;
    ConversionUtil::Copy4(b.v0, m.v0);
    ConversionUtil::Copy4(b.v1, m.v1);
    ConversionUtil::Copy4(b.v2, m.v2);
    ConversionUtil::Copy4(b.v3, m.v3);
    bConvertFromVesk(b, b);
    return b;
}

bVector3 Flat(const bVector3& v) { return bVector3(v.x, v.y, 0.0f); }

// Whether a fast-closing body is coming towards the camera (eye or look point).
bool IsClosingOn(const bVector3& relative, const bVector3& body, const bVector3& eye, const bVector3& look)
{
    const bVector3 r = Unit(relative);
    return Dot(r, Unit(Flat(Sub(body, eye)))) > 0.8f || Dot(r, Unit(Flat(Sub(body, look)))) > 0.8f;
}

}  // namespace

// Moves the eye into the body's own space, compares its height with the dome above that spot and
// returns the difference in world height. The first body found to contain the eye decides the
// result.
float CameraMover::AdjustHeightAroundCar(const bVector3* eye, const bVector3* look, const bVector3* velocity,
                                         float heightMargin, float sideMargin, unsigned int worldID)
{
    const CameraAI::Avoidables* bodies = CameraAI::TheAvoidables;
    if (bodies == nullptr) return 0.0f;
    if (Type == CM_SELECT_CAR || Type == CM_KIV || Type == CM_CAR_FRAMERATE_MOVER) {
        heightMargin = 0.85f;
        sideMargin = 0.85f;
    }
    const bool splitScreenRace = GManager::IsSingleMultiplayerRace();
    for (int i = 0; i < bodies->size(); ++i) {
        const IBody* body = (*bodies)[i];
        if (splitScreenRace) {
            // Only a player's own car and roadblocks push that player's camera.
            const IVehicle* vehicle = nullptr;
            if (body->QueryInterface(&vehicle) && vehicle->GetDriverClass() != DRIVER_ROADBLOCKCOP &&
                body->GetWorldID() != worldID)
                continue;
        }
        UMath::Matrix4 simTransform;
        body->GetTransform(simTransform);
        const bMatrix4 transform = RenderFromSim(simTransform);
        const bVector3 position(transform.v3.x, transform.v3.y, transform.v3.z);
        UMath::Vector3 dimension;
        body->GetDimension(dimension);
        const bVector3 e(dimension.z + sideMargin, dimension.x + sideMargin, dimension.y + heightMargin);
        // Distance from the centre to a corner of the widened footprint; also the largest lift
        // accepted below.
        const float reach = std::sqrt(e.x * e.x + e.y * e.y);

        if (Length(Flat(Sub(position, *eye))) >= reach || std::fabs(position.z - eye->z) >= 2.0f * e.z) continue;

        UMath::Vector3 simVelocity;
        body->GetLinearVelocity(simVelocity);
        const bVector3 relative = Flat(Sub(RenderFromSim(simVelocity), *velocity));
        if (Length(relative) > 15.0f && !IsClosingOn(relative, position, *eye, *look)) continue;

        bMatrix4 inverse;
        eInvertTransformationMatrix(&inverse, &transform);
        bVector3 p = TransformPoint(inverse, *eye);
        const float ax = p.x / e.x;
        const float ay = p.y / e.y;
        const float s = ax * ax * ax * ax + ay * ay * ay * ay;
        if (s >= 1.0f) continue;
        // Solves the exponent 4 surface for z. With ax = ay = 0.5, s is 0.125 and h about 0.97 of
        // e.z, so the top is nearly flat and drops steeply at the rim. The s test above keeps the
        // root real.
        const float h = e.z * std::sqrt(std::sqrt(1.0f - s));
        if (h <= p.z) continue;
        p.z = h;
        const float lift = TransformPoint(transform, p).z - eye->z;
        return lift > reach ? 0.0f : lift;
    }
    return 0.0f;
}

bool CameraMover::MinGapCars(bMatrix4* m, const bVector3* target, const bVector3* velocity, float dt,
                             float heightMargin, float sideMargin, float pGain, float iGain, unsigned int worldID)
{
    bMatrix4 inverse;
    eInvertTransformationMatrix(&inverse, m);
    bVector3 eye(inverse.v3.x, inverse.v3.y, inverse.v3.z);
    const float z0 = eye.z;
    bool lifted = false;
    // Rising out of one car can put the eye inside another, so the search repeats from the new
    // height, 16 times at most.
    for (int i = 0; i < 16; ++i) {
        const float a = AdjustHeightAroundCar(&eye, target, velocity, heightMargin, sideMargin, worldID);
        if (a <= 0.0f) break;
        eye.z += a;
        lifted = true;
    }

    const float err = (eye.z - z0) - mLastAdjust;
    mSumErrorAdjust += err;
    bAssert(pGain != 0.0f || iGain != 0.0f);
    // At 60 updates a second the factor 60 * dt is 1. With pGain 0.1, iGain 0 and a wanted lift of
    // 1.0, the first two calls give 0.1 and 0.19.
    const float adjust = mLastAdjust + 60.0f * dt * (err * pGain + mSumErrorAdjust * iGain);
    // Cleared once the lift is nearly reached or has to fall, so old error is not carried into the
    // next call.
    if (err < 0.05f) mSumErrorAdjust = 0.0f;
    mLastAdjust = adjust;
    // Counted from the incoming height, so m must come in without the previous call's lift.
    eye.z = z0 + adjust;

    const bVector3 t = TransformPoint(*m, *target);
    if (t.z <= 0.0f) return false;
    const bVector2 screen(t.x / t.z, t.y / t.z);
    IsoProjectionMatrix(m, &eye, target, &screen);
    return lifted;
}
