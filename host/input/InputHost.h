// Host controls of the input stand-in: which back end fills the remote, pad
// and keyboard records (a script, SDL2, or nothing), the frame step, and
// direct injection of device states and key events for tests.
// The calls are made from the main thread only.
#pragma once

#include "host/input/KBD.h"
#include "host/input/PAD.h"
#include "host/input/WPAD.h"

enum InputHostBackend {
    INPUT_HOST_NONE = 0,    // no device connected; injection still works
    INPUT_HOST_SCRIPT = 1,  // a loaded input script drives the devices
    INPUT_HOST_SDL = 2,     // SDL2 keyboard and game controllers
};

// Chooses the back end. INPUT_HOST_SDL falls back to INPUT_HOST_NONE (and
// returns false) when the build has no SDL2 or SDL cannot start.
bool InputHostSetBackend(InputHostBackend backend);
InputHostBackend InputHostGetBackend();

// Loads an input script (format in host/input/README.md) and selects the
// script back end. A file with a malformed line is rejected as a whole:
// each bad line is reported ("<name>:<line>: <reason>") and the first of
// those messages is kept (InputHostScriptError). `name` names the text in
// messages.
bool InputHostLoadScript(const char* path);
bool InputHostLoadScriptText(const char* text, const char* name);
const char* InputHostScriptError();

// Starts input frame `frame`: applies the script's lines up to that frame
// (key events go to the keyboard callbacks), reads SDL, delivers pending
// battery-information completions, and publishes every device's state, so
// that trig and release hold the changes since the previous frame.
void InputHostBeginFrame(u32 frame);
// Starts the next input frame of the program's start-up, before frame 0 (the
// first is start-up frame 0): the script's start-up lines up to it apply,
// SDL is read and every state published as InputHostBeginFrame does.
// Nothing once InputHostBeginFrame has run.
void InputHostBeginStartupFrame();

// Back to the start state: no back end, no devices, no keyboard library,
// motors off, pointing off, nothing pending.
void InputHostReset();

// Direct injection (any back end). A state replaces the device's state at
// once (trig and release are worked out against the previous state); null
// makes the device absent. A remote record is taken whole except trig and
// release (and, for a classic controller, its own trig and release), which
// are worked out from hold.
void InputHostSetRemote(s32 chan, const KPADStatus* status);
void InputHostSetPad(s32 chan, const PADStatus* status);
// Plugs or unplugs a keyboard on `chan`; delivers attach or detach when the
// keyboard library is running.
void InputHostSetKeyboard(u8 chan, bool attached);
// Delivers one key event now (the modifier state follows it).
void InputHostInjectKey(u8 chan, u8 hid, KBDKeyMode mode);

// Battery level (0 to 4) reported for a remote; 4 at start.
void InputHostSetBattery(s32 chan, u8 level);
// The next `count` HIDOpenAsync calls answer HID_ERR_BUSY.
void InputHostSetHidOpenBusy(u32 count);

// A neutral remote sample: nothing held, lying flat (acceleration (0, -1, 0)),
// pointer centred and invalid, level horizon, distance 1 m, MotionPlus at rest.
void InputHostNeutralRemote(KPADStatus* status, u8 devType);

// What the game asked of the devices.
bool WPADHostIsMotorOn(s32 chan);
bool KPADHostIsDPDEnabled(s32 chan);
bool PADHostIsMotorOn(s32 chan);
u32 InputHostPadResetCount(s32 chan);
u8 KBDHostGetLeds(u8 chan);
