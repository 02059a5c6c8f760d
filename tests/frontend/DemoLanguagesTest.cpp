// The demo disc's language files: every language's files load through the
// game's loaders and give every label of the text sources a text that
// unpacks whole.
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <algorithm>
#include <iterator>
#include <map>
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

}  // namespace
