// What the two kinds of front-end font share: the glyph font of a font chunk
// and the measuring of wide text (advances, kerning, line breaks). Packaged
// screens' fonts and the vector UI's differ in a few rules, chosen by
// `mVectorUI`.
#pragma once

#include "frontend/plenk/PlenkFontOld.h"

struct bChunk;

// Font chunk: the font name, the texture name, then the glyph font.
constexpr unsigned int kFontChunkId = 0x00030201u;
constexpr int kFontChunkNameSize = 256;
constexpr int kFontChunkGlyphFontOffset = 512;

// Format bits of a String.
constexpr unsigned int kFormatCentreX = 0x1, kFormatRight = 0x2, kFormatCentreY = 0x4, kFormatBottom = 0x8,
                       kFormatWordWrap = 0x10;
// Measuring flags of a String.
constexpr unsigned long kFlagBreaksAreCharacters = 0x20, kFlagNoLookAhead = 0x200, kFlagDollarIsCharacter = 0x800;

// Where one glyph of a text is drawn, relative to the text's origin.
struct FEngGlyphPlacement {
    unsigned short code;
    float x, y;
};

// How a text is laid out: the fields of a String or of a vector UI text.
struct TextLayout {
    unsigned long Format = 0;
    int Leading = 0;  // already scaled by the font's leading scale
    unsigned long MaxWidth = 0;
    unsigned long Flags = 0;
    float BoxWidth = 0.0f;  // lines are aligned in a box this wide; 0 aligns them on the origin
    int MaxLines = 0;       // lines drawn at most; 0 draws them all
};

class FontMetrics {
public:
    FontMetrics(bChunk* chunk, bool vectorUI);

    float GetCharacterWidth(short ch, short previous, unsigned long flags) const;
    float GetNextWordWidth(const short* text, unsigned long flags) const { return NextWordWidth(text, flags, 0); }
    float GetLineWidth(const short* text, unsigned long flags, unsigned long maxWidth, bool stopAtWidth) const;
    float GetTextWidth(const short* text, unsigned long flags) const;
    float GetTextHeight(const short* text, int leading, unsigned long flags, unsigned long maxWidth, bool wrap) const;
    static float CalculateYOffset(unsigned int format, float height);
    // Where a line of that width starts in a box (centred or right-aligned by the format).
    static float LineXOffset(unsigned int format, float width, float boxWidth);
    // Lays a text out as it is drawn: lines, wrapping and the '$' rules; at
    // most `max` glyphs, returns how many.
    int LayoutText(const short* text, const TextLayout& layout, FEngGlyphPlacement* out, int max) const;
    // The glyph's corners on the font's texture, 0 to 1; false without the texture.
    bool GlyphTexCoords(const PlenkFontOld::Glyph* glyph, float& u0, float& v0, float& u1, float& v1) const;
    // The size glyphs are drawn at: the vector UI may set a height other than the glyph font's.
    float GlyphScale() const;

    bool IsLineBreak(short ch) const { return ch == '\n' || ch == '^' || (mVectorUI && ch == '\r'); }
    // Where a line may break: after a space, or, in packaged screens, wherever CanBreak allows.
    bool BreaksAfter(short ch, short next) const;
    // The width of the word from `text` (a leading space counted with it).
    float NextWordWidth(const short* text, unsigned long flags, short previous) const;

    PlenkFontOld::Font* pFont;
    float mfZValue = 0.0f;
    unsigned int FontHash;
    unsigned int FullNameHash;  // before the language suffix was cut
    unsigned int TextureHash;
    char* pFontName;
    char* pTextureName;
    float Height;
    float fBaselineOffset = 0.0f;
    float fLeadingScale = 1.0f;

protected:
    bool mVectorUI;
};

// Checks a font chunk before it is used; stops the game naming the file when
// its counts or offsets do not lie inside it.
void CheckFontChunk(bChunk* chunk);
