// The texture of the button that performs an action, for button prompts.
// Interim: no button texture is loaded yet; every look-up gives 0.
#pragma once

#include "platform/input/InputDevice.h"

inline unsigned int FindButtonTextureHashForAction(int, unsigned long, JoystickPort) { return 0; }
