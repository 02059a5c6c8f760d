// The "Flow" and "Util" script objects: the garbage-collection request, the
// once-a-run notice flag, localised texts, numbers and money, dates, and the
// loading-screen and attract hand-overs to the main-menu flow.
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "core/Korb.hpp"
#include "core/hash/bStringHash.h"
#include "frontend/flows/FEFytMainStateManager.h"
#include "frontend/localization/Localization.h"
#include "menus/cmdtranslators/UtilCmdTranslator.h"
#include "support/EventQueues.h"
#include "support/FytIntegrationScope.h"
#include "support/LanguageStrings.h"

namespace FlowUtilCmdTests {

// Calls the two script objects by name through FytProbe, as a movie would, and compares the text
// that comes back or the state left in the front end and the main-menu flow. Int and Float wrap
// numbers as script values for the arguments. Language, number format and language strings are
// global, so the fixture sets them to known values first, then clears the strings and puts the
// language back.
FytValue* Int(int v) { return FytValueFactory::CreateInteger(v); }
FytValue* Float(float v) { return FytValueFactory::CreateFloat(v); }

struct FlowUtilCmdTranslatorTest : ::testing::Test {
    FlowUtilCmdTranslatorTest() : mSavedLanguage(GetCurrentLanguage())
    {
        // The expected texts are English unless a test switches the language itself.
        LocalizationHostSetLanguage(eLANGUAGE_ENGLISH);
        // Point for decimals and comma between thousands, which expectations such as "1,234,567"
        // count on.
        bPrintfSetLocaleInfo('.', ',', 3);
        EnsureEventQueues();  // the loading screen's hand-overs post events
    }
    ~FlowUtilCmdTranslatorTest() override
    {
        // Strings that a test added would otherwise still be found by the next one.
        ClearLanguageStrings();
        LocalizationHostSetLanguage(mSavedLanguage);
    }
    static std::string Util(const char* method, FytValue* a)
    {
        return FytProbe("invoke1", FytText("Util"), FytText(method), a);
    }
    // Declared first, so the language is read before the script scope and the flow are built.
    eLanguages mSavedLanguage;
    FytIntegrationScope ui{"flow_util"};
    FEFytMainStateManager flow{nullptr, 0};
};

TEST_F(FlowUtilCmdTranslatorTest, AScreenChangeAsksForACollectionAndTheNoticeShowsOnce)
{
    // Cleared first, so that a request left by the set-up cannot pass for the one from
    // ScreenChange.
    ui.fyt->mRequestedGC = false;
    EXPECT_EQ(FytProbe("invoke0", FytText("Flow"), FytText("ScreenChange")), "undefined");
    EXPECT_TRUE(ui.fyt->mRequestedGC);

    // Reading the value is what uses it up: 1 the first time, 0 from then on. The test therefore
    // has to be the first reader in the run.
    const auto show = [] { return FytProbe("read0", FytText("Flow"), FytText("PSAWarningScreenDisplayedTest"), FytText("show")); };
    EXPECT_EQ(show(), "1");
    EXPECT_EQ(show(), "0");
    EXPECT_EQ(show(), "0");
    // Logging without the developer link does nothing, and takes its name.
    EXPECT_EQ(FytProbe("invoke1", FytText("Flow"), FytText("LogCurrentScreen"), FytText("main")), "undefined");
}

TEST_F(FlowUtilCmdTranslatorTest, ATextKeyLosesItsTildeForTheLookUpOnly)
{
    // Stored under the hash of the upper-cased name without a tilde, so both spellings of the key
    // must lead to it. A miss gives back the key as it was written, tilde included.
    AddLanguageString(bStringHashUpper("race_name"), "Downtown Run");
    const struct {
        const char* key;
        const char* text;
    } cases[] = {
        {"~race_name", "Downtown Run"},
        {"race_name", "Downtown Run"},
        {"~no_text_here", "~no_text_here"},  // empty: the key as given
        {"no_text_here", "no_text_here"},
        {"~", "~"},
    };
    for (const auto& c : cases) EXPECT_EQ(Util("GetLocalizedText", FytText(c.key)), c.text) << c.key;
}

TEST_F(FlowUtilCmdTranslatorTest, NumbersAndMoneyAreWrittenTheLanguagesWay)
{
    AddLanguageString(UtilCmdTranslator::kCurrencyPattern, "%s CR");
    EXPECT_EQ(Util("GetLocalizedNumber", Int(1234567)), "1,234,567");
    EXPECT_EQ(Util("GetLocalizedNumber", Int(-1000)), "-1,000");
    // A float gets three decimals as a number and two as money; integers get none in either.
    EXPECT_EQ(Util("GetLocalizedNumber", Float(3.5f)), "3.500");
    // A text is not parsed, even when it holds digits: it counts as 0.
    EXPECT_EQ(Util("GetLocalizedNumber", FytText("12")), "0") << "neither integer nor float";
    EXPECT_EQ(Util("GetLocalizedCurrency", Int(25000)), "25,000 CR");
    EXPECT_EQ(Util("GetLocalizedCurrency", Float(2.5f)), "2.50 CR");
    EXPECT_EQ(Util("GetLocalizedCurrency", FytText("lots")), "0 CR");

    LocalizationHostSetLanguage(eLANGUAGE_FRENCH);
    EXPECT_EQ(Util("GetLocalizedNumber", Float(3.5f)), "3,500");
    EXPECT_EQ(Util("GetLocalizedCurrency", Float(2.5f)), "2,50 CR");

    // The pattern is language data: a conversion it may not have leaves the bare amount.
    AddLanguageString(UtilCmdTranslator::kCurrencyPattern, "%n%s");
    // The pattern is dropped as a whole, not just its "%n", so nothing stands around the 7.
    EXPECT_EQ(Util("GetLocalizedCurrency", Int(7)), "7");
}

TEST_F(FlowUtilCmdTranslatorTest, DatesAreTheLanguagesAndOutOfRangeOnesAreRefused)
{
    // Months count from 0, so day 5 of month 0 is written as 1 / 5, month first in English.
    EXPECT_EQ(FytProbe("invoke3", FytText("Util"), FytText("GetLocalizedDate"), Int(5), Int(0), Int(2008)),
              "1 / 5 / 2008");
    // In turn: day 0, month 12 where 11 is the last, a nine-digit year and a negative day.
    for (const auto& [day, month, year] : {std::tuple{0, 0, 2008}, {5, 12, 2008}, {5, 0, 123456789}, {-4, 0, 1}})
        EXPECT_EQ(FytProbe("invoke3", FytText("Util"), FytText("GetLocalizedDate"), Int(day), Int(month), Int(year)),
                  "undefined")
            << day << " " << month << " " << year;
    EXPECT_EQ(FytProbe("invoke0", FytText("Util"), FytText("GetLocale")), "0");
}

TEST_F(FlowUtilCmdTranslatorTest, TheLoadingScreenHandsOverAndLeavesTheInputOn)
{
    // Input is switched off before both calls, so finding it on shows that LoadingScreen did it,
    // for true and for false.
    ui.fyt->Disable();
    Util("LoadingScreen", FytValueFactory::CreateBoolean(true));
    EXPECT_TRUE(ui.fyt->mEnabled);
    EXPECT_EQ(flow.mCurState, FEFytMainStateManager::MAIN_STATE_LOADING);
    ui.fyt->Disable();
    Util("LoadingScreen", FytValueFactory::CreateBoolean(false));
    EXPECT_TRUE(ui.fyt->mEnabled);

    // Set to idle by hand, so that a hand-over caused by the integer would show as a change of
    // state.
    flow.mCurState = FEFytMainStateManager::MAIN_STATE_IDLE;
    EXPECT_EQ(Util("LoadingScreen", Int(1)), "undefined") << "not a boolean";
    EXPECT_EQ(flow.mCurState, FEFytMainStateManager::MAIN_STATE_IDLE);
}

TEST_F(FlowUtilCmdTranslatorTest, AttractModeStartsTheAttractLoop)
{
    FytProbe("invoke0", FytText("Util"), FytText("AttractMode"));
    EXPECT_EQ(flow.mCurState, FEFytMainStateManager::MAIN_STATE_ATTRACT_RUNNING);
    // Besides the new state, the flow must have a child manager to run the loop.
    EXPECT_NE(flow.mChildManager, nullptr);
}

}  // namespace FlowUtilCmdTests
