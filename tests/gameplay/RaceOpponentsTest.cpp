// The race's opponents as racers: all in a quick race, otherwise those
// flagged for the number of local players; a missing one is an error; their
// cars placed on the start grid.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "CharacterFixture.h"
#include "RaceStatusFixture.h"
#include "database/DALManager.h"
#include "gameplay/GCharacter.h"
#include "gameplay/GStartGrid.h"
#include "support/RacerNameLanguage.h"
#include "support/ThrowingAsserts.h"

namespace {

class RaceOpponentsTest : public RaceTest::RaceStatusTest {
protected:
    void SetUp() override
    {
        RaceStatusTest::SetUp();
        gTheDALManager.Reset();
        // "two" races when two players share the console, "three" with three.
        const struct {
            const char* name;
            const char* flag;
        } opponents[] = {{"two", "RacesWith2Players"}, {"three", "RacesWith3Players"}, {"alone", nullptr}};
        for (const auto& o : opponents) {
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
    std::vector<std::string> OpponentNames()
    {
        std::vector<std::string> names;
        for (int i = 0; i < Race().GetNumRacers(); ++i)
            for (const auto& c : mCharacters)
                if (Racer(i).mGameCharacter == c.get()) names.push_back(mParms.mOpponents[&c - &mCharacters[0]]);
        return names;
    }

    RacerNameLanguage mLanguage{RacerNameLanguage::kNoRacerNames};
    std::vector<std::unique_ptr<GCharacter>> mCharacters;
};

TEST_F(RaceOpponentsTest, AQuickRaceTakesEveryOpponentOtherwiseOnlyThoseFlaggedForThePlayers)
{
    Bind({"two", "three", "alone"});
    const struct {
        int players;
        bool quickRace;
        std::vector<std::string> racing;
    } cases[] = {{1, false, {"two", "three", "alone"}},
                 {2, false, {"two"}},
                 {3, false, {"three"}},
                 {4, false, {}},
                 {2, true, {"two", "three", "alone"}},
                 {4, true, {"two", "three", "alone"}}};
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.players) + (c.quickRace ? " players, quick race" : " players"));
        gTheDALManager.SetInt(DALManager::kNumLocalRacers, c.players);
        gTheDALManager.SetInt(3013, c.quickRace ? 1 : 0);
        Race().ClearRacers();
        Race().AddOpponents();
        EXPECT_EQ(OpponentNames(), c.racing);
        for (int i = 0; i < Race().GetNumRacers(); ++i) EXPECT_STRNE(Racer(i).GetName(), "") << "named on joining";
    }
}

TEST_F(RaceOpponentsTest, AMissingOpponentIsAnError)
{
    Bind({"two", "alone"});
    EXPECT_NE(FailureOf([&] { Race().AddOpponents(); }).find("Trying to play a race with 3 AI racers, but AI racer 1 is NULL"),
              std::string::npos);
}

TEST_F(RaceOpponentsTest, InitRacersMakesTheOpponentsCarsOnTheGrid)
{
    for (RaceRecords::Record& r : mParms.mCharacters)
        r.fill = [](VaultWriter::CollectionBuilder& c) { RaceRecords::Text(c, "CarType", "gridcar"); };
    mParms.mCharacters.push_back({"gridcar", "", nullptr, "pvehicle"});
    Bind({"two", "three", "alone"});
    CharacterTest::ArmedFactory factory;
    GStartGrid grid;
    for (int i = 0; i < GStartGrid::kMaxSlots; ++i) grid.mSlots[i] = {static_cast<float>(i), 0.0f, -10.0f * i};
    GStartGrid::sRaceGrid = &grid;
    GCharacter marker(0x57a27);
    Race().InitRacers(&marker);
    GStartGrid::sRaceGrid = nullptr;

    ASSERT_EQ(Race().GetNumRacers(), 3);
    ASSERT_EQ(CharacterTest::Factory().cars.size(), 3u);
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        const CharacterTest::FakeCar& car = *CharacterTest::Factory().cars[i];
        EXPECT_EQ(CharacterTest::Factory().keys[i], GameplayVault::Key("gridcar"));
        EXPECT_EQ(Racer(i).GetSimable(), static_cast<const ISimable*>(&car));
        EXPECT_EQ(car.mPlacements, 1);
        EXPECT_EQ(car.mPosition.x, static_cast<float>(i)) << "grid slot of the racer's index";
        EXPECT_EQ(car.mPosition.z, -10.0f * i);
    }
    EXPECT_FALSE(Race().mVehicleCacheLocked) << "unlocked again";
}

}  // namespace
