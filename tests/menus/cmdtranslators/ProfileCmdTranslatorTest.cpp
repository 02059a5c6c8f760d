// The "Profile" script object: names with their numbered variants and the
// cheat name, buying and selling against the career's cash, the profile list
// and whether a car's paint images are in.
#include <gtest/gtest.h>

#include <string>

#include "FytResults.h"
#include "database/carstable/CarStableFixture.h"
#include "database/carstable/FECarImageRecords.h"
#include "database/UserProfile.h"
#include "menus/cmdtranslators/ProfileCmdTranslator.h"
#include "support/FytIntegrationScope.h"

namespace {

using P = ProfileCmdTranslator;
using namespace FytResults;

// Calls the static functions of ProfileCmdTranslator directly and reads the outcome from the
// profiles in FEManager and from the car stable set up by the base fixture. Only the out-of-range
// slot goes through a script call, since there the script's "undefined" is what matters. The
// stable has to be up before the script environment starts and has to outlast it, which fixes the
// order in SetUp and TearDown.
class ProfileCmdTranslatorTest : public StableFixture::CarStableTest {
protected:
    void SetUp() override
    {
        StableFixture::CarStableTest::SetUp();
        mUi.emplace("profile");
    }
    void TearDown() override
    {
        mUi.reset();
        StableFixture::CarStableTest::TearDown();
    }
    static std::string Name(int slot) { return FEManager::mInstance->GetProfile(slot)->mName; }
    // A reference, so tests set the cash through it as well as read it.
    static CareerSettings& Career(int slot) { return FEManager::mInstance->GetProfile(slot)->mCareerSettings; }
    // The stable's car priced 25001.
    static unsigned int PricedCar()
    {
        // Free slots are ruled out by their handle before the key is compared. If nothing matches,
        // the failure is recorded but the test runs on with handle 0.
        for (const FECarRecord& car : Stable().CarTable)
            if (car.Handle != FECarRecord::kFreeHandle && car.VehicleKey == Attrib::StringHash32("xcar_e")) return car.Handle;
        ADD_FAILURE() << "no priced car";
        return 0;
    }
    // Optional because a plain member would be built with the fixture object, before SetUp has
    // run, and destroyed only after TearDown.
    std::optional<FytIntegrationScope> mUi;
};

TEST_F(ProfileCmdTranslatorTest, ATakenNameGetsTheFirstFreeDigit)
{
    EXPECT_TRUE(P::SetProfileName(0, "RACER"));
    EXPECT_TRUE(P::SetProfileName(1, "RACER"));
    EXPECT_TRUE(P::SetProfileName(2, "RACER"));
    EXPECT_EQ(Name(0), "RACER");
    EXPECT_EQ(Name(1), "RACER1");
    EXPECT_EQ(Name(2), "RACER2");
    // Slot 0 itself holds RACER, and slots 1 and 2 hold RACER1 and RACER2, so the first free digit
    // is 3.
    EXPECT_TRUE(P::SetProfileName(0, "RACER"));
    EXPECT_EQ(Name(0), "RACER3") << "its own name counts as taken";
    EXPECT_NE(FEManager::mInstance->GetProfile(1)->mCreationDate, 0);

    // 31 characters is the longest name that is kept whole, as the cut from 40 below shows.
    const std::string thirtyOne(31, 'Q');
    EXPECT_TRUE(P::SetProfileName(3, thirtyOne.c_str()));
    EXPECT_EQ(Name(3), thirtyOne);
    // Taken, with no room for a digit: the profile keeps its name.
    P::SetProfileName(4, "OLD");
    // Slot 3 has this name, and a digit would make it 32 characters, one more than fits.
    EXPECT_FALSE(P::SetProfileName(4, thirtyOne.c_str()));
    EXPECT_EQ(Name(4), "OLD");
    // Longer than the profile holds: cut to fit, the terminator kept.
    EXPECT_TRUE(P::SetProfileName(5, std::string(40, 'Z').c_str()));
    EXPECT_EQ(Name(5), std::string(31, 'Z'));
}

TEST_F(ProfileCmdTranslatorTest, TheCheatNameOpensTheCareerAndIsKept)
{
    P::SetProfileName(1, "QUARVELT");
    EXPECT_EQ(Name(1), "QUARVELT");
    EXPECT_EQ(Career(1).CurrentCash, CareerSettings::kCheatCash);
    // Slot 1 already holds the plain name, so this one is stored with a 1 and the cheat has to be
    // recognised in spite of the digit.
    P::SetProfileName(2, "QUARVELT");
    EXPECT_EQ(Name(2), "QUARVELT1");
    EXPECT_EQ(Career(2).CurrentCash, CareerSettings::kCheatCash) << "a numbered cheat name still counts";
    // A letter at the end makes it a different name, unlike a digit.
    P::SetProfileName(3, "QUARVELTS");
    EXPECT_NE(Career(3).CurrentCash, CareerSettings::kCheatCash);
}

TEST_F(ProfileCmdTranslatorTest, BuyingTakesThePriceAndSellingGivesHalfBack)
{
    const unsigned int priced = PricedCar();
    Career(0).CurrentCash = 25000;
    EXPECT_EQ(P::BuyCar(0, priced), -1) << "a coin short";
    EXPECT_EQ(Career(0).CurrentCash, 25000);

    // Exactly the price: cash equal to the price is enough and leaves 0.
    Career(0).CurrentCash = 25001;
    // The result is the new car's handle, or -1 when nothing was bought.
    const int bought = P::BuyCar(0, priced);
    ASSERT_NE(bought, -1);
    EXPECT_EQ(Career(0).CurrentCash, 0);
    ASSERT_NE(Stable().GetCarRecordByHandle(static_cast<unsigned int>(bought)), nullptr);

    P::SellCar(0, static_cast<unsigned int>(bought));
    // Half of 25001 is 12500.5, and the fraction is dropped.
    EXPECT_EQ(Career(0).CurrentCash, 12500);
    EXPECT_EQ(Stable().GetCarRecordByHandle(static_cast<unsigned int>(bought)), nullptr);
    // The handle no longer leads to a record, so a second sale must add nothing.
    P::SellCar(0, static_cast<unsigned int>(bought));
    EXPECT_EQ(Career(0).CurrentCash, 12500) << "a car sold once earns once";

    // -1 stands in for the profile slot, so no career pays and slot 0 keeps its 12500.
    const int custom = P::BuyCar(-1, StockCar());
    EXPECT_NE(custom, -1) << "quick-race cars cost nothing";
    EXPECT_EQ(Career(0).CurrentCash, 12500);
}

TEST_F(ProfileCmdTranslatorTest, TheListShowsNamedProfilesOnly)
{
    P::SetProfileName(2, "MIDDLE");
    Career(2).CurrentCash = 77;
    FytValue* list = P::GetProfileList();
    // The list has an entry for each of the six slots, undefined where the profile has no name, so
    // an index in the list is also the slot number.
    ASSERT_EQ(Length(list), 6);
    for (int i = 0; i < 6; ++i) EXPECT_EQ(At(list, i)->getIsDefined(), i == 2) << i;
    EXPECT_EQ(IntOf(Member(At(list, 2), "slot")), 2);
    EXPECT_EQ(IntOf(Member(At(list, 2), "cash")), 77);
    EXPECT_EQ(FytProbe("invoke1", FytText("Profile"), FytText("GetProfile"), FytValueFactory::CreateInteger(9)),
              "undefined")
        << "no such slot";
}

TEST_F(ProfileCmdTranslatorTest, ACarIsLoadedUnlessAPaintRecordLacksItsImage)
{
    // With the switch at 0 the answer is true whatever the paint records hold, as the end of this
    // test shows, so it must be on for the checks in between.
    IsMemcardEnabled = 1;
    const unsigned int handle = StockCar();
    FECarRecord* car = Stable().GetCarRecordByHandle(handle);
    ASSERT_NE(car, nullptr);
    EXPECT_TRUE(P::IsCarLoaded(handle)) << "no paint records";
    car->CarPaintHandle = Stable().CreateNewCarPaintRecord(0);
    ASSERT_NE(car->CarPaintHandle, FECarRecord::kNoHandle);
    FECarPaintRecord* paint = Stable().GetCarPaintRecordByHandle(car->CarPaintHandle);
    ASSERT_NE(paint, nullptr);
    // The record stays attached to the car but loses its image, which is the one thing that turns
    // the answer to false.
    paint->Release();
    EXPECT_FALSE(P::IsCarLoaded(handle));
    IsMemcardEnabled = 0;
    EXPECT_TRUE(P::IsCarLoaded(handle)) << "no memory card: nothing to wait for";
    car->CarPaintHandle = FECarRecord::kNoHandle;
}

}  // namespace
