// Tests of the spike strip's test of a touching car: wheels on the ground
// over the strip are punctured, wheels in the air or already damaged are
// not, cars without tyre damage pass unharmed, and the wheel boxes sweep
// over the step's travel; an idle strip becomes a trigger again.
#include <gtest/gtest.h>

#include "RaceExtrasFixture.h"
#include "physics/Smackable.h"
#include "physics/dynamics/DynamicsGeometry.h"
#include "sim/SimCollisionMap.h"
#include "sim/interfaces/ISimpleBody.h"
#include "sim/interfaces/ITriggerableModel.h"
#include "support/PhysicsCars.h"
#include "support/PropScene.h"
#include "support/RigidBodySetup.h"
#include "sim/interfaces/IRigidBody.h"
#include "vehicle/SpikeStrip.h"

namespace {

using namespace RaceExtrasFixture;

class SpikeStripTest : public RaceExtrasTest {
protected:
    // A strip carried by a car of its own (one without a body of the strip's kind).
    SpikeStrip* MakeStrip()
    {
        mStripCar = Make("x_plain", DRIVER_TRAFFIC);
        if (mStripCar == nullptr) return nullptr;
        const UCrc32 mechanic(BEHAVIOR_MECHANIC_EFFECTS.GetHash32());
        mStripCar->SetBehaviorOverride(mechanic, UCrc32("SpikeStrip"));
        mStripCar->CommitBehaviorOverrides();
        return dynamic_cast<SpikeStrip*>(mStripCar->FindBehavior(mechanic));
    }
    // The strip's box: 2 m across the road, 0.6 m along it, centred at z on the road.
    static Dynamics::Collision::Geometry StripAt(float z)
    {
        Dynamics::Collision::Geometry strip;
        strip.Set(UMath::Matrix4::kIdentity, UMath::Vector3{0.0f, 0.0f, z}, UMath::Vector3{1.0f, 0.05f, 0.3f},
                  Dynamics::Collision::Geometry::BOX, UMath::Vector3{0.0f, 0.0f, 0.0f});
        return strip;
    }
    PVehicle* mStripCar = nullptr;
};

TEST_F(SpikeStripTest, WheelsOnTheGroundOverTheStripArePuncturedOnce)
{
    SpikeStrip* strip = MakeStrip();
    ASSERT_NE(strip, nullptr);
    mCar = Make("x_racer");
    ASSERT_NE(mCar, nullptr);
    DamageRacer* tyres = Find<DamageRacer>(*mCar, BEHAVIOR_MECHANIC_DAMAGE);
    TestSuspension* wheels = SuspensionOf(*mCar);
    ASSERT_NE(tyres, nullptr);
    ASSERT_NE(wheels, nullptr);
    wheels->mOnGround = 2;  // wheels 2 and 3 in the air
    tyres->Puncture(1);
    DrainEvents();
    strip->OnCollide(StripAt(0.0f), mCar->GetRigidBody(), 1.0f / 60.0f);
    EXPECT_EQ(Posted("ETirePunctured"), 1);
    EXPECT_EQ(tyres->GetTireDamage(0), TIRE_DAMAGE_PUNCTURED);
    EXPECT_EQ(tyres->GetTireDamage(1), TIRE_DAMAGE_PUNCTURED);
    EXPECT_EQ(tyres->GetTireDamage(2), TIRE_DAMAGE_NONE);
    EXPECT_EQ(tyres->GetTireDamage(3), TIRE_DAMAGE_NONE);
    // The strip lies away from every wheel.
    wheels->mOnGround = 4;
    strip->OnCollide(StripAt(5.0f), mCar->GetRigidBody(), 1.0f / 60.0f);
    EXPECT_EQ(tyres->GetTireDamage(2), TIRE_DAMAGE_NONE);
}

TEST_F(SpikeStripTest, ACarWithoutTyreDamagePassesUnharmed)
{
    SpikeStrip* strip = MakeStrip();
    ASSERT_NE(strip, nullptr);
    mCar = Make("x_plain");
    ASSERT_NE(mCar, nullptr);
    DrainEvents();
    strip->OnCollide(StripAt(0.0f), mCar->GetRigidBody(), 1.0f / 60.0f);
    EXPECT_EQ(Posted("ETirePunctured"), 0);
}

// The wheels passed over a strip 2 m behind them during a step at 40 m/s:
// swept over the step's 4 m they are punctured; standing still they are not.
TEST_F(SpikeStripTest, WheelBoxesSweepOverTheStepsTravel)
{
    for (const float speed : {40.0f, 0.0f}) {
        SpikeStrip* strip = MakeStrip();
        ASSERT_NE(strip, nullptr);
        mCar = Make("x_racer");
        ASSERT_NE(mCar, nullptr);
        mCar->GetRigidBody()->SetLinearVelocity(UMath::Vector3{0.0f, 0.0f, speed});
        DamageRacer* tyres = Find<DamageRacer>(*mCar, BEHAVIOR_MECHANIC_DAMAGE);
        ASSERT_NE(tyres, nullptr);
        strip->OnCollide(StripAt(-2.0f), mCar->GetRigidBody(), 0.1f);
        EXPECT_EQ(tyres->GetTireDamage(0), speed > 0.0f ? TIRE_DAMAGE_PUNCTURED : TIRE_DAMAGE_NONE) << speed;
        delete mCar;
        delete mStripCar;
    }
}

}  // namespace

namespace {

using PhysicsCars::Value;

// Bits of the collision map from here on are light bodies.
constexpr int kFullBodies = 64;

// A prop model that can wait in the world as a trigger.
class StripModel : public PropScene::PropModel, public ITriggerableModel {
public:
    StripModel(const CollisionGeometry::Bounds* geometry, const UMath::Vector3& position)
        : PropScene::PropModel(nullptr, "strip", geometry, position, UCrc32("strip"), 1), ITriggerableModel(this)
    {
    }
    void PlaceTrigger(const UMath::Matrix4& transform, bool enable) override
    {
        ++mTriggers;
        mTriggerAt = transform;
        mEnabled = enable;
    }
    int mTriggers = 0;
    UMath::Matrix4 mTriggerAt{};
    bool mEnabled = false;
};

// A strip whose light body touched bodies this step: the walk of its
// collision map finds the car's full body and punctures the wheels over the
// strip; a light body it touched (its own here) is passed over unharmed, and
// the strip stays a body while anything touches it.
TEST_F(SpikeStripTest, TheStepPuncturesTheCarsTheStripsBodyTouched)
{
    mCar = Make("x_racer");
    ASSERT_NE(mCar, nullptr);
    DamageRacer* tyres = Find<DamageRacer>(*mCar, BEHAVIOR_MECHANIC_DAMAGE);
    ASSERT_NE(tyres, nullptr);
    RigidBodyScene::Bounds bounds = PropScene::BoxBounds({1.0f, 0.05f, 0.3f});
    StripModel* model = new StripModel(bounds.Root(), {0.0f, 0.0f, 0.0f});
    Smackable* prop = PropScene::Spawn(model, false, true);
    ASSERT_NE(prop, nullptr);
    SpikeStrip* strip = dynamic_cast<SpikeStrip*>(prop->FindBehavior(UCrc32("SpikeStrip")));
    ISimable* simable = prop;
    ISimpleBody* body = UCOM::QueryInterface<ISimpleBody>(simable);
    ASSERT_NE(body, nullptr);
    ASSERT_NE(strip, nullptr);
    SimCollisionMap* map = body->GetCollisionMap();
    ASSERT_NE(map, nullptr);
    IRigidBody* own = UCOM::QueryInterface<IRigidBody>(simable);
    ASSERT_NE(own, nullptr);
    struct Case {
        int bit;
        eTireDamage damage;
    } cases[] = {{kFullBodies + own->GetIndex(), TIRE_DAMAGE_NONE}, {mCar->GetRigidBody()->GetIndex(), TIRE_DAMAGE_PUNCTURED}};
    for (const Case& c : cases) {
        map->Clear();
        map->fBitMap[c.bit / 64] |= uint64_t{1} << (c.bit % 64);
        strip->OnTaskSimulate(1.0f / 60.0f);
        EXPECT_EQ(tyres->GetTireDamage(0), c.damage) << "bit " << c.bit;
        EXPECT_EQ(tyres->GetTireDamage(1), c.damage) << "bit " << c.bit;
    }
    EXPECT_EQ(model->mTriggers, 0);
    EXPECT_FALSE(prop->IsDying());
    map->Clear();
    PropScene::Clear();
}

class SpikeStripPropTest : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(mScene.Loaded()); }
    void TearDown() override { PropScene::Clear(); }

    RigidBodyScene::Setup mScene{[](VaultWriter::VaultBuilder& db) {
        VaultWriter::CollectionBuilder* strip = db.AddCollection("smackable", "strip");
        strip->Set("MASS", 0, Value(5.0f));
        strip->Set("SimplePhysics", 0, Value(true));
        strip->SetStringKey("BEHAVIORS", "SpikeStrip", 0);
    }};
    RigidBodyScene::Bounds mBounds = PropScene::BoxBounds({1.0f, 0.05f, 0.3f});
};

// A strip that lands with nothing touching it becomes a trigger at its place
// on its next step, and its simulated object goes.
TEST_F(SpikeStripPropTest, AnIdleStripRevertsToATrigger)
{
    StripModel* model = new StripModel(mBounds.Root(), {3.0f, 0.1f, 4.0f});
    Smackable* prop = PropScene::Spawn(model, false, true);
    ASSERT_NE(prop, nullptr);
    SpikeStrip* strip = dynamic_cast<SpikeStrip*>(prop->FindBehavior(UCrc32("SpikeStrip")));
    ASSERT_NE(strip, nullptr);
    strip->OnTaskSimulate(1.0f / 60.0f);
    EXPECT_EQ(model->mTriggers, 1);
    EXPECT_TRUE(model->mEnabled);
    EXPECT_FLOAT_EQ(model->mTriggerAt.v3.x, 3.0f);
    EXPECT_FLOAT_EQ(model->mTriggerAt.v3.z, 4.0f);
    EXPECT_TRUE(prop->IsDying()) << "the trigger stands in for it";
}

}  // namespace
