// Projectiles: hits behind the aim point, the dud, which collisions count,
// the targeting messages and the road-following form without a target.
#include <gtest/gtest.h>

#include <memory>

#include "events/Dudaza.h"
#include "events/EventSys.h"
#include "events/messages/Messages.h"
#include "physics/Projectile.h"
#include "render/EmitterSystem.h"
#include "core/hash/bStringHash.h"
#include "render/eModel.h"
#include "support/LoadedSolids.h"
#include "support/PickupSounds.h"
#include "support/PhysicsCars.h"
#include "support/RigidBodySetup.h"

namespace {

using PhysicsCars::Value;
using RigidBodyScene::Owner;

// Three steps of this length make the 0.05 s used for the launching and active times below.
constexpr float kDt = 1.0f / 60.0f;

// The handlers are plain functions with nowhere to keep state, so they count in globals that SetUp
// zeroes for each test.
int gTargeted = 0;
int gTargetLost = 0;
void OnTargeted(const MNotifyVehicleTargeted&) { ++gTargeted; }
void OnTargetLost(const MNotifyVehicleTargetLost&) { ++gTargetLost; }

class ProjectileTest : public ::testing::Test {
protected:
    // The sender drives along +z at 10 m/s and the target stands 50 m ahead at the same height, so
    // every expected position and speed can be read off the z axis.
    void SetUp() override
    {
        ASSERT_TRUE(mScene.Loaded());
        mSender = Car({0.0f, 3.0f, 0.0f}, {0.0f, 0.0f, 10.0f});
        mTarget = Car({0.0f, 3.0f, 50.0f}, {0.0f, 0.0f, 0.0f});
        gTargeted = gTargetLost = 0;
        mHandlers[0] = Dudaza::Handler::Create(&OnTargeted, EventSys::Hash32("Gameplay"), 0);
        mHandlers[1] = Dudaza::Handler::Create(&OnTargetLost, EventSys::Hash32("Gameplay"), 0);
    }
    // The order matters: queued messages go out while their handlers still exist, the projectiles
    // are killed and collected while the cars they were built with are alive, and the cars go
    // last. A body left over from any of these shows up in the final count.
    void TearDown() override
    {
        EventSys::Flush(0);
        for (Dudaza::HHANDLER h : mHandlers) Dudaza::Handler::Destroy(h);
        for (Projectile* p : mProjectiles) p->Kill();
        PhysicsObject::Garbage::_mCollector.Collect();
        mSender.reset();
        mTarget.reset();
        EXPECT_EQ(RigidBody::mCount, 0);
    }
    std::unique_ptr<Owner> Car(const UMath::Vector3& position, const UMath::Vector3& velocity)
    {
        auto car = std::make_unique<Owner>("smackable", "car", SIMABLE_VEHICLE);
        const UMath::Vector3 zero{0.0f, 0.0f, 0.0f}, moment{200.0f, 200.0f, 200.0f}, dim{1.0f, 0.5f, 2.0f};
        // The ninth argument is the root of the collision geometry. It is null here, so the cars
        // have a size but no bounds.
        const RBComplexParams params{position, velocity, zero, UMath::Matrix4::kIdentity, 1000.0f, moment, dim,
                                     true, nullptr, 0u};
        car->LoadBehavior(UCrc32(BEHAVIOR_MECHANIC_RIGIDBODY.GetHash32()), UCrc32("RigidBody"),
                          Sim::Param::Of(params));
        return car;
    }
    // P chooses the base or the road-following form, and the extra arguments go on to its
    // constructor: for RoadNavProjectile the wrong-way flag, then the dud flag. The projectile is
    // listed before it is launched, so TearDown kills it even if the test stops early.
    template <class P, class... Extra>
    P* Fire(const char* collection, ISimable* target, Extra... extra)
    {
        P* p = new (kMemCategory_Physics, "Projectile", 0) P(mSender.get(), &mModel, collection, target, extra...);
        mProjectiles.push_back(p);
        p->LaunchProjectile();
        return p;
    }
    // Calls the projectile's task by hand, so a test decides exactly how many steps of 1/60 s
    // pass.
    static void Step(Projectile* p) { p->OnTask(p->GetSimulateTask(), kDt); }

    RigidBodyScene::Setup mScene{[](VaultWriter::VaultBuilder& db) {
        db.AddCollection("smackable", "car");
        db.AddClass("projectile");
        VaultWriter::CollectionBuilder* r = db.AddCollection("projectile", "rocket");
        r->Set("MASS", 0, Value(10.0f));
        r->Set("LAUNCH_SPEED", 0, Value(100.0f));
        r->Set("CRUISE_SPEED", 0, Value(200.0f));
        r->Set("PROPULSION_GAIN", 0, Value(1.0f));
        // With no launching time the first step already takes a rocket from launching to launched.
        r->Set("LAUNCHING_TIME", 0, Value(0.0f));
        r->Set("ACTIVE_TIME", 0, Value(0.05f));
        r->Set("DESTROYING_TIME", 0, Value(0.02f));
        r->Set("TURN_RATE", 0, Value(1.0f));
        r->Set("SPAWN_OFFSET", 0, Value(3.0f));
        VaultWriter::CollectionBuilder* d = db.AddCollection("projectile", "slowstart");
        d->Set("MASS", 0, Value(10.0f));
        // Long enough that a projectile nobody steps stays in the launching state, which the
        // collision and message tests rely on.
        d->Set("LAUNCHING_TIME", 0, Value(0.05f));
        d->Set("ACTIVE_TIME", 0, Value(10.0f));
    }};
    // The projectile's solid: a box 2 m long and 0.5 m wide.
    LoadedSolidList mSolid{OneSolidList(MakeBoxSolid("PROJECTILE", 1.0f, 0.25f, 0.25f, ""))};
    // Members are built in declaration order, so the solid of this name is in place before the
    // model that refers to it.
    eModel mModel{bStringHash("PROJECTILE"), false};
    std::unique_ptr<Owner> mSender, mTarget;
    std::vector<Projectile*> mProjectiles;
    Dudaza::HHANDLER mHandlers[2] = {};
};

// Each case puts the projectile at a chosen offset from the aim and steps it once. The offsets
// bracket the hit distance: between 2 and 2.05 m for the base form, and between 2.449 m (4 + 1 + 1
// = 6, squared) and 2.5 m for the road form.
TEST_F(ProjectileTest, LaunchesAheadOfTheSenderAndHitsBehindTheAimWithoutACollision)
{
    // The aim is 1.5 m behind the target, at (0, 3, 48.5).
    struct Case {
        const char* what;
        bool roadForm;
        UMath::Vector3 offset;
        bool hits;
    } cases[] = {
        {"base form at 2 m", false, {2.0f, 0.0f, 0.0f}, true},
        {"base form at 2.05 m", false, {2.05f, 0.0f, 0.0f}, false},
        {"road form at sqrt 6 m", true, {2.0f, 1.0f, 1.0f}, true},
        {"road form at 2.5 m", true, {2.5f, 0.0f, 0.0f}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The cast gives both arms of the conditional the same pointer type.
        Projectile* p = c.roadForm ? static_cast<Projectile*>(Fire<RoadNavProjectile>("rocket", mTarget.get(), false, false))
                                   : Fire<Projectile>("rocket", mTarget.get());
        ASSERT_EQ(p->mProjectileState, Projectile::STATE_LAUNCHING);
        // The road form takes its distance from SPAWN_OFFSET in the record, the base form from the
        // tweak. The sender stands at z = 0, so the distance is the expected z itself.
        const float spawn = c.roadForm ? 3.0f : Tweak_ProjectileSpawnModifier;
        EXPECT_NEAR(p->GetRigidBody()->GetPosition().z, spawn, 1e-5f);
        EXPECT_NEAR(p->GetRigidBody()->GetLinearVelocity().z, 15.0f, 1e-4f);
        Step(p);
        ASSERT_EQ(p->mProjectileState, Projectile::STATE_LAUNCHED);
        // Moved straight to the spot instead of flown there; no collision is reported, so only the
        // distance test can end the flight.
        p->GetRigidBody()->SetPosition({c.offset.x, 3.0f + c.offset.y, 48.5f + c.offset.z});
        Step(p);
        EXPECT_EQ(p->mProjectileState == Projectile::STATE_DESTROYING, c.hits);
        EXPECT_EQ(p->mHitSimable, c.hits ? static_cast<ISimable*>(mTarget.get()) : nullptr);
        if (c.hits) {
            // A hit reports the aim point, not where the projectile was: the road form case sits
            // at z = 49.5 and still gives 48.5.
            EXPECT_EQ(p->GetPosition().z, 48.5f);
        }
    }
}

// The dud never flies. It goes from launching straight to destroying with its target as the thing
// hit, and it reports the target's own position, z = 50, not the aim at 48.5.
TEST_F(ProjectileTest, DudHitsItsTargetWhenTheLaunchingTimeEnds)
{
    RoadNavProjectile* dud = Fire<RoadNavProjectile>("slowstart", mTarget.get(), false, true);
    int steps = 0;
    // The cap of ten steps ends the loop if the state never changes, so a failure shows in the
    // checks and not as a hang.
    while (dud->mProjectileState == Projectile::STATE_LAUNCHING && steps < 10) {
        Step(dud);
        ++steps;
    }
    // 0.05 s of launching: three or four steps of 1/60 s, as the rounding falls.
    EXPECT_GE(steps, 3);
    EXPECT_LE(steps, 4);
    EXPECT_EQ(dud->mProjectileState, Projectile::STATE_DESTROYING);
    EXPECT_EQ(dud->mHitSimable, static_cast<ISimable*>(mTarget.get()));
    EXPECT_EQ(dud->GetPosition().z, 50.0f);

    // Destroying plays out, then it is destroyed.
    Step(dud);
    // Only the state after both steps is checked, so either of them may be the one that finishes
    // it.
    Step(dud);
    EXPECT_EQ(dud->mProjectileState, Projectile::STATE_DESTROYED);
}

// Hits on the sender and the ground are ignored, while any other object counts, even one that is
// not the target and even during launching. The ignored hits come first because the counting one
// ends the launching state.
TEST_F(ProjectileTest, WhichCollisionsCount)
{
    PickupSounds sounds;
    Projectile* p = Fire<Projectile>("slowstart", mTarget.get());
    Owner bystander("smackable", "car", SIMABLE_VEHICLE);
    // The projectile is always objA and the thing it met objB, given as an instance handle.
    const auto hit = [p](Sim::Collision::Info::CollisionType type, HSIMABLE other) {
        Sim::Collision::Info info;
        info.type = type;
        info.objA = p->GetInstanceHandle();
        info.objB = other;
        info.position = {7.0f, 8.0f, 9.0f};
        p->OnCollision(info);
    };
    hit(Sim::Collision::Info::OBJECT, mSender->GetInstanceHandle());
    EXPECT_EQ(p->mProjectileState, Projectile::STATE_LAUNCHING);
    hit(Sim::Collision::Info::GROUND, nullptr);
    EXPECT_EQ(p->mProjectileState, Projectile::STATE_LAUNCHING);
    hit(Sim::Collision::Info::OBJECT, bystander.GetInstanceHandle());
    EXPECT_EQ(p->mProjectileState, Projectile::STATE_DESTROYING);
    EXPECT_EQ(p->mHitSimable, static_cast<ISimable*>(&bystander));
    // An object hit takes its position from the contact, unlike the proximity hit, which takes the
    // aim.
    EXPECT_EQ(p->GetPosition().x, 7.0f);

    // A world hit plays the impact sound; a ground hit is never one.
    Projectile* q = Fire<Projectile>("rocket", mTarget.get());
    // Stepped once so that the ground and the wall are met in the launched state, where the first
    // projectile was still launching.
    Step(q);
    ASSERT_EQ(q->mProjectileState, Projectile::STATE_LAUNCHED);
    Sim::Collision::Info ground;
    ground.type = Sim::Collision::Info::GROUND;
    ground.objA = q->GetInstanceHandle();
    q->OnCollision(ground);
    EXPECT_EQ(q->mProjectileState, Projectile::STATE_LAUNCHED);
    // Cleared just before the wall hit, so a key found afterwards can only come from that hit.
    sounds.Clear();
    Sim::Collision::Info wall;
    wall.type = Sim::Collision::Info::WORLD;
    wall.objA = q->GetInstanceHandle();
    q->OnCollision(wall);
    EXPECT_EQ(q->mProjectileState, Projectile::STATE_DESTROYING);
    EXPECT_NE(sounds.LastKey(), 0u);
    EXPECT_EQ(q->mHitSimable, nullptr);
}

// Messages are queued, so the counters move only at a flush. Launching at a target posts one
// message, and giving the target up posts the other.
TEST_F(ProjectileTest, TargetingMessages)
{
    Projectile* p = Fire<Projectile>("slowstart", mTarget.get());
    EventSys::Flush(0);
    EXPECT_EQ(gTargeted, 1);
    EXPECT_EQ(gTargetLost, 0);
    p->DestroyProjectile();
    EventSys::Flush(0);
    EXPECT_EQ(gTargetLost, 1);

    Projectile* q = Fire<Projectile>("slowstart", mTarget.get());
    q->LoseTarget();
    EXPECT_EQ(q->GetTarget(), nullptr);
    // The target was already lost, so destroying must not report it again: the total is 2, not 3.
    q->DestroyProjectile();
    EventSys::Flush(0);
    EXPECT_EQ(gTargeted, 2);
    EXPECT_EQ(gTargetLost, 2);
}

TEST_F(ProjectileTest, RoadFormWithoutATargetCruisesAndTimesOut)
{
    RoadNavProjectile* p = Fire<RoadNavProjectile>("rocket", nullptr, false, false);
    Step(p);
    ASSERT_EQ(p->mProjectileState, Projectile::STATE_LAUNCHED);
    // Read after the launching step, so the comparison covers only time spent launched.
    const float before = p->GetActiveTime();
    int steps = 0;
    while (p->mProjectileState == Projectile::STATE_LAUNCHED && steps < 100) {
        Step(p);
        ++steps;
    }
    EXPECT_LT(p->GetActiveTime(), before);
    EXPECT_GE(steps, 3);  // 0.05 s of active time
    EXPECT_LE(steps, 4);
    EXPECT_EQ(p->mProjectileState, Projectile::STATE_DESTROYING);
    EXPECT_EQ(p->mHitSimable, nullptr);
}

TEST_F(ProjectileTest, WrongWayLaunchFlipsTheHeading)
{
    // The first flag turns the launch round: the heading is -z although the sender moves along +z,
    // and the 3 m spawn offset lands at z = -3.
    RoadNavProjectile* p = Fire<RoadNavProjectile>("rocket", mTarget.get(), true, false);
    EXPECT_NEAR(p->GetHeading().z, -1.0f, 1e-6f);
    EXPECT_NEAR(p->GetRigidBody()->GetPosition().z, -3.0f, 1e-5f);
    // Half the 2 m length of the solid, so the dimension holds half extents.
    EXPECT_EQ(p->GetDimension().x, 1.0f);
}

TEST_F(ProjectileTest, EffectsBelongToTheParticleSystem)
{
    auto* smoke = new (kMemCategory_ParticleSystem, "AcidEffect", 0) AcidEffect(nullptr, 0);
    auto* impact = new (kMemCategory_ParticleSystem, "AcidEffect", 0) AcidEffect(nullptr, 0);
    // Built without Fire, because the emitters have to be set before the launch. It is not in the
    // list TearDown kills, so the test kills and collects it itself.
    auto* p = new (kMemCategory_Physics, "Projectile", 0) Projectile(mSender.get(), &mModel, "rocket", mTarget.get());
    p->SetSmokeEmitter(smoke);
    p->SetOnImpactEmitter(impact);
    EXPECT_FALSE(smoke->IsEnabled());
    p->LaunchProjectile();
    EXPECT_TRUE(smoke->IsEnabled());
    p->DestroyProjectile();
    EXPECT_FALSE(smoke->IsEnabled());
    EXPECT_TRUE(impact->IsEnabled());
    p->Kill();
    PhysicsObject::Garbage::_mCollector.Collect();
    // The projectile is gone; its effects are still the particle system's to delete.
    EXPECT_EQ(smoke->mDeleteCallback, nullptr);
    EXPECT_FALSE(impact->IsEnabled());
    gEmitterSystem.KillEverything();

    // Effects the particle system deletes first are forgotten by the projectile.
    auto* q = new (kMemCategory_Physics, "Projectile", 0) Projectile(mSender.get(), &mModel, "rocket", mTarget.get());
    q->SetSmokeEmitter(new (kMemCategory_ParticleSystem, "AcidEffect", 0) AcidEffect(nullptr, 0));
    gEmitterSystem.KillEverything();
    // Launching switches the smoke on, as seen above, so a pointer still held to the deleted
    // effect would be used here.
    q->LaunchProjectile();
    q->Kill();
    PhysicsObject::Garbage::_mCollector.Collect();
}

}  // namespace
