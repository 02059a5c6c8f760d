// The garage's showroom previews the world takeover. Walked in this process
// from power-on to the main menu's Garage as zyl --virtual-clock --input
// walks it, the room loads with its takeover wall and poster, each with its
// record; once the garage shows a wall texture and a logo (as the customise
// manager does when they are chosen), the wall wipes over to that texture
// and settles on it, and the poster pops the logo on; hidden again, the
// poster is blank and the wall back to the neutral decal.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "core/hash/bStringHash.h"
#include "host/main/HostRun.h"
#include "lib/DemoDisc.h"
#include "main/GameFlowManager.h"
#include "main/Shutdown.h"
#include "main/SkipFEOverride.h"
#include "main/Startup.h"
#include "render/TextureInfo.h"
#include "support/GameStartUp.h"
#include "support/UndrawnFrontEnd.h"
#include "world/CustomWorld.h"

namespace fs = std::filesystem;

namespace showroom_takeover {
namespace {

// Power-on to the main menu, down twice to Garage and A (as the garage's play tests walk it).
constexpr const char* kScript =
    "0 remote0\n30 remote0 buttons=A\n32 remote0\n60 remote0 buttons=A\n62 remote0\n"
    "150 remote0 buttons=A\n152 remote0\n"
    "2040 remote0 buttons=DOWN\n2042 remote0\n2060 remote0 buttons=DOWN\n2062 remote0\n"
    "2080 remote0 buttons=A\n2082 remote0\n";
constexpr long kGarageFrame = 2200;
// A wipe at 0.75 of the wall a second takes 80 frames; the poster's pop far fewer.
constexpr long kPreviewFrames = 150;

long sFrames = 0;
long sUntil = 0;
void CountedFrame()
{
    MainRunFrame();
    ++sFrames;
}
bool Reached() { return sFrames >= sUntil; }
void RunTo(long frame)
{
    sUntil = frame;
    HostRunStats stats;
    HostRunFrames(CountedFrame, Reached, frame - sFrames + 1, &stats);
}

class ShowroomTakeover : public testing::Test {
protected:
    void SetUp() override
    {
        MakeWayForGameStartUp();
        mRoot = fs::path(testing::TempDir()) / ("showroom_takeover_" + std::to_string(getpid()));
        fs::remove_all(mRoot);
        ASSERT_TRUE(BuildDemoDiscData(ZYL_DEMO_DATA_DIR, (mRoot / "disc").string()));
        std::ofstream(mRoot / "script.txt") << kScript;
        std::string error;
        ASSERT_TRUE(PrepareUndrawnFrontEnd(mRoot / "disc", mRoot, (mRoot / "script.txt").string(), &error)) << error;
        SkipFE = 0;
        sFrames = 0;
        MainStartup(0, nullptr);
    }
    void TearDown() override
    {
        MainShutdown();
        fs::remove_all(mRoot);
    }
    fs::path mRoot;
};

TEST_F(ShowroomTakeover, TheRoomsWallWipesToTheChosenTextureAndItsPosterShowsTheChosenLogo)
{
    RunTo(kGarageFrame);
    ASSERT_EQ(TheGameFlowManager.GetState(), GAMEFLOW_STATE_IN_FRONTEND);
    CustomWorld& world = *CustomWorld::Instance();
    ASSERT_EQ(world.mSceneryCustoms.size(), 1u) << "the room's takeover wall";
    ASSERT_EQ(world.mPosterSceneryCustoms.size(), 1u) << "the room's poster";
    CustomWorldContext& wall = world.mSceneryCustoms[0]->Context;
    CustomWorldContext& poster = world.mPosterSceneryCustoms[0]->Context;
    EXPECT_EQ(wall.ctkData->animEffect, 0u);
    EXPECT_NE(poster.ctkData->animEffect, 0u);

    // The demo's own takeover texture and logo, both on the disc.
    const unsigned int wallHash = bStringHash("CTK_DEFAULT"), logoHash = bStringHash("LOGO_DEFAULT");
    world.SetFrontEndWallTex(wallHash, true);
    world.SetFrontEndLogoTex(logoHash, true);
    ASSERT_NE(world.mFEWallTex, nullptr);
    ASSERT_NE(world.mFELogoTex, nullptr);
    RunTo(sFrames + kPreviewFrames);
    EXPECT_EQ(wall.racerId, 0) << "the wall shows the garage's choice";
    EXPECT_EQ(wall.progStart, 1.0f) << "the wipe is not over";
    EXPECT_EQ(wall.currDecal, world.mFEWallTex);
    EXPECT_EQ(wall.prevDecal, wall.currDecal) << "the wall has not settled on the chosen texture";
    EXPECT_EQ(poster.racerId, 0);
    EXPECT_EQ(poster.progStart, PosterPos[4]) << "the logo has not popped on";
    EXPECT_EQ(poster.currDecal, world.mFELogoTex);

    // Hidden again: the poster is blank (and drawn no more), the wall neutral.
    world.SetFrontEndLogoTex(world.mFELogoTex->NameHash, false);
    world.SetFrontEndWallTex(wallHash, false);
    RunTo(sFrames + 2);
    const unsigned int neutral = bStringHash("PATTERN00");
    EXPECT_EQ(poster.racerId, -1);
    EXPECT_EQ(poster.progStart, 0.0f);
    ASSERT_NE(wall.currDecal, nullptr);
    EXPECT_EQ(wall.currDecal->NameHash, neutral);
    EXPECT_EQ(wall.prevDecal, wall.currDecal);
}

}  // namespace
}  // namespace showroom_takeover
