// Which non-player cars get which car sound states.
// Interim: the car attachment logic is not built yet; entering and leaving
// the world and the frame update attach no car.
#pragma once

class CarAttachmentLogic {
public:
    void EnterWorld() {}
    void ExitWorld() {}
    void Update() {}
};
