// The timed circuit for two players from the menus (see SplitScreenRace.h):
// player 2 joins on remote 1, the track screen's eighth event is taken, and
// the screen splits top and bottom. The clock is each player's own: his
// view's HUD counts the seconds left down on its message board, and the
// clock, not a finish line, ends the race and opens the results.
#include <gtest/gtest.h>
#include <unistd.h>

#include <string>
#include <vector>

#include "tests/play/SplitScreenPlay.h"

namespace quick_race_two_players_timed_circuit {

const split_race::Plan kPlan = {2, {"remote1"}, {0, 2}, EVIEWMODE_TWOH, {"HUD_Player1.fng", "HUD_Player2.fng"}, 7};

class QuickRaceTwoPlayersTimedCircuit : public split_race::Suite<QuickRaceTwoPlayersTimedCircuit> {
protected:
    static void SetUpTestSuite() { PlayOnly(kPlan, "quick_race_two_players_timed_circuit"); }
};

TEST_F(QuickRaceTwoPlayersTimedCircuit, EachPlayersHudCountsTheClockDownUntilItEndsTheRace)
{
    const split_race::Run& r = split_race::gRun;
    ASSERT_GE(r.goFrame, 0) << "the race never started";
    ASSERT_GE(r.end.results, 0) << "the clock never ended the race";
    EXPECT_EQ(r.splitFrames, r.racedFrames) << "split all race long";
    EXPECT_EQ(r.humansInResults.size(), 2u);
    for (int i = 0; i < kPlan.players; ++i) {
        SCOPED_TRACE("player " + std::to_string(i + 1));
        const std::vector<int>& clock = r.players[i].clock;
        ASSERT_FALSE(clock.empty()) << "no clock on his HUD";
        // From the first seconds (a missed launch's message may hold the
        // board a moment) a second down each time, to the last second.
        EXPECT_GE(clock.front(), 17);
        EXPECT_LE(clock.back(), 1);
        for (size_t s = 1; s < clock.size(); ++s) EXPECT_EQ(clock[s], clock[s - 1] - 1) << "after " << clock[s - 1];
    }
}

TEST_F(QuickRaceTwoPlayersTimedCircuit, GoesOnToTheResultsAndBackToTheMainMenu) { ExpectRoadThereAndBack(); }

}  // namespace quick_race_two_players_timed_circuit
