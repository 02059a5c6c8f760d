// A stable car's performance rating: 0.8 times the estimated component plus
// 0.2, its customisation's physics upgrades counted.
#include <gtest/gtest.h>

#include "database/DALManager.h"
#include "database/carstable/FEPlayerCarDB.h"
#include "physics/PhysicsUpgrades.h"
#include "support/PhysicsCars.h"
#include "support/ScopedFEProfiles.h"

namespace {

using Physics::Info::Performance;

// Asks id 7017 for the three ratings of a car in the stable and compares them with the estimate
// Physics::Info gives for the same car. The cars' vault must be loaded before Physics::Info::Init,
// so SetUp checks that first. The test rates a stock record, then attaches a customisation with an
// engine upgrade and expects the ratings to follow the upgraded estimate.
class FeVehicleRating : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(mCars.Loaded());
        Physics::Info::Init();
        gTheDALManager.Reset();
    }
    static float Rating(int kind, unsigned int handle)
    {
        // Starts at a value the expected ratings do not reach, so a question left unanswered also
        // fails the comparison.
        float v = -1.0f;
        EXPECT_TRUE(gTheDALManager.GetFloat(7017, v, kind, static_cast<int>(handle), 0)) << kind;
        return v;
    }
    static float Component(const Performance& p, int kind)
    {
        // Kind 0 is top speed, 1 is handling and anything else counts as acceleration.
        return kind == 0 ? p.TopSpeed : kind == 1 ? p.Handling : p.Acceleration;
    }

    PhysicsCars::LoadedCars mCars{PhysicsCars::MakeVault()};
    ScopedFEProfiles mProfiles;
};

TEST_F(FeVehicleRating, TheRatingCountsTheCarsUpgrades)
{
    FEPlayerCarDB& stable = *mProfiles.Global().GetCarStable();
    FECarRecord* car = stable.CreateNewCarRecord();
    ASSERT_NE(car, nullptr);
    car->VehicleKey = Attrib::StringHash32("coupe");
    Performance stock;
    ASSERT_TRUE(Physics::Info::EstimatePerformance(PhysicsCars::Car("coupe"), stock));
    // A component of 0.5 rates 0.8 * 0.5 + 0.2 = 0.6, and one of 0 still rates 0.2.
    for (int kind = 0; kind < 3; ++kind) EXPECT_FLOAT_EQ(Rating(kind, car->Handle), 0.8f * Component(stock, kind) + 0.2f);

    FECustomizationRecord* custom = stable.CreateNewCustomizationRecord();
    ASSERT_NE(custom, nullptr);
    custom->InstalledPhysics.Parts[Physics::Upgrades::PUT_ENGINE].Level = 2;
    // The record refers to its customisation by handle. Until this line the car had none, which is
    // why the loop above saw stock figures.
    car->Customization = custom->GetHandle();
    Attrib::Gen::pvehicle tuned = PhysicsCars::Car("coupe");
    // The same package is applied to a separate instance of the car, which gives the expected
    // estimate without going through the stable.
    ASSERT_TRUE(Physics::Upgrades::SetPackage(tuned, custom->InstalledPhysics));
    Performance upgraded;
    ASSERT_TRUE(Physics::Info::EstimatePerformance(tuned, upgraded));
    // If the upgrade changed nothing, the loop below would pass even with the customisation
    // ignored.
    ASSERT_GT(upgraded.Acceleration, stock.Acceleration) << "the fixture's engine upgrade must matter";
    for (int kind = 0; kind < 3; ++kind)
        EXPECT_FLOAT_EQ(Rating(kind, car->Handle), 0.8f * Component(upgraded, kind) + 0.2f) << kind;
}

}  // namespace
