// The fonts of the front end: `FEngFont` for packaged screens' Strings and
// `FEFont` for the vector UI's texts, both made from each loaded font chunk.
#pragma once

#include "core/list/bList.hpp"
#include "frontend/fonts/FontMetrics.h"

class FEString;

class FEngFont : public bTNode<FEngFont>, public FontMetrics {
public:
    explicit FEngFont(bChunk* chunk);

    int GetNumLines(const short* text, int leading, unsigned long flags, unsigned long maxWidth, bool wrap) const;
    static float CalculateXOffset(unsigned int format, float width);
    // The text a String shows, at most max characters with the terminator.
    static void GetStringToRender(short* out, FEString* string, int max);
};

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
