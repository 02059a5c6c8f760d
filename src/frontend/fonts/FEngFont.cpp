// The front-end fonts: loading from font chunks and finding them by hash.
#include "frontend/fonts/FEngFont.h"

#include "core/chunk/bChunk.h"
#include "core/memory/MemoryOperators.h"
#include "frontend/FrontendChunkLoaders.h"
#include "frontend/feng/FEHash.h"

// Keeps the loaded fonts in two lists and finds them by name hash. A font chunk handed to
// LoaderFEFont yields one font in each list, and UnloaderFEFont takes both out again. Lookups fall
// back on a replacement font when the requested one is not loaded.
bTList<FEngFont> FEngFonts;
bTList<FEFont> FEFonts;

namespace {
// FEHashUpper("_zylcondensed")
constexpr unsigned int kZylCondensedHash = 0x7BBD9790u;
const FontReplacement FontReplacementTable[] = {{0x2BD9F6BDu, kZylCondensedHash}, {0x9583AA1Au, 0x5B9D88B9u}};
const FontReplacement FEFontReplacementTable[] = {{0x2BD9F6BDu, kZylCondensedHash}, {0x9583AA1Au, 0x5B9D88B9u}};
// Name hash, baseline offset, leading scale: the first entry moves its glyphs down by 18 and
// doubles the leading, so 12 becomes 24.
const ExtraFontData ExtraFontDataTable[] = {
    {0xDCA5485Au, 18.0f, 2.0f}, {0x833A8678u, 22.0f, 2.0f}, {0xF88A75F9u, 18.0f, 1.0f}, {0x71C777D7u, 23.0f, 1.0f}};

// A loaded font wins over its replacement. The replacement is looked up the same way and may have
// one of its own, so the table must not form a loop, which would recurse without end when none of
// its fonts is loaded.
template <class T, size_t N>
T* FindIn(bTList<T>& list, const FontReplacement (&replacements)[N], unsigned int hash)
{
    for (T* f = list.GetHead(); f != list.EndOfList(); f = f->GetNext())
        if (f->FontHash == hash) return f;
    for (const FontReplacement& r : replacements)
        if (r.RequestedHash == hash) return FindIn(list, replacements, r.ReplacementHash);
    return nullptr;
}

// Compares addresses, not names: a font is known by the chunk data its name points to, so the data
// must stay in place from load to unload.
template <class T>
T* FindByChunk(bTList<T>& list, bChunk* chunk)
{
    for (T* f = list.GetHead(); f != list.EndOfList(); f = f->GetNext())
        if (f->pFontName == chunk->GetData()) return f;
    return nullptr;
}
}  // namespace

FEngFont::FEngFont(bChunk* chunk) : FontMetrics(chunk, false)
{
    if (const ExtraFontData* extra = FindExtraFontData(FullNameHash)) {
        fBaselineOffset = extra->fBaselineOffset;
        fLeadingScale = extra->fLeadingScale;
    }
}

int FEngFont::GetNumLines(const short* text, int leading, unsigned long flags, unsigned long maxWidth, bool wrap) const
{
    // Guards the division. The result is cut to whole lines: a text height of 50 over a Height of
    // 20 gives 2.
    if (Height == 0.0f) return 0;
    return static_cast<int>(GetTextHeight(text, leading, flags, maxWidth, wrap) / Height);
}

float FEngFont::CalculateXOffset(unsigned int format, float width) { return LineXOffset(format, width, 0.0f); }

FEFont::FEFont(bChunk* chunk) : FontMetrics(chunk, true) { mRenderString[0] = 0; }

float FEFont::CalculateXOffset(unsigned int format, float width, float boxWidth)
{
    return LineXOffset(format, width, boxWidth);
}

FEngFont* FindFont(unsigned int hash) { return FindIn(FEngFonts, FontReplacementTable, hash); }
FEFont* FindFEFont(unsigned int hash) { return FindIn(FEFonts, FEFontReplacementTable, hash); }

const ExtraFontData* FindExtraFontData(unsigned int hash)
{
    for (const ExtraFontData& e : ExtraFontDataTable)
        if (e.NameHash == hash) return &e;
    return nullptr;
}

int LoaderFEngFont(bChunk* chunk)
{
    if (chunk->GetID() != kFontChunkId) return false;
    CheckFontChunk(chunk);
    FEngFonts.AddTail(new (kMemCategory_FE, "FEngFont", 0) FEngFont(chunk));
    return true;
}

int UnloaderFEngFont(bChunk* chunk)
{
    if (chunk->GetID() != kFontChunkId) return false;
    if (FEngFont* font = FindByChunk(FEngFonts, chunk)) {
        // The font leaves the list while its links still exist, and its glyph font is destroyed
        // while pFont can still be read.
        font->Remove();
        PlenkFontOld::Font::Destroy(font->pFont);
        delete font;
    }
    // Tells that the chunk was a font chunk, even when no font was found for it.
    return true;
}

int LoaderFEFont(bChunk* chunk)
{
    if (chunk->GetID() != kFontChunkId) return false;
    LoaderFEngFont(chunk);
    FEFonts.AddTail(new (kMemCategory_FE, "FEFont", 0) FEFont(chunk));
    return true;
}

int UnloaderFEFont(bChunk* chunk)
{
    if (chunk->GetID() != kFontChunkId) return false;
    UnloaderFEngFont(chunk);
    if (FEFont* font = FindByChunk(FEFonts, chunk)) {
        font->Remove();
        PlenkFontOld::Font::Destroy(font->pFont);
        delete font;
    }
    return true;
}
