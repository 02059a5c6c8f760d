// The car-preview camera: placed on the garage's car from the front-end
// camera attributes every frame while the preview view is active.
#include <cmath>

#include "attrib/gen/AttribGen.h"
#include "camera/Camera.h"
#include "frontend/FrontendFlow.h"
#include "render/View.h"

namespace {

constexpr unsigned int kCarPreviewCameraKey = 0xD89E1F92;
constexpr float kPreviewNear = 1.0f;
constexpr float kPreviewFar = 1000.0f;

unsigned short DegreesToAngle(float degrees) { return static_cast<unsigned short>(static_cast<int>(degrees * 65536.0f) / 360); }

}  // namespace

void eUpdateCarPreviewMap(eView* view)
{
    Camera* camera = view->GetCamera();
    const bVector3 car =
        FeGarageMain::spInstance != nullptr ? FeGarageMain::spInstance->GetFECarPosition() : bVector3(0.0f, 0.0f, 0.0f);
    const bVector3 up(0.0f, 0.0f, 1.0f);

    // Without the collection the class's default (zero) layout answers.
    const Attrib::Gen::fecameras attributes(kCarPreviewCameraKey, 0);

    bMatrix4 m;
    eIdentity(&m);
    eRotateZ(&m, &m, DegreesToAngle(attributes.RollAngle()));
    eRotateX(&m, &m, DegreesToAngle(attributes.OrbitVAngle()));
    const bVector3 back(0.0f, 0.0f, attributes.Radius());
    eTranslate(&m, &m, &back);
    bMatrix4 inverse;
    eInvertTransformationMatrix(&inverse, &m);

    // The offset is stored the other way round from the world's axes.
    const UMath::Vector3& offset = attributes.LookAt();
    const bVector3 target(car.x + offset.z, car.y + offset.y, car.z + offset.x);
    const bVector3 eye(inverse.v3.x + target.x, inverse.v3.y + target.y, inverse.v3.z + target.z);
    const bVector3 d(eye.x - target.x, eye.y - target.y, eye.z - target.z);
    camera->SetTargetDistance(std::sqrt(d.x * d.x + d.y * d.y + d.z * d.z));
    bMatrix4 look;
    eCreateLookAtMatrix(&look, eye, target, up);
    camera->SetCameraMatrix(look, 0.0f);
    if (!Camera::StopUpdating) {
        camera->RenderDash = 0;
        camera->SetFocalDistance(0.0f);
        camera->CurrentKey.FieldOfView = DegreesToAngle(attributes.FOV());
    }
    camera->CurrentKey.NearZ = kPreviewNear;
    camera->CurrentKey.FarZ = kPreviewFar;
}
