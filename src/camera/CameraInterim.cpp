// Interim: the per-frame camera updates, empty until the camera system exists.
#include "camera/CameraInterim.h"

void Camera::UpdateAll(float) {}

namespace CameraAI {
void Update(float) {}
}  // namespace CameraAI
