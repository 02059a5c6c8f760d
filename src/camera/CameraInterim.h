// Cameras as the simulation kernel reads them: a mover's camera position and
// anchor, and the per-frame camera updates.
// Interim: only what the kernel reads; the camera system fills these in.
#pragma once

#include "core/math/bVector.h"

struct CameraKey {
    bVector3 Position;  // render axes
};

class Camera {
public:
    CameraKey CurrentKey{};

    // Interim: updates every camera once per frame; nothing to update yet.
    static void UpdateAll(float dt);
};

class CameraAnchor {
public:
    unsigned int mWorldID = 0;
};

class CameraMover {
public:
    Camera* pCamera = nullptr;
    CameraAnchor* mAnchor = nullptr;

    // The anchor the mover follows, or null.
    CameraAnchor* GetAnchor() const { return mAnchor; }
};

namespace CameraAI {
// Interim: updates the camera directors once per frame; there are none yet.
void Update(float dt);
}  // namespace CameraAI
