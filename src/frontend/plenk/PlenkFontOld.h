// Glyph fonts of the graphics package, read in place from the font chunks of
// loaded bundles: glyph records sorted by character code and kerning pairs.
#pragma once

namespace PlenkFontOld {

enum FontState {
    FONT_COLOUR = 0,
    FONT_HEIGHT = 1,
    FONT_Z = 2,
    FONT_W = 3,
    FONT_SHAPE = 4,
    FONT_UNDEF = 5,
    FONT_SCALE_X = 6,
    FONT_SCALE_Y = 7,
    FONT_SCALE_U = 8,
    FONT_SCALE_V = 9,
    FONT_FILTER = 10,
    FONT_DEPTHWRITE = 11,
    FONT_DRAWLISTMAX = 12,
    FONT_ANGLE = 13,
    FONT_DANGLE = 14,
    FONT_BLEND = 15,
    FONT_STATEMAX = 24,
};

// Font flag: 16-byte glyph records with a kerning list per glyph; clear: 12-byte
// records and one kerning table for the whole font.
constexpr unsigned int kFontFlagWideGlyphs = 0x40000u;

struct Glyph {
    unsigned short mUnicode;
    unsigned char mWidth;
    unsigned char mHeight;
    unsigned short mU;
    unsigned short mV;
    signed char mAdvanceY;
    signed char mOffsetX;
    signed char mOffsetY;
    unsigned char mNumKern;
    unsigned short mKernIndex;  // 16-byte records only
    short mAdvanceX;            // 16-byte records only
};
static_assert(sizeof(Glyph) == 16, "the glyph record's layout");

struct FontKern {
    unsigned short mPreviousCode;
    signed char mKernValue;
    unsigned char mCode;
};
static_assert(sizeof(FontKern) == 4, "the kerning entry's layout");

struct Font {
    char mSignature[4];
    unsigned int mSize;
    unsigned short mVersion;
    unsigned short mNum;
    unsigned int mFlags;
    signed char mCenterX;
    signed char mCenterY;
    unsigned char mAscent;
    unsigned char mDescent;
    unsigned int mGlyphTbl;
    unsigned int mKernTbl;
    unsigned int mShape;
    int mStates[FONT_STATEMAX];

    static Font* Create(void* data) { return static_cast<Font*>(data); }
    static void Destroy(Font*) {}  // the data belongs to its chunk

    int GlyphRecordSize() const { return (mFlags & kFontFlagWideGlyphs) ? 16 : 12; }
    const Glyph* GetGlyph(wchar_t code) const;
    int GetKern(const Glyph* glyph, wchar_t previous) const;
    // The horizontal advance of a glyph: its own in 16-byte records; 12-byte
    // records have none, so their cell width is used.
    int GetAdvanceX(const Glyph* glyph) const;
    // Checks the counts and offsets of a font of `size` bytes; null when they
    // lie inside it, else what is wrong.
    const char* Check(unsigned int size) const;
};
static_assert(sizeof(Font) == 128, "the glyph font header's layout");

const Glyph* BSearch(wchar_t code, const Glyph* table, int count, int recordSize);

}  // namespace PlenkFontOld
