// The world layers: sort keys, drawing a world packet (display lists, the
// optimised path, light maps), the optimised lists, the road's specular
// lookup, smackables without a shadow texture, indicators, skid strips and
// the sun's copy rectangle and visibility.
#include "render/layers/WorldLayers.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>

#include "GXCallLog.h"
#include "host/gx/GD.h"
#include "host/gx/GXHostState.h"
#include "main/GameFlowManager.h"
#include "render/TextureInfo.h"
#include "render/TextureMemory.h"
#include "render/View.h"
#include "render/eModel.h"
#include "render/layers/LayerManager.h"
#include "support/FakeSolid.h"
#include "support/LayerScope.h"
#include "support/ThrowingAsserts.h"

namespace {

using namespace Rendering;

class WorldLayersTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        LayerManager::init();
        mSavedState = TheGameFlowManager.CurrentGameFlowState;
        // Racing is the default because the optimised path is not taken in the front end; a test
        // that wants the other case sets it itself.
        TheGameFlowManager.CurrentGameFlowState = GAMEFLOW_STATE_RACING;
        GXHostClearLog();
    }
    void TearDown() override
    {
        TheGameFlowManager.CurrentGameFlowState = mSavedState;
        LayerManager::purgeAll();
    }
    LayerScope mLayers;
    GameFlowState mSavedState = GAMEFLOW_STATE_NONE;
};

// A packet of the fake solid with its box centre at view depth z.
template <typename P>
void AtDepth(P& packet, FakeSolid& fake, float z)
{
    // The packet keeps a pointer, so the fake solid must outlive it.
    packet.solid = &fake.solid;
    for (auto& row : packet.modelViewMtx)
        for (float& v : row) v = 0.0f;
    // The matrix is the identity plus a shift along z, so the depth is exactly the number given.
    // Negative z lies in front of the camera.
    packet.modelViewMtx[0][0] = packet.modelViewMtx[1][1] = packet.modelViewMtx[2][2] = 1.0f;
    packet.modelViewMtx[2][3] = z;
}

TEST_F(WorldLayersTest, SortKeysDrawOpaqueNearToFarAndAlphaFarToNear)
{
    FakeSolid fake;
    const struct {
        float z;
        u32 world;
    } cases[] = {{-10.5f, 10u}, {-300.0f, 300u}, {5.0f, 0u}, {0.0f, 0u}, {-1e12f, 0xFFFFFFFFu}};
    // The key is the distance in front of the camera without its fraction: -10.5 gives 10. Depths
    // of 0 or behind the camera give 0, and a distance too large for 32 bits stops at the maximum
    // instead of wrapping. The alpha key is the bitwise complement, so 10 becomes 0xFFFFFFF5 and
    // sorting upwards puts far packets first.
    for (const auto& c : cases) {
        PacketWorld world;
        PacketWorldAlpha alpha;
        AtDepth(world, fake, c.z);
        AtDepth(alpha, fake, c.z);
        world.computeSortKey();
        alpha.computeSortKey();
        EXPECT_EQ(world.sortKey(), c.world) << c.z;
        EXPECT_EQ(alpha.sortKey(), ~c.world) << c.z;
    }
}

TEST_F(WorldLayersTest, APacketCallsEachGroupsListOnceAndSkipsEmptyOnes)
{
    // The groups hold 2, 1 and 1 strips, so their first strips are numbers 0, 2 and 3.
    FakeSolid fake({2, 1, 1});
    alignas(32) static unsigned char lists[3][64];
    // Only each group's first strip is visited; the second group's list is empty.
    fake.mStrips[0].DataOffset = u32(uintptr_t(lists[0]));
    fake.mStrips[0].DataDisplayListSize = 64;
    fake.mStrips[1].DataDisplayListSize = 0x7;  // never visited: not the group's first strip
    fake.mStrips[2].DataDisplayListSize = 0;
    fake.mStrips[3].DataOffset = u32(uintptr_t(lists[2]));
    fake.mStrips[3].DataDisplayListSize = 32;
    PacketWorld packet;
    AtDepth(packet, fake, -5.0f);
    packet.render(false, false, false);
    // Groups one and three are called. The last call in the log must therefore be the third
    // group's list, with its own size of 32.
    ASSERT_EQ(GXHostCount("GXCallDisplayList"), 2u);
    EXPECT_EQ(LastGXArgs("GXCallDisplayList")[0], GXHostAddress(lists[2]));
    EXPECT_EQ(LastGXArgs("GXCallDisplayList")[1], 32.0);

    // Display lists must start on a 32-byte boundary, and 4 bytes more breaks that. FailureOf
    // returns the text of the assertion that fails.
    fake.mStrips[3].DataOffset += 4;
    EXPECT_NE(FailureOf([&] { packet.render(false, false, false); }).find("(stripEntry->DataOffset & 0x1f) == 0"), std::string::npos);
}

TEST_F(WorldLayersTest, TheOptimisedPathRunsOnlyInARaceAndItsListsFitTheirBuffers)
{
    FakeSolid fake({1});
    eModel model(0, true);
    model.Solid = &fake.solid;
    PacketWorld packet;
    AtDepth(packet, fake, -5.0f);
    packet.model = &model;
    TheGameFlowManager.CurrentGameFlowState = GAMEFLOW_STATE_IN_FRONTEND;
    // The second flag asks for the optimised path. In the front end the request is ignored and the
    // packet falls back to the group's own list, which is empty here.
    packet.render(false, true, false);
    EXPECT_EQ(GXHostCount("GXCallDisplayList"), 0u);  // the group's list is empty
    TheGameFlowManager.CurrentGameFlowState = GAMEFLOW_STATE_RACING;
    packet.render(false, true, false);
    ASSERT_EQ(GXHostCount("GXCallDisplayList"), 2u);  // light map, then vertex arrays
    EXPECT_EQ(LastGXArgs("GXCallDisplayList")[0], GXHostAddress(model.GDOptDLVtx));
    EXPECT_EQ(LastGXArgs("GXCallDisplayList")[1], 96.0);

    // Built lists stay within their buffers.
    GDOptInitModel(&model);
    // Building must close the list it was recording, or later GD commands would still be written
    // into the model's buffer.
    EXPECT_EQ(GDGetCurrent(), nullptr);
    // The solid belongs to the test, so the model lets go of it before it is destroyed.
    model.Solid = nullptr;
}

TEST_F(WorldLayersTest, TheRoadsSpecularCurveIsAPowerOfTheCosineAndMustStayInRange)
{
    // One row of 256 RGBA8 texels: tiles of 4 x 4 texels, of which only the
    // first row is used; each tile keeps AR pairs then GB pairs.
    alignas(32) u8 tiled[256 * 4 * 4] = {};
    LayerRoad::fillSpecLookup(tiled, 2.0f, 255.0f, 128.0f, 0.0f);
    // Returns alpha, red, green and blue of one texel. A tile is 64 bytes, with the second pairs
    // starting 32 bytes in. Texel 255 is the last of tile 63, so its alpha and red are at bytes 6
    // and 7 and its green and blue at 38 and 39.
    const auto texel = [&](int i) {
        const u8* tile = tiled + (i / 4) * 64;
        const int t = i % 4;
        return std::array<int, 4>{tile[2 * t], tile[2 * t + 1], tile[32 + 2 * t], tile[32 + 2 * t + 1]};
    };
    EXPECT_EQ(texel(0), (std::array<int, 4>{0, 0, 0, 0}));
    EXPECT_EQ(texel(255), (std::array<int, 4>{0, 255, 128, 0}));
    // The cosine for texel i is i / 255. For 128 its square is about 0.252, which gives red 64 and
    // green 32 after the fraction is cut off.
    const float mid = std::pow(128.0f / 255.0f, 2.0f);
    EXPECT_EQ(texel(128)[1], int(mid * 255.0f));
    EXPECT_EQ(texel(128)[2], int(mid * 128.0f));
    LayerRoad::fillSpecLookup(tiled, 1.0f, 300.0f, -5.0f, 255.0f);  // a look's colour out of range saturates
    EXPECT_EQ(texel(255), (std::array<int, 4>{0, 255, 0, 255}));
    // A negative power turns a cosine below 1 into a highlight above 1, which the range assertion
    // must catch.
    EXPECT_NE(FailureOf([&] { LayerRoad::fillSpecLookup(tiled, -1.0f, 255.0f, 255.0f, 255.0f); }).find("highlight >= 0.0f && highlight <= 1.0f"), std::string::npos);
}

TEST_F(WorldLayersTest, IndicatorsNeverWriteDepthAndKeepTheirOwnColour)
{
    FakeSolid fake({1});
    auto* layer = LayerManager::get<LayerIndicator>(LAYER_INDICATOR);
    // Two colours in one layer show that the register is loaded again for the second packet and
    // does not keep the first one's value.
    const GXColor colours[2] = {{255, 0, 0, 200}, {0, 0, 255, 100}};
    for (const GXColor& c : colours) {
        auto* p = static_cast<PacketIndicator*>(layer->createPacket(0));
        AtDepth(*p, fake, -5.0f);
        p->color = c;
    }
    layer->render();
    // The third argument of GXSetZMode is the depth write switch.
    EXPECT_EQ(LastGXArgs("GXSetZMode")[2], 0.0);
    std::vector<std::vector<double>> registers;
    // The whole log is searched because both register loads matter, not just the last. The
    // arguments are the register followed by red, green, blue and alpha.
    for (const GXHostCall& call : GXHostCalls())
        if (call.name == "GXSetTevColor" && call.args[0] == double(GX_TEVREG0)) registers.push_back(call.args);
    ASSERT_EQ(registers.size(), 2u);
    EXPECT_EQ(registers[0][1], 255.0);
    EXPECT_EQ(registers[1][3], 255.0);
    EXPECT_EQ(registers[1][4], 100.0);
}

TEST_F(WorldLayersTest, ASkidStripHasTwoVerticesPerCrossSectionWithSAdvancingByOne)
{
    PacketSkids skids;
    skids.numSegments = 3;
    for (int i = 0; i < 3; ++i) {
        skids.pos[i][0] = bVector3(float(i), 0.0f, 0.0f);
        skids.pos[i][1] = bVector3(float(i), 1.0f, 0.0f);
        skids.alpha[i] = u8(50 * i);
    }
    // The packet is rendered on its own, so the layer's state has to be set up by hand first.
    LayerManager::get<LayerSkids>(LAYER_SKIDS)->enterLayer();
    skids.render();  // no texture: no mark
    GXDrawDone();
    EXPECT_TRUE(GXHostPrimitives().empty());
    FakeSolid owner;
    skids.texture = &owner.mTexture;
    skids.render();
    GXDrawDone();
    ASSERT_FALSE(GXHostPrimitives().empty());
    const GXHostPrimitive& strip = GXHostPrimitives().back();
    EXPECT_EQ(strip.prim, GX_TRIANGLESTRIP);
    ASSERT_EQ(strip.vertices.size(), 6u);
    // Vertices come in pairs: v / 2 is the cross-section and v % 2 the side. Vertex 5 is side 1 of
    // section 2, so it has s = 2, t = 1 and alpha 100.
    for (int v = 0; v < 6; ++v) {
        EXPECT_EQ(strip.vertices[v].tex[0][0], float(v / 2)) << v;
        EXPECT_EQ(strip.vertices[v].tex[0][1], float(v % 2)) << v;
        EXPECT_EQ(strip.vertices[v].colour[0].a, 50 * (v / 2)) << v;
    }
}

TEST_F(WorldLayersTest, TheSunsCopyRectangleStaysInsideTheViewport)
{
    Viewport vp{};
    vp.x = 0.0f;
    vp.y = 0.0f;
    vp.w = 640.0f;
    vp.h = 480.0f;
    // The 16 x 16 square is centred on the sun and its corner comes down to an even number: 321 -
    // 8 = 313 gives 312. At the edges it is held inside: 639 would give 631, but the last corner
    // that fits is 640 - 16 = 624, and negative corners become 0.
    const struct {
        float x, y;
        int left, top;
    } cases[] = {{321.0f, 241.0f, 312, 232}, {3.0f, 2.0f, 0, 0}, {639.0f, 479.0f, 624, 464}, {-50.0f, 301.0f, 0, 292}};
    for (const auto& c : cases) {
        // -1 is not a possible answer, so a result that was not written would show.
        int left = -1, top = -1;
        SunCopyOrigin(c.x, c.y, vp, 16, 16, &left, &top);
        EXPECT_EQ(left, c.left) << c.x;
        EXPECT_EQ(top, c.top) << c.y;
    }
}

TEST_F(WorldLayersTest, SunVisibilityEasesFifteenPercentAFrameTowardsTheClearFraction)
{
    float covered = 1.0f;
    // Each step covers 15% of the remaining gap, so going towards 0 multiplies the value by 0.85:
    // 1, 0.85, 0.7225, 0.614125.
    const float expected[] = {0.85f, 0.7225f, 0.614125f};
    for (float e : expected) {
        covered = SunVisibilityStep(covered, 0.0f, 0.15f);
        EXPECT_NEAR(covered, e, 1e-6f);
    }
    float clear = 0.0f;
    for (int i = 0; i < 200; ++i) clear = SunVisibilityStep(clear, 1.0f, 0.15f);
    EXPECT_NEAR(clear, 1.0f, 1e-4f);

    // A 16 x 16 depth copy: 16 tiles of 64 bytes; one far texel in tile 3.
    std::vector<u8> depth(1024, 0x00);
    // A tile stores the two halves of its texels 32 bytes apart, two bytes per texel. Bytes 4 and
    // 5 with 36 and 37 are texel 2, complete and counted. Texel 3 has just bytes 6 and 7 set, so
    // it is not.
    u8* tile = depth.data() + 3 * 64;
    tile[4] = tile[5] = tile[32 + 4] = tile[32 + 5] = 0xff;
    tile[6] = tile[7] = 0xff;  // high half only: not far
    EXPECT_EQ(CountClearDepthTexels(depth.data(), 1024, 16, 16), 1);
    // 16 tiles of 32 bytes, times two halves, make 1024. Any other size means the copy does not
    // match the given width and height.
    EXPECT_NE(FailureOf([&] { CountClearDepthTexels(depth.data(), 1000, 16, 16); }).find("rt->getDataSize() == (tileCount * tileDataSize * 2)"), std::string::npos);
}

}  // namespace
