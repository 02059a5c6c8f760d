// Language files from the demo disc's text sources.
#include "lib/LanguageWriter.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <nlohmann/json.hpp>
#include <sstream>

#include "core/hash/bStringHash.h"
#include "lib/GlyphFontWriter.h"
#include "lib/ChunkWriter.h"
#include "lib/DemoFontTexture.h"

namespace LanguageWriter {

// Turns JSON text sources into packed language files, one set per language. BuildLanguageFiles
// reads the sources once, then for each language resolves every label to a hash and a text, builds
// one character table over the texts of all its files, and packs each file with that table. Only
// the first file carries the table, so the files of one language belong together and must be
// rebuilt together. The textures are written before any text file, and a failure part way leaves
// the files already written in place.
unsigned int LabelHash(const std::string& label)
{
    // "0x1F" gives 31, while a bare "0x" is too short and is hashed as a name.
    if (label.size() > 2 && label[0] == '0' && (label[1] == 'x' || label[1] == 'X'))
        return static_cast<unsigned int>(std::stoul(label, nullptr, 16));
    return bStringHash(label.c_str());
}

WideCharHistogram BuildHistogram(const std::vector<std::u16string>& texts)
{
    // Characters below 0x80 need no entry. The map is ordered by character, so the stable sort
    // leaves equally frequent ones in ascending order and the table comes out the same on each
    // run.
    std::map<char16_t, long> counts;
    for (const std::u16string& t : texts)
        for (char16_t c : t)
            if (c >= 0x80) ++counts[c];
    std::vector<std::pair<char16_t, long>> order(counts.begin(), counts.end());
    std::stable_sort(order.begin(), order.end(), [](const auto& a, const auto& b) { return a.second > b.second; });

    WideCharHistogram h{};
    // Each page gives up one single-byte code and gains 128 two-byte ones, so p pages hold 128 +
    // 127p characters. For 300 characters one page holds 255 and two hold 382, so two are taken.
    const int k = static_cast<int>(order.size());
    int pages = 0;  // lead bytes taken from the top of the byte range
    while (k > 128 - pages + 128 * pages) ++pages;
    if (pages > 22) pages = 22;  // pages 2 to 23: the rest cannot be packed
    // With 300 characters and two pages, the 126 most used get 0x80 to 0xFD, 0xFF and 0xFE lead to
    // pages 2 and 3, and the other 174 fill entries 256 to 429. Page 2 starts at 2 * 128 = 256,
    // which is why page numbers begin at 2. At the limit of 22 pages, 2922 characters fit and the
    // rarest beyond that get no entry.
    const int oneByte = std::min(k, 128 - pages);
    for (int i = 0; i < oneByte; ++i) h.EntryTable[0x80 + i] = order[i].first;
    for (int p = 0; p < pages; ++p) h.EntryTable[0xFF - p] = static_cast<unsigned short>(2 + p);
    for (int i = oneByte; i < k && i - oneByte < 128 * pages; ++i) h.EntryTable[256 + (i - oneByte)] = order[i].first;
    h.NumEntries = pages > 0 ? (2 + pages) * 128 : 256;
    return h;
}

std::vector<unsigned char> StringChunkPayload(const char* category, std::vector<Label> labels,
                                              const WideCharHistogram& histogram)
{
    // The labels are taken by value, so the caller's order is untouched. Labels with equal hashes
    // keep the order they came in.
    std::stable_sort(labels.begin(), labels.end(), [](const Label& a, const Label& b) { return a.hash < b.hash; });
    LanguageStringChunkHeader header{};
    header.NumStringRecords = static_cast<int>(labels.size());
    // Both positions count from the start of the payload.
    header.StringRecordTablePos = sizeof(header);
    header.StringTablePos = static_cast<int>(sizeof(header) + labels.size() * sizeof(StringRecord));
    std::strncpy(header.StringCategory, category, sizeof(header.StringCategory) - 1);

    std::vector<unsigned char> strings;
    std::vector<unsigned int> records;
    for (const Label& l : labels) {
        records.push_back(l.hash);
        // The offset counts from the start of the string table: if the first text packs to 3
        // bytes, its terminator makes it 4 and the second record holds 4.
        records.push_back(static_cast<unsigned int>(strings.size()));
        std::vector<unsigned short> wide(l.text.begin(), l.text.end());
        wide.push_back(0);
        // Room for two bytes per character, the most a table entry takes, and a terminator. Only
        // the part up to the first zero byte is kept.
        std::vector<char> packed(wide.size() * 2 + 1);
        histogram.PackString(packed.data(), static_cast<int>(packed.size()), wide.data());
        strings.insert(strings.end(), packed.begin(), packed.begin() + std::strlen(packed.data()) + 1);
    }
    // Sized at once: growing it by an insert of the records tripped GCC's
    // array-bounds check on the header's copy.
    std::vector<unsigned char> out(sizeof(header) + records.size() * 4);
    std::memcpy(out.data(), &header, sizeof(header));
    if (!records.empty()) std::memcpy(out.data() + sizeof(header), records.data(), records.size() * 4);
    // The zero padding that follows belongs to the payload and is counted in the chunk's size.
    out.insert(out.end(), strings.begin(), strings.end());
    while (out.size() % 4 != 0) out.push_back(0);
    return out;
}

std::vector<unsigned char> LanguageFile(const char* category, const std::vector<Label>& labels,
                                        const WideCharHistogram& packing, bool withHistogram)
{
    ChunkWriter w;
    // The strings are packed with the table even when it is not written here; such a file can only
    // be read with the table from its language's global file.
    if (withHistogram) w.AddChunk(kLanguageHistogramChunkId, &packing, sizeof(packing));
    const std::vector<unsigned char> strings = StringChunkPayload(category, labels, packing);
    w.AddChunk(kLanguageStringChunkId, strings.data(), strings.size());
    return w.GetBuffer();
}

std::u16string Widen(const std::string& utf8)
{
    std::u16string out;
    for (size_t i = 0; i < utf8.size();) {
        const unsigned char c = static_cast<unsigned char>(utf8[i]);
        unsigned int cp = c;
        int extra = 0;
        // C3 A9 starts as 3 and becomes 3 << 6 | 0x29 = 0xE9. Continuation bytes are not checked,
        // and a sequence cut off by the end of the text yields what was read so far.
        if (c >= 0xF0) cp = c & 0x07, extra = 3;
        else if (c >= 0xE0) cp = c & 0x0F, extra = 2;
        else if (c >= 0xC0) cp = c & 0x1F, extra = 1;
        ++i;
        for (int e = 0; e < extra && i < utf8.size(); ++e, ++i) cp = (cp << 6) | (utf8[i] & 0x3F);
        out.push_back(cp > 0xFFFF ? u'?' : static_cast<char16_t>(cp));
    }
    return out;
}

namespace {
using nlohmann::json;

const char* const kSpoken[] = {"ENGLISH", "FRENCH", "GERMAN", "ITALIAN", "SPANISH", "DUTCH", "JAPANESE"};
// GLOBAL must stay first: index 0 decides whether any files are written and which one carries the
// character table.
const char* const kFiles[] = {"GLOBAL", "FRONTEND", "INGAME"};

// The text of a label in a language: its own, or the English one where the
// source gives none; LARGEST takes the longest and LABELS the label's name.
std::u16string TextOf(const std::string& label, const json& texts, const std::string& language)
{
    if (language == "LABELS") return Widen(label);
    // Length is counted in 16-bit units, not drawn width; on a tie the earlier language in kSpoken
    // wins.
    if (language == "LARGEST") {
        std::u16string longest;
        for (const char* l : kSpoken) {
            std::u16string t = TextOf(label, texts, l);
            if (t.size() > longest.size()) longest = t;
        }
        return longest;
    }
    // The contains checks matter because indexing a const json object with a missing key is
    // undefined.
    if (texts.contains(language)) return Widen(texts[language].get<std::string>());
    return texts.contains("ENGLISH") ? Widen(texts["ENGLISH"].get<std::string>()) : std::u16string();
}
}  // namespace

bool BuildLanguageFiles(const std::string& srcDir, const std::string& discDir)
{
    namespace fs = std::filesystem;
    json sources[3];
    bool present[3] = {};
    for (int f = 0; f < 3; ++f) {
        const fs::path path = fs::path(srcDir) / "languages" / (std::string(kFiles[f]) + ".json");
        std::ifstream in(path);
        if (!in) continue;
        std::stringstream text;
        text << in.rdbuf();
        // Parsing without exceptions turns bad JSON into a discarded value, tested next.
        sources[f] = json::parse(text.str(), nullptr, false);
        if (sources[f].is_discarded() || !sources[f].contains("labels")) {
            std::fprintf(stderr, "mkdisc: %s is not a language source\n", path.c_str());
            return false;
        }
        present[f] = true;
    }
    if (!present[0]) return true;  // no texts: the disc has no languages
    std::error_code ec;
    fs::create_directories(fs::path(discDir) / "LANGUAGES", ec);
    if (ec) return false;
    const fs::path textures = fs::path(discDir) / "LANGUAGES" / "LANGUAGETEXTURES.BIN";
    if (GlyphFontWriter::DemoFont(srcDir).glyphs.empty()) return false;  // its source says why
    if (!ChunkWriter::WriteBytes(textures.c_str(), GlyphFontWriter::LanguageTexturePack(srcDir))) return false;

    std::vector<std::string> languages(std::begin(kSpoken), std::end(kSpoken));
    languages.push_back("LARGEST");
    languages.push_back("LABELS");
    for (const std::string& language : languages) {
        std::vector<Label> labels[3];
        // Gathers the texts of all present files, since they share the one table.
        std::vector<std::u16string> all;
        for (int f = 0; f < 3; ++f) {
            if (!present[f]) continue;
            for (const auto& [label, texts] : sources[f]["labels"].items()) {
                labels[f].push_back({LabelHash(label), TextOf(label, texts, language)});
                all.push_back(labels[f].back().text);
            }
        }
        const WideCharHistogram histogram = BuildHistogram(all);
        for (int f = 0; f < 3; ++f) {
            if (!present[f]) continue;
            const std::string category = sources[f].value("category", std::string(kFiles[f]));
            const fs::path out = fs::path(discDir) / "LANGUAGES" / (language + "_" + kFiles[f] + ".BIN");
            if (!ChunkWriter::WriteBytes(out.c_str(), LanguageFile(category.c_str(), labels[f], histogram, f == 0)))
                return false;
        }
    }
    return true;
}

}  // namespace LanguageWriter
