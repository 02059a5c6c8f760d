// The text-entry service: the first key replacing the initial text, the
// modes' character sets, the length limit, the cursor moves, the shown
// window scrolling in steps of four, the result messages and the buffer's
// room for its terminator.
#include "menus/MenuFixtures.h"

#include <gmock/gmock.h>

#include "frontend/FEObjectHelpers.h"
#include "frontend/feng/FEPackage.h"
#include "frontend/feng/FEScript.h"
#include "frontend/feng/FEString.h"
#include "menus/common/FEKeyboardInput.h"
#include "support/ScreenRows.h"
#include "support/ThrowingAsserts.h"

namespace {

constexpr unsigned long kBlink = 0x0280164Fu;

struct KeyboardTest : menutest::PackageFixture {
    // The cursor needs both scripts: the service runs the blinking one while it captures and HIDE
    // when it ends.
    KeyboardTest()
    {
        package = Push("Entry", {menutest::Text("ENTRY", u"", 0, 0), menutest::Obj("CURSOR", FE_Image, 0, 0, 2, 20, {kBlink, FEHashUpper("HIDE")})});
        entry = static_cast<FEString*>(package->FindObjectByHash(FEHashUpper("ENTRY")));
        entry->Handle = TestFont::Handle();
        // The test font is 10 units wide for each character. The window and cursor numbers in the
        // tests below depend on this.
        entry->MaxWidth = 100;  // ten characters of the test font
    }
    ~KeyboardTest() override
    {
        // A test may end with a capture still open. It is closed here, while the package and its
        // objects still exist.
        if (keyboard.IsCapturing()) keyboard.CancelInput();
    }
    void Begin(const char* initial, eKEYBOARD_MODE mode = MODE_ALL_KEYS, int limit = 32)
    {
        keyboard.BeginInputCapturing(limit, mode, package, FEHashUpper("ENTRY"), FEHashUpper("CURSOR"), initial);
    }
    void Type(const char* text)
    {
        // The cast keeps bytes above 0x7F positive, as a plain char may be signed.
        for (const char* c = text; *c != '\0'; ++c) keyboard.NotifyChar(static_cast<unsigned char>(*c));
    }
    // Reads the string object on the screen, which may hold stars or only a part of the text.
    // Typed() gives the service's whole buffer.
    std::string Shown() const
    {
        std::string out;
        for (const short* c = entry->string.GetString(); c != nullptr && *c != 0; ++c) out += static_cast<char>(*c);
        return out;
    }
    std::string Typed() { return keyboard.GetString(); }

    TestFont font;
    FEKeyboardInput keyboard;
    FEPackage* package = nullptr;
    FEString* entry = nullptr;
};

TEST_F(KeyboardTest, TheFirstKeyReplacesTheInitialText)
{
    Begin("abc");
    EXPECT_TRUE(keyboard.IsCapturing());
    EXPECT_EQ(Shown(), "abc");
    EXPECT_EQ(keyboard.mEditingString->mCursorIndex, 3) << "at the end of the initial text";
    EXPECT_EQ(package->FindObjectByHash(FEHashUpper("CURSOR"))->pCurrentScript->ID, kBlink);
    Type("x");
    EXPECT_EQ(Typed(), "x");
    keyboard.CancelInput();

    Begin("abc");
    // 8 is the backspace. As the first key it clears all of "abc", because the initial text is
    // treated as one piece to be replaced.
    keyboard.NotifyChar(8);
    EXPECT_EQ(Typed(), "");
    Type("de");
    keyboard.NotifyChar(8);
    EXPECT_EQ(Typed(), "d") << "later backspaces remove one";
}

TEST_F(KeyboardTest, EachModeTakesItsOwnCharacters)
{
    struct Case {
        eKEYBOARD_MODE mode;
        int ch;
        bool taken;
    };
    for (const Case c : {Case{MODE_EMAIL, '@', true}, Case{MODE_EMAIL, ' ', false}, Case{MODE_EMAIL, '_', true},
                         Case{MODE_ALPHANUMERIC_PASSWORD, ' ', true}, Case{MODE_ALPHANUMERIC_PASSWORD, 0xE9, false},
                         Case{MODE_ALL_KEYS, 0xE9, true}, Case{MODE_ALL_KEYS, '!', false}, Case{MODE_ALPHANUMERIC, 0xC0, true},
                         Case{MODE_FILENAME, '.', false}, Case{MODE_PROFILE_ENTRY, 0xE9, false}, Case{MODE_PROFILE_ENTRY, 'Z', true}}) {
        Begin("", c.mode);
        keyboard.NotifyChar(c.ch);
        // Each case starts with an empty text, so a character that is taken lands at index 0 and a
        // refused one leaves the terminator there.
        EXPECT_EQ(keyboard.mStringUCS2[0] == c.ch, c.taken) << c.mode << " " << c.ch;
        EXPECT_EQ(keyboard.GetMode(), c.mode);
        // Begin fails while a capture is under way, so every case has to close its own.
        keyboard.CancelInput();
    }
}

TEST_F(KeyboardTest, ALimitDropsTheKeysPastItAndHomeInsertsAtTheStart)
{
    // The ninth key, "i", finds eight characters in place and is dropped.
    Begin("", MODE_ALL_KEYS, 8);
    Type("abcdefghi");
    EXPECT_EQ(Typed(), "abcdefgh");
    keyboard.CursorHome();
    keyboard.NotifyChar(8);
    EXPECT_EQ(Typed(), "abcdefgh") << "nothing before the start";
    // At the start a move left must do nothing. If the index went below zero, the move right would
    // only bring it back to 0 and the backspace would not remove the "a".
    keyboard.CursorLeft();
    keyboard.CursorRight();
    keyboard.NotifyChar(8);
    EXPECT_EQ(Typed(), "bcdefgh");
    keyboard.CursorHome();
    // The backspace above left seven characters, so there is room for one more under the limit of
    // 8.
    Type("Z");
    EXPECT_EQ(Typed(), "Zbcdefgh");
    keyboard.CursorEnd();
    EXPECT_EQ(keyboard.mEditingString->mCursorIndex, 8);
}

TEST_F(KeyboardTest, ALongTextShowsAWindowThatMovesInStepsOfFour)
{
    Begin("");
    Type("abcdefghijklmno");  // 15 characters, 10 fit
    // With the cursor at 15 and ten characters in view, the window must start at 5 or later. The
    // next multiple of four is 8, which leaves seven characters shown.
    EXPECT_EQ(keyboard.mEditingString->mWindowStartIdx, 8);
    EXPECT_EQ(Shown(), "ijklmno");
    keyboard.CursorHome();
    EXPECT_EQ(keyboard.mEditingString->mWindowStartIdx, 0);
    EXPECT_EQ(Shown(), "abcdefghij") << "cut to the width";
    for (int i = 0; i < 9; ++i) keyboard.CursorRight();
    EXPECT_EQ(keyboard.mEditingString->mWindowStartIdx % 4, 0);
    EXPECT_LT(keyboard.mEditingString->mWindowStartIdx, keyboard.mEditingString->mCursorIndex) << "the cursor stays in view";
    const FEObject* cursor = package->FindObjectByHash(FEHashUpper("CURSOR"));
    FEObject* string = entry;
    // The cursor stands at the text's left edge plus 10 units for each character between the
    // window's start and the cursor index.
    const float expected = FE::Object::GetTopLeftX(string) +
                           10.0f * static_cast<float>(keyboard.mEditingString->mCursorIndex - keyboard.mEditingString->mWindowStartIdx);
    EXPECT_FLOAT_EQ(FE::Object::GetTopLeftX(const_cast<FEObject*>(cursor)), expected);
}

TEST_F(KeyboardTest, APasswordShowsOnlyStars)
{
    Begin("", MODE_ALPHANUMERIC_PASSWORD);
    Type("a b");
    EXPECT_EQ(Shown(), "***");
    EXPECT_EQ(Typed(), "a b");
}

TEST_F(KeyboardTest, EndingTellsEveryPackageAndLeavesTheText)
{
    // The backdrop has no part in the text entry, so a message arriving there shows that the
    // result goes to more than the package with the entry.
    ScopedScreenRow row{"FeBackdrop.fng"};
    RecordingScreen::Reset();
    Push("FeBackdrop", {menutest::Obj("BACKDROP", FE_Image, 0, 0, 1, 1)});
    struct Case {
        bool accept;
        unsigned long message;
    };
    for (const Case c : {Case{false, FEKeyboardInput::kCancelled}, Case{true, FEKeyboardInput::kAccepted}}) {
        Begin("abc");
        Type("zz");
        // One update moves the frame counter to 1, so the zero after the end shows a real reset.
        keyboard.Update();
        EXPECT_EQ(keyboard.mFrameDelay, 1);
        c.accept ? keyboard.AcceptInput() : keyboard.CancelInput();
        EXPECT_FALSE(keyboard.IsCapturing());
        EXPECT_EQ(keyboard.mFrameDelay, 0);
        EXPECT_EQ(package->FindObjectByHash(FEHashUpper("CURSOR"))->pCurrentScript->ID, FEHashUpper("HIDE"));
        // This holds for the cancelled round too: "abc" is gone after the first key, and a caller
        // that wants it back must keep its own copy.
        EXPECT_EQ(Typed(), "zz") << "the buffer is not restored";
        feng.Frame();
        // The two results are different messages, so each is counted once without a reset between
        // the rounds.
        EXPECT_EQ(RecordingScreen::Count("FeBackdrop.fng", c.message), 1);
        keyboard.NotifyChar('q');
        EXPECT_EQ(Typed(), "zz") << "idle: keys are ignored";
    }
}

TEST_F(KeyboardTest, TheBufferKeepsRoomForItsTerminator)
{
    const std::string longText(200, 'a');
    // The initial text is cut by the buffer and not by the limit: 155 characters stay although the
    // limit is 154.
    Begin(longText.c_str(), MODE_ALL_KEYS, 154);
    EXPECT_EQ(Typed().size(), 155u) << "155 characters and the terminator";
    EXPECT_EQ(keyboard.mStringUCS2[FEKeyboardInput::kBufferSize - 1], 0);
    keyboard.CancelInput();
    // The buffer has 156 places, so the limit must be below 155: 154 passes and 155 fails. The
    // Begin after this one works, so the failed call opened no capture.
    EXPECT_THAT(FailureOf([&] { Begin("", MODE_ALL_KEYS, 155); }), ::testing::HasSubstr("mMaxTextLength < (mStrBufferSize-1)"));
    Begin("abc");
    // The check comes before the buffer is touched, otherwise the empty initial text would have
    // wiped "abc".
    EXPECT_THAT(FailureOf([&] { Begin(""); }), ::testing::HasSubstr("!IsCapturing()"));
    EXPECT_EQ(Typed(), "abc") << "the capture under way keeps its text";
}

}  // namespace
