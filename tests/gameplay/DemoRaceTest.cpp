// The demo disc's circuit race, four AI racers and no human, run headless
// from the disc's own data: what a race must show while it runs and when it
// is over.
#include <gtest/gtest.h>

#include <cstdio>

#include "DemoRace.h"

namespace {

TEST(DemoRaceProbe, Runs)
{
    DemoRace::Race race;
    ASSERT_TRUE(race.Ready());
    race.Start();
    for (int step = 0; step < 60 * 2; ++step) {
        DemoRace::Race::Step();
        if (step % 120 == 0) {
            for (int i = 0; i < DemoRace::kRacers; ++i) {
                UMath::Vector3 p;
                race.Racer(i).GetPosition(p);
                std::fprintf(stderr, "t=%d r%d pos %.1f %.1f %.1f pct %.2f rank %d flags %u gas %.2f\n", step / 60, i, p.x, p.y, p.z,
                            race.Racer(i).mPctRaceComplete, race.Racer(i).mRanking, race.AI(i)->GetDriveFlags(),
                            race.Driver(i)->GetControlGas());
            }
        }
    }
}

}  // namespace
