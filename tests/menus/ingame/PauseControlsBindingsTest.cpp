// The pause menu's controls page against the race's controller sets: for
// every controller and every row of the page, in a race and in a drag race,
// the button pictured beside the row is one that the race's set for that
// controller (or the HUD's) binds to the row's action. The sets are the demo
// disc's, chosen as the race chooses them from the player's settings.
#include "menus/ingame/InGameScreenFixture.h"

#include <cstdio>
#include <initializer_list>
#include <string>
#include <vector>

#include "attrib/AttribHash.h"
#include "attrib/VaultTestSupport.h"
#include "attrib/gen/AttribGen.h"
#include "core/hash/bStringHash.h"
#include "database/PlayerSettings.h"
#include "frontend/FEManager.h"
#include "main/AttribVaultLoad.h"
#include "menus/ingame/FePauseMain.h"
#include "platform/input/ActionData.h"
#include "support/DataIdOverride.h"
#include "support/DemoAttributePack.h"

namespace {

// A picture and the inputs of the controller it stands for.
struct Picture {
    const char* texture;
    std::vector<const char*> inputs;
};

// The remote's pictures (alone, in the wheel, with the nunchuk): its
// buttons as the loading screen's controller page draws them.
const std::vector<Picture> kRemotePictures = {
    {"CROSS", {"RC_A"}},
    {"TRIANGLE", {"RC_B"}},
    {"SQUARE", {"RC_1"}},
    {"CIRCLE", {"RC_2"}},
    {"R2", {"RC_MINUS"}},
    {"DPAD_UP", {"RC_U"}},
    {"DPAD_DOWN", {"RC_D"}},
    {"STEER", {"RC_ROTATE_ANTICLOCKWISE", "RC_ROTATE_CLOCKWISE"}},
    {"STEER_WHEEL", {"RC_ROLL_L", "RC_ROLL_R"}},
    {"SHAKE", {"RC_GESTURE_UP", "RC_GESTURE_DOWN", "RC_GESTURE_LEFT", "RC_GESTURE_RIGHT"}},
    {"NUNCHUK_STICK", {"NC_L", "NC_R"}},
    {"NUNCHUK_Z", {"NC_Z"}},
    {"NUNCHUK_C", {"NC_C"}},
};
const std::vector<Picture> kClassicPictures = {
    {"CLASSIC_A", {"NGC_A"}},
    {"CLASSIC_B", {"NGC_B"}},
    {"CLASSIC_X", {"NGC_X"}},
    {"CLASSIC_Y", {"NGC_Y"}},
    {"CLASSIC_L", {"NGC_L"}},
    {"CLASSIC_R", {"NGC_R"}},
    {"DPAD_UP", {"NGC_DPAD_U"}},
    {"DPAD_DOWN", {"NGC_DPAD_D"}},
    {"DPAD_LEFT", {"NGC_DPAD_L"}},
    {"CLASSIC_L_ANALOG", {"NGC_LJOY_L", "NGC_LJOY_R"}},
    {"CLASSIC_R_ANALOG", {"NGC_RJOY_L", "NGC_RJOY_R", "NGC_RJOY_U", "NGC_RJOY_D"}},
};
const std::vector<Picture> kPadPictures = {
    {"GC_A", {"WNGC_A"}},
    {"GC_B", {"WNGC_B"}},
    {"GC_X", {"WNGC_X"}},
    {"GC_Y", {"WNGC_Y"}},
    {"GC_Z", {"WNGC_Z"}},
    {"GC_L", {"WNGC_L"}},
    {"GC_R", {"WNGC_R"}},
    {"DPAD_UP", {"WNGC_DPAD_U"}},
    {"DPAD_DOWN", {"WNGC_DPAD_D"}},
    {"CLASSIC_L_ANALOG", {"WNGC_LJOY_L", "WNGC_LJOY_R"}},
    {"GC_C", {"WNGC_RJOY_L", "WNGC_RJOY_R", "WNGC_RJOY_U", "WNGC_RJOY_D"}},
};

// The actions a row's text names; each must have the row's button.
struct RowText {
    const char* text;
    std::vector<ActionID> actions;
};
const RowText kRowTexts[] = {
    {"Accelerate", {GAMEACTION_GAS}},
    {"Brake", {GAMEACTION_BRAKE}},
    {"Look back", {CAMERAACTION_LOOKBACK}},
    {"Nitrous", {GAMEACTION_NOS}},
    {"Change camera", {CAMERAACTION_CHANGE}},
    {"Look around", {CAMERAACTION_ANALOG_LOOK_LEFT, CAMERAACTION_ANALOG_LOOK_RIGHT}},
    {"Shift up", {GAMEACTION_SHIFTUP}},
    {"Shift down", {GAMEACTION_SHIFTDOWN}},
    {"Shift up and nitrous", {GAMEACTION_SHIFTUP, GAMEACTION_NOS}},
};

struct PauseControlsBindings : ingametest::ScreenTest {
    PauseControlsBindings() : mSaved(Attrib::Database::sThis)
    {
        mPack = DemoAttributePack("ATTRIBUTES.json");
        Attrib::Database::sThis = nullptr;
        mDb = LoadAttributeVaultFromPack("ATTRIBUTES.BIN", "db", mPack.data(), static_cast<unsigned int>(mPack.size()));
    }
    ~PauseControlsBindings() override
    {
        if (mDb != nullptr) VaultTest::UnloadVault("db", mDb, true);
        Attrib::Database::sThis = mSaved;
    }

    // Whether the set binds the action to one of the inputs.
    static bool Binds(unsigned long set, ActionID action, const std::vector<const char*>& inputs)
    {
        const Attrib::Gen::controller config(static_cast<unsigned int>(set), 0);
        const Attrib::Attribute records = config.Get(Attrib::StringToKey(getActionIDString(action)));
        for (unsigned int r = 0; r < records.GetLength(); ++r)
            for (const char* input : inputs)
                if (records.Get<ControllerDataRecord>(r).mDeviceID.mHash32 == Attrib::StringToKey(input)) return true;
        return false;
    }

    std::vector<uint8_t> mPack;
    Attrib::Vault* mDb = nullptr;
    Attrib::Database* mSaved;
};

TEST_F(PauseControlsBindings, EveryRowPicturesAButtonTheRaceBindsToTheRowsAction)
{
    ASSERT_NE(mDb, nullptr);
    struct Controller {
        int kind;
        const std::vector<Picture>* pictures;
    };
    const Controller controllers[] = {
        {eFE_CC_RIZORIRERA_WIIMOTE, &kRemotePictures},  {eFE_CC_RIZORIRERA_WIIMOTE_WHEEL, &kRemotePictures},
        {eFE_CC_RIZORIRERA_NUNCHUCK, &kRemotePictures}, {eFE_CC_RIZORIRERA_CLASSIC, &kClassicPictures},
        {eFE_CC_GAMECUBE, &kPadPictures},
    };
    constexpr int kDragRace = 2;
    for (const int event : {1, kDragRace}) {
        for (const Controller& c : controllers) {
            SCOPED_TRACE(testing::Message() << "race " << event << ", controller " << c.kind);
            // The race's sets, as the player's driver picks them (steering analogue, the default).
            PlayerSettings settings;
            settings.Config = PlayerSettings::ConfigOfControllerKind(c.kind);
            settings.DriveWithAnalog = true;
            const bool wheel = c.kind == eFE_CC_RIZORIRERA_WIIMOTE_WHEEL;
            const unsigned long drive = settings.GetControllerAttribs(event == kDragRace ? CA_DRAG : CA_DRIVING, wheel);
            const unsigned long hud = settings.GetControllerAttribs(CA_HUD, false);
            ASSERT_TRUE(Attrib::Gen::controller(static_cast<unsigned int>(drive), 0).IsValid()) << "the race's set";

            DataIdOverride race;
            race.SetInt(3010, event);
            race.SetInt(5033, c.kind);
            FePauseMain* pause = Push<FePauseMain>("FePauseMain");
            ASSERT_NE(pause, nullptr);
            pause->ShowControlsMenu();
            const int rows = c.kind == eFE_CC_RIZORIRERA_CLASSIC || c.kind == eFE_CC_GAMECUBE ? 7 : 6;
            for (int row = 0; row < rows; ++row) {
                char image[32], text[32];
                std::snprintf(image, sizeof(image), "CTRL_BUTTON_IMG_%d", row);
                std::snprintf(text, sizeof(text), "CTRL_BUTTON_TEXT_%d", row);
                const std::string shown = Text(text);
                SCOPED_TRACE(testing::Message() << image << " beside \"" << shown << "\"");
                const Picture* picture = nullptr;
                for (const Picture& p : *c.pictures)
                    if (Texture(image) == bStringHash(p.texture)) picture = &p;
                if (picture == nullptr) {
                    ADD_FAILURE() << "a picture of none of the controller's inputs";
                    continue;
                }
                // The first row steers both ways (in a drag race it may
                // change lanes instead); the others do what their text says,
                // every action it names.
                std::vector<std::vector<ActionID>> ways;
                if (row == 0) {
                    ways = {{GAMEACTION_STEERLEFT, GAMEACTION_STEERRIGHT},
                            {GAMEACTION_TURNLEFT_DIGITAL, GAMEACTION_TURNRIGHT_DIGITAL}};
                } else {
                    for (const RowText& r : kRowTexts)
                        if (shown == r.text) ways = {r.actions};
                }
                if (ways.empty()) {
                    ADD_FAILURE() << "a row text that names no action";
                    continue;
                }
                std::string missing;
                bool bound = false;
                for (const std::vector<ActionID>& way : ways) {
                    bool all = true;
                    for (const ActionID action : way) {
                        if (Binds(drive, action, picture->inputs) || Binds(hud, action, picture->inputs)) continue;
                        all = false;
                        missing += std::string(" ") + getActionIDString(action);
                    }
                    bound = bound || all;
                }
                EXPECT_TRUE(bound) << "not on " << picture->texture << ":" << missing;
            }
            feng->PopNoControlPackage("FePauseMain.fng");
            feng.Frame();
            ScopedFEng::UnloadChunks();
        }
    }
}

}  // namespace
