// The demo disc's controller sets, read as the game reads them: each
// controller's inputs, set through the input host, polled by the console
// device and turned into actions by a queue bound to the set. Every race
// action of the remote in the wheel, the remote with nunchuk, the classic
// controller and the pad comes from its button (a press once, a held
// control while held), sticks and triggers give their value in proportion,
// and the HUD's sets give the pause and the event's engage.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "attrib/AttribHash.h"
#include "attrib/VaultTestSupport.h"
#include "attrib/gen/AttribGen.h"
#include "core/hash/bStringHash.h"
#include "frontend/FEButtonPrompts.h"
#include "host/input/InputHost.h"
#include "host/os/OSTime.h"
#include "main/AttribVaultLoad.h"
#include "database/PlayerSettings.h"
#include "frontend/FEManager.h"
#include "main/GameFlowManager.h"
#include "main/MainServicesRegistration.h"
#include "menus/FeControllerConfigScreenHelper.h"
#include "platform/input/ActionData.h"
#include "platform/input/ActionQueue.h"
#include "platform/input/GameDevice.h"
#include "platform/input/IOModule.h"
#include "sim/SimInternal.h"
#include "support/DemoAttributePack.h"
#include "support/RaceControllerSets.h"

namespace demo_controller_sets {

constexpr int kRemotePort = 4;  // remote 0 and its extension
constexpr int kPadPort = 8;     // GameCube pad 0
constexpr int kSettleFrames = 8;

// A controller as one input frame shows it.
struct Controller {
    u8 ext = WPAD_DEV_CORE;  // the remote's extension
    u32 buttons = 0, classic = 0;
    float roll = 0;  // the remote's, a quarter turn 1
    float stickX = 0, lstickX = 0, rstickY = 0, ltrigger = 0, rtrigger = 0;
    bool pad = false;
    u16 padButtons = 0;
    s8 padStickX = 0;
    u8 padTriggerR = 0, padTriggerL = 0;
};

void Show(const Controller& c)
{
    if (c.pad) {
        PADStatus p = {};
        p.button = c.padButtons;
        p.stickX = c.padStickX;
        p.triggerRight = c.padTriggerR;
        p.triggerLeft = c.padTriggerL;
        InputHostSetPad(0, &p);
        return;
    }
    KPADStatus r;
    InputHostNeutralRemote(&r, c.ext);
    r.hold = c.buttons;
    const float a = c.roll * 1.5707963f;
    r.acc = {-std::sin(a), -std::cos(a), 0.0f};
    if (c.ext == WPAD_DEV_FREESTYLE) r.ex_status.fs.stick = {c.stickX, 0.0f};
    if (c.ext == WPAD_DEV_CLASSIC) {
        KPADCLStatus& cl = r.ex_status.cl;
        cl.hold = c.classic;
        cl.lstick = {c.lstickX, 0.0f};
        cl.rstick = {0.0f, c.rstickY};
        cl.ltrigger = c.ltrigger;
        cl.rtrigger = c.rtrigger;
    }
    InputHostSetRemote(0, &r);
}

struct Case {
    const char* set;
    int port;
    Controller rest;  // the controller at rest: its extension plugged in
    Controller pressed;
    ActionID action;
    float value;
    bool once;  // a press: nothing more while held or on the release
};

Controller Remote(u32 buttons, float roll = 0) { return {WPAD_DEV_CORE, buttons, 0, roll}; }
Controller Nunchuk(u32 buttons, float stickX = 0)
{
    Controller c{WPAD_DEV_FREESTYLE, buttons};
    c.stickX = stickX;
    return c;
}
Controller Classic(u32 buttons, float lstickX = 0, float ltrigger = 0, float rtrigger = 0, float rstickY = 0)
{
    Controller c{WPAD_DEV_CLASSIC, 0, buttons};
    c.lstickX = lstickX, c.ltrigger = ltrigger, c.rtrigger = rtrigger, c.rstickY = rstickY;
    return c;
}
Controller Pad(u16 buttons, s8 stickX = 0, u8 triggerR = 0)
{
    Controller c;
    c.pad = true, c.padButtons = buttons, c.padStickX = stickX, c.padTriggerR = triggerR;
    return c;
}

Controller PadLeftTrigger()
{
    Controller c = Pad(PAD_TRIGGER_L);
    c.padTriggerL = 255;
    return c;
}

// A stick half way out, past its dead zone of 0.1 and short of its end 0.05
// before the stop; a trigger pulled 0.6, past its dead zone of 0.05.
const float kHalfStick = (0.5f - 0.1f) / (0.95f - 0.1f);
const float kTrigger = (0.6f - 0.05f) / 0.95f;

const Case kCases[] = {
    // The remote alone in the wheel: rolled a quarter turn half way, half lock.
    {"drive_wiimote_wheel", kRemotePort, Remote(0), Remote(0, 0.5f), GAMEACTION_STEERRIGHT, 0.5f, false},
    {"drive_wiimote_wheel", kRemotePort, Remote(0), Remote(0, -0.25f), GAMEACTION_STEERLEFT, 0.25f, false},
    {"drive_wiimote_wheel", kRemotePort, Remote(0), Remote(WPAD_BUTTON_2), GAMEACTION_GAS, 1.0f, false},
    {"drive_wiimote_wheel", kRemotePort, Remote(0), Remote(WPAD_BUTTON_1), GAMEACTION_BRAKE, 1.0f, false},
    {"drive_wiimote_wheel", kRemotePort, Remote(0), Remote(WPAD_BUTTON_B), GAMEACTION_HANDBRAKE, 1.0f, false},
    {"drive_wiimote_wheel", kRemotePort, Remote(0), Remote(WPAD_BUTTON_A), GAMEACTION_NOS, 1.0f, false},
    {"drive_wiimote_wheel", kRemotePort, Remote(0), Remote(WPAD_BUTTON_MINUS), GAMEACTION_RESET, 1.0f, true},
    {"drive_wiimote_wheel", kRemotePort, Remote(0), Remote(WPAD_BUTTON_DOWN), CAMERAACTION_CHANGE, 1.0f, true},
    {"drive_wiimote_wheel", kRemotePort, Remote(0), Remote(WPAD_BUTTON_UP), CAMERAACTION_LOOKBACK, 1.0f, false},
    {"hud", kRemotePort, Remote(0), Remote(WPAD_BUTTON_PLUS), HUDACTION_PAUSEREQUEST, 1.0f, true},
    {"hud", kRemotePort, Remote(0), Remote(WPAD_BUTTON_RIGHT), HUDACTION_ENGAGE_EVENT, 1.0f, true},
    // The remote upright with the nunchuk.
    {"drive_nunchuck", kRemotePort, Nunchuk(0), Nunchuk(0, 0.5f), GAMEACTION_STEERRIGHT, kHalfStick, false},
    {"drive_nunchuck", kRemotePort, Nunchuk(0), Nunchuk(WPAD_BUTTON_B), GAMEACTION_GAS, 1.0f, false},
    {"drive_nunchuck", kRemotePort, Nunchuk(0), Nunchuk(WPAD_BUTTON_Z), GAMEACTION_BRAKE, 1.0f, false},
    {"drive_nunchuck", kRemotePort, Nunchuk(0), Nunchuk(WPAD_BUTTON_C), GAMEACTION_HANDBRAKE, 1.0f, false},
    {"drive_nunchuck", kRemotePort, Nunchuk(0), Nunchuk(WPAD_BUTTON_A), GAMEACTION_NOS, 1.0f, false},
    {"drive_nunchuck", kRemotePort, Nunchuk(0), Nunchuk(WPAD_BUTTON_MINUS), GAMEACTION_RESET, 1.0f, true},
    {"drive_nunchuck", kRemotePort, Nunchuk(0), Nunchuk(WPAD_BUTTON_2), CAMERAACTION_CHANGE, 1.0f, true},
    {"drive_nunchuck", kRemotePort, Nunchuk(0), Nunchuk(WPAD_BUTTON_UP), CAMERAACTION_LOOKBACK, 1.0f, false},
    {"drive_nunchuck", kRemotePort, Nunchuk(0), Nunchuk(WPAD_BUTTON_DOWN), GAMEACTION_PRESSPICKUP, 1.0f, true},
    {"hud2", kRemotePort, Nunchuk(0), Nunchuk(WPAD_BUTTON_PLUS), HUDACTION_PAUSEREQUEST, 1.0f, true},
    {"hud2", kRemotePort, Nunchuk(0), Nunchuk(WPAD_BUTTON_1), HUDACTION_ENGAGE_EVENT, 1.0f, true},
    // The classic controller: analogue triggers and sticks.
    {"drive_classic_controller", kRemotePort, Classic(0), Classic(0, -0.5f), GAMEACTION_STEERLEFT, kHalfStick, false},
    {"drive_classic_controller", kRemotePort, Classic(0), Classic(0, 0, 0, 0.6f), GAMEACTION_GAS, kTrigger, false},
    {"drive_classic_controller", kRemotePort, Classic(0), Classic(0, 0, 0.6f), GAMEACTION_BRAKE, kTrigger, false},
    {"drive_classic_controller", kRemotePort, Classic(0), Classic(WPAD_CL_BUTTON_A), GAMEACTION_GAS, 1.0f, false},
    {"drive_classic_controller", kRemotePort, Classic(0), Classic(WPAD_CL_BUTTON_B), GAMEACTION_BRAKE, 1.0f, false},
    {"drive_classic_controller", kRemotePort, Classic(0), Classic(WPAD_CL_BUTTON_Y), GAMEACTION_HANDBRAKE, 1.0f, false},
    {"drive_classic_controller", kRemotePort, Classic(0), Classic(WPAD_CL_BUTTON_X), GAMEACTION_NOS, 1.0f, false},
    {"drive_classic_controller", kRemotePort, Classic(0), Classic(WPAD_CL_BUTTON_MINUS), GAMEACTION_RESET, 1.0f, true},
    {"drive_classic_controller", kRemotePort, Classic(0), Classic(WPAD_CL_BUTTON_LEFT), CAMERAACTION_CHANGE, 1.0f, true},
    {"drive_classic_controller", kRemotePort, Classic(0), Classic(WPAD_CL_BUTTON_DOWN), CAMERAACTION_LOOKBACK, 1.0f, false},
    {"drive_classic_controller", kRemotePort, Classic(0), Classic(WPAD_CL_TRIGGER_ZR), GAMEACTION_PRESSPICKUP, 1.0f, true},
    {"drive_classic_controller", kRemotePort, Classic(0), Classic(0, 0, 0, 0, -0.5f), CAMERAACTION_ANALOG_LOOK_BACK,
     kHalfStick, false},
    {"hud", kRemotePort, Classic(0), Classic(WPAD_CL_BUTTON_PLUS), HUDACTION_PAUSEREQUEST, 1.0f, true},
    {"hud", kRemotePort, Classic(0), Classic(WPAD_CL_BUTTON_UP), HUDACTION_ENGAGE_EVENT, 1.0f, true},
    // The GameCube pad: its main stick over 72, its triggers over 150.
    {"drive_gamecube_controller", kPadPort, Pad(0), Pad(0, 36), GAMEACTION_STEERRIGHT, kHalfStick, false},
    {"drive_gamecube_controller", kPadPort, Pad(0), Pad(0, 0, 90), GAMEACTION_GAS, kTrigger, false},
    {"drive_gamecube_controller", kPadPort, Pad(0), Pad(PAD_BUTTON_B), GAMEACTION_HANDBRAKE, 1.0f, false},
    {"drive_gamecube_controller", kPadPort, Pad(0), Pad(PAD_BUTTON_A), GAMEACTION_NOS, 1.0f, false},
    {"drive_gamecube_controller", kPadPort, Pad(0), Pad(PAD_TRIGGER_Z), GAMEACTION_RESET, 1.0f, true},
    {"drive_gamecube_controller", kPadPort, Pad(0), Pad(PAD_BUTTON_Y), CAMERAACTION_CHANGE, 1.0f, true},
    {"drive_gamecube_controller", kPadPort, Pad(0), Pad(PAD_BUTTON_DOWN), CAMERAACTION_LOOKBACK, 1.0f, false},
    {"drive_gamecube_controller", kPadPort, Pad(0), Pad(PAD_BUTTON_X), GAMEACTION_PRESSPICKUP, 1.0f, true},
    {"hud3", kPadPort, Pad(0), Pad(PAD_BUTTON_START), HUDACTION_PAUSEREQUEST, 1.0f, true},
    {"hud3", kPadPort, Pad(0), Pad(PAD_BUTTON_UP), HUDACTION_ENGAGE_EVENT, 1.0f, true},
    // The drag race's lanes from the stick as from the D-pad, and the look back.
    {"drag_classic_controller", kRemotePort, Classic(0), Classic(0, -0.6f), GAMEACTION_TURNLEFT_DIGITAL, 1.0f, true},
    {"drag_classic_controller", kRemotePort, Classic(0), Classic(WPAD_CL_BUTTON_UP), CAMERAACTION_LOOKBACK, 1.0f, false},
    {"drag_gamecube_controller", kPadPort, Pad(0), Pad(0, 50), GAMEACTION_TURNRIGHT_DIGITAL, 1.0f, true},
    {"drag_gamecube_controller", kPadPort, Pad(0), Pad(PAD_BUTTON_DOWN), CAMERAACTION_LOOKBACK, 1.0f, false},
    // The remote alone in a drag race: 2, 1, down shifts down, up looks back.
    {"drag_wiimote", kRemotePort, Remote(0), Remote(WPAD_BUTTON_2), GAMEACTION_GAS, 1.0f, false},
    {"drag_wiimote", kRemotePort, Remote(0), Remote(WPAD_BUTTON_1), GAMEACTION_BRAKE, 1.0f, false},
    {"drag_wiimote", kRemotePort, Remote(0), Remote(WPAD_BUTTON_DOWN), GAMEACTION_SHIFTDOWN, 1.0f, true},
    {"drag_wiimote", kRemotePort, Remote(0), Remote(WPAD_BUTTON_UP), CAMERAACTION_LOOKBACK, 1.0f, false},
    // The menus with a classic controller.
    {"fe", kRemotePort, Classic(0), Classic(WPAD_CL_BUTTON_A), FRONTENDACTION_ACCEPT, 1.0f, false},
    {"fe", kRemotePort, Classic(0), Classic(WPAD_CL_BUTTON_B), FRONTENDACTION_CANCEL, 1.0f, false},
    {"fe", kRemotePort, Classic(0), Classic(WPAD_CL_BUTTON_DOWN), FRONTENDACTION_DOWN, 1.0f, false},
    {"fe", kRemotePort, Classic(0), Classic(WPAD_CL_BUTTON_RIGHT), FRONTENDACTION_RIGHT, 1.0f, false},
    // Its triggers and the pad's step through the players of a screen that has them.
    {"fe", kRemotePort, Classic(0), Classic(WPAD_CL_TRIGGER_L, 0, 1.0f), FRONTENDACTION_LTRIGGER, 1.0f, false},
    {"fe", kRemotePort, Classic(0), Classic(WPAD_CL_TRIGGER_R, 0, 0, 1.0f), FRONTENDACTION_RTRIGGER, 1.0f, false},
    {"fe", kPadPort, Pad(0), PadLeftTrigger(), FRONTENDACTION_LTRIGGER, 1.0f, false},
    {"fe", kPadPort, Pad(0), Pad(PAD_TRIGGER_R, 0, 255), FRONTENDACTION_RTRIGGER, 1.0f, false},
};

class DemoControllerSets : public ::testing::Test {
protected:
    void SetUp() override
    {
        mDbPack = DemoAttributePack("ATTRIBUTES.json");
        mDb = LoadAttributeVaultFromPack("ATTRIBUTES.BIN", "db", mDbPack.data(), static_cast<unsigned int>(mDbPack.size()));
        ASSERT_NE(mDb, nullptr);
        mFePack = DemoAttributePack("FE_ATTRIB.json");
        mFe = LoadAttributeVaultFromPack("FE_ATTRIB.BIN", "frontend", mFePack.data(),
                                         static_cast<unsigned int>(mFePack.size()));
        ASSERT_NE(mFe, nullptr);
        OSHostUseVirtualClock(true, OSSecondsToTicks(100));
        RegisterMainServices();
        InputHostReset();
        TheGameFlowManager.SetState(GAMEFLOW_STATE_NONE);
        IOModule* io = GetIOModule();
        for (int slot = 0; slot < IOModule::kMaxDevices; ++slot) mSaved[slot] = io->fDevices[slot];
        mSavedCount = io->fNumDevices;
        for (InputDevice*& d : io->fDevices) d = nullptr;
        io->InitializeLowLevelDevices();
    }
    void TearDown() override
    {
        InputHostReset();
        IOModule* io = GetIOModule();
        for (int slot = 0; slot < IOModule::kMaxDevices; ++slot) {
            delete io->fDevices[slot];
            io->fDevices[slot] = mSaved[slot];
        }
        io->fNumDevices = mSavedCount;
        OSHostUseVirtualClock(false);
        if (mFe != nullptr) VaultTest::UnloadVault("frontend", mFe, false);
        if (mDb != nullptr) VaultTest::UnloadVault("db", mDb, true);
    }

    // One frame of 10 ms: the host publishes, the devices poll, the queue
    // turns the changes into actions; those it delivered, as (id, value).
    std::vector<std::pair<int, float>> Frame(ActionQueue& q)
    {
        OSHostAdvanceClock(OSMillisecondsToTicks(10));
        Sim::Internal::mTime += 0.01f;
        InputHostBeginFrame(++mFrame);
        GetIOModule()->PollDevices();
        q.IO_UpdateFromDevice();
        std::vector<std::pair<int, float>> out;
        for (; !q.IsEmpty(); q.PopAction()) out.push_back({q.GetAction()->id, q.GetAction()->data});
        return out;
    }
    // The actions `id` among `actions` that carry a value (a release
    // carries none: count those with `releases`); the last value in `value`.
    static int Count(const std::vector<std::pair<int, float>>& actions, int id, float* value = nullptr,
                     bool releases = false)
    {
        int n = 0;
        for (const auto& [a, v] : actions) {
            if (a != id || (v < 0.01f && !releases)) continue;
            ++n;
            if (value != nullptr) *value = v;
        }
        return n;
    }

    std::vector<uint8_t> mDbPack, mFePack;
    Attrib::Vault* mDb = nullptr;
    Attrib::Vault* mFe = nullptr;
    InputDevice* mSaved[IOModule::kMaxDevices] = {};
    int mSavedCount = 0;
    u32 mFrame = 0;
};

TEST_F(DemoControllerSets, EveryControlGivesItsActionFromItsInput)
{
    for (const Case& c : kCases) {
        SCOPED_TRACE(std::string(c.set) + " " + getActionIDString(c.action));
        ActionQueue q(c.port, Attrib::StringHash32(c.set), "test", false);
        Show(c.rest);
        Frame(q);
        Frame(q);
        Show(c.pressed);
        float value = 0;
        EXPECT_EQ(Count(Frame(q), c.action, &value), 1) << "taken in the frame it is pressed";
        // Held: a press acts once; a control reports its value as it settles
        // (the remote's roll is smoothed over a few polls).
        int more = 0;
        for (int i = 0; i < kSettleFrames; ++i) more += Count(Frame(q), c.action, &value);
        EXPECT_NEAR(value, c.value, 0.02f);
        if (c.once) {
            EXPECT_EQ(more, 0) << "a press acts once";
            Show(c.rest);
            EXPECT_EQ(Count(Frame(q), c.action, nullptr, true), 0) << "nothing on the release";
        }
    }
}

// The remote alone has no button left for the pick-up: A twice in quick
// succession uses it, A once is the nitrous alone.
TEST_F(DemoControllerSets, TheRemoteInTheWheelUsesAPickUpWithADoubleTapOfA)
{
    ActionQueue q(kRemotePort, Attrib::StringHash32("drive_wiimote_wheel"), "test", false);
    const Attrib::Gen::controller set = q.GetControllerAttrib();
    ASSERT_GT(set.DoubleTapThreshold(), 0.1f);
    GetIOModule()->GetDevice(kRemotePort)->mDoubleTabThreshold = set.DoubleTapThreshold();
    Show(Remote(0));
    Frame(q);
    int presses = 0, releases = 0, nitrous = 0;
    for (int tap = 0; tap < 2; ++tap) {
        Show(Remote(WPAD_BUTTON_A));
        for (int i = 0; i < 3; ++i) {
            const auto a = Frame(q);
            presses += Count(a, GAMEACTION_PRESSPICKUP), nitrous += Count(a, GAMEACTION_NOS);
            releases += Count(a, GAMEACTION_RELEASEPICKUP, nullptr, true);
            if (tap == 0) {
                EXPECT_EQ(Count(a, GAMEACTION_PRESSPICKUP), 0) << "the first tap is the nitrous";
            }
        }
        Show(Remote(0));
        for (int i = 0; i < 3; ++i) releases += Count(Frame(q), GAMEACTION_RELEASEPICKUP, nullptr, true);
    }
    EXPECT_EQ(presses, 1);
    EXPECT_EQ(releases, 1);
    EXPECT_EQ(nitrous, 2);
}

// The prompts read the "drive_analog" set, then "hud": each of the remote's
// and the nunchuk's buttons is captioned with the race action the remote in
// the wheel (or the nunchuk) gives it, and each caption has its text on the
// disc.
TEST_F(DemoControllerSets, ThePromptsCaptionEachButtonWithItsRaceActionAndATextOnTheDisc)
{
    struct Prompt {
        const char* button;
        const char* action;
    };
    const Prompt prompts[] = {
        {"RC_2", "GAMEACTION_GAS"},         {"RC_1", "GAMEACTION_BRAKE"},  {"RC_B", "GAMEACTION_HANDBRAKE"},
        {"RC_A", "GAMEACTION_NOS"},         {"RC_MINUS", "GAMEACTION_RESET"}, {"RC_D", "CAMERAACTION_CHANGE"},
        {"RC_U", "CAMERAACTION_LOOKBACK"},  {"NC_C", "GAMEACTION_HANDBRAKE"}, {"NC_Z", "GAMEACTION_BRAKE"},
        {"RC_PLUS", "HUDACTION_PAUSEREQUEST"},
    };
    std::ifstream file(std::string(ZYL_DEMO_DATA_DIR) + "/languages/GLOBAL.json");
    const nlohmann::json labels = nlohmann::json::parse(file)["labels"];
    for (const Prompt& p : prompts) {
        SCOPED_TRACE(p.button);
        const unsigned long button = Attrib::StringToKey(p.button);
        unsigned int caption = SearchControllerButtonName(Attrib::StringToKey("drive_analog"), button);
        if (caption == 0) caption = SearchControllerButtonName(Attrib::StringToKey("hud"), button);
        const std::string name = std::string("CTRL_") + p.action;
        EXPECT_EQ(caption, bStringHash(name.c_str())) << name;
        char hex[16];
        std::snprintf(hex, sizeof(hex), "0x%08X", caption);
        EXPECT_TRUE(labels.contains(name) || labels.contains(hex)) << name << " has no text";
    }
}

// The controller page of each kind of controller names, beside each of its
// buttons, the action that the race's sets for that kind (the driving set,
// steering analogue as by default, and the HUD's) bind to that button; and
// it names the button of each of the race's main actions.
TEST_F(DemoControllerSets, TheControllerPageNamesTheActionEachButtonHasInTheRace)
{
    struct Button {
        const char* object;  // the page's text beside the button
        const char* input;
    };
    struct Kind {
        int kind;
        std::vector<Button> buttons;
    };
    // The remote on its side: its D-pad turned a quarter, up is its right.
    const std::vector<Button> sideways = {
        {"WIIMOTE_2", "RC_2"},         {"WIIMOTE_1", "RC_1"},         {"WIIMOTE_A", "RC_A"},
        {"WIIMOTE_B", "RC_B"},         {"WIIMOTE_PLUS", "RC_PLUS"},   {"WIIMOTE_MINUS", "RC_MINUS"},
        {"WIIMOTE_DPAD_UP", "RC_R"},   {"WIIMOTE_DPAD_LEFT", "RC_U"}, {"WIIMOTE_DPAD_DOWN", "RC_L"},
        {"WIIMOTE_DPAD_RIGHT", "RC_D"},
    };
    const Kind kinds[] = {
        {eFE_CC_RIZORIRERA_WIIMOTE, sideways},
        {eFE_CC_RIZORIRERA_WIIMOTE_WHEEL, sideways},
        {eFE_CC_RIZORIRERA_NUNCHUCK,
         {{"WIIMOTE_2", "RC_2"}, {"WIIMOTE_1", "RC_1"}, {"WIIMOTE_A", "RC_A"}, {"WIIMOTE_B", "RC_B"},
          {"WIIMOTE_PLUS", "RC_PLUS"}, {"WIIMOTE_MINUS", "RC_MINUS"}, {"WIIMOTE_DPAD_UP", "RC_U"},
          {"WIIMOTE_DPAD_DOWN", "RC_D"}, {"WIIMOTE_DPAD_LEFT", "RC_L"}, {"WIIMOTE_DPAD_RIGHT", "RC_R"},
          {"NUNCHUCK_C", "NC_C"}, {"NUNCHUCK_Z", "NC_Z"}}},
        {eFE_CC_RIZORIRERA_CLASSIC,
         {{"CLASSIC_A", "NGC_A"}, {"CLASSIC_B", "NGC_B"}, {"CLASSIC_X", "NGC_X"}, {"CLASSIC_Y", "NGC_Y"},
          {"CLASSIC_PLUS", "NGC_PLUS"}, {"CLASSIC_MINUS", "NGC_MINUS"}, {"CLASSIC_L", "NGC_L"}, {"CLASSIC_R", "NGC_R"},
          {"CLASSIC_ZR", "NGC_Z"}, {"CLASSIC_DPAD_UP", "NGC_DPAD_U"}, {"CLASSIC_DPAD_DOWN", "NGC_DPAD_D"},
          {"CLASSIC_DPAD_LEFT", "NGC_DPAD_L"}, {"CLASSIC_DPAD_RIGHT", "NGC_DPAD_R"}}},
        {eFE_CC_GAMECUBE,
         {{"GAMECUBE_A", "WNGC_A"}, {"GAMECUBE_B", "WNGC_B"}, {"GAMECUBE_X", "WNGC_X"}, {"GAMECUBE_Y", "WNGC_Y"},
          {"GAMECUBE_Z", "WNGC_Z"}, {"GAMECUBE_L", "WNGC_L"}, {"GAMECUBE_R", "WNGC_R"},
          {"GAMECUBE_START", "WNGC_START"}, {"GAMECUBE_DPAD_UP", "WNGC_DPAD_U"},
          {"GAMECUBE_DPAD_DOWN", "WNGC_DPAD_D"}, {"GAMECUBE_DPAD_LEFT", "WNGC_DPAD_L"},
          {"GAMECUBE_DPAD_RIGHT", "WNGC_DPAD_R"}}},
    };
    // The action a label names: its text is "CTRL_" and the action's name
    // (the engage of an event: the name alone).
    const auto actionOf = [](unsigned int label) {
        for (int id = 0; id < MAX_ACTIONID; ++id) {
            const char* name = getActionIDString(static_cast<ActionID>(id));
            if (name == nullptr) continue;
            if (label == bStringHash(name, bStringHash("CTRL_")) || label == bStringHash(name)) return id;
        }
        return -1;
    };
    const auto binds = [](unsigned long set, int action, const char* input) {
        const Attrib::Gen::controller config(static_cast<unsigned int>(set), 0);
        const Attrib::Attribute records = config.Get(Attrib::StringToKey(getActionIDString(static_cast<ActionID>(action))));
        for (unsigned int r = 0; r < records.GetLength(); ++r)
            if (records.Get<ControllerDataRecord>(r).mDeviceID.mHash32 == Attrib::StringToKey(input)) return true;
        return false;
    };
    const ActionID mainActions[] = {GAMEACTION_GAS,   GAMEACTION_BRAKE, GAMEACTION_HANDBRAKE,
                                    GAMEACTION_NOS,   GAMEACTION_RESET, HUDACTION_PAUSEREQUEST};
    for (const Kind& k : kinds) {
        SCOPED_TRACE(k.kind);
        const auto [drive, hud] = RaceControllerSetsOf(k.kind);
        ASSERT_TRUE(Attrib::Gen::controller(static_cast<unsigned int>(drive), 0).IsValid()) << "the race's driving set";
        std::vector<int> named;
        for (const Button& b : k.buttons) {
            SCOPED_TRACE(b.object);
            const unsigned int label = FeControllerConfigScreenHelper::PlatSpecificLabel(k.kind, b.object, true);
            const int action = label != 0 ? actionOf(label) : -1;
            if (action < 0) continue;  // the package's own text, or no action (a blank, a description)
            named.push_back(action);
            EXPECT_TRUE(binds(drive, action, b.input) || binds(hud, action, b.input))
                << getActionIDString(static_cast<ActionID>(action)) << " is not on " << b.input;
        }
        for (const ActionID action : mainActions)
            EXPECT_NE(std::find(named.begin(), named.end(), action), named.end())
                << getActionIDString(action) << " has no button on the page";
    }
}

}  // namespace demo_controller_sets
