// Writes glyph fonts and font chunks.
#include "lib/GlyphFontWriter.h"

#include <algorithm>
#include <cstring>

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
