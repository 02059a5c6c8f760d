// The demo disc's language files: every language's files load through the
// game's loaders and give every label of the text sources a text that
// unpacks whole.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <algorithm>
#include <iterator>
#include <map>
#include <set>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "core/chunk/bChunk.h"
#include "core/hash/bStringHash.h"
#include "frontend/FrontendChunkLoaders.h"
#include "frontend/localization/Localization.h"
#include "host/gx/GXTexFormat.h"
#include "lib/DemoFontTexture.h"
#include "lib/GlyphFontWriter.h"
#include "lib/LanguageWriter.h"
#include "support/ScratchFolder.h"

namespace {

std::vector<unsigned int> ReadWords(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    std::vector<char> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    std::vector<unsigned int> words((bytes.size() + 3) / 4);
    std::memcpy(words.data(), bytes.data(), bytes.size());
    return words;
}

unsigned int HashOf(const std::string& label)
{
    return label.rfind("0x", 0) == 0 ? static_cast<unsigned int>(std::stoul(label, nullptr, 16)) : bStringHash(label.c_str());
}

// Every chunk of a file through the game's loaders, or unloaders.
void Load(std::vector<unsigned int>& file)
{
    auto* end = reinterpret_cast<bChunk*>(file.data() + file.size());
    for (auto* chunk = reinterpret_cast<bChunk*>(file.data()); chunk < end; chunk = chunk->GetNext())
        EXPECT_TRUE(LoaderLanguage(chunk) || LoaderLanguageHistogram(chunk));
}
void Unload(std::vector<unsigned int>& file)
{
    auto* end = reinterpret_cast<bChunk*>(file.data() + file.size());
    for (auto* chunk = reinterpret_cast<bChunk*>(file.data()); chunk < end; chunk = chunk->GetNext())
        EXPECT_TRUE(UnloaderLanguage(chunk) || UnloaderLanguageHistogram(chunk));
}

std::u16string Text(unsigned int hash)
{
    unsigned short wide[256];
    const char* packed = SearchForString(hash);
    if (packed == nullptr) return u"";
    EXPECT_TRUE(PackedStringToWideString(wide, 256, packed)) << std::hex << hash;
    std::u16string out;
    for (int i = 0; wide[i] != 0; ++i) out.push_back(static_cast<char16_t>(wide[i]));
    return out;
}

TEST(DemoLanguages, EveryLanguageGivesEveryLabelItsText)
{
    ScratchFolder disc;
    std::filesystem::create_directories(disc.File("LANGUAGES"));
    ASSERT_TRUE(LanguageWriter::BuildLanguageFiles(ZYL_DEMO_DATA_DIR, disc.File("")));
    EXPECT_GT(std::filesystem::file_size(disc.File("LANGUAGES/LANGUAGETEXTURES.BIN")), 512u * 256u)
        << "the font's texture pack";
    const char* files[] = {"GLOBAL", "FRONTEND", "INGAME"};
    nlohmann::json sources[3];
    for (int f = 0; f < 3; ++f) {
        std::ifstream in(std::string(ZYL_DEMO_DATA_DIR) + "/languages/" + files[f] + ".json");
        sources[f] = nlohmann::json::parse(in);
    }
    for (const char* language :
         {"ENGLISH", "FRENCH", "GERMAN", "ITALIAN", "SPANISH", "DUTCH", "JAPANESE", "LARGEST", "LABELS"}) {
        // The global file stays; the front end's and the races' take turns, as in the game.
        std::vector<unsigned int> global = ReadWords(disc.File("LANGUAGES/") + language + "_GLOBAL.BIN");
        ASSERT_FALSE(global.empty()) << language;
        Load(global);
        for (int f = 1; f < 3; ++f) {
            std::vector<unsigned int> local = ReadWords(disc.File("LANGUAGES/") + language + "_" + files[f] + ".BIN");
            ASSERT_FALSE(local.empty()) << language << " " << files[f];
            Load(local);
            for (int source : {0, f})
                for (const auto& [label, texts] : sources[source]["labels"].items()) {
                    const std::u16string text = Text(HashOf(label));
                    EXPECT_FALSE(text.empty()) << language << " " << label;
                    if (std::string(language) == "LABELS") {
                        EXPECT_EQ(text, LanguageWriter::Widen(label));
                    } else if (std::string(language) != "LARGEST") {
                        // A label without a text of the language shows its English one.
                        const char* given = texts.contains(language) ? language : "ENGLISH";
                        EXPECT_EQ(text, LanguageWriter::Widen(texts[given])) << language << " " << label;
                    }
                }
            Unload(local);
        }
        Unload(global);
    }
    EXPECT_EQ(pWideCharHistogram, nullptr);
}

// Every glyph of the demo font has ink in its own cell, except the space;
// an accented letter differs from its base letter, and kana from each other.
TEST(DemoLanguages, TheFontTextureInksEveryGlyphCell)
{
    const TextureSource texture = GlyphFontWriter::DemoFontTexture(ZYL_DEMO_DATA_DIR);
    ASSERT_EQ(texture.Width, 512);
    ASSERT_EQ(texture.Format, static_cast<u32>(GX_TF_IA4));
    const GlyphFontWriter::FontSource font = GlyphFontWriter::DemoFont(ZYL_DEMO_DATA_DIR);
    EXPECT_EQ(GlyphFontWriter::FontChunkPayload(font).size() % 4, 0u);
    std::map<unsigned short, std::vector<bool>> cells;
    for (const GlyphFontWriter::GlyphSource& g : font.glyphs) {
        std::vector<bool> ink;
        for (int y = 0; y < g.height; ++y)
            for (int x = 0; x < g.width; ++x)
                ink.push_back(GXHostReadTexel(texture.Image.data(), 512, GX_TF_IA4, g.u + x, g.v + y) >> 4 != 0);
        const bool any = std::find(ink.begin(), ink.end(), true) != ink.end();
        EXPECT_EQ(any, g.code != ' ') << std::hex << g.code;
        cells[g.code] = ink;
    }
    EXPECT_NE(cells[0xC9], cells['E']);
    EXPECT_NE(cells[0x3042], cells[0x3044]);
    EXPECT_NE(cells['A'], cells['B']);
}

// A glyph drawn smaller than its rectangle samples the texels just outside
// it: those above and below every glyph, and those beside each wide glyph,
// hold no other glyph's ink (they once left faint marks under a line of text).
TEST(DemoLanguages, NoGlyphsRectangleBordersAnothersInk)
{
    const TextureSource texture = GlyphFontWriter::DemoFontTexture(ZYL_DEMO_DATA_DIR);
    const auto inked = [&](int x, int y) {
        return x >= 0 && y >= 0 && x < texture.Width && y < texture.Height &&
               GXHostReadTexel(texture.Image.data(), 512, GX_TF_IA4, x, y) >> 4 != 0;
    };
    for (const GlyphFontWriter::GlyphSource& g : GlyphFontWriter::DemoFont(ZYL_DEMO_DATA_DIR).glyphs) {
        for (int x = g.u; x < g.u + g.width; ++x)
            EXPECT_FALSE(inked(x, g.v - 1) || inked(x, g.v + g.height)) << std::hex << g.code << " column " << std::dec << x;
        if (g.width <= 12) continue;  // a letter's cell keeps its own clear columns on the right
        for (int y = g.v; y < g.v + g.height; ++y)
            EXPECT_FALSE(inked(g.u - 1, y) || inked(g.u + g.width, y)) << std::hex << g.code << " row " << std::dec << y;
    }
}

// No glyph's ink reaches further past its advance than a capital letter's
// does, so a narrow glyph keeps apart from the next one as letters do: an
// "l" whose ink ran into the next glyph made "Hello" read "Helb".
TEST(DemoLanguages, NoGlyphsInkReachesFurtherIntoTheNextThanALettersDoes)
{
    const TextureSource texture = GlyphFontWriter::DemoFontTexture(ZYL_DEMO_DATA_DIR);
    const GlyphFontWriter::FontSource font = GlyphFontWriter::DemoFont(ZYL_DEMO_DATA_DIR);
    // How far the glyph's ink reaches past its advance, in texels.
    const auto overreach = [&](const GlyphFontWriter::GlyphSource& g) {
        int right = 0;
        for (int y = 0; y < g.height; ++y)
            for (int x = 0; x < g.width; ++x)
                if (GXHostReadTexel(texture.Image.data(), 512, GX_TF_IA4, g.u + x, g.v + y) >> 4 != 0)
                    right = std::max(right, x + 1);
        return right - g.advanceX;
    };
    int letter = -1000;
    for (const GlyphFontWriter::GlyphSource& g : font.glyphs)
        if (g.code == 'H') letter = overreach(g);
    ASSERT_GT(letter, -1000) << "no H";
    for (const GlyphFontWriter::GlyphSource& g : font.glyphs) {
        if (g.code == ' ') continue;
        EXPECT_LE(overreach(g), letter) << "glyph " << std::hex << g.code;
    }
}

// Every stroke is two texels wide at least, as a letter's pixels are: a
// one-texel stroke filters out to grey where a menu draws its text smaller
// than the sheet (the kana once read faint, and on the cursor's bar hardly).
TEST(DemoLanguages, NoGlyphHasAStrokeOneTexelWide)
{
    const TextureSource texture = GlyphFontWriter::DemoFontTexture(ZYL_DEMO_DATA_DIR);
    for (const GlyphFontWriter::GlyphSource& g : GlyphFontWriter::DemoFont(ZYL_DEMO_DATA_DIR).glyphs)
        for (int y = 0; y < g.height; ++y) {
            int run = 0;
            for (int x = 0; x <= g.width; ++x) {
                const bool ink = x < g.width && GXHostReadTexel(texture.Image.data(), 512, GX_TF_IA4, g.u + x, g.v + y) >> 4 != 0;
                if (!ink && run == 1) ADD_FAILURE() << "glyph " << std::hex << g.code << std::dec << " row " << y << " column " << x - 1;
                run = ink ? run + 1 : 0;
            }
        }
}

std::string Code(char16_t c)
{
    char text[8];
    std::snprintf(text, sizeof text, "U+%04X", static_cast<unsigned>(c));
    return text;
}

// A glyph's ink on the demo font's sheet, a row of texels to a string.
struct GlyphInk {
    std::vector<std::string> rows;
    int Top() const
    {
        for (size_t r = 0; r < rows.size(); ++r)
            if (rows[r].find('#') != std::string::npos) return static_cast<int>(r);
        return -1;
    }
    int Bottom() const
    {
        for (size_t r = rows.size(); r-- > 0;)
            if (rows[r].find('#') != std::string::npos) return static_cast<int>(r);
        return -1;
    }
};

std::map<unsigned short, GlyphInk> DemoFontInk()
{
    const TextureSource texture = GlyphFontWriter::DemoFontTexture(ZYL_DEMO_DATA_DIR);
    std::map<unsigned short, GlyphInk> ink;
    for (const GlyphFontWriter::GlyphSource& g : GlyphFontWriter::DemoFont(ZYL_DEMO_DATA_DIR).glyphs) {
        GlyphInk& glyph = ink[g.code];
        for (int y = 0; y < g.height; ++y) {
            std::string row;
            for (int x = 0; x < g.width; ++x)
                row += GXHostReadTexel(texture.Image.data(), 512, GX_TF_IA4, g.u + x, g.v + y) >> 4 != 0 ? '#' : '.';
            glyph.rows.push_back(row);
        }
    }
    return ink;
}

// An accent sits on its letter: just above a small letter's body, which
// stays whole, or just under it for a cedilla; a capital's too, with the
// letter a row shorter where the mark needs the room. Each mark has its
// own shape, so "Carrière" does not read "Carriere" or "Carriére".
TEST(DemoLanguages, AccentsSitOnTheirLetters)
{
    std::map<unsigned short, GlyphInk> ink = DemoFontInk();
    const struct {
        char16_t accented, base;
        bool below, small;
    } cases[] = {
        {u'é', u'e', false, true}, {u'è', u'e', false, true}, {u'ê', u'e', false, true}, {u'ë', u'e', false, true},
        {u'à', u'a', false, true}, {u'á', u'a', false, true}, {u'ä', u'a', false, true}, {u'ñ', u'n', false, true},
        {u'ó', u'o', false, true}, {u'ö', u'o', false, true}, {u'ù', u'u', false, true}, {u'ü', u'u', false, true},
        {u'ì', u'ı', false, true}, {u'í', u'ı', false, true}, {u'î', u'ı', false, true}, {u'ç', u'c', true, true},
        {u'É', u'E', false, false}, {u'Ó', u'O', false, false}, {u'Ú', u'U', false, false}, {u'Ü', u'U', false, false},
        {u'Ç', u'C', true, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(Code(c.accented));
        ASSERT_EQ(ink.count(c.accented), 1u);
        ASSERT_EQ(ink.count(c.base), 1u);
        const GlyphInk& glyph = ink[c.accented];
        const GlyphInk& base = ink[c.base];
        ASSERT_EQ(glyph.rows.size(), base.rows.size());
        // The mark: the rows of ink outside the base's own rows.
        const int edge = c.below ? base.Bottom() : base.Top();
        int nearest = -1;
        for (int r = 0; r < static_cast<int>(glyph.rows.size()); ++r) {
            const bool outside = c.below ? r > edge : r < edge;
            if (!outside || glyph.rows[static_cast<size_t>(r)].find('#') == std::string::npos) continue;
            if (nearest < 0 || std::abs(r - edge) < std::abs(nearest - edge)) nearest = r;
        }
        ASSERT_GE(nearest, 0) << "no mark";
        if (c.below || c.small) {
            EXPECT_LE(std::abs(nearest - edge), 3) << "the mark is not on its letter";
            for (int r = c.below ? 0 : edge; r <= (c.below ? edge : static_cast<int>(base.rows.size()) - 1); ++r)
                EXPECT_EQ(glyph.rows[static_cast<size_t>(r)], base.rows[static_cast<size_t>(r)]) << "row " << r;
        } else {
            EXPECT_LE(glyph.Top(), base.Top()) << "a capital's mark stays in its cell";
            int gap = 0;
            for (int r = glyph.Top(); r < glyph.Bottom(); ++r)
                if (glyph.rows[static_cast<size_t>(r)].find('#') == std::string::npos) ++gap;
            EXPECT_LE(gap, 2) << "the mark is not on its letter";
            EXPECT_EQ(glyph.Bottom(), base.Bottom()) << "on the same baseline";
        }
    }
    for (const std::u16string same : {u"éèêë", u"àáä", u"óö", u"ùü", u"ìíî", u"ÉÓ"})
        for (size_t i = 0; i + 1 < same.size(); ++i)
            EXPECT_NE(ink[same[i]].rows, ink[same[i + 1]].rows) << Code(same[i]) << " " << Code(same[i + 1]);
}

// Every character of the disc's texts, in every language, the language
// tables' and the save library's messages alike, has a glyph of its own in
// the demo font.
TEST(DemoLanguages, EveryCharacterOfTheDiscsTextsHasAGlyph)
{
    std::set<char16_t> font;
    for (const GlyphFontWriter::GlyphSource& g : GlyphFontWriter::DemoFont(ZYL_DEMO_DATA_DIR).glyphs) font.insert(g.code);
    std::map<char16_t, std::string> missing;
    const auto check = [&](const std::string& utf8, const std::string& where) {
        for (char16_t c : LanguageWriter::Widen(utf8))
            if (c >= u' ' && font.count(c) == 0) missing.emplace(c, where);
    };
    for (const char* file : {"GLOBAL", "FRONTEND", "INGAME"}) {
        std::ifstream in(std::string(ZYL_DEMO_DATA_DIR) + "/languages/" + file + ".json");
        // Held here: a range over a temporary's member walks freed memory.
        const nlohmann::json source = nlohmann::json::parse(in);
        for (const auto& [label, texts] : source["labels"].items())
            for (const auto& [language, text] : texts.items()) check(text.get<std::string>(), language + " " + label);
    }
    for (const auto& entry : std::filesystem::directory_iterator(std::string(ZYL_DEMO_DATA_DIR) + "/memcard")) {
        if (entry.path().extension() != ".txt") continue;
        std::ifstream in(entry.path());
        std::string line;
        while (std::getline(in, line))
            if (!line.empty() && line[0] != '#') check(line, entry.path().filename().string());
    }
    for (const auto& [c, where] : missing)
        ADD_FAILURE() << Code(c) << " of " << where << " has no glyph";
}

}  // namespace
