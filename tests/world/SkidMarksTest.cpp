// Skid marks: strings of segments, the set pool, clans and drawing.
#include <gtest/gtest.h>

#include <vector>

#include "camera/CameraMover.h"
#include "render/layers/LayerManager.h"
#include "render/View.h"
#include "support/RecordingSkidLayer.h"
#include "world/SkidMarks.h"

namespace {

// Feeds points to skid makers and checks how they become segments, how segments fill sets and how
// sets gather in clans, the map squares they lie in. Sets and clans live in global pools with a
// fixed limit, kept in order of use, so a new one can push out the oldest. SetUp opens both pools
// and puts a recording layer in the skid slot, so that RenderClans leaves packets to inspect.
// TearDown puts the slot back, closes the pools and checks that no set remains.
class SkidMarksTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        InitClans();
        InitSkids(128);
        mSaved = Rendering::LayerManager::msLayers[Rendering::LAYER_SKIDS];
        Rendering::LayerManager::msLayers[Rendering::LAYER_SKIDS] = &layer;
        view.ID = 1;
        view.H = 1000.0f;  // every set large on screen
        view.PlatInfo = &platInfo;
        // A zero normal with distance 1 gives 1 for every point, so no plane ever rejects a set.
        for (bVector4& plane : platInfo.ClippingPlanes) plane = bVector4(0, 0, 0, 1);  // and in view
    }
    void TearDown() override
    {
        Rendering::LayerManager::msLayers[Rendering::LAYER_SKIDS] = mSaved;
        CloseClans();
        CloseSkids();
        // The test's makers are already gone here; closing the pools must still account for each
        // set they made.
        EXPECT_EQ(SkidSetCounter, 0u);
        EXPECT_TRUE(SkidSetList.IsEmpty());
    }
    static void Skid(SkidMaker& maker, float x, float y, int terrain = 1, float intensity = 1.0f, int player = -1)
    {
        // The second vector runs from the centre line to one edge, so a mark is about twice 0.1 m
        // wide, across a path along x.
        const bVector3 p(x, y, 0.0f), d(0.0f, 0.1f, 0.0f);
        maker.MakeSkid(nullptr, &p, &d, terrain, intensity, 0, player);
    }
    static int CountSets()
    {
        int n = 0;
        for (SkidSet* s = SkidSetList.GetHead(); s != SkidSetList.EndOfList(); s = s->GetNext()) ++n;
        return n;
    }
    static int CountClans()
    {
        int n = 0;
        for (Clan* c = ClanList.GetHead(); c != ClanList.EndOfList(); c = c->GetNext()) ++n;
        return n;
    }

    RecordingSkidLayer layer;
    Rendering::LayerInterface* mSaved = nullptr;
    eViewPlatInfo platInfo{};
    eView view;
};

TEST_F(SkidMarksTest, StraightPointsExtendTheLastSegmentUntilThreeMetresAndOneSegmentIsNotDrawn)
{
    SkidMaker maker;
    Skid(maker, 0.0f, 0.0f);
    SkidSet* set = maker.pSkidSet;
    ASSERT_NE(set, nullptr);
    // A single segment is only a cross-section with no length yet, so there is nothing to draw.
    EXPECT_EQ(set->NumSkidSegments, 1);
    RenderClans(&view);
    EXPECT_TRUE(layer.packets.empty());

    Skid(maker, 1.0f, 0.0f);
    EXPECT_EQ(set->NumSkidSegments, 2);
    // Straight on: the second segment slides forward while the stretch is at most 3 m.
    for (float x : {2.0f, 3.0f}) {
        Skid(maker, x, 0.0f);
        EXPECT_EQ(set->NumSkidSegments, 2) << x;
        EXPECT_FLOAT_EQ(set->SkidSegments[1].Position.x, x);
    }
    Skid(maker, 4.0f, 0.0f);  // 4 m combined
    EXPECT_EQ(set->NumSkidSegments, 3);
    RenderClans(&view);
    ASSERT_EQ(layer.packets.size(), 1u);
    EXPECT_EQ(layer.packets[0].numSegments, 3);
    // 0.1 x 64 = 6.4 is cut to 6, and 6 / 64 = 0.09375.
    EXPECT_FLOAT_EQ(layer.packets[0].pos[0][0].y, 0.09375f);  // 0.1 m kept in whole 1/64 m
    EXPECT_FLOAT_EQ(layer.packets[0].pos[0][1].y, -0.09375f);
    // The points were given at height 0; drawing lifts them.
    EXPECT_FLOAT_EQ(layer.packets[0].pos[0][0].z, 0.05f);
    EXPECT_EQ(layer.packets[0].alpha[2], 255);
}

TEST_F(SkidMarksTest, SharpTurnClosesTheSetAndDropsThePoint)
{
    SkidMaker maker;
    Skid(maker, 0.0f, 0.0f);
    Skid(maker, 1.0f, 0.0f);
    Skid(maker, 2.0f, 0.0f);
    SkidSet* set = maker.pSkidSet;
    Skid(maker, 2.0f, 1.0f);  // a right angle
    EXPECT_EQ(maker.pSkidSet, nullptr);
    // The link is cut on both sides. The set stays in the pool with its two segments but can no
    // longer grow.
    EXPECT_EQ(set->pSkidMaker, nullptr);
    EXPECT_EQ(set->NumSkidSegments, 2);
    Skid(maker, 2.0f, 2.0f);  // the next point starts afresh
    EXPECT_NE(maker.pSkidSet, set);
    EXPECT_EQ(maker.pSkidSet->NumSkidSegments, 1);
}

TEST_F(SkidMarksTest, NinthSegmentAndNewTerrainContinueInANewSet)
{
    SkidMaker maker;
    // A zigzag just inside the turn limit spends a segment a point.
    for (int i = 0; i < 8; ++i) Skid(maker, 4.0f * static_cast<float>(i), (i % 2) ? 1.0f : 0.0f, 1, 0.5f);
    SkidSet* first = maker.pSkidSet;
    ASSERT_EQ(first->NumSkidSegments, 8);
    Skid(maker, 32.0f, 1.0f, 1, 1.0f);
    SkidSet* second = maker.pSkidSet;
    ASSERT_NE(second, first);
    EXPECT_EQ(first->pSkidMaker, nullptr);
    // The new set starts with a copy of the last segment, so the marks join without a gap: one
    // copied, one new.
    EXPECT_EQ(second->NumSkidSegments, 2);
    EXPECT_FLOAT_EQ(second->SkidSegments[0].Position.x, 28.0f);  // the eighth's centre
    EXPECT_EQ(second->SkidSegments[0].Intensity, 127);            // and its intensity
    EXPECT_EQ(second->SkidSegments[1].Intensity, 255);

    Skid(maker, 36.0f, 1.0f, 0);
    SkidSet* third = maker.pSkidSet;
    ASSERT_NE(third, second);
    EXPECT_EQ(third->TheTerrainType, 0);
    EXPECT_FLOAT_EQ(third->SkidSegments[0].Position.x, 32.0f);
    EXPECT_EQ(SkidSetCounter, 3u);
}

TEST_F(SkidMarksTest, FullPoolEvictsTheLeastRecentlyUsedSet)
{
    // Sized in advance, because sets point back to their makers and a growing vector would move
    // them.
    std::vector<SkidMaker> makers(129);
    // All points lie within one 64 m square, so only the limit on sets comes into play.
    for (int i = 0; i < 128; ++i) Skid(makers[i], static_cast<float>(i % 8), 0.0f);
    SkidSet* oldest = SkidSetList.GetTail();
    EXPECT_EQ(oldest, makers[0].pSkidSet);
    Skid(makers[128], 1.0f, 1.0f);
    EXPECT_EQ(SkidSetCounter, 128u);
    EXPECT_EQ(CountSets(), 128);
    // The evicted set must clear its maker's pointer, or the next point would go into a set that
    // now belongs to another.
    EXPECT_EQ(makers[0].pSkidSet, nullptr);  // its set is gone
    EXPECT_EQ(SkidSetList.GetTail(), makers[1].pSkidSet);
}

TEST_F(SkidMarksTest, FortyFirstClanEvictsTheLeastRecentlyUsedWithItsSets)
{
    std::vector<SkidMaker> makers(41);
    for (int i = 0; i < 40; ++i) Skid(makers[i], 64.0f * static_cast<float>(i), 0.0f);
    EXPECT_EQ(CountClans(), 40);
    const bVector3 first(1.0f, 0.0f, 0.0f);
    // Looking a clan up counts as use and moves it away from the tail, so the second square
    // becomes the oldest.
    GetClan(&first);  // the first square is used again
    Skid(makers[40], 64.0f * 40.0f, 0.0f);
    EXPECT_EQ(CountClans(), 40);
    EXPECT_EQ(makers[1].pSkidSet, nullptr);  // the second square went with its set
    EXPECT_NE(makers[0].pSkidSet, nullptr);
    // One set went with its clan and one was added: 40 - 1 + 1.
    EXPECT_EQ(SkidSetCounter, 40u);
}

TEST_F(SkidMarksTest, SquaresAreSixtyFourMetresWide)
{
    // The second pair needs rounding down: cutting -0.1 / 64 towards zero would put both points in
    // square 0.
    const struct {
        float a, b;
    } cases[] = {{63.9f, 64.0f}, {-0.1f, 0.1f}};
    for (const auto& c : cases) {
        const bVector3 a(c.a, 5.0f, 0.0f), b(c.b, 5.0f, 0.0f);
        EXPECT_NE(ClanHash(&a), ClanHash(&b)) << c.a;
    }
    const bVector3 a(1.0f, 5.0f, 0.0f), b(63.0f, 60.0f, 0.0f);
    EXPECT_EQ(ClanHash(&a), ClanHash(&b));
}

TEST_F(SkidMarksTest, PlayerSetsShowOnlyInTheirViewAndSmallSetsFade)
{
    SkidMaker mine, everyone;
    Skid(mine, 0.0f, 0.0f, 1, 1.0f, 1);
    Skid(mine, 1.0f, 0.0f, 1, 1.0f, 1);
    Skid(everyone, 0.0f, 2.0f);
    Skid(everyone, 1.0f, 2.0f);
    for (int id : {1, 2, 3}) {
        layer.packets.clear();
        layer.views.clear();
        view.ID = id;
        RenderClans(&view);
        // Player 1's set shows only in view 2, one above the player number; the set made with
        // player -1 shows in all three.
        EXPECT_EQ(layer.packets.size(), id == 2 ? 2u : 1u) << id;
    }
    // Five pixels for a metre: a reduction of 213 leaves 42 of 255.
    SkidSet* set = everyone.pSkidSet;
    const bVector3 camera(0.0f, 0.0f, 0.0f);
    view.ID = 1;
    // Size on screen is taken as H times length over distance, so H = 5 x distance makes one metre
    // five pixels.
    view.H = 5.0f * bDistBetween(&set->BBoxCentre, &camera);
    layer.packets.clear();
    RenderClans(&view);
    ASSERT_EQ(layer.packets.size(), 1u);
    EXPECT_EQ(layer.packets[0].alpha[0], 42);
    EXPECT_EQ(SkidSetList.GetHead(), set);  // a drawn set is the last to go
    // Four pixels or fewer: not drawn.
    view.H = 4.0f * bDistBetween(&set->BBoxCentre, &camera);
    layer.packets.clear();
    RenderClans(&view);
    EXPECT_TRUE(layer.packets.empty());
}

}  // namespace
