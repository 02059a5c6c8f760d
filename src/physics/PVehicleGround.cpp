// Standing a vehicle on the ground: at a spawn or a reset the body is put on
// the world under the given spot, fitted to the ground under its four wheels.
#include "ai/AITarget.h"
#include "core/umath/UMath.h"
#include "core/umath/VU0.h"
#include "events/messages/Messages.h"
#include "physics/PVehicle.h"
#include "physics/dynamics/DynamicsVector.h"
#include "sim/SimCollisionUtil.h"
#include "sim/SimServer.h"
#include "sim/interfaces/IArticulatedVehicle.h"
#include "sim/interfaces/ICollisionBody.h"
#include "sim/interfaces/IRigidBody.h"
#include "sim/interfaces/ISuspension.h"
#include "world/WCollisionMgr.h"
#include "world/WWorldPos.h"
#include "world/WorldConn.h"

namespace {

using Dynamics::Vec::Add;
using Dynamics::Vec::Sub;
UMath::Vector3 Mid(const UMath::Vector3& a, const UMath::Vector3& b)
{
    return {(a.x + b.x) * 0.5f, (a.y + b.y) * 0.5f, (a.z + b.z) * 0.5f};
}
UMath::Vector3 Unit(const UMath::Vector3& v)
{
    UMath::Vector3 out = v;
    UMath::Normalize(out);
    return out;
}
UMath::Vector3 Cross(const UMath::Vector3& a, const UMath::Vector3& b)
{
    UMath::Vector3 out;
    VU0_v3crossprod(a, b, out);
    return out;
}
void SetRow(UMath::Vector4& row, const UMath::Vector3& v) { row = UMath::Vector4{v.x, v.y, v.z, 0.0f}; }

// Whether a heading gives an orientation: the matrix is built about the world's
// up axis, so a heading without a level part (none at all, or straight up or
// down) would give one of null rows, on which the body has no up axis and its
// wheels never reach the ground.
bool GivesOrientation(const UMath::Vector3& heading)
{
    const UMath::Vector3 unit = Unit(heading);
    return unit.x * unit.x + unit.z * unit.z > 1e-6f;
}

// The heading the car is stood on: the one given when it gives an orientation
// (scripts may pass none, as the police hooks' out-of-sight spawn does), else
// the way the body faces now, else along +z, as a new vehicle is made.
UMath::Vector3 UsableHeading(const UMath::Vector3& heading, const IRigidBody& body)
{
    if (GivesOrientation(heading)) return heading;
    UMath::Vector3 facing{0.0f, 0.0f, 0.0f};
    body.GetForwardVector(facing);
    facing.y = 0.0f;
    return GivesOrientation(facing) ? facing : UMath::Vector3{0.0f, 0.0f, 1.0f};
}

// Fits the body to four wheel points (front left, front right, rear left,
// rear right): forward from the rear axle to the front one, right from the
// left side to the right; the wheels' mean centre in body axes is `centre`.
void FitToWheels(const UMath::Vector3 (&wheel)[4], const UMath::Vector3& centre, UMath::Matrix4& matrix,
                 UMath::Vector3& position)
{
    const UMath::Vector3 a01 = Mid(wheel[0], wheel[1]);
    const UMath::Vector3 a23 = Mid(wheel[2], wheel[3]);
    const UMath::Vector3 a02 = Mid(wheel[0], wheel[2]);
    const UMath::Vector3 a13 = Mid(wheel[1], wheel[3]);
    const UMath::Vector3 forward = Unit(Sub(a01, a23));
    UMath::Vector3 right = Unit(Sub(a13, a02));
    const UMath::Vector3 up = Unit(Cross(forward, right));
    right = Unit(Cross(up, forward));
    SetRow(matrix.v0, right);
    SetRow(matrix.v1, up);
    SetRow(matrix.v2, forward);
    matrix.v3 = UMath::Vector4{0.0f, 0.0f, 0.0f, 1.0f};
    const UMath::Vector3 mean = Mid(Mid(a01, a23), Mid(a13, a02));
    UMath::Vector3 offset;
    VU0_MATRIX3x4_vect3mult(centre, matrix, offset);
    position = Sub(mean, offset);
}

}  // namespace

bool PVehicle::SetVehicleOnGround(const UMath::Vector3& position, const UMath::Vector3& heading)
{
    IRigidBody* body = GetRigidBody();
    if (body == nullptr || mCollisionBody == nullptr) return false;

    // Cameras cut to the new place instead of sweeping across the world.
    MJumpCut(GetWorldID()).Send(EventSys::Hash32("CameraMessagePort"));

    const UMath::Vector3 zero{0.0f, 0.0f, 0.0f};
    body->SetLinearVelocity(zero);
    body->SetAngularVelocity(zero);
    UMath::Matrix4 matrix;
    Util_GenerateMatrix(matrix, UsableHeading(heading, *body), nullptr);
    const UMath::Vector3 dimension = body->GetDimension();
    const UMath::Vector3 probe{position.x, position.y + dimension.y, position.z};
    const float weight = body->GetMass() * mCollisionBody->GetGravity();

    bool result = true;
    UMath::Vector3 placed = position;
    float height = 0.0f;
    WCollisionMgr collisions(0, 3);
    if (!collisions.GetWorldHeightAtPointRigorous(probe, height, nullptr)) {
        result = false;
    } else if (mSuspension == nullptr) {
        placed.y = height + dimension.y;
    } else {
        WWorldPos ground(0.025f);
        UMath::Vector3 centre = zero;
        UMath::Vector3 wheel[4];
        for (unsigned int i = 0; i < 4; ++i) {
            UMath::Vector3 local = mSuspension->GetWheelLocalPos(i);
            local.y = 0.0f;
            centre = Add(centre, UMath::Vector3{local.x * 0.25f, 0.0f, local.z * 0.25f});
            VU0_MATRIX3x4_vect3mult(local, matrix, wheel[i]);
            wheel[i] = Add(wheel[i], probe);
            ground.FindClosestFace(wheel[i], false);
            if (ground.FaceValid()) {
                wheel[i].y = ground.HeightAtPoint(wheel[i]) + dimension.y +
                             (mSuspension->GetRideHeight(i) - mSuspension->GuessCompression(i, weight));
            } else {
                result = false;
            }
        }
        if (result) FitToWheels(wheel, centre, matrix, placed);
    }
    body->PlaceObject(matrix, placed);

    UMath::Matrix4 placement = matrix;
    placement.v3 = UMath::Vector4{placed.x, placed.y, placed.z, 1.0f};
    WorldConn::Pkt_Body_Send send(GetWorldID(), placement);
    Sim::SendService(UCrc32(WorldConn::kServiceKey), &send);

    // The trailer is posed behind the tractor; posing reports no failure.
    if (mArticulation != nullptr && mArticulation->GetTrailer() != nullptr) mArticulation->Pose();

    ResetBehavior(UCrc32(BEHAVIOR_MECHANIC_SUSPENSION.GetHash32()));
    ResetBehavior(UCrc32(BEHAVIOR_MECHANIC_ENGINE.GetHash32()));
    ResetBehavior(UCrc32(BEHAVIOR_MECHANIC_AI.GetHash32()));
    ResetBehavior(UCrc32(BEHAVIOR_MECHANIC_RESET.GetHash32()));
    SetSpeed(0.0f);
    mOffWorld = !result;
    AITarget::Track(this);
    return result;
}
