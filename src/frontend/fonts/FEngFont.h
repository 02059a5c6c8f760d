// The fonts of the front end: `FEngFont` for packaged screens' Strings and
// `FEFont` for the vector UI's texts, both made from each loaded font chunk.
#pragma once

#include "core/list/bList.hpp"
#include "frontend/fonts/FontMetrics.h"
#include "fyt/fytaux/IFont.h"
#include "render/ePoly.h"

class FEString;
struct FrontEndString;
struct bMatrix4;

class FEngFont : public bTNode<FEngFont>, public FontMetrics {
public:
    explicit FEngFont(bChunk* chunk);

    int GetNumLines(const short* text, int leading, unsigned long flags, unsigned long maxWidth, bool wrap) const;
    static float CalculateXOffset(unsigned int format, float width);
    // The text a String shows, at most max characters with the terminator.
    static void GetStringToRender(short* out, FEString* string, int max);

    // Draws a String's glyphs as quads through the matrix; nothing without the font's texture.
    void RenderString(unsigned int colour, FEString* string, bMatrix4* matrix);
    // Lays a String's text out as RenderString draws it: lines, wrapping and
    // the '$' rules; at most `max` glyphs, returns how many.
    int LayoutString(const short* text, const FEString* string, FEngGlyphPlacement* out, int max) const;
    void PrintCharacter(const PlenkFontOld::Glyph* glyph, float x, float y, unsigned int* colours, bMatrix4* matrix,
                        float scale);
};

// Added to every glyph quad's width.
extern float FontAddPolyWidth;

class FEFont : public bTNode<FEFont>, public FontMetrics, public Qx::fytaux::runtime::IFont {
public:
    static constexpr int kMaxStringCharacters = 1024;

    explicit FEFont(bChunk* chunk);
    static float CalculateXOffset(unsigned int format, float width, float boxWidth);

    // Lays the text out in its box (`MaxWidth` wide) and draws its glyphs as
    // one quad list on the front-end view, at most `maxLines` lines (0: all),
    // with the view's mask state and draw order; nothing without the
    // font's texture or without glyphs.
    void RenderString(unsigned int colour, FrontEndString* string, bMatrix4* matrix, int maxLines, int maskState,
                      unsigned int drawOrder);
    // Writes one glyph's quad, `scale` times the glyph font's size, as four
    // vertices at `out` (top-left, top-right, bottom-right, bottom-left, each
    // with its own colour), transformed by the matrix.
    void PrintCharacter(const PlenkFontOld::Glyph* glyph, float x, float y, const unsigned int* colours,
                        ePolyVertex* out, const bMatrix4* matrix, float scale) const;

    short mRenderString[kMaxStringCharacters];
    ePolyVertex mPolyVertices[kMaxStringCharacters * 4];
};

struct FontReplacement {
    unsigned int RequestedHash;
    unsigned int ReplacementHash;
};
struct ExtraFontData {
    unsigned int NameHash;
    float fBaselineOffset;
    float fLeadingScale;
};

extern bTList<FEngFont> FEngFonts;
extern bTList<FEFont> FEFonts;

// The font of a hash, or of its replacement; null when neither is loaded.
FEngFont* FindFont(unsigned int hash);
FEFont* FindFEFont(unsigned int hash);
const ExtraFontData* FindExtraFontData(unsigned int hash);

int LoaderFEngFont(bChunk* chunk);
int UnloaderFEngFont(bChunk* chunk);
