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
        LoadTwoPaletteLightmap(gLightmap, gPalettes, u16(a0 << 8 | i0), u16(a1 << 8 | i1));
        Encode(gDiffuse, 8, 4, GX_TF_RGBA8, [&](u32, u32) { return diffuse; });
        Load(gDiffuse, 8, 4, GX_TF_RGBA8, GX_TEXMAP0);
        GXInvalidateTexAll();
    }
    // The combined colour of a pixel with every texture coordinate at the centre.
    static GXColor Combine() { return CombinePixel(UniformInputs()); }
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
