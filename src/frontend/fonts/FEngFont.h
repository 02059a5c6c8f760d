// The fonts of the front end: `FEngFont` for packaged screens' Strings and
// `FEFont` for the vector UI's texts, both made from each loaded font chunk.
#pragma once

#include "core/list/bList.hpp"
#include "frontend/fonts/FontMetrics.h"

class FEString;
struct bMatrix4;

// Where one glyph of a String is drawn, relative to the String's origin.
struct FEngGlyphPlacement {
    unsigned short code;
    float x, y;
};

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

class FEFont : public bTNode<FEFont>, public FontMetrics {
public:
    explicit FEFont(bChunk* chunk);
    static float CalculateXOffset(unsigned int format, float width, float boxWidth);

    short mRenderString[1024];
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
