// The developer link's injected controllers: presses of the tool's four
// controllers become actions in the game's action queues, front-end actions
// while a front-end package has control and driving, camera and HUD actions
// otherwise; each is released again at the start of the next frame.
#pragma once

#include "platform/input/ActionData.h"

class ActionQueue;

namespace Mosk {

enum ZYLMoskPadButtonType {
    MOSK_START = 0,
    MOSK_BACK,
    MOSK_BUTTON1,
    MOSK_BUTTON2,
    MOSK_BUTTON3,
    MOSK_BUTTON4,
    MOSK_L1,
    MOSK_R1,
    MOSK_L2,
    MOSK_R2,
    MOSK_L3,
    MOSK_R3,
    MOSK_DPAD_UP,
    MOSK_DPAD_DOWN,
    MOSK_DPAD_LEFT,
    MOSK_DPAD_RIGHT,
    MOSK_LEFTANALOG_UP,
    MOSK_LEFTANALOG_DOWN,
    MOSK_LEFTANALOG_LEFT,
    MOSK_LEFTANALOG_RIGHT,
    MOSK_RIGHTANALOG_UP,
    MOSK_RIGHTANALOG_DOWN,
    MOSK_RIGHTANALOG_LEFT,
    MOSK_RIGHTANALOG_RIGHT,
    MOSK_PLUG_CONTROLLER,
    MOSK_UNPLUG_CONTROLLER,
    MOSK_MAX_BUTTON,
};

enum JwJPadReleaseType { MOSK_NORMAL = 0, MOSK_FORCED = 1 };

// The name the tool sees and whether the plug-in value is analog, per button.
struct ZYLMoskPadButtonInfo {
    const char* name;
    bool analog;
};
extern const ZYLMoskPadButtonInfo kMoskPadButtons[MOSK_MAX_BUTTON];

struct ZYLMoskPadState {
    unsigned char buttonState[MOSK_MAX_BUTTON];
};

class ZYLMoskPad {
public:
    static constexpr int kNumControllers = 4;
    // The key of the front-end screens' queues.
    static constexpr unsigned long kFrontEndConfig = 0x82D21520ul;

    static ZYLMoskPad& Instance();
    ZYLMoskPad();
    ~ZYLMoskPad();
    ZYLMoskPad(const ZYLMoskPad&) = delete;
    ZYLMoskPad& operator=(const ZYLMoskPad&) = delete;

    void Initialize();
    void PressButton(int controller, int button, bool direct);
    void ReleaseAllButtons(JwJPadReleaseType releaseType);
    void SimulateFEButton(int port, ActionID action, float value);
    void SimulateBEButton(int port, ActionID action, float value);
    // The first queue with this name at this port, or null.
    static ActionQueue* GetActionQueue(const char* name, int port);

    ZYLMoskPadState mPadState[kNumControllers];
    unsigned char mTrackSegments[kNumControllers][MOSK_MAX_BUTTON];
    bool mIsInBE = false;
    bool mIsLastFrame = false;
    bool mResetSegmentPresses = false;
    bool mButtonPressedLastFrame = false;
    ActionID FEActionMapping[MOSK_MAX_BUTTON];
    ActionID BEActionMapping[MOSK_MAX_BUTTON];
    ActionQueue* mInputQueue = nullptr;
};

}  // namespace Mosk
