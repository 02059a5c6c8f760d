// The textures and labels of the buttons that perform actions, for button
// prompts and controller pictures.
// Interim: the controller layouts are not read from the attribute database
// and no button texture is loaded yet. Texture look-ups give 0; the label of
// the action on each button is what the table below holds (0: no action),
// which stays empty until the layouts are read.
#pragma once

#include "platform/input/InputDevice.h"

inline unsigned int FindButtonTextureHashForAction(int, unsigned long, JoystickPort) { return 0; }

constexpr int kInterimButtonConfigs = 7;  // configurations 0 to 6
constexpr int kInterimButtons = 17;
inline unsigned int gInterimButtonNameHash[kInterimButtonConfigs][kInterimButtons] = {};

// The localised label id of the action on a button under a configuration; 0 for none.
inline unsigned int FindButtonNameHashForFEString(int config, int button, JoystickPort)
{
    if (config < 0 || config >= kInterimButtonConfigs || button < 0 || button >= kInterimButtons) return 0;
    return gInterimButtonNameHash[config][button];
}
// The texture of button icon `button` for the current language.
inline unsigned int FindButtonTextureForLanguage(int) { return 0; }
