// The world's light-map shader on the rasteriser: a diffuse texel under a
// two-palette light map comes out as texel x light map x 2, clamped.
#include <gtest/gtest.h>

#include "host/gx/GXRasterInternal.h"
#include "host/gx/GXTexFormat.h"
#include "render/layers/WorldPackets.h"
#include "tests/host/GXRasterSupport.h"

namespace {

alignas(32) u8 gDiffuse[8 * 4 * 4];
alignas(32) u8 gLightmap[8 * 4];
alignas(32) u16 gPalettes[2][256];

class WorldLightmapRasterTest : public GXRasterTest {
protected:
    // A light map of one index whose palettes give intensity i0 (alpha a0)
    // and i1 (alpha a1), and a diffuse texture of one colour.
    static void Maps(u8 i0, u8 a0, u8 i1, u8 a1, GXColor diffuse)
    {
        for (u32 i = 0; i < 256; ++i) gPalettes[0][i] = u16(a0 << 8 | i0), gPalettes[1][i] = u16(a1 << 8 | i1);
        for (u32 y = 0; y < 4; ++y)
            for (u32 x = 0; x < 8; ++x) GXHostWriteTexel(gLightmap, 8, GX_TF_C8, x, y, 3);
        for (u32 i = 0; i < 2; ++i) {
            GXTlutObj tlut;
            GXInitTlutObj(&tlut, gPalettes[i], GX_TL_IA8, 256);
            GXLoadTlut(&tlut, GXTlut(GX_TLUT0 + 6 + i));
            GXTexObj obj;
            GXInitTexObjCI(&obj, gLightmap, 8, 4, GX_TF_C8, GX_CLAMP, GX_CLAMP, GX_FALSE, GX_TLUT0 + 6 + i);
            GXInitTexObjLOD(&obj, GX_NEAR, GX_NEAR, 0, 0, 0, GX_FALSE, GX_FALSE, GX_ANISO_1);
            GXLoadTexObj(&obj, GXTexMapID(GX_TEXMAP6 + i));
        }
        Encode(gDiffuse, 8, 4, GX_TF_RGBA8, [&](u32, u32) { return diffuse; });
        Load(gDiffuse, 8, 4, GX_TF_RGBA8, GX_TEXMAP0);
        GXInvalidateTexAll();
    }
    // The combined colour of a pixel with every texture coordinate at the centre.
    static GXColor Combine()
    {
        GXDrawDone();
        static GXRasterDraw d;
        d = GXRasterDraw();
        GXRasterDrawFor(GXHostProcessor(), &d);
        GXRasterQuadInputs in;
        for (u32 p = 0; p < 4; ++p)
            for (u32 c = 0; c < 8; ++c) in.s[c][p] = 0.5f, in.t[c][p] = 0.5f;
        GXColor out[4];
        GXRasterCombine(d, in, 0xF, out);
        return out[0];
    }
};

TEST_F(WorldLightmapRasterTest, TheDiffuseIsLitByTheLightMapDoubledAndClamped)
{
    const struct {
        u8 i0, a0, i1;
        GXColor diffuse, expected;
    } cases[] = {
        // White light map: the texel doubled, clamped at 255; alpha kept.
        {255, 255, 255, {100, 50, 200, 180}, {200, 100, 255, 180}},
        // Half light: the texel as it is (to a unit).
        {128, 128, 128, {100, 50, 200, 255}, {101, 50, 201, 255}},
        // The three channels come from palette 0's intensity and alpha and palette 1's intensity.
        {255, 0, 128, {100, 100, 100, 255}, {200, 0, 100, 255}},
    };
    GXSetNumChans(0);
    GXSetNumTexGens(2);
    GXSetNumTevStages(3);
    Rendering::PacketWorld::shaderLightmap();
    for (const auto& c : cases) {
        Maps(c.i0, c.a0, c.i1, 255, c.diffuse);
        const GXColor got = Combine();
        EXPECT_NEAR(got.r, c.expected.r, 1) << int(c.i0);
        EXPECT_NEAR(got.g, c.expected.g, 1) << int(c.i0);
        EXPECT_NEAR(got.b, c.expected.b, 1) << int(c.i0);
        EXPECT_EQ(got.a, c.expected.a) << int(c.i0);
    }
}

}  // namespace
