// Scenery culling: sections per view, the box-tree walk, the preculler and
// size tests, detail levels, the shared draw table and drawing into a view.
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "CullSection.h"
#include "camera/Camera.h"
#include "gameplay/GRaceStatus.h"
#include "main/TimeManager.h"
#include "render/CinematicTuning.h"
#include "render/View.h"
#include "world/PrecullerBooBoo.h"
#include "world/SceneryCulling.h"
#include "render/RenderFrameServices.h"
#include "world/CustomWorld.h"
#include "world/TrackInfo.h"
#include "render/eMath.h"
#include "render/layers/LayerManager.h"
#include "render/layers/WorldLayers.h"
#include "support/FakeSolid.h"
#include "support/LayerScope.h"

namespace {

// Player 1's view looking along +x from the origin with H 300.
class SceneryCullingTest : public ::testing::Test {
protected:
    // The views, cameras and culling switches are globals shared by the tests, so everything a
    // test relies on is set here and not left to the test that ran before. The view mode matters
    // because split screen changes the size limits, and the zero velocity because preculler mode 3
    // looks at speed.
    void SetUp() override
    {
        mView = View::Get(EVIEW_PLAYER1);
        mSavedCameras[0] = mView->pCamera;
        mSavedCameras[1] = View::Get(EVIEW_PLAYER2)->pCamera;
        mView->pCamera = &Player1Camera;
        View::Get(EVIEW_PLAYER2)->pCamera = &Player2Camera;
        mView->H = 300.0f;
        // Saved before the loop below overwrites them. A plane of (0, 0, 0, 1) gives every point
        // the distance 1, so no box can fall outside it.
        for (int p = 0; p < 6; ++p) mSavedPlanes[p] = mView->PlatInfo->ClippingPlanes[p];
        // Everything is in view unless a test says otherwise.
        for (bVector4& plane : mView->PlatInfo->ClippingPlanes) plane = bVector4(0, 0, 0, 1);
        mView->pCamera->CurrentKey.Position = bVector3(0.0f, 0.0f, 0.0f);
        mView->pCamera->CurrentKey.Direction = bVector3(1.0f, 0.0f, 0.0f);
        mView->pCamera->VelocityKey.Position = bVector3(0.0f, 0.0f, 0.0f);
        ViewMode::CurrentViewMode = EVIEWMODE_ONE;
        PrecullerMode = 1;
        Key_Enable_PixelCull = true;
        DisablePrecullerCounter = 0;
        TimeManager::RealTimeFrames = 0;
        gPrecullerBooBooManager.Reset();
    }
    // Puts back the cameras, the planes, the view mode and the preculler mode, so test bodies may
    // change these freely.
    void TearDown() override
    {
        ViewMode::CurrentViewMode = EVIEWMODE_NONE;
        mView->pCamera = mSavedCameras[0];
        View::Get(EVIEW_PLAYER2)->pCamera = mSavedCameras[1];
        // The offset of the reference from the array's start is the plane's index, 0 to 5.
        for (bVector4& plane : mView->PlatInfo->ClippingPlanes) plane = mSavedPlanes[&plane - mView->PlatInfo->ClippingPlanes];
        PrecullerMode = 1;
    }

    // Culls player 1's view; its records.
    std::vector<SceneryDrawInfo> Cull(GrandSceneryCullInfo& grand)
    {
        // Views fill SceneryCullInfos in the order they are set up. Slot 0, read below, is
        // therefore player 1's view only if no other view was set up first on this object.
        grand.SetupSceneryCullInfo(mView, 0);
        grand.DoCulling();
        const SceneryCullInfo& info = grand.SceneryCullInfos[0];
        // pCurrentDrawInfo points one past the last record written, so the two pointers form a
        // half-open range, empty when nothing was drawn. The records are copied out because they
        // lie in a static table that the next cull fills again from its start.
        return std::vector<SceneryDrawInfo>(info.pFirstDrawInfo, info.pCurrentDrawInfo);
    }

    View* mView = nullptr;
    Camera* mSavedCameras[2] = {};
    bVector4 mSavedPlanes[6];
};

TEST_F(SceneryCullingTest, PixelSizeShrinksWithDistanceAndIsZeroBehind)
{
    SceneryCullInfo info{};
    info.Position = bVector3(0.0f, 0.0f, 0.0f);
    info.Direction = bVector3(1.0f, 0.0f, 0.0f);
    info.H = 300.0f;
    // The size is radius x H / (distance along the view direction - radius): 5 x 300 / (200 - 5) =
    // 7.7. At 8 m the same formula would give 5 x 300 / 3 = 500, but 8 - 5 = 3 is within the
    // radius, so H is the answer. At -4 m the sphere still reaches in front of the camera, while
    // at -200 m it is wholly behind.
    const struct {
        bVector3 point;
        float radius;
        float size;
    } cases[] = {
        {{200.0f, 0.0f, 0.0f}, 5.0f, 5.0f * 300.0f / 195.0f},  // 7.7
        {{-200.0f, 0.0f, 0.0f}, 5.0f, 0.0f},                     // behind the camera
        {{-4.0f, 0.0f, 0.0f}, 5.0f, 300.0f},                     // around the camera: H
        {{8.0f, 0.0f, 0.0f}, 5.0f, 300.0f},                      // no farther than the radius
    };
    for (const auto& c : cases)
        EXPECT_NEAR(InlinedViewGetPixelSize(&info, &c.point, c.radius), c.size, 1e-3f) << c.point.x;
}

TEST_F(SceneryCullingTest, SizeDecidesWhetherAndWithWhichDetailAnInstanceIsDrawn)
{
    // Radius 2 (5 with the margin): 200 m gives 7.7, 90 m gives 17.6,
    // 60 m gives 27.3, 48 m gives 34.9 pixels.
    CullSection section(101, {{200.0f, 0.0f, 0.0f}, {90.0f, 0.0f, 0.0f}, {60.0f, 0.0f, 0.0f}, {48.0f, 0.0f, 0.0f}});
    // In the one-view mode the pixel cull drops 7.7 but keeps 17.6, and detail level 0 takes over
    // somewhere between 17.6 and 27.3. The last row shows that split screen keeps its higher limit
    // even with the pixel cull switched off.
    const struct {
        EVIEWMODE mode;
        bool pixelCull;
        int levels[4];  // detail level drawn per instance, -1 for none
    } cases[] = {
        {EVIEWMODE_ONE, true, {-1, 2, 0, 0}},
        {EVIEWMODE_ONE, false, {2, 2, 0, 0}},
        {EVIEWMODE_THREEHV, true, {-1, -1, -1, 2}},  // split screen: size 34 at least, level 2 only
        {EVIEWMODE_TWOH, false, {-1, -1, -1, 2}},
    };
    for (const auto& c : cases) {
        ViewMode::CurrentViewMode = c.mode;
        Key_Enable_PixelCull = c.pixelCull;
        GrandSceneryCullInfo grand;
        const std::vector<SceneryDrawInfo> drawn = Cull(grand);
        std::vector<int> levels(4, -1);
        for (const SceneryDrawInfo& d : drawn) {
            // SceneryInst points into the section's own instance array, so the subtraction gives
            // the instance's index whatever the order of the records. Instances without a record
            // keep the -1 set above.
            const int instance = static_cast<int>(d.SceneryInst - section.mInstances.data());
            for (int level = 0; level < 4; ++level)
                if (d.GetModel() == section.Model(level)) levels[instance] = level;
            // State 2 means wholly visible, which holds here because SetUp's planes cut nothing.
            EXPECT_EQ(d.GetVisibleState(), 2);
        }
        EXPECT_EQ(levels, std::vector<int>(c.levels, c.levels + 4)) << c.mode << " " << c.pixelCull;
    }
}

// The last two digits decide: 101 and 109 have sub numbers 1 and 9 and are taken, while 110 and
// 151 have 10 and 51 and are not, although their instances stand at the same place.
TEST_F(SceneryCullingTest, OffDrivableSectionsOnlyLowSubNumbersAreCulled)
{
    CullSection a1(101, {{20.0f, 0.0f, 0.0f}});
    CullSection a9(109, {{20.0f, 0.0f, 0.0f}});
    CullSection a10(110, {{20.0f, 0.0f, 0.0f}});
    CullSection lod(151, {{20.0f, 0.0f, 0.0f}});
    GrandSceneryCullInfo grand;
    grand.SetupSceneryCullInfo(mView, 0);
    short list[128];
    const int count = grand.WhatSectionsShouldWeDraw(list, 128, &grand.SceneryCullInfos[0]);
    EXPECT_EQ(std::vector<short>(list, list + count), (std::vector<short>{101, 109}));
    EXPECT_EQ(CurrentZoneNumber, -1);
    // The two sections taken hold one instance each, hence two records.
    EXPECT_EQ(Cull(grand).size(), 2u);
}

TEST_F(SceneryCullingTest, TreeWalkTestsOnlyPartlyVisibleNodesAndSkipsOutsideOnes)
{
    // Thirty instances make ten leaf nodes of three below the root, which is node 0; the loop
    // below therefore starts at node 1.
    std::vector<bVector3> positions(30, bVector3(20.0f, 0.0f, 0.0f));
    CullSection section(101, positions);  // root over ten nodes of three
    // The root straddles x = 0; odd nodes lie wholly at x < 0, even ones straddle it.
    for (int node = 1; node <= 10; ++node) {
        // Only the x bounds need changing, since the one plane that cuts through the scene,
        // positiveX, ignores y and z. It puts the five odd nodes outside, leaving 5 x 3 = 15
        // instances in the even nodes, which count as partly visible (state 1).
        section.mNodes[node].BBoxMin[0] = node % 2 != 0 ? -100.0f : -10.0f;
        section.mNodes[node].BBoxMax[0] = node % 2 != 0 ? -50.0f : 100.0f;
    }
    bVector4* planes = mView->PlatInfo->ClippingPlanes;
    const bVector4 everything(0, 0, 0, 1), nothing(0, 0, 0, -1), positiveX(1, 0, 0, 0);
    const struct {
        bVector4 first;  // the other five planes see everything
        int drawn, state;
    } cases[] = {
        {nothing, 0, 0},
        {everything, 30, 2},  // a wholly visible root passes its nodes on untested
        {positiveX, 15, 1},   // a partly visible root has each node tested
    };
    for (const auto& c : cases) {
        // The planes are written straight into the view, so they must be in place before Cull
        // runs. In the case that sees nothing there are no records, and its state of 0 is never
        // compared.
        planes[0] = c.first;
        for (int p = 1; p < 6; ++p) planes[p] = everything;
        GrandSceneryCullInfo grand;
        const std::vector<SceneryDrawInfo> drawn = Cull(grand);
        EXPECT_EQ(static_cast<int>(drawn.size()), c.drawn) << c.state;
        for (const SceneryDrawInfo& d : drawn) EXPECT_EQ(d.GetVisibleState(), c.state);
    }
}

// The first half checks the mask each view gets, the second how an instance's flags are held
// against it. The caller's 0x100 is added to the view's own bits, and 0x8002 appears for the
// player view but not for the other one.
TEST_F(SceneryCullingTest, ExclusionFlagsFollowTheViewAndTheRace)
{
    GRaceStatus race;
    race.mPlayMode = kPlayMode_Racing;
    GRaceStatus::fObj = &race;
    ViewMode::CurrentViewMode = EVIEWMODE_TWOH;
    GrandSceneryCullInfo grand;
    grand.SetupSceneryCullInfo(mView, 0x100);
    grand.SetupSceneryCullInfo(View::Get(EVIEW_FLAILER), 0);
    // The pointer refers to a local object, so it is cleared once both views are set up; the masks
    // are already stored by then.
    GRaceStatus::fObj = nullptr;
    EXPECT_EQ(grand.SceneryCullInfos[0].ExcludeFlags, 0x100 | 0x18 | 0x8002 | 0x1 | 0x4);
    EXPECT_EQ(grand.SceneryCullInfos[1].ExcludeFlags, 0x18 | 0x1 | 0x4);

    // An instance is left out when its low flag byte, with bits 6 and 7
    // inverted, shares a bit with the view's exclusions.
    CullSection section(101, {{20.0f, 0.0f, 0.0f}, {20.0f, 0.0f, 0.0f}, {20.0f, 0.0f, 0.0f}});
    // Worked through: 0xC0 becomes 0x00 and 0xC2 becomes 0x02, which meets the 0x8002 of player
    // views. 0x40 becomes 0x80, a bit this view does not exclude, so that instance is drawn.
    section.mInstances[0].InstanceFlags = 0xC0;         // no bit left
    section.mInstances[1].InstanceFlags = 0xC0 | 0x02;  // excluded in player views
    section.mInstances[2].InstanceFlags = 0x40;         // bit 7 comes back
    ViewMode::CurrentViewMode = EVIEWMODE_ONE;
    GrandSceneryCullInfo player;
    const std::vector<SceneryDrawInfo> drawn = Cull(player);
    ASSERT_EQ(drawn.size(), 2u);
    EXPECT_EQ(drawn[0].SceneryInst, &section.mInstances[0]);
    EXPECT_EQ(drawn[1].SceneryInst, &section.mInstances[2]);
}

TEST_F(SceneryCullingTest, PrecullerBitsHideInstancesExceptTakeoverOnes)
{
    // The camera at (100, 40): cell (3, 1) = 35.
    mView->pCamera->CurrentKey.Position = bVector3(100.0f, 40.0f, 0.0f);
    // All three instances stand 20 m ahead of the camera and pass the other tests, so only the
    // preculler bits and the Custom pointer can tell them apart.
    CullSection section(101, {{120.0f, 40.0f, 0.0f}, {120.0f, 40.0f, 0.0f}, {120.0f, 40.0f, 0.0f}});
    // One bit per cell, and a set bit hides the instance from cameras in that cell. Cell 35 is
    // byte 4, bit 3; cell 36, used below, is bit 4 of the same byte, so a test of the whole byte
    // would wrongly hide the third instance.
    section.mPrecullers[0].VisibilityBits[35 >> 3] = 1 << (35 & 7);
    section.mPrecullers[1].VisibilityBits[35 >> 3] = 1 << (35 & 7);
    SceneryCustom custom{};
    // A Custom pointer that is not null is enough to keep the instance, though its bit for cell 35
    // is set; the structure itself is all zero.
    section.mInstances[1].Custom = &custom;
    section.mPrecullers[2].VisibilityBits[36 >> 3] = 1 << (36 & 7);  // another cell
    GrandSceneryCullInfo grand;
    const std::vector<SceneryDrawInfo> drawn = Cull(grand);
    EXPECT_EQ(grand.SceneryCullInfos[0].PrecullerSectionNumber, 35);
    ASSERT_EQ(drawn.size(), 2u);
    EXPECT_EQ(drawn[0].SceneryInst, &section.mInstances[1]);
    EXPECT_EQ(drawn[1].SceneryInst, &section.mInstances[2]);
}

TEST_F(SceneryCullingTest, PrecullerModeCounterAndBooBooCellsDecide)
{
    // Mode 0 is off and mode 1 is on unless the counter is set. Mode 2 fits a cycle of 61 frames
    // whose first 15 are off: 61 acts like 0, 75 like 14 and 76 like 15. Mode 3 needs a camera
    // speed above a limit between 17 and 18. A marked boo-boo cell turns preculling off even in
    // mode 1.
    const struct {
        int mode, frame, counter;
        float speed;
        bool booboo;
        bool on;
    } cases[] = {
        {0, 0, 0, 0.0f, false, false},  {1, 0, 0, 0.0f, false, true},  {2, 0, 0, 0.0f, false, false},
        {2, 14, 0, 0.0f, false, false}, {2, 15, 0, 0.0f, false, true}, {2, 61, 0, 0.0f, false, false},
        {2, 75, 1, 0.0f, false, false}, {2, 76, 1, 0.0f, false, true},  // mode 2 ignores the counter
        {1, 0, 1, 0.0f, false, false},  {3, 0, 0, 17.0f, false, false}, {3, 0, 0, 18.0f, false, true},
        {1, 0, 0, 0.0f, true, false},
    };
    const bVector3 camera(100.0f, 40.0f, 0.0f);
    mView->pCamera->CurrentKey.Position = camera;
    for (const auto& c : cases) {
        PrecullerMode = c.mode;
        TimeManager::RealTimeFrames = c.frame;
        DisablePrecullerCounter = c.counter;
        mView->pCamera->VelocityKey.Position = bVector3(0.0f, c.speed, 0.0f);
        // Cleared for each case so that a mark cannot carry over to the next.
        gPrecullerBooBooManager.Reset();
        if (c.booboo) gPrecullerBooBooManager.Set(&camera);
        GrandSceneryCullInfo grand;
        Cull(grand);
        // A section number of -1 means that no preculler bits are consulted for the view; 35 is
        // the camera's cell.
        EXPECT_EQ(grand.SceneryCullInfos[0].PrecullerSectionNumber, c.on ? 35 : -1)
            << c.mode << " " << c.frame << " " << c.counter << " " << c.speed;
    }
    DisablePrecullerCounter = 0;

    // From mode 1 the toggle goes to 0, and from any other mode listed it goes to 1, so modes 2
    // and 3 are not returned to. The result tells whether preculling is now on.
    const struct {
        int before, after;
        bool on;
    } toggles[] = {{1, 0, false}, {0, 1, true}, {2, 1, true}, {3, 1, true}};
    for (const auto& t : toggles) {
        PrecullerMode = t.before;
        EXPECT_EQ(TogglePreculling(), t.on);
        EXPECT_EQ(PrecullerMode, t.after);
    }
    // Pixel culling is on from SetUp, so the first call reports off and the second on again.
    EXPECT_FALSE(TogglePixelCulling());
    EXPECT_TRUE(TogglePixelCulling());
}

TEST_F(SceneryCullingTest, CellNumbersWrapForNegativeCoordinates)
{
    // Cells are 32 m wide in a 32 x 32 grid that repeats every 1024 m, numbered row x 32 + column.
    // Coordinates round down, not towards zero: -1.5 falls in column -1, which wraps to 31. For
    // (-33, -1) the column is -2, or 30, and the row 31, giving 31 x 32 + 30 = 1022.
    const struct {
        float x, y;
        int cell;
    } cases[] = {{0.0f, 0.0f, 0}, {100.0f, 40.0f, 35}, {1024.0f, 0.0f, 0}, {-1.5f, 0.0f, 31}, {-33.0f, -1.0f, 1023 - 1},
                 {-32.0f, 0.0f, 31}, {1e30f, 0.0f, 0}};
    for (const auto& c : cases) EXPECT_EQ(GetPrecullerSectionNumber(c.x, c.y), c.cell) << c.x << "," << c.y;

    // The boo-boo grid repeats every 4096 m.
    const bVector3 a(10.0f, 10.0f, 0.0f), b(4106.0f, -4086.0f, 0.0f), c(42.0f, 10.0f, 0.0f);
    // 4106 - 4096 and -4086 + 4096 are both 10, so a and b name the same cell, and clearing
    // through b undoes the mark made through a. c lies 32 m further on, in another cell.
    gPrecullerBooBooManager.Set(&a);
    EXPECT_TRUE(gPrecullerBooBooManager.IsSet(&b));
    EXPECT_FALSE(gPrecullerBooBooManager.IsSet(&c));
    gPrecullerBooBooManager.Clr(&b);
    EXPECT_FALSE(gPrecullerBooBooManager.IsSet(&a));
}

TEST_F(SceneryCullingTest, BooBooScriptMarksOnlyTheLoadedRegionsValidCells)
{
    TrackInfo track{};
    // Five bytes, to include the terminating zero. The script's first line spells the region in
    // lower case and still counts, so the comparison ignores case.
    std::memcpy(track.RegionName, "CITY", 5);
    TrackInfo::LoadedTrackInfo = &track;
    const bVector3 stale(500.0f, 500.0f, 0.0f);
    // This mark is set before loading, so the count of one further down also proves that a load
    // clears the old cells.
    gPrecullerBooBooManager.Set(&stale);
    LoadPrecullerBooBooScriptText("BOOBOO: city 1 set 0 10 10 0\n"
                                  "BOOBOO: TOWN 1 SET 0 100 10 0\n"           // another region
                                  "BOOBOO: CITY 1 SET 0 200 10 0\n"
                                  "BOOBOO: CITY 1 CLR 0 200 10 0\n"
                                  "BOOBOO: CITY 1 FLIP 0 300 10 0\n"          // unknown operation
                                  "BOOBOO: CITY 1 SET 0 1e30 10 0\n"          // no cell holds it
                                  "BOOBOO: CITY 1 SET 0 400\n",               // short
                                  true);
    TrackInfo::LoadedTrackInfo = nullptr;
    int set = 0;
    // Counting the bits of the whole field catches a stray mark in any cell, not just at the
    // positions the script names.
    for (unsigned char byte : gPrecullerBooBooManager.BitField)
        for (int bit = 0; bit < 8; ++bit) set += (byte >> bit) & 1;
    EXPECT_EQ(set, 1);
    const bVector3 first(10.0f, 10.0f, 0.0f);
    EXPECT_TRUE(gPrecullerBooBooManager.IsSet(&first));

    // A missing script only clears the cells.
    LoadPrecullerBooBooScript("TRACKS\\NoSuchScript.hoo", true);
    EXPECT_FALSE(gPrecullerBooBooManager.IsSet(&first));
}

// The table is handed out in order: the second view's records begin where the first view's end.
// This is why both views are set up before the single DoCulling call.
TEST_F(SceneryCullingTest, ViewsShareTheTableAndAFullRangeDropsInstances)
{
    CullSection section(101, std::vector<bVector3>(5, bVector3(20.0f, 0.0f, 0.0f)));
    GrandSceneryCullInfo grand;
    grand.SetupSceneryCullInfo(mView, 0);
    grand.SetupSceneryCullInfo(View::Get(EVIEW_PLAYER2), 0);
    View* two_view = View::Get(EVIEW_PLAYER2);
    two_view->H = 300.0f;
    two_view->pCamera->CurrentKey.Position = bVector3(0.0f, 0.0f, 0.0f);
    two_view->pCamera->CurrentKey.Direction = bVector3(1.0f, 0.0f, 0.0f);
    grand.DoCulling();
    const SceneryCullInfo& one = grand.SceneryCullInfos[0];
    const SceneryCullInfo& two = grand.SceneryCullInfos[1];
    EXPECT_EQ(one.pFirstDrawInfo, GrandSceneryCullInfo::SceneryDrawInfoTable);
    EXPECT_EQ(one.pCurrentDrawInfo - one.pFirstDrawInfo, 5);
    EXPECT_EQ(two.pFirstDrawInfo, one.pCurrentDrawInfo);
    EXPECT_EQ(two.pCurrentDrawInfo - two.pFirstDrawInfo, 5);

    SceneryCullInfo small = one;
    small.pCurrentDrawInfo = small.pFirstDrawInfo;
    // pTopDrawInfo is the last slot that may be written, not one past it, so first + 1 leaves two
    // slots. The remaining three of the five instances are dropped without a record.
    small.pTopDrawInfo = small.pFirstDrawInfo + 1;  // room for two
    // The counter is a running total, so only its growth is compared; it counts the instances
    // stored, not those dropped.
    const int before = gNumberOfObjectRendered;
    section.mHeader.TreeCull(&small);
    EXPECT_EQ(small.pCurrentDrawInfo - small.pFirstDrawInfo, 2);
    EXPECT_EQ(gNumberOfObjectRendered - before, 2);
}

TEST_F(SceneryCullingTest, StuffSceneryHandsSolidsToTheViewAsWorldAndSmackablePackets)
{
    CullSection section(101, std::vector<bVector3>(5, bVector3(20.0f, 0.0f, 0.0f)));
    FakeSolid fake;
    // At 20 m the size is 5 x 300 / 15 = 100 pixels, well inside detail level 0, so only that
    // model needs a solid.
    section.Model(0)->Solid = &fake.solid;
    section.mInstances[2].InstanceFlags = 0x01000000;   // hidden in player view 1
    section.mInstances[3].InstanceFlags = 0x400;        // no transform
    section.mInstances[4].InstanceFlags = 0x10000000;   // a smackable prop
    section.mInstances[0].Position[0] = 7.0f;
    LayerScope layers;
    Rendering::LayerManager::init();
    const bMatrix4 savedWorldView = mView->PlatInfo->WorldViewMatrix;
    // With an identity world-view matrix, a packet's model-view matrix is the instance's own
    // transform, so the 7 set above can be read back directly.
    eIdentity(&mView->PlatInfo->WorldViewMatrix);
    GrandSceneryCullInfo grand;
    Cull(grand);
    fake.solid.NumPolys = 12;
    // Recording is on only around this one call. The hidden instance is left out while stuffing,
    // not while culling, so all five records count: 5 x 12 = 60 polygons.
    RecordCullingStats = true;  // the debug figures of the first view: records with a solid and their polygons
    grand.StuffScenery(mView, 0);
    RecordCullingStats = false;
    EXPECT_EQ(SceneryCullingStats.NumDrawRecords, 5) << "the hidden one is a record too";
    EXPECT_EQ(SceneryCullingStats.NumPolygons, 60);
    // The fake solid is declared after the section and so destroyed before it; the model must not
    // keep pointing at it.
    section.Model(0)->Solid = nullptr;
    mView->PlatInfo->WorldViewMatrix = savedWorldView;
    auto* world = Rendering::LayerManager::get<Rendering::LayerWorld>(Rendering::LAYER_WORLD);
    auto* smackable = Rendering::LayerManager::get<Rendering::LayerSmackable>(Rendering::LAYER_SMACKABLE);
    // Five records less the hidden one and the smackable one leave instances 0, 1 and 3, in that
    // order. Packet 2 is therefore the instance without a transform.
    ASSERT_EQ(world->packetCount(0), 3u);
    EXPECT_EQ(world->packet(0, 0)->modelViewMtx[0][3], 7.0f);
    EXPECT_EQ(world->packet(0, 2)->modelViewMtx[0][3], 0.0f);  // identity
    ASSERT_EQ(smackable->packetCount(0), 1u);
    EXPECT_EQ(smackable->packet(0, 0)->view, mView);
    EXPECT_FALSE(bInStuffScenery || bInStuffSmackable);
    Rendering::LayerManager::purgeAll();
}

}  // namespace
