// The world-takeover layers: the wipe and its glow on the rasteriser with a
// one-value mask, the settled decal, the sort order and the shader chosen in
// the front end.
#include <gtest/gtest.h>

#include "host/gx/GXRasterInternal.h"
#include "host/gx/GXTexFormat.h"
#include "main/GameFlowManager.h"
#include "render/PaintTextures.h"
#include "host/gx/GXHostLog.h"
#include "host/gx/GXHostState.h"
#include "render/VtxAttrMan.h"
#include "render/eSolid.h"
#include "render/eSolidPlat.h"
#include "render/layers/ColortakeLayers.h"
#include "tests/host/GXRasterSupport.h"

using namespace Rendering;

namespace {

alignas(32) u8 gCtkDiffuse[8 * 4 * 4];
alignas(32) u8 gCtkLightmap[8 * 4];
alignas(32) u16 gCtkPalettes[2][256];
alignas(32) u8 gCtkMask[8 * 4 * 4];
alignas(32) u8 gCtkCurrent[8 * 4 * 4];
alignas(32) u8 gCtkPrevious[8 * 4 * 4];

const GXColor kCtkCurrent{200, 0, 0, 255}, kCtkPrevious{0, 0, 200, 255}, kCtkDiffuse{60, 60, 60, 255};

class ColortakeRasterTest : public GXRasterTest {
protected:
    // A half-intensity light map (lighting x 1), a grey wall and the two decals;
    // the mask is `mask` everywhere.
    static void Maps(u8 mask, GXTexMapID maskMap, GXTexMapID currMap, GXTexMapID prevMap)
    {
        LoadTwoPaletteLightmap(gCtkLightmap, gCtkPalettes, u16(128 << 8 | 128), u16(128 << 8 | 128));
        Encode(gCtkDiffuse, 8, 4, GX_TF_RGBA8, [](u32, u32) { return kCtkDiffuse; });
        Encode(gCtkMask, 8, 4, GX_TF_RGBA8, [&](u32, u32) { return GXColor{0, 0, 0, mask}; });
        Encode(gCtkCurrent, 8, 4, GX_TF_RGBA8, [](u32, u32) { return kCtkCurrent; });
        Encode(gCtkPrevious, 8, 4, GX_TF_RGBA8, [](u32, u32) { return kCtkPrevious; });
        Load(gCtkDiffuse, 8, 4, GX_TF_RGBA8, GX_TEXMAP0);
        Load(gCtkMask, 8, 4, GX_TF_RGBA8, maskMap);
        Load(gCtkCurrent, 8, 4, GX_TF_RGBA8, currMap);
        Load(gCtkPrevious, 8, 4, GX_TF_RGBA8, prevMap);
        GXInvalidateTexAll();
        GXSetTevKColor(GX_KCOLOR0, GXColor{255, 255, 255, 255});  // the light map at full strength
    }
    static GXColor Combine() { return CombinePixel(UniformInputs()); }
    // The wipe at progStart and progEnd (0..255) over a mask value.
    GXColor Wipe(u8 progStart, u8 progEnd, u8 mask)
    {
        Maps(mask, GX_TEXMAP3, GX_TEXMAP4, GX_TEXMAP5);
        mLayer.mShader = LayerColortake::eShaderCTK_Invalid;
        mLayer.shaderTransition();
        GXSetTevColor(GX_TEVREG0, GXColor{255, 255, 0, progStart});
        GXSetTevKColor(GX_KCOLOR1, GXColor{0, 0, 0, progEnd});
        return Combine();
    }
    static void Near(GXColor got, GXColor want, const char* what)
    {
        EXPECT_NEAR(got.r, want.r, 2) << what;
        EXPECT_NEAR(got.g, want.g, 2) << what;
        EXPECT_NEAR(got.b, want.b, 2) << what;
    }
    LayerColortake mLayer;
};

TEST_F(ColortakeRasterTest, TheWipeShowsTheCurrentDecalUpToProgressAndGlowsBelowItsEnd)
{
    // Wipe just begun, glow up to half: only mask 0 shows the current decal.
    Near(Wipe(0, 128, 0), kCtkCurrent, "mask 0: current, no glow");
    Near(Wipe(0, 128, 200), kCtkPrevious, "beyond the glow band: previous");
    // In the band the glow adds (1 + current) / 2 at full strength.
    Near(Wipe(0, 128, 64), GXColor{227, 127, 255, 255}, "in the band: previous and glow");
    Near(Wipe(0, 128, 128), kCtkPrevious, "the band's upper edge is open");
    // Part way: at or below progress the current decal, no glow below it.
    Near(Wipe(100, 160, 100), kCtkCurrent, "at the progress");
    Near(Wipe(100, 160, 101), GXColor{227, 127, 255, 255}, "just past it, inside the band");
    // At 1: the current decal everywhere and no glow left.
    for (const u8 mask : {0, 128, 255}) Near(Wipe(255, 255, mask), kCtkCurrent, "progress 1");
    // The glow fades out over the last sixteenth of the wipe.
    const GXColor late = Wipe(248, 255, 250);
    EXPECT_LT(late.r, 227) << "weaker glow near the end";
    EXPECT_GT(late.r, 0);
}

TEST_F(ColortakeRasterTest, ASettledSurfaceShowsItsDecalLitWhereOpaque)
{
    Maps(0, GX_TEXMAP2, GX_TEXMAP3, GX_TEXMAP5);
    mLayer.shaderSimple();
    Near(Combine(), kCtkCurrent, "the decal on map 3");
    EXPECT_EQ(mLayer.mShader, LayerColortake::eShaderCTK_Simple);
    Encode(gCtkCurrent, 8, 4, GX_TF_RGBA8, [](u32, u32) { return GXColor{200, 0, 0, 0}; });
    GXInvalidateTexAll();
    Near(Combine(), kCtkDiffuse, "a clear decal shows the lit wall");

    const struct {
        float progress;
        bool previous;
    } cases[] = {{0.0f, true}, {0.49f, true}, {0.5f, false}, {1.0f, false}};
    for (const auto& c : cases) {
        PacketColortake packet;
        packet.progStart = packet.progEnd = c.progress;
        EXPECT_EQ(LayerColortake::showsPreviousDecal(packet), c.previous) << c.progress;
    }
}

TEST(Colortake, SettledSurfacesSortAfterTransitionsEachNearToFar)
{
    eSolid solid = {};
    auto packet = [&](float depth, float start, float end) {
        PacketColortake p;
        p.solid = &solid;
        // Packets leave their matrix to the submission; a stray NaN here would sort as behind the camera.
        for (auto& row : p.modelViewMtx)
            for (float& f : row) f = 0.0f;
        p.modelViewMtx[2][3] = -depth;
        p.progStart = start, p.progEnd = end;
        p.computeSortKey();
        return p.sortKey();
    };
    const u32 settledNear = packet(10, 1, 1), settledFar = packet(50, 0.3f, 0.3f);
    const u32 wipingNear = packet(10, 0.2f, 0.4f), wipingFar = packet(50, 0.2f, 0.4f);
    EXPECT_LT(wipingNear, wipingFar);
    EXPECT_LT(wipingFar, settledNear);
    EXPECT_LT(settledNear, settledFar);
}

TEST(Colortake, TheFrontEndWithoutAGradientUsesTheInRaceShaders)
{
    GXHostReset();
    const bool madeVtxAttr = !VtxAttrMan::exists();
    if (madeVtxAttr) VtxAttrMan::init();
    const GameFlowState savedState = TheGameFlowManager.GetState();
    TextureInfo* savedGradient = PaintGradientMap;
    TheGameFlowManager.SetState(GAMEFLOW_STATE_IN_FRONTEND);
    // A solid of no polygon groups: the packet programs its shader and draws nothing.
    eStripEntry strip = {};
    eSolidPlatInfo plat = {};
    plat.StripEntryTable = &strip;
    eSolid solid = {};
    solid.PlatInfo = &plat;
    PacketColortake packet;
    packet.solid = &solid;
    LayerColortake layer;
    const struct {
        bool gradient;
        float progEnd;
        LayerColortake::eShaderCTK shader;
        size_t indirectStages;
    } cases[] = {{false, 0.0f, LayerColortake::eShaderCTK_Simple, 0},
                 {false, 0.5f, LayerColortake::eShaderCTK_Transition, 0},
                 {true, 0.0f, LayerColortake::eShaderCTK_Invalid, 1},
                 {true, 0.5f, LayerColortake::eShaderCTK_Invalid, 1}};
    TextureInfo* gradient = CreateGradientTexture();
    for (const auto& c : cases) {
        PaintGradientMap = c.gradient ? gradient : nullptr;
        packet.progEnd = c.progEnd;
        layer.mShader = LayerColortake::eShaderCTK_Invalid;
        GXHostClearLog();
        layer.renderPacket(packet);
        EXPECT_EQ(layer.mShader, c.shader) << c.gradient << " " << c.progEnd;
        const int first = GXHostFind("GXSetNumIndStages");
        ASSERT_GE(first, 0);
        EXPECT_EQ(GXHostCalls()[size_t(first)].args[0], c.gradient ? (c.progEnd > 0 ? 2 : 1) : 0)
            << c.gradient << " " << c.progEnd;
    }
    DestroyGradientTexture(gradient);
    PaintGradientMap = savedGradient;
    TheGameFlowManager.SetState(savedState);
    if (madeVtxAttr) VtxAttrMan::shutdown();
}

}  // namespace
