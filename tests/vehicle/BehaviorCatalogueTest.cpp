// Tests of the behaviour catalogue and the tuning lookup: the registered
// names against the catalogue's table, exact-text keys, the fallbacks of the
// lookup and the demo car's tuning as the demo disc's vault holds it.
#include <gtest/gtest.h>

#include <algorithm>
#include <stdexcept>
#include <string>
#include <vector>

#include "SuspensionFixture.h"
#include "core/Korb.hpp"
#include "physics/BehaviorSpecsPtr.h"
#include "physics/PhysicsObject.h"

namespace {

using namespace SuspensionFixture;

// The catalogue: every behaviour name the factory knows, in registration order.
const char* const kCatalogue[] = {
    "RigidBody",       "SimpleRigidBody", "RBVehicle",        "RBTractor",        "RBTrailer",
    "RBCop",           "RBGhost",         "EffectsVehicle",   "EffectsCar",       "EffectsPlayer",
    "EffectsSmackable", "EffectsFragment", "DamageVehicle",   "DamageRacer",      "DamageDragster",
    "DamageCopCar",    "SuspensionRacer", "SuspensionTraffic", "SuspensionSimple", "SuspensionTrailer",
    "SuspensionSpline", "EngineRacer",    "EngineDragster",   "EngineSpline",     "EngineTraffic",
    "DrawTraffic",     "DrawNISCar",      "DrawCopCar",       "DrawRaceCar",      "SoundTraffic",
    "SoundCop",        "SoundRacer",      "ResetCar",         "SpikeStrip",       "StyleIdentifier",
    "DraftEffect",
};
// Counted from the array itself, so the loop in CatalogueRow follows the table when a row is
// added. The number 36 in the first test is then the one place that has to be changed by hand.
constexpr int kCatalogueSize = sizeof(kCatalogue) / sizeof(kCatalogue[0]);
constexpr int kFirstVehicleRow = 7;  // rows before it are the physics core's

// Hashes the table's names one after another and returns the first row whose key equals the given
// one, or -1 for a key outside the table. Callers use -1 to skip prototypes that don't belong to
// the catalogue, such as those a test registers for itself.
int CatalogueRow(const UCrc32& key)
{
    for (int i = 0; i < kCatalogueSize; ++i)
        if (UCrc32(kCatalogue[i]) == key) return i;
    return -1;
}

TEST(BehaviorCatalogueTest, NamesRegisterInTheTablesOrder)
{
    ASSERT_EQ(kCatalogueSize, 36);
    // The chain holds the newest registration first.
    std::vector<int> rows;
    // Each known row goes in at the front of the vector, which turns the newest-first chain round:
    // a chain of rows 9, 8, 7 ends up as 7, 8, 9.
    for (Behavior::Prototype* p = Behavior::Prototype::mHead(); p != nullptr; p = p->mTail) {
        const int row = CatalogueRow(p->mSignature);
        if (row >= 0) rows.insert(rows.begin(), row);
    }
    // The physics core's rows are checked for presence alone. Their place among the others is left
    // open, because it isn't part of the order tested below.
    for (int row = 0; row < kFirstVehicleRow; ++row)
        EXPECT_NE(std::find(rows.begin(), rows.end(), row), rows.end()) << kCatalogue[row] << " is not registered";
    std::vector<int> vehicleRows;
    for (int row : rows)
        if (row >= kFirstVehicleRow) vehicleRows.push_back(row);
    // is_sorted accepts equal neighbours, so it doesn't reject a repeated name. That is left to
    // the adjacent_find check, which runs over core and vehicle rows alike.
    EXPECT_TRUE(std::is_sorted(vehicleRows.begin(), vehicleRows.end()));
    EXPECT_EQ(std::adjacent_find(rows.begin(), rows.end()), rows.end()) << "a name registered twice";
}

TEST(BehaviorCatalogueTest, KeysAreTheExactText)
{
    // The variants differ from real names by case, a trailing space or an added digit. A result of
    // -1 shows that none of them hashes to the key of a catalogue name.
    for (const char* name : {"rigidbody", "RIGIDBODY", "RigidBody ", "suspensionracer", "SuspensionRacer2"})
        EXPECT_EQ(CatalogueRow(UCrc32(name)), -1) << name;
    // A registered name in the wrong case finds no prototype, so nothing is made.
    int found = 0;
    for (Behavior::Prototype* p = Behavior::Prototype::mHead(); p != nullptr; p = p->mTail) {
        if (p->mSignature == UCrc32("rigidbody") || p->mSignature == UCrc32("suspensionracer")) ++found;
        if (p->mSignature == UCrc32("RigidBody")) ++found;
    }
    // Both conditions in the loop feed the same counter. The expected total of 1 comes from
    // "RigidBody" itself, with nothing added by the two lower-case keys.
    EXPECT_EQ(found, 1);
}

// An owner with the tuning record of the given pvehicle collection.
class Thing : public PhysicsObject {
public:
    // The collection name picks the pvehicle record that the lookups start from. A name without a
    // record still constructs, and leaves attributes that are not valid.
    explicit Thing(const char* collection) : PhysicsObject("pvehicle", collection, SIMABLE_VEHICLE, nullptr, 0) {}
    IModel* GetModel() override { return nullptr; }
    const IModel* GetModel() const override { return nullptr; }
    void OnTaskSimulate(float) override {}
};

class TuningLookupTest : public SuspensionTest {};

TEST_F(TuningLookupTest, TheDemoCarsRecordsBindWithTheirValues)
{
    Thing car("demo_coupe");
    const unsigned long demo = Attrib::StringToKey("demo_coupe");
    const BehaviorSpecsPtr<Attrib::Gen::chassis> chassis(&car, 0);
    // The key is compared as well as the values, because values alone can't tell the car's own
    // record from the default one: the default chassis has a WHEEL_BASE of 2.6 too.
    EXPECT_EQ(chassis.GetCollection(), demo);
    EXPECT_FLOAT_EQ(chassis.WHEEL_BASE(), 2.6f);
    EXPECT_FLOAT_EQ(chassis.FRONT_AXLE(), 1.3f);
    EXPECT_FLOAT_EQ(chassis.FRONT_TRACK_WIDTH(), 1.6f);
    EXPECT_FLOAT_EQ(chassis.SPRING_RATE().Rear, 400.0f);
    EXPECT_FLOAT_EQ(chassis.RIDE_HEIGHT().Front, 4.0f);
    EXPECT_FLOAT_EQ(chassis.SHOCK_BLOWOUT(), 3.0f);

    const BehaviorSpecsPtr<Attrib::Gen::tires> tires(&car, 0);
    EXPECT_EQ(tires.GetCollection(), demo);
    EXPECT_FLOAT_EQ(tires.SECTION_WIDTH().Rear, 275.0f);
    EXPECT_FLOAT_EQ(tires.STATIC_GRIP().Front, 1.2f);
    EXPECT_FLOAT_EQ(tires.STEERING_SCALE(), 1.0f);
    EXPECT_FLOAT_EQ(tires.MAX_STEERING(), 40.0f);
    EXPECT_FLOAT_EQ(tires.STEER_LIMIT_SPEED(), 30.0f);
    EXPECT_EQ(tires.Get(0xF53A39F4).GetKey(), 0xF53A39F4u) << "MAX_STEERING is stored under its literal key";

    const BehaviorSpecsPtr<Attrib::Gen::brakes> brakes(&car, 0);
    EXPECT_EQ(brakes.GetCollection(), demo);
    EXPECT_FLOAT_EQ(brakes.BRAKES().Front, 300.0f);
    EXPECT_FLOAT_EQ(brakes.BRAKES().Rear, 200.0f);
    EXPECT_FLOAT_EQ(brakes.EBRAKE(), 400.0f);

    const BehaviorSpecsPtr<Attrib::Gen::engine> engine(&car, 0);
    EXPECT_EQ(engine.GetCollection(), demo);
    EXPECT_EQ(engine.Num_TORQUE(), 9u);
    // Index 4 is the middle of the nine torque entries, 0 to 8.
    EXPECT_FLOAT_EQ(engine.TORQUE(4), 300.0f);
    EXPECT_FLOAT_EQ(engine.RED_LINE(), 6500.0f);
    EXPECT_FLOAT_EQ(engine.SPEED_LIMITER(0), 0.0f);

    const BehaviorSpecsPtr<Attrib::Gen::transmission> gearbox(&car, 0);
    EXPECT_EQ(gearbox.GetCollection(), demo);
    EXPECT_EQ(gearbox.Num_GEAR_RATIO(), 7u);
    EXPECT_FLOAT_EQ(gearbox.GEAR_RATIO(G_FIRST), 3.5f);
    EXPECT_FLOAT_EQ(gearbox.GEAR_EFFICIENCY(G_FIFTH), 0.9f);
    EXPECT_FLOAT_EQ(gearbox.FINAL_GEAR(), 3.7f);

    // The car's own record: six traction variables a mode, and its tier.
    const Attrib::Gen::pvehicle& own = static_cast<const Attrib::Gen::pvehicle&>(car.GetAttributes());
    EXPECT_EQ(own.Num_TractionMode_Normal(), 6u);
    EXPECT_FLOAT_EQ(own.TractionModeAI_WallCollisionDumbDrift(2), -1.0f);
    EXPECT_EQ(own.TIER(), 1);
    EXPECT_FLOAT_EQ(own.SurfaceMaxSpeedScale(), 1.0f);
    // LookupKey gives the key without binding a record, so this checks the choice of the nos
    // collection and none of its values.
    EXPECT_EQ(BehaviorSpecsPtr<Attrib::Gen::nos>::LookupKey(&car, 0), demo);
}

TEST_F(TuningLookupTest, MissingReferencesFallBackToTheOwnKeyThenDefault)
{
    // The collection key at which the fallbacks below are expected to end.
    const unsigned long kDefault = 0xEEC2271A;
    // Two different gaps: "test_plain" has a record that names no chassis, while "no_such_car" has
    // no record at all.
    Thing plain("test_plain"), none("no_such_car");
    // No chassis reference: the car's own key, which no chassis has.
    EXPECT_EQ(BehaviorSpecsPtr<Attrib::Gen::chassis>::LookupKey(&plain, 0), Attrib::StringToKey("test_plain"));
    // The fallback has two stages. LookupKey still answers with the car's own key, and binding
    // then finds no chassis under that key and moves on to the default record.
    const BehaviorSpecsPtr<Attrib::Gen::chassis> chassis(&plain, 0);
    EXPECT_EQ(chassis.GetCollection(), kDefault);
    EXPECT_FLOAT_EQ(chassis.WHEEL_BASE(), 2.6f);
    // No attributes at all: "default".
    ASSERT_FALSE(none.GetAttributes().IsValid());
    EXPECT_EQ(BehaviorSpecsPtr<Attrib::Gen::tires>::LookupKey(&none, 0), kDefault);
    // A null owner is accepted and handled like an owner without attributes.
    EXPECT_EQ(BehaviorSpecsPtr<Attrib::Gen::tires>::LookupKey(nullptr, 0), kDefault);
}

struct AssertCaught : std::runtime_error {
    using std::runtime_error::runtime_error;
};

TEST_F(TuningLookupTest, AClassWithoutDefaultIsFatal)
{
    // The callback is global to the process, so the old one is kept and put back before the test
    // ends.
    const xcore::AssertCallback saved = xcore::xAssertCallback;
    // Throwing leaves the failing constructor at the point of the assert and hands its expression
    // text to the test.
    xcore::xAssertCallback = [](void*, const char*, const char* expression, const char*, s32) {
        throw AssertCaught(expression);
    };
    // Stays empty if nothing is thrown, in which case the comparison at the end fails.
    std::string caught;
    try {
        // The demo vault has no pvehicle "default": an unknown car finds nothing at all.
        const AttributeStructPtr<Attrib::Gen::pvehicle> missing(Attrib::StringToKey("no_such_car"));
    } catch (const AssertCaught& e) {
        caught = e.what();
    }
    xcore::xAssertCallback = saved;
    // The text is the asserted expression itself: the lookup reports its dead end with an assert
    // on a literal false.
    EXPECT_EQ(caught, "false");
}

}  // namespace
