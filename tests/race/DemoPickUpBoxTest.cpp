// The pick-up boxes of the second career circuit ("demo03") in its drawn
// frames, the way zyl --skip-fe --virtual-clock starts it: while the cars
// wait on the grid the nitro box ahead of them turns on the road in its
// kind's blue, and nothing else in the picture is its doing.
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
        SkipFERaceID = "demo03";
    }
    void TearDown() override
    {
        DrawFEng = true;
        GXHostSetHeadless(true);
        HeadlessDemoRaceTest::TearDown();
    }
};

TEST_F(DemoPickUpBox, TheNitroBoxIsDrawnWhereItLiesOnTheRoad)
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
    ASSERT_GE(boxes.GetCount(), 2) << "the circuit's nitro and rocket boxes";

    // Frames without the boxes, with them, and without them again, all
    // shown (headless, the display's frames are not drawn). Where the two
    // frames without them differ something moved, which tells nothing. The
    // HUD is left out: its countdown light stands in the picture's middle.
    GXHostSetHeadless(false);
    DrawFEng = false;
    std::vector<eModel*> kept;
    HideBoxes(kept, true);
    MainRunFrame();
    const ShownPicture before = Shown();
    HideBoxes(kept, false);
    MainRunFrame();
    const ShownPicture with = Shown();
    HideBoxes(kept, true);
    MainRunFrame();
    const ShownPicture after = Shown();
    HideBoxes(kept, false);
    ASSERT_EQ(with.rgb.size(), before.rgb.size());
    ASSERT_EQ(with.rgb.size(), after.rgb.size());
    ASSERT_GT(with.width, 0u);

    struct OnScreen {
        int x, y;
        ePickUpType type;
    };
    std::vector<OnScreen> seen;
    for (int i = 0; i < boxes.GetCount(); ++i) {
        const GPickUp& box = *boxes.Get(i);
        const bVector3 at(box.mPickUpBoxMat.v3.x, box.mPickUpBoxMat.v3.y, box.mPickUpBoxMat.v3.z);
        const bVector3& eye = view->pCamera->CurrentKey.Position;
        const float dx = at.x - eye.x, dy = at.y - eye.y, dz = at.z - eye.z;
        if (dx * dx + dy * dy + dz * dz > kBoxSeenWithin * kBoxSeenWithin) continue;
        if (view->GetVisibleStateSB(&at, nullptr) == EVISIBLESTATE_NOT) continue;
        bVector3 screen;
        view->GetScreenPosition(&screen, &at, nullptr);
        if (screen.x < kFace || screen.y < kFace || screen.x >= float(with.width) - kFace ||
            screen.y >= float(with.height) - kFace)
            continue;
        seen.push_back({int(screen.x), int(screen.y), box.mType});
    }
    ASSERT_EQ(seen.size(), 1u) << "only the nitro box lies ahead of the grid";
    const OnScreen& nitro = seen[0];
    // What the box changed at a pixel that stood still without it, or 0.
    auto gain = [&](int x, int y) {
        int moved = 0, change = 0;
        for (int c = 0; c < 3; ++c) {
            moved = std::max(moved, std::abs(before.At(x, y, c) - after.At(x, y, c)));
            change += std::abs(with.At(x, y, c) - before.At(x, y, c));
        }
        return moved <= kBoxStillTolerance ? change : 0;
    };
    // The box's face: blue, and not what the road shows there without it.
    const int face[5][2] = {{0, 0}, {-kFace, 0}, {kFace, 0}, {0, -kFace}, {0, kFace}};
    for (const auto& at : face) {
        const int x = nitro.x + at[0], y = nitro.y + at[1];
        const int r = with.At(x, y, 0), g = with.At(x, y, 1), b = with.At(x, y, 2);
        EXPECT_GT(b, r + 40) << "at " << x << "," << y << ": " << r << " " << g << " " << b;
        EXPECT_GT(b, g) << "at " << x << "," << y;
        EXPECT_GT(gain(x, y), kBoxGain) << "at " << x << "," << y << ": the box drew nothing there";
    }
    // Away from it the boxes changed nothing.
    long changed = 0;
    for (int y = 0; y < int(with.height); ++y)
        for (int x = 0; x < int(with.width); ++x)
            if ((std::abs(x - nitro.x) > kBoxReach || std::abs(y - nitro.y) > kBoxReach) && gain(x, y) > kBoxGain)
                ++changed;
    EXPECT_EQ(changed, 0) << "pixels changed away from the box";
}

}  // namespace
