// Tests of the physics formulas, the rating drag race and the start-up
// ratings, over cars built with the vault writer.
#include <gtest/gtest.h>
#include <gmock/gmock.h>

#include "core/umath/UMath.h"
#include "physics/PhysicsInfo.h"
#include "physics/PhysicsTunings.h"
#include "physics/PhysicsUpgrades.h"
#include "support/PhysicsCars.h"
#include "support/ThrowingAsserts.h"
#include "vehicle/GearboxTypes.h"

namespace {

using namespace Physics::Info;
using PhysicsCars::Car;
using ::testing::HasSubstr;

// The fixture cars plus engines and inductions for single formulas.
VaultWriter::VaultBuilder FormulaVault()
{
    VaultWriter::VaultBuilder vault = PhysicsCars::MakeVault();
    PhysicsCars::AddEngine(vault, "single", {300.0f});
    PhysicsCars::AddEngine(vault, "falling", {300.0f, 300.0f, 300.0f, 300.0f, 50.0f});
    VaultWriter::CollectionBuilder* turbo = vault.AddCollection("induction", "turbo");
    turbo->SetFloat("HIGH_BOOST", 0.5f);
    turbo->SetFloat("LOW_BOOST", 0.1f);
    turbo->SetFloat("ENGAGEMENT", 0.3f);
    turbo->SetFloat("MAX_PSI", 12.0f);
    VaultWriter::CollectionBuilder* blower = vault.AddCollection("induction", "blower");
    blower->SetFloat("LOW_BOOST", 0.2f);
    VaultWriter::CollectionBuilder* bottle = vault.AddCollection("nos", "bottle");
    bottle->SetFloat("NOS_CAPACITY", 4.0f);
    bottle->SetFloat("TORQUE_BOOST", 0.3f);
    bottle->SetFloat("TWO_BAR_CAPACITY", 1.5f);
    vault.AddCollection("chassis", "wing")->SetFloat("AERO_COEFFICIENT", 0.25f);
    return vault;
}

class PhysicsInfoTest : public ::testing::Test {
protected:
    PhysicsInfoTest() : mCars(FormulaVault()) {}
    // Each test loads its own database. The check sits here because a fatal assertion cannot be
    // used in a constructor, and a failed load has to keep the test body from running.
    void SetUp() override { ASSERT_TRUE(mCars.Loaded()); }

    static Attrib::Gen::engine Engine(const char* name) { return Attrib::Gen::engine(Attrib::StringHash32(name), 0); }
    static Attrib::Gen::induction Induction(const char* name)
    {
        return Attrib::Gen::induction(Attrib::StringHash32(name), 0);
    }
    static Attrib::Gen::transmission Transmission() { return Attrib::Gen::transmission(Attrib::StringHash32("coupe"), 0); }

    PhysicsCars::LoadedCars mCars;
};

TEST_F(PhysicsInfoTest, TorqueFollowsTheSamplesUpToTheRedLineAndASingleSampleGivesNone)
{
    // Torque is interpolated between samples. Those at 4000 and 5500 rpm are 300 and 280, so 4750
    // gives 290. Past the red line the rpm is held at 6500: 280 less two thirds of the 40 lost by
    // 7000 gives 253.33.
    const Attrib::Gen::engine coupe = Engine("coupe");
    EXPECT_FLOAT_EQ(Torque(coupe, 4000.0f), 300.0f) << "a sample's own rpm";
    EXPECT_FLOAT_EQ(Torque(coupe, 4750.0f), 290.0f);
    EXPECT_FLOAT_EQ(Torque(coupe, 500.0f), 200.0f) << "below idle reads the idle sample";
    EXPECT_NEAR(Torque(coupe, 7000.0f), 253.3333f, 0.001f) << "held at the red line";
    float peak = 0.0f;
    EXPECT_FLOAT_EQ(MaxTorque(coupe, peak), 300.0f);
    EXPECT_FLOAT_EQ(peak, 4000.0f);

    const Attrib::Gen::engine single = Engine("single");
    // One sample has no neighbour to interpolate towards, and the result is 0 at each rpm rather
    // than the sample's 300. The inducted figures below come out as 0 too.
    for (float rpm : {0.0f, 1000.0f, 4000.0f, 9000.0f}) EXPECT_EQ(Torque(single, rpm), 0.0f) << rpm;
    EXPECT_EQ(MaxInductedTorque(single, Induction("coupe"), peak, nullptr), 0.0f);
    EXPECT_EQ(AvgInductedTorque(single, Induction("coupe"), Transmission(), false, nullptr), 0.0f);
}

TEST_F(PhysicsInfoTest, ShiftPointsUseTheRedLineWhenTheNextGearNeverPullsHarder)
{
    float up[12], down[12];
    ASSERT_TRUE(ShiftPoints(Transmission(), Engine("coupe"), Induction("coupe"), up, down, 12));
    for (unsigned int gear = G_FIRST; gear < 7; ++gear) EXPECT_FLOAT_EQ(up[gear], 6250.0f) << gear;
    EXPECT_FLOAT_EQ(up[7], 6500.0f) << "top gear shifts at the red line";
    // The downshift point of second is the rpm that the upshift from first leaves it with: 6250
    // scaled by the ratios 2.1 / 3.2, about 4102.
    EXPECT_FLOAT_EQ(down[G_FIRST + 1], 2.1f * 6250.0f / 3.2f);
    EXPECT_EQ(up[G_REVERSE], 0.0f);
    EXPECT_EQ(up[8], 0.0f) << "entries past the gears stay zero";

    // Torque falling away at the top: the shift comes at the last rpm where
    // this gear still pulls harder than the next.
    ASSERT_TRUE(ShiftPoints(Transmission(), Engine("falling"), Induction("coupe"), up, down, 12));
    // Torque drops from 300 at 5500 to 50 at 7000 rpm. At 6000, first gives 216.7 * 3.2 = 693
    // against second's 300 * 2.1 = 630; at 6250 it is down to 175 * 3.2 = 560. The curves cross
    // near 6119, so the shift point is a step below the crossing, not the crossing itself.
    EXPECT_FLOAT_EQ(up[G_FIRST], 6000.0f);

    EXPECT_FALSE(ShiftPoints(Transmission(), Engine("coupe"), Induction("coupe"), up, down, 7))
        << "fewer entries than gear ratios";
    // A count that is too small is answered with false, but a null array halts, so from here on
    // halts are turned into exceptions whose text can be checked.
    ThrowingAsserts asserts;
    auto failure = [&](float* up, float* down) {
        try {
            ShiftPoints(Transmission(), Engine("coupe"), Induction("coupe"), up, down, 12);
        } catch (const AssertionThrown& e) {
            return std::string(e.what());
        }
        return std::string("no failure");
    };
    EXPECT_THAT(failure(nullptr, down), HasSubstr("shift_up!=NULL"));
    EXPECT_THAT(failure(up, nullptr), HasSubstr("shift_down!=NULL"));
}

TEST_F(PhysicsInfoTest, WheelsSpeedAndUnits)
{
    const Attrib::Gen::tires tires(Attrib::StringHash32("coupe"), 0);
    // A 17 inch rim in metres plus two sidewalls, each the tyre's width times its aspect ratio:
    // 0.4318 + 0.2025 = 0.6343 m. The flag picks between the two tyre sizes.
    EXPECT_FLOAT_EQ(WheelDiameter(tires, true), 0.0254f * 17.0f + 2.0f * 0.225f * 0.45f);
    EXPECT_FLOAT_EQ(WheelDiameter(tires, false), 0.0254f * 17.0f + 2.0f * 0.245f * 0.40f);
    EXPECT_FLOAT_EQ(WheelDiameter(Car("coupe"), false), WheelDiameter(tires, false)) << "the car's first tyres";
    EXPECT_FLOAT_EQ(MPH2MPS(100.0f), 44.70273f);
    EXPECT_EQ(NumFowardGears(Car("coupe")), 6u);

    // Top gear at the red line, and the same capped by the 110 mph limiter.
    const float radius = (WheelDiameter(tires, true) + WheelDiameter(tires, false)) * 0.25f;
    EXPECT_NEAR(MaximumSpeed(Car("coupe"), nullptr), radius * 6.2831855f * (6500.0f / (0.75f * 3.6f)) / 60.0f, 0.001f);
    EXPECT_FLOAT_EQ(MaximumSpeed(Car("coupe_limited"), nullptr), UMath::Conversions::MPH2MPS(110.0f));
}

TEST_F(PhysicsInfoTest, AccelerationTableFallsGearByGear)
{
    float table[8];
    float maxSpeed = 0.0f;
    ASSERT_TRUE(ComputeAccelerationTable(Car("coupe"), maxSpeed, table, 8));
    EXPECT_GT(maxSpeed, 0.0f);
    EXPECT_LE(maxSpeed, MaximumSpeed(Car("coupe"), nullptr) * 1.01f);
    // Equal neighbours are allowed. As the table does not rise, a last entry of at least 0 means
    // that none is negative.
    for (int j = 1; j < 8; ++j) EXPECT_LE(table[j], table[j - 1]) << j;
    EXPECT_GE(table[7], 0.0f);
    EXPECT_FALSE(ComputeAccelerationTable(Car("coupe"), maxSpeed, table, 1));
    EXPECT_FALSE(ComputeAccelerationTable(Car("coupe"), maxSpeed, nullptr, 8));
}

TEST_F(PhysicsInfoTest, InductionTypeAndBoost)
{
    EXPECT_EQ(InductionType(Induction("coupe")), INDUCTION_NONE);
    EXPECT_EQ(InductionType(Induction("turbo")), INDUCTION_TURBO_CHARGER);
    EXPECT_EQ(InductionType(Induction("blower")), INDUCTION_SUPER_CHARGER);

    const Attrib::Gen::engine engine = Engine("coupe");
    const Attrib::Gen::induction turbo = Induction("turbo");
    // Boost sets in 0.3 of the way from idle at 1000 to the red line at 6500, at 2650 rpm. That is
    // why 2000 rpm gives none below.
    EXPECT_FLOAT_EQ(InductionRPM(engine, turbo, nullptr), 1000.0f + 0.3f * 5500.0f);
    // Starts at a value that none of the checks expects, so a call that fails to write it is
    // noticed.
    float psi = -1.0f;
    EXPECT_FLOAT_EQ(InductionBoost(engine, turbo, 6500.0f, 1.0f, nullptr, &psi), 0.5f) << "high boost at the red line";
    EXPECT_FLOAT_EQ(psi, 12.0f);
    EXPECT_FLOAT_EQ(InductionBoost(engine, turbo, 6500.0f, 0.5f, nullptr, &psi), 0.25f);
    EXPECT_EQ(InductionBoost(engine, turbo, 2000.0f, 1.0f, nullptr, &psi), 0.0f) << "below boost, no vacuum";
    EXPECT_EQ(psi, 0.0f);
    // The seventh tuning value at 1.0 raises the boost by a quarter: 0.5 * 1.25 = 0.625. That call
    // also passes a null psi pointer, which is allowed.
    Physics::Tunings tunings{{0, 0, 0, 0, 0, 0, 1.0f}};
    EXPECT_FLOAT_EQ(InductionBoost(engine, turbo, 6500.0f, 1.0f, &tunings, nullptr), 0.625f) << "tuned up 25 %";
}

TEST_F(PhysicsInfoTest, NitrousDownforceAndPowerByTheirFigures)
{
    const Attrib::Gen::nos bottle(Attrib::StringHash32("bottle"), 0);
    const Attrib::Gen::chassis wing(Attrib::StringHash32("wing"), 0);
    // Tuning trades boost for capacity: 0.5 halves the gain of 0.3, giving 1.15, and raises the
    // capacity to 4 * 1.5 = 6. Mode 2 multiplies by TWO_BAR_CAPACITY as well, 6 * 1.5 = 9. The
    // calls run while the table is built; the loop just compares.
    const struct {
        const char* what;
        float value, expected;
    } cases[] = {
        {"boost, empty tuning", NosBoost(bottle, 0.0f), 1.3f},
        {"boost, tuned half", NosBoost(bottle, 0.5f), 1.15f},
        {"capacity", NosCapacity(bottle, 0.0f, 0), 4.0f},
        {"capacity, tuned half", NosCapacity(bottle, 0.5f, 0), 6.0f},
        {"capacity of another mode", NosCapacity(bottle, 0.5f, 1), 6.0f},
        {"capacity of two bars", NosCapacity(bottle, 0.5f, 2), 9.0f},
        {"downforce", AerodynamicDownforce(wing, 0.5f), 250.0f},
        // The coupe's torque samples (lb-ft) at 1000 to 7000 rpm: the most
        // horsepower is 240 lb-ft at 7000 rpm.
        {"power", MaxInductedPower(Car("coupe"), nullptr), 240.0f * 7000.0f / 5252.0f},
    };
    for (const auto& c : cases) EXPECT_FLOAT_EQ(c.value, c.expected) << c.what;
}

// Each part type's say in each rating.
TEST(PhysicsPerformanceWeights, EachPartTypeWeighsAsTuned)
{
    // Rows follow the part type numbers, so a new type needs its row in the matching place. The
    // fields are top speed, handling and acceleration. These are plain weights, not shares of 1:
    // the handling column adds up to 3.0.
    const Performance expected[Physics::Upgrades::PUT_MAX] = {
        {0.25f, 1.5f, 0.25f}, {0.0f, 0.5f, 0.0f},  {0.25f, 1.0f, 0.2f}, {1.0f, 0.0f, 0.75f},
        {0.5f, 0.0f, 1.0f},   {0.25f, 0.0f, 1.25f}, {0.25f, 0.0f, 1.5f},
    };
    for (int type = 0; type < Physics::Upgrades::PUT_MAX; ++type) {
        EXPECT_EQ(PerformanceWeights[type].TopSpeed, expected[type].TopSpeed) << type;
        EXPECT_EQ(PerformanceWeights[type].Handling, expected[type].Handling) << type;
        EXPECT_EQ(PerformanceWeights[type].Acceleration, expected[type].Acceleration) << type;
    }
}

TEST_F(PhysicsInfoTest, TheDragRaceRatesFastCarsAndNotSlowOnes)
{
    PerfStats coupe;
    ASSERT_TRUE(coupe.Fetch(Car("coupe"), nullptr, nullptr));
    EXPECT_GT(coupe.Time0To100, 0.0f);
    EXPECT_LT(coupe.Time0To100, 120.0f);
    EXPECT_FLOAT_EQ(coupe.HandlingRating, 0.5f) << "stock handling";

    PerfStats limited;
    // The limit of 110 mph is above the 100 that the race has to reach, so it caps the top speed
    // without making the rating fail.
    ASSERT_TRUE(limited.Fetch(Car("coupe_limited"), nullptr, nullptr));
    EXPECT_FLOAT_EQ(limited.TopSpeed, UMath::Conversions::MPH2MPS(110.0f));

    PerfStats truck;
    EXPECT_FALSE(truck.Fetch(Car("truck"), nullptr, nullptr)) << "never reaches 100 mph";
    // An unfinished race leaves the time at 0, not at the moment it was given up.
    EXPECT_EQ(truck.Time0To100, 0.0f);
}

TEST_F(PhysicsInfoTest, InitRatesEveryStockCarOnOneScale)
{
    Init();
    ASSERT_TRUE(Physics_Info_initialized);
    std::vector<unsigned int> keys;
    for (const PerfLevel& level : TheStockCars) keys.push_back(level.Key);
    EXPECT_THAT(keys, ::testing::UnorderedElementsAre(Attrib::StringHash32("coupe"),
                                                       Attrib::StringHash32("coupe_limited")))
        << "the truck is too slow and the prop has no body";

    // Over all levels, stock and fully upgraded: the fastest 0-100 rates 1,
    // the slowest 0.
    float best = 0.0f, worst = 1.0f;
    for (const PerfLevel& level : TheStockCars) {
        for (const Performance* p : {&level.Stock, &level.Upgraded}) {
            EXPECT_GE(p->Acceleration, 0.0f);
            EXPECT_LE(p->Acceleration, 1.0f);
            best = std::max(best, p->Acceleration);
            worst = std::min(worst, p->Acceleration);
        }
        EXPECT_GE(level.Upgraded.Acceleration, level.Stock.Acceleration);
    }
    EXPECT_EQ(best, 1.0f);
    EXPECT_EQ(worst, 0.0f);

    Performance stock, rated;
    ASSERT_TRUE(GetStockPerformance(Car("coupe"), stock));
    ASSERT_TRUE(ComputePerformance(Car("coupe"), rated));
    // A car without upgrades has to rate exactly as its stored stock level does.
    EXPECT_EQ(rated.Acceleration, stock.Acceleration);
    EXPECT_FALSE(ComputePerformance(Car("truck"), rated)) << "its drag race fails";
    PerformanceKeys all;
    FindPerformanceCandidates(Performance(0, 0, 0), Performance(1, 1, 1), all);
    EXPECT_EQ(all.size(), 2u);

    ThrowingAsserts asserts;
    try {
        Init();
        ADD_FAILURE() << "a second Init";
    } catch (const AssertionThrown& e) {
        EXPECT_THAT(e.what(), HasSubstr("!Physics_Info_initialized"));
    }
}

TEST_F(PhysicsInfoTest, RatingQueriesNeedInit)
{
    // The checks need Physics_Info_initialized to be clear, so no Init from another test may still
    // be in force here.
    ThrowingAsserts asserts;
    Performance p;
    try {
        ComputePerformance(Car("coupe"), p);
        ADD_FAILURE() << "rated before Init";
    } catch (const AssertionThrown& e) {
        EXPECT_THAT(e.what(), HasSubstr("Physics_Info_initialized"));
    }
    PerfLevel level;
    EXPECT_THROW(level.Rate(), AssertionThrown) << "Rate before Analyze";
}

// A database without any ratable car leaves the library ready with empty
// tables; every rating query answers "no rating".
TEST(PhysicsInfoNoCars, InitWithoutARatableCarIsReadyAndRatesNothing)
{
    // Builds its own vault instead of using the fixture, whose coupes can be rated. The truck is
    // the one car added, and it gets no rating.
    VaultWriter::VaultBuilder vault("cars");
    PhysicsCars::AddClasses(vault);
    PhysicsCars::AddCar(vault, "truck", {40.0f, 50.0f, 45.0f}, 3000.0f);
    PhysicsCars::LoadedCars cars(vault);
    ASSERT_TRUE(cars.Loaded());
    Init();
    // Being ready with empty tables differs from not being ready: ComputePerformance returns false
    // here, where before Init it halts.
    EXPECT_TRUE(Physics_Info_initialized);
    EXPECT_TRUE(TheStockCars.empty());
    Performance p;
    EXPECT_FALSE(ComputePerformance(Car("truck"), p));
    EXPECT_FALSE(GetStockPerformance(Car("truck"), p));
    EXPECT_FALSE(EstimatePerformance(Car("truck"), p));
    PerformanceKeys keys;
    FindPerformanceCandidates(Performance(0, 0, 0), Performance(1, 1, 1), keys);
    EXPECT_TRUE(keys.empty());
    ThrowingAsserts asserts;
    EXPECT_THROW(Init(), AssertionThrown) << "a second Init still halts";
}

TEST(PhysicsPerformance, GrowMaximizeAndSetStayOnTheScale)
{
    struct Case {
        Performance start;
        float grow;
        Performance expected;
    } cases[] = {
        {Performance(0.5f, 0.9f, 0.1f), 0.2f, Performance(0.7f, 1.0f, 0.3f)},
        {Performance(0.5f, 0.9f, 0.1f), -0.3f, Performance(0.2f, 0.6f, 0.0f)},
        {Performance(0.0f, 0.0f, 0.0f), 5.0f, Performance(1.0f, 1.0f, 1.0f)},
        {Performance(1.0f, 1.0f, 1.0f), -5.0f, Performance(0.0f, 0.0f, 0.0f)},
    };
    for (const Case& c : cases) {
        Performance p = c.start;
        // Grow adds to each rating and holds it between 0 and 1: 0.9 + 0.2 stops at 1, and 0.1 -
        // 0.3 stops at 0.
        p.Grow(c.grow);
        EXPECT_FLOAT_EQ(p.TopSpeed, c.expected.TopSpeed);
        EXPECT_FLOAT_EQ(p.Handling, c.expected.Handling);
        EXPECT_FLOAT_EQ(p.Acceleration, c.expected.Acceleration);
    }
    Performance p(0.2f, 0.8f, 0.5f);
    // Maximize keeps the larger value field by field, so the result can mix both sources: 0.6 from
    // the argument, 0.8 from p itself.
    p.Maximize(Performance(0.6f, 0.1f, 0.5f));
    EXPECT_EQ(p.TopSpeed, 0.6f);
    EXPECT_EQ(p.Handling, 0.8f);
    p.Set(1.5f);
    EXPECT_EQ(p.Acceleration, 1.0f);
    p.Default();
    EXPECT_EQ(p.TopSpeed, 0.0f);
}

}  // namespace
