// Cameras and movers (interim; see Camera.h).
#include "camera/Camera.h"

bool TrackCopCameraMover_IdleSim = false;

void Camera::UpdateAll(float) {}
void UpdateCameraMovers(float) {}
void ForceCameraShake(int, bVector3*) {}
void ResetCameraShakers() {}
void CameraMoverRestartRace() {}
