// The controller configuration screen: the players the triggers step
// through, the option rows by controller kind, the wheel's forced scheme, the
// vibration and sensitivity rows stored through the data ids, and the frame
// cache held off while the screen is up; and on the demo's controller sets,
// the rows name the actions the race binds to each button.
#include "menus/common/FrontendScreenFixture.h"

#include <cstdio>
#include <string>
#include <vector>

#include "attrib/AttribHash.h"
#include "attrib/gen/AttribGen.h"
#include "core/hash/bStringHash.h"
#include "database/DALManager.h"
#include "database/PlayerSettings.h"
#include "database/UserProfile.h"
#include "frontend/FEButtonPrompts.h"
#include "frontend/feng/FEString.h"
#include "frontend/localization/Localization.h"
#include "frontend/FEManager.h"
#include "frontend/cFEngRender.h"
#include "main/ResourceFile.h"
#include "menus/FeControllerConfigScreenHelper.h"
#include "menus/MenuMessages.h"
#include "menus/common/FeControllerConfig.h"
#include "platform/InputTestDevice.h"
#include "platform/input/ActionData.h"
#include "platform/input/IOModule.h"
#include "support/DemoVaults.h"
#include "support/RaceControllerSets.h"

namespace {

struct VibratingDevice : InputTestDevice {
    using InputTestDevice::InputTestDevice;
    void StartVibration() override { ++vibrations; }
    int vibrations = 0;
};

struct ControllerConfigTest : fetest::FrontendScreenTest {
    ControllerConfigTest()
    {
        IOModule* io = GetIOModule();
        mSavedCount = io->fNumDevices;
        for (int p = 0; p < 12; ++p) {
            mSaved[p] = io->fDevices[p];
            io->fDevices[p] = nullptr;
        }
        io->fNumDevices = 12;
    }
    ~ControllerConfigTest() override
    {
        ServiceResourceLoading();
        IOModule* io = GetIOModule();
        for (int p = 0; p < 12; ++p) io->fDevices[p] = mSaved[p];
        io->fNumDevices = mSavedCount;
    }
    // `racers` local players, player i on ports[i]; the screen opens on the last used port.
    FeControllerConfig* Open(int racers, std::initializer_list<int> ports, int lastUsed, eControllerType kind)
    {
        gTheDALManager.SetInt(3009, racers);
        int i = 0;
        for (int port : ports) fe.mFE.SetPlayersJoystickPort(i++, static_cast<signed char>(port));
        for (int p = 0; p < 12; ++p) fe.mFE.mControllerConfig[p] = kind;
        fe.mFE.SetLastUsedFeJoyport(static_cast<signed char>(lastUsed));
        FeControllerConfig* screen = PushFrontend<FeControllerConfig>("FeControllerConfig_Rev");
        Loaded(screen);
        return screen;
    }
    // The controller picture finishes streaming.
    static void Loaded(FeControllerConfig* screen)
    {
        ServiceResourceLoading();
        if (screen != nullptr && screen->mIsLoadingImage) screen->FinishedLoadingTexture_Callback();
    }
    static int Rows(FeControllerConfig* screen)
    {
        int n = 0;
        for (ArrayDatum* d = screen->data.GetHead(); d != screen->data.EndOfList(); d = d->GetNext()) ++n;
        return n;
    }
    static int Stored(int id, int player)
    {
        int value = -1;
        gTheDALManager.GetInt(id, value, player);
        return value;
    }
    InputDevice* mSaved[12];
    int mSavedCount;
};

TEST_F(ControllerConfigTest, OneRacerEditsTheLastUsedPortAndTheTriggersKeepThePlayer)
{
    FeControllerConfig* screen = Open(1, {0}, 0, eFE_CC_RIZORIRERA_WIIMOTE);
    ASSERT_NE(screen, nullptr);
    EXPECT_EQ(FeControllerConfig::Get(), screen);
    EXPECT_TRUE(Hidden("PLAYER_TITLE"));
    EXPECT_EQ(screen->mCurrentPortToEditFor, 0);
    EXPECT_EQ(Rows(screen), 2) << "vibration and sensitivity";
    EXPECT_TRUE(ScriptIs("HELP_BUTTON_TRIANGLE", "INIT"));
    EXPECT_TRUE(ScriptIs("FE_SHOW_GROUP", "SHOW") || ScriptIs("INGAME_SHOW_GROUP", "SHOW"));
    for (int tick = 0; tick < 3; ++tick) feng->mFEng->Update(16, 0);
    EXPECT_TRUE(Package()->bInputEnabled) << "the screen turns its input on, or no press reaches it";
    for (const char* trigger : {"PAD_LTRIGGER", "PAD_RTRIGGER"}) {
        screen->NotificationMessage(FEHash(trigger), nullptr, 0, 0);
        Loaded(screen);
        EXPECT_EQ(screen->mCurrentPlayerToEditFor, 0) << trigger;
    }
}

TEST_F(ControllerConfigTest, WithThreeRacersTheTriggersWrapThroughThePlayersAndRedrawTheRows)
{
    FeControllerConfig* screen = Open(3, {0, 3, 4}, 0, eFE_CC_RIZORIRERA_WIIMOTE);
    ASSERT_NE(screen, nullptr);
    EXPECT_FALSE(Hidden("PLAYER_TITLE"));
    fe.mFE.mControllerConfig[4] = eFE_CC_RIZORIRERA_CLASSIC;  // the third player's port tells itself apart
    screen->NotificationMessage(FEHash("PAD_LTRIGGER"), nullptr, 0, 0);
    EXPECT_EQ(screen->mCurrentPlayerToEditFor, 2);
    EXPECT_EQ(Rows(screen), 1) << "the rows are redrawn for the new player's port";
    EXPECT_EQ(screen->mControllerTexture, bStringHash("DYNAMIC_LOADING_CONTROLLER_REV_C6"));
    Loaded(screen);
    screen->NotificationMessage(FEHash("PAD_RTRIGGER"), nullptr, 0, 0);
    EXPECT_EQ(screen->mCurrentPlayerToEditFor, 0);
    EXPECT_EQ(Rows(screen), 2);
    EXPECT_EQ(screen->mControllerTexture, FeControllerConfigScreenHelper::CalcControllerTextureToLoad(0, 0));
}

TEST_F(ControllerConfigTest, NothingMovesWhileThePictureStreams)
{
    FeControllerConfig* screen = Open(3, {0, 3, 4}, 0, eFE_CC_RIZORIRERA_WIIMOTE);
    ASSERT_NE(screen, nullptr);
    screen->mIsLoadingImage = true;
    screen->NotificationMessage(FEHash("PAD_RTRIGGER"), nullptr, 0, 0);
    EXPECT_EQ(screen->mCurrentPlayerToEditFor, 0);
    screen->mIsLoadingImage = false;
}

TEST_F(ControllerConfigTest, AWheelIsSetToTheFirstSchemeWithAnalogSteeringAsItsPageShows)
{
    // Port 1 holds a wheel; the data layer reads a player's scheme from the
    // controller on his port (a wheel's is 4) and keeps what is written.
    PlayerSettings& settings = fe.mFE.GetUserProfile(0)->mOptionsSettings;
    settings.Config = static_cast<eControllerConfig>(2);
    FeControllerConfig* screen = Open(2, {1, 0}, 1, eFE_CC_RIZORIRERA_WHEEL);
    ASSERT_NE(screen, nullptr);
    EXPECT_TRUE(screen->mIsWheel);
    EXPECT_FALSE(screen->mIsOtherWheelModel);
    EXPECT_EQ(static_cast<int>(settings.Config), 0);
    EXPECT_EQ(Rows(screen), 1) << "vibration only";
    EXPECT_TRUE(ScriptIs("CButton_1", "DIM")) << "a row the wheel cannot use";
}

TEST_F(ControllerConfigTest, VibrationOnShakesTheRacersControllersPortsOutOfRangeMeaningTheFirstTwo)
{
    VibratingDevice first{0}, second{1};
    GetIOModule()->fDevices[0] = &first;
    GetIOModule()->fDevices[1] = &second;
    gTheDALManager.SetInt(5027, 0, 0);
    FeControllerConfig* screen = Open(2, {12, -1}, 0, eFE_CC_RIZORIRERA_WIIMOTE);
    ASSERT_NE(screen, nullptr);
    EXPECT_EQ(screen->GetResolvedJoystickPortForPlayer(0), 0) << "no port";
    EXPECT_EQ(screen->GetResolvedJoystickPortForPlayer(1), 1) << "none yet";
    VibrationToggle toggle(*screen);
    toggle.Act(nullptr, MenuMsg::PAD_RIGHT);
    EXPECT_EQ(Stored(5027, 0), 1);
    EXPECT_EQ(first.vibrations, 1);
    EXPECT_EQ(second.vibrations, 1);
    toggle.Act(nullptr, MenuMsg::PAD_LEFT);
    EXPECT_EQ(Stored(5027, 0), 0);
    EXPECT_EQ(first.vibrations, 1) << "turning it off shakes nothing";
    toggle.Act(nullptr, MenuMsg::PAD_ACCEPT);
    EXPECT_EQ(Stored(5027, 0), 0) << "only left and right";
}

TEST_F(ControllerConfigTest, SensitivityWrapsWithinItsThreeSteps)
{
    FeControllerConfig* screen = Open(1, {0}, 0, eFE_CC_RIZORIRERA_WIIMOTE);
    ASSERT_NE(screen, nullptr);
    SensitivityToggle toggle(*screen);
    struct Case {
        int from;
        unsigned int msg;
        int to;
    };
    for (const Case c : {Case{2, MenuMsg::PAD_RIGHT, 0}, Case{0, MenuMsg::PAD_LEFT, 2}, Case{1, MenuMsg::PAD_RIGHT, 2}}) {
        gTheDALManager.SetInt(5032, c.from, 0);
        toggle.Act(nullptr, c.msg);
        EXPECT_EQ(Stored(5032, 0), c.to) << c.from;
    }
}

TEST_F(ControllerConfigTest, ControllersWithoutOptionsShowOneEmptyRowAndNoTrianglePrompt)
{
    for (eControllerType kind : {eFE_CC_RIZORIRERA_NUNCHUCK, eFE_CC_RIZORIRERA_CLASSIC, eFE_CC_GAMECUBE}) {
        FeControllerConfig* screen = Open(1, {0}, 0, kind);
        ASSERT_NE(screen, nullptr);
        EXPECT_EQ(Rows(screen), 1) << kind;
        EXPECT_NE(dynamic_cast<EmptyToggle*>(static_cast<WidgetDatum*>(screen->data.GetHead())->m_pWidget), nullptr);
        EXPECT_TRUE(ScriptIs("HELP_BUTTON_TRIANGLE", "HIDE")) << kind;
        feng->QueuePackagePop(1);
        feng.Frame();
    }
}

TEST_F(ControllerConfigTest, TheFrameCacheIsOffWhileTheScreenIsUp)
{
    ASSERT_TRUE(RenderFEngCached);
    ASSERT_NE(Open(1, {0}, 0, eFE_CC_RIZORIRERA_WIIMOTE), nullptr);
    EXPECT_FALSE(RenderFEngCached);
    feng->QueuePackagePop(1);
    feng.Frame();
    EXPECT_EQ(FeControllerConfig::mInstance, nullptr);
    EXPECT_TRUE(RenderFEngCached);
}

}  // namespace

namespace {

// The screen on the demo disc's controller sets: beside each button row it
// names the action that the race's sets for the player's controller (the
// driving set as the car reads it, then the HUD's) bind to that button, or
// nothing where the race binds none, and each named action has its text.
struct ControllerConfigOnTheDemoSets : ControllerConfigTest {
    ControllerConfigOnTheDemoSets() { mVaults.Load(false); }
    ~ControllerConfigOnTheDemoSets() override { mVaults.Unload(); }
    // The first action in the game's order that `set` binds to `input`, as a caption; 0 for none.
    static unsigned int RaceCaption(unsigned long set, const char* input)
    {
        return SearchControllerButtonName(set, Attrib::StringToKey(input));
    }
    DemoVaults mVaults;
};

TEST_F(ControllerConfigOnTheDemoSets, EachButtonRowNamesTheActionTheRaceBindsToIt)
{
    struct Kind {
        eControllerType kind;
        const char* inputs;  // the input families the controller has
        const char* unchecked;  // a row captioned from the remote's HUD set, which every kind falls back to
    };
    // The remote upright, in the wheel (the demo's), and with the nunchuk
    // (whose race moves the event's engage from the remote's right to 1).
    for (const Kind k : {Kind{eFE_CC_RIZORIRERA_WIIMOTE, "RC_", ""}, Kind{eFE_CC_RIZORIRERA_WIIMOTE_WHEEL, "RC_", ""},
                         Kind{eFE_CC_RIZORIRERA_NUNCHUCK, "RC_NC_", "RC_R"}}) {
        SCOPED_TRACE(k.kind);
        const auto [drive, hud] = RaceControllerSetsOf(k.kind);
        ASSERT_TRUE(Attrib::Gen::controller(static_cast<unsigned int>(drive), 0).IsValid());
        FeControllerConfig* screen = Open(1, {4}, 4, k.kind);
        ASSERT_NE(screen, nullptr);
        int named = 0;
        for (int row = 0; row < FeControllerConfig::kNumButtonRows; ++row) {
            // The row of the pad's B shows the remote's B, the button beneath it.
            const char* input = std::string(GetButtonKeyString(row, false)) == "PC_B" ? "RC_B" : GetButtonKeyString(row, false);
            if (std::string(k.inputs).find(std::string(input).substr(0, 3)) == std::string::npos) continue;
            if (std::string(k.unchecked) == input) continue;
            SCOPED_TRACE(input);
            unsigned int expected = RaceCaption(drive, input);
            if (expected == 0) expected = RaceCaption(hud, input);
            char name[32];
            std::snprintf(name, sizeof(name), "CButton_%d", row + 1);
            const FEString* label = FE::String::FindString(mPackage.c_str(), FEHashUpper(name));
            ASSERT_NE(label, nullptr);
            EXPECT_EQ(label->LabelHash, expected != 0 ? expected : 0xF8B346AEu) << "the race binds another action";
            EXPECT_TRUE(ScriptIs(name, expected != 0 ? "INIT" : "DIM"));
            if (expected == 0) continue;
            ++named;
            EXPECT_TRUE(DoesStringExist(expected)) << "the caption has no text";
        }
        EXPECT_GE(named, 8) << "gas, brake, handbrake, nitrous, reset, camera, look back and the pause";
        feng->QueuePackagePop(1);
        feng.Frame();
    }
}

}  // namespace

namespace {

// A classic controller and a pad have none of the rows' inputs: the screen
// shows their own layout instead, each button named with its race action.
TEST_F(ControllerConfigOnTheDemoSets, TheClassicControllerAndThePadShowTheirOwnButtonsRaceActions)
{
    struct Button {
        const char* object;  // the label beside the button
        const char* input;
    };
    struct Kind {
        eControllerType kind;
        const char* rows;  // the group of the kind's labels
        std::vector<Button> buttons;
    };
    const Kind kinds[] = {
        {eFE_CC_RIZORIRERA_CLASSIC, "CLASSIC_LABELS",
         {{"CLASSIC_A", "NGC_A"}, {"CLASSIC_B", "NGC_B"}, {"CLASSIC_X", "NGC_X"}, {"CLASSIC_Y", "NGC_Y"},
          {"CLASSIC_PLUS", "NGC_PLUS"}, {"CLASSIC_MINUS", "NGC_MINUS"}, {"CLASSIC_L", "NGC_L"}, {"CLASSIC_R", "NGC_R"}}},
        {eFE_CC_GAMECUBE, "GAMECUBE_LABELS",
         {{"GAMECUBE_A", "WNGC_A"}, {"GAMECUBE_B", "WNGC_B"}, {"GAMECUBE_Y", "WNGC_Y"}, {"GAMECUBE_Z", "WNGC_Z"},
          {"GAMECUBE_L", "WNGC_L"}, {"GAMECUBE_R", "WNGC_R"}, {"GAMECUBE_START", "WNGC_START"}}},
    };
    // The action a label names: "CTRL_" and the action's name, or the name alone.
    const auto actionOf = [](unsigned int label) {
        for (int id = 0; id < MAX_ACTIONID; ++id) {
            const char* name = getActionIDString(static_cast<ActionID>(id));
            if (name != nullptr && (label == bStringHash(name, bStringHash("CTRL_")) || label == bStringHash(name))) return id;
        }
        return -1;
    };
    for (const Kind& k : kinds) {
        SCOPED_TRACE(k.kind);
        const auto [drive, hud] = RaceControllerSetsOf(k.kind);
        FeControllerConfig* screen = Open(1, {k.kind == eFE_CC_GAMECUBE ? 8 : 4}, k.kind == eFE_CC_GAMECUBE ? 8 : 4, k.kind);
        ASSERT_NE(screen, nullptr);
        for (int tick = 0; tick < 3; ++tick) feng->mFEng->Update(16, 0);  // the kind's message reaches the package
        EXPECT_TRUE(ScriptIs(k.rows, "SHOW"));
        EXPECT_TRUE(ScriptIs("BUTTON_ROWS", "HIDE")) << "the rows name the remote's inputs";
        for (const Button& b : k.buttons) {
            SCOPED_TRACE(b.object);
            const FEString* label = FE::String::FindString(mPackage.c_str(), FEHashUpper(b.object));
            ASSERT_NE(label, nullptr);
            const int action = actionOf(static_cast<unsigned int>(label->LabelHash));
            ASSERT_GE(action, 0) << "no race action named";
            const unsigned int raced = RaceCaption(drive, b.input) != 0 ? RaceCaption(drive, b.input) : RaceCaption(hud, b.input);
            EXPECT_EQ(raced, bStringHash(getActionIDString(static_cast<ActionID>(action)), bStringHash("CTRL_")))
                << "the race gives " << b.input << " another action";
            EXPECT_TRUE(DoesStringExist(static_cast<unsigned int>(label->LabelHash))) << "the label has no text";
        }
        feng->QueuePackagePop(1);
        feng.Frame();
    }
}

}  // namespace
