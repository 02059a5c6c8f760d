// A camera that holds one fixed view: the eye, look point, up vector and lens
// its owner gives it, published every frame.
#pragma once

#include "camera/CameraMover.h"

class StillCameraMover : public CameraMover {
public:
    // Starts on the view's camera as it stands, so taking over does not jump.
    explicit StillCameraMover(int view);

    void Update(float dt) override;

    bVector3 Eye;
    bVector3 Look;
    bVector3 Up;
    unsigned short FOV;  // 65536 to a turn
};
