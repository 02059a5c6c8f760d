// The pick-up box of the quick race's team race ("qr_teamrace") in its
// drawn frames, the way zyl --skip-fe --virtual-clock starts it: while the
// cars wait on the grid the warp-speed box ahead of them turns on the road
// in its kind's cyan, and nothing else in the picture is its doing.
#include <gtest/gtest.h>

#include <cstdio>
#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <string>
#include <vector>

#include "gameplay/GManager.h"
#include "gameplay/GPickUp.h"
#include "host/gx/GXHostFrameOutput.h"
#include "host/gx/GXRaster.h"
#include "main/SkipFEOverride.h"
#include "main/Startup.h"
#include "render/DisplayFrame.h"
#include "camera/Camera.h"
#include "render/View.h"
#include "tests/race/GridPicture.h"
#include "tests/race/HeadlessDemoRace.h"

namespace {

constexpr long kBoxMaxFrames = 3000;
// Frames the camera stands still on the grid before looking.
constexpr int kBoxSettleFrames = 10;
// Around the box's centre on the screen (pixels): its face, the centre and
// its four neighbours this far off (some 80 m ahead the box is a few pixels
// wide); and beyond this from every box the picture is the same with the
// boxes or without them.
constexpr int kFace = 1, kBoxReach = 40;
// Boxes farther than this from the camera (m) are too small to tell.
constexpr float kBoxSeenWithin = 200.0f;
// A pixel stood still when no channel changed by more than this; the box
// changes its pixels' three channels together by more than kBoxGain.
constexpr int kBoxStillTolerance = 4, kBoxGain = 60;

// Every box's model, taken away (to draw the road without them) or given back.
void HideBoxes(std::vector<eModel*>& kept, bool hide)
{
    GPickUpManager& boxes = GManager::Get().mPickUpMan;
    if (hide) kept.assign(size_t(boxes.GetCount()), nullptr);
    for (int i = 0; i < boxes.GetCount() && i < int(kept.size()); ++i) {
        GPickUp* box = boxes.Get(i);
        if (hide) kept[size_t(i)] = box->mPickUpBox;
        box->mPickUpBox = hide ? nullptr : kept[size_t(i)];
    }
}

class DemoPickUpBox : public HeadlessDemoRaceTest {
protected:
    DemoPickUpBox() : HeadlessDemoRaceTest("demo_pickup_box", true) {}
    void SetUp() override
    {
        HeadlessDemoRaceTest::SetUp();
        SkipFERaceID = "qr_teamrace";
    }
    void TearDown() override
    {
        DrawFEng = true;
        GXHostSetHeadless(true);
        HeadlessDemoRaceTest::TearDown();
    }
};

TEST_F(DemoPickUpBox, TheWarpSpeedBoxIsDrawnWhereItLiesOnTheRoad)
{
    HostRunStats stats;
    ASSERT_TRUE(StartDemoRaceUntil(MainRunFrame, GridCountdown, kBoxMaxFrames, &stats))
        << "after " << stats.frames << " frames";
    // Until the camera has stood still for a while behind the player's car.
    const View* view = View::Get(View::PLAYER1);
    ASSERT_NE(view, nullptr);
    ASSERT_NE(view->pCamera, nullptr);
    bVector3 last = view->pCamera->CurrentKey.Position;
    for (int still = 0, i = 0; still < kBoxSettleFrames && i < kBoxMaxFrames && GridCountdown(); ++i) {
        MainRunFrame();
        const bVector3& eye = view->pCamera->CurrentKey.Position;
        const float moved = std::fabs(eye.x - last.x) + std::fabs(eye.y - last.y) + std::fabs(eye.z - last.z);
        still = moved < 1e-3f ? still + 1 : 0;
        last = eye;
    }
    ASSERT_TRUE(GridCountdown()) << "the camera never stood still on the grid";
    const GPickUpManager& boxes = GManager::Get().mPickUpMan;
    ASSERT_EQ(boxes.GetCount(), 1) << "the team race's warp-speed box";

    // Two frames without the boxes, one with them, and two without them
    // again, all shown (headless, the display's frames are not drawn). Where
    // the frames without them differ something moved (a rival's lamps
    // flicker frame by frame), which tells nothing. The HUD is left out: its
    // countdown light stands in the picture's middle.
    GXHostSetHeadless(false);
    DrawFEng = false;
    std::vector<eModel*> kept;
    auto shownFrame = [&](bool boxesShown) {
        if (!boxesShown) HideBoxes(kept, true);
        MainRunFrame();
        ShownPicture picture = Shown();
        if (!boxesShown) HideBoxes(kept, false);
        return picture;
    };
    std::vector<ShownPicture> without;
    for (int i = 0; i < 2; ++i) without.push_back(shownFrame(false));
    const ShownPicture with = shownFrame(true);
    for (int i = 0; i < 2; ++i) without.push_back(shownFrame(false));
    for (const ShownPicture& p : without) ASSERT_EQ(p.rgb.size(), with.rgb.size());
    ASSERT_GT(with.width, 0u);

    struct OnScreen {
        int x, y;
        ePickUpType type;
    };
    std::vector<OnScreen> seen;
    for (int i = 0; i < boxes.GetCount(); ++i) {
        const GPickUp& pickUp = *boxes.Get(i);
        const bVector3 at(pickUp.mPickUpBoxMat.v3.x, pickUp.mPickUpBoxMat.v3.y, pickUp.mPickUpBoxMat.v3.z);
        const bVector3& eye = view->pCamera->CurrentKey.Position;
        const float dx = at.x - eye.x, dy = at.y - eye.y, dz = at.z - eye.z;
        if (dx * dx + dy * dy + dz * dz > kBoxSeenWithin * kBoxSeenWithin) continue;
        if (view->GetVisibleStateSB(&at, nullptr) == EVISIBLESTATE_NOT) continue;
        bVector3 screen;
        view->GetScreenPosition(&screen, &at, nullptr);
        if (screen.x < kFace || screen.y < kFace || screen.x >= float(with.width) - kFace ||
            screen.y >= float(with.height) - kFace)
            continue;
        seen.push_back({int(screen.x), int(screen.y), pickUp.mType});
    }
    ASSERT_EQ(seen.size(), 1u) << "the box lies ahead of the grid";
    const OnScreen& box = seen[0];
    EXPECT_EQ(box.type, ePickUpType_WarpSpeed);
    // What the box changed at a pixel that stood still without it, or 0.
    auto gain = [&](int x, int y) {
        int moved = 0, change = 0;
        for (int c = 0; c < 3; ++c) {
            for (const ShownPicture& p : without) moved = std::max(moved, std::abs(p.At(x, y, c) - without[0].At(x, y, c)));
            change += std::abs(with.At(x, y, c) - without[0].At(x, y, c));
        }
        return moved <= kBoxStillTolerance ? change : 0;
    };
    // The box's face: cyan, and not what the road shows there without it.
    const int face[5][2] = {{0, 0}, {-kFace, 0}, {kFace, 0}, {0, -kFace}, {0, kFace}};
    for (const auto& at : face) {
        const int x = box.x + at[0], y = box.y + at[1];
        const int r = with.At(x, y, 0), g = with.At(x, y, 1), b = with.At(x, y, 2);
        EXPECT_GT(b, r + 40) << "at " << x << "," << y << ": " << r << " " << g << " " << b;
        EXPECT_GT(g, r + 40) << "at " << x << "," << y;
        EXPECT_GT(gain(x, y), kBoxGain) << "at " << x << "," << y << ": the box drew nothing there";
    }
    // Away from it the boxes changed nothing.
    long changed = 0;
    for (int y = 0; y < int(with.height); ++y)
        for (int x = 0; x < int(with.width); ++x)
            if ((std::abs(x - box.x) > kBoxReach || std::abs(y - box.y) > kBoxReach) && gain(x, y) > kBoxGain)
                ++changed;
    EXPECT_EQ(changed, 0) << "pixels changed away from the box";
}

}  // namespace
