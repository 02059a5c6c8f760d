// Drawing the vector UI's texts: glyph quads gathered into one quad list.
#include "core/math/bMatrix.h"
#include "frontend/fonts/FEngFont.h"
#include "frontend/fonts/FrontEndString.h"
#include "render/TextureInfo.h"
#include "render/TexturePack.h"
#include "render/View.h"

// Draws a vector UI text in one go: the text is copied and laid out, PrintCharacter turns each
// placed glyph into four transformed vertices, and the whole list goes to the view in a single
// call. The font's own buffers hold the text and vertices, so each call overwrites those of the
// last.
void FEFont::RenderString(unsigned int colour, FrontEndString* string, bMatrix4* matrix, int maxLines, int maskState,
                          unsigned int drawOrder)
{
    TextureInfo* texture = GetTextureInfo(TextureHash, 0, 0);
    const short* own = string->string.mpsString;
    if (texture == nullptr || own == nullptr) return;
    // Asks for at most 1023 characters, which leaves room for the terminator.
    WideString::StrCopyN(mRenderString, own, kMaxStringCharacters - 1);
    TextLayout layout;
    layout.Format = string->Format;
    layout.Leading = static_cast<int>(static_cast<float>(string->Leading) * fLeadingScale);
    layout.MaxWidth = string->MaxWidth;
    layout.Flags = string->Flags;
    layout.BoxWidth = static_cast<float>(string->MaxWidth);
    layout.MaxLines = maxLines;
    // Shared by all fonts, so the placements last only until the next call.
    static FEngGlyphPlacement placements[kMaxStringCharacters];
    const int n = LayoutText(mRenderString, layout, placements, kMaxStringCharacters);
    if (n == 0) return;
    const unsigned int colours[4] = {colour, colour, colour, colour};
    const float scale = GlyphScale();
    // Glyph i owns vertices 4i to 4i + 3, so glyph 2 fills 8 to 11; the buffer has room for
    // kMaxStringCharacters glyphs.
    for (int i = 0; i < n; ++i)
        PrintCharacter(pFont->GetGlyph(placements[i].code), placements[i].x, placements[i].y, colours,
                       &mPolyVertices[i * 4], matrix, scale);
    View::Get(EVIEW_FLAILER)->FERenderQuadList(mPolyVertices, n * 4, texture, maskState, drawOrder);
}

void FEFont::PrintCharacter(const PlenkFontOld::Glyph* glyph, float x, float y, const unsigned int* colours,
                            ePolyVertex* out, const bMatrix4* matrix, float scale) const
{
    float u0, v0, u1, v1;
    if (!GlyphTexCoords(glyph, u0, v0, u1, v1)) return;
    // The whole glyph scales from the line's top-left, so its place in the
    // line keeps its proportions at any height.
    const float left = x + glyph->mOffsetX * scale;
    // Narrow glyphs are drawn as if 4 wide, and the added width is not scaled: width 2 at scale 2
    // with -1 added gives 4 * 2 - 1 = 7.
    const float right = left + static_cast<float>(glyph->mWidth < 4 ? 4 : glyph->mWidth) * scale + FontAddPolyWidth;
    const float top = y + (glyph->mOffsetY + fBaselineOffset) * scale;
    const float bottom = top + glyph->mHeight * scale;
    const float corners[4][4] = {{left, top, u0, v0}, {right, top, u1, v0}, {right, bottom, u1, v1}, {left, bottom, u0, v1}};
    for (int i = 0; i < 4; ++i) {
        bVector4 p(corners[i][0], corners[i][1], mfZValue, 1.0f);
        bVector4 t;
        bMulMatrix(&t, matrix, &p);
        out[i] = ePolyVertex{t.x, t.y, t.z, colours[i], corners[i][2], corners[i][3], 0.0f, 0.0f};
    }
}
