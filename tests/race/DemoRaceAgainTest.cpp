// Two games in one process: the demo race started, raced eight seconds past
// GO and shut down with the race paused, then started again, drives the same
// race to the bit: the same racers, and after every frame every car where
// and as fast as it was the first time. What one game leaves behind (the AI's
// staggers and rolls, the clock's and the display's timelines, a pause
// pending) would show as a second race that parts from the first. A game
// with a patrol car in it, a fifth AI car, or one shut down while racing (a
// player closing the window), leaves the next one racing as the game before
// it did.
#include <gtest/gtest.h>

#include <vector>

#include "database/DALPauseStates.h"
#include "main/RaceResult.h"
#include "sim/interfaces/ICopMgr.h"
#include "tests/race/HeadlessDemoRace.h"

namespace demo_race_again {

constexpr long kLimitFrames = 1500;
long sAfterGoFrames = 8 * 60;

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

bool EightSecondsRun() { return sRun.go >= 0 && static_cast<long>(sRun.digests.size()) - sRun.go >= sAfterGoFrames; }

// One game from power-on to eight seconds after GO, each frame run by
// `frame`, shut down paused (or, as a player closing the window, racing).
RaceRun RaceOnce(void (*frame)() = AgainFrame, bool paused = true)
{
    sRun = {};
    HostRunStats stats;
    EXPECT_TRUE(StartDemoRaceUntil(frame, EightSecondsRun, kLimitFrames, &stats)) << stats.frames << " frames";
    sRun.racers = GRaceStatus::fObj != nullptr ? GRaceStatus::fObj->GetNumRacers() : 0;
    if (paused) {
        EXPECT_TRUE(DALPauseStates::RequestPause(true));
    }
    MainShutdown();
    return sRun;
}

// Once the racers are on the grid, a patrol car is called each frame until
// the pool hands one out: a fifth AI car beside the three racers and the
// player's.
bool sPatrolCalled = false;
void PatrolFrame()
{
    const bool placed = GRaceStatus::fObj != nullptr && GRaceStatus::fObj->GetNumRacers() > 0;
    if (!sPatrolCalled && placed && ICopMgr::mInstance != nullptr) {
        ICopMgr::mInstance->LockoutCops(false);  // as the race scripts' police hooks do
        sPatrolCalled = ICopMgr::mInstance->SpawnPatrolCar();
    }
    AgainFrame();
}

// The frames of the first parting of two runs, or -1.
long PartedAfter(const RaceRun& a, const RaceRun& b)
{
    for (size_t i = 0; i < a.digests.size() && i < b.digests.size(); ++i)
        if (a.digests[i] != b.digests[i]) return static_cast<long>(i) + 1;
    return -1;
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
    const long parted = PartedAfter(first, second);
    EXPECT_EQ(parted, -1) << "the second race parts from the first after " << parted << " frames (GO after "
                          << first.go << ")";
}

TEST_F(DemoRaceAgain, AGameWithAPatrolCarLeavesTheNextRacingAsTheOneBefore)
{
    const RaceRun before = RaceOnce();
    ASSERT_GE(before.go, 0) << "the race never started";
    root = PrepareHeadlessDemoRace("demo_race_again", false);
    sPatrolCalled = false;
    RaceOnce(PatrolFrame);
    EXPECT_TRUE(sPatrolCalled) << "no patrol car";
    root = PrepareHeadlessDemoRace("demo_race_again", false);
    const RaceRun after = RaceOnce();
    EXPECT_EQ(after.go, before.go);
    ASSERT_EQ(after.digests.size(), before.digests.size());
    const long parted = PartedAfter(before, after);
    EXPECT_EQ(parted, -1) << "the race after the police parts from the one before after " << parted
                          << " frames (GO after " << before.go << ")";
}

TEST_F(DemoRaceAgain, AGameShutDownWhileRacingLeavesTheNextRacingAsTheOneBefore)
{
    const RaceRun before = RaceOnce();
    ASSERT_GE(before.go, 0) << "the race never started";
    root = PrepareHeadlessDemoRace("demo_race_again", false);
    // Four seconds after GO, mid-way down the first straight.
    sAfterGoFrames = 4 * 60;
    RaceOnce(AgainFrame, false);
    sAfterGoFrames = 8 * 60;
    root = PrepareHeadlessDemoRace("demo_race_again", false);
    const RaceRun after = RaceOnce();
    EXPECT_EQ(after.go, before.go);
    ASSERT_EQ(after.digests.size(), before.digests.size());
    const long parted = PartedAfter(before, after);
    EXPECT_EQ(parted, -1) << "the race after one shut down racing parts from the one before after " << parted
                          << " frames (GO after " << before.go << ")";
}

}  // namespace demo_race_again
