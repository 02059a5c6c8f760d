// The save library's message table: the demo disc's table as the writer
// makes it from its text source, read back through the locale reader, and
// damaged tables refused before anything reads them.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <functional>
#include <sstream>
#include <string>

#include "database/memcard/MemcardMessageTable.h"
#include "lib/MemcardDiscWriter.h"
#include "platform/PlenkLocale.h"

namespace {

// Builds message tables from the text sources, passes them through the soundness check and reads
// strings back through the locale reader. The order matters: a table is checked first, because the
// reader then follows the offsets stored in it. TextOf keeps only the low byte of each 16-bit
// unit, which is enough for English and for telling empty from filled. The other languages' own
// words are compared as UTF-16.
std::string TextOf(const std::vector<unsigned char>& table, int id)
{
    // The reader takes a writable buffer, so it works on a copy and the caller's table stays as it
    // was.
    std::vector<unsigned char> copy = table;
    LOCALE_create(copy.data(), 1);
    LOCALE_setstate(copy.data(), LOCALE_STATE_LANGUAGE, 0);
    const unsigned short* s = LOCALE_getstrA(copy.data(), id);
    std::string out;
    for (; s != nullptr && *s != 0; ++s) out += static_cast<char>(*s);
    return s == nullptr ? "<none>" : out;
}

std::vector<unsigned char> DemoTable()
{
    std::ifstream in(std::string(ZYL_DEMO_DATA_DIR) + "/memcard/LOCALE_ENGLISH.txt");
    std::stringstream source;
    source << in.rdbuf();
    std::vector<std::pair<int, std::string>> texts;
    std::string error;
    // EXPECT and not ASSERT, because a fatal assertion of gtest needs a function that returns
    // void.
    EXPECT_TRUE(MemcardDiscWriter::ParseLocaleSource(source.str(), texts, error)) << error;
    return MemcardDiscWriter::BuildLocaleTable(texts);
}

// Writes the low byte first: 0x40000000 becomes 00 00 00 40. The four bytes must lie inside the
// table, as the index is not checked.
void Put32(std::vector<unsigned char>& t, size_t at, unsigned v)
{
    for (int i = 0; i < 4; ++i) t[at + i] = static_cast<unsigned char>(v >> (8 * i));
}

}  // namespace

TEST(MemcardMessages, TheDemoTableHoldsEveryTextTheLibraryShows)
{
    const std::vector<unsigned char> table = DemoTable();
    ASSERT_TRUE(IsPlenkmcMessageTableSound(table.data(), static_cast<int>(table.size())));
    EXPECT_LE(table.size(), 12288u) << "it fits the console manager's buffer";
    EXPECT_EQ(TextOf(table, 40), "Yes");
    EXPECT_EQ(TextOf(table, 32), "block");
    EXPECT_EQ(TextOf(table, 33), "blocks");
    EXPECT_EQ(TextOf(table, 62), "Loading. Please do not turn off the console.");
    // These ids only have to exist and may be empty; the ids in the next loop must have text as
    // well.
    for (int id = 10; id <= 62; ++id) EXPECT_NE(TextOf(table, id), "<none>") << id;
    for (int id : {22, 23, 26, 27, 34, 37, 43, 44, 49}) EXPECT_FALSE(TextOf(table, id).empty()) << id;
    EXPECT_EQ(TextOf(table, 63), "<none>");

    std::string error;
    std::vector<std::pair<int, std::string>> texts;
    EXPECT_FALSE(MemcardDiscWriter::ParseLocaleSource("12 no tab\n", texts, error));
}

// Each language's texts, written to the disc as the game reads them: every
// message English has, in the language's own letters.
TEST(MemcardMessages, EveryLanguageOfTheDiscHasItsOwnTable)
{
    const std::filesystem::path disc = std::filesystem::path(testing::TempDir()) / "memcard_languages";
    // Files left by an earlier run could hide one that the writer no longer makes.
    std::filesystem::remove_all(disc);
    ASSERT_TRUE(MemcardDiscWriter::BuildMemcardDiscFiles(ZYL_DEMO_DATA_DIR, disc.string()));
    // A file that cannot be opened gives an empty vector, which the soundness check below refuses.
    auto table = [&](const char* language) {
        std::ifstream in(disc / "memcard" / (std::string("LOCALE_") + language + ".loc"), std::ios::binary);
        return std::vector<unsigned char>(std::istreambuf_iterator<char>(in), {});
    };
    const std::vector<unsigned char> english = table("ENGLISH");
    const struct {
        const char* language;
        std::u16string yes;
    } cases[] = {{"FRENCH", u"Oui"}, {"GERMAN", u"Ja"}, {"ITALIAN", u"S\u00EC"}, {"SPANISH", u"S\u00ED"}, {"DUTCH", u"Ja"},
                 {"JAPANESE", u"\u306F\u3044"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.language);
        std::vector<unsigned char> t = table(c.language);
        ASSERT_TRUE(IsPlenkmcMessageTableSound(t.data(), static_cast<int>(t.size())));
        EXPECT_LE(t.size(), 12288u);
        // Wordings differ between languages, so only the presence of a text is compared with
        // English.
        for (int id = 10; id <= 62; ++id)
            EXPECT_EQ(TextOf(t, id).empty(), TextOf(english, id).empty()) << id;
        // The reader works on t itself here, since the checks that need the table untouched are
        // done.
        LOCALE_create(t.data(), 1);
        LOCALE_setstate(t.data(), LOCALE_STATE_LANGUAGE, 0);
        const unsigned short* yes = LOCALE_getstrA(t.data(), 40);
        ASSERT_NE(yes, nullptr);
        EXPECT_EQ(std::u16string(reinterpret_cast<const char16_t*>(yes)), c.yes);
    }
    std::filesystem::remove_all(disc);
}

TEST(MemcardMessages, DamagedTablesAreRefused)
{
    const std::vector<unsigned char> good = DemoTable();
    // Where the language block starts. The word at 16 holds this offset, the string count is at 20
    // + 12 = 32, and the string offsets start at 20 + 16 = 36, four bytes each, so entry 40 is at
    // 196.
    const size_t language = 20;
    // Values sit at or just over a limit where they can: an offset equal to the table's size
    // points at the first byte past it, and 22 is inside the table but not a multiple of four.
    const struct {
        const char* name;
        std::function<void(std::vector<unsigned char>&)> damage;
    } cases[] = {
        {"cut inside the header", [](auto& t) { t.resize(12); }},
        {"no language", [](auto& t) { t[12] = 0; }},
        {"many languages", [](auto& t) { t[12] = 0xFF; t[13] = 0xFF; }},
        {"language past the end", [&](auto& t) { Put32(t, 16, static_cast<unsigned>(t.size())); }},
        {"language misaligned", [&](auto& t) { Put32(t, 16, 22); }},
        {"string count past the end", [&](auto& t) { Put32(t, language + 12, 0x40000000u); }},
        {"string offset past the end", [&](auto& t) { Put32(t, language + 16 + 4 * 40, 0x7FFFFFF0u); }},
        {"string without its end", [&](auto& t) { t[t.size() - 1] = 'x'; t[t.size() - 2] = 'x'; t[t.size() - 3] = 'x'; t[t.size() - 4] = 'x'; }},
        {"index past the end", [&](auto& t) { Put32(t, 8, 1); Put32(t, 4, static_cast<unsigned>(t.size())); }},
    };
    for (const auto& c : cases) {
        // Each case starts from a fresh copy, so one damage cannot be refused because of another.
        std::vector<unsigned char> table = good;
        c.damage(table);
        EXPECT_FALSE(IsPlenkmcMessageTableSound(table.data(), static_cast<int>(table.size()))) << c.name;
    }
    EXPECT_FALSE(IsPlenkmcMessageTableSound(nullptr, 0));
}
