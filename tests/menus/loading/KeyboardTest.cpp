// The on-screen keyboard: what each key types in each mode, the length
// limit, backspace, the refused empty accept, the switched-off back button
// and a keyboard built without its configuration.
#include "menus/loading/LoadingFixture.h"

#include <gmock/gmock.h>

#include <cstdio>

#include "menus/FEKeyboard.h"
#include "menus/common/FEKeyboardInput.h"
#include "support/TestSound.h"
#include "support/ThrowingAsserts.h"
#include "support/UiSounds.h"

namespace {

constexpr unsigned long kKeyPressed = 0x0C407210u, kShift = 0xD7AD0DD9u, kButton5 = 0xC519BFC4u;
constexpr unsigned long kBackspace = 0xDB3D597Cu, kStart = 0xB5AF2461u, kBack = 0x911AB364u;

struct OnScreenKeyboardTest : loadingtest::LoadingTest {
    // The capture and the configured flag are global. Both are cleared here so that a test that
    // ends with its keyboard open does not affect the next one.
    ~OnScreenKeyboardTest() override
    {
        if (gKeyboardManager.IsCapturing()) gKeyboardManager.CancelInput();
        FEKeyboard::mbIsConfigured = false;
    }
    FEKeyboard* Keyboard(eKEYBOARD_MODE mode, int maxLength = 16, int decline = 0x1234, const char* text = "")
    {
        if (gKeyboardManager.IsCapturing()) gKeyboardManager.CancelInput();
        // Config has to come before Open, because building the keyboard asserts that it was
        // configured. The first two arguments are the ids for accepting and declining.
        FEKeyboard::Config(0x4321, decline, maxLength, mode, text, nullptr);
        return Open<FEKeyboard>("Keyboard");
    }
    // The capture shows on the package's objects: it ends before the package goes.
    void Pop()
    {
        if (gKeyboardManager.IsCapturing()) gKeyboardManager.CancelInput();
        // The qualified name calls the base version; a plain Pop() would call this method again
        // without end.
        LoadingTest::Pop();
    }
    static void Send(FEKeyboard* k, unsigned long message, FEObject* object = nullptr)
    {
        k->NotificationMessage(message, object, 0, 0);
    }
    int LastSound() const { return ui.LastId(); }
    static std::string Typed() { return gKeyboardManager.GetString(); }

    TestSound sound;
    uisound::Listener ui;
};

TEST_F(OnScreenKeyboardTest, EachModeDecidesWhatTheKeysType)
{
    const struct {
        eKEYBOARD_MODE mode;
        bool toggleCaps;
        const char* keys;  // keys 1 to 45; '~' for a disabled key (all keys type something)
    } cases[] = {
        // Profile names: always upper case, digits on the first ten keys, no symbols.
        {MODE_PROFILE_ENTRY, false, "1234567890~~~~~ABCDEFGHIJKLM~~NOPQRSTUVWXYZ~~"},
        {MODE_PROFILE_ENTRY, true, "1234567890~~~~~ABCDEFGHIJKLM~~NOPQRSTUVWXYZ~~"},
        // File names: upper case, the digit keys show symbols and are off.
        {MODE_FILENAME, true, "~~~~~~~~~~~~~~~ABCDEFGHIJKLM~~NOPQRSTUVWXYZ~~"},
        {MODE_EMAIL, true, "1234567890~_-.@ABCDEFGHIJKLM~~NOPQRSTUVWXYZ~~"},
        {MODE_EMAIL, false, "1234567890~_-.@abcdefghijklm~~nopqrstuvwxyz~~"},
        {MODE_ALPHANUMERIC, false, "1234567890~~~~~abcdefghijklm~~nopqrstuvwxyz~~"},
        {MODE_ALPHANUMERIC_PASSWORD, true, "~~~~~~~~~~~~~~~ABCDEFGHIJKLM~~NOPQRSTUVWXYZ~~"},
        {MODE_ALL_KEYS, false, "1234567890'_-.@abcdefghijklm?!nopqrstuvwxyz,&"},
        {MODE_ALL_KEYS, true, "/\\|`~#%+*=\":;()ABCDEFGHIJKLM<>NOPQRSTUVWXYZ[]"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.mode) + (c.toggleCaps ? " caps" : ""));
        FEKeyboard* k = Keyboard(c.mode);
        ASSERT_NE(k, nullptr);
        // A keyboard starts in lower case where its mode allows it, so one shift gives capitals.
        // It also turns the digit keys into symbols: file name and password modes disable those
        // keys, while e-mail keeps its digits.
        if (c.toggleCaps) Send(k, kShift);
        std::string typed;
        for (int key = 0; key < FEKeyboard::kNumKeys; ++key) {
            const char ch = k->GetLetterMap(key);
            typed += ch == 0 ? '~' : ch;
            char mark[24];
            // Marks are numbered from 1 with two digits, so index 0 is "KEY_01 DISABLE". The mark
            // must be visible exactly when the key's letter is 0, so what the player sees agrees
            // with what the key does.
            std::snprintf(mark, sizeof(mark), "KEY_%02d DISABLE", key + 1);
            EXPECT_TRUE(ScriptIs(mark, ch == 0 ? "SHOW" : "HIDE")) << mark;
        }
        EXPECT_EQ(typed, c.keys);
        Pop();
    }
}

TEST_F(OnScreenKeyboardTest, TheAccentedLayoutIsOfferedOnlyWithAllKeys)
{
    FEKeyboard* k = Keyboard(MODE_ALL_KEYS);
    ASSERT_NE(k, nullptr);
    Send(k, kButton5);
    EXPECT_TRUE(k->mbOnSpecialCharacters);
    // The accented letters lie above 0x7F. Where char is signed, 0xFA would be read as -6 and
    // never equal 0xFAu, hence the cast.
    EXPECT_EQ(static_cast<unsigned char>(k->GetLetterMap(0)), 0xFAu);
    EXPECT_EQ(k->GetLetterMap(7), 0) << "keys 8 to 15 are empty";
    EXPECT_EQ(static_cast<unsigned char>(k->GetLetterMap(39)), 0xF6u);
    Pop();

    k = Keyboard(MODE_ALPHANUMERIC);
    ASSERT_NE(k, nullptr);
    Send(k, kButton5);
    EXPECT_FALSE(k->mbOnSpecialCharacters);
    // Index 15 is the first letter key. It still types 'a', so the refused switch left the normal
    // layout in place.
    EXPECT_EQ(k->GetLetterMap(15), 'a');
}

TEST_F(OnScreenKeyboardTest, AFullTextRefusesLettersButTakesABackspaceAndDisabledKeysAreRefused)
{
    FEKeyboard* k = Keyboard(MODE_PROFILE_ENTRY, 3);
    ASSERT_NE(k, nullptr);
    // The index is the position in the mode's key table, from 0: 15 is 'A' and 10 is the first
    // disabled key of profile entry.
    FEObject* keyA = k->mpKeyButton[15];
    FEObject* keyQuote = k->mpKeyButton[10];
    ASSERT_NE(keyA, nullptr);
    EXPECT_EQ(k->IsKeyButton(keyA), 15);
    for (int i = 0; i < 3; ++i) Send(k, kKeyPressed, keyA);
    EXPECT_EQ(Typed(), "AAA");
    EXPECT_EQ(LastSound(), 224);
    // The fourth letter would pass the limit of 3, so the text stays "AAA" and the refusal is
    // heard.
    Send(k, kKeyPressed, keyA);
    EXPECT_EQ(Typed(), "AAA");
    EXPECT_EQ(LastSound(), UISND_COMMON_WRONG);
    Send(k, kBackspace);
    EXPECT_EQ(Typed(), "AA");
    EXPECT_EQ(LastSound(), 226);
    // The backspace left room for one more letter, so this refusal comes from the disabled key and
    // not from the length.
    Send(k, kKeyPressed, keyQuote);
    EXPECT_EQ(Typed(), "AA");
    EXPECT_EQ(LastSound(), UISND_COMMON_WRONG) << "a disabled key";
    Send(k, kKeyPressed, Object("HEADER_TEXT"));
    EXPECT_EQ(LastSound(), UISND_COMMON_WRONG) << "not a key";
}

TEST_F(OnScreenKeyboardTest, AnEmptyTextIsNotAcceptedAndAcceptingHandsTheTextOver)
{
    FEKeyboard* k = Keyboard(MODE_PROFILE_ENTRY);
    ASSERT_NE(k, nullptr);
    EXPECT_EQ(gFEKeyboard, k);
    // With nothing typed, a backspace and an accept are both refused with the same sound. The
    // refused accept must leave the capture running and the configuration set, so that typing can
    // go on.
    Send(k, kBackspace);
    EXPECT_EQ(LastSound(), UISND_COMMON_WRONG);
    Send(k, kStart);
    EXPECT_EQ(LastSound(), UISND_COMMON_WRONG);
    EXPECT_TRUE(gKeyboardManager.IsCapturing()) << "refused";
    EXPECT_TRUE(FEKeyboard::mbIsConfigured);

    Send(k, kKeyPressed, k->mpKeyButton[0]);
    EXPECT_EQ(Typed(), "1");
    // With one character the accept goes through. It ends the capture, clears the configured flag
    // and resets the global keyboard pointer, so a further keyboard needs a new Config.
    Send(k, kStart);
    EXPECT_EQ(LastSound(), 225);
    EXPECT_FALSE(gKeyboardManager.IsCapturing());
    EXPECT_FALSE(FEKeyboard::mbIsConfigured);
    EXPECT_EQ(gFEKeyboard, nullptr);
}

TEST_F(OnScreenKeyboardTest, ADeclineIdOfAllOnesSwitchesBackOff)
{
    // All ones is -1 as an int and means that there is no decline message, so back is ignored and
    // the capture goes on. The second half repeats the press with an ordinary id, where back
    // cancels.
    FEKeyboard* k = Keyboard(MODE_ALL_KEYS, 16, static_cast<int>(0xFFFFFFFFu), "NAME");
    ASSERT_NE(k, nullptr);
    EXPECT_EQ(Typed(), "NAME");
    Send(k, kBack);
    EXPECT_TRUE(gKeyboardManager.IsCapturing());
    Pop();

    k = Keyboard(MODE_ALL_KEYS, 16, 0x1234, "NAME");
    ASSERT_NE(k, nullptr);
    Send(k, kBack);
    EXPECT_FALSE(gKeyboardManager.IsCapturing()) << "cancelled";
    EXPECT_FALSE(FEKeyboard::mbIsConfigured);
}

TEST_F(OnScreenKeyboardTest, AKeyboardBuiltWithoutItsConfigurationStops)
{
    FEKeyboard::mbIsConfigured = false;
    ScreenConstructorData data;
    data.PackageFilename = "Keyboard.fng";
    // The failed assertion arrives as a text that FailureOf returns. Only the part naming the
    // condition is matched, so other details in the message do not matter.
    EXPECT_THAT(FailureOf([&] { CreateFEKeyboard(&data); }), ::testing::HasSubstr("Assertion Failed! mbIsConfigured"));
}

}  // namespace
