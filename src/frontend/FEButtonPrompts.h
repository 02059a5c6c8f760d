// Button prompts: which button picture and which caption the menus show for
// a game action, from the controller configuration in use (a `controller`
// collection listing, per action, the device inputs bound to it) and the kind
// of controller on the port.
#pragma once

#include "platform/input/InputDevice.h"

constexpr int NUM_BUTTON_TEXTS = 17;

// The texture hash of a button picture (0 to 25) in the current language:
// the language's own picture when it is loaded, else the plain one.
unsigned int FindButtonTextureForLanguage(int button_number);
// The device input that plays button `string_number` (0 to 16), from the
// wheel's table when `is_wheel`.
const char* GetButtonKeyString(int string_number, bool is_wheel);
// The picture of the first button bound to the action; 0 when none is.
unsigned int SearchButtonTextureByAction(const unsigned long& config_key, const unsigned long& actionKey, JoystickPort port);
unsigned int FindButtonTextureHashForAction(int config, unsigned long actionKey, JoystickPort port);
// The caption hash ("CTRL_" and the action's name) of the first action, in
// id order, bound to the device input; 0 when none is.
unsigned int SearchControllerButtonName(const unsigned long& config_key, const unsigned long& button_key);
// The caption of button `string_number` in configuration `config`, or the
// "hud" configuration's when that has no text.
unsigned int FindButtonNameHashForFEString(int config, int string_number, JoystickPort port);
