// The "Game" script object: players and split screen, cycling through and
// listing the car table, the quick-race rules' ranges, the options summary,
// the event name and the race start.
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "FytResults.h"
#include "attrib/AttribHash.h"
#include "database/DALManager.h"
#include "database/carstable/CarStableFixture.h"
#include "frontend/flows/FEFytMainStateManager.h"
#include "gameplay/RaceParameters.h"
#include "menus/cmdtranslators/GameCmdTranslator.h"
#include "support/FytIntegrationScope.h"

namespace GameCmdTests {

using G = GameCmdTranslator;
using namespace FytResults;

FytValue* Int(int v) { return FytValueFactory::CreateInteger(v); }
// A member that is there and not undefined.
bool Defined(FytValue* v) { return v != nullptr && v->getIsDefined(); }

// Tests reach the translator in two ways: through FytProbe, which names the object and the method
// and gives the answer as text, or by calling its static methods directly, which gives a FytValue
// to read with Member and IntOf. OnlyCarsAt sets the car table to a known state first; Dal and Row
// read back what a call stored.
class GameCmdTranslatorTest : public StableFixture::CarStableTest {
protected:
    void SetUp() override
    {
        StableFixture::CarStableTest::SetUp();
        mUi.emplace("game");
    }
    // The reverse of SetUp: the scope ends while the base fixture is still in place.
    void TearDown() override
    {
        mUi.reset();
        StableFixture::CarStableTest::TearDown();
    }
    static int Dal(int id, int player = -1)
    {
        // If GetInt leaves v unwritten the answer is -999, which no test here expects, so a failed
        // read cannot pass for a stored 0 or -1.
        int v = -999;
        gTheDALManager.GetInt(id, v, player);
        return v;
    }
    // An empty table but for cars of "xcar" at the slots given, each with its filter bits.
    static void OnlyCarsAt(std::initializer_list<std::pair<int, unsigned int>> cars)
    {
        // Every slot is freed first, so cars left by the fixture or by an earlier call in the same
        // test cannot turn up. Only the handle is changed; the rest of a freed record keeps its
        // old data.
        for (FECarRecord& car : Stable().CarTable) car.Handle = FECarRecord::kFreeHandle;
        for (const auto& [slot, bits] : cars) {
            FECarRecord& car = Stable().CarTable[slot];
            // The handle carries the slot, so a test can tell which record came back: slot 7 gives
            // 0x1007 and slot 30 gives 0x101E.
            car.Handle = 0x1000u + static_cast<unsigned int>(slot);
            car.VehicleKey = Attrib::StringHash32("xcar");
            car.FEKey = Attrib::StringHash32("fe_x");
            car.FilterBits = bits;
            // Off, so an unlocked answer cannot come from this flag.
            car.CarIsUnlockedByDefault = false;
        }
    }
    static int Index(FytValue* summary) { return IntOf(Member(summary, "index")); }
    // A reference into the live global profile, so a test that needs the earlier state must copy
    // the row before calling the translator. The type is not checked here; only 0 to 9 are rows.
    static RaceSettings& Row(int type) { return FEManager::mInstance->GetGlobalProfile()->mQuickRaceSettings[type]; }
    // Optional, so that the scope can start after the base SetUp and end before the base TearDown.
    // A plain member would be built with the test object, before SetUp runs.
    std::optional<FytIntegrationScope> mUi;
};

constexpr unsigned int kStock = FECarRecord::kStockShown | 0x00010000u;  // a stock car of class 1
constexpr unsigned int kCareerCar = FECarRecord::kCareer | 0x00010000u;
// kUnlockToList keeps the car out of GetCarList until a profile holds its unlock.
constexpr unsigned int kLockedPreset = G::kUnlockToList | 0x00010000u;

TEST_F(GameCmdTranslatorTest, SplitScreenIsOnForMoreThanOnePlayer)
{
    // 0 and -2 make sure that the flag follows "more than one": a check for "not one" would pass
    // the other rows and fail on these two.
    const struct {
        int players;
        int split;
    } cases[] = {{2, 1}, {1, 0}, {3, 1}, {4, 1}, {0, 0}, {-2, 0}};
    for (const auto& c : cases) {
        FytProbe("invoke1", FytText("Game"), FytText("SetNumPlayers"), Int(c.players));
        EXPECT_EQ(Dal(DALManager::kSplitScreen), c.split) << c.players;
        // The count comes back just as it was set, even -2; only the split-screen flag is derived
        // from it.
        EXPECT_EQ(FytProbe("invoke0", FytText("Game"), FytText("GetNumPlayers")), std::to_string(c.players));
    }
}

TEST_F(GameCmdTranslatorTest, CycleCarStepsToTheNextQualifyingCarAndWrapsRound)
{
    // The gaps show that free slots are stepped over. Slot 7 is the one car without the stock bit,
    // so with stockOnly a step from 3 has to pass it and land on 200.
    OnlyCarsAt({{3, kStock}, {7, kCareerCar}, {200, kStock}});
    const int stockOnly = static_cast<int>(FECarRecord::kStockShown | FECarRecord::kClassMask);
    // Index -1 stands before the first car: forward from it finds 3, backward finds 200. Index 235
    // is an empty slot just below the first refused index, and a step forward from it comes round
    // to 3.
    const struct {
        int index, direction, filter, found;
    } cases[] = {
        {-1, 1, 0, 3},         {3, 1, 0, 7},   {7, 1, 0, 200}, {200, 1, 0, 3},   // forward, then round
        {3, -1, 0, 200},       {200, -1, 0, 7},                                  // backward, round from the first
        {3, 0, 0, 7},                                                            // 0 steps forward
        {3, 1, stockOnly, 200}, {200, 1, stockOnly, 3}, {235, 1, 0, 3}, {-1, -1, 0, 200},
    };
    for (const auto& c : cases) {
        FytValue* car = G::CycleCar(c.index, c.direction, c.filter);
        EXPECT_EQ(Index(car), c.found) << c.index << " " << c.direction << " " << c.filter;
    }
    // The direct call gives the object itself, so several members can be read from one answer.
    FytValue* car = G::CycleCar(3, 1, 0);
    EXPECT_EQ(IntOf(Member(car, "handle")), 0x1007);
    // The car at slot 7 is of class 1, and its tier reads 2.
    EXPECT_EQ(IntOf(Member(car, "carTier")), 2);

    // With a single car the search must go all the way round and test its own starting slot as
    // well. Stopping one slot short would answer undefined here.
    OnlyCarsAt({{5, kCareerCar}});
    EXPECT_EQ(Index(G::CycleCar(5, 1, 0)), 5) << "the only car cycles to itself";
    EXPECT_FALSE(Defined(G::CycleCar(5, 1, stockOnly))) << "every car filtered out";
    OnlyCarsAt({});
    EXPECT_FALSE(Defined(G::CycleCar(-1, 1, 0))) << "an empty table";
}

TEST_F(GameCmdTranslatorTest, ArgumentsOutOfRangeAreReportedAndAnswerUndefined)
{
    OnlyCarsAt({{3, kStock}});
    // The filter stays 0 and a stock car sits at slot 3, so an "undefined" can only come from the
    // index or the direction.
    const auto cycle = [](int index, int direction) {
        return FytProbe("invoke3", FytText("Game"), FytText("CycleCar"), Int(index), Int(direction), Int(0));
    };
    // -1 is a valid start, which makes the accepted range -1 to 235; the next two lines test the
    // values just outside it.
    EXPECT_NE(cycle(-1, 1), "undefined");
    EXPECT_EQ(cycle(236, 1), "undefined") << "Invalid idx";
    EXPECT_EQ(cycle(-2, 1), "undefined") << "Invalid idx";
    // Index 0 is an empty slot but a valid start, so it is the direction 2 that is refused.
    EXPECT_EQ(cycle(0, 2), "undefined") << "Invalid cycle";
    EXPECT_EQ(cycle(0, -2), "undefined") << "Invalid cycle";

    // A race type past the ten rows changes nothing and reads nothing.
    const RaceSettings before = Row(9);
    FytProbe("invoke2", FytText("Game"), FytText("SetQuickRaceRulesNumLaps"), Int(10), Int(5));
    FytProbe("invoke2", FytText("Game"), FytText("SetQuickRaceRulesNumLaps"), Int(-1), Int(5));
    // Row 9 is the neighbour of the refused type 10: a type held at the last row, rather than
    // refused, would put the 5 laps here.
    EXPECT_EQ(Row(9).NumLaps, before.NumLaps);
    EXPECT_EQ(FytProbe("invoke1", FytText("Game"), FytText("GetQuickRaceRules"), Int(10)), "undefined");
}

TEST_F(GameCmdTranslatorTest, TheCarListNumbersListedCarsOnlyAndTellsTheirUnlockState)
{
    // The locked car sits between listed ones, so the numbering has to close the gap: Car_1 is
    // slot 9, not slot 4, and Car_2 is slot 30.
    OnlyCarsAt({{2, kStock}, {4, kLockedPreset}, {9, kCareerCar}, {30, kStock}});
    FytValue* list = G::GetCarList(0, -1);
    EXPECT_EQ(IntOf(Member(list, "numCars")), 3) << "the locked car stays out of the list";
    const int handles[] = {0x1002, 0x1009, 0x101E};
    for (int i = 0; i < 3; ++i) {
        FytValue* car = Member(list, ("Car_" + std::to_string(i)).c_str());
        ASSERT_TRUE(Defined(car)) << i;
        EXPECT_EQ(IntOf(Member(car, "handle")), handles[i]);
        // Taking 0x1000 off the handle gives the slot again, so 0x1009 leads to record 9.
        EXPECT_EQ(IntOf(Member(car, "filter")), static_cast<int>(Stable().CarTable[handles[i] - 0x1000].FilterBits));
    }
    EXPECT_FALSE(Defined(Member(list, "Car_3")));
    EXPECT_FALSE(Defined(Member(Member(list, "Car_0"), "isUnlock"))) << "profile -1 reads no unlock state";
    // The career car's isUnlock is read as an integer, while an ordinary car's below is a boolean,
    // so the two need different readers.
    EXPECT_EQ(IntOf(Member(Member(list, "Car_1"), "isUnlock")), 1) << "a career car is always unlocked";

    // A profile's unlocks: the locked car shows once any profile has it.
    const unsigned int lockedHash = bStringHashUpper(Stable().CarTable[4].GetDebugName());
    // The unlock goes to profile 1 while the list is asked for profile 0, which shows that the
    // search covers other profiles too. The key is the upper-case hash of the car's debug name.
    FEManager::mInstance->GetProfile(1)->mCareerSettings.mUnlockedAssets.UnlockCar(lockedHash, true);
    list = G::GetCarList(0, 0);
    EXPECT_EQ(IntOf(Member(list, "numCars")), 4);
    FytValue* ordinary = Member(list, "Car_0");
    ASSERT_TRUE(Defined(Member(ordinary, "isUnlock")) && Member(ordinary, "isUnlock")->isBoolean());
    EXPECT_FALSE(Defined(Member(ordinary, "howToUnlock"))) << "its entry names no reward package";
    // The career car has moved from Car_1 to Car_2, because slot 4 is now listed before it.
    // Numbers are places in one answer and must not be kept from one list to the next.
    EXPECT_EQ(IntOf(Member(Member(list, "Car_2"), "isUnlock")), 1);

    // Slot 9 alone has the career bit, so one car of the four is left.
    EXPECT_EQ(IntOf(Member(G::GetCarList(static_cast<int>(FECarRecord::kCareer | FECarRecord::kClassMask), -1),
                           "numCars")),
              1)
        << "the filter";
    EXPECT_EQ(FytProbe("invoke2", FytText("Game"), FytText("GetCarList"), Int(0), Int(6)), "undefined")
        << "no such profile";
}

TEST_F(GameCmdTranslatorTest, ALockedCarTellsHowToUnlockIt)
{
    OnlyCarsAt({{6, kStock}});
    // Replaces the key that OnlyCarsAt gave the car. The unlock text and the 12 stars checked
    // below go with this one.
    Stable().CarTable[6].FEKey = Attrib::StringHash32("fe_locked");
    FytValue* car = Member(G::GetCarList(0, 2), "Car_0");
    ASSERT_TRUE(Defined(car));
    // BoolOf also answers false for a missing member, so the checks of the text and the star count
    // are needed to show that the car was really found locked.
    EXPECT_FALSE(BoolOf(Member(car, "isUnlock")));
    FytValue* how = Member(car, "howToUnlock");
    ASSERT_TRUE(Defined(how) && how->isString());
    QxStringC text;
    how->toString(text);
    EXPECT_STREQ(text.c_str(), "Win the harbour cup");
    EXPECT_EQ(IntOf(Member(car, "starRequirement")), 12);

    // The unlock must go to profile 2, the one the list is asked for, and here the key is
    // GetFECarHash rather than the hash of the debug name.
    FEManager::mInstance->GetProfile(2)->mCareerSettings.mUnlockedAssets.UnlockCar(
        Stable().CarTable[6].GetFECarHash(), true);
    car = Member(G::GetCarList(0, 2), "Car_0");
    EXPECT_TRUE(BoolOf(Member(car, "isUnlock")));
    EXPECT_FALSE(Defined(Member(car, "howToUnlock"))) << "unlocked: nothing to tell";
}

TEST_F(GameCmdTranslatorTest, QuickRaceRulesKeepTheirRanges)
{
    // A copy taken before the first call; a reference would change along with the row and the
    // comparison at the end would prove nothing.
    const RaceSettings other = Row(2);
    // The AI skill wraps round its three values: 3 becomes 0 and -1 becomes 2. The others stop at
    // the nearest bound: 0 laps become 1, 20 become 12, 9 racers become 8, class 5 becomes 4 and a
    // cops value of 5 becomes 1.
    const struct {
        const char* method;
        int value;
        int stored;
        const char* member;
    } cases[] = {
        {"SetQuickRaceRulesAISkill", 3, 0, "AIDifficulty"}, {"SetQuickRaceRulesAISkill", -1, 2, "AIDifficulty"},
        {"SetQuickRaceRulesAISkill", 1, 1, "AIDifficulty"}, {"SetQuickRaceRulesNumLaps", 0, 1, "numLaps"},
        {"SetQuickRaceRulesNumLaps", 20, 12, "numLaps"},     {"SetQuickRaceRulesNumLaps", 7, 7, "numLaps"},
        {"SetQuickRaceRulesNumRacers", 9, 8, "numRacers"},   {"SetQuickRaceRulesCarClass", 5, 4, "carClass"},
        {"SetQuickRaceRulesCops", 5, 1, "copsEnabled"},      {"SetQuickRaceRulesDamage", 0, 0, "damageEnabled"},
    };
    // Each case writes race type 1 by its own setter and reads it back by GetQuickRaceRules, so a
    // case passes only if the two agree on the field.
    for (const auto& c : cases) {
        FytProbe("invoke2", FytText("Game"), FytText(c.method), Int(1), Int(c.value));
        EXPECT_EQ(FytProbe("read1", FytText("Game"), FytText("GetQuickRaceRules"), Int(1), FytText(c.member)),
                  std::to_string(c.stored))
            << c.method << " " << c.value;
    }
    EXPECT_EQ(FytProbe("read1", FytText("Game"), FytText("GetQuickRaceRules"), Int(1), FytText("gameMode")), "1");
    // Still 8 after the later writes of class, cops and damage, so those setters leave the racers
    // alone.
    EXPECT_EQ(Row(1).NumRacers, 8);
    EXPECT_EQ(Row(2).NumLaps, other.NumLaps) << "the other rows stay";
    EXPECT_EQ(Row(2).AISkill, other.AISkill);
}

TEST_F(GameCmdTranslatorTest, TeamsAreThoseOfTheTeamRaceRow)
{
    // The arguments are player and team. No race type is given, since the call writes to the team
    // race row.
    FytProbe("invoke2", FytText("Game"), FytText("SetPlayerTeam"), Int(2), Int(1));
    EXPECT_EQ(Row(DAL_EVENT_TYPE_TEAM_RACE).GetPlayerTeam(2), 1);
    // The first argument is the number of players to report, and the members are numbered from 0:
    // asking for 3 gives playerTeam2 as the last one.
    const auto team = [](int n, const char* member) {
        return FytProbe("read1", FytText("Game"), FytText("GetPlayerTeams"), Int(n), FytText(member));
    };
    EXPECT_EQ(team(3, "playerTeam2"), "1");
    EXPECT_EQ(team(3, "playerTeam3"), "undefined") << "only the players asked for";
    EXPECT_EQ(team(5, "playerTeam4"), "-1") << "a player the row does not know";
    // A player past the four is refused.
    FytProbe("invoke2", FytText("Game"), FytText("SetPlayerTeam"), Int(4), Int(7));
    FytProbe("invoke2", FytText("Game"), FytText("SetPlayerTeam"), Int(-1), Int(7));
    // No earlier call stores team 7, so finding it in any slot would mean that player 4 or -1 had
    // been mapped onto a real player.
    for (int p = 0; p < 4; ++p) EXPECT_NE(Row(DAL_EVENT_TYPE_TEAM_RACE).PlayerTeams[p], 7) << p;
}

TEST_F(GameCmdTranslatorTest, TheSettingsShowTheVolumesInTenths)
{
    // The tenths are cut, not rounded: 0.75 gives 7.5 and shows as 7, where rounding would show 8;
    // 0.31 shows as 3.
    gTheDALManager.SetFloat(DALManager::kInGameMusicVolume, 0.75f);
    gTheDALManager.SetFloat(DALManager::kSoundEffectsVolume, 0.31f);
    FytProbe("invoke1", FytText("Game"), FytText("SetSpeedoUnits"), Int(1));
    FytProbe("invoke1", FytText("Game"), FytText("SetGamecubeRumble"), Int(0));
    const auto setting = [](const char* member) {
        return FytProbe("read0", FytText("Game"), FytText("GetGameSettings"), FytText(member));
    };
    EXPECT_EQ(setting("soundMusic"), "7");
    EXPECT_EQ(setting("soundSFX"), "3");
    EXPECT_EQ(setting("speedUnits"), "1");
    EXPECT_EQ(setting("GCRumble"), "0");
    EXPECT_EQ(FytProbe("invoke0", FytText("Game"), FytText("GetSpeedoUnits")), "1");
    EXPECT_EQ(FytProbe("read0", FytText("Game"), FytText("GetGameModes"), FytText("Career")), "2");
}

TEST_F(GameCmdTranslatorTest, AnEventNameOfSixteenCharactersIsRefused)
{
    FytProbe("invoke1", FytText("Game"), FytText("SetEventName"), FytText("bc_ct_11_fifteen"));  // 16
    EXPECT_NE(Dal(DALManager::kEventHash), static_cast<int>(Attrib::StringHash32("bc_ct_11_fifteen")));
    FytProbe("invoke1", FytText("Game"), FytText("SetEventName"), FytText("bc_ct_11_fiftee"));  // 15
    EXPECT_EQ(Dal(DALManager::kEventHash), static_cast<int>(Attrib::StringHash32("bc_ct_11_fiftee")));
    FytProbe("invoke1", FytText("Game"), FytText("SetEventName"), FytText("a_name_far_beyond_sixteen"));
    // A refused name leaves the earlier event in place; it is neither cleared nor replaced by a
    // shortened name.
    EXPECT_EQ(Dal(DALManager::kEventHash), static_cast<int>(Attrib::StringHash32("bc_ct_11_fiftee")));
    // The answer is the stored hash as a signed number, not the text that was set. Without the
    // cast to int, a hash of 0x80000000 or more would print as a positive number and not match.
    EXPECT_EQ(FytProbe("invoke0", FytText("Game"), FytText("GetEventName")),
              std::to_string(static_cast<int>(Attrib::StringHash32("bc_ct_11_fiftee"))));
}

TEST_F(GameCmdTranslatorTest, StartingWithoutARaceForTheEventGivesNoLapsNoOpponents)
{
    // StartGame is not handed this manager, yet it is expected to change its state, so the object
    // has to exist before the call.
    FEFytMainStateManager flow(nullptr, 0);
    gTheDALManager.SetInt(DALManager::kNumLocalRacers, 2);
    gTheDALManager.SetInt(DALManager::kEventHash, static_cast<int>(Attrib::StringHash32("no_such_race")));
    // These four fields get values other than the ones expected after the start, so a field that
    // StartGame leaves untouched fails the test.
    TheRaceParameters.NumLapsInRace = 5;
    TheRaceParameters.NumAICars = 3;
    TheRaceParameters.DamageEnabled = false;
    TheRaceParameters.TrafficDensity = eTRAFFICDENSITY_HIGH;
    FytProbe("invoke0", FytText("Game"), FytText("StartGame"));
    EXPECT_EQ(TheRaceParameters.NumPlayerCars, 2);
    EXPECT_EQ(TheRaceParameters.NumLapsInRace, 0);
    EXPECT_EQ(TheRaceParameters.NumAICars, 0);
    // All four entries are filled although only two players race. Start positions count from 1, so
    // player 0 starts at 1.
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(TheRaceParameters.PlayerStartPosition[i], i + 1);
        EXPECT_EQ(TheRaceParameters.BoostScale[i], 1.0f);
    }
    EXPECT_TRUE(TheRaceParameters.DamageEnabled);
    EXPECT_EQ(TheRaceParameters.TrafficDensity, eTRAFFICDENSITY_OFF);
    EXPECT_EQ(TheRaceParameters.OpponentStrength, eOPPONENTSTRENGTH_MEDIUM);
    EXPECT_EQ(flow.mCurState, FEFytMainStateManager::MAIN_STATE_GO_TO_GAME);
    // TheRaceParameters is global and outlives the test, so it goes back to its defaults for the
    // tests that follow.
    TheRaceParameters.InitWithDefaults();
}

TEST_F(GameCmdTranslatorTest, ThePlayersCarAndItsRatingsComeFromTheStable)
{
    const unsigned int stock = StockCar();
    // Handles are unsigned while script integers are signed, hence the casts both here and in the
    // comparisons.
    FytProbe("invoke2", FytText("Game"), FytText("SetCarByHandle"), Int(1), Int(static_cast<int>(stock)));
    EXPECT_EQ(Dal(DALManager::kQuickRaceCarHandle, 1), static_cast<int>(stock));
    EXPECT_EQ(FytProbe("read1", FytText("Game"), FytText("GetCarByPlayer"), Int(1), FytText("handle")),
              std::to_string(static_cast<int>(stock)));
    // A car looked up by player carries no table index, unlike one from CycleCar, so script code
    // cannot go on cycling from its index.
    EXPECT_EQ(FytProbe("read1", FytText("Game"), FytText("GetCarByPlayer"), Int(1), FytText("index")), "-1");
    EXPECT_EQ(FytProbe("read1", FytText("Game"), FytText("GetCarByPlayer"), Int(1), FytText("brandName")), "MAKER");
    EXPECT_NE(FytProbe("invoke1", FytText("Game"), FytText("GetCarStats"), Int(static_cast<int>(stock))), "undefined");
    EXPECT_EQ(FytProbe("invoke1", FytText("Game"), FytText("GetCarStats"), Int(0x7777)), "undefined");
    EXPECT_EQ(FytProbe("invoke1", FytText("Game"), FytText("GetPresetCarByName"), FytText("NO_SUCH_PRESET")),
              "undefined");
}

}  // namespace GameCmdTests
