// Cameras, camera movers and anchors, as the kernel and events use them.
// Interim: the records the kernel reads; camera motion comes with the cameras.
// UpdateCameraMovers, ResetCameraShakers and CameraMoverRestartRace only
// enter the call log.
#pragma once

#include "core/math/bVector.h"

struct CameraKey {
    bVector3 Position;  // render axes
    bVector3 Direction;
    float SimTimeMultiplier = 1.0f;  // below 1.0 requests a slower game
};

class Camera {
public:
    static void UpdateAll(float dt);
    CameraKey CurrentKey;
};

class CameraAnchor {
public:
    unsigned int mWorldID = 0;
    int mStagingState = 0;
};

class CameraMover {
public:
    // The anchor the mover follows, or null.
    CameraAnchor* GetAnchor() { return mAnchor; }
    Camera* pCamera = nullptr;
    CameraAnchor* mAnchor = nullptr;
};

// Updates every view's camera movers and feeds the player cameras to the track streamer.
void UpdateCameraMovers(float dt);
void ForceCameraShake(int kind, bVector3* position);
void ResetCameraShakers();
void CameraMoverRestartRace();

// While set, the race simulation idles.
extern bool TrackCopCameraMover_IdleSim;
// Whether the QF2 server check has run; every world load clears it.
extern int WeHaveCheckedIfQF2ServerExists;
