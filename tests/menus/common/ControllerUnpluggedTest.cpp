// The controller-unplugged error screen: who may answer it, how a player
// takes a free controller or his own back, the wait before a controller that
// came back shows as changed, and the pad ports' dots.
#include "menus/common/FrontendScreenFixture.h"

#include <cstdio>

#include "frontend/FEManager.h"
#include "frontend/FEngJoyInput.h"
#include "frontend/feng/FEPackage.h"
#include "menus/common/ControllerUnplugged.h"
#include "platform/InputTestDevice.h"
#include "platform/input/IOModule.h"
#include "sound/SoundPause.h"

namespace {

// Opens the ControllerUnplugged screen over twelve emptied input ports and plays the part of the
// game by sending it messages: error ticks, and accept releases carrying the port as a bit. The
// results are read from the player's port in FEManager, the package's controller mask, the sound
// pause and the labels on the screen. A test plugs its devices and sets the ports of other players
// first, then calls Raise, so the screen finds them in place when it opens. Ticks sent by hand let
// the reconnect wait be counted exactly.
constexpr unsigned long kErrorTick = 0xD0678849u;
// Key of the title for a missing controller, looked up in the tests so that they don't repeat its
// wording.
constexpr unsigned long kMissingTitle = 0xB98FCE15u;

struct UnpluggedTest : fetest::FrontendScreenTest {
    UnpluggedTest()
    {
        mSavedJoy = cFEngJoyInput::mInstance;
        cFEngJoyInput::mInstance = &joy;
        IOModule* io = GetIOModule();
        mSavedCount = io->fNumDevices;
        for (int p = 0; p < 12; ++p) {
            mSaved[p] = io->fDevices[p];
            // Empty ports keep devices left from elsewhere out of the tests; each test plugs in
            // the ones it needs.
            io->fDevices[p] = nullptr;
        }
        io->fNumDevices = 12;
        // No player holds a port until a test says so, otherwise a port meant to be free could
        // count as taken.
        for (int p = 0; p < 4; ++p) fe.mFE.SetPlayersJoystickPort(p, -1);
    }
    ~UnpluggedTest() override
    {
        IOModule* io = GetIOModule();
        for (int p = 0; p < 12; ++p) io->fDevices[p] = mSaved[p];
        io->fNumDevices = mSavedCount;
        // The global points at a member of this fixture, so it must be put back before that member
        // is destroyed.
        cFEngJoyInput::mInstance = mSavedJoy;
    }
    // Player `player` lost the controller on `port`; the screen watches it.
    ControllerUnplugged* Raise(int player, int port)
    {
        fe.mFE.SetPlayersJoystickPort(player, static_cast<signed char>(port));
        // Ports 0 to 7 are given a remote. For the pad ports 8 to 11 the test sets the kind itself
        // before calling.
        if (port >= 0 && port < 8) fe.mFE.mControllerConfig[port] = eFE_CC_RIZORIRERA_WIIMOTE;
        fe.mFE.mCurrErroringPlayer = player;
        return PushFrontend<ControllerUnplugged>("ControllerUnplugged", port, true);
    }
    // The port holds a pointer, so a test can change `connected` afterwards and the screen sees it
    // on its next tick.
    void Plug(int port, InputTestDevice& device) { GetIOModule()->fDevices[port] = &device; }
    // The sender is one bit of a mask: port 4 is sent as 1 << 4, which is 16.
    void Release(ControllerUnplugged* screen, int fromPort)
    {
        screen->NotificationMessage(FEHash("PAD_ACCEPT_RELEASED"), nullptr, 1ul << fromPort, 0);
    }
    bool Up() { return feng->IsPackagePushed("ControllerUnplugged.fng"); }
    std::string Title() const { return Text(0xB6A9CFB7u); }

    cFEngJoyInput joy;
    cFEngJoyInput* mSavedJoy;
    InputDevice* mSaved[12];
    int mSavedCount;
    // Starts out disconnected on port 1; tests flip its flag to play a return or a loss.
    InputTestDevice missing{1, false};
};

TEST_F(UnpluggedTest, TheScreenNamesThePlayerAndTheMissingController)
{
    Plug(1, missing);
    ControllerUnplugged* screen = Raise(1, 1);
    ASSERT_NE(screen, nullptr);
    EXPECT_EQ(screen->port, 1);
    EXPECT_FALSE(screen->mWasConnected);
    // -1 means that no reconnect wait is running; 0 or more would be a countdown.
    EXPECT_EQ(screen->mWaitTicks, -1);
    EXPECT_TRUE(zyl::Audio::SoundPause::Instance().IsPaused(ePAUSE_ERROR));
    // Players and ports count from 0 in the code and from 1 on the screen, so player 1 on port 1
    // reads as "Player 2" and "port 2".
    EXPECT_EQ(Text("WII_PLAYER_TEXT"), "Player 2");
    EXPECT_EQ(Title(), GetLocalizedString(kMissingTitle));
    EXPECT_EQ(Text("MAIN_STRING_GROUP"), "Reconnect the remote in port 2, or press a button on a free controller.");
    EXPECT_EQ(Texture("WII_PLAYER_CONTROLLER"), bStringHash("CTRL_WIIMOTE"));
    EXPECT_TRUE(ScriptIs("WII_PLAYER_CUBE", "PLAYER_1"));
    EXPECT_EQ(Texture("WII_PLAYER_CUBE_BACK"), bStringHashUpper("WiiPlayerCubeBack"));
    for (int tick = 0; tick < 3; ++tick) feng->mFEng->Update(16, 0);
    EXPECT_TRUE(Package()->bInputEnabled) << "the screen turns its input on, or no press reaches it";
}

TEST_F(UnpluggedTest, PadPortsShowTheirDotsAndHideTheCube)
{
    // The dots follow port % 4 + 1: port 8 gives 1 and port 11 gives 4.
    for (int port = 8; port <= 11; ++port) {
        InputTestDevice pad{port, false};
        Plug(port, pad);
        fe.mFE.mControllerConfig[port] = eFE_CC_GAMECUBE;
        ASSERT_NE(Raise(0, port), nullptr);
        EXPECT_EQ(Texture("WII_PLAYER_CUBE_BACK"), FE::String::HashString("GC_DOTS_%d", port % 4 + 1)) << port;
        EXPECT_TRUE(ScriptIs("WII_PLAYER_CUBE", "HIDE")) << port;
        EXPECT_EQ(Texture("WII_PLAYER_CONTROLLER"), bStringHash("CTRL_GC"));
        EXPECT_EQ(Text("MAIN_STRING_GROUP"), "Reconnect the pad in port " + std::to_string(port % 4 + 1) +
                                                 ", or press a button on a free controller.");
        // The screen must be gone before the next round raises it again for another port.
        feng->PopErrorPackage();
        feng.Frame();
    }
}

TEST_F(UnpluggedTest, OnlyTheWatchedPortAndFreeControllersMayAnswer)
{
    struct Case {
        int watched;
        unsigned long port0;
    };
    for (const Case c : {Case{3, 0u}, Case{0, 1u}}) {
        // Marks port 5 as in use and the other eleven as free.
        for (int p = 0; p < 12; ++p) joy.SetRequiredJoy(p, p == 5);
        ASSERT_NE(Raise(0, c.watched), nullptr);
        // Bit n of the mask lets port n answer. With port 3 watched, bits 3 and 7 are set while
        // bits 0 and 5 are clear.
        const unsigned long mask = Package()->Controllers;
        EXPECT_EQ(mask & 1u, c.port0) << "port 0 answers only when watched, free or not";
        EXPECT_NE(mask & (1u << c.watched), 0u);
        EXPECT_EQ(mask & (1u << 5), c.watched == 5 ? 1u << 5 : 0u) << "a port in use does not";
        EXPECT_NE(mask & (1u << 7), 0u) << "a free port does";
        feng->PopErrorPackage();
        feng.Frame();
    }
}

TEST_F(UnpluggedTest, AFreeControllerTakesThePlayerOverAndASecondPressOnItCloses)
{
    // Player 0 gets port 2 before the screen opens, so that a press from there comes from a
    // controller already taken.
    fe.mFE.SetPlayersJoystickPort(0, 2);
    ControllerUnplugged* screen = Raise(1, 1);
    ASSERT_NE(screen, nullptr);

    Release(screen, 2);
    EXPECT_TRUE(Up()) << "player 0 holds port 2";
    EXPECT_EQ(fe.mFE.GetPlayersJoystickPort(1), 1);

    // Nobody holds port 4, so player 1 moves there from port 1 and the screen now watches 4.
    Release(screen, 4);
    EXPECT_TRUE(Up()) << "the screen stays for a second press";
    EXPECT_EQ(screen->port, 4);
    EXPECT_EQ(fe.mFE.GetPlayersJoystickPort(1), 4);
    EXPECT_EQ(fe.mFE.GetLastInputPort(), 4);

    // The same press now comes from the player's own port, so it closes the screen where the first
    // one only moved him.
    Release(screen, 4);
    feng.Frame();
    EXPECT_FALSE(Up());
    // Closing also clears the player in error and ends the sound pause that opening the screen
    // began.
    EXPECT_EQ(fe.mFE.mCurrErroringPlayer, -1);
    EXPECT_FALSE(zyl::Audio::SoundPause::Instance().IsPaused(ePAUSE_ERROR));
}

TEST_F(UnpluggedTest, TheMissingControllerBackClosesAtOnce)
{
    // Connected before the screen opens, so there is no change to notice and no wait to sit out.
    InputTestDevice back{1, true};
    Plug(1, back);
    ControllerUnplugged* screen = Raise(0, 1);
    ASSERT_NE(screen, nullptr);
    Release(screen, 1);
    feng.Frame();
    EXPECT_FALSE(Up());
    EXPECT_EQ(fe.mFE.GetPlayersJoystickPort(0), 1);
}

TEST_F(UnpluggedTest, AControllerBackShowsAsChangedOnlyAfterTheWaitWhileALossShowsAtOnce)
{
    Plug(1, missing);
    ControllerUnplugged* screen = Raise(0, 1);
    ASSERT_NE(screen, nullptr);
    // Kept for comparison, since the title has to stay the same through the whole wait.
    const std::string missingTitle = Title();

    missing.connected = true;
    // The first tick after the return only notices it and starts the wait at its full length.
    screen->NotificationMessage(kErrorTick, nullptr, 0, 0);
    EXPECT_EQ(screen->mWaitTicks, ControllerUnplugged::kReconnectWaitTicks);
    Release(screen, 1);
    EXPECT_TRUE(Up()) << "presses wait too";
    // Uses up the whole wait and still changes nothing; the tick after the loop does. Counting the
    // tick that noticed the return, the change shows on tick kReconnectWaitTicks + 2.
    for (int i = 0; i < ControllerUnplugged::kReconnectWaitTicks; ++i) screen->NotificationMessage(kErrorTick, nullptr, 0, 0);
    EXPECT_EQ(Title(), missingTitle) << "still waiting";
    screen->NotificationMessage(kErrorTick, nullptr, 0, 0);
    // The tick re-reads the kind of controller that came back.
    const char* const suffix[] = {"WIIMOTE", "WIIWHEEL", "NUNCHUK", "CLASSIC", "WHEEL", "NGC"};
    // The controller's kind is the index into the table, so the suffixes must stand in the order
    // of the eControllerType values.
    const char* kind = suffix[fe.mFE.mControllerConfig[1]];
    EXPECT_EQ(Title(), GetLocalizedString(FE::String::HashString("CTRL_CHANGED_TITLE_%s", kind)));
    char body[128];
    // The text takes the port as shown to the player: port 1 is filled in as 2.
    std::snprintf(body, sizeof(body), GetLocalizedString(FE::String::HashString("CTRL_CHANGED_%s", kind)), 2);
    EXPECT_EQ(Text("MAIN_STRING_GROUP"), body);
    EXPECT_EQ(screen->mWaitTicks, -1);
    EXPECT_TRUE(screen->mWasConnected);

    // Back, then pulled again before the wait is out.
    missing.connected = false;
    // A single tick is enough for a loss; only a return has to wait.
    screen->NotificationMessage(kErrorTick, nullptr, 0, 0);
    EXPECT_EQ(Title(), missingTitle);
    missing.connected = true;
    // Five ticks into the second return the controller goes again, and the next tick must show the
    // missing title without finishing the wait.
    for (int i = 0; i < 5; ++i) screen->NotificationMessage(kErrorTick, nullptr, 0, 0);
    missing.connected = false;
    screen->NotificationMessage(kErrorTick, nullptr, 0, 0);
    EXPECT_EQ(Title(), missingTitle);
}

}  // namespace
