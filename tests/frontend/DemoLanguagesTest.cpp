// The demo disc's language files: every language's files load through the
// game's loaders and give every label of the text sources a text that
// unpacks whole.
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "core/chunk/bChunk.h"
#include "core/hash/bStringHash.h"
#include "frontend/FrontendChunkLoaders.h"
#include "frontend/localization/Localization.h"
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

std::u16string Text(unsigned int hash)
{
    unsigned short wide[256];
    EXPECT_TRUE(PackedStringToWideString(wide, 256, SearchForString(hash))) << std::hex << hash;
    std::u16string out;
    for (int i = 0; wide[i] != 0; ++i) out.push_back(static_cast<char16_t>(wide[i]));
    return out;
}

TEST(DemoLanguages, EveryLanguageGivesEveryLabelItsText)
{
    ScratchFolder disc;
    std::filesystem::create_directories(disc.File("LANGUAGES"));
    ASSERT_TRUE(LanguageWriter::BuildLanguageFiles(ZYL_DEMO_DATA_DIR, disc.File("")));
    const char* files[] = {"GLOBAL", "FRONTEND", "INGAME"};
    nlohmann::json sources[3];
    for (int f = 0; f < 3; ++f) {
        std::ifstream in(std::string(ZYL_DEMO_DATA_DIR) + "/languages/" + files[f] + ".json");
        sources[f] = nlohmann::json::parse(in);
    }
    for (const char* language :
         {"ENGLISH", "FRENCH", "GERMAN", "ITALIAN", "SPANISH", "DUTCH", "JAPANESE", "LARGEST", "LABELS"}) {
        std::vector<unsigned int> loaded[3];
        for (int f = 0; f < 3; ++f) {
            loaded[f] = ReadWords(disc.File("LANGUAGES/") + language + "_" + files[f] + ".BIN");
            ASSERT_FALSE(loaded[f].empty()) << language << " " << files[f];
            auto* chunk = reinterpret_cast<bChunk*>(loaded[f].data());
            auto* end = reinterpret_cast<bChunk*>(loaded[f].data() + loaded[f].size());
            for (; chunk < end; chunk = chunk->GetNext()) EXPECT_TRUE(LoaderLanguage(chunk) || LoaderLanguageHistogram(chunk));
        }
        for (int f = 0; f < 3; ++f)
            for (const auto& [label, texts] : sources[f]["labels"].items()) {
                const std::u16string text = Text(HashOf(label));
                EXPECT_FALSE(text.empty()) << language << " " << label;
                EXPECT_EQ(text.find(u'_'), std::u16string::npos) << language << " " << label;
                if (std::string(language) == "LABELS") {
                    EXPECT_EQ(text, LanguageWriter::Widen(label));
                } else if (std::string(language) != "LARGEST") {
                    EXPECT_EQ(text, LanguageWriter::Widen(texts[language])) << language << " " << label;
                }
            }
        for (int f = 2; f >= 0; --f) {
            auto* chunk = reinterpret_cast<bChunk*>(loaded[f].data());
            auto* end = reinterpret_cast<bChunk*>(loaded[f].data() + loaded[f].size());
            for (; chunk < end; chunk = chunk->GetNext()) UnloaderLanguage(chunk) || UnloaderLanguageHistogram(chunk);
        }
    }
    EXPECT_EQ(pWideCharHistogram, nullptr);
}

}  // namespace
