// How the SDL back end reads a game controller and the keyboard as the
// console's devices. Apart from SDL, so the mapping is tested without devices.
//
// A controller is its channel's GameCube pad and its remote alone: the demo
// disc has controls for the remote alone (in the wheel or upright), none for a
// nunchuk, so a controller seen as a remote with a nunchuk would drive nothing.
// The keyboard is remote 0 when no controller sits on channel 0.
#pragma once

#include "host/input/PAD.h"
#include "host/input/WPAD.h"

// One game controller as SDL reads it: sticks -1..1 (y up), triggers 0..1.
struct InputSDLController {
    float leftX = 0, leftY = 0, rightX = 0, rightY = 0;
    float triggerLeft = 0, triggerRight = 0;
    bool a = false, b = false, x = false, y = false;
    bool start = false, back = false, guide = false;
    bool leftShoulder = false, rightShoulder = false;
    bool up = false, down = false, left = false, right = false;
};

// Fills the pad and the remote (neutral first) of one controller.
void InputSDLMapController(const InputSDLController& c, PADStatus* pad, KPADStatus* remote);

// The keys held, by USB usage code (SDL's scancodes), as the remote alone.
void InputSDLMapKeyboard(const bool (&held)[256], KPADStatus* remote);
