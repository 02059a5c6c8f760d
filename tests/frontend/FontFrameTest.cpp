// The demo font on the rasteriser: a packaged screen's String, drawn with
// the demo disc's font and its texture sheet, lights the frame where its
// glyphs stand and nowhere else.
#include <gtest/gtest.h>

#include <cstring>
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

TEST(FontFrame, TheDemoFontsTextShowsInTheFrameWhereItsGlyphsStand)
{
    LayerScope scope;
    eClearCachedTextureState();
    psReset(PS_RESET_ONLY);
    eResetAlphaTest();
    // The demo font, loaded from its chunk, and its sheet as the disc holds it.
    ChunkWriter w;
    const std::vector<unsigned char> payload = GlyphFontWriter::FontChunkPayload(GlyphFontWriter::DemoFont(ZYL_DEMO_DATA_DIR));
    w.AddChunk(kFontChunkId, payload.data(), payload.size());
    std::vector<unsigned int> words((w.GetBuffer().size() + 3) / 4);
    std::memcpy(words.data(), w.GetBuffer().data(), w.GetBuffer().size());
    bChunk* chunk = reinterpret_cast<bChunk*>(words.data());
    ASSERT_TRUE(LoaderFEFont(chunk));
    FEngFont* font = FEngFonts.GetTail();
    const TextureSource sheet = GlyphFontWriter::DemoFontTexture(ZYL_DEMO_DATA_DIR);
    ASSERT_EQ(sheet.Image.size(), sizeof(gSheet));
    std::memcpy(gSheet, sheet.Image.data(), sizeof(gSheet));
    TextureInfo texture = {};
    TextureInfoPlatInfo plat;
    texture.NameHash = font->TextureHash;
    texture.Width = sheet.Width;
    texture.Height = sheet.Height;
    texture.NumMipMapLevels = 1;
    texture.ImageData = gSheet;
    texture.ImageSize = sizeof(gSheet);
    plat.Format = sheet.Format;
    texture.SetPlatInfo(&plat);
    texture.Init(false);
    eAddOtherVantorTexture(texture.NameHash, &texture);

    GXHostSetBackEnd(GXHostRasteriser());
    GXHostSetRasterWorkers(1);
    GXHostEfbFill({0, 0, 0, 255}, 0xFFFFFF);
    GXFullScreenView(640, 480);
    GXSetCullMode(GX_CULL_NONE);
    GXSetColorUpdate(GX_TRUE);
    GXSetPixelFmt(GX_PF_RGB8_Z24, GX_ZC_LINEAR);
    eSetTexture(&texture, 0);
    eSetBlendModeSrcInvSrc();
    eSetAlphaTest(0);
    ps_NoLighting(1, 0);
    psModulate();
    VtxAttrMan::instance()->setCurrent(0xA00);

    FEString s;
    s.Flags = 0x2;  // literal: its own text
    const short text[] = {'H', 'I', 0};
    s.string = text;
    bMatrix4 m = TranslationMatrix(100.0f, 100.0f);
    font->RenderString(0x808080FFu, &s, &m);  // doubled by modulate: white
    GXDrawDone();
    const int inText = LitPixels(100, 100, 120, 120);
    const int beside = LitPixels(130, 100, 200, 120) + LitPixels(100, 130, 200, 200);
    GXHostSetRasterWorkers(0);
    GXHostSetBackEnd(nullptr);
    eRemoveOtherVantorTexture(texture.NameHash);
    UnloaderFEFont(chunk);
    // 'H' and 'I' of the console's 5 x 7 letters: a few dozen texels of ink.
    EXPECT_GT(inText, 15);
    EXPECT_EQ(beside, 0);
}

}  // namespace
