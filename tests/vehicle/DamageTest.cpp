// Tests of vehicle damage: shock levels and their wearing off, destruction
// and repair, the damage option of racers, tyre punctures running down to a
// blow-out, and the totalling of drag cars by hard hits.
#include <gtest/gtest.h>

#include "RaceExtrasFixture.h"
#include "database/DALManager.h"
#include "gameplay/GArcadeStatus.h"
#include "sim/interfaces/IRigidBody.h"
#include "support/ScopedFEProfiles.h"

namespace {

using namespace RaceExtrasFixture;

// Metres per second in one mile per hour: 120 mph is about 53.6 m/s.
constexpr float kMph = 0.44703f;

class DamageTest : public RaceExtrasTest {
protected:
    // The options the data interfaces read.
    ScopedFEProfiles mProfiles;
    // One test changes the damage option, so the data manager is reset before the base fixture
    // takes down the rest.
    void TearDown() override
    {
        DALManager::Get().Reset();
        RaceExtrasTest::TearDown();
    }
    // Makes the car, leaves it in mCar for the test to use or delete, and returns its damage
    // behaviour as a T. The result is null when no car could be made, so callers assert on it
    // first. A further call overwrites mCar, which is why the loops below delete the car at the
    // end of each pass.
    template <typename T>
    T* MakeDamage(const char* name, DriverClass driver = DRIVER_HUMAN)
    {
        mCar = Make(name, driver);
        return mCar != nullptr ? Find<T>(*mCar, BEHAVIOR_MECHANIC_DAMAGE) : nullptr;
    }
};

TEST_F(DamageTest, ShockRisesToTheStrongestLevelAndWearsOffOverShockTime)
{
    DamageVehicle* damage = MakeDamage<DamageVehicle>("x_plain");
    ASSERT_NE(damage, nullptr);
    damage->SetInShock(0.2f);
    EXPECT_EQ(damage->InShock(), 0.0f) << "a light knock is no shock";
    damage->SetInShock(0.8f);
    // A weaker knock doesn't lower the level: 0.5 after 0.8 leaves 0.8.
    damage->SetInShock(0.5f);
    EXPECT_FLOAT_EQ(damage->InShock(), 0.8f);
    // Levels above a full shock are cut to 1.
    damage->SetInShock(1.7f);
    EXPECT_FLOAT_EQ(damage->InShock(), 1.0f);
    // Two seconds a full shock: gone after 2 s, not before.
    Step(damage, 119, 1.0f / 60.0f);
    // 119 steps of 1/60 s are about 1.98 s, so a little under a hundredth of the shock is left.
    EXPECT_GT(damage->InShock(), 0.0f);
    Step(damage, 2, 1.0f / 60.0f);
    // 121 steps pass the two seconds, and the exact comparison shows that the level stops at 0
    // instead of going negative.
    EXPECT_EQ(damage->InShock(), 0.0f);
    // A force of half the full-shock acceleration on the 1400 kg car.
    damage->SetShockForce(1400.0f * 10.0f * 0.5f);
    // The force is 7000 N; divided by 1400 kg and the full-shock 10 m/s2 it gives 0.5.
    EXPECT_FLOAT_EQ(damage->InShock(), 0.5f);
    damage->Reset();
    EXPECT_EQ(damage->InShock(), 0.0f);
}

TEST_F(DamageTest, DestroyWrecksEveryZoneOnceAndRepairRestoresHealth)
{
    DamageVehicle* damage = MakeDamage<DamageVehicle>("x_plain");
    ASSERT_NE(damage, nullptr);
    EXPECT_FLOAT_EQ(damage->GetHealth(), 1.0f);
    damage->DamageLight(VehicleFX::LIGHT_BRAKELIGHTS, true);
    EXPECT_TRUE(damage->IsLightDamaged(VehicleFX::LIGHT_BRAKELIGHTS));
    EXPECT_FALSE(damage->IsLightDamaged(VehicleFX::LIGHT_REVERSE));
    // Empties the queue of events posted so far, so that the count below belongs to the two
    // Destroy calls.
    DrainEvents();
    damage->Destroy();
    // The second call must post nothing, as the car is already wrecked.
    damage->Destroy();
    EXPECT_EQ(Posted("EVehicleDestroyed"), 1);
    EXPECT_FLOAT_EQ(damage->GetHealth(), 0.0f);
    for (unsigned int zone = 0; zone < DamageZone::Info::kNumZones; ++zone)
        EXPECT_EQ(damage->GetZoneDamage().Get(zone), 6u) << zone;
    // Health is 0 by now, yet a plain DamageVehicle answers false here, so IsDestroyed can't be
    // used as a test for zero health.
    EXPECT_FALSE(damage->IsDestroyed());

    // Health, zones and lights all come back together. Value holds the zones as one number, so 0
    // means that no zone is damaged.
    damage->ResetDamage();
    EXPECT_FLOAT_EQ(damage->GetHealth(), 1.0f);
    EXPECT_EQ(damage->GetZoneDamage().Value, 0u);
    EXPECT_FALSE(damage->IsLightDamaged(VehicleFX::LIGHT_BRAKELIGHTS));
}

// A racer's looks follow the game's damage option; its health does not.
TEST_F(DamageTest, WithTheDamageOptionOffARacerShowsNoDamage)
{
    for (const bool on : {false, true}) {
        // Set before the car is made, so the option already holds for the whole life of that
        // racer.
        DALManager::Get().SetInt(DamageDAL::kDamageOn, on ? 1 : 0);
        DamageRacer* damage = MakeDamage<DamageRacer>("x_racer");
        ASSERT_NE(damage, nullptr);
        damage->DamageLight(VehicleFX::LIGHT_BRAKELIGHTS, true);
        EXPECT_EQ(damage->IsLightDamaged(VehicleFX::LIGHT_BRAKELIGHTS), on);
        damage->Destroy();
        EXPECT_EQ(damage->GetZoneDamage().Get(3), on ? 6u : 0u);
        EXPECT_FLOAT_EQ(damage->GetHealth(), 0.0f);
        // The option is turned on after the wreck. In the first pass the zones must stay at 0,
        // because damage that went unrecorded isn't filled in later.
        DALManager::Get().SetInt(DamageDAL::kDamageOn, 1);
        EXPECT_EQ(damage->GetZoneDamage().Get(3), on ? 6u : 0u) << "zones are only written while damage shows";
        delete mCar;
    }
}

TEST_F(DamageTest, APuncturedTyreBlowsOnTheStepAfterItsTimeRunsOut)
{
    DamageRacer* damage = MakeDamage<DamageRacer>("x_racer");
    ASSERT_NE(damage, nullptr);
    DrainEvents();
    damage->Puncture(1);
    // A second puncture of the same tyre is ignored, and so is tyre 4, which lies past the last
    // index of 3. Three calls therefore post one event.
    damage->Puncture(1);
    damage->Puncture(4);
    EXPECT_EQ(Posted("ETirePunctured"), 1);
    EXPECT_EQ(damage->GetTireDamage(1), TIRE_DAMAGE_PUNCTURED);
    EXPECT_EQ(damage->GetTireDamage(4), TIRE_DAMAGE_NONE);
    Step(damage, 1, 0.1f);  // 0.05 s left
    EXPECT_EQ(damage->GetTireDamage(1), TIRE_DAMAGE_PUNCTURED);
    // This step is longer than the 0.05 s left, so the tyre is blown when it ends.
    Step(damage, 1, 0.1f);
    EXPECT_EQ(damage->GetTireDamage(1), TIRE_DAMAGE_BLOWN);
    EXPECT_EQ(damage->GetNumBlowouts(), 1u);
    EXPECT_EQ(Posted("ETireBlown"), 1);
    // A blown tyre can't go back to being punctured.
    damage->Puncture(1);
    EXPECT_EQ(damage->GetTireDamage(1), TIRE_DAMAGE_BLOWN);
    // One puncture was counted above and 0 is expected here without a drain in between, so Posted
    // must count afresh after an earlier reading.
    EXPECT_EQ(Posted("ETirePunctured"), 0);
    damage->ResetDamage();
    EXPECT_EQ(damage->GetNumBlowouts(), 0u);
    EXPECT_EQ(damage->GetTireDamage(1), TIRE_DAMAGE_NONE);
}

// Hits at speed total a drag car: traffic at 70 mph losing 10, anything else
// at 120 mph losing 60.
TEST_F(DamageTest, HardHitsTotalADragCarThatIsWreckedAfterTheCountdown)
{
    struct Case {
        bool traffic;
        float speedMph, lossMph;
        bool totalled;
    };
    // Speed and loss must both reach their limits. Against traffic, 75 mph losing 12 passes, a
    // loss of 8 is too small, and 65 mph is too slow even with 30 lost. Against the world, 110 mph
    // fails although all of it is lost.
    for (const Case& c : {Case{true, 75.0f, 12.0f, true}, Case{true, 75.0f, 8.0f, false},
                          Case{true, 65.0f, 30.0f, false}, Case{false, 110.0f, 110.0f, false},
                          Case{false, 130.0f, 70.0f, true}}) {
        DamageDragster* damage = MakeDamage<DamageDragster>("x_dragster");
        ASSERT_NE(damage, nullptr);
        PVehicle* other = c.traffic ? Make("x_plain", DRIVER_TRAFFIC) : nullptr;
        // The body carries the speed left after the hit and objAVel the speed before it; the loss
        // is their difference. In the first case 75 - 12 = 63 mph, about 28.2 m/s, is left.
        mCar->GetRigidBody()->SetLinearVelocity(UMath::Vector3{0.0f, 0.0f, (c.speedMph - c.lossMph) * kMph});
        Sim::Collision::Info hit;
        hit.type = c.traffic ? Sim::Collision::Info::OBJECT : Sim::Collision::Info::WORLD;
        hit.objA = mCar->GetInstanceHandle();
        hit.objB = other != nullptr ? other->GetInstanceHandle() : nullptr;
        hit.objAVel = UMath::Vector3{0.0f, 0.0f, c.speedMph * kMph};
        DrainEvents();
        damage->OnCollision(hit);
        EXPECT_EQ(damage->IsTotalled(), c.totalled) << c.speedMph << " " << c.lossMph;
        EXPECT_EQ(Posted("EVehicleTotalled"), c.totalled ? 1 : 0);
        GVehicleDamage& record = mCar->GetArcadeStatus().mVehicleDamage;
        EXPECT_EQ(record.GetHitpoints(), c.totalled ? 0.0f : 1.0f);
        // 29 steps make 2.9 s, still inside the countdown; the two steps after that bring it to
        // 3.1 s, when the wreck is due.
        Step(damage, 29, 0.1f);
        EXPECT_EQ(Posted("EVehicleDestroyed"), 0);
        Step(damage, 2, 0.1f);
        EXPECT_EQ(Posted("EVehicleDestroyed"), c.totalled ? 1 : 0);
        EXPECT_EQ(record.GetZoneDamage().Get(0), c.totalled ? 6u : 0u);
        // False in every case by now: the car was never totalled, or the wreck has ended that
        // state.
        EXPECT_FALSE(damage->IsTotalled());
        delete other;
        delete mCar;
    }
}

TEST_F(DamageTest, ADragCarIsNotTotalledWhileImmobileOrOnTheGround)
{
    DamageDragster* damage = MakeDamage<DamageDragster>("x_dragster");
    ASSERT_NE(damage, nullptr);
    Sim::Collision::Info hit;
    hit.objA = mCar->GetInstanceHandle();
    // At 200 mph the speed is well over the limit of 120, so the collision type and the immobile
    // flag decide the outcome.
    hit.objAVel = UMath::Vector3{0.0f, 0.0f, 200.0f * kMph};
    hit.type = Sim::Collision::Info::GROUND;
    damage->OnCollision(hit);
    EXPECT_FALSE(damage->IsTotalled());
    hit.type = Sim::Collision::Info::WORLD;
    hit.objAImmobile = 1;
    damage->OnCollision(hit);
    EXPECT_FALSE(damage->IsTotalled());
    // The same hit with the flag cleared does total the car, which shows that the flag caused the
    // refusal before it.
    hit.objAImmobile = 0;
    damage->OnCollision(hit);
    EXPECT_TRUE(damage->IsTotalled());
    damage->ResetDamage();
    EXPECT_FALSE(damage->IsTotalled());
}

}  // namespace
