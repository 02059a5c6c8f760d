// Two games in one process: the demo race started, raced eight seconds past
// GO and shut down with the race paused, then started again, drives the same
// race to the bit: the same racers, and after every frame every car where
// and as fast as it was the first time. What one game leaves behind (the AI's
// staggers and rolls, the clock's and the display's timelines, a pause
// pending) would show as a second race that parts from the first.
#include <gtest/gtest.h>

#include <vector>

#include "database/DALPauseStates.h"
#include "main/RaceResult.h"
#include "tests/race/HeadlessDemoRace.h"

namespace demo_race_again {

constexpr long kLimitFrames = 1500;
constexpr long kAfterGoFrames = 8 * 60;

struct RaceRun {
    std::vector<unsigned int> digests;  // after each frame
    long go = -1;
    int racers = 0;
};
RaceRun sRun;

void AgainFrame()
{
    MainRunFrame();
    sRun.digests.push_back(RaceResultDigest());
    if (sRun.go < 0 && DemoRaceRacing()) sRun.go = static_cast<long>(sRun.digests.size());
}

bool EightSecondsRun() { return sRun.go >= 0 && static_cast<long>(sRun.digests.size()) - sRun.go >= kAfterGoFrames; }

// One game from power-on to eight seconds after GO, shut down paused.
RaceRun RaceOnce()
{
    sRun = {};
    HostRunStats stats;
    EXPECT_TRUE(StartDemoRaceUntil(AgainFrame, EightSecondsRun, kLimitFrames, &stats)) << stats.frames << " frames";
    sRun.racers = GRaceStatus::fObj != nullptr ? GRaceStatus::fObj->GetNumRacers() : 0;
    EXPECT_TRUE(DALPauseStates::RequestPause(true));
    MainShutdown();
    return sRun;
}

class DemoRaceAgain : public HeadlessDemoRaceTest {
protected:
    DemoRaceAgain() : HeadlessDemoRaceTest("demo_race_again") {}
};

TEST_F(DemoRaceAgain, ASecondGameInTheProcessRacesAsTheFirst)
{
    const RaceRun first = RaceOnce();
    ASSERT_GE(first.go, 0) << "the race never started";
    EXPECT_EQ(first.racers, 4);
    EXPECT_FALSE(DALPauseStates::IsPaused());

    // Started again as the fixture started the first.
    root = PrepareHeadlessDemoRace("demo_race_again", false);
    const RaceRun second = RaceOnce();
    EXPECT_EQ(second.go, first.go);
    EXPECT_EQ(second.racers, first.racers);
    ASSERT_EQ(second.digests.size(), first.digests.size());
    long parted = -1;
    for (size_t i = 0; i < first.digests.size() && parted < 0; ++i)
        if (second.digests[i] != first.digests[i]) parted = static_cast<long>(i) + 1;
    EXPECT_EQ(parted, -1) << "the second race parts from the first after " << parted << " frames (GO after "
                          << first.go << ")";
}

}  // namespace demo_race_again
