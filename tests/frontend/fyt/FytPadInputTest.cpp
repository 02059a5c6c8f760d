// The pad side of the vector UI's controller bridge: each player's pad
// buttons as presses and releases of the runtime's gamepad of that player.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "frontend/FEngJoyInput.h"
#include "frontend/fyt/FytInputIntegration.h"
#include "support/FytTargetDouble.h"
#include "support/ScopedFEProfiles.h"

namespace {

using Lines = std::vector<std::string>;

// A test changes state that outlives it, namely the joypad instance pointer and the State cells of
// the global button map, so the constructor and destructor both clear the pads and the pointer is
// put back at the end.
struct FytPadFixture : ::testing::Test {
    FytPadFixture() : mSavedJoy(cFEngJoyInput::mInstance)
    {
        cFEngJoyInput::mInstance = &joy;
        // Port -1 means no pad, so a test hears just the ports it assigns itself.
        for (int p = 0; p < FEManager::kNumPlayers; ++p) fe.mFE.mPlayerJoyports[p] = -1;
        ClearPads();
    }
    ~FytPadFixture() override
    {
        ClearPads();
        cFEngJoyInput::mInstance = mSavedJoy;
    }
    // The front-end buttons of `mask` held on the port, none else.
    static void Hold(int port, unsigned long mask)
    {
        // Each row is rewritten, so a later Hold on a port replaces the earlier one; to keep a
        // button down its bit must be passed again, as in 0x10 | 0x200.
        for (cMapJoyEventToFEPad& row : MapJoyEventToFEPad) row.State[port] = (row.FEPadValue & mask) != 0 ? 1 : 0;
    }
    static void ClearPads()
    {
        for (int port = 0; port < cFEngJoyInput::kMaxJoyPorts; ++port) Hold(port, 0);
    }
    Lines Frame()
    {
        // Emptied first, so the result holds the lines of one Update. What was down before is
        // remembered by input, not here.
        target.inputs.clear();
        input.Update(&target);
        return target.inputs;
    }

    ScopedFEProfiles fe;
    cFEngJoyInput joy;
    cFEngJoyInput* mSavedJoy;
    RecordingFytTarget target;
    FytInputIntegration input;
};

TEST_F(FytPadFixture, APressGoesToTheGamepadOfThePlayerNotOfThePort)
{
    fe.mFE.mPlayerJoyports[2] = 5;
    Hold(5, 0x10);  // FE button 4
    EXPECT_EQ(Frame(), (Lines{"2 302 pressed"})) << "PadA on gamepad 2";
    EXPECT_EQ(Frame(), Lines{}) << "held: no second press";
    Hold(5, 0x10 | 0x200);  // and FE button 9
    EXPECT_EQ(Frame(), (Lines{"2 0 pressed"})) << "button 9 is the pointer's button";
    Hold(5, 0);
    // Button 4 (302) comes before button 9 (0), so the order follows the button number and not the
    // input code.
    EXPECT_EQ(Frame(), (Lines{"2 302 released", "2 0 released"})) << "in button order";
    Hold(6, 0x10);
    EXPECT_EQ(Frame(), Lines{}) << "a port no player has";
}

TEST_F(FytPadFixture, APlayerOnEveryPortHearsEachPad)
{
    // Port 12 stands for all ports here: pads 3 and 7 both reach player 1, and their equal presses
    // are not merged into one line.
    fe.mFE.mPlayerJoyports[1] = 12;
    Hold(3, 0x1);
    Hold(7, 0x1);
    EXPECT_EQ(Frame(), (Lines{"1 14 pressed", "1 14 pressed"})) << "Up from two pads";
}

TEST_F(FytPadFixture, AfterAResetButtonsAlreadyDownAreHeldNotPressed)
{
    fe.mFE.mPlayerJoyports[0] = 0;
    Hold(0, 0x20);
    // The button goes down before Reset with no Frame between them; otherwise 0x20, which is
    // button 5, would be reported as "0 303 pressed".
    input.Reset();
    EXPECT_EQ(Frame(), Lines{});
    Hold(0, 0);
    EXPECT_EQ(Frame(), (Lines{"0 303 released"})) << "the release still counts";
}

TEST(FytPadMap, EveryFrontEndButtonHasItsRuntimeInput)
{
    // The index is the front-end button number, the bit position in the pad mask. Seven buttons
    // share the pointer's button.
    const FytInputType expected[kFytToJoyIndexMapSize] = {
        FytInputType_Up,           FytInputType_Down,         FytInputType_Left,         FytInputType_Right,
        FytInputType_PadA,         FytInputType_PadB,         FytInputType_PadStart,     FytInputType_Escape,
        FytInputType_PadZTrigger,  FytInputType_MouseButton0, FytInputType_PadBack,      FytInputType_MouseButton0,
        FytInputType_MouseButton0, FytInputType_PadL,         FytInputType_PadR,         FytInputType_MouseButton0,
        FytInputType_MouseButton0, FytInputType_MouseButton0, FytInputType_MouseButton0,
    };
    for (unsigned int b = 0; b < kFytToJoyIndexMapSize; ++b) EXPECT_EQ(GetFytIndexFromFEIndex(b), expected[b]) << b;
    EXPECT_EQ(expected[4], 302);
    // 19 is the first index past the table. The 0 it gives equals the pointer button's code, so a
    // caller can't tell the two apart by the result.
    EXPECT_EQ(GetFytIndexFromFEIndex(19), 0) << "not in the map";
    EXPECT_EQ(GetFytIndexFromFEIndex(31), 0);
}

}  // namespace
