// The current language's files follow the language and the game flow: which
// files load, which unload, and the fatal error of a language without files.
#include <gtest/gtest.h>

#include "GameFlowFixture.h"
#include "core/Korb.hpp"
#include "frontend/localization/LanguageFiles.h"
#include "frontend/localization/Localization.h"
#include "database/memcard/MemcardManager.h"
#include "lib/LanguageWriter.h"
#include "lib/MemcardDiscWriter.h"
#include "main/ResourceFile.h"
#include "support/ThrowingAsserts.h"

namespace {

// The in-memory device of the game flow fixture plays the disc: a test adds the language files it
// wants, switches language or loads by flags, then looks at the two resource slots and at the text
// of label 1. The language and the slots are globals, so the reset runs both before and after each
// test.
class LanguageFilesTest : public GameFlowTest {
protected:
    void SetUp() override
    {
        GameFlowTest::SetUp();
        LocalizationHostReset();
        // Each test starts without an English global file and adds its own where it needs one.
        // Erasing a name that is not in the map does nothing.
        mDrv.files.erase("tst:/LANGUAGES\\ENGLISH_GLOBAL.BIN");
        // The save library's texts, which every language falls back on.
        const std::vector<unsigned char> table = MemcardDiscWriter::BuildLocaleTable({{28, "not saved"}});
        mDrv.files["tst:/memcard/LOCALE_ENGLISH.loc"] = table;
    }
    void TearDown() override
    {
        LocalizationHostReset();
        // The number format is global and the French test turns its decimal point into a comma.
        // Without this line later tests would print numbers the French way.
        bPrintfSetLocaleInfo('.', ',', 3);
        GameFlowTest::TearDown();
    }
    // A language file whose one label `text` names it.
    void AddLanguageFile(const char* name, const char* category, const char16_t* text)
    {
        // Every file carries the same label, 1, with a different text, so GetLocalizedString(1)
        // tells which file is the loaded one.
        mDrv.files[std::string("tst:/LANGUAGES\\") + name] =
            LanguageWriter::LanguageFile(category, {{1u, text}}, WideCharHistogram{}, false);
    }
    static const char* FileOf(int slot)
    {
        // An empty slot gives "" rather than null, so a test can compare an unloaded slot like any
        // other.
        return pLanguageResourceFiles[slot] != nullptr ? pLanguageResourceFiles[slot]->GetFilename() : "";
    }
};

TEST_F(LanguageFilesTest, TheEuropeanVariantsLoadTheirLanguagesFilesAndTheSameLanguageReloadsNothing)
{
    AddLanguageFile("ENGLISH_GLOBAL.BIN", "Global", u"english");
    AddLanguageFile("FRENCH_GLOBAL.BIN", "Global", u"french");
    SetCurrentLanguage(eLANGUAGE_ENGLISH_EUROPE);
    EXPECT_STREQ(FileOf(GLOBAL_LANGUAGE_RESOURCE), "LANGUAGES\\ENGLISH_GLOBAL.BIN");
    EXPECT_STREQ(GetLocalizedString(1), "english");
    ResourceFile* loaded = pLanguageResourceFiles[GLOBAL_LANGUAGE_RESOURCE];
    SetCurrentLanguage(eLANGUAGE_ENGLISH_EUROPE);
    EXPECT_EQ(pLanguageResourceFiles[GLOBAL_LANGUAGE_RESOURCE], loaded) << "nothing reloaded";

    SetCurrentLanguage(eLANGUAGE_FRENCH_EUROPE);
    EXPECT_STREQ(GetLocalizedString(1), "french");
    EXPECT_EQ(g_locale.DecimalPoint, ',') << "the French number format";
    // Starts at a value the setting never takes here, so a GetInt that writes nothing fails the
    // check below.
    int units = -1;
    DALManager::Get().GetInt(DALManager::kMetricUnits, units);
    EXPECT_EQ(units, 1) << "metric outside English";
}

// A language without its own save library texts shows the English ones.
TEST_F(LanguageFilesTest, ALanguageWithoutItsSaveTextsShowsTheEnglishOnes)
{
    AddLanguageFile("ENGLISH_GLOBAL.BIN", "Global", u"english");
    AddLanguageFile("FRENCH_GLOBAL.BIN", "Global", u"french");
    ASSERT_NE(MemcardManager::spInstance, nullptr);
    SetCurrentLanguage(eLANGUAGE_FRENCH_EUROPE);
    // Message 28 is the one entry of the English table built in SetUp, and this test adds no
    // French table, so the text can only come from the fallback.
    const char16_t* text = MemcardManager::spInstance->GetPlenkmcMsg(28);
    ASSERT_NE(text, nullptr);
    EXPECT_EQ(std::u16string(text), u"not saved");
}

TEST_F(LanguageFilesTest, ALanguageWithoutItsGlobalFileIsAFatalError)
{
    // The search is for the asserted condition itself, so rewording that condition in the language
    // code breaks this test.
    const std::string failure = FailureOf([] { SetCurrentLanguage(eLANGUAGE_GERMAN); });
    EXPECT_NE(failure.find("info && bFileExists(info->GlobalResourceFilename)"), std::string::npos) << failure;
}

TEST_F(LanguageFilesTest, TheLocalFileIsTheFrontEndsOrTheRacesNeverBoth)
{
    AddLanguageFile("ENGLISH_GLOBAL.BIN", "Global", u"global");
    AddLanguageFile("ENGLISH_FRONTEND.BIN", "Frontend", u"front end");
    AddLanguageFile("ENGLISH_INGAME.BIN", "Ingame", u"in game");
    LocalizationHostSetLanguage(eLANGUAGE_ENGLISH);
    // The first flag asks for the global file, the second for the front end's and the third for
    // the race's. With all set the front end wins; clearing the second gives the race file;
    // clearing all three empties both slots.
    LoadLanguageResources(true, true, true, true);
    EXPECT_STREQ(FileOf(LOCAL_LANGUAGE_RESOURCE), "LANGUAGES\\ENGLISH_FRONTEND.BIN") << "asked for both: the front end's";
    EXPECT_TRUE(FrontendRecordsLoaded);
    LoadLanguageResources(true, false, true, true);
    EXPECT_STREQ(FileOf(LOCAL_LANGUAGE_RESOURCE), "LANGUAGES\\ENGLISH_INGAME.BIN");
    EXPECT_FALSE(FrontendRecordsLoaded);
    LoadLanguageResources(false, false, false, true);
    EXPECT_STREQ(FileOf(GLOBAL_LANGUAGE_RESOURCE), "");
    EXPECT_STREQ(FileOf(LOCAL_LANGUAGE_RESOURCE), "");
}

TEST_F(LanguageFilesTest, CyclingSkipsLanguagesWithoutFilesAndWrapsAround)
{
    AddLanguageFile("ENGLISH_GLOBAL.BIN", "Global", u"english");
    AddLanguageFile("GERMAN_GLOBAL.BIN", "Global", u"german");
    AddLanguageFile("LABELS_GLOBAL.BIN", "Global", u"labels");
    SetCurrentLanguage(eLANGUAGE_LABELS);
    // A language without a global file is a fatal error when set, so cycling has to step over such
    // rows. The three calls go LABELS to ENGLISH, back to LABELS, then down to GERMAN.
    LanguageChangerCallback(1);
    EXPECT_EQ(GetCurrentLanguage(), eLANGUAGE_ENGLISH) << "up from LABELS";
    LanguageChangerCallback(-1);
    EXPECT_EQ(GetCurrentLanguage(), eLANGUAGE_LABELS) << "down from ENGLISH wraps past the missing row";
    LanguageChangerCallback(-1);
    EXPECT_EQ(GetCurrentLanguage(), eLANGUAGE_GERMAN) << "LARGEST and JAPANESE .. ITALIAN have no files";
    // The text shows that the last step loaded the German file as well as changing the language.
    EXPECT_STREQ(GetLocalizedString(1), "german");
}

}  // namespace
