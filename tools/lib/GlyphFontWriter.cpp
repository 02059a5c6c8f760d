// Writes glyph fonts and font chunks, and the demo font's texture.
#include "lib/GlyphFontWriter.h"

#include <algorithm>
#include <cstdint>
#include <cstring>

#include "host/gx/GXTexFormat.h"
#include "host/os/OSFont.h"
#include "lib/DemoFontTexture.h"

namespace GlyphFontWriter {

namespace {
template <class T>
void Put(std::vector<unsigned char>& out, size_t at, const T& value)
{
    std::memcpy(out.data() + at, &value, sizeof(T));
}
}  // namespace

std::vector<unsigned char> GlyphFont(const FontSource& source)
{
    std::vector<GlyphSource> glyphs = source.glyphs;
    std::stable_sort(glyphs.begin(), glyphs.end(), [](const auto& a, const auto& b) { return a.code < b.code; });
    const size_t record = source.narrowRecords ? 12 : 16;
    PlenkFontOld::Font header{};
    std::memcpy(header.mSignature, "FONT", 4);
    header.mVersion = 1;
    header.mNum = static_cast<unsigned short>(glyphs.size());
    header.mFlags = source.narrowRecords ? 0 : PlenkFontOld::kFontFlagWideGlyphs;
    header.mAscent = static_cast<unsigned char>(source.height);
    header.mGlyphTbl = sizeof(header);
    header.mKernTbl = static_cast<unsigned int>((sizeof(header) + glyphs.size() * record + 3) / 4 * 4);
    header.mStates[PlenkFontOld::FONT_HEIGHT] = source.height;

    std::vector<PlenkFontOld::FontKern> kerns;
    std::vector<unsigned char> out(header.mKernTbl);
    for (size_t i = 0; i < glyphs.size(); ++i) {
        const GlyphSource& g = glyphs[i];
        PlenkFontOld::Glyph r{};
        r.mUnicode = g.code;
        r.mWidth = g.width;
        r.mHeight = g.height;
        r.mU = g.u;
        r.mV = g.v;
        r.mOffsetX = g.offsetX;
        r.mOffsetY = g.offsetY;
        r.mNumKern = static_cast<unsigned char>(g.kerns.size());
        r.mKernIndex = static_cast<unsigned short>(kerns.size());
        r.mAdvanceX = g.advanceX;
        for (const Kern& k : g.kerns)
            kerns.push_back({k.previous, k.value, static_cast<unsigned char>(g.code & 0xFF)});
        std::memcpy(out.data() + header.mGlyphTbl + i * record, &r, record);
    }
    const unsigned int count = static_cast<unsigned int>(kerns.size());
    out.resize(header.mKernTbl + 4 + kerns.size() * sizeof(PlenkFontOld::FontKern));
    Put(out, header.mKernTbl, count);
    if (!kerns.empty()) std::memcpy(out.data() + header.mKernTbl + 4, kerns.data(), kerns.size() * 4);
    header.mSize = static_cast<unsigned int>(out.size());
    Put(out, 0, header);
    return out;
}

std::vector<unsigned char> FontChunkPayload(const FontSource& font)
{
    std::vector<unsigned char> out(kFontChunkGlyphFontOffset, 0);
    std::strncpy(reinterpret_cast<char*>(out.data()), font.name.c_str(), kFontChunkNameSize - 1);
    std::strncpy(reinterpret_cast<char*>(out.data()) + kFontChunkNameSize, font.textureName.c_str(),
                 kFontChunkNameSize - 1);
    const std::vector<unsigned char> glyphs = GlyphFont(font);
    out.insert(out.end(), glyphs.begin(), glyphs.end());
    while (out.size() % 4 != 0) out.push_back(0);
    return out;
}

FontSource DemoFont()
{
    FontSource font;
    font.name = "_zylcondensed";
    font.textureName = "_ZYLCONDENSED";
    font.height = 20;
    std::vector<unsigned short> codes;
    for (unsigned short c = 32; c <= 126; ++c) codes.push_back(c);
    for (unsigned short c = 0xC0; c <= 0xFF; ++c)
        if (c != 0xD7 && c != 0xF7) codes.push_back(c);  // letters only
    for (unsigned short c : {0x153, 0x2122, 0x3001, 0x3002, 0x30FC}) codes.push_back(c);
    for (unsigned short c = 0x3041; c <= 0x3093; ++c) codes.push_back(c);  // hiragana
    for (unsigned short c = 0x30A1; c <= 0x30F6; ++c) codes.push_back(c);  // katakana
    const int perRow = 512 / 12;
    for (size_t i = 0; i < codes.size(); ++i) {
        const unsigned short c = codes[i];
        // Condensed: narrow punctuation and thin letters, full-width kana.
        short advance = 9;
        if (c == ' ' || c == 'i' || c == 'l' || c == '.' || c == ',' || c == '\'' || c == '!' || c == '|') advance = 4;
        else if (c == 'm' || c == 'w' || c == 'M' || c == 'W') advance = 11;
        else if (c >= 0x3000) advance = 12;
        GlyphSource g{c, 12, 20, static_cast<unsigned short>(i % perRow * 12),
                      static_cast<unsigned short>(i / perRow * 20), 0, 0, advance, {}};
        if (c == 'A') g.kerns.push_back({'V', -1});
        if (c == 'V') g.kerns.push_back({'A', -1});
        font.glyphs.push_back(g);
    }
    return font;
}

}  // namespace GlyphFontWriter

// The demo font's texture: see DemoFontTexture.h.

namespace GlyphFontWriter {
namespace {

// The cells fill eight rows of 20 texels: a sheet half as high as wide is enough.
constexpr int kSheetW = 512, kSheetH = 256;
constexpr u32 kFormat = GX_TF_IA4;
constexpr u32 kInk = 0xFF;  // opaque white

// The unaccented letter of each Latin-1 code from 0xC0.
const char kBaseLetters[] = "AAAAAAACEEEEIIIIDNOOOOOxOUUUUYPsaaaaaaaceeeeiiiidnooooo/ouuuuypy";

char BaseOf(unsigned short code)
{
    if (code >= 32 && code <= 126) return static_cast<char>(code);
    if (code >= 0xC0 && code <= 0xFF) return kBaseLetters[code - 0xC0];
    if (code == 0x153) return 'o';
    if (code == 0x2122) return 'T';
    return 0;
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

// The console cell of a letter copied into the glyph cell, two rows down.
void DrawLetter(Sheet& sheet, const OSFontHeader* console, char letter, int u, int v)
{
    const char text[2] = {letter, 0};
    void* image = nullptr;
    s32 x = 0, y = 0, width = 0;
    OSGetFontTexture(text, &image, &x, &y, &width);
    for (int r = 0; r < console->cellHeight; ++r)
        for (int c = 0; c < console->cellWidth; ++c)
            if (GXHostReadTexel(image, console->sheetWidth, GX_TF_I4, x + c, y + r) != 0) sheet.Ink(u + c, v + 2 + r);
}

// A kana or wide sign: a frame with a pattern of dots from its code, so that
// each reads differently on screen.
void DrawWideMark(Sheet& sheet, unsigned short code, int u, int v)
{
    if (code == 0x3001 || code == 0x3002) {  // comma and full stop: a dot low in the cell
        for (int r = 14; r < 17; ++r)
            for (int c = 2; c < 5; ++c) sheet.Ink(u + c, v + r);
        return;
    }
    if (code == 0x30FC) {  // the long-vowel bar
        for (int c = 1; c < 11; ++c) sheet.Ink(u + c, v + 9);
        return;
    }
    for (int c = 1; c < 11; ++c) sheet.Ink(u + c, v + 3), sheet.Ink(u + c, v + 16);
    for (int r = 3; r < 17; ++r) sheet.Ink(u + 1, v + r), sheet.Ink(u + 10, v + r);
    for (int bit = 0; bit < 9; ++bit) {
        if (!((code >> bit) & 1)) continue;
        const int x = u + 3 + bit % 3 * 2, y = v + 6 + bit / 3 * 3;
        sheet.Ink(x, y), sheet.Ink(x + 1, y), sheet.Ink(x, y + 1), sheet.Ink(x + 1, y + 1);
    }
}

}  // namespace

TextureSource DemoFontTexture()
{
    std::vector<u8> consoleBytes(OS_FONT_SIZE_ANSI + 32);
    // The console font wants its sheet 32-byte aligned.
    const size_t pad = (32 - reinterpret_cast<uintptr_t>(consoleBytes.data()) % 32) % 32;
    auto* console = reinterpret_cast<OSFontHeader*>(consoleBytes.data() + pad);
    OSInitFont(console);
    Sheet sheet;
    const FontSource font = DemoFont();
    for (const GlyphSource& g : font.glyphs) {
        const char base = BaseOf(g.code);
        if (base == 0) {
            DrawWideMark(sheet, g.code, g.u, g.v);
            continue;
        }
        DrawLetter(sheet, console, base, g.u, g.v);
        if (g.code >= 0xC0 && g.code != 0xC6 && g.code != 0xE6 && g.code != 0xD0 && g.code != 0xDF)
            for (int c = 4; c < 8; ++c) sheet.Ink(g.u + c, g.v);  // the accent, above the letter
    }
    TextureSource t;
    t.Name = font.textureName;
    t.Width = kSheetW;
    t.Height = kSheetH;
    t.Format = kFormat;
    t.Image = std::move(sheet.mImage);
    return t;
}

std::vector<u8> LanguageTexturePack() { return WriteStreamingTexturePack("LANGUAGETEXTURES", {DemoFontTexture()}); }

}  // namespace GlyphFontWriter
