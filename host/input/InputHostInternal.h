// State shared by the input host's units: the devices as the back ends set
// them and as the console calls read them.
#pragma once

#include "host/input/InputHost.h"

struct InputHostRemote {
    bool present;       // published: what the console calls see
    KPADStatus status;
    bool nextPresent;   // set by the back ends, published each frame
    KPADStatus next;
    bool dropped;       // disconnected by the game; the SDL back end leaves it be
    u8 battery;         // 0 to 4
    bool motor;
    bool dpd;
    WPADInfo* infoOut;          // pending battery-information request
    WPADCallback infoCallback;
};

struct InputHostPad {
    PADStatus status;  // published; err PAD_ERR_NO_CONTROLLER when absent
    PADStatus next;
    bool motor;
    u32 resets;
};

struct InputHostKeyboard {
    bool attached;
    KBDModState modState;
    u8 leds;
};

struct InputHostState {
    InputHostBackend backend;
    InputHostRemote remotes[WPAD_MAX_CONTROLLERS];
    InputHostPad pads[PAD_MAX_CONTROLLERS];
    InputHostKeyboard keyboards[KBD_MAX_CHANNELS];
    bool kbdInitialized;
    KBDDevCallback kbdAttach;
    KBDDevCallback kbdDetach;
    KBDKeyCallback kbdKey;
    u32 hidBusy;  // HIDOpenAsync calls still to answer "busy"
};

InputHostState& InputHostGetState();

// Publishes every device's next state (trig and release against the old one).
void InputHostPublishAll();

// Start-up's frames and frame 0 to come again (a new script plays from power-on).
void InputHostRestartFrames();

// Script back end: applies the lines of frames up to `frame` (start-up
// frames with `startup`; the first main frame also applies the start-up
// lines not yet reached); forgets the script.
void InputScriptApply(u32 frame, bool startup = false);
void InputScriptClear();

// SDL back end.
bool InputSDLStart();
void InputSDLStop();
void InputSDLPoll();
