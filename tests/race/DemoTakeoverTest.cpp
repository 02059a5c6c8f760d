// The demo circuit's takeover walls ("demo02", its back straight) in its
// drawn frames, the way zyl --skip-fe --virtual-clock runs the race with the
// player's car driven by its AI: the walls load with the track's section,
// each with its stretch of the lap; as the leader drives past, each wall is
// wiped over with the leader's own takeover texture and stays painted; and a
// frame that sees a painted wall shows the decal over it, where the plain
// wall (drawn without its takeover) shows its own face. Every wall is
// painted as the leader first goes by it.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <string>
#include <vector>

#include "camera/Camera.h"
#include "core/hash/bStringHash.h"
#include "core/math/bCoordSys.h"
#include "gameplay/GRaceStatus.h"
#include "gameplay/GRacerInfo.h"
#include "host/gx/GXHostFrameOutput.h"
#include "host/gx/GXRaster.h"
#include "main/SkipFEOverride.h"
#include "main/Startup.h"
#include "render/DisplayFrame.h"
#include "render/TextureInfo.h"
#include "render/TexturePack.h"
#include "render/View.h"
#include "sim/interfaces/ISimable.h"
#include "tests/race/GridPicture.h"
#include "tests/race/HeadlessDemoRace.h"
#include "world/CustomWorld.h"
#include "world/ScenerySection.h"

namespace demo_takeover {
namespace {

constexpr long kRaceFramesAtMost = 12000;
constexpr int kWalls = 4;
// A painted wall is looked at from no farther than this (m), its middle on
// the screen at least this far inside the picture's edges (pixels).
constexpr float kLookWithin = 120.0f;
constexpr int kInside = 8;
// A colourful pixel's channels spread wider than kColourful; a grey one's
// narrower than kGrey.
constexpr int kColourful = 40, kGrey = 25;

bool Racing() { return DemoRaceRacing(); }

// The wall contexts, each finished (wiped whole) by a racer.
int FinishedWalls()
{
    int n = 0;
    for (const SceneryCustom* wall : CustomWorld::Instance()->mSceneryCustoms)
        n += wall->Context.racerId >= 0 && wall->Context.progStart >= 1.0f ? 1 : 0;
    return n;
}

// Where the player's view shows a finished wall's middle, half way up.
struct WallOnScreen {
    SceneryCustom* wall = nullptr;
    int x = 0, y = 0;
};
WallOnScreen PaintedWallInView()
{
    const View* view = View::Get(View::PLAYER1);
    if (view == nullptr || view->pCamera == nullptr) return {};
    const bVector3& eye = view->pCamera->CurrentKey.Position;
    for (SceneryCustom* wall : CustomWorld::Instance()->mSceneryCustoms) {
        const CustomWorldContext& c = wall->Context;
        if (c.racerId < 0 || c.progStart < 1.0f) continue;
        const float* p = wall->Instance->Position;
        const bVector3 at(p[0], p[1], p[2] + 2.0f);
        const float dx = at.x - eye.x, dy = at.y - eye.y, dz = at.z - eye.z;
        if (dx * dx + dy * dy + dz * dz > kLookWithin * kLookWithin) continue;
        if (view->GetVisibleStateSB(&at, nullptr) == EVISIBLESTATE_NOT) continue;
        bVector3 screen;
        view->GetScreenPosition(&screen, &at, nullptr);
        if (screen.x < kInside || screen.y < kInside || screen.x >= 640 - kInside || screen.y >= 480 - kInside) continue;
        return {wall, int(screen.x), int(screen.y)};
    }
    return {};
}

bool LookingAtAPaintedWall() { return PaintedWallInView().wall != nullptr; }

// The race's leader is on the back straight (which runs along -x), this far
// past its last wall.
constexpr float kPastTheWalls = 50.0f;
bool LeaderPastTheWalls()
{
    GRacerInfo* leader = GRaceStatus::fObj != nullptr ? GRaceStatus::fObj->GetRaceLeader() : nullptr;
    const ISimable* car = leader != nullptr ? leader->GetSimable() : nullptr;
    if (car == nullptr) return false;
    float lastX = 1e9f;
    for (const SceneryCustom* wall : CustomWorld::Instance()->mSceneryCustoms) {
        const float* p = wall->Instance->Position;
        bVector3 sim;
        CoordSys::RenderToSim(sim, bVector3(p[0], p[1], p[2]));
        lastX = std::min(lastX, sim.x);
    }
    const UMath::Vector3& at = car->GetPosition();
    return at.z > 200.0f && at.x < lastX - kPastTheWalls;
}

// How far a colour is from grey: its largest channel less its smallest.
int Chroma(const int rgb[3]) { return std::max({rgb[0], rgb[1], rgb[2]}) - std::min({rgb[0], rgb[1], rgb[2]}); }

// The mean colour of the 3 x 3 pixels about (x, y).
void MeanAround(const ShownPicture& p, int x, int y, int rgb[3])
{
    for (int c = 0; c < 3; ++c) {
        int sum = 0;
        for (int dy = -1; dy <= 1; ++dy)
            for (int dx = -1; dx <= 1; ++dx) sum += p.At(x + dx, y + dy, c);
        rgb[c] = sum / 9;
    }
}

ShownPicture ShownFrame()
{
    MainRunFrame();
    return Shown();
}

class DemoTakeover : public HeadlessDemoRaceTest {
protected:
    DemoTakeover() : HeadlessDemoRaceTest("demo_takeover", true) {}
    void SetUp() override
    {
        HeadlessDemoRaceTest::SetUp();
        SkipFERaceID = "demo02";
    }
    void TearDown() override
    {
        DrawFEng = true;
        GXHostSetHeadless(true);
        HeadlessDemoRaceTest::TearDown();
    }
    AIDrivenPlayerCar mAiDriven;
};

TEST_F(DemoTakeover, TheLeaderPaintsTheWallsHePassesAndAFrameShowsTheDecalOverAWall)
{
    HostRunStats stats;
    ASSERT_TRUE(StartDemoRaceUntil(MainRunFrame, Racing, kRaceFramesAtMost, &stats)) << stats.frames << " frames";
    CustomWorld& world = *CustomWorld::Instance();
    ASSERT_EQ(int(world.mSceneryCustoms.size()), kWalls) << "the walls' takeover records and instances";
    EXPECT_TRUE(world.mPosterSceneryCustoms.empty());
    const unsigned int neutral = bStringHash("PATTERN00");
    for (const SceneryCustom* wall : world.mSceneryCustoms) {
        EXPECT_EQ(wall->Context.racerId, -1) << "no wall is painted at GO";
        ASSERT_NE(wall->Context.currDecal, nullptr);
        EXPECT_EQ(wall->Context.currDecal->NameHash, neutral);
        EXPECT_GT(wall->Context.ctkData->trackPercentEnd, wall->Context.ctkData->trackPercentStart);
    }

    // Once the leader has gone by them on the first lap, every wall is painted,
    // the first one too: the leader's distance from GO on is the grid's, not
    // the far end of the lap.
    ASSERT_TRUE(HostRunFrames(MainRunFrame, LeaderPastTheWalls, kRaceFramesAtMost, &stats));
    for (const SceneryCustom* wall : world.mSceneryCustoms)
        EXPECT_TRUE(wall->Context.racerId >= 0 && wall->Context.progStart >= 1.0f)
            << "the wall from " << wall->Context.ctkData->trackPercentStart << " of the lap is not painted";

    HostRunFrames(MainRunFrame, LookingAtAPaintedWall, kRaceFramesAtMost, &stats);
    const WallOnScreen seen = PaintedWallInView();
    ASSERT_NE(seen.wall, nullptr) << "no painted wall came into view in " << stats.frames << " frames; "
                                  << FinishedWalls() << " walls finished";
    // Painted whole with the leader's own texture, over the neutral one.
    const CustomWorldContext& painted = seen.wall->Context;
    EXPECT_EQ(painted.progEnd, 1.0f);
    ASSERT_NE(painted.currDecal, nullptr);
    EXPECT_NE(painted.currDecal->NameHash, neutral);
    EXPECT_EQ(painted.currDecal, world.mOwnItWallTex[painted.racerId]);
    EXPECT_EQ(painted.prevDecal, painted.currDecal);

    // The decal's colour: its first texel (RGBA8 tiles: alpha and red, then green and blue).
    const u8* texel = static_cast<const u8*>(painted.currDecal->ImageData);
    ASSERT_NE(texel, nullptr);
    ASSERT_EQ(painted.currDecal->ImageCompressionType, TEXCOMP_32BIT);
    const int decal[3] = {texel[1], texel[32], texel[33]};
    ASSERT_GT(Chroma(decal), kColourful) << "the leader's takeover texture is grey";

    // A frame with the takeover and one of the plain wall (its instance
    // drawn without it), both shown: the painted wall takes the decal's
    // colour, channel for channel in the same order, where the plain wall is grey.
    GXHostSetHeadless(false);
    DrawFEng = false;
    SceneryInstance& instance = *seen.wall->Instance;
    const ShownPicture with = ShownFrame();
    instance.Custom = nullptr;
    const ShownPicture plain = ShownFrame();
    instance.Custom = seen.wall;
    ASSERT_GT(with.width, 0u);
    int shown[3], bare[3];
    MeanAround(with, seen.x, seen.y, shown);
    MeanAround(plain, seen.x, seen.y, bare);
    EXPECT_GT(Chroma(shown), kColourful) << shown[0] << " " << shown[1] << " " << shown[2];
    EXPECT_LT(Chroma(bare), kGrey) << bare[0] << " " << bare[1] << " " << bare[2];
    for (int a = 0; a < 3; ++a)
        for (int b = 0; b < 3; ++b)
            if (decal[a] > decal[b] + kColourful / 2) {
                EXPECT_GT(shown[a], shown[b]) << "channels " << a << " and " << b;
            }

}

}  // namespace
}  // namespace demo_takeover
