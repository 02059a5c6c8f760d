#include "devlink/ZYLMoskPad.h"

#include <cstring>

#include "core/memory/MemCategory.h"
#include "core/memory/MemoryOperators.h"
#include "devlink/GameState.h"
#include "menus/hud/FEngHud.h"
#include "platform/input/ActionQueue.h"

namespace Mosk {

const ZYLMoskPadButtonInfo kMoskPadButtons[MOSK_MAX_BUTTON] = {
    {"Start", false},      {"Select", false},      {"Button 1", false},    {"Button 2", false},
    {"Button 3", false},   {"Button 4", false},    {"Button L1", false},   {"Button R1", false},
    {"Button L2", true},   {"Button R2", true},    {"Left Thumb", false},  {"Right Thumb", false},
    {"DPad Up", false},    {"DPad Down", false},   {"DPad Left", false},   {"DPad Right", false},
    {"LStick UP", true},   {"LStick DOWN", true},  {"LStick LEFT", true},  {"LStick RIGHT", true},
    {"RStick UP", true},   {"RStick DOWN", true},  {"RStick LEFT", true},  {"RStick RIGHT", true},
    {"Plug In", true},     {"Unplug", true},
};

namespace {
constexpr ActionID kFrontEndActions[MOSK_MAX_BUTTON] = {
    FRONTENDACTION_START,   FRONTENDACTION_CANCEL_ALT, FRONTENDACTION_ACCEPT,   FRONTENDACTION_CANCEL,
    FRONTENDACTION_BUTTON4, FRONTENDACTION_BUTTON5,    FRONTENDACTION_LTRIGGER, FRONTENDACTION_RTRIGGER,
    FRONTENDACTION_BUTTON0, FRONTENDACTION_BUTTON1,    FRONTENDACTION_BUTTON2,  FRONTENDACTION_BUTTON3,
    FRONTENDACTION_UP,      FRONTENDACTION_DOWN,       FRONTENDACTION_LEFT,     FRONTENDACTION_RIGHT,
    NULL_ACTION,            NULL_ACTION,               NULL_ACTION,             NULL_ACTION,
    NULL_ACTION,            NULL_ACTION,               NULL_ACTION,             NULL_ACTION,
    ACTION_PLUGGED,         ACTION_UNPLUGGED,
};
constexpr ActionID kGameActions[MOSK_MAX_BUTTON] = {
    HUDACTION_PAUSEREQUEST,          GAMEACTION_RESET,               GAMEACTION_GAS,
    GAMEACTION_HANDBRAKE,            GAMEACTION_BRAKE,               GAMEACTION_NOS,
    GAMEACTION_BRAKE,                GAMEACTION_GAS,                 GAMEACTION_SHIFTDOWN,
    GAMEACTION_SHIFTUP,              NULL_ACTION,                    NULL_ACTION,
    HUDACTION_ENGAGE_EVENT,          HUDACTION_PAD_DOWN,             HUDACTION_PAD_LEFT,
    HUDACTION_PAD_RIGHT,             NULL_ACTION,                    NULL_ACTION,
    GAMEACTION_STEERLEFT,            GAMEACTION_STEERRIGHT,          CAMERAACTION_ANALOG_LOOK_FORWARD,
    CAMERAACTION_ANALOG_LOOK_BACK,   CAMERAACTION_ANALOG_LOOK_LEFT,  CAMERAACTION_ANALOG_LOOK_RIGHT,
    ACTION_PLUGGED,                  ACTION_UNPLUGGED,
};
// The plug and unplug buttons are never released.
constexpr int kReleasableButtons = MOSK_PLUG_CONTROLLER;

// Actions whose release (value 0) the game must not hear: one press is one step.
bool SkipsRelease(ActionID action)
{
    switch (action) {
    case GAMEACTION_CHRONOVEL:
    case GAMEACTION_SHIFTUP:
    case GAMEACTION_SHIFTDOWN:
    case GAMEACTION_TURNLEFT:
    case GAMEACTION_TURNRIGHT:
    case CAMERAACTION_CHANGE:
    case GAMEACTION_OVERSTEER:
    case GAMEACTION_RESET: return true;
    default: return false;
    }
}

bool AnyHudReadySlotEmpty()
{
    for (FeHudReady* ready : FEngHud::pReady)
        if (ready == nullptr) return true;
    return false;
}

void Deliver(ActionQueue* queue, ActionID action, float value, int port)
{
    ActionData data(action, value, port);
    queue->ReceiveAction(data, false);
}
}  // namespace

ZYLMoskPad& ZYLMoskPad::Instance()
{
    static ZYLMoskPad sInstance;
    return sInstance;
}

ZYLMoskPad::ZYLMoskPad()
{
    Initialize();
    mInputQueue = new (kMemCategory_Debug, "MoskInputQueue", 0) ActionQueue(0, kFrontEndConfig, "moskinput", false);
    if (mInputQueue != nullptr) mInputQueue->Enable(true);
}

ZYLMoskPad::~ZYLMoskPad() { delete mInputQueue; }

void ZYLMoskPad::Initialize()
{
    std::memset(mPadState, 0, sizeof(mPadState));
    std::memset(mTrackSegments, 0, sizeof(mTrackSegments));
    std::memcpy(FEActionMapping, kFrontEndActions, sizeof(FEActionMapping));
    std::memcpy(BEActionMapping, kGameActions, sizeof(BEActionMapping));
}

ActionQueue* ZYLMoskPad::GetActionQueue(const char* name, int port)
{
    for (ActionQueue* queue : ActionQueue::_mTable)
        if (queue->mPort == port && queue->mQueueName != nullptr && std::strcmp(queue->mQueueName, name) == 0) return queue;
    return nullptr;
}

void ZYLMoskPad::PressButton(int controller, int button, bool direct)
{
    if (controller < 0 || controller >= kNumControllers || button < 0 || button >= MOSK_MAX_BUTTON) return;
    mButtonPressedLastFrame = true;
    mPadState[controller].buttonState[button] = 1;
    const int port = direct ? controller : controller + kNumControllers;
    if (FrontEndHasControl()) {
        SimulateFEButton(port, FEActionMapping[button], 1.0f);
        return;
    }
    ActionID action = BEActionMapping[button];
    if (button == MOSK_BUTTON1 && AnyHudReadySlotEmpty()) action = HUDACTION_SKIPNIS;
    SimulateBEButton(port, action, 1.0f);
}

void ZYLMoskPad::ReleaseAllButtons(JwJPadReleaseType releaseType)
{
    if (!mButtonPressedLastFrame && releaseType != MOSK_FORCED) return;
    mButtonPressedLastFrame = false;
    for (int controller = 0; controller < kNumControllers; ++controller) {
        for (int button = 0; button < kReleasableButtons; ++button) {
            unsigned char& state = mPadState[controller].buttonState[button];
            if (state != 1 && releaseType != MOSK_FORCED) continue;
            state = 0;
            const int port = controller + kNumControllers;
            if (FrontEndHasControl()) SimulateFEButton(port, FEActionMapping[button], 0.0f);
            else SimulateBEButton(port, BEActionMapping[button], 0.0f);
        }
    }
}

void ZYLMoskPad::SimulateFEButton(int port, ActionID action, float value)
{
    ActionQueue* queue = GetActionQueue("FEng", port);
    if (queue != nullptr && queue->IsEnabled() && queue->IsConnected() && queue->mMappings != nullptr)
        Deliver(queue, action, value, port);
}

void ZYLMoskPad::SimulateBEButton(int port, ActionID action, float value)
{
    const char* name = nullptr;
    if (action >= HUDACTION_PAUSEREQUEST && action <= HUDACTION_NEXTSONG) name = "FEngHud";
    else if (action >= 1 && action <= 101) name = "InputPlayer";
    if (name == nullptr || (value == 0.0f && SkipsRelease(action))) return;
    if (ActionQueue* queue = GetActionQueue(name, port)) Deliver(queue, action, value, port);
}

}  // namespace Mosk
