// How the SDL back end reads a game controller and the keyboard as the
// console's devices. Apart from SDL, so the mapping is tested without devices.
//
// A game controller is its channel's remote with a classic controller
// plugged in: the classic controller has the same sticks, analogue triggers
// and buttons, so the stick steers in proportion and the triggers are the
// pedals. The keyboard is remote 0 alone, held sideways in the wheel, when
// no controller sits on channel 0: keys cannot lean, so the steering keys
// roll the remote in and out over a fraction of a second. The window's mouse
// is remote 0's pointer, and its left button that remote's A, so a player
// points and paints with it as with a remote.
#pragma once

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

// The remote (neutral, pointer off) with its classic controller.
void InputSDLMapController(const InputSDLController& c, KPADStatus* remote);

// The steering keys held: -1 left, 1 right, 0 neither or both.
float InputSDLSteerKeys(const bool (&held)[256]);
// The keyboard's roll one frame on, a quarter turn 1 (right positive),
// towards `keys` (InputSDLSteerKeys): in at a full roll over
// kInputSDLRollInFrames frames, back out faster.
constexpr int kInputSDLRollInFrames = 18;
constexpr int kInputSDLRollOutFrames = 9;
float InputSDLSteerStep(float roll, float keys);

// The keys held, by USB usage code (SDL's scancodes), as the remote alone,
// rolled by `roll` (InputSDLSteerStep).
void InputSDLMapKeyboard(const bool (&held)[256], float roll, KPADStatus* remote);

// The mouse as the window shows it: over the picture or not, where on it
// (-1..1, x right, y down) and the left button held.
struct InputSDLMouse {
    bool over = false;
    float x = 0, y = 0;
    bool left = false;
};

// The mouse at (x, y) of a picture w x h drawn in the window: whether it is
// over the picture, and where on it (-1..1).
InputSDLMouse InputSDLMouseOver(float x, float y, float w, float h);

// The mouse laid over remote 0 as the keys or the controller left it: over
// the picture its pointer points there, and the left button holds A.
void InputSDLMapMouse(const InputSDLMouse& m, KPADStatus* remote);
