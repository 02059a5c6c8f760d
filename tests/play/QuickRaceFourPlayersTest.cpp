// Three and four players in a quick race from the menus (see
// SplitScreenRace.h), joining out of their remotes' order, so that a seat is
// the remote that pressed, not the remote's number.
//
// Three players: player 3 joins on a GameCube pad and drives with it (the
// stick and R); player 1 on the top half, players 2 and 3 in the bottom
// quarters, each with his own HUD (only player 1's with the minimap).
// Four players: a quarter each. Each race is played again by the game
// program as a child: status 0 on the same road, and a frame of its race
// pinned (golden/split_three_views.png: player 1's half on top, the two
// quarters below; golden/split_four_views.png: four quarters; each car
// centred in its own view, each view with its HUD).
#include <gtest/gtest.h>

#include "tests/play/SplitScreenPlay.h"

namespace quick_race_split {

const split_race::Plan kThree = {3,
                                 {"remote2", "pad0"},
                                 {2, 0, 2},
                                 EVIEWMODE_THREEHV,
                                 {"HUD_Player1.fng", "HUD_QUAD_Player3.fng", "HUD_QUAD_Player4.fng"}};

const split_race::Plan kFour = {
    4,
    {"remote3", "remote1", "remote2"},
    {0, 2, 2, 1},
    EVIEWMODE_FOURHV,
    {"HUD_QUAD_Player1.fng", "HUD_QUAD_Player2.fng", "HUD_QUAD_Player3.fng", "HUD_QUAD_Player4.fng"}};

class QuickRaceThreePlayers : public split_race::Suite<QuickRaceThreePlayers> {
protected:
    static void SetUpTestSuite() { PlayAndReplay(kThree, "quick_race_three_players"); }
};

TEST_F(QuickRaceThreePlayers, PlayerOneOnTopTheOthersBelowEachInHisOwnCarAndAllInTheResults)
{
    split_race::ExpectEveryPlayerRaced();
    ExpectRoadThereAndBack();
}

TEST_F(QuickRaceThreePlayers, TheProgramPlaysTheSameRaceAgainAndItsThreeViewsArePinned)
{
    ExpectReplayed("split_three_views.png");
}

class QuickRaceFourPlayers : public split_race::Suite<QuickRaceFourPlayers> {
protected:
    static void SetUpTestSuite() { PlayAndReplay(kFour, "quick_race_four_players"); }
};

TEST_F(QuickRaceFourPlayers, AQuarterEachEachInHisOwnCarAndAllInTheResults)
{
    split_race::ExpectEveryPlayerRaced();
    ExpectRoadThereAndBack();
}

TEST_F(QuickRaceFourPlayers, TheProgramPlaysTheSameRaceAgainAndItsFourViewsArePinned)
{
    ExpectReplayed("split_four_views.png");
}

}  // namespace quick_race_split
