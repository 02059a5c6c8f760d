// The vector UI's camera on view 0.
#include "frontend/fyt/FytCamera.h"

#include "camera/Camera.h"
#include "render/View.h"
#include "render/eMath.h"

// Keeps the vector UI's viewpoint and lens and copies them into the front-end view's camera.
// LookAt and SetPerspective store their values, then both call UpdateCamera, which writes the
// whole set; construction alone writes nothing.
FytCamera::FytCamera()
    : mEye(0.0f, 0.0f, -1.0f), mLookAt(0.0f, 0.0f, 0.0f), mUp(0.0f, 1.0f, 0.0f), mNearZ(0.0f), mFarZ(1.0f), mFOV(16384.0f)
{
}

void FytCamera::LookAt(bVector3 eye, bVector3 lookAt, bVector3 up)
{
    mEye = eye;
    mLookAt = lookAt;
    mUp = up;
    UpdateCamera();
}

void FytCamera::SetPerspective(float fov, float nearZ, float farZ)
{
    mFOV = fov;
    mNearZ = nearZ;
    mFarZ = farZ;
    UpdateCamera();
}

void FytCamera::UpdateCamera()
{
    View* view = View::Get(EVIEW_FLAILER);
    Camera* camera = view != nullptr ? view->GetCamera() : nullptr;
    // Without a view or camera the values stay in the members, and a later UpdateCamera writes
    // them.
    if (camera == nullptr) return;
    bMatrix4 matrix;
    eCreateLookAtMatrix(&matrix, mEye, mLookAt, mUp);
    camera->SetCameraMatrix(matrix, 0.0f);
    // 65536 to the turn: 90 degrees is 16384.
    if (!Camera::StopUpdating)
        camera->CurrentKey.FieldOfView = static_cast<unsigned short>(static_cast<int>(mFOV * 65536.0f) / 360);
    camera->CurrentKey.NearZ = mNearZ;
    camera->CurrentKey.FarZ = mFarZ;
}
