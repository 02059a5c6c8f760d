// The credits source: headings, localised "~" lines, the wrapping of long
// entries at a space or "^", the endless run from the top, and the file's
// limits read safely (a last line without a break, a line too long, more
// lines than the table holds, no file at all).
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "core/hash/bStringHash.h"
#include "host/os/OSReport.h"
#include "lib/CreditsWriter.h"
#include "menus/common/FeCreditsScreen.h"
#include "support/LanguageStrings.h"

namespace {

// The report hook is a plain function pointer and cannot capture the fixture, so the reports go to
// a global list that each test's fixture empties.
std::vector<std::string> gCreditReports;
void CreditReportHook(const char* text) { gCreditReports.push_back(text); }

struct Line {
    std::string text;
    bool title;
    bool multiline;
    bool operator==(const Line& o) const { return text == o.text && title == o.title && multiline == o.multiline; }
};
std::ostream& operator<<(std::ostream& out, const Line& l) { return out << '"' << l.text << '"' << (l.title ? " title" : "") << (l.multiline ? " more" : ""); }

struct CreditsTest : ::testing::Test {
    // The previous hook is kept so the destructor can put it back. Since credits is declared
    // before mSavedHook, it is built before the new hook goes in, and the clear then starts the
    // test at zero reports.
    CreditsTest() : mSavedHook(OSHostSetReportHook(CreditReportHook)) { gCreditReports.clear(); }
    ~CreditsTest() override
    {
        OSHostSetReportHook(mSavedHook);
        ClearLanguageStrings();
    }
    // The length is passed on its own, so a text holding a NUL byte still reaches the reader
    // whole.
    void Read(const std::string& text) { credits.ReadCredits(text.data(), static_cast<int>(text.size()), "Credits\\test.txt"); }
    Line Next()
    {
        FeCreditsString text;
        Line l{"", false, false};
        credits.GetNextEntry(text, l.title, l.multiline);
        l.text = text.c_str();
        return l;
    }
    std::vector<Line> Next(int n)
    {
        std::vector<Line> out;
        for (int i = 0; i < n; ++i) out.push_back(Next());
        return out;
    }
    FeCreditsScreen credits;
    OSHostReportHook mSavedHook;
};

TEST_F(CreditsTest, HeadingsLocalisedLinesAndTheRunFromTheTop)
{
    AddLanguageString(bStringHash("CREW"), "The crew");
    Read("#Title\r\n~CREW\r\n~NOT_THERE\r\n\r\nplain line\r\n#~CREW\r\n\r\n");
    // The text has seven line breaks. The blank line in the middle counts as an entry, and only
    // the empty one at the very end is dropped, which leaves six.
    EXPECT_EQ(credits.m_iCreditsDataSize, 6) << "the empty last line is not shown";
    const std::vector<Line> expected = {{"Title", true, false},     {"The crew", false, false}, {"~NOT_THERE", false, false},
                                        {"", false, false},         {"plain line", false, false}, {"The crew", true, false},
                                        {"Title", true, false}};
    EXPECT_EQ(Next(7), expected) << "after the last entry the first comes again";
}

TEST_F(CreditsTest, LongEntriesBreakAtTheirLastSpaceInReachOrAtACaret)
{
    const std::string seventy = "The drivers of the harbour district and the tunnel crews of the night";
    // With the "!" added below the entry is 70 characters. The split keeps characters 0 to 49,
    // drops the space at 50 and leaves 19 characters for the second part, so a change to this
    // sentence moves the expected texts.
    ASSERT_EQ(seventy.size(), 69u);
    AddLanguageString(bStringHash("LONG"), (seventy + "!").c_str());
    // The only space is at position 55, past the reach of 50, so there is nowhere to break and all
    // 60 characters come out as one entry.
    const std::string sixty = std::string(55, 'x') + " yyyy";
    AddLanguageString(bStringHash("UNBROKEN"), sixty.c_str());
    // The caret at position 50 is the last place still in reach. Like the space, it is dropped
    // from both halves.
    const std::string caretAt50 = std::string(50, 'c') + "^d";
    AddLanguageString(bStringHash("CARET"), caretAt50.c_str());
    // "#a^b" is far shorter than the limit and still splits, so a caret breaks an entry of any
    // length. Its second half stays a title and is marked as a continuation.
    Read("~LONG\r\n#a^b\r\n~UNBROKEN\r\n~CARET\r\n\r\n");
    // The last space at or before position 50 is the one after "tunnel" (position 50).
    const std::vector<Line> expected = {{seventy.substr(0, 50), false, false}, {seventy.substr(51) + "!", false, true},
                                        {"a", true, false},                     {"b", true, true},
                                        {sixty, false, false},
                                        {std::string(50, 'c'), false, false},   {"d", false, true}};
    EXPECT_EQ(Next(7), expected);
}

TEST_F(CreditsTest, ASecondInitKeepsThePlaceAndAnEmptyTableGivesEmptyLines)
{
    EXPECT_EQ(Next(), (Line{"", false, false})) << "before any reading";
    Read("one\r\ntwo\r\nthree\r\n\r\n");
    EXPECT_EQ(Next().text, "one");
    // If Init read again or rewound the run, the next entry would be "one" or a blank instead of
    // "two".
    credits.Init();
    EXPECT_EQ(Next().text, "two") << "read once only";

    // The table still holds three entries here, so the blank line proves that a new read replaces
    // the old entries even when it brings none.
    Read("");
    EXPECT_EQ(Next(), (Line{"", false, false})) << "an empty file";
}

TEST_F(CreditsTest, AFilesFaultsAreReadSafely)
{
    // A last line with text and no break is shown.
    Read("one\r\nlast");
    EXPECT_EQ(credits.m_iCreditsDataSize, 2);
    EXPECT_EQ(Next(2), (std::vector<Line>{{"one", false, false}, {"last", false, false}}));

    // A lone line feed does not end a line; a line too long is cut, and said.
    Read("a\nb\r\n" + std::string(70, 'z') + "\r\n\r\n");
    EXPECT_EQ(Next().text, "a\nb");
    // Of the 70 characters 59 are kept, and the single report must name the file so that the line
    // can be found.
    EXPECT_EQ(Next().text, std::string(59, 'z'));
    ASSERT_EQ(gCreditReports.size(), 1u);
    EXPECT_NE(gCreditReports[0].find("Credits\\test.txt"), std::string::npos);

    // More lines than the table holds: the first 780 are kept, and said.
    std::string many;
    // Five lines more than the table holds, each properly ended, so the number of lines is the
    // only fault.
    for (int i = 0; i < FeCreditsScreen::kMaxEntries + 5; ++i) many += "n" + std::to_string(i) + "\r\n";
    Read(many);
    EXPECT_EQ(credits.m_iCreditsDataSize, FeCreditsScreen::kMaxEntries);
    // The list is not cleared within a test: one report is from the cut line above and one from
    // this read.
    EXPECT_EQ(gCreditReports.size(), 2u);

    // Reading stops at a NUL byte.
    Read(std::string("one\r\n\0two\r\n", 11));
    EXPECT_EQ(credits.m_iCreditsDataSize, 1);
}

TEST_F(CreditsTest, NoCreditsFileMeansBlankLines)
{
    // Finding no file still counts as initialised, and the empty table then gives blank lines.
    credits.Init();
    EXPECT_TRUE(credits.m_IsInitialized);
    EXPECT_EQ(Next(), (Line{"", false, false}));
    EXPECT_STREQ(FeCreditsScreen::GetCreditFile(), "Credits\\na_english.txt");
}

TEST_F(CreditsTest, TheDemoCreditsAreWrittenAsTheGameReadsThem)
{
    std::ifstream in(std::string(ZYL_DEMO_DATA_DIR) + "/credits/na_english.txt");
    std::stringstream source;
    source << in.rdbuf();
    std::string file, error;
    ASSERT_TRUE(CreditsWriter::CreditsFileText(source.str(), file, error)) << error;
    int lines = 0;
    for (char c : source.str()) lines += c == '\n' ? 1 : 0;
    Read(file);
    EXPECT_EQ(credits.m_iCreditsDataSize, lines) << "every line of the source, no more";
    EXPECT_TRUE(gCreditReports.empty());
    // The writer refuses 60 shown characters and takes 59, the same length at which the reader
    // cuts a line, so what it writes is not shortened when read.
    EXPECT_FALSE(CreditsWriter::CreditsFileText(std::string(60, 'x') + "\n", file, error));
    EXPECT_TRUE(CreditsWriter::CreditsFileText("#" + std::string(59, 'x') + "\n", file, error)) << "the heading mark is not shown";
}

}  // namespace
