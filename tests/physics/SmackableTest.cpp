// Knocked props: the ten full bodies and demotion, the drop-out timer,
// impact stimuli, falling out of the world, explosions and the re-armed
// scenery trigger.
#include <gtest/gtest.h>

#include "PhysicsStep.h"
#include "physics/Explosion.h"
#include "physics/RBSmackable.h"
#include "physics/SimpleRigidBody.h"
#include "physics/SmackableTrigger.h"
#include "sim/Sim.h"
#include "sim/interfaces/ICollisionBody.h"
#include "support/PhysicsCars.h"
#include "support/PropScene.h"
#include "support/RigidBodySetup.h"
#include "world/DamageZone.h"
#include "world/FlatGround.h"
#include "world/WTrigger.h"

namespace {

using PhysicsCars::Value;
using PropScene::PropModel;

using PhysicsStep::kDt;

// An explosion that only answers what a prop asks of it.
class FakeExplosion : public UCOM::Object, public IExplosion {
public:
    // The 1 matches the single interface, IExplosion, that this object carries and registers with
    // itself as owner.
    FakeExplosion(unsigned int targets, float speed) : UCOM::Object(1), IExplosion(this), mTargets(targets), mSpeed(speed) {}
    const UMath::Vector3& GetOrigin() const override { return UMath::Vector3::kZero; }
    float GetExpansionSpeed() const override { return mSpeed; }
    float GetMaximumRadius() const override { return 2.0f; }
    float GetRadius() const override { return 1.0f; }
    HCAUSE GetCausality() const override { return nullptr; }
    float GetCausalityTime() const override { return 0.0f; }
    bool HasDamage() const override { return true; }
    // Targets form a bit mask, so a test can join several kinds with |. This mask and the
    // expansion speed are the two answers a test chooses; the rest are fixed.
    unsigned int GetTargets() const override { return mTargets; }
    HMODEL GetSource() const override { return nullptr; }
    unsigned int mTargets;
    float mSpeed;
};

// Props and bodies are counted in globals that outlive a test, so the fixture checks at the end of
// each test that the counts are back at zero. A prop left behind is then reported by the test that
// made it.
class SmackableTest : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(mScene.Loaded()); }
    // Clear has to run before the counts are read, since props still alive are included in them.
    // EXPECT lets the remaining counts be reported when one is wrong.
    void TearDown() override
    {
        PropScene::Clear();
        EXPECT_EQ(Smackable_RigidCount, 0);
        EXPECT_EQ(RigidBody::mCount, 0);
        EXPECT_EQ(SimpleRigidBody::mCount, 0);
    }
    // The models share the one bounds tree in mBounds and hold a pointer into it, so mBounds must
    // stay alive as long as they do. A test that wants to look at the sequencer calls this itself
    // and keeps the pointer.
    PropModel* Model(const char* collection, const UMath::Vector3& position)
    {
        return new PropModel(nullptr, collection, mBounds.Root(), position);
    }
    // Passes on whatever Spawn returns, which is null for a refused prop, so tests assert on the
    // result before using it.
    Smackable* Prop(const char* collection, const UMath::Vector3& position, bool virgin = false)
    {
        return PropScene::Spawn(Model(collection, position), virgin);
    }

    // Each collection is the plain 50 kg prop with one trait changed, so a difference in behaviour
    // can be traced to that attribute.
    RigidBodyScene::Setup mScene{[](VaultWriter::VaultBuilder& db) {
        const auto prop = [&db](const char* name) {
            VaultWriter::CollectionBuilder* c = db.AddCollection("smackable", name);
            c->Set("MASS", 0, Value(50.0f));
            return c;
        };
        prop("prop");
        prop("simple")->Set("SimplePhysics", 0, Value(true));
        // DROPOUT holds a duration in slot 0 and a sinking speed in slot 1. This one has 2 s but
        // no speed, while "sinks" has 2 s at 0.5 m/s.
        VaultWriter::CollectionBuilder* drop = prop("dropout");
        drop->Set("DROPOUT", 0, Value(2.0f));
        drop->Set("DROPOUT", 1, Value(0.0f));
        VaultWriter::CollectionBuilder* sink = prop("sinks");
        sink->Set("DROPOUT", 0, Value(2.0f));
        sink->Set("DROPOUT", 1, Value(0.5f));
        prop("offworld")->Set("ALLOW_OFF_WORLD", 0, Value(true));
        prop("explodes")->Set("EXPLOSION_RESPONSE", 0, Value(0.5f));
        // Sets MASS a second time; the refusal test relies on this tiny value counting instead of
        // the 50 set by the helper.
        prop("weightless")->Set("MASS", 0, Value(0.0000005f));
    }};
    RigidBodyScene::Bounds mBounds = PropScene::BoxBounds({0.5f, 0.5f, 0.5f});
};

TEST_F(SmackableTest, TenFullBodiesAtMostANewOneDemotesAnother)
{
    std::vector<Smackable*> props;
    // Props stand 5 m apart, at x = 0 to 45, so the 0.5 boxes do not touch.
    for (int i = 0; i < Smackable::kMaxRigidBodies; ++i) {
        props.push_back(Prop("prop", {static_cast<float>(i) * 5.0f, 3.0f, 0.0f}));
        ASSERT_NE(props.back(), nullptr);
    }
    // Written as a literal on purpose of the check: a different kMaxRigidBodies fails here.
    EXPECT_EQ(Smackable_RigidCount, 10);

    // A simple prop and a placed one take no full RBSmackable: nothing is demoted.
    ASSERT_NE(PropScene::Spawn(Model("simple", {0.0f, 3.0f, 20.0f})), nullptr);
    PropScene::PlaceableModel* placed = new PropScene::PlaceableModel("prop", mBounds.Root(), {5.0f, 3.0f, 20.0f});
    // A persistent prop is neither simple nor willing to become so, and it stays out of the count.
    // It therefore cannot be picked to make room for another.
    Smackable* persistent = PropScene::Spawn(placed);
    ASSERT_NE(persistent, nullptr);
    EXPECT_TRUE(persistent->IsPersistant());
    EXPECT_FALSE(persistent->IsSimple());
    EXPECT_FALSE(persistent->Simplify());
    EXPECT_EQ(Smackable_RigidCount, 10);
    for (Smackable* p : props) EXPECT_FALSE(p->IsSimple());

    // The eleventh full prop is made only by demoting the first one.
    Smackable* eleventh = Prop("prop", {0.0f, 3.0f, 40.0f});
    ASSERT_NE(eleventh, nullptr);
    // One leaves and one enters, so the count is still 10.
    EXPECT_EQ(Smackable_RigidCount, 10);
    EXPECT_TRUE(props[0]->IsSimple());
    EXPECT_FALSE(eleventh->IsSimple());
}

// Three separate causes give null: too little mass, no collision bounds, and a collection the
// vault does not have.
TEST_F(SmackableTest, WhatRefusesAProp)
{
    EXPECT_EQ(Prop("weightless", {0.0f, 3.0f, 0.0f}), nullptr);
    EXPECT_EQ(PropScene::Spawn(new PropModel(nullptr, "prop", nullptr, {0.0f, 3.0f, 0.0f})), nullptr);
    EXPECT_EQ(PropScene::Spawn(new PropModel(nullptr, "nosuchprop", mBounds.Root(), {0.0f, 3.0f, 0.0f})), nullptr);
    // Refused props must not create the manager. The check also needs the previous test to have
    // left no manager behind, as mInstance is static.
    EXPECT_EQ(Smackable::Manager::mInstance, nullptr);
    // The first prop brings the manager.
    ASSERT_NE(Prop("prop", {0.0f, 3.0f, 0.0f}), nullptr);
    EXPECT_NE(Smackable::Manager::mInstance, nullptr);
}

TEST_F(SmackableTest, DropTimerNeedsBothDurationAndSpeed)
{
    // A timer of 0 means the prop will not sink. "dropout" has 2 s but speed 0, so it gets 0;
    // "sinks" has both and gets 2; "prop" has no DROPOUT at all.
    struct Case {
        const char* collection;
        float timer;
    } cases[] = {{"dropout", 0.0f}, {"sinks", 2.0f}, {"prop", 0.0f}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.collection);
        Smackable* p = Prop(c.collection, {0.0f, 3.0f, 0.0f});
        ASSERT_NE(p, nullptr);
        EXPECT_EQ(p->GetDropOutTimerMax(), c.timer);
    }
}

TEST_F(SmackableTest, ImpactStimuliByClosingSpeedAndImpulse)
{
    PropModel* model = Model("prop", {0.0f, 3.0f, 0.0f});
    // Hashes of the event systems the model's sequences claim to have. The object part further
    // down swaps the list to show that a missing system gets no stimuli.
    model->mSequencer.systems = {EventSys::Hash32("WORLD_COLLISION").Value, EventSys::Hash32("GROUND_COLLISION").Value};
    Smackable* p = PropScene::Spawn(model);
    ASSERT_NE(p, nullptr);
    // Puts the prop on side A of the collision. The table below passes no impulse, so its levels
    // come from the closing speed alone.
    const auto hit = [p](Sim::Collision::Info::CollisionType type, float closing, float impulse) {
        Sim::Collision::Info info;
        info.type = type;
        info.objA = p->GetInstanceHandle();
        info.closingVel = {closing, 0.0f, 0.0f};
        info.impulseA = impulse;
        info.position = {1.0f, 2.0f, 3.0f};
        p->OnCollision(info);
    };
    // Levels add up: a harder hit sends its own stimulus and those of the weaker levels too. At 1
    // m/s that is one, at 5 m/s four, at 44.703 m/s seven.
    struct Case {
        const char* what;
        Sim::Collision::Info::CollisionType type;
        float closing;
        const char* system;
        int levels;
    } cases[] = {
        {"closing at 0.9: nothing", Sim::Collision::Info::WORLD, 0.9f, "WORLD_COLLISION", 0},
        {"world hit at 44.703 m/s: all seven levels", Sim::Collision::Info::WORLD, 44.703f, "WORLD_COLLISION", 7},
        {"world hit at 1 m/s: one level", Sim::Collision::Info::WORLD, 1.0f, "WORLD_COLLISION", 1},
        {"ground hit at 5 m/s: four levels", Sim::Collision::Info::GROUND, 5.0f, "GROUND_COLLISION", 4},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Cleared for each case so that CountFor sees one hit. After the loop the list still holds
        // the ground hit, whose first entry is level 0.
        model->mSequencer.stimuli.clear();
        hit(c.type, c.closing, 0.0f);
        EXPECT_EQ(model->mSequencer.CountFor(c.system), c.levels);
    }
    // The levels are the damage zones' impact stimuli in order.
    EXPECT_EQ(model->mSequencer.stimuli.front().stimulus, DamageZone::GetImpactStimulus(0));

    // Object hits: by impulse, for the other object's kinds only when the
    // sequences have those systems.
    model->mSequencer.systems = {EventSys::Hash32("OBJECT_COLLISION").Value};
    // The other side is a vehicle, which would call for VEHICLE_COLLISION as well, but the list
    // above leaves that system out.
    RigidBodyScene::Owner other("smackable", "prop", SIMABLE_VEHICLE);
    // Here the prop is objB, so its impulse and velocity must be read from the B fields. The
    // closing speed stays at 3 m/s, which leaves the impulse as the reason for different counts.
    const auto objectHit = [&](float impulse) {
        model->mSequencer.stimuli.clear();
        Sim::Collision::Info info;
        info.type = Sim::Collision::Info::OBJECT;
        info.objA = other.GetInstanceHandle();
        info.objB = p->GetInstanceHandle();
        info.closingVel = {0.0f, 3.0f, 0.0f};
        info.impulseB = impulse;
        info.objBVel = {0.0f, -3.0f, 0.0f};
        p->OnCollision(info);
    };
    objectHit(44.703f);
    EXPECT_EQ(model->mSequencer.CountFor("OBJECT_COLLISION"), 7);
    EXPECT_EQ(model->mSequencer.CountFor("VEHICLE_COLLISION"), 0);
    // The sign tells the fields apart: objBVel.y is -3 while closingVel.y is +3.
    EXPECT_EQ(p->GetLastImpactSpeed().y, -3.0f);
    // An object hit without impulse still gives the lowest level, unlike the world hit at 0.9 m/s,
    // which gives none.
    objectHit(0.0f);
    EXPECT_EQ(model->mSequencer.CountFor("OBJECT_COLLISION"), 1);

    // The sequences see the last collision's point.
    EventSys::DynamicData data;
    ASSERT_TRUE(p->GetDynamicData(nullptr, &data));
    // A w of 1 marks a position rather than a direction, so a matrix transform would apply its
    // translation.
    EXPECT_EQ(data.fPosition.w, 1.0f);
}

TEST_F(SmackableTest, RestingPropSinksAwayOrIsReleasedAfterItsGrace)
{
    Smackable* sinks = Prop("sinks", {0.0f, 3.0f, 0.0f});
    Smackable* plain = Prop("prop", {5.0f, 3.0f, 0.0f});
    ASSERT_NE(sinks, nullptr);
    ASSERT_NE(plain, nullptr);
    // A body that is no longer modelled has come to rest.
    for (Smackable* p : {sinks, plain}) dynamic_cast<ICollisionBody*>(p->GetRigidBody())->DisableModeling();
    // 0.125 s of grace: two steps of 0.1 s count it out, the third acts.
    for (int i = 0; i < 2; ++i)
        for (Smackable* p : {sinks, plain}) p->Manage(0.1f);
    // By now 0.2 s have passed, more than the grace, yet neither prop has acted: the expiry takes
    // effect on the following call.
    EXPECT_FALSE(plain->IsDying());
    EXPECT_FALSE(sinks->IsDroppingOut());
    for (Smackable* p : {sinks, plain}) p->Manage(0.1f);
    EXPECT_TRUE(plain->IsDying());
    // A released prop has let go of its model, so GetModel must be checked before use once IsDying
    // is true.
    EXPECT_EQ(plain->GetModel(), nullptr);

    // The other sinks at 0.5 m/s for its 2 s, then goes.
    EXPECT_TRUE(sinks->IsDroppingOut());
    EXPECT_FALSE(sinks->IsDying());
    // Three steps make 1.5 s, and 3 - 1.5 x 0.5 = 2.25 m. The fourth completes the 2 s at 3 - 2 x
    // 0.5 = 2 m, where the prop is released with its body still readable.
    for (int i = 0; i < 3; ++i) sinks->OnTaskSimulate(0.5f);
    EXPECT_FALSE(sinks->IsDying());
    EXPECT_FLOAT_EQ(sinks->GetRigidBody()->GetPosition().y, 2.25f);
    sinks->OnTaskSimulate(0.5f);
    EXPECT_TRUE(sinks->IsDying());
    EXPECT_FLOAT_EQ(sinks->GetRigidBody()->GetPosition().y, 2.0f);
}

TEST_F(SmackableTest, BelowTheGroundForASecondUnlessAllowed)
{
    FlatGround ground;
    Smackable* lost = Prop("prop", {0.0f, -5.0f, 0.0f});
    Smackable* allowed = Prop("offworld", {5.0f, -5.0f, 0.0f});
    Smackable* standing = Prop("prop", {10.0f, 1.0f, 0.0f});
    ASSERT_NE(lost, nullptr);
    ASSERT_NE(allowed, nullptr);
    ASSERT_NE(standing, nullptr);
    // The timer adds up the step times: 0.5 s is not enough, and 0.5 + 0.5 = 1 s exactly is.
    for (Smackable* p : {lost, allowed, standing}) p->Manage(0.5f);
    EXPECT_FALSE(lost->IsDying());
    EXPECT_EQ(lost->GetOffWorldTimer(), 0.5f);
    for (Smackable* p : {lost, allowed, standing}) p->Manage(0.5f);
    EXPECT_TRUE(lost->IsDying());
    EXPECT_EQ(lost->GetModel(), nullptr);
    EXPECT_FALSE(allowed->IsDying());
    EXPECT_FALSE(standing->IsDying());
    // Above the ground the timer does not run at all.
    EXPECT_EQ(standing->GetOffWorldTimer(), 0.0f);
}

TEST_F(SmackableTest, ExplosionPushesOnlyWhenItTargetsProps)
{
    PropModel* model = Model("explodes", {0.0f, 3.0f, 0.0f});
    Smackable* p = PropScene::Spawn(model);
    ASSERT_NE(p, nullptr);
    auto* body = dynamic_cast<ICollisionBody*>(p->GetRigidBody());
    ASSERT_NE(body, nullptr);
    const UMath::Vector3 normal{1.0f, 0.0f, 0.0f}, point{-0.5f, 3.0f, 0.0f};

    // An explosion aimed at other kinds must leave no trace: a false result, no force and no
    // stimulus.
    FakeExplosion vehiclesOnly(Explosion::kTargetVehicles | Explosion::kTargetPlayers, 20.0f);
    EXPECT_FALSE(p->OnExplosion(normal, point, kDt, &vehiclesOnly));
    EXPECT_EQ(body->GetForce().x, 0.0f);
    EXPECT_FALSE(model->mSequencer.Received("EXPLOSION"));

    // Target speed 0.5 x 20 m/s from rest: the force that reaches it in one step.
    FakeExplosion props(Explosion::kTargetSmackables, 20.0f);
    EXPECT_TRUE(p->OnExplosion(normal, point, kDt, &props));
    // 10 m/s for 50 kg is 500 N s, delivered within one kDt. The tolerance of 1 N allows for float
    // rounding in a large number.
    EXPECT_NEAR(body->GetForce().x, 10.0f * 50.0f / kDt, 1.0f);
    EXPECT_TRUE(model->mSequencer.Received("EXPLOSION"));
    EXPECT_TRUE(model->mSequencer.Received("EXPLOSION_DAMAGE"));

    // A prop without an explosion response never reacts.
    Smackable* plain = Prop("prop", {5.0f, 3.0f, 0.0f});
    // The same explosion was just accepted by the other prop, so the missing EXPLOSION_RESPONSE
    // decides.
    EXPECT_FALSE(plain->OnExplosion(normal, point, kDt, &props));
}

TEST_F(SmackableTest, DemotedPropCarriesItsMotionAndFallsByItsSpecsGravity)
{
    Smackable* p = Prop("prop", {0.0f, 3.0f, 0.0f});
    ASSERT_NE(p, nullptr);
    p->GetRigidBody()->SetLinearVelocity({1.0f, 2.0f, 3.0f});
    // Demotion gives the prop a different body, so the lines below ask for GetRigidBody again
    // instead of keeping a pointer from before. The full body also leaves the count, which frees a
    // place.
    ASSERT_TRUE(p->Simplify());
    EXPECT_TRUE(p->IsSimple());
    EXPECT_EQ(Smackable_RigidCount, 0);
    EXPECT_TRUE(p->GetRigidBody()->IsSimple());
    EXPECT_EQ(p->GetRigidBody()->GetLinearVelocity().z, 3.0f);
    EXPECT_EQ(p->GetRigidBody()->GetMass(), 50.0f);
    // A prop that is already simple has nothing left to demote, so the second call reports false.
    EXPECT_FALSE(p->Simplify());
}

TEST_F(SmackableTest, TriggerCarriesTheKnockLooseEvent)
{
    PropModel* model = Model("prop", {0.0f, 3.0f, 0.0f});
    UMath::Matrix4 m = UMath::Matrix4::kIdentity;
    m.v3 = {1.0f, 2.0f, 3.0f, 1.0f};
    // The model is never spawned as a prop here; the trigger carries its instance handle in the
    // event data.
    SmackableTrigger trigger(model, m, {0.5f, 0.5f, 0.5f}, 0);
    EXPECT_TRUE(trigger.GetTrigger()->IsEnabled(true));
    EXPECT_EQ(trigger.GetEventData().fEventID, EventSys::ConstHash32("ESpawnSmackable"));
    EXPECT_EQ(trigger.GetEventData().fModel, model->GetInstanceHandle());
    trigger.Disable();
    EXPECT_FALSE(trigger.GetTrigger()->IsEnabled(true));
    trigger.Enable();
    m.v3 = {4.0f, 5.0f, 6.0f, 1.0f};
    // Moves an existing trigger, with new dimensions as well as a new place, and the matrix read
    // back must show it.
    trigger.Move(m, {1.0f, 1.0f, 1.0f});
    UMath::Matrix4 back;
    trigger.GetObjectMatrix(back);
    EXPECT_EQ(back.v3.x, 4.0f);
    EXPECT_NEAR(back.v0.x, 1.0f, 1e-6f);
}

}  // namespace
