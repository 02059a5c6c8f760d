// The demo font on the rasteriser: a packaged screen's String, drawn with
// the demo disc's font and its texture sheet, lights the frame where its
// glyphs stand and nowhere else.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <utility>
#include <vector>

#include "core/chunk/bChunk.h"
#include "core/math/bVector.h"
#include "frontend/FrontendChunkLoaders.h"
#include "frontend/feng/FEString.h"
#include "frontend/fonts/FEngFont.h"
#include "host/gx/GX.h"
#include "host/gx/GXHostLog.h"
#include "host/gx/GXRaster.h"
#include "lib/ChunkWriter.h"
#include "lib/DemoFontTexture.h"
#include "lib/GlyphFontWriter.h"
#include "render/PixelShaders.h"
#include "render/RenderState.h"
#include "render/TextureInfo.h"
#include "render/TexturePlatform.h"
#include "render/Vantor.h"
#include "render/VtxAttrMan.h"
#include "support/LayerScope.h"
#include "tests/frontend/TranslationMatrix.h"
#include "tests/support/GXRasterScene.h"

namespace {

alignas(32) unsigned char gSheet[512 * 256];  // IA4: a byte a texel

// How many pixels of the box hold more than a faint colour.
int LitPixels(int x0, int y0, int x1, int y1)
{
    int lit = 0;
    for (int y = y0; y < y1; ++y)
        for (int x = x0; x < x1; ++x) lit += GXHostEfbColour(x, y).r > 64 ? 1 : 0;
    return lit;
}

// The demo font loaded from its chunk and its sheet as the disc holds it,
// on the rasteriser, with the front end's texture state of the sheet.
class FontFrame : public ::testing::Test {
protected:
    FontFrame()
    {
        eClearCachedTextureState();
        psReset(PS_RESET_ONLY);
        eResetAlphaTest();
        const std::vector<unsigned char> payload = GlyphFontWriter::FontChunkPayload(GlyphFontWriter::DemoFont(ZYL_DEMO_DATA_DIR));
        writer.AddChunk(kFontChunkId, payload.data(), payload.size());
        words.resize((writer.GetBuffer().size() + 3) / 4);
        std::memcpy(words.data(), writer.GetBuffer().data(), writer.GetBuffer().size());
        chunk = reinterpret_cast<bChunk*>(words.data());
        loaded = LoaderFEFont(chunk);
        font = FEngFonts.GetTail();
        const TextureSource sheet = GlyphFontWriter::DemoFontTexture(ZYL_DEMO_DATA_DIR);
        sized = sheet.Image.size() == sizeof(gSheet);
        if (sized) std::memcpy(gSheet, sheet.Image.data(), sizeof(gSheet));
        texture.NameHash = font != nullptr ? font->TextureHash : 0;
        texture.Width = sheet.Width;
        texture.Height = sheet.Height;
        texture.NumMipMapLevels = 1;
        texture.ImageData = gSheet;
        texture.ImageSize = sizeof(gSheet);
        texture.AlphaUsageType = sheet.AlphaUsageType;
        texture.AlphaBlendType = sheet.AlphaBlendType;
        plat.Format = sheet.Format;
        texture.SetPlatInfo(&plat);
        texture.Init(false);
        eAddOtherVantorTexture(texture.NameHash, &texture);
        GXHostSetBackEnd(GXHostRasteriser());
        GXHostSetRasterWorkers(1);
    }
    ~FontFrame() override
    {
        GXHostSetRasterWorkers(0);
        GXHostSetBackEnd(nullptr);
        eRemoveOtherVantorTexture(texture.NameHash);
        if (loaded) UnloaderFEFont(chunk);
    }
    // A frame of `background` with "HI" at (100, 100) in `colour` (a polygon
    // colour word: halved channels, doubled again by the modulation).
    void Draw(GXColor background, unsigned int colour)
    {
        GXHostEfbFill(background, 0xFFFFFF);
        GXFullScreenView(640, 480);
        GXSetCullMode(GX_CULL_NONE);
        GXSetColorUpdate(GX_TRUE);
        GXSetPixelFmt(GX_PF_RGB8_Z24, GX_ZC_LINEAR);
        eSetTexture(&texture, 0);
        eResetBlendMode();
        eSetBlendMode(&texture, 0);  // as the front-end layer sets it
        ps_NoLighting(1, 0);
        psModulate();
        VtxAttrMan::instance()->setCurrent(0xA00);
        FEString s;
        s.Flags = 0x2;  // literal: its own text
        const short text[] = {'H', 'I', 0};
        s.string = text;
        bMatrix4 m = TranslationMatrix(100.0f, 100.0f);
        font->RenderString(colour, &s, &m);
        GXDrawDone();
    }

    LayerScope scope;
    ChunkWriter writer;
    std::vector<unsigned int> words;
    bChunk* chunk = nullptr;
    bool loaded = false, sized = false;
    FEngFont* font = nullptr;
    TextureInfo texture = {};
    TextureInfoPlatInfo plat;
};

TEST_F(FontFrame, TheDemoFontsTextShowsInTheFrameWhereItsGlyphsStand)
{
    ASSERT_TRUE(loaded && sized && font != nullptr);
    Draw({0, 0, 0, 255}, 0x808080FFu);  // white
    const int inText = LitPixels(100, 100, 120, 120);
    const int beside = LitPixels(130, 100, 200, 120) + LitPixels(100, 130, 200, 200);
    // 'H' and 'I' of the console's 5 x 7 letters: a few dozen texels of ink.
    EXPECT_GT(inText, 15);
    EXPECT_EQ(beside, 0);
}

// The sheet is blended by its alpha: the clear texels of a glyph's cell
// leave the picture below as it was (no dark box behind the text), and a
// text's colour alpha fades it, as a dimmed button's label is.
TEST_F(FontFrame, TheClearPartOfAGlyphsCellLeavesThePictureAndATextsAlphaFadesIt)
{
    ASSERT_TRUE(loaded && sized && font != nullptr);
    const GXColor grey = {100, 100, 100, 255};
    // The brightest and the darkest red of the text's cells.
    const auto range = [] {
        int brightest = 0, darkest = 255;
        for (int y = 96; y < 124; ++y)
            for (int x = 96; x < 126; ++x) {
                brightest = std::max<int>(brightest, GXHostEfbColour(x, y).r);
                darkest = std::min<int>(darkest, GXHostEfbColour(x, y).r);
            }
        return std::pair<int, int>{brightest, darkest};
    };
    Draw(grey, 0x808080FFu);
    const auto [bright, darkest] = range();
    EXPECT_GT(bright, 240) << "no text drawn";
    // Filtering darkens a glyph's rim a little; an opaque cell would be black.
    EXPECT_GT(darkest, grey.r - 20) << "the cells cover the picture";
    Draw(grey, 0x80808040u);  // at half its alpha
    const auto [faded, faintest] = range();
    EXPECT_LT(faded, bright - 40) << "the alpha changes nothing";
    EXPECT_GT(faded, grey.r + 40);
    EXPECT_GT(faintest, grey.r - 20);
}

}  // namespace
