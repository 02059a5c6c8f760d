// Loading a font chunk and measuring text with it.
#include "frontend/fonts/FontMetrics.h"

#include <cstring>
#include <strings.h>

#include "core/DataError.h"
#include "core/chunk/bChunk.h"
#include "frontend/feng/FEHash.h"
#include "frontend/fonts/FontBreaking.h"
#include "frontend/localization/Languages.h"
#include "host/os/OSReport.h"

namespace {
// Cuts a trailing "_" plus a language name off a font name, in place.
void CutLanguageSuffix(char* name)
{
    // The whole rest after an underscore must match, ignoring case, so each underscore is tried in
    // turn. If "French" is a language name, "Title_Big_French" fails on "Big_French", matches on
    // "French" and becomes "Title_Big".
    const int length = static_cast<int>(std::strlen(name));
    for (int i = 1; i < length; ++i) {
        if (name[i - 1] != '_') continue;
        for (int language = 0; language < eLANGUAGE_MAX; ++language) {
            if (GetLanguageInfo(static_cast<eLanguages>(language)) == nullptr) continue;
            if (strcasecmp(name + i, GetLanguageName(static_cast<eLanguages>(language))) == 0) {
                name[i - 1] = 0;
                return;
            }
        }
    }
}

// Whether a line ends at this character of a text being measured.
bool EndsLine(const FontMetrics& font, short ch, unsigned long flags)
{
    return !(flags & kFlagBreaksAreCharacters) && font.IsLineBreak(ch);
}
}  // namespace

// The size check comes first because the later ones read both name fields and the font header,
// which must lie inside the chunk.
void CheckFontChunk(bChunk* chunk)
{
    const int size = chunk->GetSize();
    const char* data = chunk->GetData();
    const char* file = bDataFileBeingLoaded();
    if (size < kFontChunkGlyphFontOffset + static_cast<int>(sizeof(PlenkFontOld::Font)))
        bDataErrorInChunk(file, chunk->GetID(), "font: the chunk holds %d bytes, too few for a font", size);
    if (reinterpret_cast<unsigned long>(data) % 4 != 0)
        bDataErrorInChunk(file, chunk->GetID(), "font: the chunk's data is not 4-byte aligned");
    if (std::memchr(data, 0, kFontChunkNameSize) == nullptr ||
        std::memchr(data + kFontChunkNameSize, 0, kFontChunkNameSize) == nullptr)
        bDataErrorInChunk(file, chunk->GetID(), "font: a name does not end inside its field");
    // The font may use what is left after the two names: a chunk of 5000 bytes leaves it 4488.
    const auto* font = reinterpret_cast<const PlenkFontOld::Font*>(data + kFontChunkGlyphFontOffset);
    if (const char* what = font->Check(static_cast<unsigned int>(size - kFontChunkGlyphFontOffset)))
        bDataErrorInChunk(file, chunk->GetID(), "font '%s': %s", data, what);
}

// Both name pointers point into the chunk's data, so the chunk must outlive this object.
FontMetrics::FontMetrics(bChunk* chunk, bool vectorUI) : mVectorUI(vectorUI)
{
    char* data = chunk->GetData();
    pFontName = data;
    pTextureName = data + kFontChunkNameSize;
    // Hashed before the cut, which shortens the name inside the chunk itself; FontHash is taken
    // after it, so language variants of one font share that hash.
    FullNameHash = FEHashUpper(pFontName);
    CutLanguageSuffix(pFontName);
    pFont = PlenkFontOld::Font::Create(data + kFontChunkGlyphFontOffset);
    FontHash = FEHashUpper(pFontName);
    TextureHash = FEHashUpper(pTextureName);
    Height = static_cast<float>(pFont->mStates[PlenkFontOld::FONT_HEIGHT]);
}

bool FontMetrics::BreaksAfter(short ch, short next) const
{
    if (mVectorUI) return ch == ' ';
    return ch == ' ' || CanBreak(static_cast<unsigned short>(ch), static_cast<unsigned short>(next));
}

// A `previous` of 0 means there is nothing to kern against, as at the start of a line. The result
// is in drawn units, scaled for the vector UI.
float FontMetrics::GetCharacterWidth(short ch, short previous, unsigned long flags) const
{
    if ((!(flags & kFlagBreaksAreCharacters) && IsLineBreak(ch)) || ch == '\r') return 0.0f;
    const unsigned short code = ConvertCharacter(static_cast<unsigned short>(ch));
    const PlenkFontOld::Glyph* glyph = pFont->GetGlyph(code);
    if (glyph == nullptr) {
        if (mVectorUI) return 0.0f;
        OSReport("Glyph %x not found\n", code);
        // Packaged screens measure a missing glyph as a 'W', while the vector UI gives it no
        // width.
        glyph = pFont->GetGlyph(L'W');
        if (glyph == nullptr) return 0.0f;
    }
    float width = static_cast<float>(pFont->GetAdvanceX(glyph));
    if (previous != 0) width += static_cast<float>(pFont->GetKern(glyph, static_cast<unsigned short>(previous)));
    if (mVectorUI) {
        const int fontHeight = pFont->mStates[PlenkFontOld::FONT_HEIGHT];
        // Advance and kerning scale together: advance 12 with kerning -2, in a font 20 high drawn
        // at 30, gives 15.
        if (fontHeight != 0) width *= Height / static_cast<float>(fontHeight);
    }
    return width;
}

float FontMetrics::NextWordWidth(const short* text, unsigned long flags, short previous) const
{
    // Without look-ahead the next word counts as 0, so a wrapping caller breaks only once the line
    // itself is past the limit.
    if ((flags & kFlagNoLookAhead) || text == nullptr) return 0.0f;
    float width = 0.0f;
    int i = 0;
    if (text[0] == ' ') {  // the space before the word goes with it
        width += GetCharacterWidth(' ', previous, flags);
        previous = ' ';
        i = 1;
    }
    for (; text[i] != 0 && text[i] != ' ' && !IsLineBreak(text[i]) && text[i] != '\r'; ++i) {
        width += GetCharacterWidth(text[i], previous, flags);
        previous = text[i];
        // The breakable character is already in the width when the word stops after it.
        if (!mVectorUI && CanBreak(static_cast<unsigned short>(text[i]), static_cast<unsigned short>(text[i + 1])))
            break;
    }
    return width;
}

float FontMetrics::GetLineWidth(const short* text, unsigned long flags, unsigned long maxWidth, bool stopAtWidth) const
{
    if (text == nullptr) return 0.0f;
    float width = 0.0f;
    float lastBreak = 0.0f;
    short previous = 0;
    for (; *text != 0 && !EndsLine(*this, *text, flags); ++text) {
        // Kept before the breaking character is added, so a space at the wrap point does not count
        // towards the line and shift centred text.
        if (BreaksAfter(*text, text[1])) lastBreak = width;
        width += GetCharacterWidth(*text, previous, flags);
        previous = *text;
        // In the vector UI, with every character 10 wide and no kerning, "ab cd" limited to 35
        // stores 20 at the space, reaches 40 at 'c' and returns 20. With no earlier break the
        // overflowing width itself is returned.
        if (maxWidth != 0 && stopAtWidth && width > static_cast<float>(maxWidth))
            return lastBreak > 0.0f ? lastBreak : width;
    }
    return width;
}

float FontMetrics::GetTextWidth(const short* text, unsigned long flags) const
{
    (void)flags;
    if (text == nullptr) return 0.0f;
    // Lines are measured unwrapped and with flags 0, so '\n' and '^' split the text here whatever
    // the caller passes.
    float widest = GetLineWidth(text, 0, 0, false);
    for (; *text != 0; ++text)
        if (IsLineBreak(*text)) {
            const float w = GetLineWidth(text + 1, 0, 0, false);
            if (w > widest) widest = w;
        }
    return widest;
}

// A finished line adds Height plus leading, the last one Height alone and only if it has a glyph.
// With Height 20 and leading 4, three lines give 24 + 24 + 20 = 68, and a text ending in a break
// gets nothing for the empty line after it.
float FontMetrics::GetTextHeight(const short* text, int leading, unsigned long flags, unsigned long maxWidth,
                                 bool wrap) const
{
    if (text == nullptr) return 0.0f;
    float height = 0.0f;
    float width = 0.0f;
    bool lastLineHasGlyph = false;
    short previous = 0;
    for (; *text != 0; ++text) {
        const short ch = *text;
        bool endLine = EndsLine(*this, ch, flags);
        if (!endLine) {
            width += GetCharacterWidth(ch, previous, flags);
            if (pFont->GetGlyph(ch & 0xFF) != nullptr) lastLineHasGlyph = true;
            if (wrap && maxWidth != 0 && BreaksAfter(ch, text[1])) {
                // From the space itself, or from the character after the breakable one.
                const float next = NextWordWidth(text + 1, flags, ch);
                endLine = width + next > static_cast<float>(maxWidth);
            }
        }
        // Set before the reset below, so that a new line starts without kerning against the old
        // one.
        previous = ch;
        if (endLine) {
            height += static_cast<float>(leading) + Height;
            width = 0.0f;
            lastLineHasGlyph = false;
            previous = 0;
        }
    }
    if (lastLineHasGlyph) height += Height;
    return height;
}

// y grows downwards from line to line, so a negative offset lifts the text: a height of 68 gives
// -34 centred and -68 at the bottom. The centre bit wins when both are set.
float FontMetrics::CalculateYOffset(unsigned int format, float height)
{
    if (format & kFormatCentreY) return -height / 2.0f;
    if (format & kFormatBottom) return -height;
    return 0.0f;
}
