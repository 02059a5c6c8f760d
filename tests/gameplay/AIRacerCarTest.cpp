// AI racers' cars and names: the car from the character, the player's car
// stable or a quick-race preset ride; fallback, random and '$' names.
#include <gtest/gtest.h>

#include <cstring>
#include <set>
#include <string>
#include <vector>

#include "CharacterFixture.h"
#include "RaceStatusFixture.h"
#include "attrib/VaultTestSupport.h"
#include "core/hash/bStringHash.h"
#include "core/random/bRandom.h"
#include "database/DALManager.h"
#include "frontend/FEManagerServices.h"
#include "gameplay/GAIRacerPackages.h"
#include "gameplay/GCharacter.h"
#include "lib/VaultWriter.h"
#include "main/AttribVaultLoad.h"
#include "main/SkipFEOverride.h"
#include "support/GameplayVault.h"
#include "support/RacerNameLanguage.h"
#include "support/ThrowingAsserts.h"

namespace {

using CharacterTest::Factory;

using GameplayVault::Key;

// A preset ride and racer name pair of a preset ride package.
VaultWriter::Element RideAndName(const char* ride, const char* name)
{
    // Twelve bytes: the ride's hash at 0, the name's hash at 4 and a 0 at 8. That last word is the
    // place of the name's text, which the pointee below ties to offset 8.
    const unsigned int words[3] = {bStringHashUpper(ride), Attrib::StringHash32(name), 0};
    VaultWriter::Element e;
    e.bytes.resize(sizeof(words));
    std::memcpy(e.bytes.data(), words, sizeof(words));
    // The + 1 takes the terminating zero along, so the text can be read back as a C string.
    std::vector<uint8_t> text(name, name + std::strlen(name) + 1);
    e.pointees.push_back({8, text});
    return e;
}

// Each test gets its own vault, front end manager and stable of four cars, installed behind the
// globals that the game code reads. Racers go into the shared race status, so a test that depends
// on slot numbers calls Event() or clears the racers first.
class AIRacerCarTest : public RaceTest::RaceStatusTest {
protected:
    void SetUp() override
    {
        RaceStatusTest::SetUp();
        VaultWriter::VaultBuilder db("db");
        db.AddDatabase();
        for (const char* c : {"gameplay", "pvehicle", "aiprofile", "airacerpackage", "presetridepackage"}) db.AddClass(c);
        // At most one property each: plain_ai leaves both car and name to the racer code, typed_ai
        // and carless_ai name a car, of which "no/such/car" has no pvehicle entry, and star_ai
        // brings its own name.
        EXPECT_TRUE(db.AddCollection("gameplay", "plain_ai") != nullptr);
        EXPECT_TRUE(db.AddCollection("gameplay", "typed_ai")->SetStringKey("CarType", "typedcar"));
        EXPECT_TRUE(db.AddCollection("gameplay", "star_ai")->SetStringKey("RacerName", "$Stig"));
        EXPECT_TRUE(db.AddCollection("gameplay", "carless_ai")->SetStringKey("CarType", "no/such/car"));
        // The cars: four of the stable (the third may not race as an AI car,
        // the fourth is of class 2), a typed car and the car of last resort.
        for (const char* car : {"stable_a", "stable_b", "stable_c", "stable_d", "typedcar", "mbrawler69"}) {
            VaultWriter::CollectionBuilder* c = db.AddCollection("pvehicle", car);
            EXPECT_TRUE(c->SetStringKey("VehicleName", car));
            // An event of class 1 passes over stable_d because of its 2, while an event of class 0
            // takes it.
            EXPECT_TRUE(c->SetInt("TIER", std::strcmp(car, "stable_d") == 0 ? 2 : 1));
            if (std::strcmp(car, "stable_c") != 0) {
                // For stable_c the value is left out rather than set to 0, and that is enough to
                // keep the car from AI racers.
                EXPECT_TRUE(c->Set("AISelectable", 0, GameplayVault::Byte(1)));
            }
        }
        // first_easy is the profile that leads to the preset ride below; odd is one for which the
        // quick race expects a failure.
        EXPECT_TRUE(db.AddCollection("aiprofile", "first_easy")->SetInt("AIProfile", GRace::kAIRacerProfile_1st_veryeasy));
        EXPECT_TRUE(db.AddCollection("aiprofile", "odd")->SetInt("AIProfile", GRace::kAIRacerProfile_MediumRival));
        EXPECT_TRUE(db.AddCollection("airacerpackage", kAIPackages[0])->SetRefSpec("AIRacers", "aiprofile", "first_easy"));
        EXPECT_TRUE(db.AddCollection("airacerpackage", kAIPackages[1])->SetRefSpec("AIRacers", "aiprofile", "odd"));
        EXPECT_TRUE(db.AddCollection("presetridepackage", kPresetPackages[0])
                        ->Set("PresetRidesAndName", 0, RideAndName("QR_RIDE_7", "$Quick Nick")));
        // The loader is given a bare pointer and a size, so the pack is a member and its bytes
        // stay in place for the whole test.
        mPack = VaultWriter::BuildVaultPack({&db});
        mVault = LoadAttributeVaultFromPack("TEST.BIN", "db", mPack.data(), static_cast<unsigned int>(mPack.size()));
        ASSERT_NE(mVault, nullptr);

        gTheDALManager.Reset();
        // mFE dies with the fixture, so the previous manager is remembered and put back in
        // TearDown; otherwise the global would point at a destroyed object.
        mSavedFE = FEManager::mInstance;
        FEManager::mInstance = &mFE;
        // The stable is reached through the global profile, so the profiles are set up before it
        // is fetched.
        FEManager::mInstance->InitUserProfiles();
        FEPlayerCarDB& stable = *mFE.GetGlobalProfile()->GetCarStable();
        stable.DeleteAllCars();
        const struct {
            unsigned int handle;
            const char* car;
        } records[] = {{10, "stable_a"}, {11, "stable_b"}, {12, "stable_c"}, {13, "stable_d"}};
        // The handles 10 to 13 are what the race settings and mCarsUsed speak of, while the key
        // leads to the pvehicle entry of the same name.
        for (int i = 0; i < 4; ++i) {
            stable.CarTable[i].Handle = records[i].handle;
            stable.CarTable[i].VehicleKey = Key(records[i].car);
        }
    }
    // Undoes SetUp with the base class last, as it was set up first. The characters were locals of
    // the test body and are gone by now, so the racers made from them are dropped before the vault
    // and the race status are taken down.
    void TearDown() override
    {
        mFE.GetGlobalProfile()->GetCarStable()->DeleteAllCars();
        FEManager::mInstance = mSavedFE;
        gTheDALManager.Reset();
        Race().mRacerCount = 0;
        if (mVault != nullptr) VaultTest::UnloadVault("db", mVault, true);
        RaceStatusTest::TearDown();
    }
    // One local player (quick-race car 10, the race's first racer) and the
    // AI racers the test adds.
    static void Event(int carClass, bool quickRace = false)
    {
        GRaceStatus& race = *GRaceStatus::fObj;
        // Keeps slot 0 for the player, so the next AddRacer fills slot 1. A later call finds the
        // count above 0 and leaves it, which lets the quick race go from one opponent to two.
        if (race.mRacerCount == 0) race.mRacerCount = 1;
        gTheDALManager.SetInt(DALManager::kNumLocalRacers, 1);
        gTheDALManager.SetInt(7000, 10, 0);
        gTheDALManager.SetInt(7016, carClass);
        race.SetRaceContext(quickRace ? GRace::kRaceContext_QuickRace : GRace::kRaceContext_Career);
    }
    // Returns the entry in the race status itself, so later calls act on the racer that the race
    // sees. The racer has its name by then: the name tests read it without a further call.
    GRacerInfo& Opponent(GCharacter& character)
    {
        GRacerInfo* racer = Race().AddRacer(&character);
        EXPECT_NE(racer, nullptr);
        return *racer;
    }

    // Tests read what was created through Factory(), whose keys, drivers, flags and cars run in
    // order of creation, and set its fail to make a creation give nothing.
    CharacterTest::ArmedFactory mFactory;
    FEManager mFE;
    FEManager* mSavedFE = nullptr;
    std::vector<uint8_t> mPack;
    Attrib::Vault* mVault = nullptr;
};

TEST_F(AIRacerCarTest, StableCarsAreNeverAPlayersCarNorTakenTwiceElseTheLastResortCar)
{
    // Constructed before any racer is added, because a racer is named on being added.
    RacerNameLanguage language(RacerNameLanguage::kNoRacerNames);
    Event(1);
    AddCar(true);
    GCharacter plain(Key("plain_ai"));
    // The same character three times, so the choices can differ only through the cars already
    // taken.
    GRacerInfo* racers[] = {&Opponent(plain), &Opponent(plain), &Opponent(plain)};
    // The second argument is the racer's slot, which starts at 1 because the player holds slot 0.
    for (int i = 0; i < 3; ++i) ASSERT_NE(racers[i]->CreateVehicle(0, i + 1, 0), nullptr) << i;
    // Car 10 is the player's, 11 goes to the first AI, 12 may not race as
    // an AI car and 13 is of another class.
    ASSERT_EQ(Factory().keys.size(), 3u);
    EXPECT_EQ(Factory().keys[0], Key("stable_b"));
    EXPECT_EQ(Factory().keys[1], Key("mbrawler69"));
    EXPECT_EQ(Factory().keys[2], Key("mbrawler69"));
    // The used cars are noted by slot and as stable handles, not as vehicle keys: slot 1 holds 11,
    // the handle of stable_b.
    EXPECT_EQ(GRacerInfo::mCarsUsed[1], 11);
    EXPECT_EQ(Factory().drivers[0], DRIVER_RACER);
    EXPECT_EQ(Factory().flags[0], 0x49u);
    EXPECT_EQ(racers[0]->GetSimable(), Factory().cars[0]->GetSimable());
}

TEST_F(AIRacerCarTest, WithoutARestrictionTheCharactersCarTypeIsDriven)
{
    RacerNameLanguage language(RacerNameLanguage::kNoRacerNames);
    Event(0);
    GCharacter typed(Key("typed_ai"));
    GCharacter plain(Key("plain_ai"));
    GRacerInfo& a = Opponent(typed);
    GRacerInfo& b = Opponent(plain);
    b.mUseLowResModel = true;
    ASSERT_NE(a.CreateVehicle(0, 1, 0), nullptr);
    ASSERT_NE(b.CreateVehicle(0, 2, 0), nullptr);
    EXPECT_EQ(Factory().keys[0], Key("typedcar"));
    // No type and no restriction: the first free car of the stable (10 is
    // the player's, 11 went to the first AI racer although it drives its type).
    EXPECT_EQ(Factory().keys[1], Key("stable_d"));
    // 0x69 is the 0x49 of an ordinary opponent plus 0x20, the bit that mUseLowResModel brings in.
    EXPECT_EQ(Factory().flags[1], 0x69u) << "a low-detail car";

    // A car without a record, or a failed creation, gives no car.
    Factory().fail = true;
    // The character's car type is good here, so the null result comes from the failed creation
    // alone. CreateVehicle reports it by returning null; it is CreateOpponentVehicles that turns
    // it into a data error.
    GRacerInfo& c = Opponent(typed);
    EXPECT_EQ(c.CreateVehicle(0, 3, 0), nullptr);
    EXPECT_EQ(c.GetSimable(), nullptr);
    GRacerInfo human;
    EXPECT_EQ(human.CreateVehicle(0, 0, 0), nullptr) << "no character";
}

// A car the gameplay data names that is no vehicle, or an opponent that gets
// no car at all, stops the race load naming the data, rather than leaving a
// racer on the grid without a car.
TEST_F(AIRacerCarTest, AnOpponentWithoutACarIsADataError)
{
    RacerNameLanguage language(RacerNameLanguage::kNoRacerNames);
    Event(0);
    GCharacter carless(Key("carless_ai"));
    GCharacter typed(Key("typed_ai"));
    // While this object lives, a failed assertion arrives as an exception whose text can be
    // checked.
    ThrowingAsserts asserts;
    try {
        Opponent(carless).CreateVehicle(0, 1, 0);
        ADD_FAILURE() << "a car that is no vehicle was accepted";
    } catch (const AssertionThrown& failure) {
        EXPECT_NE(std::string(failure.what()).find("racer: its car \"no/such/car\""), std::string::npos) << failure.what();
    }
    // Drops the carless racer and the player's slot together, so the typed racer is added first
    // and the message is expected to name opponent 0.
    Race().mRacerCount = 0;
    Opponent(typed);
    Factory().fail = true;
    try {
        Race().CreateOpponentVehicles(typed, 0);
        ADD_FAILURE() << "an opponent was left without a car";
    } catch (const AssertionThrown& failure) {
        EXPECT_NE(std::string(failure.what()).find("racer: opponent 0"), std::string::npos) << failure.what();
    }
}

TEST_F(AIRacerCarTest, AQuickRaceTakesAPresetRideAndNameByTheRacersProfile)
{
    RacerNameLanguage language(RacerNameLanguage::kNoRacerNames);
    Event(1, true);
    GCharacter plain(Key("plain_ai"));
    GRacerInfo& racer = Opponent(plain);
    ASSERT_NE(racer.CreateVehicle(0, 1, 0), nullptr);
    // The ride is kept as the same upper-case hash that RideAndName wrote into the package.
    EXPECT_EQ(racer.mPresetRideHash, bStringHashUpper("QR_RIDE_7"));
    // The row holds "$Quick Nick": the '$' is taken off, and the name replaces the one given when
    // the racer was added.
    EXPECT_STREQ(racer.GetName(), "Quick Nick");

    // Two AI racers: the package gives the second a profile with no row.
    Event(1, true);
    GRacerInfo& other = Opponent(plain);
    EXPECT_NE(FailureOf([&] { other.CreateVehicle(0, 1, 0); }).find("Unhandled AIProfile!"), std::string::npos);
}

TEST_F(AIRacerCarTest, AIRacerThreeWithSeedEighteenGetsSkinTwo)
{
    char name[32];
    // All eight forced skins set: the one at (local players + racer - 1).
    AIRacerSkinName(name, 1, 3, 18);
    // With 1 local player and racer 3 the index is 1 + 3 - 1 = 3, counted from 0, hence the fourth
    // skin.
    EXPECT_STREQ(name, ForcePlayer4CarSkin.c_str());
    // The forced skins are globals shared with other tests, so the value is kept and put back at
    // the end.
    const Util::PooledString saved = ForceAI4CarSkin;
    ForceAI4CarSkin = "";
    AIRacerSkinName(name, 1, 3, 18);
    // Forcing is now off and the number is computed: (3 + 18) mod 20 + 1 = 2. The results run from
    // 1 to 20.
    EXPECT_STREQ(name, "QR_AI_SKIN_2");
    AIRacerSkinName(name, 1, 1, 19);
    EXPECT_STREQ(name, "QR_AI_SKIN_1") << "(1 + 19) mod 20 + 1";
    ForceAI4CarSkin = saved;
}

TEST_F(AIRacerCarTest, FallbackNamesRunInTurnAcrossRacesAndWrapAfterEight)
{
    RacerNameLanguage language(RacerNameLanguage::kNoRacerNames);
    // The counter is static and keeps whatever earlier tests left, so it is set to 0 to make
    // racer1 the first name.
    GRacerInfo::mNextFallbackName = 0;
    GCharacter plain(Key("plain_ai"));
    std::vector<std::string> names;
    for (int race = 0; race < 2; ++race) {
        // Clearing the racers does not touch the counter: the second race starts at racer6, and
        // its fourth racer is back at racer1.
        Race().ClearRacers();
        for (int i = 0; i < 5; ++i) names.push_back(Opponent(plain).GetName());
    }
    const std::vector<std::string> expected = {"racer1", "racer2", "racer3", "racer4", "racer5",
                                               "racer6", "racer7", "racer8", "racer1", "racer2"};
    EXPECT_EQ(names, expected);
}

TEST_F(AIRacerCarTest, ARandomNameNeverRepeatsAnotherRacersName)
{
    RacerNameLanguage language(RacerNameLanguage::kAllRacerNames);
    GCharacter plain(Key("plain_ai"));
    for (unsigned int seed = 1; seed <= 40; ++seed) {
        SCOPED_TRACE(seed);
        // A fixed seed makes each draw repeatable, and the trace above tells which seed failed.
        bSetRandomSeed(seed, &bDefaultSeed);
        Race().ClearRacers();
        std::set<std::string> names;
        // Fills every slot, so the last racer has to avoid the names of all the others.
        for (int i = 0; i < GRacerInfo::kMAX_RACERS; ++i) {
            const GRacerInfo& racer = Opponent(plain);
            names.insert(racer.GetName());
            EXPECT_EQ(std::strncmp(racer.GetName(), "Racer ", 6), 0) << racer.GetName();
            char key[32];
            // The number starts after the six characters of "Racer ". A racer shown as "Racer 7"
            // must carry the hash of RACERNAME_007, which proves that name and hash come from the
            // same draw.
            std::snprintf(key, sizeof(key), "RACERNAME_%03d", std::atoi(racer.GetName() + 6));
            EXPECT_EQ(static_cast<unsigned int>(racer.mNameHash), bStringHash(key));
        }
        EXPECT_EQ(names.size(), static_cast<size_t>(GRacerInfo::kMAX_RACERS));
    }
}

TEST_F(AIRacerCarTest, RepeatedOrMissingRacerNamesFallBackInsteadOfDrawingForever)
{
    for (RacerNameLanguage::Kind kind : {RacerNameLanguage::kOneTextForAll, RacerNameLanguage::kOnlyTheFirst}) {
        SCOPED_TRACE(kind);
        // Made inside the loop, so each kind of language is taken down before the next one is
        // installed.
        RacerNameLanguage language(kind);
        GRacerInfo::mNextFallbackName = 0;
        GCharacter plain(Key("plain_ai"));
        Race().ClearRacers();
        std::set<std::string> names;
        // With one text to go round, a second racer can never draw a different one. The draw has
        // to give up, and the counter set to 0 above then supplies racer1 and those after it.
        for (int i = 0; i < 4; ++i) names.insert(Opponent(plain).GetName());
        EXPECT_EQ(names.size(), 4u) << "every racer has a name of its own";
        EXPECT_TRUE(names.count("racer1") == 1) << "the fallback names step in";
    }
}

TEST_F(AIRacerCarTest, ADollarNameIsShownAsItStandsAnyOtherIsLocalised)
{
    RacerNameLanguage language(RacerNameLanguage::kNoRacerNames);
    language.Add("RN_BOSS", "The Boss");
    GCharacter star(Key("star_ai"));
    EXPECT_STREQ(Opponent(star).GetName(), "Stig") << "the character's own name";
    GRacerInfo racer;
    // An arbitrary marker: the calls below must not overwrite it.
    racer.mNameHash = 77;
    EXPECT_TRUE(racer.ChooseRacerName("$RN_BOSS"));
    // RN_BOSS has a text in the language, so getting the key itself back shows that the '$'
    // prevents the lookup and is not merely stripped.
    EXPECT_STREQ(racer.GetName(), "RN_BOSS");
    EXPECT_TRUE(racer.ChooseRacerName("RN_BOSS"));
    EXPECT_STREQ(racer.GetName(), "The Boss");
    EXPECT_FALSE(racer.ChooseRacerName(nullptr));
    EXPECT_FALSE(racer.ChooseRacerName()) << "no character";
    EXPECT_EQ(racer.mNameHash, 77) << "the name hash is left alone";
}

}  // namespace
