// The demo circuit's takeover walls ("demo02", its back straight) in its
// drawn frames, the way zyl --skip-fe --virtual-clock runs the race with the
// player's car driven by its AI: the walls load with the track's section,
// each with its stretch of the lap; as the leader drives past, each wall is
// wiped over with the leader's own takeover texture and stays painted; and a
// frame that sees a painted wall shows the decal over it, where the plain
// wall (drawn without its takeover) shows its own face. Every wall is
// painted as the leader first goes by it. The start straight's posters stand
// blank on their hoardings until the leader reaches them; then his own logo
// pops onto each every-lap poster, while the last-lap one waits for the last
// lap, and a frame that sees a poster shows the logo's colour on it.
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

// Where the player's view shows a customised instance of `list` that
// `shown` picks, `up` metres above its foot, seen from no farther than
// `within` metres and inside the picture's edges.
struct CustomOnScreen {
    SceneryCustom* custom = nullptr;
    int x = 0, y = 0;
};
CustomOnScreen InView(const CustomWorld::CustomList& list, bool (*shown)(const CustomWorldContext&), float up,
                      float within)
{
    const View* view = View::Get(View::PLAYER1);
    if (view == nullptr || view->pCamera == nullptr) return {};
    const bVector3& eye = view->pCamera->CurrentKey.Position;
    for (SceneryCustom* custom : list) {
        if (!shown(custom->Context)) continue;
        const float* p = custom->Instance->Position;
        const bVector3 at(p[0], p[1], p[2] + up);
        const float dx = at.x - eye.x, dy = at.y - eye.y, dz = at.z - eye.z;
        if (dx * dx + dy * dy + dz * dz > within * within) continue;
        if (view->GetVisibleStateSB(&at, nullptr) == EVISIBLESTATE_NOT) continue;
        bVector3 screen;
        view->GetScreenPosition(&screen, &at, nullptr);
        if (screen.x < kInside || screen.y < kInside || screen.x >= 640 - kInside || screen.y >= 480 - kInside) continue;
        return {custom, int(screen.x), int(screen.y)};
    }
    return {};
}

bool Painted(const CustomWorldContext& c) { return c.racerId >= 0 && c.progStart >= 1.0f; }
// A finished wall, half way up.
CustomOnScreen PaintedWallInView() { return InView(CustomWorld::Instance()->mSceneryCustoms, Painted, 2.0f, kLookWithin); }

bool LookingAtAPaintedWall() { return PaintedWallInView().custom != nullptr; }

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

// Two frames shown, one with the customised instance's takeover and one with
// the instance drawn plain: about (x, y) the first takes `colour`, channel
// for channel in the same order, where the plain one is grey.
void ExpectShownInColourOverGrey(SceneryCustom* custom, int x, int y, const int colour[3])
{
    GXHostSetHeadless(false);
    DrawFEng = false;
    SceneryInstance& instance = *custom->Instance;
    const ShownPicture with = ShownFrame();
    instance.Custom = nullptr;
    const ShownPicture plain = ShownFrame();
    instance.Custom = custom;
    ASSERT_GT(with.width, 0u);
    int shown[3], bare[3];
    MeanAround(with, x, y, shown);
    MeanAround(plain, x, y, bare);
    EXPECT_GT(Chroma(shown), kColourful) << shown[0] << " " << shown[1] << " " << shown[2];
    EXPECT_LT(Chroma(bare), kGrey) << bare[0] << " " << bare[1] << " " << bare[2];
    for (int a = 0; a < 3; ++a)
        for (int b = 0; b < 3; ++b)
            if (colour[a] > colour[b] + kColourful / 2) {
                EXPECT_GT(shown[a], shown[b]) << "channels " << a << " and " << b;
            }
}

constexpr int kPosters = 3;
// A revealed poster is looked at from no farther than this (m): near enough
// to fill the pixels about its middle.
constexpr float kPosterWithin = 45.0f;

// The race leader, or null before there is one.
GRacerInfo* Leader() { return GRaceStatus::fObj != nullptr ? GRaceStatus::fObj->GetRaceLeader() : nullptr; }

// The leader has driven this far into the first lap (as a fraction of it):
// past every poster of the start straight.
constexpr float kPastThePosters = 0.32f;
bool LeaderPastThePosters()
{
    const GRacerInfo* leader = Leader();
    return leader != nullptr && leader->mRaceDistanceCompleted > kPastThePosters * GRaceStatus::fObj->fSubsequentLapLength;
}

bool Revealed(const CustomWorldContext& c) { return c.racerId >= 0 && c.progStart == PosterPos[4]; }

// A revealed poster, its face's middle (it runs from 1 m to 6 m up).
CustomOnScreen RevealedPosterInView()
{
    return InView(CustomWorld::Instance()->mPosterSceneryCustoms, Revealed, 3.5f, kPosterWithin);
}

bool LookingAtARevealedPoster() { return RevealedPosterInView().custom != nullptr; }

// The texture's colour at its middle texel (RGBA8 tiles of 4 x 4: alpha and
// red, then green and blue, 32 bytes apart); false when it is of another form.
bool MiddleTexel(const TextureInfo& t, int rgb[3])
{
    if (t.ImageData == nullptr || t.ImageCompressionType != TEXCOMP_32BIT) return false;
    const int x = t.Width / 2, y = t.Height / 2, tilesAcross = (t.Width + 3) / 4;
    const u8* tile = static_cast<const u8*>(t.ImageData) + size_t((y / 4) * tilesAcross + x / 4) * 64;
    const int at = ((y % 4) * 4 + x % 4) * 2;
    rgb[0] = tile[at + 1], rgb[1] = tile[32 + at], rgb[2] = tile[32 + at + 1];
    return true;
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
    const CustomOnScreen seen = PaintedWallInView();
    ASSERT_NE(seen.custom, nullptr) << "no painted wall came into view in " << stats.frames << " frames; "
                                  << FinishedWalls() << " walls finished";
    // Painted whole with the leader's own texture, over the neutral one.
    const CustomWorldContext& painted = seen.custom->Context;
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
    // drawn without it): the painted wall takes the decal's colour where the
    // plain wall is grey.
    ExpectShownInColourOverGrey(seen.custom, seen.x, seen.y, decal);
}

TEST_F(DemoTakeover, TheLeadersLogoPopsOntoThePostersHeReachesAndAFrameShowsIt)
{
    HostRunStats stats;
    ASSERT_TRUE(StartDemoRaceUntil(MainRunFrame, Racing, kRaceFramesAtMost, &stats)) << stats.frames << " frames";
    CustomWorld& world = *CustomWorld::Instance();
    ASSERT_EQ(int(world.mPosterSceneryCustoms.size()), kPosters) << "the posters' takeover records and instances";
    int lastLapPosters = 0;
    for (const SceneryCustom* poster : world.mPosterSceneryCustoms) {
        EXPECT_EQ(poster->Context.racerId, -1) << "no poster shows a logo at GO";
        EXPECT_EQ(poster->Context.progStart, 0.0f);
        lastLapPosters += poster->Context.ctkData->animEffect != 1 ? 1 : 0;
    }
    ASSERT_EQ(lastLapPosters, 1);

    // Past them on the first lap (of two), the leader has revealed every
    // every-lap poster with his own logo; the last-lap one is still blank.
    ASSERT_TRUE(HostRunFrames(MainRunFrame, LeaderPastThePosters, kRaceFramesAtMost, &stats));
    for (const SceneryCustom* poster : world.mPosterSceneryCustoms) {
        const CustomWorldContext& c = poster->Context;
        if (c.ctkData->animEffect != 1) {
            EXPECT_EQ(c.racerId, -1) << "the last-lap poster shows a logo on the first lap";
            continue;
        }
        ASSERT_TRUE(Revealed(c)) << "the poster at " << c.ctkData->trackPercentStart << " of the lap is not revealed";
        ASSERT_NE(c.currDecal, nullptr);
        EXPECT_EQ(c.currDecal, world.mOwnItWallLogoTex[c.racerId]) << "not the revealing racer's own logo";
    }

    HostRunFrames(MainRunFrame, LookingAtARevealedPoster, kRaceFramesAtMost, &stats);
    const CustomOnScreen seen = RevealedPosterInView();
    ASSERT_NE(seen.custom, nullptr) << "no revealed poster came into view in " << stats.frames << " frames";
    const TextureInfo& logo = *seen.custom->Context.currDecal;
    int texel[3];
    ASSERT_TRUE(MiddleTexel(logo, texel)) << "the logo is not a full-colour texture";
    ASSERT_GT(Chroma(texel), kColourful) << "the leader's logo is grey: " << texel[0] << " " << texel[1] << " " << texel[2];

    // A frame with the poster and one with its face drawn plain (as its
    // hoarding): the poster takes the logo's colour where the plain face is
    // the hoarding's pale grey.
    ExpectShownInColourOverGrey(seen.custom, seen.x, seen.y, texel);
}

}  // namespace
}  // namespace demo_takeover
