// Tests of the debug keyboard: registration, key release handling, mode
// keys, messages (bounded), the binding list and its scrolling.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "devlink/ScreenPrintf.h"
#include "support/ScreenPrintfLines.h"
#include "host/input/InputHost.h"
#include "main/GameFlowManager.h"
#include "main/MainServicesRegistration.h"
#include "platform/input/KeyboardManager.h"

namespace {

using KM = KeyboardManager;

int gCalls = 0;
// Starts at -1, so a delivered parameter can be told from no call.
int gParam = -1;
// The comma operator counts the call first, then returns the state that the message shows as On;
// CountOff gives Off.
bool CountOn() { return ++gCalls, true; }
bool CountOff() { return ++gCalls, false; }
bool TakeParam(int p) { return gParam = p, true; }

// The manager's state is static and outlives a test, so it is put back by hand before each one.
struct DebugKeyboard : ::testing::Test {
    void SetUp() override
    {
        RegisterMainServices();  // the keyboard asks the game flow where it is
        InputHostReset();
        // Zero counts drop the bindings an earlier test registered, in every mode.
        for (KM::sMap& m : KM::mMaps) {
            m.NormalMap.mCount = 0;
            m.SpecialMap.mCount = 0;
        }
        // Cleared so that the flag a test sees comes from the Initialize call below.
        KM::mIsInitialized = false;
        KM::mCurrentKeyboardMode = KM::eKeyboardMode_Normal;
        KM::mCurrentEventCode = 0;
        KM::mNeedToDisplayMapping = false;
        KM::mDisplayTimer = 0.0f;
        KM::mMessage[0] = '\0';
        KM::totalIncY = 0;
        KM::mNbEventInMode = 0;
        gCalls = 0;
        gParam = -1;
        TheGameFlowManager.SetState(GAMEFLOW_STATE_IN_FRONTEND);
        // Attaching and enabling must come before Initialize, which does not start a disabled
        // keyboard.
        InputHostSetKeyboard(0, true);
        KM::SetDebugKeyboardEnabled(true);
        KM::Initialize();
        // Drops lines printed so far, so that line counts begin at zero.
        ClearScreenPrintf();
    }
    void TearDown() override
    {
        KM::SetDebugKeyboardEnabled(false);
        InputHostReset();
    }

    // Sends press and release, because keys act on the release. Mode keys and Return take effect
    // within this call; a bound function waits for the next Update.
    static void Release(u8 hid)
    {
        InputHostInjectKey(0, hid, KBD_KM_DOWN);
        InputHostInjectKey(0, hid, KBD_KM_NULL);
    }
    // A missing line gives a fixed text, so a short listing fails the comparison instead of being
    // read past its end.
    static std::string Line(int i)
    {
        return i < ShownScreenLineCount() ? ShownScreenLineAt(i).text : "<none>";
    }
};

TEST_F(DebugKeyboard, StartsAndFollowsTheLocks)
{
    EXPECT_TRUE(KM::mIsInitialized);
    EXPECT_EQ(KBDHostGetLeds(0), 1);  // attach: num lock on
    Release(KM::eKey_CapsLock);        // caps toggles on press; LEDs follow on release
    // Bit 0 is num lock and bit 1 caps lock: 1 becomes 3 with caps on, then 2 once num lock goes
    // off.
    EXPECT_EQ(KBDHostGetLeds(0), 3);
    Release(KM::eKey_Numlock);
    EXPECT_EQ(KBDHostGetLeds(0), 2);
}

TEST_F(DebugKeyboard, FunctionKeysSwitchModes)
{
    // A non-zero scroll offset shows that switching modes resets it.
    KM::totalIncY = 60;
    Release(KM::eKey_F3);
    EXPECT_EQ(KM::mCurrentKeyboardMode, KM::eKeyboardMode_System);
    EXPECT_STREQ(KM::mMessage, "Switch to System Mode");
    EXPECT_FLOAT_EQ(KM::mDisplayTimer, 2000.0f);
    EXPECT_EQ(KM::totalIncY, 0);
    // The switch consumes the key, leaving no event for Update to dispatch.
    EXPECT_EQ(KM::mCurrentEventCode, 0);

    KM::Update(500.0f);
    ASSERT_EQ(ShownScreenLineCount(), 1);
    EXPECT_EQ(ShownScreenLineAt(0).x, -350);
    EXPECT_EQ(ShownScreenLineAt(0).y, 200);
    EXPECT_EQ(Line(0), "Switch to System Mode\n");
    EXPECT_FLOAT_EQ(KM::mDisplayTimer, 1500.0f);
    ClearScreenPrintf();
    // This update still prints the line while taking the timer from 1500 to 0; the next prints
    // nothing, so the count stays 1.
    KM::Update(1500.0f);
    KM::Update(16.0f);  // the message is gone
    EXPECT_EQ(ShownScreenLineCount(), 1);

    const char* expected[] = {"Switch to Normal Mode", "Switch to Rendering Mode", "Switch to System Mode",
                              "Switch to Gameplay Mode", "Switch to Cops Mode", "Switch to Gameplay2",
                              "Switch to CTK Mode", "Switch to Audio Mode"};
    // Keys and modes run in the same order: F1 + 2 is F3, which selects mode 2, System.
    for (int m = 0; m < 8; ++m) {
        Release(static_cast<u8>(KM::eKey_F1 + m));
        EXPECT_EQ(KM::mCurrentKeyboardMode, m);
        EXPECT_STREQ(KM::mMessage, expected[m]);
    }
    Release(KM::eKey_F9);  // not a mode key: an ordinary key
    EXPECT_EQ(KM::mCurrentKeyboardMode, KM::eKeyboardMode_Audio);
    EXPECT_EQ(KM::mCurrentEventCode, KM::eKey_F9);
}

TEST_F(DebugKeyboard, RegistrationKeepsTheFirstAndRefusesRestrictedKeys)
{
    const auto R = KM::eKeyboardMode_Rendering;
    EXPECT_TRUE(KM::AddFunction(KM::eKey_D, "Dump Preset", CountOn, R));
    // A key holds one binding per mode, whichever form registers it, so D is refused twice here
    // but is still free in Normal.
    EXPECT_FALSE(KM::AddFunction(KM::eKey_D, "Other", CountOff, R));
    EXPECT_FALSE(KM::AddFunctionWith1Param(KM::eKey_D, "Other", TakeParam, 3, R));
    EXPECT_TRUE(KM::AddFunction(KM::eKey_D, "In normal mode", CountOff, KM::eKeyboardMode_Normal));
    for (int f = KM::eKey_F1; f <= KM::eKey_F5; ++f) {
        EXPECT_FALSE(KM::AddFunction(static_cast<KM::eKey>(f), "F", CountOn, R));
        EXPECT_TRUE(KM::IsRestrictedKey(static_cast<KM::eKey>(f)));
    }
    EXPECT_TRUE(KM::AddFunction(KM::eKey_F7, "Never reached", CountOn, R));
    EXPECT_TRUE(KM::IsEventSet(KM::eKey_F7, R));
    EXPECT_FALSE(KM::IsEventSet(KM::eKey_F7, KM::eKeyboardMode_CTK));
    EXPECT_FALSE(KM::IsSpecialEventSet(KM::eSpecialKey_LShift, R));

    // F2 selects Rendering, so D runs that mode's CountOn and not the CountOff bound in Normal.
    Release(KM::eKey_F2);
    Release(KM::eKey_D);
    KM::Update(16.0f);
    EXPECT_EQ(gCalls, 1);
    EXPECT_STREQ(KM::mMessage, "Dump Preset - State : On  -  Key : D \n");

    Release(KM::eKey_F7);  // still the CTK mode key
    KM::Update(16.0f);
    EXPECT_EQ(KM::mCurrentKeyboardMode, KM::eKeyboardMode_CTK);
    EXPECT_EQ(gCalls, 1);

    // The 2 given at registration is what the callback receives.
    EXPECT_TRUE(KM::AddFunctionWith1Param(KM::eKey_2, "Selected Racer 2", TakeParam, 2, KM::eKeyboardMode_CTK));
    Release(KM::eKey_2);
    KM::Update(16.0f);
    EXPECT_EQ(gParam, 2);
    EXPECT_STREQ(KM::mMessage, "Selected Racer 2 - State : On  -  Key : 2 \n");
}

TEST_F(DebugKeyboard, UnboundKeysShowNoAction)
{
    // A key without a binding still produces a message, and Update clears its event.
    Release(KM::eKey_K);
    KM::Update(16.0f);
    EXPECT_STREQ(KM::mMessage, "No Action on this key yet - State : Off  -  Key : K \n");
    EXPECT_EQ(KM::mCurrentEventCode, 0);

    Release(225);  // left shift
    EXPECT_EQ(KM::mCurrentEventCode, 225);
    KM::Update(16.0f);
    EXPECT_STREQ(KM::mMessage, "No Action on this key yet - State : Off  -  Key : LShift  \n");
    // Special keys are the closed range 224 to 231; the codes on either side are refused.
    EXPECT_TRUE(KM::IsSpecialKey(224));
    EXPECT_TRUE(KM::IsSpecialKey(231));
    EXPECT_FALSE(KM::IsSpecialKey(223));
    EXPECT_FALSE(KM::IsSpecialKey(232));
}

TEST_F(DebugKeyboard, OnlyReleasesOfKnownKeysAct)
{
    KM::AddFunction(KM::eKey_B, "Charge boost for players", CountOn, KM::eKeyboardMode_Normal);
    // Press and repeats leave no event, so holding a key runs its function once, on release.
    InputHostInjectKey(0, KM::eKey_B, KBD_KM_DOWN);
    InputHostInjectKey(0, KM::eKey_B, KBD_KM_REPEAT);
    InputHostInjectKey(0, KM::eKey_B, KBD_KM_REPEAT);
    KM::Update(16.0f);
    EXPECT_EQ(gCalls, 0);
    EXPECT_EQ(KM::mCurrentEventCode, 0);
    InputHostInjectKey(0, KM::eKey_B, KBD_KM_NULL);
    KM::Update(16.0f);
    EXPECT_EQ(gCalls, 1);

    // 223 and 232 lie directly beside the special key range.
    for (u8 code : {u8(99), u8(100), u8(150), u8(223), u8(232), u8(255)}) {
        Release(code);
        EXPECT_EQ(KM::mCurrentEventCode, 0) << int(code);
    }
    Release(KM::eKey_Keypad0);
    EXPECT_EQ(KM::mCurrentEventCode, KM::eKey_Keypad0);

    // Outside the front end and races, and while disabled, keys do nothing.
    KM::mCurrentEventCode = 0;
    // The game state blocks mode keys as well as ordinary ones, so F3 leaves the mode at Normal.
    TheGameFlowManager.SetState(GAMEFLOW_STATE_LOADING_TRACK);
    Release(KM::eKey_F3);
    Release(KM::eKey_B);
    EXPECT_EQ(KM::mCurrentKeyboardMode, KM::eKeyboardMode_Normal);
    EXPECT_EQ(KM::mCurrentEventCode, 0);
    // Racing allows keys, so the missing event below is due to the disabled flag alone.
    TheGameFlowManager.SetState(GAMEFLOW_STATE_RACING);
    KM::SetDebugKeyboardEnabled(false);
    Release(KM::eKey_B);
    EXPECT_EQ(KM::mCurrentEventCode, 0);
    // An event set by hand survives an Update while disabled and is dispatched by the first one
    // after enabling, taking the count from 1 to 2.
    KM::mCurrentEventCode = KM::eKey_B;
    KM::Update(16.0f);
    EXPECT_EQ(gCalls, 1);
    KM::SetDebugKeyboardEnabled(true);
    KM::Update(16.0f);
    EXPECT_EQ(gCalls, 2);
}

TEST_F(DebugKeyboard, DisabledKeyboardDoesNotStart)
{
    // SetUp has already started the manager, so without this the flag would still be true.
    KM::mIsInitialized = false;
    KM::SetDebugKeyboardEnabled(false);
    KM::Initialize();
    EXPECT_FALSE(KM::mIsInitialized);
}

TEST_F(DebugKeyboard, StartRetriesABusyUsbOpen)
{
    KM::mIsInitialized = false;
    // Initialize has to get past the busy opens within a single call, as nothing calls it again.
    InputHostSetHidOpenBusy(3);
    KM::Initialize();
    EXPECT_TRUE(KM::mIsInitialized);
}

TEST_F(DebugKeyboard, ListingShowsBindingsAndScrollsOnlyWhenLong)
{
    const auto N = KM::eKeyboardMode_Normal;
    // R is registered first but listed last, which tells key order from registration order.
    KM::AddFunction(KM::eKey_R, "Disable/Enable Rubber Banding", CountOn, N);
    KM::AddFunction(KM::eKey_I, "Disable/Enable Surface Info", CountOn, N);
    KM::AddFunction(KM::eKey_K, "Kay", CountOff, N);

    // Return toggles the listing: this release opens it and a later one closes it.
    Release(KM::eKey_Return);
    EXPECT_TRUE(KM::mNeedToDisplayMapping);
    KM::Update(16.0f);
    ASSERT_EQ(ShownScreenLineCount(), 4);
    EXPECT_EQ(Line(0), "Display Key Mapping for Mode : NORMAL");
    EXPECT_EQ(ShownScreenLineAt(0).x, -300);
    EXPECT_EQ(ShownScreenLineAt(0).y, -220);
    EXPECT_EQ(Line(1), "I = Disable/Enable Surface Info");  // ascending key order
    // The first row is 25 below the title, -220 + 25 = -195, and each further row 20 lower.
    EXPECT_EQ(ShownScreenLineAt(1).y, -195);
    EXPECT_EQ(Line(2), "K = Kay");
    EXPECT_EQ(ShownScreenLineAt(2).y, -175);
    EXPECT_EQ(Line(3), "R = Disable/Enable Rubber Banding");
    EXPECT_EQ(KM::mNbEventInMode, 3);

    // Short list: Up is an ordinary key; K pressed meanwhile waits.
    Release(KM::eKey_Up);
    EXPECT_EQ(KM::totalIncY, 0);
    EXPECT_EQ(KM::mCurrentEventCode, KM::eKey_Up);
    // With the listing open, Update dispatches nothing. Only one event code is held, so K replaces
    // Up and stays pending.
    Release(KM::eKey_K);
    KM::Update(16.0f);
    EXPECT_EQ(gCalls, 0);
    EXPECT_EQ(KM::mCurrentEventCode, KM::eKey_K);
    // Set by hand, since a short list does not scroll; closing the listing must reset it.
    KM::totalIncY = 40;
    Release(KM::eKey_Return);
    EXPECT_FALSE(KM::mNeedToDisplayMapping);
    EXPECT_EQ(KM::totalIncY, 0);
    // The listing is closed, so the waiting K now runs.
    KM::Update(16.0f);
    EXPECT_EQ(gCalls, 1);
    EXPECT_STREQ(KM::mMessage, "Kay - State : Off  -  Key : K \n");

    // Long list: Up and Down scroll.
    for (int k = KM::eKey_1; k <= KM::eKey_Keypad0 && KM::mMaps[N].NormalMap.Size() < 25; ++k) {
        // Refused keys, such as those already bound, do not add to the size, so the loop counts
        // bindings and stops at 25.
        KM::AddFunction(static_cast<KM::eKey>(k), "x", CountOn, N);
    }
    Release(KM::eKey_Return);
    KM::Update(16.0f);
    EXPECT_EQ(KM::mNbEventInMode, 25);
    KM::mCurrentEventCode = 0;
    Release(KM::eKey_Up);
    // Each release moves the offset by 20: Up gives 20, then two Downs give -20.
    EXPECT_EQ(KM::totalIncY, 20);
    Release(KM::eKey_Down);
    Release(KM::eKey_Down);
    EXPECT_EQ(KM::totalIncY, -20);
    EXPECT_EQ(KM::mCurrentEventCode, 0);
    ClearScreenPrintf();
    KM::Update(16.0f);
    // Scrolled by -20, the first row would land at -215, just 5 below the title's -220, so it goes
    // 20 above it, to -240. The second moves from -175 to -195.
    EXPECT_EQ(ShownScreenLineAt(1).y, -240);  // offset 5: the row above the title
    EXPECT_EQ(ShownScreenLineAt(2).y, -195);
    Release(KM::eKey_F2);  // modes switch while listing; the listing stays
    EXPECT_TRUE(KM::mNeedToDisplayMapping);
    EXPECT_EQ(KM::totalIncY, 0);
}

TEST_F(DebugKeyboard, LongDescriptionsAreCutToTheMessageBuffer)
{
    // Static storage keeps the text alive after the test body, should the binding still point to
    // it.
    static std::string longText(400, 'd');
    KM::AddFunction(KM::eKey_L, longText.c_str(), CountOn, KM::eKeyboardMode_Normal);
    Release(KM::eKey_L);
    KM::Update(16.0f);
    // One byte is left for the terminator. The description alone fills the rest, so the state and
    // key text is cut off entirely.
    EXPECT_EQ(std::strlen(KM::mMessage), sizeof(KM::mMessage) - 1);
    EXPECT_EQ(std::string(KM::mMessage), longText.substr(0, sizeof(KM::mMessage) - 1));

    // A direct SetMessage call keeps to the same bound.
    KM::SetMessage(longText.c_str());
    EXPECT_EQ(std::strlen(KM::mMessage), sizeof(KM::mMessage) - 1);
}

}  // namespace
