// The photo camera: frames the car from one side in its level frame, a little
// above it, and keeps the eye off the ground.
#include "camera/ShowcaseCameraMover.h"

#include <cmath>

#include "camera/CameraAnchor.h"
#include "camera/CameraGeometry.h"
#include "core/math/bAngle.h"
#include "gameplay/GRaceStatus.h"
#include "render/eMath.h"
#include "sim/interfaces/ISimable.h"

using namespace CameraGeometry;

// Frames the photo shot of a car and decides which side the eye stands on. IsRightSide compares
// the player's car with another racer's, and its answer fits the constructor's rightSide argument,
// which negates the lateral angle. BuildPhotoCameraMatrix turns the angles and distance into
// mCameraMatrix, and Update rebuilds that from the anchor before publishing it with the lens.
bVector3 gPhoto_CarPosBias(2.0f, 0.0f, 0.0f);

namespace {

struct RacerPlace {
    bool found = false;
    int ranking = 0;
    UMath::Vector3 location{};
    UMath::Vector3 direction{};
};

RacerPlace PlaceOf(const GRacerInfo& racer, const ISimable& car)
{
    RacerPlace place;
    place.found = true;
    place.ranking = racer.GetRanking();
    UMath::Matrix4 transform;
    car.GetTransform(transform);
    place.location = UMath::Vector3{transform.v3.x, transform.v3.y, transform.v3.z};
    UMath::Vector3 v{};
    car.GetLinearVelocity(v);
    const float speed2 = v.x * v.x + v.y * v.y + v.z * v.z;
    // At speeds up to about 0.32, the square root of 0.1, the velocity gives no steady heading, so
    // the transform's first row stands in; this also avoids dividing by zero.
    if (speed2 > 0.1f) {
        const float inv = 1.0f / std::sqrt(speed2);
        place.direction = UMath::Vector3{v.x * inv, v.y * inv, v.z * inv};
    } else {
        place.direction = UMath::Vector3{transform.v0.x, transform.v0.y, transform.v0.z};
    }
    return place;
}

}  // namespace

bool IsRightSide()
{
    GRaceStatus* race = GRaceStatus::fObj;
    if (race == nullptr) return false;
    RacerPlace player;
    RacerPlace other;
    for (int i = 0; i < race->GetNumRacers(); ++i) {
        const GRacerInfo* racer = race->GetRacerInfo(i);
        const ISimable* car = racer != nullptr ? racer->GetSimable() : nullptr;
        // A racer without a car is skipped, and a later car overwrites an earlier one, so the last
        // other racer in the list is the one compared.
        if (car == nullptr) continue;
        (car->IsPlayer() ? player : other) = PlaceOf(*racer, *car);
    }
    if (!player.found || !other.found || player.ranking == 0 || other.ranking == 0) return false;
    // Simulation axes: y is up.
    const float dx = other.location.x - player.location.x;
    const float dz = other.location.z - player.location.z;
    const float d2 = dx * dx + dz * dz;
    if (d2 > 36.0f) return false;
    const float len = std::sqrt(d2);
    if (len <= 0.0f) return false;
    // up x direction with up (0, 1, 0): (dir.z, 0, -dir.x).
    const float s = (dx * player.direction.z - dz * player.direction.x) / len;
    // A player heading of (0, 0, 1) and a gap of dx 3, dz 0 give s = 1: true for a player ranked
    // 1, false for one ranked 2.
    return (player.ranking == 1 && s > 0.0f) || (player.ranking == 2 && s < 0.0f);
}

unsigned short ShowcaseAngle(float degrees)
{
    // The cast comes first, so 10.9 counts as 10; 90 gives 16384, and -90 gives -16384, which
    // wraps to 49152.
    return static_cast<unsigned short>(static_cast<int>(degrees) * 65536 / 360);
}

ShowcaseCameraMover::ShowcaseCameraMover(int view, CameraAnchor* car, bool rightSide)
    : CameraMover(view, CM_SHOWCASE), pCar(car), mLatAng(0.0f), mUpAng(0.0f), mDist(0.0f),
      mCarPosBias(0.0f, 0.0f, 0.0f), mFOV(0.0f), mFd(0.0f), mDOF(0.0f)
{
    ResetState();
    SetFromTweakables();
    // The sign flips only after SetFromTweakables, which writes 90 into mLatAng; calling that
    // again later puts the unflipped side back.
    if (rightSide) mLatAng = -mLatAng;
    BuildPhotoCameraMatrix();
}

void ShowcaseCameraMover::SetFromTweakables()
{
    mLatAng = 90.0f;
    mUpAng = 10.0f;
    mDist = 5.0f;
    mCarPosBias = gPhoto_CarPosBias;
    mFOV = 90.0f;
    mFd = 0.0f;
    mDOF = 0.0f;
}

void ShowcaseCameraMover::ResetState()
{
    if (pCamera != nullptr) pCamera->bClearVelocity = true;
}

void ShowcaseCameraMover::BuildPhotoCameraMatrix()
{
    if (pCar == nullptr) return;
    // The car's level frame: its heading and side flattened onto the ground.
    const bMatrix4& rot = pCar->mGeomRot;
    const bVector3 up(0.0f, 0.0f, 1.0f);
    const bVector3 side(rot.v1.x, rot.v1.y, 0.0f);
    const bVector3 forward = Unit(Cross(side, up));
    const bVector3 left = Unit(Cross(up, forward));
    const bVector3& car = pCar->mGeomPos;
    auto inFrame = [&](const bVector3& v) { return Add(Add(Scale(forward, v.x), Scale(left, v.y)), Scale(up, v.z)); };

    const bVector3 aim = Add(car, inFrame(mCarPosBias));
    if (mUpAng < kMinUpAng) mUpAng = kMinUpAng;
    const unsigned short lat = ShowcaseAngle(mLatAng);
    // Elevation adds height without shortening the ground distance: 90 and 10 degrees at 5 put the
    // eye 5 to the left and about 0.87 up, about 5.07 from the aim point.
    const bVector3 offset(mDist * bCos(lat), mDist * bSin(lat), mDist * bSin(ShowcaseAngle(mUpAng)));
    const bVector3 eye = Add(aim, inFrame(offset));
    bMatrix4 m;
    eCreateLookAtMatrix(&m, eye, aim, up);
    MinGapTopology(&m, &car);
    mCameraMatrix = m;
}

void ShowcaseCameraMover::Update(float dt)
{
    BuildPhotoCameraMatrix();
    if (pCamera == nullptr) return;
    if (!Camera::StopUpdating) pCamera->CurrentKey.FieldOfView = ShowcaseAngle(mFOV);
    pCamera->SetDepthOfField(mDOF);
    pCamera->SetFocalDistance(mFd);
    pCamera->SetCameraMatrix(mCameraMatrix, dt);
}
