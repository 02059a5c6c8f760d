// Drawing packaged screens' Strings glyph by glyph.
#include "core/math/bMatrix.h"
#include "frontend/feng/FEString.h"
#include "frontend/fonts/FEngFont.h"
#include "host/gx/GX.h"
#include "render/TextureInfo.h"
#include "render/TexturePack.h"

// Draws a packaged screen's String straight to the graphics pipe, one quad per glyph. RenderString
// fetches the text, has LayoutString place the glyphs and sets the vertex format that
// PrintCharacter then relies on. GlyphTexCoords also serves the vector UI's font.
float FontAddPolyWidth = -1.0f;

namespace {
constexpr int kMaxStringGlyphs = 1024;
}

int FEngFont::LayoutString(const short* text, const FEString* string, FEngGlyphPlacement* out, int max) const
{
    TextLayout layout;
    layout.Format = string->Format;
    // The scaled leading is cut to a whole number: 7 at a scale of 1.5 would give 10.
    layout.Leading = static_cast<int>(static_cast<float>(string->Leading) * fLeadingScale);
    layout.MaxWidth = string->MaxWidth;
    layout.Flags = string->Flags;
    return LayoutText(text, layout, out, max);
}

void FEngFont::RenderString(unsigned int colour, FEString* string, bMatrix4* matrix)
{
    if (GetTextureInfo(TextureHash, 0, 0) == nullptr) return;
    short text[kMaxStringGlyphs];
    GetStringToRender(text, string, kMaxStringGlyphs);
    // Static and shared by all fonts, so each call overwrites the last one's placements.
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

// Turns the glyph's texel rectangle into 0 to 1 coordinates: mU 64 and width 16 on a texture 256
// wide give 0.25 to 0.3125. On false the outputs are left unset, so callers must not use them.
bool FontMetrics::GlyphTexCoords(const PlenkFontOld::Glyph* glyph, float& u0, float& v0, float& u1, float& v1) const
{
    const TextureInfo* texture = GetTextureInfo(TextureHash, 0, 0);
    if (texture == nullptr || texture->Width <= 0 || texture->Height <= 0) return false;
    const float tw = static_cast<float>(texture->Width);
    const float th = static_cast<float>(texture->Height);
    u0 = glyph->mU / tw, u1 = (glyph->mU + glyph->mWidth) / tw;
    v0 = glyph->mV / th, v1 = (glyph->mV + glyph->mHeight) / th;
    return true;
}

void FEngFont::PrintCharacter(const PlenkFontOld::Glyph* glyph, float x, float y, unsigned int* colours,
                              bMatrix4* matrix, float scale)
{
    float u0, v0, u1, v1;
    if (!GlyphTexCoords(glyph, u0, v0, u1, v1)) return;
    const float left = x + glyph->mOffsetX;
    const float right = left + static_cast<float>(glyph->mWidth < 4 ? 4 : glyph->mWidth) * scale + FontAddPolyWidth;
    // The last term keeps the bottom edge in place when scaling: a glyph 20 high at scale 0.5
    // starts 10 lower and is 10 high, so it ends where it would at full size.
    const float top = y + glyph->mOffsetY + fBaselineOffset + (1.0f - scale) * glyph->mHeight;
    const float bottom = top + glyph->mHeight * scale;
    const float corners[4][4] = {{left, top, u0, v0}, {right, top, u1, v0}, {right, bottom, u1, v1}, {left, bottom, u0, v1}};
    // The count must match the vertices sent before GXEnd, and each vertex must give position,
    // colour and texture coordinate in that order, or the pipe misreads the data that follows.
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
