// The error screen of "ControllerUnplugged.fng": names the player whose
// controller is missing (or changed kind), lets that player go on with the
// same controller once it is back or with any free controller, and closes.
#pragma once

#include "menus/MenuScreen.h"
#include "platform/input/InputDevice.h"

class ControllerUnplugged : public MenuScreen {
public:
    // Error ticks a reconnected controller waits before it shows as changed.
    static constexpr int kReconnectWaitTicks = 30;

    explicit ControllerUnplugged(ScreenConstructorData* sd);
    ~ControllerUnplugged() override;
    void NotificationMessage(unsigned long Message, FEObject* pObject, unsigned long Param1, unsigned long Param2) override;
    void Setup();

    JoystickPort port;
    bool mWasConnected = false;
    int mWaitTicks = -1;

private:
    void SwitchWheelStyle(unsigned long mask);
    void TakeController(unsigned long mask);
    void ErrorTick();
};
