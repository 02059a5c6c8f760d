// Test language strings loaded through the game's chunk loader.
#include "support/LanguageStrings.h"

#include <cstring>
#include <map>
#include <string>
#include <vector>

#include "frontend/FrontendChunkLoaders.h"
#include "lib/ChunkWriter.h"
#include "lib/LanguageWriter.h"

namespace {
// Holds the labels tests have added, by hash. The loaded chunk is rebuilt from this map on every
// change, never edited in place.
std::map<unsigned int, std::string>& Texts()
{
    static std::map<unsigned int, std::string> texts;
    return texts;
}
bool gTestDefault = false;

std::vector<unsigned int>& Chunk()  // word-aligned, as a loaded file is
{
    static std::vector<unsigned int> words;
    return words;
}

void Unload()
{
    // The unloader gets the same address the loader was given, so it has to run before the words
    // are cleared.
    if (!Chunk().empty()) UnloaderLanguage(reinterpret_cast<bChunk*>(Chunk().data()));
    Chunk().clear();
}

void Reload()
{
    // The old chunk goes first, because the assign below overwrites its memory and may move it.
    Unload();
    std::map<unsigned int, std::string> texts = Texts();
    // Works on a copy, so the default never enters Texts(), and emplace keeps a text the test gave
    // for that hash.
    if (gTestDefault) texts.emplace(kDefaultStringHash, "");
    if (texts.empty()) return;
    std::vector<LanguageWriter::Label> labels;
    for (const auto& [hash, text] : texts) labels.push_back({hash, std::u16string(text.begin(), text.end())});
    const std::vector<unsigned char> file =
        LanguageWriter::LanguageFile("Online", labels, WideCharHistogram{}, false);
    // Rounds up to whole words: 10 bytes take 3 words, the last 2 bytes staying zero.
    Chunk().assign((file.size() + 3) / 4, 0);
    std::memcpy(Chunk().data(), file.data(), file.size());
    LoaderLanguage(reinterpret_cast<bChunk*>(Chunk().data()));
}
}  // namespace

void AddLanguageString(unsigned int hash, const char* text)
{
    if (text == nullptr) return;
    Texts()[hash] = text;
    Reload();
}

void ClearLanguageStrings()
{
    Texts().clear();
    Reload();
}

void SetTestDefaultString(bool on)
{
    gTestDefault = on;
    Reload();
}
