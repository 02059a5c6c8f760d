// Tests of part upgrades: level blends, option scaling, packages that fail
// without touching the car, and performance matching.
#include <gtest/gtest.h>
#include <gmock/gmock.h>

#include "physics/PUPartNode.h"
#include "physics/PhysicsInfo.h"
#include "physics/PhysicsUpgrades.h"
#include "support/PhysicsCars.h"
#include "support/ThrowingAsserts.h"

namespace {

using namespace Physics::Upgrades;
using PhysicsCars::Car;

// Adds to the shared car vault the records that the blend and preset tests need. Each builder
// pointer is finished with before the next collection is added, because adding one can invalidate
// it.
VaultWriter::VaultBuilder UpgradeVault()
{
    VaultWriter::VaultBuilder vault = PhysicsCars::MakeVault();
    VaultWriter::CollectionBuilder* low = vault.AddCollection("pvehicle", "tier3");
    low->SetInt("TIER", 3);
    low->SetInt("RacingClassesWeCanDraft", 2, 0);
    VaultWriter::CollectionBuilder* high = vault.AddCollection("pvehicle", "tier4");
    high->SetInt("TIER", 4);
    // This array has two elements and the one in tier3 has one, so a blend of the two has to deal
    // with an element missing on one side.
    high->SetInt("RacingClassesWeCanDraft", 4, 0);
    high->SetInt("RacingClassesWeCanDraft", 6, 1);
    // A preset ride asking for engine level 1 and more tyre levels than exist.
    VaultWriter::CollectionBuilder* preset = vault.AddCollection("presetride", "street");
    preset->SetExtra("engine", "Int", 0, PhysicsCars::Value(1));
    preset->SetExtra("tires", "Int", 0, PhysicsCars::Value(9));
    // Two engines whose torque tables (an array of the fixed layout) differ in length.
    PhysicsCars::AddEngine(vault, "short", {100.0f, 200.0f, 300.0f});
    PhysicsCars::AddEngine(vault, "long", {300.0f, 400.0f, 500.0f, 600.0f, 700.0f});
    return vault;
}

class PhysicsUpgradesTest : public ::testing::Test {
protected:
    // The vault is loaded in the constructor, but ASSERT macros cannot be used there, so SetUp
    // checks the result and stops the test if loading failed.
    PhysicsUpgradesTest() : mCars(UpgradeVault()) {}
    void SetUp() override { ASSERT_TRUE(mCars.Loaded()); }

    // Builds a package that changes one part. Default comes first so that the other parts ask for
    // stock.
    static Package With(Type type, int level, int options = 0)
    {
        Package package;
        package.Default();
        package.Parts[type] = Part{level, options};
        return package;
    }
    // Goes through the car's own engine reference, so it reads the stock record or the upgraded
    // one, whichever the car points to at the time.
    static float EngineTorque(const Attrib::Gen::pvehicle& car, unsigned int sample)
    {
        return Attrib::Gen::engine(car.engine(0).GetCollection(), 0).TORQUE(sample);
    }
    static AxlePair SectionWidth(const Attrib::Gen::pvehicle& car)
    {
        return Attrib::Gen::tires(car.tires(0).GetCollection(), 0).SECTION_WIDTH();
    }

    PhysicsCars::LoadedCars mCars;
};

TEST_F(PhysicsUpgradesTest, ThreeLevelCollectionsBlendTheUpperPairAndFractionZeroStaysStock)
{
    Attrib::Gen::pvehicle car = Car("coupe");
    ASSERT_TRUE(SetPackage(car, With(PUT_ENGINE, 1)));  // level 1 of 2: fraction 0.5
    EXPECT_TRUE(car.IsDynamic());
    // The fraction 0.5 does not pick the middle collection as it stands. It blends entries 1 and 2
    // halfway, giving (330 + 380) / 2 = 355.
    EXPECT_FLOAT_EQ(EngineTorque(car, 2), (330.0f + 380.0f) * 0.5f) << "entries 1 and 2";
    EXPECT_FLOAT_EQ(EngineTorque(car, 0), (220.0f + 260.0f) * 0.5f);
    EXPECT_EQ(GetPart(car, PUT_ENGINE).Level, 1);
    EXPECT_FLOAT_EQ(GetPercent(car, PUT_ENGINE), 0.5f);

    // Level 0 with options: fraction 0 keeps entry 0 (stock), then options
    // 0b000110 weigh 0.55 - 0.30 = 0.25 and take the "high" modifiers at 25 %.
    EXPECT_NEAR(Part({0, 6}).GetWeight(), 0.25f, 1e-6f);
    ASSERT_TRUE(SetPackage(car, With(PUT_ENGINE, 0, 6)));
    // The "high" modifier is 0.2 at full weight, so a quarter of it scales by 1.05: sample 2 goes
    // from 300 to 315 and sample 4 from 240 to 252.
    EXPECT_NEAR(EngineTorque(car, 2), 300.0f * 1.05f, 0.001f);
    EXPECT_NEAR(EngineTorque(car, 4), 240.0f * 1.05f, 0.001f);
    EXPECT_FLOAT_EQ(EngineTorque(Car("coupe"), 2), 300.0f) << "the stock collection is untouched";

    // A negative weight takes the "low" modifiers: axle pairs scale per axle.
    ASSERT_TRUE(SetPackage(car, With(PUT_TIRES, 0, 1)));  // first field negative: -0.55
    const AxlePair width = SectionWidth(car);
    // The size of the weight, 0.55, scales a separate modifier for each axle: the front becomes
    // 225 * 1.055 = 237.375 and the rear 245 * 1.11 = 271.95.
    EXPECT_NEAR(width.Front, 225.0f * (1.0f + 0.1f * 0.55f), 0.001f);
    EXPECT_NEAR(width.Rear, 245.0f * (1.0f + 0.2f * 0.55f), 0.001f);
    EXPECT_FLOAT_EQ(EngineTorque(car, 2), 300.0f) << "a new package starts from stock";
}

TEST_F(PhysicsUpgradesTest, FailedPackagesLeaveTheCarExactlyAsItWas)
{
    Attrib::Gen::pvehicle car = Car("coupe");
    ASSERT_TRUE(SetPackage(car, With(PUT_TIRES, 3)));
    EXPECT_EQ(GetPercent(car, PUT_TIRES), 1.0f) << "exactly 1 at the maximum";
    // At fraction 1 the car refers to the top collection itself, not to a blended copy, so its key
    // can be compared directly.
    EXPECT_EQ(car.tires(0).GetCollectionKey(), Attrib::StringHash32("tires_sport"));
    // Kept so that the pointers can be compared later. Equal levels alone would not show whether a
    // failed call had rebuilt the collection.
    Attrib::Collection* upgraded = car.GetConstCollection();

    Package tooHigh = With(PUT_TIRES, 4);  // maximum 3
    EXPECT_FALSE(SetPackage(car, tooHigh));
    Package noLevels = With(PUT_TIRES, 1);
    // The tyre level in this package is valid and just the nitrous is not. The tyres must still
    // read 3 afterwards, not 1: a package is installed whole or not at all.
    noLevels.Parts[PUT_NOS] = Part{1, 0};  // the coupe has no nitrous levels
    EXPECT_FALSE(SetPackage(car, noLevels));
    EXPECT_EQ(car.GetConstCollection(), upgraded);
    EXPECT_EQ(GetPart(car, PUT_TIRES).Level, 3);
    EXPECT_EQ(GetPart(car, PUT_NOS).Level, 0);

    Attrib::Gen::pvehicle stock = Car("coupe");
    EXPECT_FALSE(SetPackage(stock, tooHigh));
    // A stock car that is refused a package must not end up with a dynamic copy of its collection
    // either.
    EXPECT_FALSE(stock.IsDynamic());
    EXPECT_EQ(stock.GetCollection(), Attrib::StringHash32("coupe"));
}

TEST_F(PhysicsUpgradesTest, MaximumAndPackageRoundTrip)
{
    Attrib::Gen::pvehicle car = Car("coupe");
    ASSERT_TRUE(SetMaximum(car));
    EXPECT_EQ(car.engine(0).GetCollectionKey(), Attrib::StringHash32("engine_l2"));
    EXPECT_EQ(car.tires(0).GetCollectionKey(), Attrib::StringHash32("tires_sport"));
    Package package;
    // The levels are read back from the car, so this checks that installing stored them and not
    // just the resulting references.
    GetPackage(car, package);
    EXPECT_EQ(package.Parts[PUT_ENGINE].Level, 2);
    EXPECT_EQ(package.Parts[PUT_TIRES].Level, 3);
    EXPECT_TRUE(Validate(car));
    Clear(car);
    EXPECT_FALSE(car.IsDynamic());
    // The same package object is filled again. It held levels 2 and 3, so GetPackage has to
    // overwrite them with the stock values.
    GetPackage(car, package);
    EXPECT_TRUE(package.IsDefault());
}

TEST_F(PhysicsUpgradesTest, PresetsInstallTheirLevelsCappedAtTheMaximum)
{
    Attrib::Gen::pvehicle car = Car("coupe");
    ASSERT_TRUE(ApplyPreset(car, Attrib::Gen::presetride(Attrib::StringHash32("street"), 0)));
    EXPECT_EQ(GetPart(car, PUT_ENGINE).Level, 1);
    // The preset asks for level 9, but the coupe has 3. A preset is cut down to the maximum,
    // whereas SetPackage refuses a level that is too high.
    EXPECT_EQ(GetPart(car, PUT_TIRES).Level, 3);
    EXPECT_FALSE(ApplyPreset(car, Attrib::Gen::presetride(Attrib::StringHash32("absent"), 0)));
    // The missing preset fails without clearing what the earlier one installed.
    EXPECT_EQ(GetPart(car, PUT_ENGINE).Level, 1);
}

TEST_F(PhysicsUpgradesTest, BlendsIntegersByTruncationOverTheLongerArray)
{
    const Attrib::RefSpec low(Attrib::Gen::pvehicle::ClassKey(), Attrib::StringHash32("tier3"));
    const Attrib::RefSpec high(Attrib::Gen::pvehicle::ClassKey(), Attrib::StringHash32("tier4"));
    const PUPartNode half(low, high, 0.5f);
    const Attrib::Gen::pvehicle blend(half);
    EXPECT_TRUE(blend.IsDynamic());
    EXPECT_EQ(blend.TIER(), 3) << "3.5 truncates";
    ASSERT_EQ(blend.Num_RacingClassesWeCanDraft(), 2u);
    // Element 0 exists on both sides: (2 + 4) / 2 = 3. Element 1 exists only in tier4, so it
    // becomes (0 + 6) / 2 = 3.
    EXPECT_EQ(blend.RacingClassesWeCanDraft(0), 3);
    EXPECT_EQ(blend.RacingClassesWeCanDraft(1), 3) << "a missing element blends from 0";

    // At either end there is nothing to blend, and the node names the existing collection instead
    // of making a new one.
    EXPECT_EQ(PUPartNode(low, high, 0.0f).GetCollection(), Attrib::StringHash32("tier3"));
    EXPECT_EQ(PUPartNode(low, high, 1.0f).GetCollection(), Attrib::StringHash32("tier4"));
}

// An array of the fixed layout blends over the longer of the two tables
// too, whichever end is the longer.
TEST_F(PhysicsUpgradesTest, FixedLayoutArraysBlendOverTheLongerTable)
{
    const Attrib::RefSpec shorter(Attrib::Gen::engine::ClassKey(), Attrib::StringHash32("short"));
    const Attrib::RefSpec longer(Attrib::Gen::engine::ClassKey(), Attrib::StringHash32("long"));
    const struct {
        const Attrib::RefSpec &low, &high;
        float at2, at4;
    } cases[] = {{shorter, longer, 400.0f, 350.0f}, {longer, shorter, 400.0f, 350.0f}};
    for (const auto& c : cases) {
        const PUPartNode half(c.low, c.high, 0.5f);
        const Attrib::Gen::engine blend(half);
        EXPECT_TRUE(blend.IsDynamic());
        ASSERT_EQ(blend.Num_TORQUE(), 5u);
        EXPECT_FLOAT_EQ(blend.TORQUE(2), c.at2);
        EXPECT_FLOAT_EQ(blend.TORQUE(4), c.at4) << "a missing element blends from 0";
    }
    EXPECT_EQ(Attrib::Gen::engine(Attrib::StringHash32("short"), 0).Num_TORQUE(), 3u) << "the stock table is untouched";
}

TEST_F(PhysicsUpgradesTest, MatchingTheStockRatingInstallsNothing)
{
    Physics::Info::Init();
    Attrib::Gen::pvehicle car = Car("coupe");
    Physics::Info::Performance stock;
    ASSERT_TRUE(Physics::Info::GetStockPerformance(car, stock));
    // The target is already met, so no part may be raised and the car must keep its shared stock
    // collection.
    ASSERT_TRUE(MatchPerformance(car, stock));
    EXPECT_FALSE(car.IsDynamic());
    Package package;
    GetPackage(car, package);
    EXPECT_TRUE(package.IsDefault());

    Physics::Info::Performance best;
    ASSERT_TRUE(Physics::Info::GetMaximumPerformance(car, best));
    // The other extreme: the rating of the fully upgraded car can be reached only with each part
    // at its top level, engine 2 and tyres 3.
    ASSERT_TRUE(MatchPerformance(car, best));
    EXPECT_EQ(GetPart(car, PUT_ENGINE).Level, 2);
    EXPECT_EQ(GetPart(car, PUT_TIRES).Level, 3);
    // The assignment inside the call replaces the coupe with the truck, so this check has to come
    // last.
    EXPECT_FALSE(MatchPerformance(car = Car("truck"), best)) << "no rating to match from";
}

TEST(PhysicsUpgradeParts, OptionWeightsAndTheInvalidFieldValue)
{
    struct Case {
        int options;
        float weight;
    } cases[] = {{0, 0.0f}, {0b10, 0.55f}, {0b01, -0.55f}, {0b100000, 0.15f}, {0b011001, -0.55f + 0.30f - 0.15f}};
    for (const Case& c : cases) EXPECT_NEAR(Part({0, c.options}).GetWeight(), c.weight, 1e-6f) << c.options;
    EXPECT_TRUE(Part({0, 0}).IsDefault());
    EXPECT_FALSE(Part({0, 1}).IsDefault());
    EXPECT_EQ(FindPartMap(PUT_NOS)->levelKey, Attrib::StringHash32("nos_current"));
    EXPECT_EQ(FindPartMap(PUT_TIRES)->upgradeKey, Attrib::StringHash32("tires"));

    ThrowingAsserts asserts;
    try {
        // The lowest field is 0 and the second is 3, a value with no meaning as an option, so
        // GetWeight must halt instead of returning a number.
        Part({0, 0b1100}).GetWeight();
        ADD_FAILURE() << "field value 3";
    } catch (const AssertionThrown& e) {
        EXPECT_THAT(e.what(), ::testing::HasSubstr("[0]"));
    }
}

}  // namespace
