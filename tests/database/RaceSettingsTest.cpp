// The quick-race settings' defaults and steppers.
#include <gtest/gtest.h>

#include <functional>

#include "database/DALManager.h"
#include "database/RaceSettings.h"
#include "support/ThrowingAsserts.h"

namespace {

// The event hash is planted before Default() runs, so finding 0xABCD afterwards proves the call
// left that field alone. The other checks pin the values a fresh race starts from.
TEST(RaceSettings, DefaultSetsEveryFieldButTheEventHash)
{
    RaceSettings s;
    s.EventHash = 0xABCD;
    s.Default();
    EXPECT_EQ(s.EventHash, 0xABCDu);
    EXPECT_EQ(s.NumLaps, 3);
    EXPECT_EQ(s.NumRacers, 8);
    EXPECT_EQ(s.NumOpponents, 7);
    EXPECT_EQ(s.CarClassRestriction, 1);
    EXPECT_TRUE(s.CopsOn && s.PickupOn && s.TrafficOn && s.DamageOn && s.CatchUp && s.N2O);
    EXPECT_FALSE(s.TrackDirection || s.IsLapKO);
    EXPECT_EQ(s.SelectedCar[3], 0xFFFFFFFFu);
    EXPECT_EQ(s.PlayerTeams[1], 1);
    EXPECT_EQ(s.PlayerTeams[2], 0);
}

TEST(RaceSettings, SteppersWrapOrClampAsEachFieldAsks)
{
    // The manager is global, so it is cleared before the racer count goes in. With two local
    // racers, the opponents rows below expect a range of 0 to 2, wrapping at both ends.
    gTheDALManager.Reset();
    gTheDALManager.SetInt(DALManager::kNumLocalRacers, 2);
    // One row: `set` puts the field at an edge, `step` calls the method under test, and `field`
    // reads the result as an int, so flags and counters share one comparison.
    struct Case {
        const char* what;
        std::function<void(RaceSettings&)> set;
        std::function<void(RaceSettings&)> step;
        std::function<int(const RaceSettings&)> field;
        int expected;
    };
    const auto laps = [](const RaceSettings& s) { return int(s.NumLaps); };
    const auto skill = [](const RaceSettings& s) { return int(s.AISkill); };
    const auto opponents = [](const RaceSettings& s) { return int(s.NumOpponents); };
    const auto mode = [](const RaceSettings& s) { return int(s.PlayMode); };
    const auto cops = [](const RaceSettings& s) { return int(s.CopsOn); };
    const auto traffic = [](const RaceSettings& s) { return int(s.TrafficDensity); };
    // IncNumLaps wraps (12 + 1 gives 1) while SetNumLaps clamps (13 gives 12). SetAISkill wraps
    // although it is a setter: -1 gives 2 and 5 gives 0. For the cops flag, a step of 0 leaves it
    // on and -1 turns it off.
    const Case cases[] = {
        {"laps +1 at 12", [](RaceSettings& s) { s.NumLaps = 12; }, [](RaceSettings& s) { s.IncNumLaps(1); }, laps, 1},
        {"laps -1 at 1", [](RaceSettings& s) { s.NumLaps = 1; }, [](RaceSettings& s) { s.IncNumLaps(-1); }, laps, 12},
        {"set laps 0", [](RaceSettings&) {}, [](RaceSettings& s) { s.SetNumLaps(0); }, laps, 1},
        {"set laps 13", [](RaceSettings&) {}, [](RaceSettings& s) { s.SetNumLaps(13); }, laps, 12},
        {"skill -1", [](RaceSettings&) {}, [](RaceSettings& s) { s.SetAISkill(-1); }, skill, 2},
        {"skill 5", [](RaceSettings& s) { s.AISkill = 1; }, [](RaceSettings& s) { s.SetAISkill(5); }, skill, 0},
        {"opponents +1 at 2", [](RaceSettings& s) { s.NumOpponents = 2; }, [](RaceSettings& s) { s.IncNumOpponents(1); },
         opponents, 0},
        {"opponents -1 at 0", [](RaceSettings& s) { s.NumOpponents = 0; },
         [](RaceSettings& s) { s.IncNumOpponents(-1); }, opponents, 2},
        {"play mode -1 at 0", [](RaceSettings& s) { s.PlayMode = 0; }, [](RaceSettings& s) { s.IncPlayMode(-1, 3); },
         mode, 1},
        {"play mode +5", [](RaceSettings& s) { s.PlayMode = 0; }, [](RaceSettings& s) { s.IncPlayMode(5, 0); }, mode, 3},
        {"cops flag 0", [](RaceSettings& s) { s.CopsOn = true; }, [](RaceSettings& s) { s.IncCopsOn(0); }, cops, 1},
        {"cops flag -1", [](RaceSettings& s) { s.CopsOn = true; }, [](RaceSettings& s) { s.IncCopsOn(-1); }, cops, 0},
        {"traffic +1 at 3", [](RaceSettings& s) { s.TrafficDensity = 3; },
         [](RaceSettings& s) { s.IncTrafficDensity(1); }, traffic, 0},
        {"traffic -1 at 0", [](RaceSettings& s) { s.TrafficDensity = 0; },
         [](RaceSettings& s) { s.IncTrafficDensity(-1); }, traffic, 3},
    };
    for (const Case& c : cases) {
        RaceSettings s;
        // Defaults go in before `set`, which overwrites a single field at most; rows with an empty
        // `set` step from the defaults.
        s.Default();
        c.set(s);
        c.step(s);
        EXPECT_EQ(c.field(s), c.expected) << c.what;
    }
    // Keeps the two local racers from leaking into later tests.
    gTheDALManager.Reset();
}

TEST(RaceSettings, TeamsOfMoreThanFourHumansAreReported)
{
    RaceSettings s;
    s.Default();
    s.SetPlayerTeam(3, 0);
    EXPECT_EQ(s.GetPlayerTeam(3), 0);
    // While this object lives, a failed assertion arrives as an exception that EXPECT_THROW can
    // catch. Slots 0 to 3 are valid, so 4 and -1 are the nearest bad ones on each side.
    ThrowingAsserts asserts;
    EXPECT_THROW(s.SetPlayerTeam(4, 1), AssertionThrown);
    EXPECT_THROW(s.GetPlayerTeam(-1), AssertionThrown);
    // The refused write of team 1 to slot 4 must not have wrapped round to slot 0.
    EXPECT_EQ(s.PlayerTeams[0], 0);
}

}  // namespace
