// Glyph and kerning look-ups of the glyph fonts.
#include "frontend/plenk/PlenkFontOld.h"

namespace PlenkFontOld {

namespace {
// Reads fonts in place, with tables found by byte offsets from the font's start. Records are 12 or
// 16 bytes by the font's flag while Glyph is always 16, so tables are stepped in bytes, not by
// Glyph pointers. The look-ups trust counts and offsets, so Check has to pass first; a glyph from
// GetGlyph then goes to GetKern and GetAdvanceX of the same font.
const Glyph* RecordAt(const Glyph* table, int index, int recordSize)
{
    return reinterpret_cast<const Glyph*>(reinterpret_cast<const char*>(table) + index * recordSize);
}
}  // namespace

// Needs records in ascending order of code; n is the number still in question. Going up drops the
// middle record too, hence the extra decrement. With codes 32 to 36 and 36 wanted, n = 5 probes
// index 2, the base moves to 3, n becomes 4 and then 2, and the next probe finds index 4.
const Glyph* BSearch(wchar_t code, const Glyph* table, int count, int recordSize)
{
    const Glyph* base = table;
    for (int n = count; n != 0; n /= 2) {
        const Glyph* mid = RecordAt(base, n / 2, recordSize);
        if (static_cast<wchar_t>(mid->mUnicode) == code) return mid;
        if (code > static_cast<wchar_t>(mid->mUnicode)) {
            base = RecordAt(mid, 1, recordSize);
            --n;
        }
    }
    return nullptr;
}

const Glyph* Font::GetGlyph(wchar_t code) const
{
    const int size = GlyphRecordSize();
    const Glyph* table = reinterpret_cast<const Glyph*>(reinterpret_cast<const char*>(this) + mGlyphTbl);
    // Fonts whose glyphs run without gaps from the space are found directly.
    if (code >= 32 && code - 32 < static_cast<wchar_t>(mNum)) {
        // Code 65 tries index 33. The record counts only if it carries the code; in a font with
        // gaps the search takes over.
        const Glyph* direct = RecordAt(table, static_cast<int>(code - 32), size);
        if (static_cast<wchar_t>(direct->mUnicode) == code) return direct;
    }
    return BSearch(code, table, mNum, size);
}

int Font::GetKern(const Glyph* glyph, wchar_t previous) const
{
    if (glyph->mNumKern == 0) return 0;
    const char* table = reinterpret_cast<const char*>(this) + mKernTbl;
    // A 4-byte count comes before the entries.
    const FontKern* entries = reinterpret_cast<const FontKern*>(table + 4);
    if (mFlags & kFontFlagWideGlyphs) {
        for (int i = 0; i < glyph->mNumKern; ++i) {
            // Here the entries belong to this glyph, so their mCode is not compared.
            const FontKern& k = entries[glyph->mKernIndex + i];
            if (k.mPreviousCode == static_cast<unsigned int>(previous)) return k.mKernValue;
        }
        return 0;
    }
    // A 12-byte record ends before mKernIndex, so the whole table is searched and mNumKern only
    // tells whether that is worthwhile.
    const unsigned int count = *reinterpret_cast<const unsigned int*>(table);
    for (unsigned int i = 0; i < count; ++i) {
        const FontKern& k = entries[i];
        // The entry's own code has 8 bits: glyphs from 256 up have no kerning.
        if (k.mPreviousCode == static_cast<unsigned int>(previous) && k.mCode == glyph->mUnicode) return k.mKernValue;
    }
    return 0;
}

int Font::GetAdvanceX(const Glyph* glyph) const
{
    return (mFlags & kFontFlagWideGlyphs) ? glyph->mAdvanceX : glyph->mWidth;
}

const char* Font::Check(unsigned int size) const
{
    if (size < sizeof(Font)) return "the font is shorter than its header";
    const unsigned int record = static_cast<unsigned int>(GlyphRecordSize());
    // The offset is compared with the size before the subtraction, which therefore cannot wrap.
    // With 1000 bytes and a table at 128, 872 / 12 allows 72 glyphs.
    if (mGlyphTbl % 2 != 0 || mGlyphTbl > size || mNum > (size - mGlyphTbl) / record)
        return "the glyph table does not lie inside the font";
    const char* base = reinterpret_cast<const char*>(this);
    bool kerned = false;
    for (unsigned int i = 0; i < mNum; ++i)
        kerned |= reinterpret_cast<const Glyph*>(base + mGlyphTbl + i * record)->mNumKern != 0;
    // GetKern leaves before touching the table when a glyph has no pairs, so the table's offset
    // does not matter here.
    if (!kerned) return nullptr;
    if (mKernTbl % 4 != 0 || mKernTbl > size || size - mKernTbl < 4) return "the kerning table does not lie inside the font";
    const unsigned int count = *reinterpret_cast<const unsigned int*>(base + mKernTbl);
    // Dividing avoids a product that could wrap: 0x40000000 entries of 4 bytes would come to 0.
    if (count > (size - mKernTbl - 4) / sizeof(FontKern)) return "the kerning table does not lie inside the font";
    if (record == 16) {
        for (unsigned int i = 0; i < mNum; ++i) {
            const Glyph* g = reinterpret_cast<const Glyph*>(base + mGlyphTbl + i * record);
            if (static_cast<unsigned int>(g->mKernIndex) + g->mNumKern > count)
                return "a glyph's kerning pairs lie outside the kerning table";
        }
    }
    return nullptr;
}

}  // namespace PlenkFontOld
