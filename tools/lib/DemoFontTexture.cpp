// The demo font from its text source: its glyph records and its texture.
#include "lib/DemoFontTexture.h"

#include <array>
#include <cstdio>
#include <cstdlib>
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
// A glyph drawn smaller than its cell samples a texel past its edge: a clear
// texel between cells keeps the neighbour's ink out, as the cells' own clear
// columns on the right and the slots' clear rows do the other way.
constexpr int kCellPitchV = kCellH + 1, kWidePitchH = kWideW + 1;
// The cells and slots fill twelve rows: a sheet half as high as wide is enough.
constexpr int kSheetW = 512, kSheetH = 256;
constexpr u32 kFormat = GX_TF_IA4;
constexpr u32 kInk = 0xFF;  // opaque white

enum class Kind { Pixels, Accented, Unifont };

// A glyph's cell in rows of pixels, each pixel 2 x 2 texels: ten rows fill
// the 20 texels of the cell. A letter's own rows are rows 2 to 8, which
// leaves two rows above a capital and one below the baseline for marks.
constexpr int kCellRows = kCellH / 2, kLetterTop = 2, kLetterRows = 7;
using CellRows = std::array<unsigned char, kCellRows>;  // the left pixel in bit 4

// An accent: its pixel rows, drawn above the base's top ink with `gap`
// blank rows between, or below its lowest ink.
struct Mark {
    bool below = false;
    int gap = 0;
    std::vector<unsigned char> rows;
};

struct DemoGlyph {
    unsigned short code;
    short advance;
    Kind kind;
    CellRows rows{};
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

// `count` rows of 5 pixels ('#' ink) from the lines after `line`.
bool ReadRows(std::istream& in, int& line, int count, unsigned char* rows)
{
    std::string text;
    for (int r = 0; r < count; ++r) {
        ++line;
        if (!std::getline(in, text) || text.size() < 5) return false;
        rows[r] = 0;
        for (int c = 0; c < 5; ++c)
            if (text[c] == '#') rows[r] |= static_cast<unsigned char>(0x10 >> c);
    }
    return true;
}

int TopInk(const CellRows& rows)
{
    for (int r = 0; r < kCellRows; ++r)
        if (rows[r] != 0) return r;
    return kCellRows;
}
int BottomInk(const CellRows& rows)
{
    for (int r = kCellRows - 1; r >= 0; --r)
        if (rows[r] != 0) return r;
    return -1;
}

// A capital one row shorter, so that a mark fits above it: the repeated row
// nearest the letter's middle is dropped and the rows above it come down.
bool Squash(CellRows& rows)
{
    const int top = TopInk(rows), bottom = BottomInk(rows);
    const int middle2 = top + bottom;  // twice the middle row
    int drop = -1;
    for (int r = top; r < bottom; ++r)
        if (rows[r] == rows[r + 1] && (drop < 0 || std::abs(2 * r + 1 - middle2) < std::abs(2 * drop + 1 - middle2)))
            drop = r;
    if (drop < 0) return false;
    for (int r = drop; r > 0; --r) rows[r] = rows[r - 1];
    rows[0] = 0;
    return true;
}

// The base letter with its mark, or false when the mark cannot fit the cell.
bool Compose(const CellRows& base, const Mark& mark, CellRows& out)
{
    out = base;
    const int height = static_cast<int>(mark.rows.size());
    int first;
    if (mark.below) {
        first = BottomInk(out) + 1 + mark.gap;
        if (first + height > kCellRows) return false;
    } else {
        while (TopInk(out) - mark.gap - height < 0)
            if (!Squash(out)) return false;
        first = TopInk(out) - mark.gap - height;
    }
    for (int r = 0; r < height; ++r) out[static_cast<size_t>(first + r)] |= mark.rows[static_cast<size_t>(r)];
    return true;
}

// A base character as the source gives it: the character itself, or its code.
bool ReadBase(const std::string& word, unsigned short& code)
{
    if (word.size() == 1) {
        code = static_cast<unsigned char>(word[0]);
        return true;
    }
    char* end = nullptr;
    const unsigned long value = std::strtoul(word.c_str(), &end, 16);
    code = static_cast<unsigned short>(value);
    return word.size() == 4 && *end == 0 && value != 0;
}

bool ReadUnifont(const std::string& path, DemoSource& font);

bool ReadSource(const std::string& srcDir, DemoSource& out)
{
    const std::string path = srcDir + "/fonts/zylcondensed.txt";
    std::ifstream in(path);
    if (!in) return Fail(path, 0, "cannot be read");
    const std::map<std::string, Kind> kinds = {{"glyph", Kind::Pixels}, {"accented", Kind::Accented}, {"unifont", Kind::Unifont}};
    std::map<unsigned short, size_t> index;
    std::map<std::string, Mark> marks;
    std::string text;
    for (int line = 1; std::getline(in, text); ++line) {
        std::istringstream words(text);
        std::string word;
        if (!(words >> word) || word[0] == '#') continue;
        if (word == "font") {
            if (!(words >> out.name >> out.textureName >> out.height)) return Fail(path, line, "bad font line");
            continue;
        }
        if (word == "mark") {
            std::string name, place;
            int count = 0;
            Mark mark;
            if (!(words >> name >> place >> count >> mark.gap) || (place != "above" && place != "below") || count < 1 ||
                count > kCellRows - kLetterRows || mark.gap < 0)
                return Fail(path, line, "bad mark line");
            mark.below = place == "below";
            mark.rows.resize(static_cast<size_t>(count));
            if (!ReadRows(in, line, count, mark.rows.data())) return Fail(path, line, "a mark needs its rows of 5");
            marks[name] = mark;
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
        DemoGlyph g{static_cast<unsigned short>(code), 0, Kind::Pixels, {}, {}, {}};
        if (kind == kinds.end() || !(words >> g.advance)) return Fail(path, line, "bad glyph line");
        g.kind = kind->second;
        if (index.count(g.code) != 0) return Fail(path, line, "a code given twice");
        if (g.kind == Kind::Accented) {
            std::string baseWord, markName;
            unsigned short base = 0;
            if (!(words >> baseWord >> markName) || !ReadBase(baseWord, base) || index.count(base) == 0 ||
                out.glyphs[index[base]].kind != Kind::Pixels)
                return Fail(path, line, "the base must be a letter drawn in pixels above");
            const auto mark = marks.find(markName);
            if (mark == marks.end()) return Fail(path, line, "the mark must be one given above");
            if (!Compose(out.glyphs[index[base]].rows, mark->second, g.rows))
                return Fail(path, line, "the mark does not fit the cell with its letter");
        }
        if (g.kind == Kind::Pixels && !ReadRows(in, line, kLetterRows, g.rows.data() + kLetterTop))
            return Fail(path, line, "a glyph needs 7 rows of 5");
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
    constexpr int kCellsPerRow = kSheetW / kCellW, kSlotsPerRow = (kSheetW + 1) / kWidePitchH;
    int narrow = 0, wide = 0;
    for (const DemoGlyph& g : font.glyphs) (g.kind == Kind::Unifont ? wide : narrow)++;
    const int wideTop = (narrow + kCellsPerRow - 1) / kCellsPerRow * kCellPitchV;
    if (wideTop + (wide + kSlotsPerRow - 1) / kSlotsPerRow * kCellH > kSheetH) return false;
    narrow = wide = 0;
    for (const DemoGlyph& g : font.glyphs) {
        if (g.kind == Kind::Unifont) {
            places.push_back({static_cast<unsigned short>(wide % kSlotsPerRow * kWidePitchH),
                              static_cast<unsigned short>(wideTop + wide / kSlotsPerRow * kCellH), kWideW});
            ++wide;
        } else {
            places.push_back({static_cast<unsigned short>(narrow % kCellsPerRow * kCellW),
                              static_cast<unsigned short>(narrow / kCellsPerRow * kCellPitchV), kCellW});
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

// The cell's pixels, each 2 x 2 texels.
void DrawPixels(Sheet& sheet, const CellRows& rows, int u, int v)
{
    for (int r = 0; r < kCellH; ++r)
        for (int c = 0; c < 10; ++c)
            if (rows[static_cast<size_t>(r / 2)] & (0x10 >> (c / 2))) sheet.Ink(u + c, v + r);
}

// A Unifont glyph, one texel a pixel, its top row a few texels down the slot.
// Unifont's strokes are one texel wide, the letters' two: drawn as small as
// a menu's text, a one-texel stroke filters out to grey, so each is doubled
// rightwards, or leftwards in the glyph's last column, which keeps inside
// its slot.
void DrawUnifont(Sheet& sheet, const UnifontHex::Rows& rows, int u, int v)
{
    for (int r = 0; r < 16; ++r) {
        const unsigned row = rows[static_cast<size_t>(r)];
        const unsigned bold = (row | row >> 1 | (row & 1u) << 1) & 0xFFFFu;
        for (int c = 0; c < 16; ++c)
            if (bold & (0x8000u >> c)) sheet.Ink(u + c, v + kWideTop + r);
    }
}

void DrawGlyph(Sheet& sheet, const DemoGlyph& g, int u, int v)
{
    if (g.kind == Kind::Unifont)
        DrawUnifont(sheet, g.wide, u, v);
    else
        DrawPixels(sheet, g.rows, u, v);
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
            DrawGlyph(sheet, source.glyphs[i], places[i].u, places[i].v);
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
