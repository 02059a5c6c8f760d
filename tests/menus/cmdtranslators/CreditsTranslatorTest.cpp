// The "Credits" script object: the credits read on the first "GrabCredits",
// then one display line an object for each "GetLine", a later visit going on
// after the last line handed out.
#include <gtest/gtest.h>

#include <string>

#include "menus/cmdtranslators/CreditsCmdTranslator.h"
#include "menus/common/FeCreditsScreen.h"
#include "support/FytIntegrationScope.h"

namespace {

struct CreditsTranslatorTest : ::testing::Test {
    struct Line {
        std::string text;
        bool title;
        bool multiline;
    };
    static Line GetLine()
    {
        FytValue* line = CreditsCmdTranslator::sMethod_GetLine(nullptr, 0);
        return {FytBaseCmdTranslator::GetFytString(line, "Text").c_str(), FytBaseCmdTranslator::GetFytBool(line, "IsTitle"),
                FytBaseCmdTranslator::GetFytBool(line, "UseMultilineSpacingY")};
    }
    FytIntegrationScope ui{"fyt_credits"};
    FeCreditsScreen credits;
};

TEST_F(CreditsTranslatorTest, TheFirstGrabReadsTheCreditsAndALaterVisitGoesOn)
{
    EXPECT_EQ(FytProbe("invoke0", FytText("Credits"), FytText("GrabCredits")), "undefined");
    EXPECT_TRUE(credits.m_IsInitialized) << "read on the first grab (no file here: no lines)";
    const std::string text = "#Crew\r\nNight Driver^Harbour Runner\r\nBridge Keeper\r\n\r\n";
    credits.ReadCredits(text.data(), static_cast<int>(text.size()), "Credits\\test.txt");

    Line line = GetLine();
    EXPECT_EQ(line.text, "Crew");
    EXPECT_TRUE(line.title);
    EXPECT_FALSE(line.multiline);
    line = GetLine();
    EXPECT_EQ(line.text, "Night Driver");
    EXPECT_FALSE(line.title);

    // The movie leaves and comes back: the credits are not read again.
    EXPECT_EQ(FytProbe("invoke0", FytText("Credits"), FytText("GrabCredits")), "undefined");
    line = GetLine();
    EXPECT_EQ(line.text, "Harbour Runner");
    EXPECT_TRUE(line.multiline);
    EXPECT_EQ(GetLine().text, "Bridge Keeper");
    EXPECT_EQ(GetLine().text, "Crew") << "and round again";
    EXPECT_NE(FytProbe("invoke0", FytText("Credits"), FytText("GetLine")), "undefined");
}

}  // namespace
