// The language-table look-ups, UI name hashes and button textures.
// Interim: no language table or button texture is loaded; only the few strings
// their owner (or a test) adds exist, every other look-up gives an empty text
// and every button texture is 0.
#pragma once

#include "frontend/feng/FEHash.h"  // FEHashUpper, the UI name hash
#include "platform/input/InputDevice.h"

bool DoesStringExist(unsigned int hash);
// Interim: adds a string under a hash (up to 256), or forgets them all.
void AddLanguageString(unsigned int hash, const char* text);
void ClearLanguageStrings();
const char* GetLocalizedString(unsigned int hash);
const char* GetTranslatedString(int hash);
// The texture hash of the button that performs an action on a controller port.
unsigned int FindButtonTextureHashForAction(int action, unsigned long config, JoystickPort port);

// Cleared when a loading screen is pushed, set once it has been seen.
extern bool bSawLoadingScreen;
