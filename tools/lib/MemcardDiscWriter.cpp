// The save library's message table and the save banner's pictures.
#include "lib/MemcardDiscWriter.h"

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "lib/GXTextureWriter.h"
#include "lib/LanguageWriter.h"
#include "platform/PlenkLocale.h"

namespace MemcardDiscWriter {

namespace {

// Put32 stores the low byte first, so these bytes stand in the file as A, C, O, L.
constexpr unsigned kChunkId = 0x4C4F4341u;  // "LOCA"

// Overwrites four bytes that must already exist: the vector is not grown, so callers size it
// first.
void Put32(std::vector<unsigned char>& out, size_t at, unsigned value)
{
    for (int i = 0; i < 4; ++i) out[at + i] = static_cast<unsigned char>(value >> (8 * i));
}

std::vector<unsigned char> ToRgb5a3(const std::vector<GXColor>& rgba, unsigned width, unsigned height)
{
    const GXTextureData data = GXTextureWrite(rgba.data(), width, height, GX_TF_RGB5A3);
    return std::vector<unsigned char>(data.image.begin(), data.image.end());
}

// The directories are made by the throwing overload, so a failure there raises an exception
// instead of returning false. A failed open or write leaves the stream in error, which the last
// line turns into the result.
bool WriteBytes(const std::filesystem::path& path, const std::vector<unsigned char>& bytes)
{
    std::filesystem::create_directories(path.parent_path());
    std::ofstream out(path, std::ios::binary);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    return static_cast<bool>(out);
}

}  // namespace

std::vector<unsigned char> BuildLocaleTable(const std::vector<std::pair<int, std::string>>& texts)
{
    // The highest id sets the length of the offset table: ids 0 and 3 give a count of 4, and 1 and
    // 2 become empty strings.
    int count = 0;
    for (const auto& t : texts) count = std::max(count, t.first + 1);
    const size_t headerSize = sizeof(LOCALE_HEADER);
    const size_t languageSize = 16 + 4 * static_cast<size_t>(count);
    std::vector<unsigned char> out(headerSize + languageSize, 0);
    Put32(out, 0, kChunkId);
    Put32(out, 4, static_cast<unsigned>(headerSize));
    Put32(out, 8, 0);                 // no index: ids are string numbers
    out[12] = 1;                      // one language
    Put32(out, 16, static_cast<unsigned>(headerSize));
    const size_t language = headerSize;
    Put32(out, language, kChunkId);
    Put32(out, language + 8, 0);
    Put32(out, language + 12, static_cast<unsigned>(count));
    for (int id = 0; id < count; ++id) {
        std::string text;
        // There is no break, so of two texts with one id the later wins.
        for (const auto& t : texts)
            if (t.first == id) text = t.second;
        // The string starts at the present end of the buffer, counted from the language block and
        // not from the file. With two ids the first offset is 16 + 8 = 24; "Hi" and its terminator
        // take 6 bytes, so the second is 30.
        Put32(out, language + 16 + 4 * static_cast<size_t>(id), static_cast<unsigned>(out.size() - language));
        for (char16_t c : LanguageWriter::Widen(text)) {
            out.push_back(static_cast<unsigned char>(c & 0xFF));
            out.push_back(static_cast<unsigned char>(c >> 8));
        }
        out.push_back(0);
        out.push_back(0);
    }
    // Set once all strings are in but before the padding, so the size leaves the padding bytes
    // out.
    Put32(out, language + 4, static_cast<unsigned>(out.size() - language));
    while (out.size() % 4 != 0) out.push_back(0);
    return out;
}

// Appends to `texts` without clearing it; after a failure it holds the lines read before the bad
// one.
bool ParseLocaleSource(const std::string& source, std::vector<std::pair<int, std::string>>& texts, std::string& error)
{
    std::istringstream in(source);
    std::string line;
    for (int number = 1; std::getline(in, line); ++number) {
        if (line.empty() || line[0] == '#') continue;
        const size_t tab = line.find('\t');
        char* end = nullptr;
        const long id = std::strtol(line.c_str(), &end, 10);
        // The number must end exactly at the first tab, so a space between the two is refused. The
        // missing tab is tested first, which keeps npos from being added to the pointer.
        if (tab == std::string::npos || end != line.c_str() + tab || id < 0 || id > 255) {
            error = "line " + std::to_string(number) + ": not \"id<TAB>text\"";
            return false;
        }
        texts.emplace_back(static_cast<int>(id), line.substr(tab + 1));
    }
    return true;
}

// A round badge on a dark ground.
std::vector<unsigned char> BuildIcon()
{
    std::vector<GXColor> rgba(48 * 48);
    for (int y = 0; y < 48; ++y) {
        for (int x = 0; x < 48; ++x) {
            const int dx = x - 24, dy = y - 24;
            const bool badge = dx * dx + dy * dy < 20 * 20;
            // Diagonal bands six texels wide: x + y = 48 gives 8, a stripe; 54 gives 9, the plain
            // badge colour.
            const bool stripe = badge && (x + y) / 6 % 2 == 0;
            rgba[y * 48 + x] = badge ? (stripe ? GXColor{250, 180, 20, 255} : GXColor{200, 40, 30, 255})
                                     : GXColor{20, 20, 40, 255};
        }
    }
    return ToRgb5a3(rgba, 48, 48);
}

// A road running into the distance under an evening sky.
std::vector<unsigned char> BuildBanner()
{
    std::vector<GXColor> rgba(192 * 64);
    for (int y = 0; y < 64; ++y) {
        for (int x = 0; x < 192; ++x) {
            GXColor c{static_cast<u8>(40 + y * 3), static_cast<u8>(20 + y), static_cast<u8>(90 - y / 2), 255};
            if (y >= 32) {
                // The half width grows three texels a row, from 2 at y = 32 to 95 at y = 63.
                const int half = (y - 32) * 3 + 2;
                const bool road = std::abs(x - 96) < half;
                // Dashes four rows long with gaps of four. The line is narrower than the road in
                // every row, so it can be tested first.
                const bool line = std::abs(x - 96) < 1 + (y - 32) / 8 && (y / 4) % 2 == 0;
                c = line ? GXColor{240, 240, 240, 255} : road ? GXColor{60, 60, 66, 255} : GXColor{30, 70, 30, 255};
            }
            rgba[y * 192 + x] = c;
        }
    }
    return ToRgb5a3(rgba, 192, 64);
}

bool BuildMemcardDiscFiles(const std::string& srcDir, const std::string& discDir)
{
    // One message table for each language the sources give, "LOCALE_<LANGUAGE>.txt".
    const std::filesystem::path sources = std::filesystem::path(srcDir) / "memcard";
    const std::filesystem::path out = std::filesystem::path(discDir) / "memcard";
    bool english = false;
    std::error_code error;
    // A folder that cannot be opened gives an empty walk, which ends in the missing-English
    // message below.
    for (const auto& entry : std::filesystem::directory_iterator(sources, error)) {
        const std::string name = entry.path().filename().string();
        if (name.rfind("LOCALE_", 0) != 0 || entry.path().extension() != ".txt") continue;
        std::ifstream in(entry.path());
        std::stringstream text;
        text << in.rdbuf();
        std::vector<std::pair<int, std::string>> texts;
        std::string why;
        // An empty source is no error: it reads as no texts and gives a table with a count of 0.
        if (!in || !ParseLocaleSource(text.str(), texts, why)) {
            std::fprintf(stderr, "%s: %s\n", entry.path().c_str(), in ? why.c_str() : "cannot be read");
            return false;
        }
        if (!WriteBytes(out / (entry.path().stem().string() + ".loc"), BuildLocaleTable(texts))) return false;
        english |= name == "LOCALE_ENGLISH.txt";
    }
    if (!english) {
        std::fprintf(stderr, "%s: missing\n", (sources / "LOCALE_ENGLISH.txt").c_str());
        return false;
    }
    return WriteBytes(out / "icon1.raw", BuildIcon()) && WriteBytes(out / "banner.raw", BuildBanner());
}

}  // namespace MemcardDiscWriter
