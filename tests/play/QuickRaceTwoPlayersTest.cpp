// A two-player quick race from the menus (see SplitScreenRace.h): player 2
// joins on remote 1 and takes the Hornet while player 1 keeps the Kestrel;
// the screen splits top and bottom, each half following its player's car
// with its own HUD. The race the run loaded is then played again by the game
// program as a child: it ends with status 0 on the same road, and a frame of
// its race is pinned (golden/split_two_views.png: player 1 on top, player 2
// below, each car centred in its half, each half with its HUD).
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "tests/play/SplitScreenPlay.h"

namespace quick_race_two_players {

const split_race::Plan kPlan = {2,
                                {"remote1"},
                                {0, 2},
                                EVIEWMODE_TWOH,
                                {"HUD_Player1.fng", "HUD_Player2.fng"}};

class QuickRaceTwoPlayers : public split_race::Suite<QuickRaceTwoPlayers> {
protected:
    static void SetUpTestSuite() { PlayAndReplay(kPlan, "quick_race_two_players"); }
};

TEST_F(QuickRaceTwoPlayers, EachPlayerDrivesHisOwnCarInHisOwnViewAndTheResultsListBoth)
{
    split_race::ExpectEveryPlayerRaced();
    ExpectRoadThereAndBack();
}

TEST_F(QuickRaceTwoPlayers, TheProgramPlaysTheSameRaceAgainAndItsTwoViewsArePinned)
{
    ExpectReplayed("split_two_views.png");
}

}  // namespace quick_race_two_players
