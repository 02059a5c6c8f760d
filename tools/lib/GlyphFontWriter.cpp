// Writes glyph fonts and font chunks.
#include "lib/GlyphFontWriter.h"

#include <algorithm>
#include <cstdint>
#include <cstring>


namespace GlyphFontWriter {

namespace {
// Overwrites bytes that are already there: out must reach at least to at + sizeof(T), as nothing
// is grown here. Copying bytewise allows any alignment.
template <class T>
void Put(std::vector<unsigned char>& out, size_t at, const T& value)
{
    std::memcpy(out.data() + at, &value, sizeof(T));
}
}  // namespace

std::vector<unsigned char> GlyphFont(const FontSource& source)
{
    std::vector<GlyphSource> glyphs = source.glyphs;
    // Sorts a copy, so the source keeps its order; glyphs with equal codes stay as given.
    std::stable_sort(glyphs.begin(), glyphs.end(), [](const auto& a, const auto& b) { return a.code < b.code; });
    const size_t record = source.narrowRecords ? 12 : 16;
    PlenkFontOld::Font header{};
    std::memcpy(header.mSignature, "FONT", 4);
    header.mVersion = 1;
    header.mNum = static_cast<unsigned short>(glyphs.size());
    header.mFlags = source.narrowRecords ? 0 : PlenkFontOld::kFontFlagWideGlyphs;
    header.mAscent = static_cast<unsigned char>(source.height);
    header.mGlyphTbl = sizeof(header);
    // The kerning table follows the glyph records, rounded up to a multiple of 4. Three narrow
    // records take 36 bytes after the header.
    header.mKernTbl = static_cast<unsigned int>((sizeof(header) + glyphs.size() * record + 3) / 4 * 4);
    header.mStates[PlenkFontOld::FONT_HEIGHT] = source.height;

    std::vector<PlenkFontOld::FontKern> kerns;
    // Sized up to the kerning table at once, so each record can be copied to its fixed place.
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
        // Read before this glyph's own pairs are added, so it is the index of its first one.
        // Glyphs with 2, 0 and 3 pairs get 0, 2 and 2.
        r.mKernIndex = static_cast<unsigned short>(kerns.size());
        r.mAdvanceX = g.advanceX;
        // Only the low byte of the code is kept: 0x3042 gives 0x42.
        for (const Kern& k : g.kerns)
            kerns.push_back({k.previous, k.value, static_cast<unsigned char>(g.code & 0xFF)});
        // Copies the first 12 or 16 bytes of the record, so a narrow one leaves out whatever lies
        // beyond byte 12.
        std::memcpy(out.data() + header.mGlyphTbl + i * record, &r, record);
    }
    const unsigned int count = static_cast<unsigned int>(kerns.size());
    // A 4-byte count comes before the pairs and is written even when there are none.
    out.resize(header.mKernTbl + 4 + kerns.size() * sizeof(PlenkFontOld::FontKern));
    Put(out, header.mKernTbl, count);
    if (!kerns.empty()) std::memcpy(out.data() + header.mKernTbl + 4, kerns.data(), kerns.size() * 4);
    // The total size is known only now, so the header goes in last, over the zeros kept for it.
    header.mSize = static_cast<unsigned int>(out.size());
    Put(out, 0, header);
    return out;
}

std::vector<unsigned char> FontChunkPayload(const FontSource& font)
{
    std::vector<unsigned char> out(kFontChunkGlyphFontOffset, 0);
    // Copying one byte less than the field leaves a closing zero from the cleared buffer; longer
    // names are cut.
    std::strncpy(reinterpret_cast<char*>(out.data()), font.name.c_str(), kFontChunkNameSize - 1);
    std::strncpy(reinterpret_cast<char*>(out.data()) + kFontChunkNameSize, font.textureName.c_str(),
                 kFontChunkNameSize - 1);
    const std::vector<unsigned char> glyphs = GlyphFont(font);
    out.insert(out.end(), glyphs.begin(), glyphs.end());
    while (out.size() % 4 != 0) out.push_back(0);
    return out;
}

}  // namespace GlyphFontWriter
