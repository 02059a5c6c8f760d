// The "Input" and "DPD" script objects: required ports, moving a player to
// another port, clearing the ports for controller detection, counting the
// controllers, and the pointers' records, icons and scales.
#include <gtest/gtest.h>

#include <cstring>
#include <optional>
#include <string>

#include "frontend/FEngJoyInput.h"
#include "frontend/flows/FEFytMainStateManager.h"
#include "menus/cmdtranslators/DPDCmdTranslator.h"
#include "menus/cmdtranslators/InputCmdTranslator.h"
#include "platform/input/ActionQueue.h"
#include "support/FytIntegrationScope.h"
#include "support/ScopedFEProfiles.h"
#include "support/ScopedFEng.h"

namespace InputCmdTests {

using I = InputCmdTranslator;
using D = DPDCmdTranslator;

FytValue* Int(int v) { return FytValueFactory::CreateInteger(v); }
FytValue* Bool(bool b) { return FytValueFactory::CreateBoolean(b); }

// The members are built in the order they are declared and destroyed in reverse, so the profiles
// and the FEng scope are there before the "input" scope and the state manager, and outlast them.
// The constructor's body runs after all of them and makes joy the global instance.
struct InputCmdTranslatorTest : ::testing::Test {
    InputCmdTranslatorTest() : mSavedJoy(cFEngJoyInput::mInstance) { cFEngJoyInput::mInstance = &joy; }
    // Runs before the members are destroyed, so the global pointer is off joy before joy goes.
    ~InputCmdTranslatorTest() override { cFEngJoyInput::mInstance = mSavedJoy; }
    static std::string Input(const char* method, FytValue* a, FytValue* b)
    {
        return FytProbe("invoke2", FytText("Input"), FytText(method), a, b);
    }
    // Counts the flags in the queues themselves, so the result does not depend on the translator
    // under test.
    int RequiredPorts() const
    {
        int n = 0;
        for (ActionQueue* q : joy.mActionQ) n += q->mRequired ? 1 : 0;
        return n;
    }
    // A reference to the live pointer record: tests both prepare it and see the effect of a call
    // through it. The index is not checked.
    FEMouse& Pointer(int i) { return feng.mFeng->mFEng->Mouse[i]; }

    cFEngJoyInput joy;
    cFEngJoyInput* mSavedJoy;
    ScopedFEProfiles fe;
    ScopedFEng feng;
    FytIntegrationScope ui{"input"};
    FEFytMainStateManager flow{nullptr, 0};
};

TEST_F(InputCmdTranslatorTest, RequiringPlayerMinusOneTakesEveryPort)
{
    Input("SetControllerRequired", Int(-1), Bool(true));
    // One queue for each port, 0 to 11.
    EXPECT_EQ(RequiredPorts(), 12);
    EXPECT_TRUE(joy.IsJoyEnabled(JOYSTICK_PORT_ALL));
    Input("SetControllerRequired", Int(-1), Bool(false));
    EXPECT_EQ(RequiredPorts(), 0);
    EXPECT_FALSE(joy.IsJoyEnabled(5));

    // Player 1 sits at port 5, so the call must go from the player to the port: the flag belongs
    // on queue 5, not on queue 1.
    fe.mFE.SetPlayersJoystickPort(1, 5);
    Input("SetControllerRequired", Int(1), Bool(true));
    EXPECT_EQ(RequiredPorts(), 1);
    EXPECT_TRUE(joy.mActionQ[5]->mRequired);
    EXPECT_TRUE(joy.IsJoyEnabled(5));
    Input("SetControllerRequired", Int(3), Bool(true));  // a player without a port
    // Still the one from player 1: without a port there is no queue to mark.
    EXPECT_EQ(RequiredPorts(), 1);
}

TEST_F(InputCmdTranslatorTest, APlayerTakesItsRequiredFlagToTheNewPort)
{
    fe.mFE.SetPlayersJoystickPort(0, 4);
    joy.SetRequiredJoy(4, true);
    // The flag of port 4 is copied to port 6, not moved, so both are required afterwards.
    Input("SetControllerPort", Int(0), Int(6));
    EXPECT_EQ(FytProbe("invoke1", FytText("Input"), FytText("GetControllerPort"), Int(0)), "6");
    EXPECT_TRUE(joy.IsRequiredJoy(6));
    EXPECT_TRUE(joy.IsRequiredJoy(4)) << "the old port keeps its own flag";

    fe.mFE.SetPlayersJoystickPort(1, 7);
    // The opposite case: port 7 is not required and port 8 is, so the copy has to write false over
    // true.
    joy.SetRequiredJoy(8, true);
    Input("SetControllerPort", Int(1), Int(8));
    EXPECT_FALSE(joy.IsRequiredJoy(8)) << "a port not required before makes the new one not required";

    // The player stays at 8, the port from the call before.
    Input("SetControllerPort", Int(1), Int(40));
    EXPECT_EQ(fe.mFE.GetPlayersJoystickPort(1), 8) << "a port that does not exist is refused";
    EXPECT_EQ(FytProbe("invoke1", FytText("Input"), FytText("GetControllerPort"), Int(9)), "-1");
}

TEST_F(InputCmdTranslatorTest, ClearingThePortsWorksInDetectionModeOnly)
{
    for (int p = 0; p < 4; ++p) {
        // Players 0 to 3 get ports 4 to 7, so player 2 holds port 6 in the checks below.
        fe.mFE.SetPlayersJoystickPort(p, static_cast<signed char>(4 + p));
        Pointer(p).bHasInteraction = true;
    }
    FytProbe("invoke0", FytText("Input"), FytText("ClearAllPlayerControllerPort"));
    EXPECT_EQ(fe.mFE.GetPlayersJoystickPort(2), 6) << "not detecting: nothing changes";
    EXPECT_TRUE(Pointer(2).bHasInteraction);
    EXPECT_FALSE(flow.mAreAllPlayerHaveNoPort);

    // The same clearing call is repeated after this, so the mode is the only difference between
    // the two outcomes.
    FytProbe("invoke1", FytText("Input"), FytText("SetDetectionMode"), Bool(true));
    EXPECT_TRUE(flow.mIsInDetectionMode);
    FytProbe("invoke0", FytText("Input"), FytText("ClearAllPlayerControllerPort"));
    for (int p = 0; p < 4; ++p) {
        EXPECT_EQ(fe.mFE.GetPlayersJoystickPort(p), -1) << p;
        EXPECT_FALSE(Pointer(p).bHasInteraction) << p;
    }
    EXPECT_TRUE(flow.mAreAllPlayerHaveNoPort);
}

TEST_F(InputCmdTranslatorTest, PortZeroIsNeverCountedAsAConnectedController)
{
    const auto count = [] { return FytProbe("invoke0", FytText("Input"), FytText("GetNumOfConnectedController")); };
    // Port 0 is marked as connected and the count must still be 0.
    joy.mActionQ[0]->mConnected = true;
    EXPECT_EQ(count(), "0");
    joy.mActionQ[4]->mConnected = true;
    joy.mActionQ[11]->mConnected = true;
    EXPECT_EQ(count(), "2");
    // Port 9 is required but not plugged in, port 4 is both and port 11 is only plugged in: that
    // makes 3, not 4.
    joy.SetRequiredJoy(9, true);
    joy.SetRequiredJoy(4, true);
    EXPECT_EQ(count(), "3") << "required or plugged in, counted once";
    joy.SetRequiredJoy(0, true);
    EXPECT_EQ(count(), "3");
}

TEST_F(InputCmdTranslatorTest, ThePointerScaleRunsFromPointSixToOnePointSix)
{
    // The default need not lie midway between 0.6 and 1.6, so each side is scaled by itself: 0 to
    // 1 runs from d to 1.6 and 0 to -1 from d to 0.6. An input of 0.5 therefore gives the middle
    // of d and 1.6.
    const float d = FEMouse::GetDefaultScale();
    const struct {
        float in;
        float scale;
    } cases[] = {{1.0f, 1.6f}, {-1.0f, 0.6f}, {0.0f, d}, {0.5f, (d + 1.6f) / 2}, {-0.5f, (d + 0.6f) / 2}};
    for (const auto& c : cases) {
        FytProbe("invoke2", FytText("DPD"), FytText("SetWiiCursorScale"), Int(2), FytValueFactory::CreateFloat(c.in));
        EXPECT_FLOAT_EQ(Pointer(2).fScale, c.scale) << c.in;
    }
    // Out of range: refused, the scale kept.
    for (float bad : {1.5f, -1.01f}) {
        FytProbe("invoke2", FytText("DPD"), FytText("SetWiiCursorScale"), Int(2), FytValueFactory::CreateFloat(bad));
        // The value left by the last good case, -0.5. Reordering the table above would change what
        // is expected here.
        EXPECT_FLOAT_EQ(Pointer(2).fScale, (d + 0.6f) / 2) << bad;
    }
    // The pointers are 0 to 3; 4 and -1 lie just outside.
    EXPECT_EQ(FytProbe("invoke2", FytText("DPD"), FytText("SetWiiCursorScale"), Int(4), Int(0)), "undefined");
    EXPECT_EQ(FytProbe("invoke1", FytText("DPD"), FytText("GetWiiDPDObject"), Int(-1)), "undefined");
}

TEST_F(InputCmdTranslatorTest, TheIconNoneClearsTheIconAndResetsTheScale)
{
    // Moved off the default first, so that the reset can be seen. Setting a real icon such as
    // ARROW resets the scale as well, not only "none".
    Pointer(1).SetScale(1.4f);
    FytProbe("invoke2", FytText("DPD"), FytText("SetWiiCursorIcon"), Int(1), FytText("ARROW"));
    EXPECT_STREQ(Pointer(1).sIcon, "ARROW");
    EXPECT_FLOAT_EQ(Pointer(1).fScale, FEMouse::GetDefaultScale());
    Pointer(1).SetScale(1.4f);
    FytProbe("invoke2", FytText("DPD"), FytText("SetWiiCursorIcon"), Int(1), FytText("none"));
    // "none" is a command here and is not stored as an icon name.
    EXPECT_STREQ(Pointer(1).sIcon, "");
    EXPECT_FLOAT_EQ(Pointer(1).fScale, FEMouse::GetDefaultScale());
}

TEST_F(InputCmdTranslatorTest, TheDPDObjectCopiesThePointerRecord)
{
    FEMouse& p = Pointer(3);
    p.XPos = 120;
    p.YPos = 45;
    p.Roll = -7;
    // 1.25 has an exact binary form, so its text with six decimals can be compared as a string.
    p.DistanceFromScreen = 1.25f;
    p.bIsPosValid = true;
    p.bIsConnected = true;
    FytValue* remote = Int(3);
    EXPECT_EQ(FytProbe("read1", FytText("DPD"), FytText("GetWiiDPDObject"), remote, FytText("roll")), "-7");
    EXPECT_EQ(FytProbe("read1", FytText("DPD"), FytText("GetWiiDPDObject"), remote, FytText("dist")), "1.250000");
    EXPECT_EQ(FytProbe("read1", FytText("DPD"), FytText("GetWiiDPDObject"), remote, FytText("isValid")), "true");
    // The Input object reports the connection set on pointer 3 above, while pointer 0 was left
    // alone.
    EXPECT_EQ(FytProbe("read0", FytText("Input"), FytText("GetControllerActiveState"), FytText("controllerId3")), "true");
    EXPECT_EQ(FytProbe("read0", FytText("Input"), FytText("GetControllerActiveState"), FytText("controllerId0")), "false");

    FytProbe("invoke2", FytText("DPD"), FytText("SetWiiCursorEnabled"), Int(3), Bool(false));
    EXPECT_FALSE(p.bIsEnabled);
    // Set to true first, so that the false checked afterwards must come from the call.
    p.bHasInteraction = true;
    FytProbe("invoke2", FytText("DPD"), FytText("SetWiiCursorInteraction"), Int(3), Bool(false));
    EXPECT_FALSE(p.bHasInteraction);
}

}  // namespace InputCmdTests
