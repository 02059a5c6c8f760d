// The still camera: looks from a fixed eye at a fixed point.
#include "camera/StillCameraMover.h"

#include "camera/CameraGeometry.h"
#include "render/eMath.h"

StillCameraMover::StillCameraMover(int view)
    : CameraMover(view, CM_STILL), Eye(0.0f, 0.0f, 0.0f), Look(1.0f, 0.0f, 0.0f), Up(0.0f, 0.0f, 1.0f),
      FOV(0)
{
    if (pCamera == nullptr) return;
    const CameraParams& key = pCamera->CurrentKey;
    Eye = key.Position;
    // A camera that never published has no direction yet: look along x.
    const bool aimed = CameraGeometry::Length(key.Direction) > 0.0f;
    Look = CameraGeometry::Add(key.Position, aimed ? key.Direction : bVector3(1.0f, 0.0f, 0.0f));
    FOV = key.FieldOfView;
}

void StillCameraMover::Update(float dt)
{
    if (pCamera == nullptr) return;
    bMatrix4 m;
    eCreateLookAtMatrix(&m, Eye, Look, Up);
    if (!Camera::StopUpdating) pCamera->CurrentKey.FieldOfView = FOV;
    pCamera->SetCameraMatrix(m, dt);
}
