// Controller input for packaged screens: one front-end action queue per port,
// the pad buttons held on each port as the engine asks for them, and the
// watch on players' controllers that raises the unplugged-controller screen.
#pragma once

#include "core/Timer.h"
#include "platform/input/ActionData.h"
#include "platform/input/InputDevice.h"

class ActionQueue;

// One front-end pad button and the action that drives it.
struct cMapJoyEventToFEPad {
    ActionID Event;
    unsigned int FEPadValue;
    const char* Name;
    int State[12];  // per port: 1 while held
};

constexpr int kNumFEPadRows = 16;
extern cMapJoyEventToFEPad MapJoyEventToFEPad[kNumFEPadRows];

class cFEngJoyInput {
public:
    static constexpr int kMaxJoyPorts = 12;
    // The controller mapping the queues read: the attribute key of "fe".
    static constexpr unsigned long kFEActionQueueKey = 0x82D21520u;
    // How long a controller may be missing before the error screen shows.
    static constexpr float kUnpluggedSeconds = 0.45f;

    static cFEngJoyInput* mInstance;

    cFEngJoyInput();
    ~cFEngJoyInput();
    cFEngJoyInput(const cFEngJoyInput&) = delete;
    cFEngJoyInput& operator=(const cFEngJoyInput&) = delete;

    void FlushActions();
    void JoyEnable(int port, bool flush);
    void JoyDisable(int port, bool flush);
    bool IsJoyEnabled(int port) const;
    bool IsJoyPluggedIn(int port) const;
    bool IsAnyJoyPluggedIn() const;
    void SetRequiredJoy(int port, bool required);
    bool IsRequiredJoy(int port) const;
    void WantControllerError(int port);
    void ClearControllerError(int port);
    bool IsAllowingControllerError() const;
    unsigned long GetJoyPadMask(unsigned char port) const;
    void HandleJoy();
    void CheckUnplugged();

    int mLastDisconnectedPort = -1;
    ActionQueue* mActionQ[kMaxJoyPorts] = {};
    bool bWantControllerError[kMaxJoyPorts] = {};
    unsigned long mFEActionQueue = kFEActionQueueKey;
    Timer mContErrorTimerDelay[kMaxJoyPorts];

private:
    bool mSeenController[kMaxJoyPorts] = {};  // a controller has been on the port

    void HandleAction(int port, const ActionData& action);
    void RaiseControllerError(int port);
};
