// The race's opponents as racers: all in a quick race, otherwise those
// flagged for the number of local players; a missing one is an error; their
// cars placed on the start grid.
#include <gtest/gtest.h>

#include <memory>
#include <set>
#include <string>
#include <vector>

#include "CharacterFixture.h"
#include "attrib/AttribHash.h"
#include "RaceStatusFixture.h"
#include "database/DALManager.h"
#include "gameplay/GActivity.h"
#include "gameplay/GCharacter.h"
#include "gameplay/GManager.h"
#include "physics/PhysicsInfo.h"
#include "support/GameplayVault.h"
#include "support/RaceRecords.h"
#include "support/RacerNameLanguage.h"
#include "support/ThrowingAsserts.h"

namespace {

// Fixture for races with three possible opponents. SetUp puts the records and names into mParms, a
// test may still edit mParms, and Bind then rebinds the race and makes the characters. Changes to
// mParms therefore belong before Bind. The racers point at characters that mCharacters owns.
class RaceOpponentsTest : public RaceTest::RaceStatusTest {
protected:
    void SetUp() override
    {
        RaceStatusTest::SetUp();
        gTheDALManager.Reset();
        // "two" races when two players share the console, "three" with three.
        const struct {
            const char* name;
            // A null flag marks an opponent that carries neither player-count flag.
            const char* flag;
        } opponents[] = {{"two", "RacesWith2Players"}, {"three", "RacesWith3Players"}, {"alone", nullptr}};
        for (const auto& o : opponents) {
            // Null becomes an empty string here because a std::string must not be built from a
            // null pointer. The callback below copies the string, since the record keeps that
            // callback after this loop has ended.
            const std::string flag = o.flag != nullptr ? o.flag : "";
            mParms.mCharacters.push_back({o.name, "", [flag](VaultWriter::CollectionBuilder& c) {
                                              if (!flag.empty()) RaceRecords::Bool(c, flag);
                                          }});
            mParms.mOpponents.push_back(o.name);
        }
    }
    void TearDown() override
    {
        mCharacters.clear();
        gTheDALManager.Reset();
        RaceStatusTest::TearDown();
    }
    // Binds the race and makes the characters of the opponents that exist.
    void Bind(const std::vector<std::string>& existing)
    {
        Rebind();
        for (const std::string& name : existing)
            mCharacters.push_back(std::make_unique<GCharacter>(GameplayVault::Key(name.c_str())));
    }
    // Lists the joined opponents in racer order, so a comparison checks order as well as
    // membership. A racer is matched by the address of its character, and that character's
    // position in mCharacters is then used as the index into mOpponents. This holds when Bind was
    // given the names in the order of mOpponents with none left out.
    std::vector<std::string> OpponentNames()
    {
        std::vector<std::string> names;
        for (int i = 0; i < Race().GetNumRacers(); ++i)
            for (const auto& c : mCharacters)
                if (Racer(i).mGameCharacter == c.get()) names.push_back(mParms.mOpponents[&c - &mCharacters[0]]);
        return names;
    }

    RacerNameLanguage mLanguage{RacerNameLanguage::kNoRacerNames};
    // Owns the characters that the racers refer to by plain pointer, so they have to stay alive
    // while a test looks at its racers.
    std::vector<std::unique_ptr<GCharacter>> mCharacters;
};

TEST_F(RaceOpponentsTest, AQuickRaceTakesEveryOpponentOtherwiseOnlyThoseFlaggedForThePlayers)
{
    Bind({"two", "three", "alone"});
    // Zero or one local player filters nobody out. With two players just "two" carries the
    // matching flag, and with four no record has a flag, so the field stays empty. A quick race
    // ignores the count: the same four players then meet all three opponents.
    const struct {
        int players;
        bool quickRace;
        std::vector<std::string> racing;
    } cases[] = {{0, false, {"two", "three", "alone"}},  // AI racers alone: no console is shared
                 {1, false, {"two", "three", "alone"}},
                 {2, false, {"two"}},
                 {3, false, {"three"}},
                 {4, false, {}},
                 {2, true, {"two", "three", "alone"}},
                 {4, true, {"two", "three", "alone"}}};
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.players) + (c.quickRace ? " players, quick race" : " players"));
        // The player count and the context both have to be in place before AddOpponents, which
        // chooses by them.
        gTheDALManager.SetInt(DALManager::kNumLocalRacers, c.players);
        Race().SetRaceContext(c.quickRace ? GRace::kRaceContext_QuickRace : GRace::kRaceContext_Career);
        // Each case starts from an empty field, so racers that joined in the previous case are not
        // counted again.
        Race().ClearRacers();
        Race().AddOpponents();
        EXPECT_EQ(OpponentNames(), c.racing);
        for (int i = 0; i < Race().GetNumRacers(); ++i) EXPECT_STRNE(Racer(i).GetName(), "") << "named on joining";
    }
}

TEST_F(RaceOpponentsTest, AMissingOpponentIsAnError)
{
    // "three" gets no character. It is entry 1 of mOpponents, which is why the expected message
    // names racer 1, while its total of 3 still includes the missing one.
    Bind({"two", "alone"});
    EXPECT_NE(FailureOf([&] { Race().AddOpponents(); }).find("Trying to play a race with 3 AI racers, but AI racer 1 is NULL"),
              std::string::npos);
}

TEST_F(RaceOpponentsTest, InitRacersMakesTheOpponentsCarsOnTheGrid)
{
    // Replacing the callback also drops the player-count flags from SetUp. All three opponents now
    // name the same car.
    for (RaceRecords::Record& r : mParms.mCharacters)
        r.fill = [](VaultWriter::CollectionBuilder& c) { RaceRecords::Text(c, "CarType", "gridcar"); };
    // Added after the loop above, so the car's own record does not receive a CarType.
    mParms.mCharacters.push_back({"gridcar", "", nullptr, "pvehicle"});
    mParms.mHasStart = true;  // at the origin facing +z: the side vector is +x
    Bind({"two", "three", "alone"});
    // Has to exist before InitRacers, so that the cars made there are recorded in Factory().
    CharacterTest::ArmedFactory factory;
    // InitRacers is handed a character in the place of a marker. The cars are still expected on
    // the grid laid out from the race's own start.
    GCharacter notAMarker(0x57a27);
    Race().InitRacers(&notAMarker);

    // Both counts are asserted, not merely expected, because the loop below indexes racers and
    // cars up to 2.
    ASSERT_EQ(Race().GetNumRacers(), 3);
    ASSERT_EQ(CharacterTest::Factory().cars.size(), 3u);
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        const CharacterTest::FakeCar& car = *CharacterTest::Factory().cars[i];
        // The factory is asked for the car named by CarType, not for the opponent's own name.
        EXPECT_EQ(CharacterTest::Factory().keys[i], GameplayVault::Key("gridcar"));
        // The cast turns the fake car into the interface pointer the racer returns, so that the
        // two addresses can be compared.
        EXPECT_EQ(Racer(i).GetSimable(), static_cast<const ISimable*>(&car));
        EXPECT_EQ(car.mPlacements, 1);
        // The default grid behind the race's start, by the racer's index.
        const float x[] = {-14.0f, -6.0f, 6.0f}, z[] = {0.0f, 0.0f, -40.0f};
        // With the start at the origin facing +z, the grid offsets are the positions themselves.
        // Racer 2, for example, stands 6 along +x and 40 behind the line.
        EXPECT_NEAR(car.mPosition.x, x[i], 1e-4f);
        EXPECT_NEAR(car.mPosition.z, z[i], 1e-4f);
    }
    EXPECT_FALSE(Race().mVehicleCacheLocked) << "unlocked again";
}

TEST_F(RaceOpponentsTest, RacerSetUpHoldsTheRacesNamedStockCarReady)
{
    mParms.mCharacters.push_back({"pacecar", "", nullptr, "pvehicle"});
    // The named car is expected with and without an activity for the race. An empty name must
    // produce neither a pool entry nor a car.
    const struct {
        const char* reserved;
        bool withActivity;
    } cases[] = {{"pacecar", true}, {"pacecar", false}, {"", true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.reserved) + (c.withActivity ? " with the race's activity" : ""));
        // Without opponents, the reserved car is the one car the factory can be asked for, which
        // makes the counts below exact.
        mParms.mOpponents.clear();
        mParms.mReservedStockCar = c.reserved;
        Bind({});
        CharacterTest::ArmedFactory factory;
        std::unique_ptr<GActivity> activity;
        if (c.withActivity) activity = std::make_unique<GActivity>(Race().mRaceParms->GetCollectionKey());
        GCharacter marker(0x57a27);
        Race().InitRacers(&marker);
        // A reference to the manager's own map, which outlives the case.
        GManager::StockCarMap& pool = GManager::Get().mStockCars;
        if (c.reserved[0] == '\0') {
            EXPECT_TRUE(pool.empty());
            EXPECT_TRUE(CharacterTest::Factory().cars.empty());
        } else {
            ASSERT_EQ(pool.size(), 1u);
            // The pool is keyed by the string hash of the name, while the factory is asked with
            // the gameplay key. The two checks use different functions for that reason.
            EXPECT_EQ(pool.count(Attrib::StringHash32(c.reserved)), 1u);
            ASSERT_EQ(CharacterTest::Factory().cars.size(), 1u);
            EXPECT_EQ(CharacterTest::Factory().keys[0], GameplayVault::Key(c.reserved));
            EXPECT_FALSE(CharacterTest::Factory().cars[0]->mActive) << "it waits deactivated";
        }
        // Emptied while the factory of this case still exists. An entry left behind could also
        // reach the last case, which expects an empty pool.
        pool.clear();
    }
}

// AI cars rated about a performance from the tuning database's stock table.
class PerformanceCandidatesTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The flag and the stock car table are shared by the whole process. The old flag is kept
        // for TearDown, and the flag is set by hand because the table is filled by hand below.
        mWasInitialised = Physics::Info::Physics_Info_initialized;
        Physics::Info::Physics_Info_initialized = true;
        Physics::Info::TheStockCars.clear();
        std::vector<RaceRecords::Record> cars;
        // "even" is the reference row. "fast" differs from it in rating, "other_tier" in tier and
        // "other_class" in class. "plain" is no candidate, although its 0.4 lies close to the 0.5
        // of "even".
        const struct {
            const char* name;
            bool candidate;
            int tier;
            const char* cls;
            float stock;
        } table[] = {{"even", true, 1, "a", 0.5f},       {"fast", true, 1, "a", 0.8f},
                     {"plain", false, 1, "a", 0.4f},     {"other_tier", true, 2, "a", 0.5f},
                     {"other_class", true, 1, "b", 0.5f}};
        for (const auto& t : table) {
            // Local copies for the callback, which captures by value and is kept in the record
            // beyond this pass of the loop.
            const bool candidate = t.candidate;
            const int tier = t.tier;
            const std::string cls = t.cls;
            cars.push_back({t.name, "",
                            [=](VaultWriter::CollectionBuilder& c) {
                                RaceRecords::Bool(c, "AIRaceCandidate", candidate);
                                EXPECT_TRUE(c.SetInt("TIER", tier));
                                EXPECT_TRUE(c.SetUInt("VehicleClass", Attrib::StringHash32(cls.c_str())));
                            },
                            "pvehicle"});
            Physics::Info::PerfLevel level;
            // The same key names the vehicle record and its rating, which ties the two tables
            // together.
            level.Key = GameplayVault::Key(t.name);
            // All three components are equal, so a single number describes a car's rating in the
            // cases.
            level.Stock = Physics::Info::Performance(t.stock, t.stock, t.stock);
            level.Upgraded = Physics::Info::Performance(1.0f, 1.0f, 1.0f);
            Physics::Info::TheStockCars.push_back(level);
        }
        mCars = std::make_unique<RaceRecords::Database>(cars, false);
    }
    void TearDown() override
    {
        mCars.reset();
        Physics::Info::TheStockCars.clear();
        Physics::Info::Physics_Info_initialized = mWasInitialised;
    }
    // Builds a set, so the comparisons do not depend on the order in which candidates are found.
    static std::set<unsigned int> Keys(std::initializer_list<const char*> names)
    {
        std::set<unsigned int> keys;
        for (const char* n : names) keys.insert(GameplayVault::Key(n));
        return keys;
    }

    bool mWasInitialised = false;
    std::unique_ptr<RaceRecords::Database> mCars;
};

TEST_F(PerformanceCandidatesTest, CandidatesFitTheEnvelopeTierAndClass)
{
    const struct {
        float performance;
        const char* cls;
        int tier;
        std::set<unsigned int> expected;
    } cases[] = {
        {0.5f, nullptr, 1, Keys({"even", "other_class"})},  // 0.2 above: not "fast"
        {0.5f, "a", 1, Keys({"even"})},
        {0.6f, nullptr, 1, Keys({"even", "fast", "other_class"})},
        {0.1f, nullptr, 1, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.performance);
        // Zeroed so that unused slots can be told from keys when the results are collected. Four
        // slots are more than the largest expected set needs.
        unsigned int list[4] = {};
        // Zero asks for no particular class: "other_class" then joins "even" in the first case.
        const unsigned int cls = c.cls != nullptr ? Attrib::StringHash32(c.cls) : 0;
        const bool found = GRaceStatus::FindPerformanceCandidates(
            list, 4, Physics::Info::Performance(c.performance, c.performance, c.performance), cls, c.tier);
        EXPECT_EQ(found, !c.expected.empty());
        std::set<unsigned int> got;
        for (unsigned int key : list)
            if (key != 0) got.insert(key);
        EXPECT_EQ(got, c.expected);
    }
}

TEST_F(PerformanceCandidatesTest, WithoutATierAnyRatingFitsAndTheListIsCutToItsCount)
{
    // One slot more than the count passed in, so a write past that count would show in list[2].
    unsigned int list[3] = {};
    // The rating of 0.1 found nothing in tier 1 above. With tier 0 the same rating must succeed.
    ASSERT_TRUE(GRaceStatus::FindPerformanceCandidates(list, 2, Physics::Info::Performance(0.1f, 0.1f, 0.1f), 0, 0));
    // "plain" stays out even here, because the candidate flag still applies.
    const std::set<unsigned int> all = Keys({"even", "fast", "other_tier", "other_class"});
    // Any two of the four may be returned, provided that they differ.
    EXPECT_TRUE(all.count(list[0]) == 1 && all.count(list[1]) == 1 && list[0] != list[1]);
    EXPECT_EQ(list[2], 0u) << "only the count asked for";
}

}  // namespace
