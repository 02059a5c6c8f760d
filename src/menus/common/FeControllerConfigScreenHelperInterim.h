// What the controller configuration screen asks of the helper that labels a
// controller picture's buttons.
// Interim: the helper is not built; the two label formats and the picture of
// a controller kind are its own, and SetupPlatSpecificLabels only keeps what
// it was last asked, so nothing is labelled yet.
#pragma once

#include "frontend/FEManager.h"
#include "frontend/FEngInterfaces.h"
#include "platform/input/InputDevice.h"

class FeControllerConfigScreenHelper {
public:
    static const char* GetPlatCButtonLabel(int) { return "CButton_%d"; }
    static const char* GetPlatButtonLabel(int) { return "BUTTON_%d"; }
    static unsigned int CalcControllerTextureToLoad(int, int port)
    {
        const int kind = FEManager::mInstance != nullptr && port >= 0 && port < FEManager::kNumControllerPorts
                             ? static_cast<int>(FEManager::mInstance->mControllerConfig[port])
                             : 0;
        switch (kind) {
        case 2: return FE::String::HashString("DYNAMIC_LOADING_CONTROLLER_REV_C5");
        case 3: return FE::String::HashString("DYNAMIC_LOADING_CONTROLLER_REV_C6");
        case 4: return FE::String::HashString("DYNAMIC_LOGITECH_WHEEL_REV");
        case 5: return FE::String::HashString("DYNAMIC_LOADING_CONTROLLER_GC_C1");
        default: return FE::String::HashString("DYNAMIC_LOADING_CONTROLLER_REV_C1");
        }
    }
    static void SetupPlatSpecificLabels(const char* package, int controllerType, bool analog, JoystickPort port)
    {
        sLastPackage = package;
        sLastType = controllerType;
        sLastAnalog = analog;
        sLastPort = port;
        ++sCalls;
    }
    static inline const char* sLastPackage = nullptr;
    static inline int sLastType = -1;
    static inline bool sLastAnalog = false;
    static inline JoystickPort sLastPort = JOYSTICK_PORT_NONE;
    static inline int sCalls = 0;
};
