// The front end's layers: the text layer's wrapping and console-font
// glyphs, the vector UI's mask packets and the movie layer.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "host/gx/GX.h"
#include "host/gx/GXHostLog.h"
#include "host/gx/GXRaster.h"
#include "host/os/OSFont.h"
#include "render/TextureInfo.h"
#include "render/TexturePlatform.h"
#include "render/layers/LayerManager.h"
#include "render/layers/LayerText.h"
#include "render/layers/LayersFrontEnd.h"
#include "render/layers/LayersScreenTint.h"
#include "support/LayerScope.h"
#include "tests/render/GXCallLog.h"

namespace {

using namespace Rendering;

// Feeds packets to the front end's layers and checks the result in one of two ways: by the GX
// calls in the host's log, or by pixels read back from the software rasteriser. Tests usually fill
// a packet, render its layer, then look at the log or the picture. The log, the rasteriser
// settings and the GX state are shared, so counts start from a cleared log and the pixel tests
// detach the rasteriser when they have their samples.
std::vector<unsigned short> Wide(const std::string& s)
{
    std::vector<unsigned short> w(s.begin(), s.end());
    w.push_back(0);
    return w;
}

// Stops at the first zero, so the text must be terminated. Line breaks come through as they are,
// which lets the wrapping tests compare whole strings.
std::string Narrow(const unsigned short* w)
{
    std::string s;
    for (; *w != 0; ++w) s.push_back(char(*w));
    return s;
}

TEST(PacketTextTest, LongLinesBreakAtTheFirstSpacePastFiftyAndWordsAreNeverSplit)
{
    const std::string fifty(50, 'a');
    struct Case {
        std::string in, out;
    };
    // Wrapping turns the space itself into the line break, so the length stays the same. A space
    // after 50 characters is replaced, one after 49 is kept.
    const Case cases[] = {
        {"short text", "short text"},
        {fifty + " next", fifty + "\nnext"},
        {std::string(49, 'a') + " next", std::string(49, 'a') + " next"},
        {std::string(70, 'b'), std::string(70, 'b')},  // one word longer than a line
        {"x\n" + fifty + " y", "x\n" + fifty + "\ny"},  // a line break restarts the count
    };
    for (const Case& c : cases) {
        PacketText p;
        // The widened string is a temporary that is gone after this statement, yet str is read on
        // the next one, so the packet needs its own copy of the text.
        p.setText(Wide(c.in).data());
        EXPECT_EQ(Narrow(p.str), c.out) << c.in;
    }
}

TEST(PacketTextTest, ATextOfTwoHundredFiftySixOrMoreKeepsItsFirst255AndTheTerminator)
{
    for (size_t length : {255u, 256u, 400u}) {
        PacketText p;
        // Filled with non-zero values so that a terminator found at index 255 must have been
        // written by setText and is not a leftover zero.
        std::fill(std::begin(p.str), std::end(p.str), 0xFFFF);
        p.setText(Wide(std::string(length, 'z')).data());
        EXPECT_EQ(Narrow(p.str).size(), std::min<size_t>(length, 255)) << length;
        EXPECT_EQ(p.str[255], 0) << length;
    }
}

class FrontEndLayersTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        LayerManager::init();
        LayerManager::update();
        GXHostClearLog();
    }
    LayerScope mScope;
};

TEST_F(FrontEndLayersTest, TheTextLayerPrintsGlyphsOnTheRasteriserAndNothingWithADoubleByteFont)
{
    LayerText* layer = LayerManager::get<LayerText>(LAYER_TEXT);
    ASSERT_NE(layer->mFontData, nullptr);
    GXHostSetBackEnd(GXHostRasteriser());
    GXHostSetRasterWorkers(1);
    GXHostEfbFill({0, 0, 0, 255}, 0xFFFFFF);
    PacketText* packet = layer->createPacket(0);
    packet->setText(Wide("HH\nH").data());
    layer->render();
    // Waits for the queued drawing to finish; the pixels read below would otherwise not be sure to
    // hold the glyphs.
    GXDrawDone();
    // Somewhere in the first cells the glyphs lit pixels; far away nothing.
    int lit = 0;
    for (u32 y = 40; y < 80; ++y)
        for (u32 x = 40; x < 80; ++x) lit += GXHostEfbColour(x, y).r > 100 ? 1 : 0;
    const GXColor far = GXHostEfbColour(400, 300);
    GXHostSetRasterWorkers(0);
    GXHostSetBackEnd(nullptr);
    EXPECT_GT(lit, 10);
    EXPECT_EQ(far.r, 0);
    // The text "HH\nH" has four characters, but the line break moves the position without drawing
    // a cell.
    EXPECT_EQ(GXHostCount("GXBegin"), 3u);  // one cell a character

    GXHostClearLog();
    layer->initFont(OS_FONT_ENCODE_SJIS);
    EXPECT_EQ(layer->mFontData, nullptr);
    packet = layer->createPacket(0);
    packet->setText(Wide("HH").data());
    layer->render();
    EXPECT_EQ(GXHostCount("GXBegin"), 0u);
    // The layer comes from LayerManager and is not the test's own, so its usual font is put back.
    layer->initFont(OS_FONT_ENCODE_ANSI);
}

TEST_F(FrontEndLayersTest, AMaskPacketWritesDepthOnlyAndADrawPacketWritesColour)
{
    LayerFyt* fyt = LayerManager::get<LayerFyt>(LAYER_FYT);
    for (int mask : {1, 0}) {
        fyt->createPacket(0)->maskState = mask;
        GXHostClearLog();
        // Packets of both passes stay in the list, so the last item is the one just created.
        fyt->renderPacket(*fyt->mPackets[0].mItems[fyt->mPackets[0].mCount - 1]);
        EXPECT_EQ(LastGXArgs("GXSetColorUpdate"), (std::vector<double>{mask == 1 ? 0.0 : 1.0})) << mask;
        // The mask passes everywhere and writes its depth. The draw packet is then tested against
        // that depth and leaves it unchanged.
        if (mask == 1) EXPECT_EQ(LastGXArgs("GXSetZMode"), (std::vector<double>{1, GX_ALWAYS, 1}));
        else EXPECT_EQ(LastGXArgs("GXSetZMode"), (std::vector<double>{1, GX_LEQUAL, 0}));
    }
}

// GX needs texture data on a 32-byte boundary. 8 x 8 pixels of 4 bytes make 256 bytes, and as they
// are all 0xFF the tiled order of the format does not matter.
alignas(32) unsigned char gWhite[8 * 8 * 4];

// An 8 x 8 white texture of the given blend type.
struct WhiteTexture {
    explicit WhiteTexture(s8 blendType)
    {
        std::fill(std::begin(gWhite), std::end(gWhite), 0xFF);
        texture.Width = texture.Height = 8;
        texture.NumMipMapLevels = 1;
        texture.ImageData = gWhite;
        texture.ImageSize = sizeof(gWhite);
        texture.AlphaBlendType = blendType;
        plat.Format = GX_TF_RGBA8;
        // The format has to be in the platform block, and the block attached, before Init sets the
        // texture up from them.
        texture.SetPlatInfo(&plat);
        texture.Init(false);
    }
    ~WhiteTexture() { eClearCachedTextureState(); }
    TextureInfo texture = {};
    TextureInfoPlatInfo plat;
};

// A screen quad from (100, 100) to (200, 200) in the packaged screens' halved colours.
PacketFEng* AddQuad(LayerFEng* layer, TextureInfo* texture, u32 colour)
{
    PacketFEng* p = layer->createPacket(0);
    p->vtxFmtAndDesc = 0x0A00;
    p->texture = texture;
    // The corners go round the edge of the quad, not row by row; swapping two of them would make
    // its sides cross.
    const float corners[4][2] = {{100, 100}, {200, 100}, {200, 200}, {100, 200}};
    for (int i = 0; i < 4; ++i) {
        p->vertices[i].pos = bVector2(corners[i][0], corners[i][1]);
        // Comparing with 150 splits the 100 and 200 edges, so the corner at (200, 100) gets the
        // coordinates (1, 0).
        p->vertices[i].uv = bVector2(corners[i][0] > 150 ? 1.0f : 0.0f, corners[i][1] > 150 ? 1.0f : 0.0f);
        p->vertices[i].uvMask = bVector2(0, 0);
        p->vertices[i].color = colour;
    }
    return p;
}

TEST_F(FrontEndLayersTest, AnFEngQuadReachesThePictureWithItsHalvedColourDoubled)
{
    LayerFEng* layer = LayerManager::get<LayerFEng>(LAYER_FENG);
    WhiteTexture white(0);
    GXHostSetBackEnd(GXHostRasteriser());
    GXHostSetRasterWorkers(1);
    GXHostEfbFill({0, 0, 0, 255}, 0xFFFFFF);
    GXSetCullMode(GX_CULL_NONE);
    // The channels are doubled on the way to the screen: 0x7F is 127 and becomes 254, 0x3F is 63
    // and becomes 126.
    AddQuad(layer, &white.texture, 0x7F3F007Fu);  // full red, half green, no blue
    layer->render();
    GXDrawDone();
    const GXColor inside = GXHostEfbColour(150, 150);
    const GXColor outside = GXHostEfbColour(300, 300);
    GXHostSetRasterWorkers(0);
    GXHostSetBackEnd(nullptr);
    EXPECT_NEAR(inside.r, 254, 3);
    EXPECT_NEAR(inside.g, 126, 3);
    EXPECT_NEAR(inside.b, 0, 3);
    EXPECT_EQ(outside.r, 0);
}

// By the texture's blend type: screen blending draws twice, type 3 alpha
// tests; a mask adds the second stage and coordinates.
TEST_F(FrontEndLayersTest, AnFEngQuadIsShadedByItsTexturesBlendTypeAndItsMask)
{
    LayerFEng* layer = LayerManager::get<LayerFEng>(LAYER_FENG);
    struct Case {
        s8 blendType;
        bool mask;
        unsigned int draws, stages;
        bool alphaTest;
    };
    for (const Case& c : {Case{0, false, 1, 1, false}, Case{3, false, 1, 1, true}, Case{4, false, 2, 1, true},
                          Case{0, true, 1, 2, false}}) {
        // Names the case in a failure: 40 is blend type 4 without a mask, 1 is type 0 with one.
        SCOPED_TRACE(int(c.blendType) * 10 + int(c.mask));
        WhiteTexture tex(c.blendType);
        WhiteTexture mask(0);
        LayerManager::update();
        PacketFEng* p = AddQuad(layer, &tex.texture, 0x7F7F7F7Fu);
        if (c.mask) {
            p->mask = &mask.texture;
            // The vertex format changes together with the mask; AddQuad sets the value for a quad
            // without one.
            p->vtxFmtAndDesc = 0x1A00;
        }
        GXHostClearLog();
        layer->render();
        EXPECT_EQ(GXHostCount("GXBegin"), c.draws);
        EXPECT_EQ(LastGXArgs("GXSetNumTevStages"), (std::vector<double>{double(c.stages)}));
        EXPECT_EQ(LastGXArgs("GXSetZMode"), (std::vector<double>{1, GX_ALWAYS, 0}));
        const std::vector<double>& compare = LastGXArgs("GXSetAlphaCompare");
        ASSERT_FALSE(compare.empty());
        // Counts as an alpha test when both the comparison and its reference of 20 match, so some
        // other comparison setting reads as no test.
        EXPECT_EQ(compare[0] == double(GX_GREATER) && compare[1] == 20, c.alphaTest) << compare[0] << " " << compare[1];
        if (c.blendType == 4) {
            // The log gives the last blend mode set. It scales the source by one minus the
            // picture's colour and drops the old picture.
            EXPECT_EQ(LastGXArgs("GXSetBlendMode"), (std::vector<double>{GX_BM_BLEND, GX_BL_INVDSTCLR, GX_BL_ZERO, GX_LO_COPY}));
        }
    }
}

// The glass pass warps the screen copy through the warp texture and leaves
// no indirect stage behind; the blur packet blurs the whole screen.
TEST_F(FrontEndLayersTest, TheGlassAndBlurPacketsDrawAFullScreenPassAndNothingElse)
{
    LayerFEng* layer = LayerManager::get<LayerFEng>(LAYER_FENG);
    layer->createPacket(0)->fx = eFEngFX_Glass;
    GXHostClearLog();
    layer->render();
    EXPECT_EQ(GXHostCount("GXBegin"), 1u);
    EXPECT_EQ(GXHostCount("GXSetTevIndWarp"), 1u);
    EXPECT_EQ(LastGXArgs("GXSetNumIndStages"), (std::vector<double>{0}));
    const std::vector<double>& mtx = LastGXArgs("GXSetIndTexMtx");
    ASSERT_FALSE(mtx.empty());
    // The last argument is a power of two, so 1 doubles the matrix's offsets.
    EXPECT_EQ(mtx.back(), 1.0) << "scale exponent";

    LayerManager::update();
    layer->createPacket(0)->fx = eFEngFX_Blur;
    GXHostClearLog();
    layer->render();
    EXPECT_EQ(GXHostCount("GXBegin"), 4u) << "quarter copy, two blur passes, the full screen";
}

// The callback captures nothing, so it has to count through a variable outside the test.
int gMovieFrames = 0;

TEST_F(FrontEndLayersTest, AMoviePacketDrawsThroughItsCallbackAndWithoutOneNothing)
{
    LayerMovie* movie = LayerManager::get<LayerMovie>(LAYER_MOVIE);
    gMovieFrames = 0;
    // This packet's callback is left unset and must be skipped, so two packets give a count of 1.
    movie->createPacket(0);
    movie->createPacket(0)->renderFunc = [] { ++gMovieFrames; };
    movie->render();
    EXPECT_EQ(gMovieFrames, 1);
}


// The tint multiplies the player's picture; without a fade there is no
// packet and the picture stays.
TEST_F(FrontEndLayersTest, AScreenTintMultipliesThePictureAndWithoutAFadeNothingIsDrawn)
{
    LayerScreenTint* tint = LayerManager::get<LayerScreenTint>(LAYER_SCREEN_TINT);
    GXHostSetBackEnd(GXHostRasteriser());
    GXHostSetRasterWorkers(1);
    GXHostEfbFill({200, 100, 40, 255}, 0xFFFFFF);
    GXSetCullMode(GX_CULL_NONE);
    // Colour writes are GX state that lasts from draw to draw, and a mask packet turns them off,
    // so they are switched on before the tint is drawn.
    GXSetColorUpdate(GX_TRUE);
    tint->render();
    GXDrawDone();
    const GXColor untouched = GXHostEfbColour(100, 100);
    // Each channel is scaled by its tint over 255: 200 * 128 / 255 is about 100, green keeps its
    // 100 and blue falls to 0.
    tint->createPacket(0)->color = {128, 255, 0, 255};
    tint->render();
    GXDrawDone();
    const GXColor tinted = GXHostEfbColour(100, 100);
    GXHostSetRasterWorkers(0);
    GXHostSetBackEnd(nullptr);
    EXPECT_EQ(untouched.r, 200);
    EXPECT_EQ(untouched.g, 100);
    EXPECT_NEAR(tinted.r, 100, 3);
    EXPECT_NEAR(tinted.g, 100, 3);
    EXPECT_NEAR(tinted.b, 0, 3);
}

}  // namespace
