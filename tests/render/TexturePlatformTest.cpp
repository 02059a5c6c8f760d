// Tests of the console side of textures: the objects built for a texture and
// its binding to texture maps, read back from the graphics host.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "host/gx/GX.h"
#include "host/gx/GXHostLog.h"
#include "host/gx/GXHostState.h"
#include "render/TextureInfo.h"
#include "render/TexturePlatform.h"
#include "support/ThrowingAsserts.h"

namespace {

// Every PlatTexture points at these same two buffers, so two textures differ by the address of
// their TextureInfo and not by their pixels.
alignas(32) unsigned char gImage[4096];
alignas(32) unsigned char gPalette[512];

// A texture of the given size and graphics format over the shared image.
struct PlatTexture {
    // Fills only the inputs. Init is left to the test, which can first change TilableUV, Flags or
    // the palette. The texture is handed the address of the neighbouring plat member, through
    // which Init later fills ImageInfos, so a copied PlatTexture would still refer to the plat of
    // the original.
    PlatTexture(int w, int h, u32 format, int levels = 1)
    {
        texture = {};
        texture.Width = static_cast<s16>(w);
        texture.Height = static_cast<s16>(h);
        texture.NumMipMapLevels = static_cast<s8>(levels);
        texture.ImageData = gImage;
        texture.ImageSize = 64;
        plat.Format = format;
        // HasClut is asked only after Format is stored. The 512 bytes hold 256 entries of two
        // bytes, the full range of an 8-bit index.
        if (plat.HasClut()) {
            texture.PaletteData = gPalette;
            texture.PaletteSize = 512;
        }
        texture.SetPlatInfo(&plat);
    }
    GXTexObj& obj() { return plat.ImageInfos.obj; }
    TextureInfo texture;
    TextureInfoPlatInfo plat;
};

// The binding cache and swap modes are globals, so each test starts from an empty cache and the
// default swaps.
class TexturePlatform : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The host is reset first because eResetChannelSwaps(true) sends the swap tables to GX,
        // and a later host reset would discard them.
        GXHostReset();
        eClearCachedTextureState();
        eResetChannelSwaps(true);
    }
    // The cache holds pointers to textures that are locals of the test body, so they are dropped
    // before another test can compare against them.
    void TearDown() override { eClearCachedTextureState(); }
};

TEST_F(TexturePlatform, RebindingAMapSkipsTheLoadButKeepsItsSwapTable)
{
    PlatTexture t(8, 8, GX_TF_RGBA8 | (1u << 29));
    t.texture.Init(false);
    EXPECT_EQ(eSetTexture(&t.texture, 0), 1);
    // Spoils the recorded mode by hand. The second call returns 0, meaning no load, yet must still
    // put table 2 back, since bit 29 of the format selects it.
    gTexMapSwapMode[0] = 0;
    EXPECT_EQ(eSetTexture(&t.texture, 0), 0);
    EXPECT_EQ(gTexMapSwapMode[0], 2);
}

TEST_F(TexturePlatform, TheStrongestSwapBitWins)
{
    struct Case {
        u32 bits;
        u8 table;
    };
    // Bit 28 selects table 3, bit 29 table 2 and bit 30 table 1. With several set the highest bit
    // decides: 3u << 28 sets bits 28 and 29 and gives 2, while 7u << 28 sets all three and gives
    // 1.
    const Case cases[] = {{0, 0}, {1u << 28, 3}, {1u << 29, 2}, {1u << 30, 1}, {7u << 28, 1}, {3u << 28, 2}};
    for (const Case& c : cases) {
        PlatTexture t(8, 8, GX_TF_I8 | c.bits);
        t.texture.Init(false);
        eSetTexture(&t.texture, 4);
        EXPECT_EQ(gTexMapSwapMode[4], c.table) << std::hex << c.bits;
        // The next pass may build its texture at the same stack address, which the cache would
        // take for the one already bound.
        eClearCachedTextureState();
    }
}

TEST_F(TexturePlatform, PalettisedTexturesUseThePaletteSlotOfTheirMap)
{
    // Init leaves the object on palette slot 0. Each bind then rewrites the slot in the object
    // itself, to 3 and then to 5, so the object names the slot of its latest map.
    PlatTexture t(8, 8, GX_TF_C8);
    t.texture.Init(false);
    EXPECT_EQ(GXGetTexObjTlut(&t.obj()), 0u);
    eSetTexture(&t.texture, 3);
    EXPECT_EQ(GXGetTexObjTlut(&t.obj()), 3u);
    eSetTexture(&t.texture, 5);
    EXPECT_EQ(GXGetTexObjTlut(&t.obj()), 5u);

    struct Case {
        u32 format;
        u16 entries;
        u32 paletteBits;
        GXTlutFmt paletteFormat;
    };
    // The entry count follows the format and not PaletteSize: C4 yields 16 entries although 512
    // bytes are supplied. Bit 31 of the format switches the palette from RGB5A3 to IA8.
    for (const Case& c : {Case{GX_TF_C4, 16, 0, GX_TL_RGB5A3}, Case{GX_TF_C8, 256, 0, GX_TL_RGB5A3},
                          Case{GX_TF_C8, 256, 1u << 31, GX_TL_IA8}}) {
        PlatTexture p(8, 8, c.format | c.paletteBits);
        p.texture.Init(false);
        EXPECT_EQ(GXGetTlutObjNumEntries(&p.plat.ImageInfos.objClut), c.entries);
        EXPECT_EQ(GXGetTlutObjFmt(&p.plat.ImageInfos.objClut), c.paletteFormat);
        EXPECT_EQ(GXGetTexObjMinFilt(&p.obj()), GX_LINEAR);
    }
}

TEST_F(TexturePlatform, OnlyPowerOfTwoSidesRepeatUntilAPaletteIsBound)
{
    // Both directions ask to tile, but Init grants it per side: 12 is no power of two, so S
    // clamps, while 16 lets T repeat. Binding leaves this plain texture as it was.
    PlatTexture plain(12, 16, GX_TF_RGBA8);
    plain.texture.TilableUV = 3;
    plain.texture.Init(false);
    EXPECT_EQ(GXGetTexObjWrapS(&plain.obj()), GX_CLAMP);
    EXPECT_EQ(GXGetTexObjWrapT(&plain.obj()), GX_REPEAT);
    eSetTexture(&plain.texture, 1);
    EXPECT_EQ(GXGetTexObjWrapS(&plain.obj()), GX_CLAMP);

    PlatTexture paletted(12, 16, GX_TF_C8);
    paletted.texture.TilableUV = 3;
    paletted.texture.Init(false);
    EXPECT_EQ(GXGetTexObjWrapS(&paletted.obj()), GX_CLAMP);
    EXPECT_EQ(GXGetTexObjWrapT(&paletted.obj()), GX_REPEAT);
    // Binding a palettised texture sets the wrap modes again, and this time S repeats in spite of
    // its width of 12.
    eSetTexture(&paletted.texture, 1);
    EXPECT_EQ(GXGetTexObjWrapS(&paletted.obj()), GX_REPEAT);
    EXPECT_EQ(GXGetTexObjWrapT(&paletted.obj()), GX_REPEAT);
}

TEST_F(TexturePlatform, MipLevelsFollowAlphaUseAndSharpening)
{
    struct Case {
        int levels;
        s8 alpha;
        s8 flags;
        float maxLod;
        float bias;
        GXAnisotropy aniso;
    };
    // The top level is levels - 1, and one less when alpha is used: 5 levels give 4, or 3 with
    // alpha. Two levels with alpha still keep 1. Flag 0x10 brings the bias and the anisotropy at
    // four levels but not at one or two.
    const Case cases[] = {
        {5, 1, 0, 3.0f, 0.0f, GX_ANISO_1},    {5, 0, 0, 4.0f, 0.0f, GX_ANISO_1},
        {2, 1, 0, 1.0f, 0.0f, GX_ANISO_1},    {2, 0, 0x10, 1.0f, 0.0f, GX_ANISO_1},
        {1, 0, 0x10, 0.0f, 0.0f, GX_ANISO_1}, {4, 0, 0x10, 3.0f, -1.2f, GX_ANISO_4},
    };
    for (const Case& c : cases) {
        PlatTexture t(16, 16, GX_TF_RGBA8, c.levels);
        t.texture.AlphaUsageType = c.alpha;
        t.texture.Flags = c.flags;
        t.texture.Init(false);
        // The trace carries only the level count, so the two rows with 5 levels, and the two with
        // 2, read alike in a failure.
        SCOPED_TRACE(c.levels);
        EXPECT_FLOAT_EQ(GXGetTexObjMinLOD(&t.obj()), 0.0f);
        EXPECT_FLOAT_EQ(GXGetTexObjMaxLOD(&t.obj()), c.maxLod);
        EXPECT_FLOAT_EQ(GXGetTexObjLODBias(&t.obj()), c.bias);
        EXPECT_EQ(GXGetTexObjMaxAniso(&t.obj()), c.aniso);
        EXPECT_EQ(GXGetTexObjMinFilt(&t.obj()), c.levels > 1 ? GX_LIN_MIP_LIN : GX_LINEAR);
    }
}

TEST_F(TexturePlatform, LightmapsReadOneHalfOfTheirPaletteOnEachOfMaps6And7)
{
    // Each half is filled with one repeated byte, so an entry reads 0x1111 or 0x2222 in either
    // byte order and shows at once which half a map received.
    alignas(32) static unsigned char palettes[1024];
    std::memset(palettes, 0x11, 512);
    std::memset(palettes + 512, 0x22, 512);
    PlatTexture t(8, 8, GX_TF_C8);
    t.texture.ImageCompressionType = TEXCOMP_8BIT_RGB24_A8;
    t.texture.PaletteData = palettes;
    t.texture.PaletteSize = 1024;
    t.texture.Init(false);
    GXHostAddReadableRange(palettes, sizeof(palettes));

    EXPECT_EQ(eSetTextureLightmap(&t.texture, 6, 7), 1);
    // The palettes are read from the state of the host's processor, so the queued commands must
    // have been carried out first.
    GXDrawDone();
    const GXHostState& gx = GXHostProcessor();
    for (u32 map : {6u, 7u}) {
        SCOPED_TRACE(map);
        const GXHostPalette palette = GXHostMapPalette(gx, map);
        // An assertion and not an expectation, because the lines below index into data.
        ASSERT_NE(palette.data, nullptr);
        EXPECT_EQ(palette.entries, 256u);
        EXPECT_EQ(palette.format, static_cast<u32>(GX_TL_IA8));
        EXPECT_EQ(palette.data[0], map == 6 ? 0x1111 : 0x2222);
        EXPECT_EQ(palette.data[255], map == 6 ? 0x1111 : 0x2222);
        EXPECT_EQ(gx.texMap[map].image, gx.texMap[6].image);
    }
    // Bound on both maps: nothing to do. Either map taken by another texture
    // binds both again.
    EXPECT_EQ(eSetTextureLightmap(&t.texture, 6, 7), 0);
    // Takes map 7 only. Map 6 still holds the light map, yet the next call must load again and
    // leave both cache entries on it.
    PlatTexture other(8, 8, GX_TF_RGBA8);
    other.texture.Init(false);
    eSetTexture(&other.texture, 7);
    EXPECT_EQ(eSetTextureLightmap(&t.texture, 6, 7), 1);
    EXPECT_EQ(sTexCache[6], &t.texture);
    EXPECT_EQ(sTexCache[7], &t.texture);

    struct Case {
        int map1, map2;
        u8 compression;
        const char* failure;
    };
    const Case cases[] = {
        {7, 6, TEXCOMP_8BIT_RGB24_A8, "mapIndex1 == 6 && mapIndex2 == 7"},
        {6, 6, TEXCOMP_8BIT_RGB24_A8, "mapIndex1 == 6 && mapIndex2 == 7"},
        {6, 7, TEXCOMP_8BIT, "TEXCOMP_8BIT_RGB24_A8"},
    };
    for (const Case& c : cases) {
        // Set on each pass, so the first two rows fail on their map numbers alone and the last on
        // its compression type alone.
        t.texture.ImageCompressionType = c.compression;
        const std::string failure = FailureOf([&] { eSetTextureLightmap(&t.texture, c.map1, c.map2); });
        EXPECT_NE(failure.find(c.failure), std::string::npos) << failure;
    }
}

// After a reset the four swap tables are the standard ones, so a texture
// stored in another channel order reads its channels through its table.
TEST_F(TexturePlatform, AResetLeavesTheStandardSwapTables)
{
    // SetUp has already sent the tables once. Clearing the log makes sure that the calls read
    // below come from this reset.
    GXHostClearLog();
    eResetChannelSwaps(true);
    const double R = GX_CH_RED, G = GX_CH_GREEN, B = GX_CH_BLUE, A = GX_CH_ALPHA;
    // Each row lists the sources of red, green, blue and alpha. Table 1, for instance, keeps the
    // colours and reads alpha from green.
    const std::vector<double> expected[4] = {{R, G, B, A}, {R, G, B, G}, {G, B, G, R}, {G, G, B, R}};
    std::vector<double> last[4];
    // A later call for the same table overwrites an earlier one, as it would on the hardware. A
    // table that was not sent stays empty and fails the comparison.
    for (const GXHostCall& call : GXHostCalls())
        if (call.name == "GXSetTevSwapModeTable" && call.args.size() == 5 && call.args[0] >= 0 && call.args[0] < 4)
            last[int(call.args[0])].assign(call.args.begin() + 1, call.args.end());
    for (int t = 0; t < 4; ++t) EXPECT_EQ(last[t], expected[t]) << "table " << t;
}

TEST_F(TexturePlatform, StageSwapsAreEmittedOnlyOnChange)
{
    eSetStageChannelSwap(2, 3);
    const u64 code = eGetTevStageSwapCode();
    EXPECT_NE(code, 0u);
    // Giving the stage a null map must leave its swap alone, so the code is compared with the one
    // saved before.
    eSetChannelSwapForMap(GX_TEVSTAGE2, GX_TEXMAP_NULL);
    EXPECT_EQ(eGetTevStageSwapCode(), code);
    // Passing false still returns both recorded codes, for the stages and for the maps, to zero.
    eResetChannelSwaps(false);
    EXPECT_EQ(eGetTevStageSwapCode(), 0u);
    EXPECT_EQ(eGetTexMapSwapCode(), 0u);
}

}  // namespace
