// Laying a text out glyph by glyph, as both kinds of front-end font draw it.
#include "frontend/fonts/FontMetrics.h"

#include "frontend/fonts/FontBreaking.h"

float FontMetrics::LineXOffset(unsigned int format, float width, float boxWidth)
{
    if (format & kFormatCentreX) return (boxWidth - width) / 2.0f;
    if (format & kFormatRight) return boxWidth - width;
    return 0.0f;
}

// A glyph font 20 high drawn at Height 30 gives 1.5; a zero font height gives 1 instead of a
// division by zero.
float FontMetrics::GlyphScale() const
{
    const int fontHeight = pFont->mStates[PlenkFontOld::FONT_HEIGHT];
    if (!mVectorUI || fontHeight == 0) return 1.0f;
    return Height / static_cast<float>(fontHeight);
}

int FontMetrics::LayoutText(const short* text, const TextLayout& layout, FEngGlyphPlacement* out, int max) const
{
    const unsigned long flags = layout.Flags;
    const unsigned long maxWidth = layout.MaxWidth;
    const bool wrap = (layout.Format & kFormatWordWrap) != 0;
    const float height = GetTextHeight(text, layout.Leading, flags, maxWidth, wrap);
    const float scale = GlyphScale();
    float y = CalculateYOffset(layout.Format, height);
    float lineStart = LineXOffset(layout.Format, GetLineWidth(text, flags, maxWidth, wrap), layout.BoxWidth);
    float x = lineStart;
    // "5$6" draws "5", but "$$5$6" draws "$5$6": after one pair, single '$' signs are drawn too.
    const bool dollarRules = !(flags & (kFlagBreaksAreCharacters | kFlagDollarIsCharacter));
    bool sawDoubleDollar = false;
    bool lineEmpty = true;
    short previous = 0;
    int lines = 1;
    int n = 0;
    // False when the line limit ends the text.
    auto newLine = [&](const short* from) {
        if (layout.MaxLines > 0 && lines >= layout.MaxLines) return false;
        ++lines;
        lineStart = LineXOffset(layout.Format, GetLineWidth(from, flags, maxWidth, wrap), layout.BoxWidth);
        x = lineStart;
        y += Height + static_cast<float>(layout.Leading);
        lineEmpty = true;
        previous = 0;
        return true;
    };
    for (int i = text[0] == '*' ? 1 : 0; text[i] != 0 && n < max; ++i) {
        unsigned short ch = static_cast<unsigned short>(text[i]);
        if (ch == ' ' && wrap && lineEmpty) continue;
        if (!(flags & kFlagBreaksAreCharacters) && IsLineBreak(static_cast<short>(ch))) {
            if (text[i + 1] == 0 || !newLine(text + i + 1)) break;
            continue;
        }
        // With 90 used, a next word of 15 and a limit of 100, the line breaks here. A space is
        // dropped, while another character goes on below and becomes the new line's first.
        if (wrap && maxWidth != 0 && BreaksAfter(static_cast<short>(ch), text[i + 1]) &&
            x - lineStart + NextWordWidth(text + i, flags, previous) > static_cast<float>(maxWidth)) {
            if (!newLine(text + i + (ch == ' ' ? 1 : 0))) break;
            if (ch == ' ') continue;  // the space that would overflow is not drawn
        }
        if (ch == '$' && dollarRules) {
            if (text[i + 1] == '$') {
                ++i;  // "$$" draws one '$'
                sawDoubleDollar = true;
            } else if (!sawDoubleDollar) {
                break;  // a single '$' ends the text
            }
        }
        if (ch == '\r') continue;
        ch = ConvertCharacter(ch);
        const PlenkFontOld::Glyph* glyph = pFont->GetGlyph(ch);
        if (glyph == nullptr) continue;
        const float kern =
            previous != 0 ? static_cast<float>(pFont->GetKern(glyph, static_cast<unsigned short>(previous))) * scale : 0.0f;
        // The kerning shifts this glyph without touching x, because GetCharacterWidth includes it:
        // x 10, kerning -1 and advance 8 draw at 9 and move x to 17.
        out[n++] = {ch, x + kern, y};
        x += GetCharacterWidth(static_cast<short>(ch), previous, flags);
        previous = static_cast<short>(ch);
        lineEmpty = false;
    }
    return n;
}
