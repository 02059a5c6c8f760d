// Tests of the cars' gameplay damage: how car-to-car hits weigh the two
// headings and the scalars, world hits with their least force and cool-down,
// pick-up damage and repairs with their zone levels, and the bounds of hit
// points and scalars.
#include <gtest/gtest.h>

#include <cmath>

#include "RaceExtrasFixture.h"
#include "support/TestRenderConn.h"
#include "devlink/MoskInterface.h"
#include "devlink/ZYLWiiTelemetry.h"
#include "gameplay/GArcadeStatus.h"
#include "sim/interfaces/IRigidBody.h"

namespace {

using namespace RaceExtrasFixture;

// A gearbox in the gear the test sets and a powerslide nitrous that is on
// until something disengages it.
class GearEngine : public VehicleBehavior, public Stubs::StubEngine, public Stubs::StubTransmission {
public:
    explicit GearEngine(const BehaviorParams& bp)
        : VehicleBehavior(bp, 2), Stubs::StubEngine(InterfaceHost(bp, this)), Stubs::StubTransmission(InterfaceHost(bp, this))
    {
    }
    static Behavior* Construct(const BehaviorParams& bp)
    {
        return new (kMemCategory_Physics, "GearEngine", 0) GearEngine(bp);
    }
    // The gear and the nitrous stay as the test set them, even through a reset of the car.
    void Reset() override {}
    GearID GetGear() const override { return mGear; }
    using Stubs::StubEngine::IsPowerslideNOSEngaged;
    // The using line above keeps StubEngine's other overloads of this name visible, which this
    // override would otherwise hide.
    bool IsPowerslideNOSEngaged() const override { return mNitrous; }
    void DisengagePowerslideNOS() override { mNitrous = false; }
    GearID mGear = G_FIRST;
    bool mNitrous = false;
};
// Registers the engine under the name that SetUp writes into BEHAVIOR_MECHANIC_ENGINE. The two
// strings have to match, or the test cars do not get this engine.
Behavior::Prototype gGearEngine(UCrc32("GearEngine"), GearEngine::Construct);

// "x_bumper": attack 1, defence 0.5, wall scalar 1, a full hit at 1000, world
// hits from 100 divided by 1000 with a 0.5 s cool-down. "x_nodamage" is the
// same car with damage switched off.
class GameplayDamageTest : public RaceExtrasTest {
protected:
    void SetUp() override
    {
        RaceExtrasTest::SetUp();
        VaultWriter::VaultBuilder v("damagetest");
        v.AddClass("pvehicle");
        for (const char* name : {"x_bumper", "x_nodamage"}) {
            VaultWriter::CollectionBuilder* car = AddTestCar(v, name, "EngineTestSuspension");
            car->SetStringKey("BEHAVIOR_MECHANIC_ENGINE", "GearEngine");
            const std::pair<const char*, float> values[] = {
                {"AttackScalar", 1.0f},          {"DefenseScalar", 0.5f},           {"EnvironmentScalar", 1.0f},
                {"MaxCollisionForce", 1000.0f},  {"AIRamAgressivityMultiplier", 2.0f}, {"WallCollisionMinForce", 100.0f},
                {"WallCollisionForceDivisor", 1000.0f}, {"WallCollisionTimer", 0.5f}};
            for (const auto& [field, value] : values) car->SetFloat(field, value);
            // This flag is the one difference between the two cars, so "x_nodamage" has the same
            // scalars and forces in its data.
            car->Set("EnableCarDamage", 0, PhysicsCars::Value(std::string(name) == "x_bumper"));
        }
        // The pack is kept in a member so that its bytes outlive this method, for as long as the
        // vault loaded from them is in use.
        mPack = VaultWriter::BuildVaultPack({&v});
        mVault = LoadAttributeVaultFromPack("DAMAGE.BIN", "damagetest", mPack.data(), static_cast<unsigned int>(mPack.size()));
        ASSERT_NE(mVault, nullptr);
    }
    void TearDown() override
    {
        // Both switches are global and would otherwise carry over into the next test; one of the
        // tests below turns DisableCarDamage on.
        DisableCarDamage = 0;
        GVehicleDamage::DisableDamage = false;
        // Cars have to go before the vault that holds their data is unloaded. The loop takes the
        // head again each time because deleting a car removes it from the list, and it checks for
        // the end marker as well as null so that the marker itself is not deleted.
        while (PVehicle* car = PVehicle::mInstances.GetHead()) {
            if (car == PVehicle::mInstances.EndOfList()) break;
            delete car;
        }
        VaultTest::UnloadVault("damagetest", mVault, false);
        RaceExtrasTest::TearDown();
    }

    // A car at `at` turned by `yaw` (radians) about the vertical.
    PVehicle* Place(const UMath::Vector3& at, float yaw, const char* name = "x_bumper")
    {
        PVehicle* car = Make(name);
        if (car == nullptr) return nullptr;
        car->GetRigidBody()->SetPosition(at);
        // A quaternion about the y axis, built from half the angle: a yaw of pi gives (0, 1, 0,
        // 0), a car facing the other way.
        car->GetRigidBody()->SetOrientation(UMath::Vector4{0.0f, std::sin(yaw * 0.5f), 0.0f, std::cos(yaw * 0.5f)});
        return car;
    }
    // Read from the body, so the tests place cars and walls relative to the heading without
    // assuming which world axis it follows.
    static UMath::Vector3 Forward(PVehicle* car)
    {
        UMath::Vector3 f;
        car->GetRigidBody()->GetForwardVector(f);
        return f;
    }
    static UMath::Vector3 Along(const UMath::Vector3& f, float d) { return UMath::Vector3{f.x * d, f.y * d, f.z * d}; }
    static GVehicleDamage& DamageOf(PVehicle* car) { return *car->GetArcadeStatus().GetVehicleDamage(); }
    static GearEngine* EngineOf(PVehicle* car) { return Find<GearEngine>(*car, BEHAVIOR_MECHANIC_ENGINE); }

    std::vector<uint8_t> mPack;
    Attrib::Vault* mVault = nullptr;
};

TEST_F(GameplayDamageTest, TheCarsDataSetsTheScalarsAndTheClassFollowsHitPoints)
{
    PVehicle* car = Place({0.0f, 0.0f, 0.0f}, 0.0f);
    ASSERT_NE(car, nullptr);
    GVehicleDamage& damage = DamageOf(car);
    EXPECT_FLOAT_EQ(damage.GetAttackScalar(), 1.0f);
    EXPECT_FLOAT_EQ(damage.GetDefenseScalar(), 0.5f);
    EXPECT_FLOAT_EQ(damage.GetAIRamAgressivityMultiplier(), 2.0f);
    EXPECT_FALSE(damage.IsCarDamageDisable());
    EXPECT_TRUE(damage.CanEmittingSteam()) << "set up with the car";
    struct Case {
        float hitpoints;
        eDamageClass cls;
        const char* text;
        unsigned int colour;
    };
    // Each value sits on the edge of its class and belongs to the worse side: exactly 0.75 is
    // already Low, 0.5 Medium and 0.25 High. From there down to 0 it stays High.
    for (const Case& c : {Case{1.0f, eDamageClass_None, "None", 0xff00ff00u}, Case{0.75f, eDamageClass_Low, "Low", 0xffffff00u},
                          Case{0.5f, eDamageClass_Medium, "Medium", 0xffff6600u}, Case{0.25f, eDamageClass_High, "High", 0xffff0000u},
                          Case{0.0f, eDamageClass_High, "High", 0xffff0000u}}) {
        // Set directly, so the class is seen to depend on the hit points alone and not on how they
        // were lost.
        damage.mHitpoints = c.hitpoints;
        EXPECT_EQ(damage.GetDamageClass(), c.cls) << c.hitpoints;
        EXPECT_STREQ(damage.GetDamageDescription(), c.text);
        EXPECT_EQ(damage.GetDamageDebugColor(), c.colour);
    }

    // Set before the second car is made, since the car takes its scalars when it is set up.
    DisableCarDamage = 1;
    PVehicle* tame = Place({10.0f, 0.0f, 0.0f}, 0.0f);
    ASSERT_NE(tame, nullptr);
    GVehicleDamage& off = DamageOf(tame);
    EXPECT_TRUE(off.IsCarDamageDisable());
    // With damage off the scalars are fixed values instead of the car's data: no attack, full
    // defence, no wall damage and a ram multiplier that changes nothing.
    EXPECT_FLOAT_EQ(off.GetAttackScalar(), 0.0f);
    EXPECT_FLOAT_EQ(off.GetDefenseScalar(), 1.0f);
    EXPECT_FLOAT_EQ(off.GetEnvironmentScalar(), 0.0f);
    EXPECT_FLOAT_EQ(off.GetAIRamAgressivityMultiplier(), 1.0f);
    off.AddAttackBonus(0.5f);
    off.AddEnvironmentBonus(0.5f);
    EXPECT_FLOAT_EQ(off.GetAttackScalar(), 0.0f) << "no attack bonus while damage is off";
    // The environment bonus is still added while damage is off (0 + 0.5), unlike the attack bonus.
    EXPECT_FLOAT_EQ(off.GetEnvironmentScalar(), 0.5f);
}

// A hits B; the damage A takes is advantage (B's attack 1 over A's defence
// 0.5) x impact (force over 1000, at most 1) x the larger of the two cars'
// spread of facing and the head-on factor.
TEST_F(GameplayDamageTest, CarHitsWeighTheHeadingsOfBothCars)
{
    struct Case {
        const char* what;
        float otherAt;     // B's place along A's heading (m)
        float otherYaw;    // B's turn from A's heading (radians)
        bool reversing;    // A in reverse gear
        float force, expected;
    };
    const float kPi = 3.14159265f;
    // Advantage is a difference, 1 - 0.5 = 0.5. A force of 500 gives an impact of 0.5 and so 0.25
    // damage; 5000 is cut to an impact of 1 and gives 0.5. The last two cases differ in A's gear
    // alone: reverse makes A head towards the car behind it, which raises the factor from 0 to 1.
    const Case cases[] = {
        {"head-on", 4.0f, kPi, false, 500.0f, 0.25f},
        {"head-on, harder than a full hit", 4.0f, kPi, false, 5000.0f, 0.5f},
        {"rear-ended while driving forward", -4.0f, 0.0f, false, 500.0f, 0.25f},
        {"side by side at the rear, B across", -4.0f, kPi / 2.0f, false, 500.0f, 0.0f},
        {"reversing into a car across", -4.0f, kPi / 2.0f, true, 500.0f, 0.25f},
    };
    for (const Case& c : cases) {
        PVehicle* a = Place({0.0f, 0.0f, 0.0f}, 0.0f);
        ASSERT_NE(a, nullptr);
        const UMath::Vector3 f = Forward(a);
        PVehicle* b = Place(Along(f, c.otherAt), c.otherYaw);
        ASSERT_NE(b, nullptr);
        EngineOf(a)->mGear = c.reversing ? G_REVERSE : G_FIRST;
        // The contact lies midway between the cars, so it is ahead of A or behind it on the same
        // side as B.
        const UMath::Vector3 contact = Along(f, c.otherAt / 2.0f);
        // The call is made on the car that takes the damage, and the other car is the attacker.
        // One amount has to turn up in four places: the return value, A's lost hit points, A's
        // total received and B's total caused.
        const float dealt = DamageOf(a).DoVehicularDamage(&DamageOf(b), false, false, c.force, contact);
        EXPECT_NEAR(dealt, c.expected, 1e-4f) << c.what;
        EXPECT_NEAR(DamageOf(a).GetHitpoints(), 1.0f - c.expected, 1e-4f) << c.what;
        EXPECT_NEAR(DamageOf(a).GetTotalAmountOfDamageRecieved(), c.expected, 1e-4f) << c.what;
        EXPECT_NEAR(DamageOf(b).GetTotalAmountOfDamageCaused(), c.expected, 1e-4f) << c.what;
        EXPECT_EQ(DamageOf(a).GetLastVehicleHit(), &DamageOf(b)) << c.what;
        // Both cars go after each case, so the next one starts with full hit points and empty
        // totals.
        delete b;
        delete a;
    }
}

TEST_F(GameplayDamageTest, EqualAttackAndDefenceDealNothingAndHitPointsStayInRange)
{
    PVehicle* a = Place({0.0f, 0.0f, 0.0f}, 0.0f);
    ASSERT_NE(a, nullptr);
    PVehicle* b = Place(Along(Forward(a), 4.0f), 3.14159265f);
    ASSERT_NE(b, nullptr);
    const UMath::Vector3 contact = Along(Forward(a), 2.0f);
    // With attack equal to defence the advantage is 0, and no force, however large, can make
    // damage out of it.
    DamageOf(b).mAtkScalar = DamageOf(a).mDefScalar;
    for (float force : {0.0f, 1000.0f, 1.0e9f})
        EXPECT_EQ(DamageOf(a).DoVehicularDamage(&DamageOf(b), false, false, force, contact), 0.0f) << force;
    EXPECT_FLOAT_EQ(DamageOf(a).GetHitpoints(), 1.0f);

    // The scalars are held between 0 and 2: 0.5 + 5 stops at 2, and a defence of 0.5 - 5 stops at
    // 0.
    DamageOf(b).AddAttackBonus(5.0f);
    EXPECT_FLOAT_EQ(DamageOf(b).GetAttackScalar(), 2.0f);
    DamageOf(a).AddDefenseBonus(-5.0f);
    EXPECT_FLOAT_EQ(DamageOf(a).GetDefenseScalar(), 0.0f);
    DamageOf(a).AddEnvironmentBonus(7.0f);
    EXPECT_FLOAT_EQ(DamageOf(a).GetEnvironmentScalar(), 2.0f);
    // Advantage is now 2 - 0 = 2, so one head-on hit already takes more than all the hit points;
    // the other two must not push them below 0.
    for (int i = 0; i < 3; ++i) DamageOf(a).DoVehicularDamage(&DamageOf(b), false, false, 1.0e9f, contact);
    EXPECT_FLOAT_EQ(DamageOf(a).GetHitpoints(), 0.0f);
    // Zone levels go with the hit points left: in the tests below 0.7 gives level 1 and 0.3 gives
    // level 2, each after a single hit, and 0 gives 3 here.
    EXPECT_EQ(DamageOf(a).GetZoneDamage().Get(9), 3u);
    DamageOf(a).Repair(5.0f, true);
    EXPECT_FLOAT_EQ(DamageOf(a).GetHitpoints(), 1.0f);
    DamageOf(a).DoPickupDamage(5.0f);
    EXPECT_FLOAT_EQ(DamageOf(a).GetHitpoints(), 0.0f);

    // Reset takes the scalars back to the car's data and clears the record.
    DamageOf(a).Reset();
    EXPECT_FLOAT_EQ(DamageOf(a).GetHitpoints(), 1.0f);
    EXPECT_FLOAT_EQ(DamageOf(a).GetDefenseScalar(), 0.5f);
    EXPECT_FLOAT_EQ(DamageOf(a).GetEnvironmentScalar(), 1.0f);
    EXPECT_EQ(DamageOf(a).GetZoneDamage().Value, 0u);
    EXPECT_EQ(DamageOf(a).GetLastVehicleHit(), nullptr);
    EXPECT_EQ(DamageOf(a).GetTotalAmountOfDamageRecieved(), 0.0f);
}

// Scraping along a wall (normal across the travel) weighs fully, meeting it
// squarely not at all; a world hit too light does nothing, and one inside the
// cool-down only cancels the powerslide nitrous.
TEST_F(GameplayDamageTest, WorldHitsNeedTheLeastForceAndRespectTheCoolDown)
{
    PVehicle* car = Place({0.0f, 0.0f, 0.0f}, 0.0f);
    ASSERT_NE(car, nullptr);
    GVehicleDamage& damage = DamageOf(car);
    GearEngine* engine = EngineOf(car);
    const UMath::Vector3 f = Forward(car);
    // World hits compare the wall's normal with the direction of travel, so the car has to be
    // moving.
    car->GetRigidBody()->SetLinearVelocity(Along(f, 20.0f));
    // The heading turned a quarter on the level. Its dot product with f is f.z x f.x - f.x x f.z =
    // 0, which makes it the normal of a wall the car scrapes along.
    const UMath::Vector3 side{f.z, 0.0f, -f.x};

    engine->mNitrous = true;
    // Just under the least force of 100, so the hit is dropped before it can touch the nitrous or
    // the cool-down.
    damage.DoEnvironmentalDamage(99.0f, side);
    EXPECT_TRUE(engine->mNitrous) << "too light even to cancel the nitrous";
    EXPECT_FLOAT_EQ(damage.GetHitpoints(), 1.0f);

    // Heavy enough to count but weighed at 0: a hit that takes no hit points still cancels the
    // nitrous and starts the 0.5 s cool-down.
    damage.DoEnvironmentalDamage(200.0f, f);
    EXPECT_NEAR(damage.GetHitpoints(), 1.0f, 1e-5f) << "meeting the wall squarely";
    EXPECT_FALSE(engine->mNitrous);
    EXPECT_FLOAT_EQ(damage.mWallCollisionTimer, 0.5f);

    engine->mNitrous = true;
    damage.DoEnvironmentalDamage(300.0f, side);
    EXPECT_NEAR(damage.GetHitpoints(), 1.0f, 1e-5f) << "inside the cool-down";
    EXPECT_FALSE(engine->mNitrous) << "the cool-down still cancels nitrous";

    // 0.6 s runs out the 0.5 s cool-down, so the same hit now counts: 300 / 1000 x wall scalar 1 x
    // full weight = 0.3.
    damage.Update(0.6f);
    damage.DoEnvironmentalDamage(300.0f, side);
    EXPECT_NEAR(damage.GetHitpoints(), 0.7f, 1e-5f);
    EXPECT_NEAR(damage.GetTotalAmountOfEnvDamage(), 0.3f, 1e-5f);
    EXPECT_EQ(damage.GetZoneDamage().Get(0), 1u) << "0.7 is in the first level";
}

TEST_F(GameplayDamageTest, RepairsPlayTheirEffectBeforeTheZonesAreRestored)
{
    PVehicle* car = Place({0.0f, 0.0f, 0.0f}, 0.0f);
    ASSERT_NE(car, nullptr);
    GVehicleDamage& damage = DamageOf(car);
    damage.DoPickupDamage(0.7f);
    EXPECT_NEAR(damage.GetHitpoints(), 0.3f, 1e-6f);
    EXPECT_EQ(damage.GetZoneDamage().Get(4), 2u);

    // Connected before the repair, so that there is a render side to play the effect and to report
    // its end.
    TestRenderConn conn(car->GetWorldID());
    CarRenderInfo& info = conn.Loaded();
    // The hit points come back at once, while the zones wait. mRepairLev keeps the level they will
    // be given, here 0 for a car with full hit points.
    damage.Repair(1.0f, false);
    EXPECT_FLOAT_EQ(damage.GetHitpoints(), 1.0f);
    EXPECT_TRUE(damage.mIsWarming);
    EXPECT_EQ(damage.mRepairLev, 0u);
    EXPECT_EQ(conn.FX(), 8);
    // An Update during the effect must leave the zones alone, or the damage would vanish before
    // the effect has covered it.
    damage.Update(0.1f);
    EXPECT_EQ(damage.GetZoneDamage().Get(4), 2u) << "the effect still plays";
    info.TriggerCarFX(0);  // the effect ends
    // The end of the effect is noticed in Update, not at the moment it ends, so one more step is
    // needed before the zones change.
    damage.Update(0.1f);
    EXPECT_FALSE(damage.mIsWarming);
    EXPECT_EQ(damage.GetZoneDamage().Value, 0u);

    // Back to 0.6: the repair leaves the first level.
    damage.DoPickupDamage(0.7f);
    // 0.3 + 0.3 = 0.6 is still below full, so the zones go back to level 1 and not to 0.
    damage.Repair(0.3f, false);
    EXPECT_EQ(damage.mRepairLev, 1u);
    info.TriggerCarFX(0);  // the effect ends
    damage.Update(0.1f);
    EXPECT_EQ(damage.GetZoneDamage().Get(0), 1u);

    damage.Destroy();
    EXPECT_EQ(damage.GetHitpoints(), 0.0f);
    // Destroy sets a level of its own, above the 3 that hits down to 0 hit points give.
    EXPECT_EQ(damage.GetZoneDamage().Get(9), 6u);
    EXPECT_EQ(Posted("EVehicleDestroyed"), 1);
}

TEST_F(GameplayDamageTest, ACarWithDamageOffTakesNoHits)
{
    PVehicle* car = Place({0.0f, 0.0f, 0.0f}, 0.0f, "x_nodamage");
    ASSERT_NE(car, nullptr);
    PVehicle* other = Place(Along(Forward(car), 4.0f), 3.14159265f);
    ASSERT_NE(other, nullptr);
    GVehicleDamage& damage = DamageOf(car);
    EXPECT_TRUE(damage.IsCarDamageDisable());
    car->GetRigidBody()->SetLinearVelocity(Along(Forward(car), 20.0f));
    // Each of these three hits would cost "x_bumper" hit points: 0.5 from the pick-up, all of them
    // from the wall, and 0.5 from the other car.
    damage.DoPickupDamage(0.5f);
    damage.DoEnvironmentalDamage(1000.0f, UMath::Vector3{Forward(car).z, 0.0f, -Forward(car).x});
    const float dealt = damage.DoVehicularDamage(&DamageOf(other), false, false, 1000.0f, Along(Forward(car), 2.0f));
    // The return value is therefore no proof of damage done: it is above 0 here, yet the hit
    // points, the zones and the other car's total stay as they were.
    EXPECT_GT(dealt, 0.0f) << "the hit is still weighed";
    EXPECT_FLOAT_EQ(damage.GetHitpoints(), 1.0f);
    EXPECT_EQ(damage.GetZoneDamage().Value, 0u);
    EXPECT_EQ(DamageOf(other).GetTotalAmountOfDamageCaused(), 0.0f);
}

// While the developer link is connected each kind of hit is a damage event
// naming what hit the car; a wall that cuts drift nitrous short is a boost
// event instead of the nitrous's plain end.
TEST_F(GameplayDamageTest, HitsAreReportedToAConnectedLink)
{
    PVehicle* car = Place({0.0f, 0.0f, 0.0f}, 0.0f);
    ASSERT_NE(car, nullptr);
    PVehicle* other = Place(Along(Forward(car), 4.0f), 3.14159265f);
    ASSERT_NE(other, nullptr);
    GVehicleDamage& damage = DamageOf(car);
    const UMath::Vector3 f = Forward(car);
    car->GetRigidBody()->SetLinearVelocity(Along(f, 20.0f));

    // Not connected: hits are dealt and nothing is reported.
    Mosk::TelemetryPlugin plugin;
    plugin.mEnabled = true;
    // A null host means no link, even though the plugin itself is enabled.
    Mosk::MoskInterface::mHostTelemetry = nullptr;
    damage.DoPickupDamage(0.1f);
    EXPECT_EQ(plugin.mEvents, 0);

    Mosk::MoskInterface::mHostTelemetry = &plugin;
    // Lambdas without captures convert to plain function pointers, so each case gets the two cars
    // and the heading as arguments.
    const struct {
        void (*hit)(GVehicleDamage& damage, GVehicleDamage& other, const UMath::Vector3& f);
        const char* text1;
    } cases[] = {
        {[](GVehicleDamage& d, GVehicleDamage&, const UMath::Vector3&) { d.DoPickupDamage(0.1f); }, "Pickup"},
        {[](GVehicleDamage& d, GVehicleDamage&, const UMath::Vector3& f) {
             d.DoEnvironmentalDamage(300.0f, UMath::Vector3{f.z, 0.0f, -f.x});
         },
         "Environment"},
        {[](GVehicleDamage& d, GVehicleDamage& o, const UMath::Vector3& f) {
             d.DoVehicularDamage(&o, false, false, 1000.0f, Along(f, 2.0f));
         },
         "HumanRacer"},
    };
    int events = 0;
    for (const auto& c : cases) {
        Mosk::ZYLWiiTelemetry::LastEventLoged = -10.0f;  // past the one-a-second throttle
        c.hit(damage, DamageOf(other), f);
        // Counting up by one for each case shows that a hit sends exactly one event, not merely at
        // least one.
        EXPECT_EQ(plugin.mEvents, ++events) << c.text1;
        EXPECT_STREQ(plugin.mLastEventCategory, "Damage");
        EXPECT_STREQ(plugin.mLastEventText1, c.text1);
        EXPECT_STREQ(plugin.mLastEventText2, "AI");
    }

    // Drift nitrous cut by a wall inside the cool-down: the boost event only,
    // and the suspension's next step sends no "End" of its own.
    EngineTestSuspension* susp = Find<EngineTestSuspension>(*car, BEHAVIOR_MECHANIC_SUSPENSION);
    ASSERT_NE(susp, nullptr);
    susp->mBoostSwitch = true;
    EngineOf(car)->mNitrous = true;
    // The "Environment" case above started the cool-down and no Update has run since, so this hit
    // deals nothing and what is left to report is the lost boost.
    damage.DoEnvironmentalDamage(300.0f, UMath::Vector3{f.z, 0.0f, -f.x});
    EXPECT_EQ(plugin.mEvents, ++events);
    EXPECT_STREQ(plugin.mLastEventCategory, "Boost");
    EXPECT_STREQ(plugin.mLastEventText1, "Hit Environment");
    EXPECT_FALSE(susp->mBoostSwitch);
    // The plugin is a local object, so the global pointer has to be cleared before it goes out of
    // scope.
    Mosk::MoskInterface::mHostTelemetry = nullptr;
}

}  // namespace
