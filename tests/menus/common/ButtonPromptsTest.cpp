// Button prompts: the picture of the first button bound to an action (turned
// with a turned remote, in the language's own picture when loaded) and the
// caption of a button, falling back to the "hud" configuration.
#include <gtest/gtest.h>

#include "attrib/AttribHash.h"
#include "core/hash/bStringHash.h"
#include "frontend/FEButtonPrompts.h"
#include "frontend/localization/Languages.h"
#include "menus/MenuFixtures.h"
#include "render/TexturePackTestSupport.h"
#include "support/LanguageStrings.h"

namespace {

// Each test writes a small controller database as JSON, loads it for its own duration with
// ScopedMenuVault and compares the looked-up hashes with the hash of the expected picture or
// caption name. This function writes one binding of an action to an input, and Vault places such
// bindings in the driving and the "hud" configuration. The language and its strings are global, so
// the fixture resets them after each test.
std::string Bind(const char* action, const char* device)
{
    return std::string(R"({"name": ")") + action + R"(", "type": "ControllerData", "values": [{"device": ")" + device +
           R"(", "update": 0, "lower": 0.0, "upper": 0.0}]})";
}

// Both configurations are written even when one has no bindings; an empty argument gives an empty
// list. Several entries in one argument need commas between them, which the caller supplies.
std::string Vault(const std::string& driveExtras, const std::string& hudExtras)
{
    return R"({"vaults": [{"name": "menusfx", "database": true, "classes": ["controller"], "collections": [
      {"class": "controller", "name": "drive_analog", "extra": [)" +
           driveExtras + R"(]},
      {"class": "controller", "name": "hud", "extra": [)" +
           hudExtras + "]}]}]}";
}

struct ButtonPromptsTest : ::testing::Test {
    ~ButtonPromptsTest() override
    {
        LocalizationHostSetLanguage(eLANGUAGE_ENGLISH);
        ClearLanguageStrings();
    }
    // Configuration 0 is the "drive_analog" collection that Vault fills from its first argument.
    static unsigned int Picture(const char* action) { return FindButtonTextureHashForAction(0, Attrib::StringToKey(action), JOYSTICK_PORT1); }
};

TEST_F(ButtonPromptsTest, AnActionShowsThePictureOfItsFirstBoundButton)
{
    // The "hud" list is empty, so the pictures below can come only from the driving configuration.
    ScopedMenuVault vault(Vault(Bind("GAMEACTION_GAS", "RC_2") + "," + Bind("GAMEACTION_BRAKE", "RC_1") + "," +
                                    Bind("GAMEACTION_NOS", "RC_U"),
                                ""));
    // An index without a button gives the text "none" and not a null pointer, in both forms of the
    // call.
    EXPECT_STREQ(GetButtonKeyString(1, false), "none");
    EXPECT_STREQ(GetButtonKeyString(1, true), "none");
    EXPECT_STREQ(GetButtonKeyString(7, true), "W_DUP");
    EXPECT_EQ(Picture("GAMEACTION_GAS"), bStringHash("TRIANGLE"));
    EXPECT_EQ(Picture("GAMEACTION_BRAKE"), bStringHash("SQUARE"));
    EXPECT_EQ(Picture("GAMEACTION_NOS"), bStringHash("DPAD_UP"));
    EXPECT_EQ(Picture("GAMEACTION_STEERLEFT"), 0u) << "bound to nothing";
    EXPECT_EQ(FindButtonTextureHashForAction(7, Attrib::StringToKey("GAMEACTION_GAS"), JOYSTICK_PORT1), 0u) << "no such configuration";
}

TEST_F(ButtonPromptsTest, ATurnedRemoteTurnsTheDpadPictures)
{
    struct Case {
        int turn;
        const char* device;
        const char* picture;
    };
    // Turns 7 and 1 move the pictures a quarter round the same way: up to left, left to down, down
    // to right, right to up. Turn 3 leaves the pad as it is, and RC_2 is not on the pad, so it
    // keeps its picture.
    for (const Case c : {Case{7, "RC_U", "DPAD_LEFT"}, Case{1, "RC_L", "DPAD_DOWN"}, Case{7, "RC_R", "DPAD_UP"},
                         Case{1, "RC_D", "DPAD_RIGHT"}, Case{7, "RC_2", "TRIANGLE"}, Case{3, "RC_U", "DPAD_UP"}}) {
        // The turn is an integer stored beside the binding in the driving configuration. The vault
        // lives for one round, so no case sees the turn of the one before.
        ScopedMenuVault vault(Vault(Bind("GAMEACTION_GAS", c.device) + R"(, {"name": "0x34D61147", "type": "Int", "values": [)" +
                                        std::to_string(c.turn) + "]}",
                                    ""));
        EXPECT_EQ(Picture("GAMEACTION_GAS"), bStringHash(c.picture)) << c.turn << " " << c.device;
    }
}

TEST_F(ButtonPromptsTest, OtherLanguagesUseTheirOwnPictureOnlyWhenItIsLoaded)
{
    TextureLookupScope lookups;
    LocalizationHostSetLanguage(eLANGUAGE_FRENCH);
    // Has to be checked before the pack below is loaded: French has no picture of its own yet, so
    // the plain one is used.
    EXPECT_EQ(FindButtonTextureForLanguage(4), bStringHash("CIRCLE"));
    const std::string own = std::string("CIRCLE_") + GetLanguageName(eLANGUAGE_FRENCH);
    LoadedChunkStream pack(PackStream("FE_BUTTONS", {SmallTexture(own)}));
    EXPECT_EQ(FindButtonTextureForLanguage(4), bStringHash(own.c_str()));
    LocalizationHostSetLanguage(eLANGUAGE_ENGLISH_EUROPE);
    // The pack is still loaded here, so this also shows that the French picture is not used for
    // another language.
    EXPECT_EQ(FindButtonTextureForLanguage(4), bStringHash("CIRCLE"));
}

TEST_F(ButtonPromptsTest, ACaptionWithoutTextInTheDrivingConfigurationComesFromTheHud)
{
    // RC_A is bound in both configurations, to the brake when driving and to accept in the "hud",
    // which is what lets the fallback be told apart. RC_1 is bound only in the "hud".
    ScopedMenuVault vault(Vault(Bind("GAMEACTION_GAS", "RC_2") + "," + Bind("GAMEACTION_BRAKE", "RC_A"),
                                Bind("FRONTENDACTION_ACCEPT", "RC_A") + "," + Bind("FRONTENDACTION_CANCEL", "RC_1")));
    const unsigned int gas = bStringHash("CTRL_GAMEACTION_GAS");
    const unsigned int accept = bStringHash("CTRL_FRONTENDACTION_ACCEPT");
    // Only gas is given text, so the brake's caption exists as a binding but cannot be shown.
    AddLanguageString(gas, "Accelerate");
    EXPECT_EQ(SearchControllerButtonName(Attrib::StringToKey("drive_analog"), Attrib::StringToKey("RC_2")), gas);
    EXPECT_EQ(FindButtonNameHashForFEString(0, 3, JOYSTICK_PORT1), gas);
    // Button 5 is RC_A. The brake is found first and passed over for lack of text, then the "hud"
    // gives accept, whose hash is returned although this test adds no text for it either.
    EXPECT_EQ(FindButtonNameHashForFEString(0, 5, JOYSTICK_PORT1), accept) << "the brake's caption has no text";
    EXPECT_EQ(FindButtonNameHashForFEString(0, 6, JOYSTICK_PORT1), bStringHash("CTRL_FRONTENDACTION_CANCEL"));
    EXPECT_EQ(FindButtonNameHashForFEString(0, 9, JOYSTICK_PORT1), 0u) << "bound nowhere";
}

}  // namespace
