// The controller loading screen and the controller labels: which port's
// controller is shown, the stored configuration of the attachment, dimmed
// actions the event does not offer, and the labels of several racers.
#include "menus/loading/LoadingFixture.h"

#include <set>

#include "frontend/FEButtonPrompts.h"
#include "frontend/feng/FEImage.h"
#include "frontend/localization/Localization.h"
#include "menus/FeControllerConfigScreenHelper.h"
#include "menus/MenuFixtures.h"
#include "platform/InputTestDevice.h"
#include "platform/input/GameDevice.h"
#include "platform/input/IOModule.h"
#include "support/DataIdOverride.h"

namespace {

// Hashes of the labels the tests expect beside the buttons. kBlank is the label of a control with
// no action to name, and kNotInSplit replaces the label of wheel buttons that several racers
// cannot use.
constexpr unsigned int kNos = 0xD8AF841Au, kShiftUp = 0x5ea9f28du, kShiftDown = 0xb0e77ea0u, kReset = 0xC2E3E20Du;
constexpr unsigned int kGas = 0xD8AF6485u, kBlank = 0xF8B346AEu, kEngage = 0x117A7405u, kNotInSplit = 0xFB4E7DFDu;

// Reports whatever controller type mask it is given. The attachment test uses it for the nunchuck
// and the bare remote as well as for the classic pads.
struct ClassicPad : InputTestDevice {
    explicit ClassicPad(int mask) : InputTestDevice(0), mask(mask) {}
    int GetControllerTypeMask() override { return mask; }
    int mask;
};

struct ControllerLoadingTest : loadingtest::LoadingTest {
    // Id 3009 answers the number of racers. One racer is the default for each test, and tests
    // about several racers set it again before the labels are built.
    ControllerLoadingTest() { ids.SetInt(3009, 1); }
    // The device slot is global and may still point to a pad that lived on a test's stack, so the
    // device and the count saved at construction are put back.
    ~ControllerLoadingTest() override
    {
        IOModule* io = IOModule::GetIOModule();
        io->fDevices[0] = savedDevice;
        io->fNumDevices = savedCount;
    }
    // Sets both candidates for the port shown. With one racer the screen follows the last port
    // used in the front end, with several it follows player 0's port, so giving them different
    // values tells which one was read.
    void Ports(int lastFePort, int playerZeroPort)
    {
        fe.mFE.mCurrControllingPlayer = 0;
        fe.mFE.SetLastUsedFeJoyport(static_cast<signed char>(lastFePort));
        fe.mFE.SetPlayersJoystickPort(0, static_cast<signed char>(playerZeroPort));
    }
    LoadingControllerScreen* Screen() { return Open<LoadingControllerScreen>("Loading_Controller_Rev", GAME_TIP_SIMPLE); }
    // Puts the device in slot 0 without taking ownership, so it must stay alive while plugged in.
    // Null empties the slot. The count is raised to at least 1 and is never lowered here; the
    // destructor restores it.
    void PlugIn(InputDevice* device)
    {
        IOModule* io = IOModule::GetIOModule();
        io->fDevices[0] = device;
        if (io->fNumDevices < 1) io->fNumDevices = 1;
    }
    DataIdOverride ids;
    InputDevice* savedDevice = IOModule::GetIOModule()->fDevices[0];
    int savedCount = IOModule::GetIOModule()->fNumDevices;
};

TEST_F(ControllerLoadingTest, OneRacerShowsTheLastFrontEndPortAndSeveralShowPlayerZerosPort)
{
    // A port that cannot be used falls back to port 0, whichever of the two sources it came from:
    // -1 and 14 as the last front-end port, or 12 as player 0's port. The valid 3 in the other
    // column must not be taken instead.
    const struct {
        int racers, lastFePort, playerZeroPort, shown;
    } cases[] = {
        {1, 3, 0, 3},
        {2, 3, 0, 0},
        {1, -1, 3, 0},   // no port
        {1, 14, 3, 0},   // outside 0 to 11
        {3, 3, 12, 0},
    };
    fe.mFE.mControllerConfig[0] = eFE_CC_GAMECUBE;  // port 0 tells itself apart from the others
    for (const auto& c : cases) {
        // The trace number joins the racers and the last front-end port: one racer on port 3 reads
        // 103, and one racer on port -1 reads 99.
        SCOPED_TRACE(c.racers * 100 + c.lastFePort);
        ids.SetInt(3009, c.racers);
        Ports(c.lastFePort, c.playerZeroPort);
        LoadingControllerScreen* screen = Screen();
        ASSERT_NE(screen, nullptr);
        EXPECT_EQ(screen->mControllerTexture[0], FeControllerConfigScreenHelper::CalcControllerTextureToLoad(0, c.shown));
        EXPECT_EQ(screen->mControllerTexture[1], bStringHash("SPLASH_SCREEN_WS_3"));
        EXPECT_EQ(Object(0x54D20194u)->Handle, screen->mControllerTexture[0]);
        Pop();
    }
    EXPECT_EQ(FeControllerConfigScreenHelper::CalcControllerTextureToLoad(0, 8), bStringHash("DYNAMIC_LOADING_CONTROLLER_GC_C1"));
    fe.mFE.mControllerConfig[0] = eFE_CC_RIZORIRERA_WIIMOTE;
    EXPECT_EQ(FeControllerConfigScreenHelper::CalcControllerTextureToLoad(0, 0),
              FeControllerConfigScreenHelper::CalcControllerTextureToLoad(0, 4))
        << "the remote with and without the wheel attachment";
}

TEST_F(ControllerLoadingTest, TheAttachmentIsStoredAndAWheelPortNeverKeepsAPadLayout)
{
    // Watching records what the screen writes to 5033, so the test can check the stored
    // configuration and not just the picture.
    ids.Watch(5033);
    Ports(0, 0);
    const struct {
        int mask, stored;
    } attachments[] = {{CTM_WII_MPLS_CLASSIC, 2}, {CTM_WII_CLASSIC, 2}, {CTM_WII_NUNCHUCK, 1}, {CTM_WII_REMOTE, 0}};
    for (const auto& a : attachments) {
        // The pad lives for one pass only. The screen is popped before it goes, and the next
        // PlugIn replaces the pointer; the null after the loop removes the last one.
        ClassicPad pad(a.mask);
        PlugIn(&pad);
        ASSERT_NE(Screen(), nullptr);
        EXPECT_EQ(ids.Written(5033, 0), a.stored) << a.mask;
        Pop();
    }

    PlugIn(nullptr);
    Ports(1, 1);  // a wheel port, its player 0
    // Layout 3 does not suit a wheel, so opening the screen must write 0 in its place and turn
    // 5030 from 0 to 1.
    ids.SetInt(5033, 3);
    ids.SetInt(5030, 0);
    LoadingControllerScreen* screen = Screen();
    ASSERT_NE(screen, nullptr);
    EXPECT_TRUE(screen->mIsWheel);
    EXPECT_EQ(ids.Written(5033, 0), 0);
    EXPECT_EQ(ids.Written(5030, 0), 1) << "analog driving on";
    Pop();

    ids.SetInt(5033, 1);
    // SetInt changes what a read answers and leaves the record of writes alone. Had the screen
    // written either id again, Written would no longer be sure to give the values of the previous
    // opening, 1 for 5030 and 0 for 5033.
    ids.SetInt(5030, 7);  // not written again: a wheel may keep layout 1
    ASSERT_NE(Screen(), nullptr);
    EXPECT_EQ(ids.Written(5030, 0), 1);
    EXPECT_EQ(ids.Written(5033, 0), 0);
    EXPECT_EQ(Texture("DPAD_UP"), bStringHash("DPAD")) << "analog driving shows the pad's cross";
}

TEST_F(ControllerLoadingTest, ActionsTheEventDoesNotOfferAndUnboundButtonsAreDimmed)
{
    Ports(0, 0);
    ids.SetInt(5033, 0);
    // Configuration 0's actions on buttons 1 and 3 to 6 (button 2 plays no device input).
    const char* const actions[] = {"GAMEACTION_NOS",       nullptr,           "GAMEACTION_SHIFTUP",
                                   "GAMEACTION_SHIFTDOWN", "GAMEACTION_RESET", "GAMEACTION_GAS"};
    // Runs parallel to the actions above: entry i is the label expected on button i + 1. The null
    // action at index 1 pairs with kBlank.
    const unsigned int bound[] = {kNos, kBlank, kShiftUp, kShiftDown, kReset, kGas};
    std::string bindings;
    for (int i = 0; i < 6; ++i) {
        // The null entry must be skipped before it reaches std::string, which cannot be built from
        // a null pointer. Leaving it out of the vault is also what makes button 2 unbound.
        if (actions[i] == nullptr) continue;
        if (!bindings.empty()) bindings += ",";
        bindings += std::string(R"({"name": ")") + actions[i] + R"(", "type": "ControllerData", "values": [{"device": ")" +
                    GetButtonKeyString(i, false) + R"(", "update": 0, "lower": 0.0, "upper": 0.0}]})";
    }
    // The bindings must be in place before a screen is opened, since the labels are taken from
    // them. The vault stays until the test ends and so serves both cases.
    ScopedMenuVault vault(R"({"vaults": [{"name": "menusfx", "database": true, "classes": ["controller"], "collections": [
      {"class": "controller", "name": "drive_analog", "extra": [)" + bindings + "]}]}]}");
    AddLanguageString(kShiftUp, "Shift up");
    AddLanguageString(kShiftDown, "Shift down");
    // The two cases switch every condition, so each conditional action is seen both dimmed and
    // lit: nitrous and the two shifts are lit only in the second, reset only in the first. The
    // unbound button is dimmed in both and gas in neither.
    const struct {
        int nos, transmission, resets;
        const char* scripts[6];
    } cases[] = {
        {0, 0, 1, {"DIM", "DIM", "DIM", "DIM", "INIT", "INIT"}},
        {1, 1, 0, {"INIT", "DIM", "INIT", "INIT", "DIM", "INIT"}},
    };
    for (const auto& c : cases) {
        ids.SetInt(3027, c.nos);
        ids.SetInt(5037, c.transmission);
        ids.SetInt(3030, c.resets);
        ASSERT_NE(Screen(), nullptr);
        for (int i = 0; i < 6; ++i) {
            const std::string text = "CButton_" + std::to_string(i + 1);
            EXPECT_TRUE(ScriptIs(text.c_str(), c.scripts[i])) << text << " " << c.nos << c.transmission << c.resets;
            // Dimming changes only the script. The label must still name the bound action in both
            // cases.
            EXPECT_EQ(Label(text.c_str()), bound[i]) << text;
        }
        EXPECT_TRUE(ScriptIs("BUTTON_2", "DIM")) << "an unbound button's icon too";
        EXPECT_TRUE(ScriptIs("GRP_ALL", "HIDE")) << "hidden until the pictures arrive";
        Arrive();
        EXPECT_TRUE(ScriptIs("GRP_ALL", "SHOW"));
        Pop();
    }
}

TEST_F(ControllerLoadingTest, SeveralRacersOnAWheelDimTheButtonsTheyCannotUse)
{
    ids.SetInt(3009, 2);
    // Player 0 sits on port 1, the wheel port, while the last front-end port is 0. With two racers
    // the wheel's labels must appear, which shows that player 0's port was used.
    Ports(0, 1);
    ids.SetInt(5033, 0);
    ASSERT_NE(Screen(), nullptr);
    EXPECT_TRUE(ScriptIs("SINGLE_PLAYER", "HIDE"));
    for (const char* name : {"CButton_1", "CButton_3", "CButton_13", "G25_CBUTTON_1", "G25_CBUTTON_3", "G25_CBUTTON_13"}) {
        EXPECT_EQ(Label(name), kNotInSplit) << name;
        EXPECT_TRUE(ScriptIs(name, "DIM")) << name;
    }
    EXPECT_NE(Label("G25_CBUTTON_5"), kNotInSplit) << "configuration 0 keeps button 5";
    EXPECT_TRUE(ScriptIs("GRP_DPAD", "HIDE"));
}

TEST_F(ControllerLoadingTest, SeveralRacersBlankTheConditionalLabelsAndTheTwoRemoteKindsDifferOnlyInOneGlyph)
{
    Ports(0, 0);
    ASSERT_NE(Screen(), nullptr);
    const char* package = mPackage.c_str();
    const char* labels[] = {"WII_CONTROLLER_DESC", "WIIMOTE_DPAD_UP", "WIIMOTE_DPAD_DOWN", "WIIMOTE_DPAD_LEFT",
                            "WIIMOTE_DPAD_RIGHT", "WIIMOTE_A", "WIIMOTE_B", "WIIMOTE_1", "WIIMOTE_2", "WIIMOTE_PLUS"};
    // The first pass stores the labels of kind 0 and the second compares kind 1 with them, so kind
    // 0 has to come first in the loop.
    std::vector<unsigned int> kindZero;
    for (int kind : {0, 1}) {
        FeControllerConfigScreenHelper::SetupPlatSpecificLabels(package, kind, false, JOYSTICK_PORT1);
        EXPECT_EQ(Texture("CIRCLE_CENTER"), bStringHash(kind == 0 ? "CROSS" : "CIRCLE"));
        EXPECT_EQ(Texture("TRIANGLE_CENTER"), bStringHash("TRIANGLE"));
        EXPECT_TRUE(ScriptIs("WIIMOTE_A", "HIGHLIGHT"));
        for (int i = 0; i < 10; ++i) {
            if (kind == 0) kindZero.push_back(Label(labels[i]));
            else EXPECT_EQ(Label(labels[i]), kindZero[i]) << labels[i];
        }
    }
    EXPECT_EQ(Label("WIIMOTE_DPAD_UP"), kEngage);
    EXPECT_EQ(Label("WIIMOTE_A"), kNos);

    ids.SetInt(3009, 2);
    // The racer count is read when the labels are set up, so the helper must run again on the open
    // package before the change shows. The conditional D-pad labels turn blank, while nitrous on A
    // stays.
    FeControllerConfigScreenHelper::SetupPlatSpecificLabels(package, 0, false, JOYSTICK_PORT1);
    for (const char* name : {"WIIMOTE_DPAD_UP", "WIIMOTE_DPAD_DOWN", "WIIMOTE_DPAD_RIGHT"}) EXPECT_EQ(Label(name), kBlank) << name;
    EXPECT_EQ(Label("WIIMOTE_A"), kNos);

    // The GameCube pad keeps the package's face glyphs and sets its own centre ones.
    const unsigned long a = Texture("A");
    // The A glyph was read just before this call, so the check proves that the helper left it
    // alone. Two racers are still set, which is why the pad's D-pad label is blank too.
    FeControllerConfigScreenHelper::SetupPlatSpecificLabels(package, 5, false, JOYSTICK_PORT1);
    EXPECT_EQ(Texture("A"), a);
    EXPECT_EQ(Texture("CIRCLE_CENTER"), bStringHash("GC_X"));
    EXPECT_EQ(Label("GAMECUBE_DPAD_UP"), kBlank);
}

// The classic pad's right stick does nothing in a race: its caption says
// so. Its label also titles the controller options' empty row, and the demo
// text once read "No options", wrong under a stick.
TEST_F(ControllerLoadingTest, TheClassicPadsIdleRightStickIsCaptionedNone)
{
    for (bool oneRacer : {true, false}) {
        const unsigned int label =
            FeControllerConfigScreenHelper::PlatSpecificLabel(eFE_CC_RIZORIRERA_CLASSIC, "CLASSIC_ANALOG_RIGHT", oneRacer);
        // The label is a hash, so the check goes on to the language text: a correct hash with the
        // wrong wording would still mislead the player.
        const char* text = GetLocalizedString(label);
        ASSERT_NE(text, nullptr);
        EXPECT_STREQ(text, "None") << (oneRacer ? "one racer" : "several");
    }
}

}  // namespace

namespace {

// Every kind of controller shows its own labels, and only those: beside a
// button of each of the race's main actions, a text naming the action.
TEST_F(ControllerLoadingTest, EachKindShowsItsOwnLabelsNamingEveryMainAction)
{
    constexpr unsigned int kBrake = 0xC1C92F0Fu, kHandbrake = 0xB4BC670Au, kPause = 0x529F51B8u;
    const unsigned int mainActions[] = {kGas, kBrake, kHandbrake, kNos, kReset, kPause};
    const struct {
        int kind;
        const char* group;
    } kinds[] = {{0, "REMOTE_LABELS"},  {1, "REMOTE_LABELS"}, {2, "REMOTE_LABELS"},
                 {3, "CLASSIC_LABELS"}, {4, "WHEEL_LABELS"},  {5, "GAMECUBE_LABELS"}};
    // The groups and their child strings come from the package's own source and not from a list
    // kept here, so a label added to a group there is covered without a change to this test.
    const nlohmann::json source = nlohmann::json::parse(ingametest::ReadDemo("startup-screens/Loading_Controller_Rev.json"));
    Ports(0, 0);
    ASSERT_NE(Screen(), nullptr);
    for (const auto& k : kinds) {
        SCOPED_TRACE(k.group);
        FeControllerConfigScreenHelper::SetupPlatSpecificLabels(mPackage.c_str(), k.kind, false, JOYSTICK_PORT1);
        feng.Frame();
        std::set<unsigned int> shown;
        for (const nlohmann::json& o : source.at("objects")) {
            // Only objects with both a group and responses count as label groups. Each of them
            // must be shown or hidden for the current kind, so a group left over from the kind
            // before fails.
            if (!o.contains("group") || !o.contains("responses")) continue;
            const std::string group = o.at("group").get<std::string>();
            EXPECT_TRUE(ScriptIs(group.c_str(), group == k.group ? "SHOW" : "HIDE")) << group;
            if (group != k.group) continue;
            // A child without a label gives 0 and is left out. The rest go into a set, so an
            // action named beside two buttons still counts as 1 below, and a count of 0 means that
            // no button names it.
            for (const nlohmann::json& c : o.at("children"))
                if (const unsigned int label = Label(c.at("string").get<std::string>().c_str()); label != 0) shown.insert(label);
        }
        for (const unsigned int action : mainActions) EXPECT_EQ(shown.count(action), 1u) << std::hex << action;
    }
}

}  // namespace
