// The demo font from its text source: its glyph records and its texture.
#include "lib/DemoFontTexture.h"

#include <cstdio>
#include <cstring>
#include <fstream>
#include <map>
#include <set>
#include <sstream>

#include "host/gx/GXTexFormat.h"
#include "lib/GlyphFontWriter.h"
#include "lib/UnifontHex.h"

namespace GlyphFontWriter {
namespace {

constexpr int kCellW = 12, kCellH = 20;
// Unifont's glyphs are 16 x 16 pixels, one texel each, in slots of their own
// below the letters' cells.
constexpr int kWideW = 16, kWideTop = 3;
// The cells and slots fill eleven rows of 20 texels: a sheet half as high as wide is enough.
constexpr int kSheetW = 512, kSheetH = 256;
constexpr u32 kFormat = GX_TF_IA4;
constexpr u32 kInk = 0xFF;  // opaque white

enum class Kind { Pixels, Accented, Plain, Unifont };

struct DemoGlyph {
    unsigned short code;
    short advance;
    Kind kind;
    unsigned char rows[7];  // the left pixel in bit 4
    unsigned short base;
    std::vector<Kern> kerns;
    UnifontHex::Rows wide{};
};

struct DemoSource {
    std::string name, textureName;
    int height = 0;
    std::vector<DemoGlyph> glyphs;
};

bool Fail(const std::string& path, int line, const char* what)
{
    std::fprintf(stderr, "mkdisc: %s:%d: %s\n", path.c_str(), line, what);
    return false;
}

bool ReadUnifont(const std::string& path, DemoSource& font);

bool ReadSource(const std::string& srcDir, DemoSource& out)
{
    const std::string path = srcDir + "/fonts/zylcondensed.txt";
    std::ifstream in(path);
    if (!in) return Fail(path, 0, "cannot be read");
    const std::map<std::string, Kind> kinds = {{"glyph", Kind::Pixels}, {"accented", Kind::Accented},
                                               {"plain", Kind::Plain}, {"unifont", Kind::Unifont}};
    std::map<unsigned short, size_t> index;
    std::string text;
    for (int line = 1; std::getline(in, text); ++line) {
        std::istringstream words(text);
        std::string word;
        if (!(words >> word) || word[0] == '#') continue;
        if (word == "font") {
            if (!(words >> out.name >> out.textureName >> out.height)) return Fail(path, line, "bad font line");
            continue;
        }
        unsigned int code = 0;
        if (!(words >> std::hex >> code >> std::dec) || code == 0 || code > 0xFFFF)
            return Fail(path, line, "bad code");
        if (word == "kern") {
            unsigned int previous = 0;
            int value = 0;
            if (!(words >> std::hex >> previous >> std::dec >> value) || index.count(code) == 0)
                return Fail(path, line, "a kern needs a glyph above, a previous code and a value");
            out.glyphs[index[code]].kerns.push_back({static_cast<unsigned short>(previous), static_cast<signed char>(value)});
            continue;
        }
        const auto kind = kinds.find(word);
        DemoGlyph g{static_cast<unsigned short>(code), 0, Kind::Pixels, {}, 0, {}, {}};
        if (kind == kinds.end() || !(words >> g.advance)) return Fail(path, line, "bad glyph line");
        g.kind = kind->second;
        if (index.count(g.code) != 0) return Fail(path, line, "a code given twice");
        if (g.kind == Kind::Accented || g.kind == Kind::Plain) {
            std::string base;
            if (!(words >> base) || base.size() != 1 || index.count(static_cast<unsigned char>(base[0])) == 0)
                return Fail(path, line, "the base must be a character of a glyph above");
            g.base = static_cast<unsigned char>(base[0]);
        }
        if (g.kind == Kind::Pixels) {
            for (unsigned char& row : g.rows) {
                ++line;
                if (!std::getline(in, text) || text.size() < 5) return Fail(path, line, "a glyph needs 7 rows of 5");
                for (int c = 0; c < 5; ++c)
                    if (text[c] == '#') row |= static_cast<unsigned char>(0x10 >> c);
            }
        }
        index[g.code] = out.glyphs.size();
        out.glyphs.push_back(g);
    }
    if (out.name.empty() || out.height <= 0) return Fail(path, 0, "no font line");
    return ReadUnifont(path, out);
}

// The Unifont glyphs' pixels: ideographs in their Japanese forms first.
bool ReadUnifont(const std::string& path, DemoSource& font)
{
    std::set<unsigned short> codes;
    for (const DemoGlyph& g : font.glyphs)
        if (g.kind == Kind::Unifont) codes.insert(g.code);
    if (codes.empty()) return true;
    const std::string dir = UnifontHex::Folder();
    std::map<unsigned short, UnifontHex::Rows> rows = UnifontHex::Read(dir + "/unifont_jp.hex", codes);
    for (const auto& [code, glyph] : UnifontHex::Read(dir + "/unifont.hex", codes)) rows.emplace(code, glyph);
    for (DemoGlyph& g : font.glyphs) {
        if (g.kind != Kind::Unifont) continue;
        const auto found = rows.find(g.code);
        if (found == rows.end()) {
            std::fprintf(stderr, "mkdisc: %s: glyph %04X is not in %s/unifont*.hex (the package unifont; scripts/setup installs it)\n",
                         path.c_str(), g.code, dir.c_str());
            return false;
        }
        g.wide = found->second;
    }
    return true;
}

// Where each glyph lies on the sheet: letters in cells from the top, Unifont's
// glyphs in slots of their own on the rows below.
struct Place {
    unsigned short u, v, width;
};

bool Layout(const DemoSource& font, std::vector<Place>& places)
{
    constexpr int kCellsPerRow = kSheetW / kCellW, kSlotsPerRow = kSheetW / kWideW;
    int narrow = 0, wide = 0;
    for (const DemoGlyph& g : font.glyphs) (g.kind == Kind::Unifont ? wide : narrow)++;
    const int wideTop = (narrow + kCellsPerRow - 1) / kCellsPerRow * kCellH;
    if (wideTop + (wide + kSlotsPerRow - 1) / kSlotsPerRow * kCellH > kSheetH) return false;
    narrow = wide = 0;
    for (const DemoGlyph& g : font.glyphs) {
        if (g.kind == Kind::Unifont) {
            places.push_back({static_cast<unsigned short>(wide % kSlotsPerRow * kWideW),
                              static_cast<unsigned short>(wideTop + wide / kSlotsPerRow * kCellH), kWideW});
            ++wide;
        } else {
            places.push_back({static_cast<unsigned short>(narrow % kCellsPerRow * kCellW),
                              static_cast<unsigned short>(narrow / kCellsPerRow * kCellH), kCellW});
            ++narrow;
        }
    }
    return true;
}

// The source read and laid out on the sheet, or false.
bool ReadLaidOut(const std::string& srcDir, DemoSource& source, std::vector<Place>& places)
{
    if (!ReadSource(srcDir, source)) return false;
    if (!Layout(source, places)) return Fail(srcDir + "/fonts/zylcondensed.txt", 0, "more glyphs than the sheet holds");
    return true;
}

class Sheet {
public:
    Sheet() : mImage(GXHostLevelSize(kSheetW, kSheetH, kFormat), 0) {}
    void Ink(int x, int y)
    {
        if (x >= 0 && y >= 0 && x < kSheetW && y < kSheetH) GXHostWriteTexel(mImage.data(), kSheetW, kFormat, x, y, kInk);
    }
    std::vector<u8> mImage;
};

// 5 x 7 pixels, each 2 x 2 texels, four texels down the cell.
void DrawPixels(Sheet& sheet, const unsigned char (&rows)[7], int u, int v)
{
    for (int r = 0; r < 14; ++r)
        for (int c = 0; c < 10; ++c)
            if (rows[r / 2] & (0x10 >> (c / 2))) sheet.Ink(u + c, v + 4 + r);
}

// A Unifont glyph, one texel a pixel, its top row a few texels down the slot.
void DrawUnifont(Sheet& sheet, const UnifontHex::Rows& rows, int u, int v)
{
    for (int r = 0; r < 16; ++r)
        for (int c = 0; c < 16; ++c)
            if (rows[static_cast<size_t>(r)] & (0x8000 >> c)) sheet.Ink(u + c, v + kWideTop + r);
}

void DrawGlyph(Sheet& sheet, const DemoSource& font, const DemoGlyph& g, int u, int v)
{
    switch (g.kind) {
    case Kind::Pixels: DrawPixels(sheet, g.rows, u, v); break;
    case Kind::Accented:
        for (int c = 4; c < 8; ++c) sheet.Ink(u + c, v);  // the accent, above the letter
        [[fallthrough]];
    case Kind::Plain:
        for (const DemoGlyph& b : font.glyphs)
            if (b.code == g.base) DrawPixels(sheet, b.rows, u, v);
        break;
    case Kind::Unifont: DrawUnifont(sheet, g.wide, u, v); break;
    }
}

}  // namespace

FontSource DemoFont(const std::string& srcDir)
{
    DemoSource source;
    std::vector<Place> places;
    FontSource font;
    if (!ReadLaidOut(srcDir, source, places)) return font;
    font.name = source.name;
    font.textureName = source.textureName;
    font.height = source.height;
    for (size_t i = 0; i < source.glyphs.size(); ++i) {
        const DemoGlyph& g = source.glyphs[i];
        const Place& at = places[i];
        font.glyphs.push_back(GlyphSource{g.code, static_cast<unsigned char>(at.width), kCellH, at.u, at.v, 0, 0, g.advance, g.kerns});
    }
    return font;
}

TextureSource DemoFontTexture(const std::string& srcDir)
{
    DemoSource source;
    std::vector<Place> places;
    Sheet sheet;
    TextureSource t;
    if (ReadLaidOut(srcDir, source, places))
        for (size_t i = 0; i < source.glyphs.size(); ++i)
            DrawGlyph(sheet, source, source.glyphs[i], places[i].u, places[i].v);
    t.Name = source.textureName.empty() ? "_ZYLCONDENSED" : source.textureName;
    t.Width = kSheetW;
    t.Height = kSheetH;
    t.Format = kFormat;
    // Blended by the sheet's alpha: the clear texels around a glyph leave what
    // lies below, and a text's colour alpha fades it.
    t.AlphaBlendType = 1;
    t.Image = std::move(sheet.mImage);
    return t;
}

std::vector<u8> LanguageTexturePack(const std::string& srcDir)
{
    return WriteStreamingTexturePack("LANGUAGETEXTURES", {DemoFontTexture(srcDir)});
}

}  // namespace GlyphFontWriter
