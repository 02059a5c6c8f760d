// The message box: one request shown per set-up, a request while it is up
// rebuilding it in place, the default button held for one request, the answer
// given as the button's hash; and the vignette overlay's aspect frames.
#include "menus/common/FrontendScreenFixture.h"
#include "menus/common/TextExtent.h"

#include <gmock/gmock.h>

#include <algorithm>
#include <fstream>
#include <nlohmann/json.hpp>
#include <vector>

#include "frontend/feng/FEInput.h"
#include "frontend/feng/FEPackage.h"
#include "frontend/feng/FEString.h"
#include "frontend/feng/FEngine.h"
#include "frontend/fonts/FEngFont.h"
#include "lib/GlyphFontWriter.h"
#include "frontend/feng/FEScript.h"
#include "host/sc/SC.h"
#include "menus/common/FEDialogScreen.h"
#include "menus/common/Vignetting.h"
#include "sound/SoundPause.h"
#include "support/ScreenRows.h"
#include "support/ThrowingAsserts.h"

namespace {

// In index order, so kButtons[i] is what GetButtonHash(i) is expected to return.
constexpr unsigned int kButtons[3] = {0xD8BAEF95u, 0x25B52C56u, 0x72AF6917u};
constexpr unsigned long kEnterComplete = 0x5B481ED5u, kEnter = 0x02B7A63Du;

struct DialogTest : fetest::FrontendScreenTest {
    // The package is only made available here. It is pushed when a test asks for a box and then
    // runs a frame through Shown().
    DialogTest() { ScopedFEng::AddPackage(fng::WritePackage(fetest::FrontendPackage("FeDialog"))); }
    ~DialogTest() override
    {
        // The request and the default button are static and outlive the test. A request left
        // waiting would make the next test's first one fail as overlaid.
        FEDialogScreen::DeleteConfig();
        FEDialogScreen::sDefaultButton = -1;
    }
    // Call this after a Show function: the frame carries out the queued push and with it the
    // set-up. It also points mPackage at the box, which Object, Text and Current rely on. The
    // result is null when no box came up.
    FEDialogScreen* Shown()
    {
        mPackage = "FeDialog.fng";
        feng.Frame();
        return FEDialogScreen::sInstance;
    }
    // An object the package does not have counts as not visible, so a false result alone does not
    // prove that the object exists.
    bool Visible(unsigned int hash) const
    {
        const FEObject* o = Object(hash);
        return o != nullptr && (o->Flags & FF_Hidden) == 0;
    }
    unsigned int Current() const
    {
        const FEObject* o = FE::Button::GetCurrentButton(mPackage.c_str());
        return o != nullptr ? static_cast<unsigned int>(o->NameHash) : 0u;
    }
};

TEST_F(DialogTest, ShowOkPushesTheBoxWithOneSelectedButtonAndConsumesTheRequest)
{
    FEDialogScreen::ShowOk("Saved.");
    // ShowOk only stores the request and queues the push. The config stays until the screen's
    // set-up takes it in the next frame.
    EXPECT_NE(FEDialogScreen::sConfig, nullptr) << "waits for the screen";
    FEDialogScreen* dialog = Shown();
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(FEDialogScreen::sConfig, nullptr);
    EXPECT_EQ(FEDialogScreen::mDialogType, 1);
    EXPECT_EQ(Text("MAIN_STRING"), "Saved.");
    EXPECT_EQ(Text(kButtons[0]), "OK");
    EXPECT_TRUE(Visible(kButtons[0]));
    EXPECT_FALSE(Visible(kButtons[1]));
    EXPECT_FALSE(Visible(kButtons[2]));
    EXPECT_FALSE(Visible(FEHashUpper("TEXT_ENTRY")));
    EXPECT_FALSE(Visible(FEHashUpper("APPEAR_SMALL_BUTTON_MASTER")));
    // The engine's current button, the hash the dialog remembers and the hash given out for index
    // 0 must agree, since the answer is told by comparing hashes.
    EXPECT_EQ(Current(), kButtons[0]);
    EXPECT_EQ(dialog->mLastButtonHash, kButtons[0]);
    EXPECT_EQ(FEDialogScreen::GetButtonHash(0), kButtons[0]);
    EXPECT_TRUE(zyl::Audio::SoundPause::Instance().IsPaused(eSNDPAUSE_GENERIC_DIALOG));
}

TEST_F(DialogTest, ARequestWhileTheBoxIsUpRebuildsTheSameScreen)
{
    FEDialogScreen::ShowOkCancel("Overwrite?");
    FEDialogScreen* dialog = Shown();
    ASSERT_NE(dialog, nullptr);
    // Cancel takes index 0 and OK index 1, so without a default button the cursor starts on
    // Cancel.
    EXPECT_EQ(Text(kButtons[0]), "Cancel");
    EXPECT_EQ(Text(kButtons[1]), "OK");
    EXPECT_EQ(FEDialogScreen::mDialogType, 2);

    // Empties the queue of what the first set-up sent, so the messages found below come from the
    // second request alone.
    TakeQueued();
    FEDialogScreen::ShowYesNo("Really?");
    EXPECT_EQ(FEDialogScreen::sConfig, nullptr) << "taken at once by the screen up";
    const std::vector<unsigned long> queued = TakeQueued();
    EXPECT_TRUE(Has(queued, kEnter));
    EXPECT_TRUE(Has(queued, FEHashUpper("SET_1"))) << "the package sizes its box by the lines";
    EXPECT_FALSE(Has(queued, FEHashUpper("FeDialog.fng"))) << "no push";
    // A push would take effect in this frame, so the same instance afterwards shows that none was
    // queued by another way.
    feng.Frame();
    EXPECT_EQ(FEDialogScreen::sInstance, dialog) << "no second push";
    EXPECT_EQ(Text("MAIN_STRING"), "Really?");
    EXPECT_EQ(Text(kButtons[0]), "No");
    EXPECT_EQ(Text(kButtons[1]), "Yes") << "Yes is the second button";
    EXPECT_TRUE(Visible(kButtons[1]));
    EXPECT_FALSE(Visible(kButtons[2]));
}

TEST_F(DialogTest, ADefaultButtonHoldsForOneRequestThenTheFirstIsCurrentAgain)
{
    // This must be set before the request, because the set-up reads it and puts it back to -1.
    FEDialogScreen::sDefaultButton = 1;
    FEDialogScreen::ShowYesNo("Format the card?");
    FEDialogScreen* dialog = Shown();
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(Current(), kButtons[1]);
    EXPECT_EQ(dialog->mLastButtonHash, kButtons[1]);
    EXPECT_EQ(FEDialogScreen::sDefaultButton, -1);

    // The box is already up and takes the request inside the call, so the current button can be
    // checked without running a frame.
    FEDialogScreen::ShowYesNo("Sure?");
    EXPECT_EQ(Current(), kButtons[0]);
    EXPECT_EQ(FEDialogScreen::GetButtonHash(1), kButtons[1]) << "the flow compares the pressed button with this";
}

TEST_F(DialogTest, LandingOnTheButtonTheCursorIsOnIsNoMove)
{
    FEDialogScreen::ShowYesNo("Quit?");
    FEDialogScreen* dialog = Shown();
    ASSERT_NE(dialog, nullptr);
    constexpr unsigned long kHighlight = 0xABC08912u;
    // The set-up has already recorded button 0, so this highlight must leave the record as it is.
    // The next one names another button and must change it.
    dialog->BaseNotifySound(kHighlight, Object(kButtons[0]), 0, 0);
    EXPECT_EQ(dialog->mLastButtonHash, kButtons[0]);
    dialog->BaseNotifySound(kHighlight, Object(kButtons[1]), 0, 0);
    EXPECT_EQ(dialog->mLastButtonHash, kButtons[1]) << "a move to the other button";
}

// The demo box shows which button is selected: the current one bright, the
// others dimmed, and a move right on the remote carries the brightness along.
TEST_F(DialogTest, TheSelectedButtonStandsOutAndTheHighlightFollowsTheCursor)
{
    FEDialogScreen::ShowYesNo("Quit?");
    ASSERT_NE(Shown(), nullptr);
    FEngine* engine = feng->mFEng;
    FEPackage* box = Package();
    ASSERT_NE(box, nullptr);
    const auto alpha = [this](unsigned int hash) { return Object(hash)->GetObjData()->Col.a; };
    // A script change shows in the colours only after the engine has updated, so a few ticks run
    // before the alphas are compared.
    const auto settle = [&] {
        for (int tick = 0; tick < 3; ++tick) engine->Update(16, 0);
    };
    settle();
    EXPECT_TRUE(ScriptIs(kButtons[0], "HIGHLIGHT"));
    EXPECT_TRUE(ScriptIs(kButtons[1], "DIM"));
    EXPECT_GT(alpha(kButtons[0]), alpha(kButtons[1])) << "the selected button looks like the other";

    // Five pads are needed for index 4 to exist. The mask 0x10 below is bit 4, which lets the
    // package listen to that same pad.
    engine->SetNumJoyPads(5);
    box->Controllers = 0x10;  // the remote's port
    engine->pJoyPad[4].Update(FEPad_Right, 16);
    engine->ProcessPadsForPackage(box);
    // Updating with no button held releases the key, so the ticks in settle() do not see it still
    // pressed.
    engine->pJoyPad[4].Update(0, 16);
    settle();
    EXPECT_EQ(Current(), kButtons[1]);
    EXPECT_TRUE(ScriptIs(kButtons[1], "HIGHLIGHT"));
    EXPECT_TRUE(ScriptIs(kButtons[0], "DIM"));
    EXPECT_GT(alpha(kButtons[1]), alpha(kButtons[0])) << "the highlight stayed behind";
}

TEST_F(DialogTest, ClosingTellsThePackagesBelowAndResumesTheSound)
{
    // The row makes a recording screen for the backdrop. It must exist before the push, and the
    // backdrop must be pushed before the box so that it lies below it.
    ScopedScreenRow below{"FeBackdrop.fng"};
    RecordingScreen::Reset();
    menutest::PackageFixture::Push("FeBackdrop", {menutest::Obj("BACKDROP", FE_Image, 0, 0, 1, 1)});
    FEDialogScreen::ShowOk("Done.");
    ASSERT_NE(Shown(), nullptr);
    // Checked while the box is still up, so the one message counted at the end can only come from
    // the closing.
    EXPECT_EQ(RecordingScreen::Count("FeBackdrop.fng", kEnterComplete), 0);
    feng->QueuePackagePop(1);
    // Two frames, so that both the pop and the message that follows from it are handled before the
    // checks.
    feng.Frame();
    feng.Frame();
    EXPECT_EQ(FEDialogScreen::sInstance, nullptr);
    EXPECT_FALSE(zyl::Audio::SoundPause::Instance().IsPaused(eSNDPAUSE_GENERIC_DIALOG));
    EXPECT_EQ(RecordingScreen::Count("FeBackdrop.fng", kEnterComplete), 1) << "the screen below is on top again";
}

TEST_F(DialogTest, MisuseFailsWithTheBoxsOwnTexts)
{
    using ::testing::HasSubstr;
    EXPECT_THAT(FailureOf([] { FEDialogScreen::ShowOk(nullptr); }), HasSubstr("\"ERROR: No message to display in FEDialogScreen!\""));
    // No frame runs between the two requests, so the first is still waiting when the second comes.
    // The second fails without replacing it.
    FEDialogScreen::ShowOk("First");
    EXPECT_THAT(FailureOf([] { FEDialogScreen::ShowOk("Second"); }), HasSubstr("\"ERROR: Overlayed FEDialogScreen configs!\""));
    // The button hashes come from the screen, and the request has not brought one up yet.
    EXPECT_THAT(FailureOf([] { FEDialogScreen::GetButtonHash(0); }), HasSubstr("[sInstance]"));
    ASSERT_NE(Shown(), nullptr);
    EXPECT_EQ(Text("MAIN_STRING"), "First") << "the first request stands";
    EXPECT_THAT(FailureOf([] { FEDialogScreen::GetButtonHash(3); }), HasSubstr("[buttonIdx < MAX_NUM_BUTTONS]"));
    // The frame above used up the only request, so a set-up without a new one has nothing to show
    // and fails.
    EXPECT_THAT(FailureOf([] { FEDialogScreen::sInstance->Setup(); }), HasSubstr("\"ERROR: No config for FEDialogScreen!\""));
}


// The memory-card flow's question on a damaged save, in every language of
// the demo: the message inside the box (wrapped where it is long), both
// buttons inside it and apart, so that each is seen.
TEST_F(DialogTest, TheDamagedSaveQuestionFitsItsBoxInEveryLanguage)
{
    std::ifstream in(std::string(ZYL_DEMO_DATA_DIR) + "/languages/GLOBAL.json");
    const nlohmann::json strings = nlohmann::json::parse(in).at("labels");
    // The question and its two button labels, each an object that maps a language to its text.
    const nlohmann::json &text = strings.at("0x15CC10B9"), &keep = strings.at("0x75C00D83"), &all = strings.at("0xCF50D940");
    const TestFont measuring{MeasuringFont("dialogmeasure")};
    // The font loaded last is at the tail of the list. The name check below guards this, since
    // measuring with another font would make all the widths meaningless.
    const FEngFont* font = FEngFonts.GetTail();
    ASSERT_NE(font, nullptr);
    ASSERT_STREQ(font->pFontName, "dialogmeasure");
    bool shown = false;
    int languages = 0;
    for (const auto& [language, message] : text.items()) {
        if (language == "JAPANESE") continue;  // the demo font has no glyphs for it
        SCOPED_TRACE(language);
        FEDialogScreen::ShowDialog(message.get<std::string>().c_str(), keep.at(language).get<std::string>().c_str(),
                                   all.at(language).get<std::string>().c_str(), nullptr);
        // Only the first language has to wait for the push. Each later request finds the box up
        // and rebuilds it at once, so its texts can be measured without a frame.
        if (!shown) {
            ASSERT_NE(Shown(), nullptr);
            shown = true;
        }
        const FEObject* box = Object(FEHashUpper("DIALOG_BACK"));
        ASSERT_NE(box, nullptr);
        // The box is centred on zero, so its inside runs from -half to half, and a screen 640 wide
        // gives the limit of 320 below.
        const float half = box->GetObjData()->Size.x / 2.0f;
        const FEObject* buttons = Object(FEHashUpper("APPEAR_LARGE_BUTTON_MASTER"));
        const auto body = Extent(*font, Object(FEHashUpper("MAIN_STRING_GROUP")), Object(FEHashUpper("MAIN_STRING")));
        const auto first = Extent(*font, buttons, Object(kButtons[0]));
        const auto second = Extent(*font, buttons, Object(kButtons[1]));
        // An empty text would fit any box, so the message must have a width before the fit means
        // anything.
        EXPECT_LT(body.first, body.second);
        for (const auto& [left, right] : {body, first, second}) {
            EXPECT_GE(left, -half);
            EXPECT_LE(right, half);
        }
        EXPECT_LT(half, 320.0f) << "the box fits the screen";
        EXPECT_LT(first.second, second.first) << "the buttons overlap";
        EXPECT_TRUE(Visible(kButtons[1]));
        ++languages;
    }
    // An exact count, so a language that drops out of the file, or a loop that never ran, fails
    // the test. A language added to the file needs this number raised.
    EXPECT_EQ(languages, 6);
}

struct VignetteTest : fetest::FrontendScreenTest {
    // The aspect setting belongs to the host and not to the fixture, so it goes back to 4:3 for
    // the tests that follow.
    ~VignetteTest() override { SCHostSetAspectRatio(SC_ASPECT_RATIO_4x3); }
    const FEScript* GroupScript() const
    {
        const FEObject* group = Object(0x93AB61D1u);
        return group != nullptr ? group->pCurrentScript : nullptr;
    }
};

TEST_F(VignetteTest, TheAspectSettingPicksTheFrameAndEachSetupStartsItFromTheTop)
{
    struct Case {
        unsigned char aspect;
        unsigned long script;
    };
    // The wide frame comes first, so the 4:3 round also shows that the choice is made anew and not
    // kept from the round before.
    for (const Case c : {Case{SC_ASPECT_RATIO_16x9, 0x7A6EDCD0u}, Case{SC_ASPECT_RATIO_4x3, 0x0000EF68u}}) {
        SCHostSetAspectRatio(c.aspect);
        Vignetting* overlay = PushFrontend<Vignetting>("Vignetting");
        ASSERT_NE(overlay, nullptr);
        EXPECT_EQ(Vignetting::Get(), overlay);
        overlay->Setup();
        // The frames let the script run on from its start. Without them a time of zero after the
        // second Setup would not prove a restart.
        feng.Frame();
        feng.Frame();
        overlay->Setup();
        ASSERT_NE(GroupScript(), nullptr);
        EXPECT_EQ(GroupScript()->ID, c.script);
        EXPECT_EQ(GroupScript()->CurTime, 0) << "restarted";
        // Takes the overlay down so that the next round pushes a new one under the other aspect
        // setting.
        feng->QueuePackagePop(1);
        feng.Frame();
    }
}

TEST_F(VignetteTest, AnOverlayWithoutItsGroupChangesNothingAndGetWithoutOneFails)
{
    EXPECT_THAT(FailureOf([] { Vignetting::Get(); }), ::testing::HasSubstr("[mInstance]"));
    // The package keeps the name that brings up the Vignetting screen but holds another group, so
    // Setup looks for its own group and finds none.
    FEPackage* package = menutest::PackageFixture::Push("Vignetting", {menutest::Obj("OTHER", FE_Group, 0, 0, 1, 1)});
    ASSERT_NE(package, nullptr);
    ASSERT_NE(Vignetting::mInstance, nullptr);
    mPackage = "Vignetting.fng";
    const FEScript* before = Object("OTHER")->pCurrentScript;
    Vignetting::Get()->Setup();
    // The script pointer is compared with the one from before the call, so starting a different
    // script on the wrong group would show here.
    EXPECT_EQ(Object("OTHER")->pCurrentScript, before);
}

}  // namespace
