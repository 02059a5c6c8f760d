// Controller input for packaged screens: see FEngJoyInput.h.
#include "frontend/FEngJoyInput.h"

#include "core/Korb.hpp"
#include "core/memory/MemCategory.h"
#include "core/memory/MemoryOperators.h"
#include "database/DALManager.h"
#include "menus/common/FEKeyboardInput.h"
#include "frontend/FEManager.h"
#include "frontend/cFEng.h"
#include "frontend/feng/FEPackage.h"
#include "host/os/OSThread.h"
#include "host/os/OSTime.h"
#include "main/GameFlowManager.h"
#include "main/Startup.h"
#include "main/TimeManager.h"
#include "platform/input/ActionQueue.h"
#include "platform/input/IOModule.h"
#include "platform/input/IUnplugErrorAllowable.h"
#include "platform/startup/ConsoleShell.h"
#include "sim/Sim.h"

// Turns queued controller actions into held-button states and watches the players' ports for a
// lost or wrong controller. HandleJoy drains each port's queue through HandleAction into the State
// columns of the global MapJoyEventToFEPad table, and GetJoyPadMask folds one column back into a
// bit mask. CheckUnplugged decides which ports must be connected and sets or clears an error on
// each. An error that outlasts kUnpluggedSeconds goes to RaiseControllerError, which stops
// vibration, pauses and shows the error screen. Whether a port is enabled, connected or required
// is kept in its ActionQueue, so a port without a queue reports false for all three.
cFEngJoyInput* cFEngJoyInput::mInstance = nullptr;

// An action may have only one row, since HandleAction stops at the first match. A pad value may
// repeat: both cancel actions carry 0x20, so either one held sets that bit. Up and accept held
// together give 0x1 | 0x10 = 0x11.
cMapJoyEventToFEPad MapJoyEventToFEPad[kNumFEPadRows] = {
    {FRONTENDACTION_UP, 0x1, "FEPad_Up", {}},
    {FRONTENDACTION_DOWN, 0x2, "FEPad_Down", {}},
    {FRONTENDACTION_LEFT, 0x4, "FEPad_Left", {}},
    {FRONTENDACTION_RIGHT, 0x8, "FEPad_Right", {}},
    {FRONTENDACTION_ACCEPT, 0x10, "FEPad_Accept", {}},
    {FRONTENDACTION_CANCEL, 0x20, "FEPad_Back", {}},
    {FRONTENDACTION_CANCEL_ALT, 0x20, "FEPad_Back", {}},
    {FRONTENDACTION_START, 0x40, "FEPad_Start", {}},
    {FRONTENDACTION_BUTTON0, 0x200, "FEPad_Button0", {}},
    {FRONTENDACTION_BUTTON1, 0x400, "FEPad_Button1", {}},
    {FRONTENDACTION_BUTTON2, 0x800, "FEPad_Button2", {}},
    {FRONTENDACTION_BUTTON3, 0x1000, "FEPad_Button3", {}},
    {FRONTENDACTION_BUTTON4, 0x2000, "FEPad_Button4", {}},
    {FRONTENDACTION_BUTTON5, 0x4000, "FEPad_Button5", {}},
    {FRONTENDACTION_LTRIGGER, 0x80, "FEPad_LeftTrigger", {}},
    {FRONTENDACTION_RTRIGGER, 0x100, "FEPad_RightTrigger", {}},
};

namespace {
const char kUnpluggedPackage[] = "ControllerUnplugged.fng";
// The data value that says split play is on.
constexpr int kSplitPlayValue = 3015;
// Ports from here on are GameCube pads.
constexpr int kFirstGameCubePort = 8;
// One bit per port, bits 0 to 11.
constexpr unsigned long kAllControllers = 0xFFF;

bool IsPort(int port) { return port >= 0 && port < cFEngJoyInput::kMaxJoyPorts; }

bool IsSplitPlay()
{
    // Starts at 0 so that a lookup that writes nothing counts as off; the simulation's user mode
    // can still turn split play on.
    int split = 0;
    DALManager::Get().GetInt(kSplitPlayValue, split);
    return split != 0 || Sim::GetUserMode() == Sim::USER_SPLIT_SCREEN;
}

InputDevice* PortDevice(int port) { return GetIOModule()->GetDevice(port); }

eControllerType PortControllerKind(int port, InputDevice* device)
{
    // Ports 8 to 11 are answered before the device is touched. For lower ports the device must not
    // be null, which CheckUnplugged tests first.
    if (port >= kFirstGameCubePort) return eFE_CC_GAMECUBE;
    return FEControllerTypeFromMask(device->GetControllerTypeMask(), device->IsWheelStyleActive());
}

// Seconds of real time since a timer was set.
float SecondsSince(const Timer& start)
{
    Timer elapsed;
    elapsed.mOSTime = TimeManager::RealTimer.mOSTime - start.mOSTime;
    return elapsed.GetSeconds();
}
}  // namespace

cFEngJoyInput::cFEngJoyInput()
{
    for (int port = 0; port < kMaxJoyPorts; ++port) {
        // mFEActionQueue already holds its default from the class definition when this body runs.
        // The queues belong to this object and are deleted in the destructor.
        mActionQ[port] = new (kMemCategory_FE, "cFEngJoyInput::ActionQueue", 0) ActionQueue(port, mFEActionQueue, "FEng", false);
        if (mActionQ[port] != nullptr) mActionQ[port]->Enable(true);
    }
}

cFEngJoyInput::~cFEngJoyInput()
{
    // The loop variable is a reference, so the array slot itself becomes null and not a copy of
    // it.
    for (ActionQueue*& queue : mActionQ) {
        delete queue;
        queue = nullptr;
    }
}

void cFEngJoyInput::FlushActions()
{
    // Queued actions and held states go together. If only the queues were flushed, a dropped
    // release would leave its button held in GetJoyPadMask.
    for (ActionQueue* queue : mActionQ)
        if (queue != nullptr) queue->Flush();
    for (cMapJoyEventToFEPad& row : MapJoyEventToFEPad)
        for (int& state : row.State) state = 0;
}

void cFEngJoyInput::JoyEnable(int port, bool flush)
{
    if (port < 0 || port > JOYSTICK_PORT_ALL) return;
    for (int p = 0; p < kMaxJoyPorts; ++p) {
        // A queue that is already enabled is skipped whole, so flush takes effect only on a queue
        // that this call switches on.
        if ((port != JOYSTICK_PORT_ALL && p != port) || mActionQ[p] == nullptr || mActionQ[p]->IsEnabled()) continue;
        mActionQ[p]->Enable(true);
        if (flush) mActionQ[p]->Flush();
    }
}

void cFEngJoyInput::JoyDisable(int port, bool flush)
{
    if (port < 0 || port > JOYSTICK_PORT_ALL) return;
    for (int p = 0; p < kMaxJoyPorts; ++p) {
        // Unlike JoyEnable, this does not skip a queue already in the wanted state, so a disabled
        // queue is still flushed on request.
        if ((port != JOYSTICK_PORT_ALL && p != port) || mActionQ[p] == nullptr) continue;
        mActionQ[p]->Enable(false);
        if (flush) mActionQ[p]->Flush();
    }
}

bool cFEngJoyInput::IsJoyEnabled(int port) const
{
    // Asking for all ports is strict: one missing or disabled queue makes the answer false.
    if (port == JOYSTICK_PORT_ALL) {
        for (const ActionQueue* queue : mActionQ)
            if (queue == nullptr || !queue->IsEnabled()) return false;
        return true;
    }
    return IsPort(port) && mActionQ[port] != nullptr && mActionQ[port]->IsEnabled();
}

bool cFEngJoyInput::IsJoyPluggedIn(int port) const
{
    bAssertMsg(port != JOYSTICK_PORT_ALL, "port!=JOYSTICK_PORT_ALL");
    return IsPort(port) && mActionQ[port] != nullptr && mActionQ[port]->IsConnected();
}

bool cFEngJoyInput::IsAnyJoyPluggedIn() const
{
    for (int port = 0; port < kMaxJoyPorts; ++port)
        if (IsJoyPluggedIn(port)) return true;
    return false;
}

void cFEngJoyInput::SetRequiredJoy(int port, bool required)
{
    // No port is an accepted request that does nothing, so it leaves before the assertion.
    if (port == JOYSTICK_PORT_NONE) return;
    bAssertMsg(port <= JOYSTICK_PORT_ALL, "port <= JOYSTICK_PORT_ALL");
    if (port < 0 || port > JOYSTICK_PORT_ALL) return;
    for (int p = 0; p < kMaxJoyPorts; ++p)
        if ((port == JOYSTICK_PORT_ALL || p == port) && mActionQ[p] != nullptr) mActionQ[p]->mRequired = required;
}

bool cFEngJoyInput::IsRequiredJoy(int port) const
{
    return IsPort(port) && mActionQ[port] != nullptr && mActionQ[port]->mRequired && mActionQ[port]->GetPort() >= 0;
}

void cFEngJoyInput::WantControllerError(int port)
{
    if (port == JOYSTICK_PORT_NONE) return;
    const GameFlowState flow = TheGameFlowManager.GetState();
    // Requests made in these two states are dropped before the flag or the timer is touched.
    if (flow == GAMEFLOW_STATE_UNLOADING_FRONTEND || flow == GAMEFLOW_STATE_EXIT_DEMO_DISC) return;
    bAssertMsg(IsPort(port), "port >= 0 && port < kMaxJoyPorts");
    if (!IsPort(port)) return;
    // Only the first request of a run stamps the timer. CheckUnplugged repeats the request on each
    // pass while the fault lasts, and stamping again would keep the elapsed time from reaching the
    // limit. ClearControllerError drops the flag, so the next fault starts a fresh wait.
    if (!bWantControllerError[port]) mContErrorTimerDelay[port] = TimeManager::RealTimer;
    bWantControllerError[port] = true;
}

void cFEngJoyInput::ClearControllerError(int port)
{
    if (port == JOYSTICK_PORT_NONE) return;
    if (port == JOYSTICK_PORT_ALL) {
        for (bool& want : bWantControllerError) want = false;
        return;
    }
    bAssertMsg(IsPort(port), "port >= 0 && port < kMaxJoyPorts");
    if (IsPort(port)) bWantControllerError[port] = false;
}

bool cFEngJoyInput::IsAllowingControllerError() const
{
    if (gShutdownInProgress) return false;
    // Each registered object has a veto; with an empty table the error is allowed.
    for (IUnplugErrorAllowable* allowable : IUnplugErrorAllowable::_mTable)
        if (!allowable->IsUnplugMessageAllowed()) return false;
    return true;
}

unsigned long cFEngJoyInput::GetJoyPadMask(unsigned char port) const
{
    if (port >= kMaxJoyPorts) return 0;
    unsigned long mask = 0;
    for (const cMapJoyEventToFEPad& row : MapJoyEventToFEPad)
        if (row.State[port] != 0) mask |= row.FEPadValue;
    return mask;
}

void cFEngJoyInput::HandleJoy()
{
    for (int port = 0; port < kMaxJoyPorts; ++port) {
        ActionQueue* queue = mActionQ[port];
        if (queue == nullptr) continue;
        while (ActionData* action = queue->GetAction()) {
            // The action is handled while it is still at the head of the queue, and popped
            // afterwards so that the loop moves on.
            HandleAction(port, *action);
            queue->PopAction();
        }
    }
}

void cFEngJoyInput::HandleAction(int port, const ActionData& action)
{
    // This goes by the action's slot and comes before the connection test below. In split play a
    // controller plugged in for one player also enables the other's queue: with players on ports 0
    // and 1, slot 1 enables port 0, then port 1. Outside split play p1 is -1, which IsPort
    // rejects. Flush is false, so actions still waiting in the queues are kept.
    if (action.id == ACTION_PLUGGED) {
        FEManager* fe = FEManager::mInstance;
        const int p0 = fe != nullptr ? fe->GetPlayersJoystickPort(0) : -1;
        const int p1 = fe != nullptr && IsSplitPlay() ? fe->GetPlayersJoystickPort(1) : -1;
        if (action.slot == p0 && IsPort(p1)) JoyEnable(p1, false);
        if (action.slot == p1 && IsPort(p0)) JoyEnable(p0, false);
        JoyEnable(action.slot, false);
        return;
    }
    // With the controller gone, its button releases may not arrive, so everything held on the port
    // is let go and the action is dropped.
    if (!mActionQ[port]->IsConnected()) {
        for (cMapJoyEventToFEPad& row : MapJoyEventToFEPad) row.State[port] = 0;
        return;
    }
    for (cMapJoyEventToFEPad& row : MapJoyEventToFEPad) {
        if (row.Event != action.id) continue;
        // Rounds to the nearest whole number, so an analogue value counts as held from one half:
        // 0.5 gives 1, 0.4 gives 0.
        row.State[port] = static_cast<int>(action.data + 0.5f);
        break;
    }
    // This button also feeds a flag on the manager, true only at exactly 1.0. While the keyboard
    // input is capturing, the flag keeps its old value.
    if (action.id == FRONTENDACTION_BUTTON3 && !FEKeyboardInput::GetInterface()->IsCapturing() && FEManager::mInstance != nullptr)
        FEManager::mInstance->mQxTraxFirstButton = action.data == 1.0f;
}

void cFEngJoyInput::CheckUnplugged()
{
    if (SkipFESplitScreen) return;
    FEManager* fe = FEManager::mInstance;
    if (fe == nullptr) return;
    for (int player = 0; player < FEManager::kNumPlayers; ++player) {
        int port = fe->GetPlayersJoystickPort(player);
        // A player bound to all ports has no single port to watch, so in the front end the last
        // used one stands in. If there is none, the port stays at all ports and the branch below
        // stops the watch.
        if (port == JOYSTICK_PORT_ALL && TheGameFlowManager.GetState() == GAMEFLOW_STATE_IN_FRONTEND) {
            const int last = fe->GetLastUsedFeJoyport();
            if (last >= 0) port = last;
        }
        if (port < 0) continue;
        // While a player's error is already being dealt with, no port is required and waiting
        // errors are dropped, so a second one cannot build up behind the first.
        if (port == JOYSTICK_PORT_ALL || fe->mCurrErroringPlayer != -1) {
            SetRequiredJoy(port, false);
            ClearControllerError(port);
            continue;
        }
        if (!IsPort(port)) continue;
        SetRequiredJoy(port, true);
        // A controller is lost only once it was there, and only one that is
        // there has a kind. Without this a run that never had a controller
        // (headless, on the virtual clock) would stop in the pause below.
        const bool plugged = IsJoyPluggedIn(port);
        mSeenController[port] = mSeenController[port] || plugged;
        InputDevice* device = PortDevice(port);
        // The kind is judged only on a connected port, and the null test must come before
        // PortControllerKind uses the device. A controller put back with the expected kind before
        // the delay runs out clears the error unseen.
        const bool wrongKind =
            plugged && device != nullptr && PortControllerKind(port, device) != fe->GetPlayerControllerConfig(port);
        if ((!plugged && mSeenController[port]) || wrongKind)
            WantControllerError(port);
        else
            ClearControllerError(port);
    }
    // Flags and timers were brought up to date above even when the screen is not allowed, so an
    // overdue error is raised on the first pass that allows it.
    if (!IsAllowingControllerError()) return;
    for (int port = 0; port < kMaxJoyPorts; ++port) {
        // The wait must be longer than 0.45 seconds, not equal to it. The lowest overdue port is
        // raised and the others wait for a later call.
        if (!bWantControllerError[port] || SecondsSince(mContErrorTimerDelay[port]) <= kUnpluggedSeconds) continue;
        RaiseControllerError(port);
        return;
    }
}

void cFEngJoyInput::RaiseControllerError(int port)
{
    IOModule* io = GetIOModule();
    // Done before the early returns and the pause, so that no controller keeps vibrating through
    // them.
    for (int p = 0; p < kMaxJoyPorts; ++p)
        if (InputDevice* device = io->GetDevice(p)) device->StopVibration();
    cFEng* feng = cFEng::mInstance;
    if (feng == nullptr || feng->IsPackageInControl(kUnpluggedPackage)) return;
    // The pause comes once, before the screen is pushed; a screen already up
    // that lost the ports gets them back without stalling the loop again.
    if (!feng->IsPackagePushed(kUnpluggedPackage)) OSSleepTicks(OSMillisecondsToTicks(200));
    // Asked again because shutdown, the power button or a veto may have come up during the pause.
    if (PowerButtonPressed != 0 || !IsAllowingControllerError()) return;
    // From here CheckUnplugged takes its clearing branch for the players' ports until this is -1
    // again. That caller has already checked that the manager exists.
    FEManager::mInstance->mCurrErroringPlayer = FEManager::mInstance->GetJoystickPortsPlayer(port);
    if (!feng->IsPackagePushed(kUnpluggedPackage)) {
        feng->PushErrorPackage(kUnpluggedPackage, JOYSTICK_PORT_ALL, port);
        mLastDisconnectedPort = port;
    } else if (FEPackage* package = feng->FindPackage(kUnpluggedPackage)) {
        package->Controllers = kAllControllers;
    }
}
