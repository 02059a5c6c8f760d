// The demo track's animated sign, the way zyl runs the demo race with
// --skip-fe --virtual-clock: its tree loads with the track's section and its
// board turns by the expected angle every frame.
#include <gtest/gtest.h>

#include <unistd.h>

#include <cmath>
#include <filesystem>
#include <string>

#include "anim/WorldAnim.h"
#include "core/hash/bStringHash.h"
#include "host/main/HostOptions.h"
#include "host/main/HostRun.h"
#include "host/os/OSTime.h"
#include "lib/DemoDisc.h"
#include "main/GameFlowManager.h"
#include "main/Startup.h"
#include "sim/Sim.h"
#include "support/TestGameplayManager.h"
#include "tests/race/HeadlessDemoRace.h"
#include "world/SpaceNode.h"

namespace fs = std::filesystem;

namespace {

constexpr long kSignMaxFrames = 3000;
constexpr int kSignFramesToWatch = 120;
// The board's speed; an update turns it by half of speed x step.
constexpr float kSignBoardSpeed = 40.0f;

struct SignWatch {
    int framesWithTree = 0;
    int turningFrames = 0;  // frames in which the board was to turn
    float lastTime = -1.0f;
    float lastDelta = 0.0f;  // simulated time of the frame before
    float lastAngle = 0.0f;
    std::string fault;
};
SignWatch sSignWatch;

// The board's heading in its world matrix, degrees: the post stands upright,
// so the board's turn about its own vertical shows there whole.
float SignBoardAngle(WorldAnim* sign)
{
    const bMatrix4& m = *sign->mSpaceNodes[1]->GetWorldMatrix();
    return std::atan2(m.v0.y, m.v0.x) * 180.0f / 3.1415927f;
}

void SignFrame()
{
    MainRunFrame();
    WorldAnim* sign = g_WorldAnimTrees.FindAnimTree(bStringHashUpper("DEMO_SIGN"));
    if (!sign) return;
    SignWatch& w = sSignWatch;
    ++w.framesWithTree;
    const float time = Sim::GetTime();
    const float angle = SignBoardAngle(sign);
    // A simulation frame begins by advancing the world animations by the
    // length of the frame before.
    if (w.lastTime >= 0.0f) {
        const float turned = std::remainder(angle - w.lastAngle, 360.0f);
        const float expected = kSignBoardSpeed * 0.5f * w.lastDelta;
        if (expected > 0.0f) ++w.turningFrames;
        if (std::fabs(turned - expected) > 0.02f && w.fault.empty())
            w.fault = "frame " + std::to_string(w.framesWithTree) + ": turned " + std::to_string(turned) +
                      " degrees, expected " + std::to_string(expected);
        w.lastDelta = time - w.lastTime;
    }
    w.lastTime = time;
    w.lastAngle = angle;
}

bool SignWatched() { return sSignWatch.turningFrames >= kSignFramesToWatch; }

class DemoWorldAnim : public HeadlessDemoRaceTest {
protected:
    DemoWorldAnim() : HeadlessDemoRaceTest("demo_world_anim") {}
};

TEST_F(DemoWorldAnim, TheSignLoadsWithItsSectionAndTurnsEveryFrame)
{
    SkipFE = 1;
    MainStartup(0, nullptr);
    HostRunStats stats;
    HostRunFrames(SignFrame, SignWatched, kSignMaxFrames, &stats);
    EXPECT_GE(sSignWatch.turningFrames, kSignFramesToWatch) << "after " << stats.frames << " frames";
    EXPECT_EQ(sSignWatch.fault, "");
    WorldAnim* sign = g_WorldAnimTrees.FindAnimTree(bStringHashUpper("DEMO_SIGN"));
    ASSERT_NE(sign, nullptr);
    EXPECT_EQ(sign->mNumNodes, 3);
    EXPECT_NE(sign->m_RotationAnim[2].m_RotState[0].m_CurrentAngle, 0) << "the arm swings";
}

}  // namespace
