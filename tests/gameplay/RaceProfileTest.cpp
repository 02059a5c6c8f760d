// The AI racers' driving profiles: drag quick races by grid place and the
// quick-race skill setting, career events as the character says, humans
// left alone; the catch-up a profile asks for, the take-over settings and
// the overtake camera shake.
#include <cstring>
#include <vector>

#include "RaceStatusFixture.h"
#include "attrib/VaultTestSupport.h"
#include "camera/CameraShake.h"
#include "database/DALManager.h"
#include "database/GlobalProfile.h"
#include "support/ScopedFEProfiles.h"
#include "gameplay/GRuntimeInstance.h"
#include "lib/VaultWriter.h"
#include "main/AttribVaultLoad.h"

namespace {

using RaceTest::RaceStatusTest;
using RaceTest::RacerCar;

// Fixture that builds a small attribute vault in memory, loads it and points the race's music
// settings at it. It leaves the race as a drag quick race, which single tests change as needed.
// Cars come from AddCar or AddOpponent, and the profile a car was given is read back from its
// mProfile.
class RaceProfileTest : public RaceStatusTest {
protected:
    void SetUp() override
    {
        RaceStatusTest::SetUp();
        VaultWriter::VaultBuilder db("db");
        db.AddDatabase();
        db.AddClass("aiprofile");
        // Records for the three easy drag profiles, each holding its own number. The harder
        // profiles in the tests are reached by stepping on from these.
        const struct {
            const char* name;
            int profile;
        } drag[] = {{"3rddrag_easy", GRace::kAIRacerProfile_3rddrag_easy},
                    {"2nddrag_easy", GRace::kAIRacerProfile_2nddrag_easy},
                    {"1stdrag_easy", GRace::kAIRacerProfile_1stdrag_easy}};
        for (const auto& d : drag)
            EXPECT_TRUE(db.AddCollection("aiprofile", d.name)->SetInt("AIProfile", d.profile));
        // Catch-up: 20 m ahead of the best human by half distance, 60 m after.
        VaultWriter::CollectionBuilder* catchUp = db.AddCollection("aiprofile", "catchup");
        EXPECT_TRUE(catchUp->SetFloat("DCBMaxDistance", 100.0f));
        EXPECT_TRUE(catchUp->SetFloat("DCBBehindScale", 0.5f));
        EXPECT_TRUE(catchUp->SetFloat("DCBAheadScale", 0.25f));
        // The flag selects a ramp or a flat value. The tests expect 10 m at 25 percent, halfway up
        // the ramp to 20, but the full 60 m at 75 percent.
        const DCBLimiterRecord limits[] = {{50.0f, 20.0f, true}, {100.0f, 60.0f, false}};
        for (unsigned int i = 0; i < 2; ++i) {
            VaultWriter::Element e;
            e.bytes.resize(sizeof(DCBLimiterRecord));
            // The element takes raw bytes, so the record is copied in exactly as it lies in
            // memory.
            std::memcpy(e.bytes.data(), &limits[i], sizeof(DCBLimiterRecord));
            EXPECT_TRUE(catchUp->Set("DCBDistanceLimiter", i, e));
        }
        // A career character that names its own profile.
        db.AddClass("gameplay");
        VaultWriter::Element named;
        named.bytes.resize(4);
        std::memcpy(named.bytes.data(), &kNamedProfile, 4);
        EXPECT_TRUE(db.AddCollection("gameplay", kNamedCharacter)->SetExtra("AIProfile", "Int", 0, named));
        db.AddClass("camerashake");
        VaultWriter::CollectionBuilder* overtake = db.AddCollection("camerashake", "overtake");
        EXPECT_TRUE(overtake->SetFloat("Distance", 20.0f));
        EXPECT_TRUE(overtake->SetFloat("Duration", 0.5f));
        db.AddClass("interactive_music_settings");
        VaultWriter::CollectionBuilder* music = db.AddCollection("interactive_music_settings", "probability_settings");
        // Limits for the take-over test: a speed advantage of up to 10 and a gap below 50.
        EXPECT_TRUE(music->SetFloat("TakeOverMaxAdvantage", 10.0f));
        EXPECT_TRUE(music->SetFloat("TakeOverMaxGap", 50.0f));
        // Held in a member so that the bytes stay in place for as long as the vault loaded from
        // them.
        mPack = VaultWriter::BuildVaultPack({&db});
        mVault = LoadAttributeVaultFromPack("TEST.BIN", "db", mPack.data(), static_cast<unsigned int>(mPack.size()));
        ASSERT_NE(mVault, nullptr);
        // Possible once the vault is loaded, because the settings are looked up by key in it.
        Race().mSettingskAttrib =
            Attrib::Gen::interactive_music_settings(Attrib::StringToKey("probability_settings"), 0);
        gTheDALManager.Reset();
        Race().SetRaceContext(GRace::kRaceContext_QuickRace);
        mParms.mRaceTypeName = "drag";
    }
    void TearDown() override
    {
        mParms.Clear();
        gTheDALManager.Reset();
        Race().mSettingskAttrib = Attrib::Gen::interactive_music_settings();  // lets the vault go
        // The check is needed because TearDown also runs when the assertion in SetUp has failed,
        // and then there is no vault to unload.
        if (mVault != nullptr) VaultTest::UnloadVault("db", mVault, true);
        RaceStatusTest::TearDown();
    }
    // An AI opponent made from a character, at racer index `index`.
    RacerCar& AddOpponent()
    {
        RacerCar& car = AddCar();
        // The new car is the last racer, hence the count minus one. All opponents made this way
        // share one character.
        Racer(Race().GetNumRacers() - 1).mGameCharacter = &mCharacter;
        return car;
    }

    // The vault has a record under this key, but SetUp adds none for the neighbouring key of
    // mCharacter.
    static constexpr unsigned int kNamedCharacter = 0x51a7f;
    static constexpr int kNamedProfile = 13;
    GCharacter mCharacter{0x51a7e};
    std::vector<uint8_t> mPack;
    ScopedFEProfiles mProfiles;
    Attrib::Vault* mVault = nullptr;
};

TEST_F(RaceProfileTest, DragQuickRaceProfilesByGridPlaceAndSkill)
{
    // The racer index picks the base profile: 1 gives third, 2 second and 3 first place. The skill
    // then moves it on by 0, 1 or 4 places.
    struct Case {
        int skill;
        int racer;
        int profile;
    } cases[] = {
        {0, 1, GRace::kAIRacerProfile_3rddrag_easy},
        {1, 1, GRace::kAIRacerProfile_3rddrag_medium},
        {2, 1, GRace::kAIRacerProfile_4th_easy},  // four places on, not two
        {2, 2, GRace::kAIRacerProfile_3rd_easy},
        {0, 3, GRace::kAIRacerProfile_1stdrag_easy},
    };
    // The human comes first and takes index 0, so the opponents get 1 to 3, the indices used in
    // the cases.
    AddCar(true);
    // A braced list is evaluated from left to right, so cars[i] is the car of racer i.
    RacerCar* cars[4] = {nullptr, &AddOpponent(), &AddOpponent(), &AddOpponent()};
    Rebind();
    for (const Case& c : cases) {
        mProfiles.Global().mQuickRaceSettings[kRaceType_Drag].AISkill = static_cast<unsigned char>(c.skill);
        Race().InitRacerAIProfile(c.racer);
        EXPECT_EQ(cars[c.racer]->mProfile, c.profile) << "skill " << c.skill << " racer " << c.racer;
    }
    // Pins the order of the profile numbers on which the step of four relies.
    EXPECT_STREQ(GRace::AIRacerProfileName(GRace::kAIRacerProfile_3rddrag_easy + 4), "4th_easy");
}

TEST_F(RaceProfileTest, CareerEventsAndHumansKeepTheirProfiles)
{
    RacerCar& human = AddCar(true);
    Racer(0).mGameCharacter = &mCharacter;
    RacerCar& opponent = AddOpponent();
    Rebind();
    // If the skill were applied in the career event below, the profile would move on by four and
    // the expected 0 would fail.
    mProfiles.Global().mQuickRaceSettings[kRaceType_Drag].AISkill = 2;
    Race().InitRacerAIProfile(0);
    EXPECT_EQ(human.mProfile, -1) << "a human racer has no AI profile";

    Race().SetRaceContext(GRace::kRaceContext_Career);  // a career event: the character's own profile, no skill step
    Race().InitRacerAIProfile(1);
    EXPECT_EQ(opponent.mProfile, 0) << "the character names none";
    GCharacter named(kNamedCharacter);
    Racer(1).mGameCharacter = &named;
    Race().InitRacerAIProfile(1);
    EXPECT_EQ(opponent.mProfile, kNamedProfile) << "the character's own";
    // The racer must not keep pointing at the local character, which ends with this test.
    Racer(1).mGameCharacter = &mCharacter;
}

TEST_F(RaceProfileTest, TakeOverProbabilityFromSpeedAdvantageAndGap)
{
    RacerCar& leader = AddCar();
    RacerCar& second = AddCar();
    Racer(0).mRanking = 1;
    Racer(1).mRanking = 2;
    // Converts miles per hour to metres per second. The cars hold their speed in the latter, while
    // the cases and the advantage limit are in miles per hour.
    const float mph = 1.0f / 2.23699f;
    struct Case {
        // The limits differ at their edges: an advantage of exactly 10 still counts and gives 1
        // with no gap, whereas a gap of exactly 50 already gives 0.
        float gap, leaderMph, secondMph, prob;
    } cases[] = {
        {10.0f, 60.0f, 65.0f, 0.575f},
        {10.0f, 60.0f, 59.0f, 0.0f},   // slower than the lowest advantage
        {10.0f, 60.0f, 71.0f, 0.0f},   // faster than the highest
        {50.0f, 60.0f, 65.0f, 0.0f},   // too far behind
        {0.0f, 60.0f, 70.0f, 1.0f},
    };
    for (const Case& c : cases) {
        Racer(0).mRaceDistanceCompleted = 100.0f + c.gap;
        Racer(1).mRaceDistanceCompleted = 100.0f;
        leader.mSpeed = c.leaderMph * mph;
        second.mSpeed = c.secondMph * mph;
        Race().UpdateTakeOverProbability();
        // Values that no result would have, so an untouched output can be recognised.
        int idx = -7;
        float prob = -7.0f;
        const bool likely = Race().GetTakeOverProbability(idx, prob);
        EXPECT_EQ(likely, c.prob > 0.0f) << c.gap << " " << c.secondMph;
        EXPECT_NEAR(likely ? prob : 0.0f, c.prob, 1e-4f) << c.gap << " " << c.secondMph;
        EXPECT_EQ(idx, likely ? 1 : -7) << "outputs untouched when unlikely";
        EXPECT_EQ(Race().mTakeOverRacerIdx, 1) << "the second car is named either way";
    }
    // Rankings are now 1 and 3. The probability must fall to 0, not keep the value of the last
    // case.
    Racer(1).mRanking = 3;
    Race().UpdateTakeOverProbability();
    EXPECT_EQ(Race().mTakeOverProb, 0.0f) << "no second car";
}

TEST_F(RaceProfileTest, CatchUpFollowsTheCarsOwnProfile)
{
    AddCar(true);
    RacerCar& ai = AddCar();
    ai.mProfileCollection = Attrib::FindCollection(Attrib::StringToKey("aiprofile"), Attrib::StringToKey("catchup"));
    ASSERT_NE(ai.mProfileCollection, nullptr);
    Racer(0).mRanking = 1;
    Racer(1).mRanking = 2;
    // Needs the rankings set above, and must run before the skill is asked for, because the
    // catch-up is measured against the best human.
    Race().CalculateCurrentBestHuman();
    Racer(0).mRaceDistanceCompleted = 500.0f;
    // The shortfall is divided by the 100 m maximum and then scaled. At 75 percent, 60 m wanted
    // gives 0.6 * 0.5 = 0.3. At 760 m the car is 200 m beyond its target, which is clamped to -1
    // and times 0.25 gives -0.25.
    struct Case {
        float percent, own, skill;
    } cases[] = {
        {25.0f, 500.0f, 0.05f},   // 10 m wanted ahead: behind by 10 m
        {75.0f, 500.0f, 0.3f},    // 60 m wanted
        {75.0f, 760.0f, -0.25f},  // far ahead: clamped, ahead scale
    };
    for (const Case& c : cases) {
        Racer(1).mPctRaceComplete = c.percent;
        Racer(1).mRaceDistanceCompleted = c.own;
        EXPECT_NEAR(Racer(1).GetDCBSkill(), c.skill, 1e-5f) << c.percent << " " << c.own;
    }
    ai.mProfileCollection = nullptr;
    EXPECT_EQ(Racer(1).GetDCBSkill(), 0.0f) << "a car without a profile keeps its skill";
}

// The passed player's camera shakes when the car that passed is close.
TEST_F(RaceProfileTest, OvertakeShakesThePassedPlayersCamera)
{
    struct ShakenPlayer : UCOM::Object, Stubs::StubPlayer {
        ShakenPlayer() : UCOM::Object(1), StubPlayer(this) {}
        // Selects the shaker that is checked below, CameraShakers[1].
        int GetSettingsIndex() const override { return 1; }
    } player;
    StartRacing(1000.0f, 1000.0f, 3000.0f);
    RacerCar& human = AddCar(true);
    RacerCar& ai = AddCar();
    human.mPlayer = &player;
    struct Case {
        float oldLead, newLead, apart;
        bool shakes;
    } cases[] = {
        {5.0f, -2.0f, 10.0f, true},
        {5.0f, -2.0f, 30.0f, false},   // too far apart to feel it
        {600.0f, -2.0f, 10.0f, false}, // half a lap ahead: a lap wrap, not a pass
        {-1.0f, -2.0f, 10.0f, false},  // was already behind
    };
    for (const Case& c : cases) {
        // Clears the shake of the previous case, which would otherwise make a case without one
        // fail.
        ResetCameraShakers();
        // A pass is a lead that changes sign between the old and new lap distances. In the first
        // case the human goes from 505 against 500 to 508 against 510.
        Racer(0).mOldLapDistCompleted = 500.0f + c.oldLead;
        Racer(1).mOldLapDistCompleted = 500.0f;
        Racer(0).mNewLapDistCompleted = 510.0f + c.newLead;
        Racer(1).mNewLapDistCompleted = 510.0f;
        // The distance setting is 20, so 10 apart is felt and 30 is not.
        ai.mPosition = UMath::Vector3{c.apart, 0.0f, 0.0f};
        Race().DetectOvertake();
        EXPECT_EQ(CameraShakers[1].pAmplitude != nullptr, c.shakes) << c.oldLead << " " << c.apart;
        if (c.shakes) {
            // The duration comes from the overtake record in the test vault.
            EXPECT_FLOAT_EQ(CameraShakers[1].fDuration, 0.5f);
        }
    }
    // The shakers are global, so the last case must not leave one running for later tests.
    ResetCameraShakers();
}

}  // namespace
