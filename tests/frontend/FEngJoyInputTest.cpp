// Controller input for packaged screens: pad masks from the front-end
// actions, and the unplugged-controller screen.
#include <gtest/gtest.h>

#include "database/DALPauseStates.h"
#include "frontend/FEManager.h"
#include "frontend/FEngJoyInput.h"
#include "frontend/cFEng.h"
#include "host/os/OSTime.h"
#include "main/GameFlowManager.h"
#include "main/TimeManager.h"
#include "platform/InputTestDevice.h"
#include "platform/input/ActionQueue.h"
#include "platform/input/IOModule.h"
#include "platform/input/IUnplugErrorAllowable.h"
#include "support/ScopedFEProfiles.h"
#include "support/ScopedFEng.h"

namespace {

// The port that carries the test device. The mask tests use other ports, through Act, which needs
// no device.
constexpr int kPort = 0;

struct JoyFixture : ::testing::Test {
    JoyFixture()
    {
        // Code that reaches the input through the global instance must see this fixture's joy, so
        // the old pointer is kept and put back in the destructor.
        mSavedJoy = cFEngJoyInput::mInstance;
        cFEngJoyInput::mInstance = &joy;
        DALPauseStates::mPauseRequest = 0;
        TimeManager::RealTimer = Timer(1.0f);
        IOModule* io = GetIOModule();
        mSavedDevice = io->fDevices[kPort];
        mSavedCount = io->fNumDevices;
        io->fDevices[kPort] = &mDevice;
        // Raises the device count just enough to include kPort and never lowers it. The old count
        // is restored at the end.
        if (io->fNumDevices <= kPort) io->fNumDevices = kPort + 1;
        // Comes after the device is in place and drops actions left from before, so each test
        // starts with nothing pressed.
        joy.FlushActions();
    }
    ~JoyFixture() override
    {
        // The globals still point at joy and mDevice, and this body runs before those members are
        // destroyed. Every pointer has to be put back here.
        joy.FlushActions();
        GetIOModule()->fDevices[kPort] = mSavedDevice;
        GetIOModule()->fNumDevices = mSavedCount;
        cFEngJoyInput::mInstance = mSavedJoy;
        DALPauseStates::mPauseRequest = 0;
        TimeManager::RealTimer = Timer(0);
        // One test moves the game into the front end. A fresh manager keeps that state from
        // reaching later tests.
        TheGameFlowManager = GameFlowManager();
    }
    void Act(int port, ActionID id, float value, bool connected = true)
    {
        ActionData action;
        action.id = id;
        action.slot = port;
        action.data = value;
        // Set before HandleJoy runs, because a queue marked as not connected releases the port's
        // buttons whatever the action says.
        joy.mActionQ[port]->mConnected = connected;
        joy.mActionQ[port]->fQueue.enqueue(action);
        joy.HandleJoy();
    }
    // Player 0 plays on kPort with a remote recorded as `kind`, plugged in or not.
    void PlayerOn(eControllerType kind, bool plugged)
    {
        fe.mFE.SetPlayersJoystickPort(0, kPort);
        fe.mFE.mControllerConfig[kPort] = kind;
        // Changes only the connected flag. The kind of remote is compared with what mDevice
        // reports when CheckAt runs.
        joy.mActionQ[kPort]->mConnected = plugged;
    }
    // CheckUnplugged at a real time (seconds), on the virtual clock as the
    // game's frame loop runs it, after the retrace that moved the clock to
    // the frame; answers the milliseconds it slept.
    s64 CheckAt(float seconds)
    {
        TimeManager::RealTimer = Timer(seconds);
        // On the virtual clock time moves only when it is told to or when code sleeps. The
        // difference around CheckUnplugged is then exactly the time slept, free of the machine's
        // speed.
        OSHostUseVirtualClock(true, OSSecondsToTicks(10));
        OSHostAdvanceClock(OSSecondsToTicks(1) / 60);
        const OSTime start = OSGetTime();
        joy.CheckUnplugged();
        const s64 slept = OSTicksToMilliseconds(OSGetTime() - start);
        // Switched off before returning, so the rest of the test and later tests run on the normal
        // clock.
        OSHostUseVirtualClock(false);
        return slept;
    }
    bool UnpluggedShown() { return feng->IsPackagePushed("ControllerUnplugged.fng"); }

    ScopedFEng feng{"ControllerUnplugged.fng"};
    ScopedFEProfiles fe;
    cFEngJoyInput joy;
    cFEngJoyInput* mSavedJoy;
    InputTestDevice mDevice{kPort};
    InputDevice* mSavedDevice;
    int mSavedCount;
};

TEST_F(JoyFixture, PadButtonsFollowTheirActionsOnTheirOwnPort)
{
    // Port 2 gets its bit, and its neighbours 1 and 3 stay at 0, so an index off by one would
    // show.
    Act(2, FRONTENDACTION_ACCEPT, 1.0f);
    EXPECT_EQ(joy.GetJoyPadMask(2), 0x10u);
    EXPECT_EQ(joy.GetJoyPadMask(1), 0u);
    EXPECT_EQ(joy.GetJoyPadMask(3), 0u);
    Act(2, FRONTENDACTION_ACCEPT, 0.0f);
    EXPECT_EQ(joy.GetJoyPadMask(2), 0u);

    // Both Cancel rows drive the Back bit; each keeps its own state.
    Act(2, FRONTENDACTION_CANCEL, 1.0f);
    Act(2, FRONTENDACTION_CANCEL_ALT, 1.0f);
    // One of the two Cancel actions is let go while the other is still held, so 0x20 stays. A
    // single shared state would drop the bit here.
    Act(2, FRONTENDACTION_CANCEL, 0.0f);
    EXPECT_EQ(joy.GetJoyPadMask(2), 0x20u);
    Act(2, FRONTENDACTION_CANCEL_ALT, 0.0f);
    EXPECT_EQ(joy.GetJoyPadMask(2), 0u);

    struct Case {
        ActionID id;
        unsigned long bit;
    };
    // FRONTENDACTION_RUP is accepted but drives no button bit, hence the 0. Each press is released
    // again because the check compares the whole mask.
    for (const Case c : {Case{FRONTENDACTION_UP, 0x1}, Case{FRONTENDACTION_START, 0x40}, Case{FRONTENDACTION_BUTTON5, 0x4000},
                         Case{FRONTENDACTION_LTRIGGER, 0x80}, Case{FRONTENDACTION_RUP, 0}}) {
        Act(5, c.id, 1.0f);
        EXPECT_EQ(joy.GetJoyPadMask(5), c.bit) << c.id;
        Act(5, c.id, 0.0f);
    }
    Act(5, FRONTENDACTION_RIGHT, 1.0f);
    // The action is only a release of Down, but the port is marked as lost, so Right is dropped as
    // well.
    Act(5, FRONTENDACTION_DOWN, 0.0f, false);
    EXPECT_EQ(joy.GetJoyPadMask(5), 0u) << "a lost controller lets go of every button";
    // Port 200 is outside the table and reads as no buttons.
    EXPECT_EQ(joy.GetJoyPadMask(200), 0u);
}

TEST_F(JoyFixture, TheMusicPlayerButtonIsSetByButton3AtFullPressOnly)
{
    Act(1, FRONTENDACTION_BUTTON3, 1.0f);
    EXPECT_TRUE(fe.mFE.mQxTraxFirstButton);
    // 0.6 rounds to 1, so the mask keeps the button. The music flag needs the full value of 1 and
    // is cleared, so the two can disagree about the same press.
    Act(1, FRONTENDACTION_BUTTON3, 0.6f);
    EXPECT_FALSE(fe.mFE.mQxTraxFirstButton);
    EXPECT_EQ(joy.GetJoyPadMask(1), 0x1000u) << "rounded: still held";
}

TEST_F(JoyFixture, ALostControllerRaisesTheScreenAfterMoreThanAFewTenthsOfASecond)
{
    PlayerOn(eFE_CC_RIZORIRERA_WIIMOTE, false);
    // A port that has never been seen connected raises no error. The remote has to be seen once,
    // as at 0.6, before its absence counts as a loss.
    CheckAt(0.5f);
    EXPECT_FALSE(joy.bWantControllerError[kPort]) << "never there: not lost";
    PlayerOn(eFE_CC_RIZORIRERA_WIIMOTE, true);
    CheckAt(0.6f);
    PlayerOn(eFE_CC_RIZORIRERA_WIIMOTE, false);
    CheckAt(1.0f);
    EXPECT_TRUE(joy.bWantControllerError[kPort]);
    EXPECT_TRUE(joy.IsRequiredJoy(kPort));
    // The loss was noticed at 1.0. After 0.4 seconds nothing happens yet, and after 0.5 the screen
    // comes up.
    EXPECT_EQ(CheckAt(1.4f), 0);
    EXPECT_FALSE(UnpluggedShown());
    // The 200 milliseconds are slept inside CheckUnplugged, in the one call that raises the
    // screen.
    EXPECT_EQ(CheckAt(1.5f), 200) << "the frame that raises the screen pauses once";
    ASSERT_TRUE(UnpluggedShown());
    EXPECT_TRUE(DALPauseStates::IsPaused()) << "the error screen pauses the game";
    EXPECT_EQ(joy.mLastDisconnectedPort, kPort);
    EXPECT_EQ(fe.mFE.mCurrErroringPlayer, 0);
    EXPECT_EQ(CheckAt(1.6f), 0) << "and the frames after it do not";
    EXPECT_FALSE(joy.bWantControllerError[kPort]) << "an error already shown: the ports are left alone";
    feng->PopErrorPackage();
}

TEST_F(JoyFixture, ARemoteWithoutItsNunchukIsTheWrongKind)
{
    PlayerOn(eFE_CC_RIZORIRERA_NUNCHUCK, true);
    // The remote is connected, but the player's recorded kind has a nunchuk and the device does
    // not. The first check notes the error, and the second, half a second later, shows it.
    CheckAt(1.0f);
    EXPECT_EQ(CheckAt(1.5f), 200);
    EXPECT_TRUE(UnpluggedShown());
    // The two results are added, so a sleep in either call would make the sum differ from 0.
    EXPECT_EQ(CheckAt(1.6f) + CheckAt(2.5f), 0) << "the changed remote pauses the loop once, not every frame";
    // The screen up but without the ports (a race's screens took them) is
    // handed them again each time, and the loop is not paused for it.
    FEPackage* screen = feng->FindPackage("ControllerUnplugged.fng");
    ASSERT_NE(screen, nullptr);
    for (float at : {3.0f, 4.0f, 5.0f}) {
        // Takes the ports and the erring player away by hand, as if another screen had claimed
        // them.
        screen->Controllers = 0;
        fe.mFE.mCurrErroringPlayer = -1;
        // The same two steps half a second apart as when the screen was first raised: the first
        // call notes the error and the second acts on it.
        CheckAt(at - 0.5f);
        EXPECT_EQ(CheckAt(at), 0) << at;
        // 0xFFF has twelve bits set, one for each port from 0 to 11.
        EXPECT_EQ(screen->Controllers, 0xFFFu) << at;
    }
    feng->PopErrorPackage();
}

TEST_F(JoyFixture, TheRightRemotePluggedInRaisesNothing)
{
    PlayerOn(eFE_CC_RIZORIRERA_WIIMOTE, true);
    // The error is asked for by hand. The next check finds the recorded remote in place and
    // withdraws the request, so no screen follows a second later.
    joy.WantControllerError(kPort);
    CheckAt(1.0f);
    EXPECT_FALSE(joy.bWantControllerError[kPort]);
    CheckAt(2.0f);
    EXPECT_FALSE(UnpluggedShown());
}

TEST_F(JoyFixture, ACinematicThatRefusesTheMessageHoldsItBackUntilItAllowsIt)
{
    // The object is not passed to joy. That it exists is enough for the check to find and ask it.
    struct Cinematic : IUnplugErrorAllowable {
        bool allowed = false;
        bool IsUnplugMessageAllowed() override { return allowed; }
    } cinematic;
    PlayerOn(eFE_CC_RIZORIRERA_WIIMOTE, true);
    CheckAt(0.5f);
    PlayerOn(eFE_CC_RIZORIRERA_WIIMOTE, false);
    CheckAt(1.0f);
    // A full second after the loss, well past the usual delay, so it is the refusal alone that
    // holds the screen back.
    CheckAt(2.0f);
    EXPECT_FALSE(UnpluggedShown());
    EXPECT_TRUE(joy.bWantControllerError[kPort]) << "still pending";
    cinematic.allowed = true;
    // The wait has already run out, so the screen comes up at the first check after permission,
    // without a new delay.
    CheckAt(2.1f);
    EXPECT_TRUE(UnpluggedShown());
    feng->PopErrorPackage();
}

TEST_F(JoyFixture, InTheFrontEndAPlayerOnAllPortsIsWatchedOnTheLastPortUsed)
{
    fe.mFE.SetPlayersJoystickPort(0, JOYSTICK_PORT_ALL);
    fe.mFE.mCurrControllingPlayer = 0;
    fe.mFE.SetLastUsedFeJoyport(kPort);
    // The device has no nunchuk, so kPort would be in error if it were watched. Whether it is
    // depends on the game flow state set further down.
    fe.mFE.mControllerConfig[kPort] = eFE_CC_RIZORIRERA_NUNCHUCK;
    joy.mActionQ[kPort]->mConnected = true;
    CheckAt(1.0f);
    EXPECT_FALSE(joy.bWantControllerError[kPort]) << "outside the front end all ports are not watched";
    TheGameFlowManager.CurrentGameFlowState = GAMEFLOW_STATE_IN_FRONTEND;
    // The same time and the same pad as before. Only the flow state has changed, so that is what
    // makes the difference.
    CheckAt(1.0f);
    EXPECT_TRUE(joy.bWantControllerError[kPort]);
}

TEST_F(JoyFixture, PortsOutsideTheTableAreIgnoredWhereAllowed)
{
    // Each of these four calls must return without touching the table, since JOYSTICK_PORT_NONE is
    // no valid index into it.
    joy.SetRequiredJoy(JOYSTICK_PORT_NONE, true);
    joy.ClearControllerError(JOYSTICK_PORT_NONE);
    joy.WantControllerError(JOYSTICK_PORT_NONE);
    joy.JoyEnable(JOYSTICK_PORT_NONE, true);
    EXPECT_FALSE(joy.IsRequiredJoy(JOYSTICK_PORT_ALL));
    // Here JOYSTICK_PORT_ALL stands for the whole table: disabling it also disables port 3, and
    // enabling it again makes the question about all ports true.
    joy.JoyDisable(JOYSTICK_PORT_ALL, true);
    EXPECT_FALSE(joy.IsJoyEnabled(JOYSTICK_PORT_ALL));
    EXPECT_FALSE(joy.IsJoyEnabled(3));
    joy.JoyEnable(JOYSTICK_PORT_ALL, false);
    EXPECT_TRUE(joy.IsJoyEnabled(JOYSTICK_PORT_ALL));
    joy.SetRequiredJoy(JOYSTICK_PORT_ALL, true);
    // Port 11 is the last in the table, so this shows that setting all ports reaches its end.
    EXPECT_TRUE(joy.IsRequiredJoy(11));
}

}  // namespace
