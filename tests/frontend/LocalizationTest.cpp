// Localisation: the packed encoding, the label search and its fallbacks, the
// language chunks' checks, and numbers and dates per language.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "frontend/FrontendChunkLoaders.h"
#include "frontend/localization/LanguageSlots.h"
#include "frontend/localization/Localization.h"
#include "frontend/localization/WideCharHistogram.h"
#include "lib/LanguageWriter.h"
#include "support/LanguageStrings.h"
#include "support/ThrowingAsserts.h"

namespace {

// The buffer has four units more than the limit and starts out as 0xEEEE, so a missing terminator
// shows as 0xEEEE units in the returned text instead of passing by a lucky zero. The text ends at
// the first zero; with none, the whole buffer comes back and the comparison fails. The result of
// UnpackString goes to ok when the caller wants it.
std::u16string Unpacked(const WideCharHistogram& h, const std::string& packed, int max, bool* ok = nullptr)
{
    std::vector<unsigned short> out(max + 4, 0xEEEE);
    const bool result = h.UnpackString(out.data(), max, packed.c_str());
    if (ok != nullptr) *ok = result;
    return std::u16string(out.begin(), std::find(out.begin(), out.end(), 0));
}

// A table with one-byte codes 0x80 -> 0x20AC, 0x81 as the lead byte of page
// 2, and the page's character 0x3042 at index 300.
WideCharHistogram SmallTable()
{
    // Starts from zeros, which the cases rely on: the byte 0xE9 has a zero entry and stands for
    // itself, while a zero entry inside a page means an unknown character.
    WideCharHistogram h{};
    // Three pages of 128 entries. The last index of page 2 is 2 * 128 + 127 = 383, so index 300
    // lies inside.
    h.NumEntries = 384;
    h.EntryTable[0x80] = 0x20AC;
    h.EntryTable[0x81] = 2;
    // Reached by the bytes 0x81 0xAC: the lead byte's entry gives page 2, and 2 * 128 + (0xAC -
    // 0x80) = 256 + 44 = 300.
    h.EntryTable[300] = 0x3042;
    return h;
}

TEST(WideCharHistogram, UnpacksOneAndTwoByteCodesAndMarksUnknownOnes)
{
    const WideCharHistogram h = SmallTable();
    bool ok = false;
    // The literal with the b is split in two because b is a hex digit and would otherwise be read
    // as part of the escape. That pair gives a single underscore: the bad lead byte uses up the
    // byte behind it. 0x81 0xAD leads to index 301, which SmallTable leaves at zero.
    struct {
        std::string packed;
        std::u16string text;
        bool ok;
    } cases[] = {
        {"ab", u"ab", true},
        {"\x80", u"\x20AC", true},
        {"\xE9", u"\xE9", true},                    // entry 0: Latin-1 as itself
        {std::string("\x81\xAC"), u"\x3042", true},  // page 2, byte 0xAC: index 300
        {"\x81" "b", u"_", false},                  // a lead byte before a byte below 0x80
        {"\x81\xAD", u"_", false},                  // a page entry that is empty
        {"\x81", u"_", false},                      // the text ends after a lead byte
    };
    for (const auto& c : cases) {
        EXPECT_EQ(Unpacked(h, c.packed, 64, &ok), c.text) << c.packed;
        EXPECT_EQ(ok, c.ok) << c.packed;
    }
}

TEST(WideCharHistogram, PacksThroughTheTableAndDropsCharactersWithoutACode)
{
    const WideCharHistogram h = SmallTable();
    char out[16];
    const unsigned short kana[] = {'a', 0x3042, 0};
    // The reverse of the 0x81 0xAC case above: packing has to find the character's index, then the
    // one-byte code whose entry names that page.
    EXPECT_TRUE(h.PackString(out, sizeof(out), kana));
    EXPECT_EQ(std::string(out), std::string("a\x81\xAC")) << "index 300: the lead byte of page 2, then 0xAC";
    // A widened byte whose entry is 0 (Latin-1 as itself), one whose byte
    // means another character, and one without any code.
    const unsigned short signedByte[] = {0xFFE9, 0xFF80, 0x4E00, 'z', 0};
    // Two of the four characters are dropped, which makes the result false, yet packing goes on
    // behind them to the z. 0xFF80 may not become the byte 0x80, since that would unpack as
    // 0x20AC.
    EXPECT_FALSE(h.PackString(out, sizeof(out), signedByte));
    EXPECT_EQ(std::string(out), std::string("\xE9z"));
}

TEST(WideCharHistogram, AnOutputLimitKeepsATerminatorAndTextsThatFitComeOutWhole)
{
    const WideCharHistogram h = SmallTable();
    EXPECT_EQ(Unpacked(h, "abc", 4), u"abc") << "three characters and the terminator fit in four";
    EXPECT_EQ(Unpacked(h, "abcdef", 4), u"abc") << "cut, but still terminated";
    char out[4];
    // The a and b leave two of the four bytes. The third character needs two for its code and one
    // more for the terminator, so it is left out whole; a lone lead byte would unpack as an
    // underscore.
    const unsigned short wide[] = {'a', 'b', 0x3042, 0};
    h.PackString(out, sizeof(out), wide);
    EXPECT_STREQ(out, "ab") << "a two-byte code is not cut in two";
}

TEST(Localization, WithoutATableBytesWidenAsSignedValues)
{
    // The conversion reads this global table, so the pointer is put back at the end for the tests
    // that run later.
    WideCharHistogram* saved = pWideCharHistogram;
    pWideCharHistogram = nullptr;
    unsigned short out[8];
    PackedStringToWideString(out, 8, "a\xE9");
    EXPECT_EQ(out[0], 'a');
    // 0xE9 as a signed char is -23, which is 0xFFE9 in 16 bits. PackString has to accept such
    // widened values for the same reason.
    EXPECT_EQ(out[1], 0xFFE9);
    EXPECT_EQ(out[2], 0);
    pWideCharHistogram = saved;
}

TEST(Localization, SearchFindsEveryRecordOfTablesOfAnySizeAndNothingInAnEmptyOne)
{
    EXPECT_EQ(SearchForString(5, nullptr, 0), nullptr);
    // The record does match label 5, so only the count of zero can keep it from being found.
    StringRecord none[1] = {{5, "x"}};
    EXPECT_EQ(SearchForString(5, none, 0), nullptr) << "a table of no records";
    // Sizes 1 to 9 take in odd and even counts and powers of two with their neighbours, where a
    // search that halves its range tends to miss the first or last record.
    for (unsigned int n = 1; n <= 9; ++n) {
        std::vector<StringRecord> table;
        std::vector<std::string> texts;
        // The records keep pointers into these strings. Without the reserve, a growing vector
        // would move them, and a short string's characters may live inside the string object
        // itself.
        texts.reserve(n);
        for (unsigned int i = 0; i < n; ++i) {
            texts.push_back(std::to_string(i));
            table.push_back({10 * (i + 1), texts.back().c_str()});
        }
        // Both sides are char pointers, so this compares addresses: the very text of record i must
        // come back, not an equal one.
        for (unsigned int i = 0; i < n; ++i)
            EXPECT_EQ(SearchForString(10 * (i + 1), table.data(), n), texts[i].c_str()) << n << " records, " << i;
        // Labels are 10, 20 and so on up to 10 * n. 5 lies before the first, 10 * n + 5 behind the
        // last, and 15 between the first two, or behind the only one when n is 1.
        for (unsigned int miss : {5u, 15u, 10 * n + 5})
            EXPECT_EQ(SearchForString(miss, table.data(), n), nullptr) << n << " records, " << miss;
    }
}

// Loads language chunks written by the writer; unloads them at the end.
class LanguageChunks : public ::testing::Test {
protected:
    void SetUp() override { SetTestDefaultString(false); }
    void TearDown() override
    {
        SetTestDefaultString(true);
        // Unloads while mChunks still owns the memory, since the unloaders are handed pointers
        // into it. The chunk's ID picks the unloader that matches.
        for (auto& c : mChunks) {
            auto* chunk = reinterpret_cast<bChunk*>(c.data());
            if (chunk->GetID() == kLanguageHistogramChunkId) UnloaderLanguageHistogram(chunk);
            else UnloaderLanguage(chunk);
        }
    }
    // Copies the file into whole words, so that the chunk header is aligned; the size is rounded
    // up, 41 bytes taking 11 words. The returned pointer stays valid when more chunks are loaded:
    // a growing mChunks moves the inner vectors, and a moved vector keeps its buffer.
    bChunk* Load(const std::vector<unsigned char>& file)
    {
        mChunks.emplace_back((file.size() + 3) / 4);
        std::memcpy(mChunks.back().data(), file.data(), file.size());
        auto* chunk = reinterpret_cast<bChunk*>(mChunks.back().data());
        EXPECT_TRUE(LoaderLanguage(chunk));
        return chunk;
    }
    std::vector<std::vector<unsigned int>> mChunks;
};

TEST_F(LanguageChunks, AGlobalLabelWinsAndAMissingOneShowsTheDefaultOrFixme)
{
    const WideCharHistogram none{};
    // Label 7 is in both chunks with different texts, label 8 only in this one. This chunk is
    // loaded first, so the later result for 7 shows which one has priority.
    Load(LanguageWriter::LanguageFile("Frontend", {{7, u"local"}, {8, u"only local"}}, none, false));
    EXPECT_STREQ(GetLocalizedString(99), "FIXME") << "no default label loaded";
    Load(LanguageWriter::LanguageFile("Global", {{7, u"global"}, {kDefaultStringHash, u"default"}}, none, false));
    EXPECT_STREQ(GetLocalizedString(7), "global");
    EXPECT_STREQ(GetLocalizedString(8), "only local");
    EXPECT_STREQ(GetLocalizedString(99), "default");
    // The 1 is a marker: the wide look-up reports a missing label by returning false and writes
    // nothing, where the narrow one returns the default text.
    short wide[16] = {1, 2};
    EXPECT_FALSE(GetLocalizedWideString(wide, 16, 99));
    EXPECT_EQ(wide[0], 1) << "untouched";
    EXPECT_TRUE(GetLocalizedWideString(wide, 16, 7));
    EXPECT_EQ(wide[0], 'g');
}

// The run's road log names every label shown with the default text; a found
// one, or a wide look-up (which shows the string's own text), is not named.
TEST_F(LanguageChunks, AMissingLabelIsToldToTheListenerOnce)
{
    // Static because the hook's lambda captures nothing and can still name it. It outlives the
    // test, hence the clear.
    static std::vector<unsigned int> told;
    told.clear();
    gMissingStringHook = [](unsigned int hash) { told.push_back(hash); };
    const WideCharHistogram none{};
    Load(LanguageWriter::LanguageFile("Global", {{7, u"global"}, {kDefaultStringHash, u"default"}}, none, false));
    // Neither call may reach the hook: 7 is found, and the wide look-up of the missing 99 stays
    // silent.
    GetLocalizedString(7);
    short wide[16];
    GetLocalizedWideString(wide, 16, 99);
    EXPECT_EQ(told, std::vector<unsigned int>{});
    EXPECT_STREQ(GetLocalizedString(99), "default");
    EXPECT_EQ(told, std::vector<unsigned int>{99});
    gMissingStringHook = nullptr;
}

TEST_F(LanguageChunks, CountsAndOffsetsOutsideTheChunkAreRefusedNamingIt)
{
    const WideCharHistogram none{};
    // The valid file that each case copies and then spoils in one word, so a refusal can come only
    // from that word.
    const std::vector<unsigned char> good = LanguageWriter::LanguageFile("Global", {{1, u"a"}, {2, u"b"}}, none, false);
    // Offsets count from the start of the file: 8 bytes of chunk header, then the language header,
    // whose first three words are the count and the two table positions. The records begin at 8 +
    // 28 = 36, and a record's second word, its text offset, is 4 further on, at 40.
    struct {
        const char* what;
        size_t offset;  // of a word in the file (chunk header included)
        int value;
    } cases[] = {
        {"record table", 8, 3},         // NumStringRecords
        {"record table", 8, -1},
        {"record table", 12, 1000},     // StringRecordTablePos
        {"string table", 16, 1000},     // StringTablePos
        {"text", 8 + 28 + 4, 200},      // the first record's offset
    };
    for (const auto& c : cases) {
        std::vector<unsigned char> bad = good;
        std::memcpy(bad.data() + c.offset, &c.value, 4);
        std::vector<unsigned int> words((bad.size() + 3) / 4);
        std::memcpy(words.data(), bad.data(), bad.size());
        // FailureOf returns the text of the failed check, or an empty string when nothing failed.
        // The what column only labels a failing case; the same words are looked for in all five.
        const std::string failure = FailureOf([&] { LoaderLanguage(reinterpret_cast<bChunk*>(words.data())); });
        EXPECT_NE(failure.find("chunk 0x00039000"), std::string::npos) << failure;
        EXPECT_NE(failure.find("language strings"), std::string::npos) << c.what << ": " << failure;
    }
    // With the last argument true the histogram chunk comes first in the file, so the word behind
    // its 8-byte header is the entry count that gets overwritten. The message must quote the
    // refused count.
    std::vector<unsigned char> histogram = LanguageWriter::LanguageFile("Global", {}, none, true);
    const int tooMany = 3073;
    std::memcpy(histogram.data() + 8, &tooMany, 4);
    std::vector<unsigned int> words((histogram.size() + 3) / 4);
    std::memcpy(words.data(), histogram.data(), histogram.size());
    EXPECT_NE(FailureOf([&] { LoaderLanguageHistogram(reinterpret_cast<bChunk*>(words.data())); }).find("3073 entries"),
              std::string::npos);
}

TEST(Localization, DatesAndDecimalsFollowTheCurrentLanguage)
{
    // The language is global state; it is put back after the loop for later tests.
    const eLanguages saved = GetCurrentLanguage();
    struct {
        eLanguages language;
        const char* date;
        const char* number;
    } cases[] = {
        {eLANGUAGE_ENGLISH, "1 / 5 / 2008", "3.5"}, {eLANGUAGE_ENGLISH_EUROPE, "5 / 1 / 2008", "3.5"},
        {eLANGUAGE_GERMAN, "5 . 1 . 2008", "3,5"},  {eLANGUAGE_FRENCH, "5 / 1 / 2008", "3,5"},
        {eLANGUAGE_DUTCH, "5 - 1 - 2008", "3,5"},   {eLANGUAGE_JAPANESE, "", "3,5"},
    };
    for (const auto& c : cases) {
        LocalizationHostSetLanguage(c.language);
        // Emptied for each language, so the text of the previous one cannot pass for the Japanese
        // result, which is empty.
        char date[16] = "";
        // Day 5 of month 0: months count from zero here and are shown from one, so January comes
        // out as 1.
        LocalizeDate(date, 5, 0, 2008);
        EXPECT_STREQ(date, c.date) << GetLanguageName(c.language);
        char number[16];
        // 3.5 is exact in binary, so no rounding blurs the result and only the decimal mark
        // differs between languages.
        LocalizeFloat(number, sizeof(number), "%.1f", 3.5f);
        EXPECT_STREQ(number, c.number) << GetLanguageName(c.language);
    }
    LocalizationHostSetLanguage(saved);
}

TEST(Localization, TheTableNamesEachLanguageAndItsFiles)
{
    // Values without a row give a null info, so callers must check before following it;
    // GetLanguageName gives a fixed text instead.
    EXPECT_EQ(GetLanguageInfo(eLANGUAGE_NONE), nullptr);
    EXPECT_EQ(GetLanguageInfo(static_cast<eLanguages>(9)), nullptr);
    EXPECT_STREQ(GetLanguageName(static_cast<eLanguages>(9)), "UNKNOWN");
    // The European variants of English and French have no files of their own and name those of the
    // base language.
    EXPECT_STREQ(GetLanguageInfo(eLANGUAGE_ENGLISH_EUROPE)->GlobalResourceFilename, "LANGUAGES\\ENGLISH_GLOBAL.BIN");
    EXPECT_STREQ(GetLanguageInfo(eLANGUAGE_FRENCH_EUROPE)->FrontendResourceFilename, "LANGUAGES\\FRENCH_FRONTEND.BIN");
    EXPECT_STREQ(GetLanguageInfo(eLANGUAGE_LABELS)->IngameResourceFilename, "LANGUAGES\\LABELS_INGAME.BIN");
    EXPECT_EQ(GetLanguageInfo(eLANGUAGE_LARGEST)->pbPrintfLocaleInfo->DecimalPoint, '.');
    EXPECT_EQ(GetLanguageInfo(eLANGUAGE_FRENCH)->pbPrintfLocaleInfo->ThousandsSeparator, ' ');
    // The table holds fonts as hashes of their names, so the expected name goes through the same
    // hash function.
    EXPECT_EQ(GetLanguageInfo(eLANGUAGE_JAPANESE)->pFontNameInfo->GlobalFonts[3], FEHashUpper("_zylcondensed"));
}

}  // namespace
