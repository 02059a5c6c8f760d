// Drawing packaged screens' Strings glyph by glyph.
#include "core/math/bMatrix.h"
#include "frontend/feng/FEString.h"
#include "frontend/fonts/FEngFont.h"
#include "frontend/fonts/FontBreaking.h"
#include "host/gx/GX.h"
#include "render/TextureInfo.h"
#include "render/TexturePack.h"

float FontAddPolyWidth = -1.0f;

namespace {
constexpr int kMaxStringGlyphs = 1024;
}

int FEngFont::LayoutString(const short* text, const FEString* string, FEngGlyphPlacement* out, int max) const
{
    const unsigned long flags = string->Flags;
    const unsigned long maxWidth = string->MaxWidth;
    const int leading = static_cast<int>(static_cast<float>(string->Leading) * fLeadingScale);
    const bool wrap = (string->Format & kFormatWordWrap) != 0;
    const float height = GetTextHeight(text, leading, flags, maxWidth, wrap);
    float y = CalculateYOffset(string->Format, height);
    float lineStart = CalculateXOffset(string->Format, GetLineWidth(text, flags, maxWidth, wrap));
    float x = lineStart;
    const bool dollarRules = !(flags & (kFlagBreaksAreCharacters | kFlagDollarIsCharacter));
    bool sawDoubleDollar = false;
    bool lineEmpty = true;
    short previous = 0;
    int n = 0;
    auto newLine = [&](const short* from) {
        lineStart = CalculateXOffset(string->Format, GetLineWidth(from, flags, maxWidth, wrap));
        x = lineStart;
        y += Height + static_cast<float>(leading);
        lineEmpty = true;
        previous = 0;
    };
    for (int i = text[0] == '*' ? 1 : 0; text[i] != 0 && n < max; ++i) {
        unsigned short ch = static_cast<unsigned short>(text[i]);
        if (ch == ' ' && wrap && lineEmpty) continue;
        if (!(flags & kFlagBreaksAreCharacters) && IsLineBreak(static_cast<short>(ch))) {
            if (text[i + 1] == 0) break;
            newLine(text + i + 1);
            continue;
        }
        if (wrap && maxWidth != 0 && BreaksAfter(static_cast<short>(ch), text[i + 1]) &&
            x - lineStart + NextWordWidth(text + i, flags, previous) > static_cast<float>(maxWidth)) {
            newLine(text + i + (ch == ' ' ? 1 : 0));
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
        const float kern = previous != 0 ? static_cast<float>(pFont->GetKern(glyph, static_cast<unsigned short>(previous))) : 0.0f;
        out[n++] = {ch, x + kern, y};
        x += GetCharacterWidth(static_cast<short>(ch), previous, flags);
        previous = static_cast<short>(ch);
        lineEmpty = false;
    }
    return n;
}

void FEngFont::RenderString(unsigned int colour, FEString* string, bMatrix4* matrix)
{
    if (GetTextureInfo(TextureHash, 0, 0) == nullptr) return;
    short text[kMaxStringGlyphs];
    GetStringToRender(text, string, kMaxStringGlyphs);
    static FEngGlyphPlacement placements[kMaxStringGlyphs];
    const int n = LayoutString(text, string, placements, kMaxStringGlyphs);
    unsigned int colours[4] = {colour, colour, colour, colour};
    // Direct positions, colours and texture coordinates, as PrintCharacter sends them.
    GXClearVtxDesc();
    GXSetVtxDesc(GX_VA_POS, GX_DIRECT);
    GXSetVtxDesc(GX_VA_CLR0, GX_DIRECT);
    GXSetVtxDesc(GX_VA_TEX0, GX_DIRECT);
    for (int i = 0; i < n; ++i)
        PrintCharacter(pFont->GetGlyph(placements[i].code), placements[i].x, placements[i].y, colours, matrix, 1.0f);
}

void FEngFont::PrintCharacter(const PlenkFontOld::Glyph* glyph, float x, float y, unsigned int* colours,
                              bMatrix4* matrix, float scale)
{
    const TextureInfo* texture = GetTextureInfo(TextureHash, 0, 0);
    if (texture == nullptr || texture->Width <= 0 || texture->Height <= 0) return;
    const float tw = static_cast<float>(texture->Width);
    const float th = static_cast<float>(texture->Height);
    const float u0 = glyph->mU / tw, u1 = (glyph->mU + glyph->mWidth) / tw;
    const float v0 = glyph->mV / th, v1 = (glyph->mV + glyph->mHeight) / th;
    const float left = x + glyph->mOffsetX;
    const float right = left + static_cast<float>(glyph->mWidth < 4 ? 4 : glyph->mWidth) * scale + FontAddPolyWidth;
    const float top = y + glyph->mOffsetY + fBaselineOffset + (1.0f - scale) * glyph->mHeight;
    const float bottom = top + glyph->mHeight * scale;
    const float corners[4][4] = {{left, top, u0, v0}, {right, top, u1, v0}, {right, bottom, u1, v1}, {left, bottom, u0, v1}};
    GXBegin(GX_QUADS, GX_VTXFMT0, 4);
    for (const auto& c : corners) {
        bVector4 p(c[0], c[1], 0.0f, 1.0f);
        bVector4 t;
        bMulMatrix(&t, matrix, &p);
        GXPosition3f32(t.x, t.y, t.z);
        GXColor1u32(colours[0]);
        GXTexCoord2f32(c[2], c[3]);
    }
    GXEnd();
}
