// The world map screen on the demo package and the demo track's map: zoom
// levels and the remote's single zoom button, the stored zoom, the cursor's
// pan at the view's edge, snapping to items and the selection's lock, the
// action queues following the controller, and a package without an object.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "frontend/FEObjectHelpers.h"
#include "frontend/FEngInterfaces.h"
#include "frontend/feng/FEHash.h"
#include "frontend/feng/FEObject.h"
#include "gameplay/GRaceStatus.h"
#include "host/os/OSReport.h"
#include "main/TimeManager.h"
#include "menus/worldmap/UITrackMapStreamer.h"
#include "menus/worldmap/WorldMap.h"
#include "menus/worldmap/WorldMapFixture.h"
#include "platform/InputTestDevice.h"
#include "platform/input/ActionQueue.h"
#include "platform/input/IOModule.h"
#include "support/DataIdOverride.h"

namespace {

// Adds nothing to the shared fixture; it gives the tests below a suite name of their own.
struct WorldMapScreenTest : worldmaptest::MapScreenTest {};

TEST_F(WorldMapScreenTest, TheRemoteAloneCyclesBackFromTheClosestLevelWhileOthersStopAtTheEnds)
{
    WorldMap* map = Open();
    ASSERT_NE(map, nullptr);
    // Scrolling moves between levels 1 and 2 only: going back from 1 stays at 1 and does not reach
    // the world view at 0. With mask 1, next from 2 wraps to 1, while with mask 3 it stays at 2.
    const struct {
        int mask, from;
        eWMScrollDir dir;
        int to;
    } cases[] = {
        {1, 2, eWMSD_NEXT, 1}, {1, 1, eWMSD_NEXT, 2}, {1, 1, eWMSD_PREV, 1},
        {3, 2, eWMSD_NEXT, 2}, {3, 1, eWMSD_NEXT, 2}, {3, 1, eWMSD_PREV, 1}, {5, 2, eWMSD_PREV, 1},
        {3, 2, eWMSD_NONE, 2},
    };
    for (const auto& c : cases) {
        remote.mask = c.mask;
        // The opening zoom onto the first item blocks ScrollZoom, as the end of this test shows,
        // so it has to be off for the cases to have any effect.
        map->mZoomOntoFirstItem = false;
        map->CurrentZoom = c.from;
        map->ScrollZoom(c.dir);
        EXPECT_EQ(map->CurrentZoom, c.to) << c.mask << " " << c.from << " " << c.dir;
        const float f = WorldMap::GetZoomFactor(static_cast<eWorldMapZoomLevels>(c.to));
        // CurrentZoom was written directly, which leaves the easing's target as it was. Only a
        // real change of level sets a new target, so only then can it be compared. The target is
        // the inverse of the level's factor.
        if (c.to != c.from) {
            EXPECT_FLOAT_EQ(map->MapStreamer->ZoomCubic.x.ValDesired, 1.0f / f);
        }
    }
    map->CurrentZoom = 1;
    map->mZoomOntoFirstItem = true;
    map->ScrollZoom(eWMSD_NEXT);
    EXPECT_EQ(map->CurrentZoom, 1) << "the opening zoom blocks zooming";
}

TEST_F(WorldMapScreenTest, EveryLevelChangeIsStoredForTheMapOrThePursuitAndTheQuickListRestoresIt)
{
    WorldMap* map = Open();
    ASSERT_NE(map, nullptr);
    ids.Watch(5051);
    map->mZoomOntoFirstItem = false;
    map->Zoom(2);
    EXPECT_EQ(ids.Written(5051, -1), 2);
    map->Zoom(0);
    EXPECT_EQ(ids.Written(5051, -1), 0);
    EXPECT_EQ(ids.Written(5052, -1), DataIdOverride::kNotWritten);
    EXPECT_NEAR(map->MapStreamer->PanCubic.x.ValDesired, WorldMap::Twk_default_pan_x, 1e-6f) << "the world view is centred";
    // This value makes the map treat the game as being in a pursuit. The level then goes to 5052,
    // and 5051 keeps the 0 stored before.
    ids.SetInt(11003, 1);  // a pursuit
    map->Zoom(1);
    EXPECT_EQ(ids.Written(5052, -1), 1);
    EXPECT_EQ(ids.Written(5051, -1), 0);

    ids.SetInt(11003, 0);
    // The screen is at level 1 here, so a stored 2 makes the restoring visible. The pursuit is
    // switched off first, so that the level is read from the map's own entry.
    ids.SetInt(5051, 2);
    map->UnfocusQuickList();
    EXPECT_EQ(map->CurrentZoom, 2);
    EXPECT_EQ(map->mView, 1u);
}

TEST_F(WorldMapScreenTest, ACursorPastTheViewsEdgePansByHalfTheExcessAboveTheWorldView)
{
    WorldMap* map = Open();
    ASSERT_NE(map, nullptr);
    const bVector2 tl = map->mMapTopLeftViewRegion, br = map->mMapBottomRightViewRegion;
    const float w = br.x - tl.x, h = br.y - tl.y;
    ASSERT_GT(w, 0.0f);
    // The pan is a share of the map, so half the excess is divided by the view's size. If the view
    // were 360 units wide, a move 36 past the right edge would give 0.5 + 0.5 x 0.1 = 0.55. At
    // level 0 the same move leaves the pan in the centre.
    const struct {
        int level;
        float dx, dy;
        float panX, panY;
    } cases[] = {
        {1, 36.0f, 0.0f, 0.5f + 0.5f * 36.0f / w, 0.5f},
        {2, -18.0f, 0.0f, 0.5f - 0.5f * 18.0f / w, 0.5f},
        {1, 0.0f, 27.0f, 0.5f, 0.5f + 0.5f * 27.0f / h},
        {0, 36.0f, 0.0f, 0.5f, 0.5f},
    };
    for (const auto& c : cases) {
        map->CurrentZoom = c.level;
        // Back to the centre each time, since MoveCursor adds to the pan that is already there.
        map->MapStreamer->SetPan(bVector2(0.5f, 0.5f));
        // At the edge the move points past.
        const float x = c.dx > 0 ? br.x : (c.dx < 0 ? tl.x : 0.5f * (tl.x + br.x));
        const float y = c.dy > 0 ? br.y : 0.5f * (tl.y + br.y);
        FE::Object::SetCenter(map->Cursor, x, y);
        map->CurrentVelocity = bVector2(c.dx, c.dy);
        map->MoveCursor(c.dx, c.dy);
        EXPECT_NEAR(map->MapStreamer->PanCubic.x.Val, c.panX, 1e-5f) << c.level << " " << c.dx << " " << c.dy;
        EXPECT_NEAR(map->MapStreamer->PanCubic.y.Val, c.panY, 1e-5f) << c.level << " " << c.dx << " " << c.dy;
        EXPECT_EQ(map->MapStreamer->PanCubic.x.state, tCubic1D::kIdle) << "snapped";
        const bVector2 at = Centre(map->Cursor);
        EXPECT_NEAR(at.x, x, 1e-3f) << "the cursor stays on the edge";
        EXPECT_NEAR(at.y, y, 1e-3f);
    }
}

TEST_F(WorldMapScreenTest, TheCursorSnapsToTheNearestVisibleItemAndNotToSafeHousesInARace)
{
    WorldMap* map = Open();
    ASSERT_NE(map, nullptr);
    map->TheMapItems.DeleteAllElements();
    // The selection may point at one of the items just deleted, so it is cleared with them.
    map->SelectedItem = nullptr;
    // This has to come before the item is added, because the option is applied when the item is
    // made.
    ids.SetInt(5050, 0, WMIT_TRAFFIC_CAR);  // switched off in the map options
    MapItem* hidden = AddItem(map, WMIT_TRAFFIC_CAR, "MMICON_COPCAR_0", 50.0f, 0.0f);
    MapItem* safehouse = AddItem(map, WMIT_SAFEHOUSE, "MMICON_COPCAR_1", 100.0f, 0.0f);
    MapItem* cop = AddItem(map, WMIT_COP_CAR, "MMICON_COPCAR_2", 0.0f, 300.0f);
    AddItem(map, WMIT_ROADBLOCK, "MMICON_ROADBLOCK_0", 2500.0f, 0.0f);
    EXPECT_NE(hidden->pIcon->Flags & FF_Hidden, 0u) << "a kind switched off is made hidden";

    FE::Object::SetCenter(map->Cursor, 0.0f, 0.0f);
    // The hidden item at 50 is nearest but is passed over, so the safe house at 100 wins over the
    // police car at 300. True means that the selection changed.
    EXPECT_TRUE(map->SnapCursor(false));
    EXPECT_EQ(map->SelectedItem, safehouse);
    EXPECT_NEAR(Centre(map->Cursor).x, 100.0f, 1e-3f) << "the cursor is put on the item";
    EXPECT_FALSE(map->SnapCursor(false)) << "the item already selected";
    EXPECT_EQ(map->SelectedItem, safehouse);

    GRaceStatus race;
    race.mPlayMode = kPlayMode_Racing;
    // The race is a local object, so the global pointer has to be cleared again before this body
    // ends.
    GRaceStatus::fObj = &race;
    map->SelectedItem = nullptr;
    FE::Object::SetCenter(map->Cursor, 0.0f, 0.0f);
    // From the same place the safe house no longer counts, and the police car is chosen although
    // it is three times as far away.
    EXPECT_TRUE(map->SnapCursor(false));
    EXPECT_EQ(map->SelectedItem, cop);
    GRaceStatus::fObj = nullptr;

    // Nothing within 2000 units: the selection goes.
    FE::Object::SetCenter(map->Cursor, -2500.0f, 0.0f);
    // With the race gone the safe house counts again, but it is 2600 units away, and the police
    // car is about 2518 away. Both are out of reach.
    EXPECT_FALSE(map->SnapCursor(false));
    EXPECT_EQ(map->SelectedItem, nullptr);
}

TEST_F(WorldMapScreenTest, MovingFarFromTheSelectedItemDeselectsOnlyAfterTheLock)
{
    WorldMap* map = Open();
    ASSERT_NE(map, nullptr);
    // Ends the opening zoom's easing, so that the outcome depends on the lock alone.
    ZoomAtRest(map);
    MapItem* far = AddItem(map, WMIT_COP_CAR, "MMICON_COPCAR_3", 3000.0f, 0.0f);
    const float now = TimeManager::RealTimer.GetSeconds();
    // Half a second after the lock began the item may be let go; a tenth of a second after, it is
    // still held. The lock's length lies between the two.
    const struct {
        float since;
        bool kept;
    } cases[] = {{0.5f, false}, {0.1f, true}};
    for (const auto& c : cases) {
        map->SelectedItem = far;
        FE::Object::SetCenter(map->Cursor, 0.0f, 0.0f);
        // The start of the lock is moved into the past instead of letting time run, so the test
        // needs no waiting.
        map->mInformationPanLockTime = now - c.since;
        map->CurrentVelocity = bVector2(4.0f, 0.0f);
        map->UpdateCursor(false);
        EXPECT_EQ(map->SelectedItem == far, c.kept) << c.since;
        if (c.kept) {
            // While the lock holds, the cursor is carried to the item, even from 3000 units away.
            EXPECT_NEAR(Centre(map->Cursor).x, 3000.0f, 1e-3f) << "back on the item";
        }
    }
}

TEST_F(WorldMapScreenTest, AControllerChangeOnTheLastPortRemakesEveryActionQueue)
{
    // Set before opening, so that the screen records this mask as the one later updates are
    // compared with.
    remote.mask = 1;
    WorldMap* map = Open();
    ASSERT_NE(map, nullptr);
    EXPECT_EQ(map->mLastMask, 1);
    // Switched off here, so that queues made again (and enabled for every port) tell themselves apart.
    for (ActionQueue* queue : map->mActionQ) queue->Enable(false);
    map->UpdateAnalogInput();
    EXPECT_FALSE(map->mActionQ[0]->IsEnabled()) << "nothing changed: the same queues";

    remote.mask = 3;  // a nunchuck plugged in
    map->UpdateAnalogInput();
    EXPECT_EQ(map->mLastMask, 3);
    // Each queue belongs to the port of its own index. Being enabled proves that it is a new one,
    // since the old ones were switched off above.
    for (int i = 0; i < WorldMap::kNumActionQueues; ++i) {
        ASSERT_NE(map->mActionQ[i], nullptr);
        EXPECT_TRUE(map->mActionQ[i]->IsEnabled()) << i;
        EXPECT_EQ(map->mActionQ[i]->GetPort(), i);
        EXPECT_STREQ(map->mActionQ[i]->GetName(), "WorldMapMain");
    }
}

// The report hook is a plain function and cannot carry a test's own data, so the reports are
// collected in a global that the test empties first.
std::vector<std::string> gMapReports;
// Copies the text, so that the report can still be read after the call has returned.
void KeepMapReport(const char* text) { gMapReports.emplace_back(text); }

TEST_F(WorldMapScreenTest, AnObjectMissingFromThePackageIsReportedOnceAndItsFeatureLeftOut)
{
    // The demo package without its cursor (looked up once) and a prompt (looked up at every header refresh).
    fng::Package package = ingametest::DemoPackage("WorldMapMain");
    std::erase_if(package.objects, [](const fng::Object& o) { return o.name == "GRP_CURSOR" || o.name == "HELP_BUTTON_R1"; });
    ScopedFEng::AddPackage(fng::WritePackage(package));
    gMapReports.clear();
    // The hook goes in before the push, because the cursor is looked up while the screen is being
    // made and its report would otherwise be missed.
    const OSHostReportHook saved = OSHostSetReportHook(KeepMapReport);
    mPackage = "WorldMapMain.fng";
    feng->QueuePackagePush(mPackage.c_str(), 0);
    feng.Frame();
    WorldMap* map = WorldMap::sInstance;
    ASSERT_NE(map, nullptr);
    EXPECT_EQ(map->Cursor, nullptr);
    map->mZoomOntoFirstItem = false;
    // Several updates and two zooms repeat the lookup of the missing prompt, which shows that it
    // is reported once and not at every refresh. They also run the cursor's code with no cursor.
    for (int frame = 0; frame < 3; ++frame) map->UpdateScreen();
    EXPECT_FALSE(map->SnapCursor(true));
    map->Zoom(2);
    map->Zoom(1);
    OSHostSetReportHook(saved);
    for (const char* name : {"GRP_CURSOR", "HELP_BUTTON_R1"}) {
        int reports = 0;
        // The name is matched with its quotation marks, so a longer name that contains it is not
        // counted.
        for (const std::string& r : gMapReports)
            if (r.find(std::string("\"") + name + "\"") != std::string::npos) ++reports;
        EXPECT_EQ(reports, 1) << name;
    }
    // This covers all the reports collected, not just those for the two removed objects: each has
    // to say which package it concerns.
    for (const std::string& r : gMapReports) EXPECT_NE(r.find("WorldMapMain.fng"), std::string::npos) << r;
}

}  // namespace
