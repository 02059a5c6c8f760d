// The team race: who joins which team, the scoring table of the race's size,
// the team scores and the grid the teams take turns on.
#include <memory>
#include <string>
#include <vector>

#include "RaceStatusFixture.h"
#include "database/GlobalProfile.h"
#include "support/ScopedFEProfiles.h"
#include "gameplay/GTeamRace.h"
#include "support/ThrowingAsserts.h"

namespace {

using RaceTest::RacerCar;
using Team = GTeamRace::Team;
constexpr Team T1 = GTeamRace::TEAM_ONE;
constexpr Team T2 = GTeamRace::TEAM_TWO;

// A car that notes the order it was put on the grid in.
struct GridCar : RacerCar {
    using RacerCar::RacerCar;
    // Moves nothing and just takes the next number from a counter all GridCars share, so the first
    // car placed gets slot 0.
    bool SetVehicleOnGround(const UMath::Vector3&, const UMath::Vector3&) override
    {
        mGridSlot = sPlaced++;
        return true;
    }
    int mGridSlot = -1;
    // Static, so it keeps counting across cars and tests; a test that reads slots has to set it to
    // 0 before placing.
    static inline int sPlaced = 0;
};

class TeamRaceTest : public RaceTest::RaceStatusTest {
protected:
    void SetUp() override
    {
        RaceStatusTest::SetUp();
        // The team choices live in the profile's settings, outside this fixture's own data, so
        // they are saved here and put back in TearDown.
        for (int i = 0; i < 4; ++i) mSavedTeams[i] = Settings().PlayerTeams[i];
        mParms.mRaceTypeName = "teamrace";
        // The three scoring tables; the small one scores no fourth place.
        const struct {
            unsigned int key;
            std::vector<float> scores;
        } tables[] = {{0x54756a53u, {10.0f, 6.0f, 3.0f}},
                      {0xb629a797u, {60.0f, 5.0f, 4.0f, 3.0f, 2.0f, 1.0f}},
                      {0x0f2d4c44u, {80.0f, 7.0f, 6.0f, 5.0f, 4.0f, 3.0f, 2.0f, 1.0f}}};
        for (const auto& t : tables) {
            // The lambda below runs after this loop has ended, so it captures its own copy of the
            // scores; a reference into tables would dangle.
            const std::vector<float> scores = t.scores;
            mParms.mCharacters.push_back({"", "",
                                          [scores](VaultWriter::CollectionBuilder& c) {
                                              // The last argument is the array index: entry 0 is
                                              // first place, so place p scores entry p - 1.
                                              for (unsigned int i = 0; i < scores.size(); ++i)
                                                  RaceRecords::Float(c, "PositionScores", scores[i], i);
                                          },
                                          "gamemode", t.key});
        }
        // The race type and the three tables must be in mParms by now, since Bind makes the race's
        // parameters from it.
        Race().mRaceParms = mParms.Bind(true);
        Race().mPlayMode = kPlayMode_Racing;
    }
    void TearDown() override
    {
        for (int i = 0; i < 4; ++i) Settings().PlayerTeams[i] = mSavedTeams[i];
        RaceStatusTest::TearDown();
    }
    RaceSettings& Settings() { return mProfiles.Global().mQuickRaceSettings[GRace::kRaceType_TeamRace]; }
    // The humans (first) with their team choices, then `ai` AI racers.
    void Racers(const std::vector<int>& humanTeams, int ai)
    {
        // A choice of 0 means team one and 1 means team two; 2 is out of range and is what the
        // last test uses to provoke a failure.
        for (size_t i = 0; i < humanTeams.size(); ++i) Settings().PlayerTeams[i] = humanTeams[i];
        for (size_t i = 0; i < humanTeams.size() + static_cast<size_t>(ai); ++i) {
            // mOwn keeps the cars alive while the race refers to them. With both lists empty at
            // the start, a car's place in mOwn is also its racer index, which the tests rely on.
            mOwn.push_back(std::make_unique<GridCar>(i < humanTeams.size()));
            Race().AddSimablePlayer(mOwn.back().get());
        }
    }
    std::vector<Team> Teams(const GTeamRace& teams) const
    {
        std::vector<Team> out;
        for (int i = 0; i < Race().GetNumRacers(); ++i) out.push_back(teams.GetWhichTeam(i));
        return out;
    }
    GRaceStatus& Race() const { return *GRaceStatus::fObj; }

    std::vector<std::unique_ptr<GridCar>> mOwn;
    ScopedFEProfiles mProfiles;
    int mSavedTeams[4] = {};
};

TEST_F(TeamRaceTest, AIRacersFillTheTeamsToKeepThemLevel)
{
    Racers({1}, 5);
    const GTeamRace teams;
    // The human chose team two, so the first AI racer joins team one (1-1). On a tie team one
    // comes first: 2-1, then 2-2, 3-2 and 3-3.
    EXPECT_EQ(Teams(teams), (std::vector<Team>{T2, T1, T1, T2, T1, T2}));
    EXPECT_EQ(teams.GetNumRacersOnTeam(T1), 3);
    EXPECT_EQ(teams.GetNumRacersOnTeam(T2), 3);
    int members[GTeamRace::kMaxPlayers];
    teams.GetIndicesOfTeam(T2, members);
    // GetIndicesOfTeam fills just as many entries as the team has members, so the comparison stops
    // after three.
    EXPECT_EQ((std::vector<int>(members, members + 3)), (std::vector<int>{0, 3, 5}));
    EXPECT_EQ(teams.GetWhichTeam(mOwn[3].get()), T2);
    EXPECT_EQ(teams.TEAM_COLORS[T1], 0xffff0000u);
    EXPECT_EQ(teams.TEAM_COLORS[T2], 0xff0000ffu);

    RacerCar stranger;
    EXPECT_EQ(teams.GetWhichTeam(&stranger), GTeamRace::NUM_TEAMS);
    // Six racers have the indices 0 to 5, so 6 is the first one past the end. NUM_TEAMS is the
    // answer for no team.
    EXPECT_EQ(teams.GetWhichTeam(6), GTeamRace::NUM_TEAMS);
    EXPECT_EQ(teams.GetWhichTeam(-1), GTeamRace::NUM_TEAMS);
}

TEST_F(TeamRaceTest, TheTeamsTakeTurnsOnTheGridLastMemberFirst)
{
    Racers({0, 0, 0}, 1);
    GTeamRace teams;
    EXPECT_EQ(Teams(teams), (std::vector<Team>{T1, T1, T1, T2}));
    GridCar::sPlaced = 0;
    teams.SetPlayerStartPositions(nullptr);
    std::vector<Team> grid(4, GTeamRace::NUM_TEAMS);
    std::vector<int> slots;
    for (int i = 0; i < 4; ++i) {
        slots.push_back(mOwn[static_cast<size_t>(i)]->mGridSlot);
        // Turns the slot of each car into the team on each slot. Racer 2 goes first, then racer 3
        // for team two; with that team used up, racers 1 and 0 follow.
        grid[static_cast<size_t>(slots.back())] = teams.GetWhichTeam(i);
    }
    EXPECT_EQ(grid, (std::vector<Team>{T1, T2, T1, T1}));
    EXPECT_EQ(slots, (std::vector<int>{3, 2, 0, 1}));
}

TEST_F(TeamRaceTest, TheRaceSizePicksTheScoringTable)
{
    // The leader alone on its team's score shows the table's first entry.
    const struct {
        int racers;
        float first;
    } cases[] = {{2, 10.0f}, {4, 10.0f}, {5, 60.0f}, {6, 60.0f}, {7, 80.0f}, {8, 80.0f}};
    for (const auto& c : cases) {
        Racers({0}, c.racers - 1);
        // Racer 0 is on team one by its choice of 0 and is the one racer with a place, so the
        // team's score is the first entry of whichever table was picked.
        for (int i = 0; i < c.racers; ++i) Race().GetRacerInfo(i)->SetRanking(i == 0 ? 1 : 0);
        const GTeamRace teams;
        EXPECT_EQ(teams.mNumPlayers, c.racers);
        EXPECT_FLOAT_EQ(teams.ComputeScore(T1), c.first) << c.racers;
        // The race lets go of the cars before mOwn destroys them; the other way round it would
        // hold dangling pointers.
        Race().ClearRacers();
        mOwn.clear();
    }
}

TEST_F(TeamRaceTest, ATeamScoresItsMembersPlaces)
{
    Racers({0}, 3);  // team one: racers 0 and 2; team two: 1 and 3
    // Team one has places 2 and 4: 6 points, and nothing for fourth, since the table for four
    // racers has three entries. Team two has places 1 and 3: 10 + 3 = 13.
    const int places[] = {2, 1, 4, 3};
    for (int i = 0; i < 4; ++i) Race().GetRacerInfo(i)->SetRanking(places[i]);
    const GTeamRace teams;
    EXPECT_FLOAT_EQ(teams.ComputeScore(T1), 6.0f) << "second place, and a fourth the table does not score";
    EXPECT_FLOAT_EQ(teams.ComputeScore(T2), 13.0f);
    EXPECT_FLOAT_EQ(teams.ComputeScore(GTeamRace::NUM_TEAMS), 0.0f);
}

TEST_F(TeamRaceTest, ATeamRaceNeedsTwoRacersAndTeamsTheFrontEndKnows)
{
    Racers({0}, 0);
    EXPECT_NE(FailureOf([] { GTeamRace teams; }).find("You need at least 2 players to have a team race"),
              std::string::npos);
    Race().ClearRacers();
    mOwn.clear();
    // Two racers this time, so the head count passes and the failure can come from the team choice
    // alone.
    Racers({2}, 1);
    EXPECT_NE(FailureOf([] { GTeamRace teams; }).find("Invalid team index retrieved from front end settings"),
              std::string::npos);
}

}  // namespace
