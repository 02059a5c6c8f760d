// The quick race lost at the line: the game program run as a child on the
// demo disc, the menus pressed as fe-to-race.txt presses them; the player
// waits ten seconds after GO, then holds the throttle, the remote level. The
// rivals are home at about 22 to 23 s, the player last at about 28 s, and
// the results open once every racer is home, long before the time limit:
// a lost race's results open all the same. A turns their page, A again
// leaves them for the main menu.
//   zyl --virtual-clock --no-draw --verbose --input SCRIPT --frames 4900
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "tests/play/QuickRacePlay.h"

namespace fs = std::filesystem;
using namespace demo_game;

namespace quick_race_lost {

// GO at about frame 2670; the results open at about 4340.
constexpr const char* kLateThrottle =
    "# Ten seconds after GO the throttle, held to the finish and after.\n"
    "3300 remote0 buttons=2\n"
    "# The results: A on the first page, A on the second.\n"
    "4470 remote0 buttons=A\n"
    "4472 remote0\n"
    "4570 remote0 buttons=A\n"
    "4572 remote0\n";
constexpr long kFrames = 4900;

class QuickRaceLost : public testing::Test {
protected:
    static void SetUpTestSuite()
    {
        sRoot = fs::path(testing::TempDir()) / ("quick_race_lost_" + std::to_string(getpid()));
        sRun = quick_race::PlayFromPowerOn(sRoot, kLateThrottle, kFrames);
        sRoad = ReadRoad(sRun.errors);
    }
    static void TearDownTestSuite() { fs::remove_all(sRoot); }
    void SetUp() override { ASSERT_NE(sRun.status, -1) << "the demo disc was not built or the program not run"; }

    static inline fs::path sRoot;
    static inline ZylRun sRun;
    static inline std::vector<RoadEvent> sRoad;
};

TEST_F(QuickRaceLost, TheLastCarHomeOpensTheResultsWhichLeadBackToTheMainMenu)
{
    EXPECT_EQ(sRun.status, 0) << sRun.out;
    EXPECT_EQ(GameFlowStates(sRoad), quick_race::FlowThereAndBack());
    EXPECT_EQ(MissingInOrder(sRoad, quick_race::RaceAndBack()), "");

    // Home, not out of time: the results open well within the limit, after
    // the player's own ten seconds' wait and its drive to the line.
    const long racing = FrameOf(sRoad, "game flow GAMEFLOW_STATE_RACING");
    const long results = FrameOf(sRoad, std::string("pushes package ") + quick_race::kResults);
    ASSERT_GE(racing, 0);
    ASSERT_GE(results, 0);
    EXPECT_LT(results - racing, quick_race::kTimeLimitFrames / 2);
    EXPECT_GT(results, 3300 + 15 * 60) << "not before the player could be home";
    EXPECT_LT(results, 4470) << "the first press falls on the results";
    const long left = FrameOf(sRoad, std::string("pops package ") + quick_race::kResults);
    EXPECT_GE(left, 4570);
    EXPECT_LT(left, 4580);

    const RoadPoint end = RoadAt(sRoad, kFrames);
    EXPECT_EQ(end.state, "GAMEFLOW_STATE_IN_FRONTEND");
    EXPECT_EQ(end.screen, quick_race::kMainMenu);
    EXPECT_EQ(LinesWith(sRun.errors, "INVALID ROAD NAV"), std::vector<std::string>{});
    EXPECT_EQ(MissingTexts(sRun.errors), std::vector<std::string>{});
}

}  // namespace quick_race_lost
