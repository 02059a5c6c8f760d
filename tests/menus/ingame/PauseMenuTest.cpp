// The pause screen: its main-page buttons, the pages' groups and messages,
// the settings rows stored through data ids (a volume left alone keeps its
// stored fraction), the controller layouts of the race and the pausing
// player's port picture.
#include "menus/ingame/InGameScreenFixture.h"

#include <gmock/gmock.h>

#include <cstdio>
#include <set>

#include <nlohmann/json.hpp>

#include "core/hash/bStringHash.h"
#include "database/DALManager.h"
#include "menus/ingame/FePauseMain.h"
#include "support/DataIdOverride.h"
#include "support/ThrowingAsserts.h"

namespace {

// The tests open the pause screen in the fixture's running front end, call its methods as the game
// would, and check the result from outside: the scripts, texts and textures of the package's
// objects, a few of the screen's own members, and the values stored through the data ids. Whatever
// the screen reads on opening (player, port, language, race, controller, volumes) has to be set
// before Pause() pushes it. A test that opens the screen several times pops it, runs a frame and
// unloads the chunks after each pass, so that the next pass starts from the package as it was
// authored.
constexpr unsigned long kMainPageMessage = 0x84C522E1u, kControlsPageMessage = 0x5D85F5CCu;
constexpr unsigned long kControllerChanged = 0x52FC4C7Au;

struct PauseMenuTest : ingametest::ScreenTest {
    // Player and port are written before the push because the screen takes them while it opens.
    // Both count from 0, so player 1 is the one shown as "Player 2".
    FePauseMain* Pause(int player = 0, int port = 0)
    {
        fe.mFE.mCurrControllingPlayer = player;
        fe.mFE.SetPlayersJoystickPort(player, static_cast<signed char>(port));
        return Push<FePauseMain>("FePauseMain");
    }
    // The preset of -1 is what a read that fills nothing in would return. No test expects it,
    // since the stored volumes run from 0 to 1.
    static float Stored(int id)
    {
        float value = -1.0f;
        gTheDALManager.GetFloat(id, value);
        return value;
    }
    // The default player of -1 serves the settings the tests store without a player (5045, 5043).
    // The assist, 5031, is kept for each player and has to be read with a player's index.
    static int StoredInt(int id, int player = -1)
    {
        int value = -1;
        gTheDALManager.GetInt(id, value, player);
        return value;
    }
    // As a member it lives until the test's body is over. The loops below use a local override
    // instead, which ends with its pass.
    DataIdOverride ids;
};

TEST_F(PauseMenuTest, TheScreenOpensOnTheMainPageWithTheFirstButtonLitAndThePausingPlayerNamed)
{
    FePauseMain* pause = Pause(1, 1);
    ASSERT_NE(pause, nullptr);
    EXPECT_EQ(FePauseMain::sInstance, pause);
    EXPECT_EQ(pause->mCurrControllingPlayer, 1);
    // Buttons count from 1, because 0 stands for no button lit.
    EXPECT_EQ(pause->mCurrentMenuButton, 1);
    EXPECT_TRUE(ScriptIs("BUTTON_GROUP_1", "HIGHLIGHT"));
    EXPECT_EQ(Text("WII_PLAYER_TEXT"), "Player 2");
    EXPECT_EQ(Text("TITLE"), "Paused");
    EXPECT_TRUE(ScriptIs("TITLE_GROUP", "POS_PAUSE"));
    EXPECT_TRUE(ScriptIs("WII_PLAYER_GROUP", "POS_PAUSE"));
    EXPECT_TRUE(ScriptIs("PAUSE_BUTTON_GROUP", "SHOW"));
    EXPECT_TRUE(ScriptIs("PAUSE_CONTROL_GROUP", "HIDE"));
    EXPECT_TRUE(ScriptIs("PAUSE_OPTIONS_GROUP", "HIDE"));
    // Both stay at -1 until their page is first shown: the controls page puts the controller's
    // kind in the one, the settings page puts row 0 in the other.
    EXPECT_EQ(pause->mControlSelected, -1);
    EXPECT_EQ(pause->mCurrentHighlightedSetting, -1);

    // The instance pointer is read only after the pop has had a frame to take effect. It must be
    // null by then, or callers would reach a screen that is gone.
    feng->PopNoControlPackage("FePauseMain.fng");
    feng.Frame();
    EXPECT_EQ(FePauseMain::sInstance, nullptr);
}

// Each page's title and the pausing player read in the player's language:
// the titles were English in every language.
TEST_F(PauseMenuTest, ThePagesTitlesAndThePlayerReadInThePlayersLanguage)
{
    // The tables already loaded are cleared first, and both steps come before the push, because
    // the title and the player's line are already written when the screen has opened.
    ClearLanguageStrings();
    ingametest::LoadDemoTexts("FRENCH");
    FePauseMain* pause = Pause();
    ASSERT_NE(pause, nullptr);
    EXPECT_EQ(Text("TITLE"), "Pause");
    EXPECT_EQ(Text("WII_PLAYER_TEXT"), "Joueur 1");
    pause->ShowControlsMenu();
    EXPECT_EQ(Text("TITLE"), "Commandes");
    pause->ShowSettingsMenu();
    EXPECT_EQ(Text("TITLE"), "Réglages");
}

// One parameter carries either a button's number, 1 to 5, or the hash of its group's name, so a
// mouse-over message and a step by number can share the method.
TEST_F(PauseMenuTest, AButtonIsChosenByNumberOrByItsObjectsHashAndAnythingElseDimsTheLitOne)
{
    FePauseMain* pause = Pause();
    ASSERT_NE(pause, nullptr);
    pause->SwitchPauseMenuButton(3);
    EXPECT_EQ(pause->mCurrentMenuButton, 3);
    EXPECT_TRUE(ScriptIs("BUTTON_GROUP_3", "HIGHLIGHT"));
    EXPECT_TRUE(ScriptIs("BUTTON_GROUP_1", "DIM"));

    pause->SwitchPauseMenuButton(bStringHash("BUTTON_GROUP_5"));
    EXPECT_EQ(pause->mCurrentMenuButton, 5);
    EXPECT_TRUE(ScriptIs("BUTTON_GROUP_5", "HIGHLIGHT"));
    EXPECT_TRUE(ScriptIs("BUTTON_GROUP_3", "DIM"));

    // The strays are the number below the range, the number above it, a hash of nothing on the
    // page, and the hash of a well-formed name for a sixth button that does not exist. Button 4 is
    // lit again on each pass, since the stray before it left none lit and there would be nothing
    // to dim.
    for (unsigned int stray : {0u, 6u, 0x12345678u, bStringHash("BUTTON_GROUP_6")}) {
        pause->SwitchPauseMenuButton(4);
        pause->SwitchPauseMenuButton(stray);
        EXPECT_EQ(pause->mCurrentMenuButton, 0) << stray;
        EXPECT_TRUE(ScriptIs("BUTTON_GROUP_4", "DIM")) << stray;
    }
}

// Only the lit row is drawn bright: the others are drawn dim from the start,
// on the main page and on the settings page alike.
TEST_F(PauseMenuTest, OnlyTheLitButtonAndTheLitSettingAreDrawnBright)
{
    // This reads the alpha the object really has, which ScriptIs cannot tell: a script may be the
    // right one while the row is still drawn bright.
    const auto alpha = [&](const char* format, int n) {
        char name[32];
        std::snprintf(name, sizeof(name), format, n);
        return Object(name)->GetObjData()->Col.a;
    };
    FePauseMain* pause = Pause();
    ASSERT_NE(pause, nullptr);
    // The colours are compared after a frame, once the scripts set on opening have been applied to
    // the objects.
    feng.Frame();
    for (int button = 2; button <= 5; ++button) EXPECT_LT(alpha("BUTTON_GROUP_%d", button), alpha("BUTTON_GROUP_%d", 1)) << button;
    pause->ShowSettingsMenu();
    feng.Frame();
    // Settings rows count from 0, unlike the buttons, so the lit one is row 0 and the dim ones are
    // 1 to 4.
    for (int row = 1; row < 5; ++row) EXPECT_LT(alpha("OPTION_GROUP_%d", row), alpha("OPTION_GROUP_%d", 0)) << row;
}

TEST_F(PauseMenuTest, EachPageShowsItsGroupAndPositionAndTellsThePackage)
{
    FePauseMain* pause = Pause();
    ASSERT_NE(pause, nullptr);
    // Taking the queue empties it. What the opening sent is dropped here, so the message found
    // next can only come from ShowMainMenu.
    TakeQueued();
    pause->ShowMainMenu();
    EXPECT_TRUE(Has(TakeQueued(), kMainPageMessage));

    pause->ShowControlsMenu();
    EXPECT_EQ(Text("TITLE"), "Controls");
    EXPECT_TRUE(ScriptIs("TITLE_GROUP", "POS_CONTROLS"));
    EXPECT_TRUE(ScriptIs("PAUSE_CONTROL_GROUP", "SHOW"));
    EXPECT_TRUE(ScriptIs("PAUSE_BUTTON_GROUP", "HIDE"));
    EXPECT_TRUE(ScriptIs("CTRL_IMAGE_GROUP", "SHOW"));
    EXPECT_TRUE(Has(TakeQueued(), kControlsPageMessage));

    pause->ShowSettingsMenu();
    EXPECT_EQ(Text("TITLE"), "Settings");
    EXPECT_TRUE(ScriptIs("WII_PLAYER_GROUP", "POS_SETTINGS"));
    EXPECT_TRUE(ScriptIs("PAUSE_OPTIONS_GROUP", "SHOW"));
    EXPECT_TRUE(ScriptIs("PAUSE_CONTROL_GROUP", "HIDE"));
    EXPECT_TRUE(Has(TakeQueued(), kMainPageMessage));

    pause->ShowDialogMenu();
    EXPECT_EQ(Text("TITLE"), "Settings") << "a confirmation keeps the title";
    EXPECT_TRUE(ScriptIs("TITLE_GROUP", "POS_DIALOG"));
    EXPECT_TRUE(ScriptIs("PAUSE_OPTIONS_GROUP", "HIDE"));
    // The queue was emptied after the settings page, so an empty one here proves that the dialog
    // page sends nothing.
    EXPECT_TRUE(TakeQueued().empty());

    pause->HideAllMenus();
    for (const char* group : {"TITLE_GROUP", "WII_PLAYER_GROUP", "PAUSE_BUTTON_GROUP", "PAUSE_CONTROL_GROUP", "PAUSE_OPTIONS_GROUP"})
        EXPECT_TRUE(ScriptIs(group, "HIDE")) << group;

    // The option is kept as its group's hash, not as an index. Passing 0 dims the group that was
    // lit and leaves no option chosen.
    pause->SetControlOption(FEHashUpper("CTRL_INFO_GROUP_2"));
    EXPECT_TRUE(ScriptIs("CTRL_INFO_GROUP_2", "HIGHLIGHT"));
    pause->SetControlOption(0);
    EXPECT_TRUE(ScriptIs("CTRL_INFO_GROUP_2", "DIM"));
    EXPECT_EQ(pause->mControlOption, 0u);
}

TEST_F(PauseMenuTest, TheSettingsRowsShowTheStoredValuesAndWrapAtTheirEnds)
{
    // In order, the rows show ids 5011, 5013, 5045, 5031 (for player 0) and 5043. The two volumes
    // are fractions shown in tenths, so 1.0 reads "10"; for the units 1 is KM/H and 0 is MPH.
    gTheDALManager.SetFloat(5011, 0.0f);
    gTheDALManager.SetFloat(5013, 1.0f);
    gTheDALManager.SetInt(5045, 1);
    gTheDALManager.SetInt(5031, 1, 0);
    gTheDALManager.SetInt(5043, 0);
    FePauseMain* pause = Pause();
    ASSERT_NE(pause, nullptr);
    pause->ShowSettingsMenu();
    EXPECT_EQ(pause->mCurrentHighlightedSetting, 0);
    EXPECT_TRUE(ScriptIs("OPTION_GROUP_0", "HIGHLIGHT"));
    EXPECT_EQ(Text("OPTION_VALUE_0"), "0");
    EXPECT_EQ(Text("OPTION_VALUE_1"), "10");
    EXPECT_EQ(Text("OPTION_VALUE_2"), "KM/H");
    EXPECT_EQ(Text("OPTION_VALUE_3"), "On");
    EXPECT_EQ(Text("OPTION_VALUE_4"), "Off");

    // The step is passed as an unsigned value, so one step down is -1 converted, 0xFFFFFFFF. A
    // volume has eleven positions, 0 to 10, and each step is stored at once.
    pause->ScrollSettingOption(static_cast<unsigned int>(-1));
    EXPECT_EQ(Text("OPTION_VALUE_0"), "10");
    EXPECT_FLOAT_EQ(Stored(5011), 1.0f) << "music 0 stepped down wraps to 10";
    pause->ScrollSettingOption(1);
    EXPECT_EQ(Text("OPTION_VALUE_0"), "0");
    EXPECT_FLOAT_EQ(Stored(5011), 0.0f) << "and 10 stepped up wraps to 0";
    pause->SwitchSettingsOption(FEHashUpper("OPTION_GROUP_1"));
    EXPECT_TRUE(ScriptIs("OPTION_GROUP_0", "DIM"));
    pause->ScrollSettingOption(1);
    EXPECT_EQ(Text("OPTION_VALUE_1"), "0");
    EXPECT_FLOAT_EQ(Stored(5013), 0.0f) << "effects 10 stepped up wraps to 0";

    // A row with two values wraps after a single step, so stepping up from 1 gives 0 here, and
    // stepping down from 0 gives 1 on the last row.
    pause->SwitchSettingsOption(2);
    pause->ScrollSettingOption(1);
    EXPECT_EQ(Text("OPTION_VALUE_2"), "MPH");
    EXPECT_EQ(StoredInt(5045), 0);
    pause->SwitchSettingsOption(3);
    pause->ScrollSettingOption(1);
    EXPECT_EQ(Text("OPTION_VALUE_3"), "Off");
    EXPECT_EQ(StoredInt(5031, 0), 0) << "the pausing player's assist";
    pause->SwitchSettingsOption(4);
    pause->ScrollSettingOption(static_cast<unsigned int>(-1));
    EXPECT_EQ(Text("OPTION_VALUE_4"), "On");
    EXPECT_EQ(StoredInt(5043), 1);
}

// A row cuts its fraction down to a tenth instead of rounding it, so a tenth stored slightly low
// could come back one lower. For example, 0.7f is about 0.69999999; ten times that, cut down in
// double precision, is 6 and not 7.
TEST_F(PauseMenuTest, EveryTenthOfAVolumeComesBackAsTheRowItWasStoredFrom)
{
    FePauseMain* pause = Pause();
    ASSERT_NE(pause, nullptr);
    gTheDALManager.SetFloat(5011, 0.0f);
    pause->ShowSettingsMenu();
    for (int tenth = 1; tenth <= 10; ++tenth) {
        pause->ScrollSettingOption(1);
        // The rows are read again from the store after each step, so the next step starts from
        // what came back, not from what the screen remembered.
        pause->InitSettingsOptions();
        EXPECT_EQ(pause->mSettingsValue[0][0], tenth);
    }
}

// The stored volumes are fractions; a row shows tenths. A volume the player
// leaves alone keeps its fraction when another setting changes (the screen
// would otherwise write the tenth it shows).
TEST_F(PauseMenuTest, ChangingAnotherSettingLeavesAVolumeTheRowCannotShowExactlyAsItWas)
{
    gTheDALManager.SetFloat(5011, 0.55f);
    gTheDALManager.SetFloat(5013, 0.37f);
    FePauseMain* pause = Pause();
    ASSERT_NE(pause, nullptr);
    pause->ShowSettingsMenu();
    // 0.55 shows 5 and 0.37 shows 3, where rounding would give 4.
    EXPECT_EQ(Text("OPTION_VALUE_0"), "5");
    EXPECT_EQ(Text("OPTION_VALUE_1"), "3");
    // The units are changed, not a volume. Writing every row back from what it shows would turn
    // the volumes into 0.5 and 0.3.
    pause->SwitchSettingsOption(2);
    pause->ScrollSettingOption(1);
    EXPECT_FLOAT_EQ(Stored(5011), 0.55f);
    EXPECT_FLOAT_EQ(Stored(5013), 0.37f);

    pause->SwitchSettingsOption(0);
    // The row goes from 5 to 6 and stores 0.6. Stepping back to 5 returns it to the tenth it
    // opened with, and then the original 0.55 is stored, not 0.5.
    pause->ScrollSettingOption(1);
    EXPECT_FLOAT_EQ(Stored(5011), 0.6f) << "a changed row stores its tenth";
    pause->ScrollSettingOption(static_cast<unsigned int>(-1));
    EXPECT_FLOAT_EQ(Stored(5011), 0.55f) << "stepped back, the volume is the one it was";
}

TEST_F(PauseMenuTest, OptionGroupHashesNameTheirRowsAndARowBeyondTheFifthIsACallersFault)
{
    // These are consecutive values for rows 0 to 4, so 0x12964775 gives 2. Any other value comes
    // back unchanged: a row number passes straight through, and an unknown hash stays far out of
    // range for the caller to catch.
    const unsigned int hashes[] = {0x12964773u, 0x12964774u, 0x12964775u, 0x12964776u, 0x12964777u};
    for (unsigned int i = 0; i < 5; ++i) EXPECT_EQ(FePauseMain::GetIntSettingOption(hashes[i]), i);
    EXPECT_EQ(FePauseMain::GetIntSettingOption(3), 3u);
    EXPECT_EQ(FePauseMain::GetIntSettingOption(0xDEADBEEFu), 0xDEADBEEFu);

    FePauseMain* pause = Pause();
    ASSERT_NE(pause, nullptr);
    pause->ShowSettingsMenu();
    // Row 5 is one past the last. The assertion has to fire before anything is changed, which is
    // why row 0 must still be the highlighted one afterwards.
    EXPECT_THAT(FailureOf([&] { pause->SwitchSettingsOption(5); }), testing::HasSubstr("_OptionNum < NUM_SETTINGS_OPTIONS"));
    EXPECT_EQ(pause->mCurrentHighlightedSetting, 0);
}

// One race and controller with what the page must show for them. A null is not an empty text: it
// means the page leaves that object as the package has it.
struct LayoutCase {
    int eventType;
    int controller;
    const char* steer;      // text of "CTRL_BUTTON_TEXT_0"
    const char* image6;     // texture of "CTRL_BUTTON_IMG_6", null when left as it was
    const char* text3;      // "CTRL_BUTTON_TEXT_3", null when left as the package has it
    const char* text4;
    const char* typeText;   // "CTRL_TYPE_TEXT"
    const char* typeImage;  // texture of "CONTROLLER_IMAGE"
    bool seventhRow;        // "CTRL_INFO_GROUP_6" shown
};

TEST_F(PauseMenuTest, TheControlsPageShowsTheLayoutOfTheControllerForTheRace)
{
    // Event type 2 is the drag race; 0, 1 and 9 share the ordinary layout. Only the drag race
    // replaces "Look back" in row 3, and the remote held alone differs from the others there: it
    // shifts down in row 3 and joins shifting up with nitrous in row 4.
    const LayoutCase cases[] = {
        {1, 0, "Tilt to steer", nullptr, nullptr, "Nitrous", "Remote", "CTRL_WIIMOTE", false},
        {9, 2, "Stick to steer", nullptr, nullptr, "Nitrous", "Remote and nunchuk", "CTRL_NUNCHUK", false},
        {1, 3, "Left stick to steer", "CLASSIC_R_ANALOG", nullptr, "Nitrous", "Classic controller", "CTRL_CLASSIC", true},
        {0, 5, "Control stick to steer", "GC_C", nullptr, "Nitrous", "Pad", "CTRL_GC", true},
        {2, 0, "Tilt to change lanes", nullptr, "Shift down", "Shift up and nitrous", "Remote", "CTRL_WIIMOTE", false},
        {2, 1, "Turn the wheel to steer", nullptr, "Shift up", "Nitrous", "Remote in the wheel", "CTRL_WIIWHEEL", false},
        {2, 3, "Left stick to steer", "DPAD_DOWN", "Shift up", "Nitrous", "Classic controller", "CTRL_CLASSIC", true},
        {2, 5, "Control stick to steer", "GC_Y", "Shift up", "Nitrous", "Pad", "CTRL_GC", true},
    };
    for (const LayoutCase& c : cases) {
        // The override is local to the pass and set before the screen opens, so one case's race
        // and controller do not outlive it.
        DataIdOverride race;
        race.SetInt(3010, c.eventType);
        race.SetInt(5033, c.controller);
        FePauseMain* pause = Pause();
        ASSERT_NE(pause, nullptr);
        // The picture is noted before the controls page is shown, to compare with afterwards in
        // the cases where row 6 is hidden and its image must be left alone.
        const unsigned long authored = Texture("CTRL_BUTTON_IMG_6");
        pause->ShowControlsMenu();
        SCOPED_TRACE(testing::Message() << "race " << c.eventType << ", controller " << c.controller);
        EXPECT_EQ(pause->mControlSelected, c.controller);
        EXPECT_EQ(Text("CTRL_BUTTON_TEXT_0"), c.steer);
        EXPECT_EQ(Texture("CTRL_BUTTON_IMG_6"), c.image6 != nullptr ? bStringHash(c.image6) : authored);
        EXPECT_EQ(Text("CTRL_BUTTON_TEXT_3"), c.text3 != nullptr ? c.text3 : "Look back");
        EXPECT_EQ(Text("CTRL_BUTTON_TEXT_4"), c.text4);
        EXPECT_EQ(Text("CTRL_TYPE_TEXT"), c.typeText);
        EXPECT_EQ(Texture("CONTROLLER_IMAGE"), bStringHashUpper(c.typeImage));
        EXPECT_TRUE(ScriptIs("CTRL_INFO_GROUP_6", c.seventhRow ? "SHOW" : "HIDE"));
        char script[16];
        std::snprintf(script, sizeof(script), "CONTROLLER_%d", c.controller);
        EXPECT_TRUE(ScriptIs("CTRL_TYPE_CURRENT", script));
        // The next pass pushes a package of the same name and relies on its authored texts and
        // pictures, so this one must be gone first, chunks included.
        feng->PopNoControlPackage("FePauseMain.fng");
        feng.Frame();
        ScopedFEng::UnloadChunks();
    }
}

// The names of the textures that are in memory in a race: the global pack's and the HUD's.
std::set<unsigned long> RaceTextures()
{
    std::set<unsigned long> names;
    // Both documents are kept in named variables because the loop below holds pointers into them.
    // A missing file key makes at() throw, so the test fails instead of comparing with a set that
    // lacks a pack.
    const nlohmann::json global = nlohmann::json::parse(ingametest::ReadDemo("render/TEXTURES.json"));
    const nlohmann::json hud = nlohmann::json::parse(ingametest::ReadDemo("hud/TEXTURES.json"));
    for (const nlohmann::json* pack : {&global.at("GLOBAL/GLOBALB.BUN"), &hud.at("GLOBAL/HUDTEXRACE.BIN")})
        for (const nlohmann::json& t : *pack) names.insert(bStringHash(t.at("name").get<std::string>().c_str()));
    return names;
}

// Every row the controls page shows, for each controller in a race and in a
// drag race, has its button's picture on the disc (not a black box) and a
// text naming what the button does; so have the controller's picture and
// the player's port picture beside the title.
TEST_F(PauseMenuTest, EveryRowOfTheControlsPageHasItsPictureAndItsText)
{
    // The packs are parsed once for all ten passes, two races with five controllers each.
    const std::set<unsigned long> textures = RaceTextures();
    for (const int event : {1, 2}) {
        for (const int controller : {0, 1, 2, 3, 5}) {
            DataIdOverride race;
            race.SetInt(3010, event);
            race.SetInt(5033, controller);
            FePauseMain* pause = Pause();
            ASSERT_NE(pause, nullptr);
            pause->ShowControlsMenu();
            SCOPED_TRACE(testing::Message() << "race " << event << ", controller " << controller);
            // Row 6 is shown only for controllers 3 and 5. For the others it is hidden, so its
            // picture and text are not required.
            const int rows = controller == 3 || controller == 5 ? 7 : 6;
            for (int row = 0; row < rows; ++row) {
                char image[32], text[32];
                std::snprintf(image, sizeof(image), "CTRL_BUTTON_IMG_%d", row);
                std::snprintf(text, sizeof(text), "CTRL_BUTTON_TEXT_%d", row);
                EXPECT_EQ(textures.count(Texture(image)), 1u) << image << " has no picture on the disc";
                EXPECT_NE(Text(text), "") << text;
            }
            for (const char* picture : {"CONTROLLER_IMAGE", "WII_PLAYER_CUBE_BACK", "WII_PLAYER_CUBE"})
                EXPECT_EQ(textures.count(Texture(picture)), 1u) << picture << " has no picture on the disc";
            feng->PopNoControlPackage("FePauseMain.fng");
            feng.Frame();
            ScopedFEng::UnloadChunks();
        }
    }
}

TEST_F(PauseMenuTest, AControllerChangeRebuildsTheLayoutOnlyWhenTheTypeChanged)
{
    ids.SetInt(3010, 1);
    ids.SetInt(5033, 0);
    FePauseMain* pause = Pause();
    ASSERT_NE(pause, nullptr);
    pause->ShowControlsMenu();
    // The text is overwritten by hand as a marker. A rebuild would put "Tilt to steer" back, so
    // finding the marker proves that the layout was not touched.
    FE::String::Printf(Object("CTRL_BUTTON_TEXT_0"), "%s", "marked");
    pause->BaseNotify(kControllerChanged, nullptr, 0, 0);
    EXPECT_EQ(Text("CTRL_BUTTON_TEXT_0"), "marked") << "the same remote: nothing rebuilt";
    // Asking directly for the kind already shown is skipped just as the message is.
    pause->DisplayControllerInfo(0);
    EXPECT_EQ(Text("CTRL_BUTTON_TEXT_0"), "marked");

    // The message carries no controller, only zeros, so the screen has to look up the new kind
    // through id 5033, which must therefore change first.
    ids.SetInt(5033, 2);
    pause->BaseNotify(kControllerChanged, nullptr, 0, 0);
    EXPECT_EQ(pause->mControlSelected, 2);
    EXPECT_EQ(Text("CTRL_BUTTON_TEXT_0"), "Stick to steer");
    EXPECT_EQ(Texture("CTRL_BUTTON_IMG_0"), bStringHash("NUNCHUK_STICK"));
}

TEST_F(PauseMenuTest, APadPortShowsItsDotsAndHidesTheCubeAndARemotePortPlaysItsPlayerScript)
{
    FePauseMain* pause = Pause(0, 10);
    ASSERT_NE(pause, nullptr);
    EXPECT_EQ(Texture("WII_PLAYER_CUBE_BACK"), bStringHash("GC_DOTS_3"));
    EXPECT_TRUE(ScriptIs("WII_PLAYER_CUBE", "HIDE"));

    // The port is changed while the screen is open, so UpdateControls must replace the pad's dots
    // with the cube's back and bring the hidden cube out again by giving it a player's script.
    fe.mFE.SetPlayersJoystickPort(0, 5);
    pause->UpdateControls();
    EXPECT_EQ(Texture("WII_PLAYER_CUBE_BACK"), bStringHashUpper("WiiPlayerCubeBack"));
    EXPECT_TRUE(ScriptIs("WII_PLAYER_CUBE", "PLAYER_1"));
}

}  // namespace
