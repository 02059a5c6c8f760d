// The gamepad plug-in's buttons: injected presses written into the input
// block, presses read back against typed ranges, hold lengths and the tool's
// press and release messages.
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "LinkTestSupport.h"
#include "devlink/link/GamePadPlugin.h"
#include "host/so/SO.h"

namespace {

using namespace Mosk;

unsigned int sNow = 0;
unsigned int Now() { return sNow; }

struct Clock {
    Clock()
    {
        sNow = 1000;
        Mosk::Util::sHostClock = Now;
        Mosk::Util::GetSessionTime();
    }
    ~Clock() { Mosk::Util::sHostClock = nullptr; }
};

TEST(GamePadButton, AHoldOfZeroWritesOnceAndIsNotSeenDown)
{
    Clock clock;
    float block[2] = {};
    GamePadButton button("Button 1");
    ASSERT_EQ(button.AddButtonValue(false, Gamepad::kFloat, 0.0f, 1.0f, block, &block[1]), 0);
    button.PressButtonPressured(BUTTONVALUE::FromFloat(0.5f), 0);
    EXPECT_FALSE(button.UpdateButton(block));
    EXPECT_EQ(block[1], 1.0f) << "a plain value takes the top of its second range";
    EXPECT_FALSE(button.mWasButtonPressed) << "its own check still sees the value read before the press";
    block[1] = 0.0f;
    button.UpdateButton(block);
    EXPECT_EQ(block[1], 0.0f) << "written on the next update only";
    EXPECT_FALSE(button.mWasButtonPressed);
}

TEST(GamePadButton, AHeldPressStaysDownForItsLengthThenReportsTheRelease)
{
    Clock clock;
    float block[1] = {};
    GamePadButton button("Button R2");
    button.AddButtonValue(true, Gamepad::kFloat, 0.0f, 1.0f, block, &block[0]);
    button.PressButtonPressured(BUTTONVALUE::FromFloat(0.75f), 500);
    sNow = 1010;
    for (; sNow < 1500; sNow += 100) {
        block[0] = 0.0f;
        EXPECT_FALSE(button.UpdateButton(block)) << sNow;
        EXPECT_TRUE(button.mWasButtonPressed) << sNow;
        EXPECT_EQ(block[0], 0.75f) << "an analog value takes the tool's value";
    }
    sNow = 1500;
    block[0] = 0.0f;
    EXPECT_TRUE(button.UpdateButton(block));
    EXPECT_FALSE(button.mWasButtonPressed);
    EXPECT_EQ(block[0], 0.75f) << "written once more on the update that ends the press";
    EXPECT_EQ(button.mButtonHoldLength, 490u) << "measured from the first down update";
    block[0] = 0.0f;
    EXPECT_FALSE(button.UpdateButton(block));
    EXPECT_EQ(block[0], 0.0f);
}

// A value read from its cell against its ranges, by type.
TEST(GamePadButton, TypedValuesArePressedOutsideTheirRanges)
{
    struct Case {
        const char* what;
        int type;
        float r1min, r1max, r2min, r2max;
        float cell;  // as float cells; the integer types get `raw` instead
        unsigned int raw;
        bool pressed;
    };
    const Case cases[] = {
        {"float [0,1] [0,1] at 0", Gamepad::kFloat, 0, 1, 0, 1, 0.0f, 0, false},
        {"float [0,1] [0,1] at 0.01", Gamepad::kFloat, 0, 1, 0, 1, 0.01f, 0, true},
        {"float [0,1] [0,1] at -0.3", Gamepad::kFloat, 0, 1, 0, 1, -0.3f, 0, true},
        {"float stick at -0.6", Gamepad::kFloat, -1, -0.5f, 0.5f, 1, -0.6f, 0, true},
        {"float stick at 0.6", Gamepad::kFloat, -1, -0.5f, 0.5f, 1, 0.6f, 0, true},
        {"float stick at 0", Gamepad::kFloat, -1, -0.5f, 0.5f, 1, 0.0f, 0, false},
        {"float stick at -0.5", Gamepad::kFloat, -1, -0.5f, 0.5f, 1, -0.5f, 0, false},
        {"never", Gamepad::kNever, 0, 1, 0, 1, 1.0f, 0, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        float block[1] = {c.cell};
        GamePadButton button("b");
        button.AddButtonValue(false, c.type, c.r1min, c.r1max, c.r2min, c.r2max, block, block);
        button.UpdateButton(block);
        EXPECT_EQ(button.mWasButtonPressed, c.pressed);
    }
}

TEST(GamePadButton, IntegerCellsKeepTheirFirstByteAndAMaskTestsItsBits)
{
    // An 8-bit value is the most significant byte of its 32-bit cell.
    unsigned char bytes[4] = {0x2A, 0, 0, 0};
    const BUTTONVALUE v = GamePadButtonValue::ReadCell(bytes, Gamepad::kUnsigned8);
    EXPECT_EQ(v.uint, 0x2A000000u);
    EXPECT_EQ(v.uchar(), 0x2A);
    unsigned short half = 0x1234;
    EXPECT_EQ(GamePadButtonValue::ReadCell(&half, Gamepad::kUnsigned16).uint, 0x12340000u);

    struct Case {
        unsigned char cell;
        bool pressed;
    };
    for (const Case& c : {Case{0x04, true}, Case{0xFF, true}, Case{0xFB, false}, Case{0x00, false}}) {
        SCOPED_TRACE(int(c.cell));
        unsigned char block[1] = {c.cell};
        GamePadButtonValue mask;
        mask.mDataType = Gamepad::kUnsigned8;
        mask.mIsMask = true;
        mask.mButtonRange1Max = BUTTONVALUE::FromBits(0x04u << 24);
        mask.UpdateValue(block, false);
        EXPECT_EQ(mask.CheckForButtonPress(), c.pressed);
    }
    // A set mask value is ORed into the cell.
    unsigned char block[1] = {0x01};
    GamePadButtonValue mask;
    mask.mDataType = Gamepad::kUnsigned8;
    mask.mIsMask = true;
    mask.mButtonSetValue = BUTTONVALUE::FromBits(0x04u << 24);
    mask.mButtonWasSet = true;
    mask.UpdateValue(block, false);
    EXPECT_EQ(block[0], 0x05);
}

TEST(GamePadButton, ValuesAndButtonsBeyondTheirMemoryAreRefused)
{
    float block[4] = {};
    GamePadButton button("b");
    for (int i = 0; i < 3; ++i) EXPECT_EQ(button.AddButtonValue(false, Gamepad::kFloat, 0, 1, block, &block[i]), i);
    EXPECT_EQ(button.AddButtonValue(false, Gamepad::kFloat, 0, 1, block, &block[3]), -1);
    EXPECT_EQ(button.mButtonSlot, 3);
    EXPECT_EQ(button.GetButtonValue(3), nullptr);
    // An address before the block gives an empty value.
    GamePadButton early("e");
    EXPECT_EQ(early.AddButtonValue(false, Gamepad::kFloat, 0, 1, &block[1], &block[0]), 0);
    EXPECT_EQ(early.GetButtonValue(0)->mDataType, Gamepad::kNone);

    GamePadButton memory[2];
    GamePadDevice device;
    EXPECT_FALSE(device.AddDeviceButton(button)) << "no memory given";
    device.SetDeviceButtonMemory(memory, 2);
    EXPECT_TRUE(device.AddDeviceButton(button));
    EXPECT_TRUE(device.AddDeviceButton(button));
    EXPECT_FALSE(device.AddDeviceButton(button));
    EXPECT_EQ(device.mButtonCount, 2);
    EXPECT_EQ(device.GetButton(2), nullptr);

    GamePadDevice devices[1];
    GamePadPlugin plugin;
    plugin.SetPluginDeviceMemory(devices, 1);
    EXPECT_EQ(plugin.RegisterInputDevice(device), 0);
    EXPECT_EQ(plugin.RegisterInputDevice(device), -1);
}

// The tool's messages: device descriptions, presses (checked indexes) and release reports.
struct GamePadLink : ::testing::Test {
    struct FreshSockets {
        FreshSockets()
        {
            SOHostReset();
            MoskMutex::Enable();
        }
    } fresh;
    FakeLinkServer server;
    TestLink link;
    GamePadPlugin plugin;
    GamePadDevice devices[2];
    GamePadButton buttons[2];
    float block[2] = {};

    void SetUp() override
    {
        plugin.SetPluginDeviceMemory(devices, 2);
        GamePadDevice device;
        device.SetDeviceName("Controller 0");
        device.SetDeviceButtonMemory(buttons, 2);
        for (int b = 0; b < 2; ++b) {
            GamePadButton button(b == 0 ? "Start" : "Button R2");
            button.AddButtonValue(b == 1, Gamepad::kFloat, 0.0f, 1.0f, block, &block[b]);
            device.AddDeviceButton(button);
        }
        plugin.RegisterInputDevice(device);
        link.core.RegisterPlugin(&plugin);
        ASSERT_TRUE(link.core.Connect("127.0.0.1", server.Port()));
        ASSERT_TRUE(plugin.mServerEnabled);
    }
    void TearDown() override
    {
        link.core.Disconnect();
        Network::mInstance = nullptr;
        SOHostReset();
    }
    void Press(int device, int button, unsigned int hold, char type, const std::vector<unsigned char>& value)
    {
        std::vector<unsigned char> p = {static_cast<unsigned char>(device), static_cast<unsigned char>(button)};
        FakeLinkServer::Word(p, hold);
        FakeLinkServer::Word(p, 1);
        p.push_back(static_cast<unsigned char>(type));
        p.insert(p.end(), value.begin(), value.end());
        server.Send(FakeLinkServer::Message(plugin.mConsolePluginId, 0, p));
    }
};

TEST_F(GamePadLink, TheDescriptionListsButtonsWithTheirRanges)
{
    link.core.NotifyFlush();
    ASSERT_TRUE(PumpUntil(link.core, [&] { return !server.ReceivedFor(plugin.mServerPluginId, 0).empty(); }));
    const std::vector<unsigned char> d = server.ReceivedFor(plugin.mServerPluginId, 0)[0].payload;
    std::vector<unsigned char> expected = {0};
    FakeLinkServer::Text(expected, "Controller 0");
    FakeLinkServer::Word(expected, 2);
    const unsigned int one = 0x3F800000u;
    for (int b = 0; b < 2; ++b) {
        expected.push_back(static_cast<unsigned char>(b));
        FakeLinkServer::Text(expected, b == 0 ? "Start" : "Button R2");
        FakeLinkServer::Word(expected, 1);
        expected.push_back(Gamepad::kFloat);
        for (unsigned int r : {0u, one, 0u, one}) FakeLinkServer::Word(expected, r);
    }
    EXPECT_EQ(d, expected);
}

TEST_F(GamePadLink, APressReachesItsButtonAndUnknownIndexesAreDropped)
{
    std::vector<unsigned char> half;
    FakeLinkServer::Word(half, 0x3F000000u);  // 0.5
    Press(1, 0, 0, Gamepad::kFloat, half);    // no device 1
    Press(0, 2, 0, Gamepad::kFloat, half);    // no button 2
    Press(0, 200, 0, Gamepad::kFloat, half);  // nor 200
    Press(0, 1, 0, Gamepad::kFloat, half);
    ASSERT_TRUE(PumpUntil(link.core, [&] { return buttons[1].mButtonValues[0].mButtonWasSet; }));
    EXPECT_TRUE(link.core.IsConnected());
    EXPECT_FALSE(buttons[0].mButtonValues[0].mButtonWasSet);
    plugin.Update(0, block);
    EXPECT_EQ(block[1], 0.5f);
    EXPECT_EQ(block[0], 0.0f);
}

TEST_F(GamePadLink, ReleasesAreReportedOnlyWhileRecording)
{
    Clock clock;
    for (bool recording : {false, true}) {
        SCOPED_TRACE(recording);
        plugin.mRecordButtonPresses = recording;
        block[0] = 1.0f;
        plugin.Update(0, block);
        sNow += 40;
        block[0] = 0.0f;
        plugin.Update(0, block);
        EXPECT_EQ(buttons[0].mButtonHoldLength, 40u);
    }
    link.core.NotifyFlush();
    ASSERT_TRUE(PumpUntil(link.core, [&] { return !server.ReceivedFor(plugin.mServerPluginId, 1).empty(); }));
    const std::vector<LinkMessage> reports = server.ReceivedFor(plugin.mServerPluginId, 1);
    ASSERT_EQ(reports.size(), 1u);
    std::vector<unsigned char> expected = {0};
    FakeLinkServer::Word(expected, 1);
    expected.push_back(0);
    FakeLinkServer::Word(expected, 40);
    EXPECT_EQ(reports[0].payload, expected);
}

}  // namespace
