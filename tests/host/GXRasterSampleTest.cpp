// The rasteriser's texture sampling: wrap modes, filters, levels of detail,
// palettes, perspective and unreadable images.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>
#include <vector>

#include "host/gx/GXRasterInternal.h"
#include "host/gx/GXTexFormat.h"
#include "tests/host/GXRasterSupport.h"

namespace {

// Encodes images into this one shared buffer, loads them through GX and checks which texels the
// drawn pixels show. The fixture's Load binds an image to map 0 and drops old decodes, which
// matters because tests reuse the same memory, and At draws a small quad at one fixed coordinate
// and reads it back. The later tests leave drawing aside: they build decoded textures in memory
// and call the quad samplers directly. There the results are held against single-map reads,
// against a full mask, or against BilinearOne, a plain one-pixel version of the rules.
alignas(32) u8 gImage[256 * 256 * 2];

// Encodes `colour(x, y, level)` into gImage as `levels` levels of `format`.
template <typename F>
void MakeTexture(u32 width, u32 height, u32 format, u32 levels, F colour) {
    // Levels are written one after another, largest first, with no check against the end of
    // gImage. The largest chain used here, 256 x 256 in I8 with nine levels, needs about 87,000 of
    // its 131,072 bytes.
    u8* out = gImage;
    for (u32 l = 0; l < levels; ++l) {
        // A side stops at 1 once the shift would take it to 0, so an 8 x 2 image has a 2 x 1 third
        // level.
        const u32 w = std::max(width >> l, 1u), h = std::max(height >> l, 1u);
        std::vector<GXColor> texels(w * h);
        for (u32 y = 0; y < h; ++y)
            for (u32 x = 0; x < w; ++x) texels[y * w + x] = colour(x, y, l);
        GXHostEncodeImage(texels.data(), w, h, format, out);
        out += GXHostLevelSize(w, h, format);
    }
}

// Red tells the column and green the row, in steps of 60 that stay within a byte up to 3. The
// constant blue 7 marks a pixel as coming from this image.
GXColor Texel4x4(u32 x, u32 y, u32) { return {u8(x * 60), u8(y * 60), 7, 255}; }

class GXRasterSampleTest : public GXRasterTest {
protected:
    void SetUp() override {
        GXRasterTest::SetUp();
        TexturedVertices();
    }
    static void Load(u32 width, u32 height, u32 format, GXTexWrapMode wrap, bool mipmap, GXTexFilter minFilter,
                     GXTexFilter magFilter, f32 maxLOD = 0, f32 bias = 0) {
        GXTexObj obj;
        GXInitTexObj(&obj, gImage, u16(width), u16(height), GXTexFmt(format), wrap, wrap, mipmap);
        GXInitTexObjLOD(&obj, minFilter, magFilter, 0, maxLOD, bias, GX_FALSE, GX_FALSE, GX_ANISO_1);
        GXLoadTexObj(&obj, GX_TEXMAP0);
        // A decode is kept until the next invalidation, so without this call a test could sample
        // what an earlier one had put in gImage.
        GXInvalidateTexAll();
    }
    // The colour a small quad samples at one constant coordinate.
    static GXColor At(f32 s, f32 t) {
        // Both corners get the same coordinate, so it doesn't change from pixel to pixel and the
        // read counts as magnified, from level 0.
        TexQuad(0, 0, 2, 2, s, t, s, t);
        GXDrawDone();
        return GXHostEfbColour(0, 0);
    }
};

TEST_F(GXRasterSampleTest, WrapModesAtOutsideAndInsideCoordinates) {
    MakeTexture(4, 4, GX_TF_RGBA8, 1, Texel4x4);
    // On four texels, -0.25 is texel -1 and 1.25 is texel 5. Clamp gives 0 and 3, repeat gives 3
    // and 1, and mirror gives 0 and 2, since texels 4 to 7 run backwards over 3 to 0.
    struct Case {
        GXTexWrapMode mode;
        f32 s;
        u32 texel;
    } cases[] = {{GX_CLAMP, -0.25f, 0},  {GX_CLAMP, 0.5f, 2},  {GX_CLAMP, 1.25f, 3},
                 {GX_REPEAT, -0.25f, 3}, {GX_REPEAT, 0.5f, 2}, {GX_REPEAT, 1.25f, 1},
                 {GX_MIRROR, -0.25f, 0}, {GX_MIRROR, 0.5f, 2}, {GX_MIRROR, 1.25f, 2}};
    for (const Case& c : cases) {
        Load(4, 4, GX_TF_RGBA8, c.mode, false, GX_NEAR, GX_NEAR);
        // The same coordinate goes to both axes, so red checks the wrap in s and green the wrap in
        // t.
        const GXColor got = At(c.s, c.s);
        EXPECT_EQ(got.r, c.texel * 60) << c.mode << " " << c.s;
        EXPECT_EQ(got.g, c.texel * 60) << c.mode << " " << c.s;
    }
    // Coordinates that are not numbers read a texel of the image.
    const f32 nan = std::numeric_limits<f32>::quiet_NaN(), inf = std::numeric_limits<f32>::infinity();
    for (f32 s : {nan, inf, -inf}) {
        // Earlier reads left blue 7 in this pixel; filling makes sure the value comes from this
        // draw.
        GXHostEfbFill(kClear, 0xFFFFFF);
        const GXColor got = At(s, 0.5f);
        EXPECT_EQ(got.b, 7) << s;
    }
}

TEST_F(GXRasterSampleTest, LinearAtASharedCornerIsTheMean) {
    MakeTexture(4, 4, GX_TF_RGBA8, 1, [](u32 x, u32 y, u32) {
        return GXColor{u8(x == 2 ? 200 : 10), u8(y == 2 ? 101 : 0), u8((x + y) % 2 ? 255 : 0), 255};
    });
    Load(4, 4, GX_TF_RGBA8, GX_CLAMP, false, GX_LINEAR, GX_LINEAR);
    // 0.5 x 4 - 0.5 is 1.5, so each axis takes half of texel 1 and half of texel 2. Red is (10 +
    // 200) / 2, and blue has two texels of 255 among four, 127.5, rounded up to 128.
    const GXColor mean = At(0.5f, 0.5f);  // texels 1 and 2 of both axes meet here
    EXPECT_EQ(mean.r, 105);
    EXPECT_EQ(mean.g, 51);  // 50.5, rounded up
    EXPECT_EQ(mean.b, 128);
    // 0.375 x 4 - 0.5 is exactly 1, which leaves the next texel no weight; any red above 10 would
    // be a leak from column 2.
    const GXColor centre = At(0.375f, 0.375f);  // texel (1, 1)'s centre
    EXPECT_EQ(centre.r, 10);
    EXPECT_EQ(centre.g, 0);
}

TEST_F(GXRasterSampleTest, MipLevelFromTheQuadWithBiasAndMaxLod) {
    // 256 x 256 drawn at 64 x 64: four texels a pixel, level 2.
    MakeTexture(256, 256, GX_TF_I8, 9, [](u32, u32, u32 l) { return GXColor{u8(20 * (l + 1)), 0, 0, 255}; });
    // Level l is filled with 20 x (l + 1), so the colour names the level: 60 is level 2. From that
    // level a bias of 1 leads to 3 and a bias of -1 to 1, a maximum of 1 holds it at 1, and a
    // filter without mipmaps stays on 0.
    struct Case {
        GXTexFilter filter;
        f32 maxLOD, bias;
        u32 level;
    } cases[] = {{GX_NEAR_MIP_NEAR, 8, 0, 2}, {GX_NEAR_MIP_NEAR, 8, 1, 3}, {GX_NEAR_MIP_NEAR, 1, 0, 1},
                 {GX_LIN_MIP_LIN, 8, 0, 2},   {GX_LIN_MIP_NEAR, 8, -1, 1}, {GX_NEAR, 8, 0, 0}};
    for (const Case& c : cases) {
        Load(256, 256, GX_TF_I8, GX_REPEAT, true, c.filter, GX_LINEAR, c.maxLOD, c.bias);
        TexQuad(0, 0, 64, 64, 0, 0, 1, 1);
        // The whole area has to match, so a pixel at the edge or on the quad's diagonal that
        // picked another level, or mixed in a part of one, fails the test.
        EXPECT_EQ(Count(GXColor{u8(20 * (c.level + 1)), u8(20 * (c.level + 1)), u8(20 * (c.level + 1)), 255}, 0, 0, 64, 64),
                  64u * 64u)
            << c.filter << " " << c.maxLOD << " " << c.bias;
    }
}

TEST_F(GXRasterSampleTest, AnisotropyTakesTheLevelOfTheShorterAxis) {
    // 256 x 256 squeezed into 64 x 16: 4 and 16 texels a pixel.
    MakeTexture(256, 256, GX_TF_I8, 9, [](u32, u32, u32 l) { return GXColor{u8(20 * (l + 1)), 0, 0, 255}; });
    // Without anisotropy the longer step decides: 16 texels a pixel is level 4. Each doubling of
    // the limit halves that step, so 2 gives 8 texels and level 3, and 4 gives 4 texels and level
    // 2, where the shorter axis already is.
    struct Case {
        GXAnisotropy aniso;
        u32 level;
    } cases[] = {{GX_ANISO_1, 4}, {GX_ANISO_2, 3}, {GX_ANISO_4, 2}};
    for (const Case& c : cases) {
        GXTexObj obj;
        GXInitTexObj(&obj, gImage, 256, 256, GX_TF_I8, GX_REPEAT, GX_REPEAT, GX_TRUE);
        // Set up here and not through Load, which fixes the anisotropy at 1. The maximum of 8
        // leaves level 4 within reach.
        GXInitTexObjLOD(&obj, GX_NEAR_MIP_NEAR, GX_LINEAR, 0, 8, 0, GX_FALSE, GX_FALSE, c.aniso);
        GXLoadTexObj(&obj, GX_TEXMAP0);
        TexQuad(0, 0, 64, 16, 0, 0, 1, 1);
        const u8 v = u8(20 * (c.level + 1));
        EXPECT_EQ(Count(GXColor{v, v, v, 255}, 0, 0, 64, 16), 64u * 16u) << c.aniso;
    }
}

TEST_F(GXRasterSampleTest, PaletteTexturesReadTheirSlot) {
    alignas(32) static u16 palette[16];
    // Entry i has red 16 x i, so the colour read tells which entry was used.
    for (u32 i = 0; i < 16; ++i) palette[i] = u16(GXHostPack(GX_TF_RGB565, GXColor{u8(i * 16), 0, 255, 255}));
    GXTlutObj tlut;
    GXInitTlutObj(&tlut, palette, GX_TL_RGB565, 16);
    GXLoadTlut(&tlut, GX_TLUT0);
    // Each texel holds its own column as a palette index, so column 5 must show entry 5.
    for (u32 y = 0; y < 8; ++y)
        for (u32 x = 0; x < 8; ++x) GXHostWriteTexel(gImage, 8, GX_TF_C4, x, y, x);
    GXTexObj obj;
    // The slot named here must be the one the palette was loaded into above.
    GXInitTexObjCI(&obj, gImage, 8, 8, GX_TF_C4, GX_CLAMP, GX_CLAMP, GX_FALSE, GX_TLUT0);
    GXInitTexObjLOD(&obj, GX_NEAR, GX_NEAR, 0, 0, 0, GX_FALSE, GX_FALSE, GX_ANISO_1);
    GXLoadTexObj(&obj, GX_TEXMAP0);
    // The half puts the coordinate at the centre of column 5, clear of its neighbours.
    const GXColor c = At(5.5f / 8, 0.5f);
    // Red 80 doesn't survive five bits unchanged, so the expected value is unpacked from the
    // stored entry.
    EXPECT_EQ(c.r, GXHostUnpack(GX_TF_RGB565, palette[5]).r);
    EXPECT_EQ(c.b, 255);
}

TEST_F(GXRasterSampleTest, CheckerboardFloorInPerspective) {
    // A floor at y = -1 from z = -2 to -20, x from -4 to 4, one repeat of
    // an 8 x 8 checkerboard; each tested pixel samples the texel its ray meets.
    MakeTexture(8, 8, GX_TF_RGBA8, 1, [](u32 x, u32 y, u32) {
        return (x + y) % 2 ? GXColor{255, 255, 255, 255} : GXColor{0, 0, 0, 255};
    });
    Load(8, 8, GX_TF_RGBA8, GX_REPEAT, false, GX_NEAR, GX_NEAR);
    const f32 fov = 60, aspect = 640.0f / 480;
    Mtx44 p;
    C_MTXPerspective(p, fov, aspect, 1, 100);
    GXSetProjection(p, GX_PERSPECTIVE);
    GXBegin(GX_QUADS, GX_VTXFMT0, 4);
    // The far edge has t = 1 and the near edge t = 0, so t grows with distance, as in the formula
    // used for checking below.
    GXPosition3f32(-4, -1, -20), GXTexCoord2f32(0, 1);
    GXPosition3f32(4, -1, -20), GXTexCoord2f32(1, 1);
    GXPosition3f32(4, -1, -2), GXTexCoord2f32(1, 0);
    GXPosition3f32(-4, -1, -2), GXTexCoord2f32(0, 0);
    GXEnd();
    GXDrawDone();
    // The angle is the full vertical field in degrees; dividing by 360 instead of 180 also halves
    // it.
    const f32 cot = 1 / std::tan(fov * 3.14159265f / 360);
    u32 checked = 0, wrong = 0;
    // The horizon is at row 240, so starting at 250 keeps yn below zero and the division by it
    // sound. The steps of 7 and 13 check a spread of pixels without reading them all.
    for (u32 py = 250; py < 480; py += 7)
        for (u32 px = 3; px < 640; px += 13) {
            // The half moves from the pixel's corner to its centre, where it is sampled.
            const f32 xn = (f32(px) + 0.5f - 320) / 320, yn = (240 - (f32(py) + 0.5f)) / 240;
            // A floor point at y = -1 projects to -cot / depth, which is solved for depth here.
            // Row 299 has yn = -0.248 and so a depth of 6.99, which the next lines turn into t =
            // 2.22.
            const f32 depth = -cot / yn;  // -z of the floor seen through the pixel
            const f32 x = xn * depth * aspect / cot;
            const f32 s = (x + 4) / 8 * 8, t = (depth - 2) / 18 * 8;
            // The ray misses the floor here: row 250 looks 39.6 deep, past the far edge at 20.
            if (s < 0 || s >= 8 || t < 0 || t >= 8) continue;
            // Within a tenth of a texel of a border, rounding may pick either side, so such pixels
            // prove nothing.
            if (std::fabs(s - std::round(s)) < 0.1f || std::fabs(t - std::round(t)) < 0.1f) continue;
            const bool white = (u32(s) + u32(t)) % 2;
            ++checked;
            wrong += GXHostEfbColour(px, py).r != (white ? 255 : 0);
        }
    // Guards against passing because the two skips above left nothing to compare.
    EXPECT_GT(checked, 100u);
    EXPECT_EQ(wrong, 0u);
}

// The game invalidates after every copy into a texture, several times a
// frame: a texture whose memory did not change keeps its decode.
TEST_F(GXRasterSampleTest, InvalidationDecodesAgainOnlyWhatChanged) {
    const auto plain = [](GXColor c) { return [c](u32, u32, u32) { return c; }; };
    MakeTexture(8, 8, GX_TF_RGB5A3, 1, plain({255, 0, 0, 255}));
    Load(8, 8, GX_TF_RGB5A3, GX_CLAMP, false, GX_NEAR, GX_NEAR);
    GXDrawDone();
    // The address identifies the decode. It is only compared later on, not read through, so it
    // doesn't matter whether the old decode still exists by then.
    const GXRasterTexture* first = GXRasterTextureFor(GXHostProcessor(), 0);
    GXInvalidateTexAll();
    GXDrawDone();
    EXPECT_EQ(GXRasterTextureFor(GXHostProcessor(), 0), first);
    // Written over: the old decode until the next invalidation, then the new.
    MakeTexture(8, 8, GX_TF_RGB5A3, 1, plain({0, 255, 0, 255}));
    // The memory already holds green, but without an invalidation the texture isn't looked at
    // again.
    EXPECT_EQ(GXRasterTextureFor(GXHostProcessor(), 0), first);
    GXInvalidateTexAll();
    GXDrawDone();
    const GXRasterTexture* second = GXRasterTextureFor(GXHostProcessor(), 0);
    EXPECT_NE(second, first);
    // Texel 63 is the last of the 8 x 8, so the new decode has to reach the end of the image.
    EXPECT_TRUE(Same(second->texels[63], GXColor{0, 255, 0, 255}));
    EXPECT_TRUE(Same(At(0.5f, 0.5f), GXColor{0, 255, 0, 255}));
}

TEST_F(GXRasterSampleTest, UnreadableTextureIsMagentaReportedOnce) {
    GXTexObj obj;
    GXInitTexObj(&obj, reinterpret_cast<void*>(uintptr_t(0x40)), 8, 8, GX_TF_RGBA8, GX_CLAMP, GX_CLAMP, GX_FALSE);
    GXLoadTexObj(&obj, GX_TEXMAP0);
    GXInvalidateTexAll();
    GXDrawDone();
    // Counted after the texture is set and before the first read, so the one new fault below must
    // stand for both reads together.
    const u32 faults = GXHostFaultCount();
    const GXColor first = At(0.5f, 0.5f), second = At(0.25f, 0.25f);
    EXPECT_TRUE(Same(first, GXColor{255, 0, 255, 255}));
    EXPECT_TRUE(Same(second, GXColor{255, 0, 255, 255}));
    EXPECT_EQ(GXHostFaultCount(), faults + 1);
    // So does one larger than any texture may be.
    GXInitTexObj(&obj, gImage, 4096, 4096, GX_TF_RGBA8, GX_CLAMP, GX_CLAMP, GX_FALSE);
    // The image address is a readable one this time, so the size has to be the reason. A decode of
    // 4096 x 4096 would run far beyond the end of gImage.
    GXLoadTexObj(&obj, GX_TEXMAP0);
    EXPECT_TRUE(Same(At(0.5f, 0.5f), GXColor{255, 0, 255, 255}));
}

// A decoded 16 x 16 texture with every level, its texels from `seed`.
GXRasterTexture Levels(u32 seed) {
    GXRasterTexture t;
    t.width = t.height = 16, t.levels = 5;
    for (u32 l = 0, at = 0; l < t.levels; ++l) {
        // The levels lie packed in one array, at offsets 0, 256, 320, 336 and 340, for 341 texels
        // in all.
        t.levelWidth[l] = t.levelHeight[l] = 16 >> l, t.offset[l] = at;
        at += (16 >> l) * (16 >> l);
    }
    t.texels.resize(16 * 16 + 8 * 8 + 4 * 4 + 2 * 2 + 1);
    // The seed changes only the contents. Textures from different seeds have the same layout,
    // which reading them together depends on.
    for (u32 i = 0; i < t.texels.size(); ++i)
        t.texels[i] = {u8(i * 37 + seed), u8(i * 11 + 3 * seed), u8(i ^ seed), u8(255 - i * 5)};
    return t;
}

TEST_F(GXRasterSampleTest, MapsReadTogetherMatchEachReadAlone) {
    const GXRasterTexture a = Levels(1), b = Levels(90), c = Levels(200);
    const GXRasterTexture* tex[3] = {&a, &b, &c};
    struct Case {
        const char* what;
        u8 minFilter, magFilter, wrap, aniso;
        f32 scale;  // the quad's span in texture coordinates, which picks the level
        u32 mask;
    } cases[] = {
        {"between two levels", GX_LIN_MIP_LIN, GX_LINEAR, GX_REPEAT, GX_ANISO_1, 0.4f, 0xF},
        {"between two levels, some pixels", GX_LIN_MIP_LIN, GX_LINEAR, GX_MIRROR, GX_ANISO_1, 0.3f, 0x6},
        {"one level", GX_LIN_MIP_NEAR, GX_LINEAR, GX_CLAMP, GX_ANISO_1, 0.2f, 0xB},
        {"magnified", GX_LIN_MIP_LIN, GX_LINEAR, GX_REPEAT, GX_ANISO_1, 0.01f, 0xF},
        {"one filter", GX_LINEAR, GX_LINEAR, GX_REPEAT, GX_ANISO_1, 0.5f, 0x9},
        {"nearest", GX_NEAR_MIP_NEAR, GX_NEAR, GX_REPEAT, GX_ANISO_1, 0.4f, 0xF},
        {"anisotropic", GX_LIN_MIP_LIN, GX_LINEAR, GX_REPEAT, GX_ANISO_4, 0.4f, 0xF},
    };
    for (const Case& k : cases) {
        GXHostTexMap m;
        m.minFilter = k.minFilter, m.magFilter = k.magFilter, m.wrapS = m.wrapT = k.wrap, m.maxAniso = k.aniso;
        // Five levels are numbered 0 to 4, so this lets the smallest be reached.
        m.maxLOD = 4;
        const GXHostTexMap* maps[3] = {&m, &m, &m};
        // The step between pixels is scale x 16 texels: 0.4 gives 6.4, between levels 2 and 3,
        // while 0.01 gives 0.16, less than a texel, and so counts as magnified.
        const f32 s[4] = {-0.3f, -0.3f + k.scale, -0.3f, -0.3f + k.scale};
        // The anisotropic case moves only a fifth as far from pixel 0 down to pixel 2 as it does
        // across, which makes the area under a pixel long and narrow.
        const f32 t[4] = {0.7f, 0.7f, 0.7f + k.scale * (k.aniso == GX_ANISO_4 ? 0.2f : 1), 0.7f + k.scale};
        GXColor together[3][4], alone[4];
        GXColor* outs[3] = {together[0], together[1], together[2]};
        // Each case starts with its own memo, so nothing in it carries over from a case with
        // another scale.
        GXRasterLodMemo memo;
        GXRasterSampleQuadsAlike(tex, maps, 3, s, t, outs, k.mask, &memo);
        for (u32 i = 0; i < 3; ++i) {
            // The single read gets the same mask, so pixels left out are compared as well and must
            // come out equal.
            GXRasterSampleQuad(*tex[i], m, s, t, alone, nullptr, nullptr, k.mask);
            for (u32 p = 0; p < 4; ++p) EXPECT_TRUE(Same(together[i][p], alone[p])) << k.what << " map " << i << " pixel " << p;
        }
    }
    // What keeps maps from reading together.
    GXHostTexMap m, other;
    m.minFilter = other.minFilter = GX_LIN_MIP_LIN;
    // The two textures differ in their texels and the maps not at all, so contents alone don't
    // keep maps apart.
    EXPECT_TRUE(GXRasterSamplesAlike(a, m, b, other));
    other.wrapT = GX_MIRROR;
    EXPECT_FALSE(GXRasterSamplesAlike(a, m, b, other));
    GXRasterTexture small = Levels(5);
    // Level 3 should be 2 wide. The top level still matches, so the answer must depend on the
    // smaller levels' sizes too.
    small.levelWidth[3] = 1;
    EXPECT_FALSE(GXRasterSamplesAlike(a, m, small, m));
}

// A pixel in the mask reads the same whatever else the mask holds (a row
// of the quad left out is not read); the others read transparent black.
TEST_F(GXRasterSampleTest, PixelsInTheMaskReadAsIfEveryPixelWere) {
    const GXRasterTexture a = Levels(3), b = Levels(120);
    const GXRasterTexture* tex[2] = {&a, &b};
    GXHostTexMap m;
    m.minFilter = GX_LIN_MIP_LIN, m.magFilter = GX_LINEAR, m.maxLOD = 4;
    const GXHostTexMap* maps[2] = {&m, &m};
    // Steps of about 5.6 and 6.2 texels fall between levels 2 and 3, so a level worked out from
    // the masked pixels alone could show up as a different mix.
    const f32 s[4] = {0.13f, 0.48f, 0.11f, 0.5f}, t[4] = {0.2f, 0.22f, 0.55f, 0.57f};
    GXColor whole[2][4];
    GXColor* wholeOuts[2] = {whole[0], whole[1]};
    GXRasterLodMemo first;
    // The full mask gives the reference that the partial masks are held against.
    GXRasterSampleQuadsAlike(tex, maps, 2, s, t, wholeOuts, 0xF, &first);
    for (u32 mask = 1; mask < 16; ++mask) {
        // The arrays get no values here, so the zeros expected for pixels outside the mask have to
        // be written by the calls themselves.
        GXColor together[2][4], alone[4];
        GXColor* outs[2] = {together[0], together[1]};
        GXRasterLodMemo memo;
        GXRasterSampleQuadsAlike(tex, maps, 2, s, t, outs, mask, &memo);
        for (u32 i = 0; i < 2; ++i) {
            GXRasterSampleQuad(*tex[i], m, s, t, alone, nullptr, nullptr, mask);
            for (u32 p = 0; p < 4; ++p) {
                const GXColor want = mask >> p & 1 ? whole[i][p] : GXColor{0, 0, 0, 0};
                EXPECT_TRUE(Same(together[i][p], want)) << "mask " << mask << " map " << i << " pixel " << p;
                EXPECT_TRUE(Same(alone[p], want)) << "mask " << mask << " map " << i << " pixel " << p << " alone";
            }
        }
    }
}

// One level's bilinear read, one pixel at a time from the rules: the texel
// below the coordinate less half a texel and the next, each wrapped on its
// own, weights in 1/256 rounded with halves up, the four-texel sum rounded.
s32 WrapOne(s32 i, s32 n, u32 mode) {
    // The remainder of a negative number is negative or zero in C++, so n is added before taking
    // it again: -1 on 4 texels gives -1, then 3.
    if (mode == GX_REPEAT) return ((i % n) + n) % n;
    if (mode == GX_MIRROR) {
        // The pattern repeats every 2n texels and its second half runs backwards. With n = 4,
        // texel 5 reads 8 - 1 - 5 = 2, and -1 becomes 7 and reads 0.
        const s32 m = ((i % (2 * n)) + 2 * n) % (2 * n);
        return m < n ? m : 2 * n - 1 - m;
    }
    return std::clamp(i, 0, n - 1);
}
GXColor BilinearOne(const GXRasterTexture& tex, u32 wrapS, u32 wrapT, f32 s, f32 t) {
    const s32 w = s32(tex.width), h = s32(tex.height);
    auto split = [](f32 coord, s32 n, s32* whole) {
        // Texel centres lie at halves, so taking half a texel off makes the whole part the lower
        // neighbour. Coordinate 0.1 on 16 texels gives 1.1: texel 1, with weight 26 of 256 for
        // texel 2.
        const f32 x = coord * f32(n) - 0.5f;
        *whole = s32(std::floor(x));
        // Floor, not a cast, keeps the fraction positive left of the image: -5.3 is texel -6 and
        // 0.7. A fraction close to 1 rounds to 256, which leaves the lower texel a weight of 0.
        return u32(std::floor((x - f32(*whole)) * 256.0f + 0.5f));
    };
    s32 x0, y0;
    const u32 wx = split(s, w, &x0), wy = split(t, h, &y0);
    // The neighbour is wrapped after adding 1. Under repeat, the texel after 15 on a side of 16 is
    // 0, not 16.
    const s32 xs[2] = {WrapOne(x0, w, wrapS), WrapOne(x0 + 1, w, wrapS)};
    const s32 ys[2] = {WrapOne(y0, h, wrapT), WrapOne(y0 + 1, h, wrapT)};
    u32 sum[4] = {};
    for (u32 j = 0; j < 2; ++j)
        for (u32 i = 0; i < 2; ++i) {
            const GXColor c = tex.texels[size_t(ys[j]) * w + xs[i]];
            // The four weights add up to 65536, so the sums below need a shift by 16, with 32768
            // as the half for rounding. The largest sum, 255 x 65536, fits easily in 32 bits.
            const u32 weight = (i ? wx : 256 - wx) * (j ? wy : 256 - wy);
            sum[0] += c.r * weight, sum[1] += c.g * weight, sum[2] += c.b * weight, sum[3] += c.a * weight;
        }
    return {u8((sum[0] + 32768) >> 16), u8((sum[1] + 32768) >> 16), u8((sum[2] + 32768) >> 16), u8((sum[3] + 32768) >> 16)};
}

// A quad's bilinear reads of one level match the one-pixel rules under every
// wrap on both axes, for sides of a power of two and not (render targets are
// clamped and seldom a power of two), at coordinates inside, outside and on
// the edges.
TEST_F(GXRasterSampleTest, QuadBilinearReadsMatchOnePixelRulesUnderEveryWrap) {
    // On the side of 1, both neighbours wrap to the same texel under each mode, so the result
    // there must not depend on s.
    const u32 sizes[][2] = {{16, 8}, {5, 3}, {160, 120}, {1, 7}};
    const u32 wraps[] = {GX_CLAMP, GX_REPEAT, GX_MIRROR};
    // 0.003125 and 0.996875 are the centres of the first and last texels on a side of 160, and
    // 0.00625 is the border between its first two.
    const f32 coords[][4] = {{0.1f, 0.13f, 0.1f, 0.13f},    {-0.3f, -0.01f, 0.999f, 1.0f},
                             {0.0f, 0.5f, 1.7f, -2.2f},     {0.49f, 0.5f, 0.51f, 0.52f},
                             {0.003125f, 0.00625f, 0.99f, 0.996875f},
                             // texel centres of 16 and 8 texels: each pixel reads one texel
                             {0.03125f, 0.09375f, 0.15625f, 0.96875f}, {0.0625f, 0.1875f, 0.3125f, 0.9375f}};
    for (const auto& size : sizes) {
        GXRasterTexture tex;
        tex.width = size[0], tex.height = size[1], tex.levels = 1;
        tex.levelWidth[0] = size[0], tex.levelHeight[0] = size[1];
        tex.texels.resize(size_t(size[0]) * size[1]);
        for (u32 i = 0; i < tex.texels.size(); ++i) tex.texels[i] = {u8(i * 37), u8(i * 11 + 5), u8(i ^ 0x5A), u8(255 - i * 3)};
        for (u32 wrapS : wraps)
            for (u32 wrapT : wraps)
                for (const auto& s : coords)
                    for (const auto& t : coords) {
                        GXHostTexMap m;
                        // Both filters are the same and there is one level, so the wide steps
                        // between these coordinates can't change how the texture is read.
                        m.minFilter = m.magFilter = GX_LINEAR, m.wrapS = wrapS, m.wrapT = wrapT;
                        GXColor got[4];
                        GXRasterSampleQuad(tex, m, s, t, got);
                        for (u32 p = 0; p < 4; ++p) {
                            // The reference takes each pixel by itself, so a value that slips from
                            // one pixel of the quad to another shows up as a mismatch.
                            const GXColor want = BilinearOne(tex, wrapS, wrapT, s[p], t[p]);
                            ASSERT_TRUE(Same(got[p], want)) << size[0] << "x" << size[1] << " wraps " << wrapS << "/"
                                                            << wrapT << " at " << s[p] << ", " << t[p];
                        }
                    }
    }
}

}  // namespace
