// Cameras and movers (interim; see Camera.h).
#include "camera/Camera.h"

#include "core/CallLog.h"

bool TrackCopCameraMover_IdleSim = false;
int WeHaveCheckedIfQF2ServerExists = 0;

void Camera::UpdateAll(float) {}
void UpdateCameraMovers(float dt) { CallLog::Record("UpdateCameraMovers(%g)", dt); }
void ForceCameraShake(int, bVector3*) {}
void ResetCameraShakers() { CallLog::Record("ResetCameraShakers"); }
void CameraMoverRestartRace() { CallLog::Record("CameraMoverRestartRace"); }
