// The controller pictures with each button's action beside it, as the
// controller configuration screen and the controller loading screen show
// them: glyph textures, picture group and labels by controller kind.
#pragma once

#include "platform/input/InputDevice.h"

class FeControllerConfigScreenHelper {
public:
    // Formats of the numbered label texts and button images; the argument is not used.
    static const char* GetPlatCButtonLabel(int) { return "CButton_%d"; }
    static const char* GetPlatButtonLabel(int) { return "BUTTON_%d"; }
    // The name hash of the controller picture for the kind recorded on the port.
    static unsigned int CalcControllerTextureToLoad(int, int port);
    // Points the package's glyphs at the kind's textures, shows its picture
    // group and writes the action labels (blank ones for several local racers).
    static void SetupPlatSpecificLabels(const char* package, int controllerKind, bool, JoystickPort);
    // The language hash that those labels write into the text `object` for
    // the kind; 0 where the package's own text stays.
    static unsigned int PlatSpecificLabel(int controllerKind, const char* object, bool oneRacer);
};
