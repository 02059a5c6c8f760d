// The AI racers' driving profiles: drag quick races by grid place and the
// quick-race skill setting, career events as the character says, humans
// left alone.
#include <vector>

#include "RaceStatusFixture.h"
#include "attrib/VaultTestSupport.h"
#include "database/DALManager.h"
#include "database/GlobalProfile.h"
#include "gameplay/GRuntimeInstance.h"
#include "lib/VaultWriter.h"
#include "main/AttribVaultLoad.h"

namespace {

using RaceTest::RaceStatusTest;
using RaceTest::RacerCar;

class RaceProfileTest : public RaceStatusTest {
protected:
    void SetUp() override
    {
        RaceStatusTest::SetUp();
        VaultWriter::VaultBuilder db("db");
        db.AddDatabase();
        db.AddClass("aiprofile");
        const struct {
            const char* name;
            int profile;
        } drag[] = {{"3rddrag_easy", GRace::kAIRacerProfile_3rddrag_easy},
                    {"2nddrag_easy", GRace::kAIRacerProfile_2nddrag_easy},
                    {"1stdrag_easy", GRace::kAIRacerProfile_1stdrag_easy}};
        for (const auto& d : drag)
            EXPECT_TRUE(db.AddCollection("aiprofile", d.name)->SetInt("AIProfile", d.profile));
        mPack = VaultWriter::BuildVaultPack({&db});
        mVault = LoadAttributeVaultFromPack("TEST.BIN", "db", mPack.data(), static_cast<unsigned int>(mPack.size()));
        ASSERT_NE(mVault, nullptr);
        gTheDALManager.Reset();
        mParms.mRaceTypeName = "drag";
    }
    void TearDown() override
    {
        mParms.Clear();
        GlobalProfile::Get() = GlobalProfile();
        gTheDALManager.Reset();
        if (mVault != nullptr) VaultTest::UnloadVault("db", mVault, true);
        RaceStatusTest::TearDown();
    }
    // An AI opponent made from a character, at racer index `index`.
    RacerCar& AddOpponent()
    {
        RacerCar& car = AddCar();
        Racer(Race().GetNumRacers() - 1).mGameCharacter = &mCharacter;
        return car;
    }

    GCharacter mCharacter{0x51a7e};
    std::vector<uint8_t> mPack;
    Attrib::Vault* mVault = nullptr;
};

TEST_F(RaceProfileTest, DragQuickRaceProfilesByGridPlaceAndSkill)
{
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
    AddCar(true);
    RacerCar* cars[4] = {nullptr, &AddOpponent(), &AddOpponent(), &AddOpponent()};
    Rebind();
    for (const Case& c : cases) {
        GlobalProfile::Get().mQuickRaceSettings[kRaceType_Drag].AISkill = static_cast<unsigned char>(c.skill);
        Race().InitRacerAIProfile(c.racer);
        EXPECT_EQ(cars[c.racer]->mProfile, c.profile) << "skill " << c.skill << " racer " << c.racer;
    }
    EXPECT_STREQ(GRace::AIRacerProfileName(GRace::kAIRacerProfile_3rddrag_easy + 4), "4th_easy");
}

TEST_F(RaceProfileTest, CareerEventsAndHumansKeepTheirProfiles)
{
    RacerCar& human = AddCar(true);
    Racer(0).mGameCharacter = &mCharacter;
    RacerCar& opponent = AddOpponent();
    Rebind();
    GlobalProfile::Get().mQuickRaceSettings[kRaceType_Drag].AISkill = 2;
    Race().InitRacerAIProfile(0);
    EXPECT_EQ(human.mProfile, -1) << "a human racer has no AI profile";

    gTheDALManager.SetInt(3011, 1);  // a career event: the character's own profile, no skill step
    Race().InitRacerAIProfile(1);
    EXPECT_EQ(opponent.mProfile, 0) << "the character names none";
}

}  // namespace
