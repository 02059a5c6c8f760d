// Vehicle rigid bodies: invulnerability after a reset, world tests of slow
// traffic, the player's anti-roll rules against cars and walls, reactions by
// driver class, trigger flags, ghosts, trailers, wheels as ground contact and
// staging on the start line.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <memory>
#include <vector>

#include "PhysicsStep.h"
#include "main/ChunkLoaders.h"
#include "physics/BoundsPack.h"
#include "physics/CollisionGeometry.h"
#include "physics/RBVehicle.h"
#include "physics/dynamics/DynamicsMoment.h"
#include "physics/dynamics/DynamicsVector.h"
#include "sim/SimInternal.h"
#include "support/CarBoxBounds.h"
#include "support/CarOwner.h"
#include "support/PhysicsCars.h"
#include "support/RigidBodySetup.h"

namespace {

using PhysicsStep::kDt;
using Dynamics::Collision::Moment;
using Dynamics::Collision::Plane;
using PhysicsCars::Value;

using RigidBodyScene::Reaction;

class RBVehicleTest : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(mScene.Loaded()); }
    // Bodies go before the owners they were built with. The simulation clock is global and one
    // test advances it, so it is put back to zero for the next.
    void TearDown() override
    {
        for (Behavior* b : mBodies) Behavior::Destroy(b);
        mBodies.clear();
        mOwners.clear();
        Sim::Internal::mTime = 0.0f;
        EXPECT_EQ(RigidBody::mCount, 0);
    }
    // Each owner is allocated on its own, so the returned pointer stays good while the list grows.
    CarOwner* Owner(DriverClass driver, bool player = false)
    {
        mOwners.push_back(std::make_unique<CarOwner>("car", driver, player));
        return mOwners.back().get();
    }
    // A 1000 kg car body (a 1 m box) of the named class, owned by owner.
    template <class Body = RBVehicle>
    Body* Make(PhysicsObject* owner, const UMath::Vector3& pos = {0.0f, RigidBodyScene::kHeight, 0.0f},
               const char* name = "RBVehicle")
    {
        // The template argument decides the class; name only fills in the signature. The bodies
        // are listed for TearDown, and a failed construction is returned as null without being
        // listed.
        RigidBodyScene::Box box;
        box.pos = pos;
        const RBComplexParams params{box.pos, box.vel, box.angVel, box.mat, box.mass, box.moment, box.dim, true,
                                     nullptr, 0u};
        const Sim::Param p = Sim::Param::Of(params);
        const UCrc32 sig(name), mech("BEHAVIOR_MECHANIC_RIGIDBODY");
        Behavior* b = Body::Construct(BehaviorParams(p, owner, sig, mech));
        if (b != nullptr) mBodies.push_back(b);
        return static_cast<Body*>(b);
    }
    // A contact on the body's front face, its normal pointing back at the body.
    static Plane FrontContact(const RigidBody& body)
    {
        Plane plane;
        // The box is 1 m on a side, so z + 0.5 is its front face. The contact lies 0.3 m above the
        // centre, a height the anti-roll checks build on.
        plane.point = UMath::Vector3{body.GetPosition().x, body.GetPosition().y + 0.3f, body.GetPosition().z + 0.5f};
        plane.normal = UMath::Vector3{0.0f, 0.0f, -1.0f};
        return plane;
    }

    RigidBodyScene::Setup mScene{[](VaultWriter::VaultBuilder& db) {
        db.AddClass("collisionreactions");
        db.AddCollection("pvehicle", "car");
        db.AddCollection("smackable", "cone");
        db.AddCollection("smackable", "mailbox")->Set("NO_VEHICLE_RESPONSE", 0, Value(true));
        VaultWriter::CollectionBuilder* car = db.AddCollection("rigidbodyspecs", "car");
        // The four numbers are the elasticity bonus, the y and z of the centre of gravity and the
        // mass scale, as the checks below read them back.
        car->Set("TRAFFIC_REACTION_FRONT_HEADON", 0, Value(Reaction(0.5f, 0.2f, 0.3f, 2.0f)));
        car->Set("TRAFFIC_REACTION_REAR_GLANCE", 0, Value(Reaction(0.1f, 0.0f, 0.0f, 0.0f)));
        car->Set("ELASTICITY", 0, Value(UMath::Vector3{0.4f, 0.4f, 0.4f}));
        db.AddCollection("collisionreactions", "nudge")
            ->Set("FRONT_HEADON", 0, Value(Reaction(0.25f, -0.1f, 0.05f, 0.5f)));
    }};
    std::vector<Behavior*> mBodies;
    std::vector<std::unique_ptr<CarOwner>> mOwners;
};

// Goes through the owner's behaviour loading by name, where the other tests call Construct
// directly. The owners hold these bodies, so they are not put in mBodies.
TEST_F(RBVehicleTest, FactoryMakesEveryVariantByName)
{
    const char* names[] = {"RBVehicle", "RBCop", "RBGhost", "RBTrailer"};
    for (int i = 0; i < 4; ++i) {
        CarOwner* owner = Owner(DRIVER_RACER);
        RigidBodyScene::Box box;
        // Spaced 10 m apart so that the 1 m boxes never overlap.
        box.pos.x = 10.0f * static_cast<float>(i);
        const RBComplexParams params{box.pos, box.vel, box.angVel, box.mat, box.mass, box.moment, box.dim, true,
                                     nullptr, 0u};
        Behavior* b = owner->LoadBehavior(UCrc32("BEHAVIOR_MECHANIC_RIGIDBODY"), UCrc32(names[i]),
                                          Sim::Param::Of(params));
        ASSERT_NE(b, nullptr) << names[i];
        const IRBVehicle* body = nullptr;
        EXPECT_TRUE(static_cast<RBVehicle*>(b)->IRigidBody::QueryInterface(&body)) << names[i];
        EXPECT_EQ(static_cast<RBVehicle*>(b)->GetVehicle(), static_cast<IVehicle*>(owner)) << names[i];
    }
    EXPECT_EQ(RigidBody::mCount, 4);
    // Loading a null signature leaves the owner without a rigid body.
    for (auto& owner : mOwners) owner->LoadBehavior(UCrc32("BEHAVIOR_MECHANIC_RIGIDBODY"), UCrc32::kNull, Sim::Param());
}

// The body keeps the collection its bounds came from; without bounds, none.
TEST_F(RBVehicleTest, TheBodyKeepsTheCollectionOfItsBounds)
{
    const std::vector<unsigned char> bytes = CarBoxBounds();
    struct alignas(16) Line {
        unsigned char b[16];
    };
    // Rounded up to whole 16-byte lines, so the copy starts on a 16-byte boundary and its last
    // partial line still fits: 33 bytes would take three lines.
    std::vector<Line> lines((bytes.size() + 15) / 16);
    std::memcpy(lines.data(), bytes.data(), bytes.size());
    bChunk* chunk = reinterpret_cast<bChunk*>(lines.data());
    ASSERT_TRUE(CallChunkLoader(chunk));
    const CollisionGeometry::Collection* carbox = CollisionGeometry::Lookup(UCrc32("carbox"));
    ASSERT_NE(carbox, nullptr);

    RigidBodyScene::Box box;
    const RBComplexParams params{box.pos, box.vel, box.angVel, box.mat, box.mass, box.moment, box.dim, true,
                                 carbox->GetRoot(), 0u};
    const UCrc32 sig("RBVehicle"), mech("BEHAVIOR_MECHANIC_RIGIDBODY");
    Behavior* bounded = RBVehicle::Construct(BehaviorParams(Sim::Param::Of(params), Owner(DRIVER_RACER), sig, mech));
    ASSERT_NE(bounded, nullptr);
    mBodies.push_back(bounded);
    EXPECT_EQ(static_cast<RBVehicle*>(bounded)->GetGeoms(), carbox);
    EXPECT_EQ(Make(Owner(DRIVER_RACER), {10.0f, RigidBodyScene::kHeight, 0.0f})->GetGeoms(), nullptr);
    // The bounded body points into the loaded chunk, so the bodies must go before it is unloaded;
    // TearDown would be too late. The cleared list keeps TearDown from destroying them twice.
    for (Behavior* b : mBodies) Behavior::Destroy(b);
    mBodies.clear();
    CallChunkUnloader(chunk);
}

TEST_F(RBVehicleTest, ResetCarStaysInvulnerableWhileItOverlapsAndOnlyLosesItOnceClear)
{
    RBVehicle* reset = Make(Owner(DRIVER_HUMAN, true));
    // At 0.6 m the two 1 m boxes overlap by 0.4 m.
    RBVehicle* parked = Make(Owner(DRIVER_TRAFFIC), {0.6f, RigidBodyScene::kHeight, 0.0f});
    reset->SetInvulnerability(INVULNERABLE_FROM_RESET, 0.5f);
    // Both cars are put back in place each step, so only the overlap flag decides whether they
    // touch. The clock moves before the bodies update, and the car's own task runs last, after the
    // step's contacts are known.
    auto step = [&](bool overlap) {
        Sim::Internal::mTime += kDt;
        parked->SetPosition({overlap ? 0.6f : 20.0f, RigidBodyScene::kHeight, 0.0f});
        reset->SetPosition({0.0f, RigidBodyScene::kHeight, 0.0f});
        RigidBody::Update(kDt);
        reset->OnTaskSimulate(kDt);
    };
    // Three seconds in the parked car: the contact is never resolved.
    for (int i = 0; i < 180; ++i) step(true);
    // Six times the half second asked for, so the overlap must be holding the timer.
    EXPECT_EQ(reset->GetInvulnerability(), INVULNERABLE_FROM_RESET);
    EXPECT_FALSE(parked->HasHadObjectCollision());
    EXPECT_EQ(parked->GetLinearVelocity().x, 0.0f);
    // Clear: the timer waits a second, then runs its half second.
    for (int i = 0; i < 84; ++i) step(false);
    // 84 clear steps are 1.4 s, just short of the 1.5 s needed.
    EXPECT_EQ(reset->GetInvulnerability(), INVULNERABLE_FROM_RESET);
    // Up to 114 clear steps, or 1.9 s, well past the 1.5 s.
    for (int i = 0; i < 30; ++i) step(false);
    EXPECT_EQ(reset->GetInvulnerability(), INVULNERABLE_NONE);
    EXPECT_EQ(reset->GetInvulnerableTimer(), 0.0f);
    // Vulnerable again, the next overlap is resolved.
    step(true);
    EXPECT_TRUE(parked->HasHadObjectCollision());
}

// How often traffic tests the world depends on its speed: every fourth pass at 1 m/s, every second
// at 10 and every pass at 20.
TEST_F(RBVehicleTest, SlowTrafficTestsTheWorldLessOftenAndAPlayerAlways)
{
    struct Case {
        float speed;
        const char* passes;  // which of eight passes test the world
    } cases[] = {{1.0f, "...x...x"}, {10.0f, ".x.x.x.x"}, {20.0f, "xxxxxxxx"}};
    for (const Case& c : cases) {
        RBVehicle* car = Make(Owner(DRIVER_TRAFFIC));
        std::string got;
        for (int i = 0; i < 8; ++i) {
            // Set again before each pass, so the speed is the same for all eight.
            car->SetLinearVelocity({0.0f, 0.0f, c.speed});
            car->UpdatePreCollision();
            got += car->CanCollideWithWorld() ? 'x' : '.';
        }
        EXPECT_EQ(got, c.passes) << c.speed;
        // Destroyed so that the next speed starts with a new car and its pattern begins at the
        // first pass.
        Behavior::Destroy(mBodies.back());
        mBodies.pop_back();
    }
    RBVehicle* player = Make(Owner(DRIVER_HUMAN, true));
    RBVehicle* racer = Make(Owner(DRIVER_RACER), {10.0f, RigidBodyScene::kHeight, 0.0f});
    // Put to sleep directly. A sleeping racer skips the world, while the player's car still tests
    // it.
    for (RBVehicle* car : {player, racer}) car->GetState().mode = RigidBody::kSleeping;
    EXPECT_TRUE(player->CanCollideWithWorld());
    EXPECT_FALSE(racer->CanCollideWithWorld());
}

// On its wheels, the player's car has its collision centre of gravity moved so that a hit does not
// roll it. How depends on the other car: racers and police are treated by contact height, traffic
// and roadblock police by the traffic reaction record.
TEST_F(RBVehicleTest, PlayerCarContactsKeepItFromRolling)
{
    CarOwner* playerOwner = Owner(DRIVER_HUMAN, true);
    RBVehicle* player = Make(playerOwner);
    player->SetLinearVelocity({0.0f, 0.0f, 30.0f});
    struct Case {
        DriverClass other;
        int otherWheels;
        float cgY, elasticity, mass;
    } cases[] = {
        {DRIVER_RACER, 4, 0.3f - 0.125f, 0.4f, 1000.0f},         // below the contact point
        {DRIVER_COP, 4, 0.3f - 0.125f, 0.4f, 1000.0f},
        {DRIVER_TRAFFIC, 4, 0.2f, 0.9f, 2000.0f},                 // the traffic record
        {DRIVER_ROADBLOCKCOP, 4, 0.2f, 0.9f, 2000.0f},   // roadblock police
        {DRIVER_RACER, 2, 0.0f, 0.4f, 1000.0f},                   // the other is not on its wheels
    };
    int i = 0;
    for (const Case& c : cases) {
        CarOwner* otherOwner = Owner(c.other);
        otherOwner->mWheelsDown = c.otherWheels;
        RBVehicle* other = Make(otherOwner, {0.0f, RigidBodyScene::kHeight, 1.0f + 10.0f * static_cast<float>(++i)});
        // The moment is a working copy of the car's mass, inertia and centre for one contact.
        // ModifyCollision changes that copy, so nothing is resolved here and each case starts from
        // the car's plain values.
        Moment m(static_cast<const Dynamics::IEntity&>(*player));
        // The traffic record adds 0.5 to this, giving 0.9, and its scale of 2 turns 1000 kg into
        // 2000.
        m.mElasticity = 0.4f;
        player->ModifyCollision(*other, FrontContact(*player), m);
        EXPECT_NEAR(m.mCG.y, c.cgY, 1e-5f) << c.other;
        EXPECT_FLOAT_EQ(m.mElasticity, c.elasticity) << c.other;
        EXPECT_FLOAT_EQ(m.mMass, c.mass) << c.other;
    }
    // In the air, the player's car takes no special handling.
    playerOwner->mWheelsDown = 1;
    Moment m(static_cast<const Dynamics::IEntity&>(*player));
    // mBodies[0] is the player and mBodies[1] the first racer, the same pair that moved the centre
    // to 0.175 when the player had its wheels down.
    player->ModifyCollision(*static_cast<RigidBody*>(mBodies[1]), FrontContact(*player), m);
    EXPECT_EQ(m.mCG.y, 0.0f);
}

// Reactions are kept per driver class of the other car, so the same contact is changed against a
// racer and left alone against a cop.
TEST_F(RBVehicleTest, OtherCarsTakeTheReactionsSetForTheOtherDriverClass)
{
    RBVehicle* traffic = Make(Owner(DRIVER_TRAFFIC));
    RBVehicle* racer = Make(Owner(DRIVER_RACER), {0.0f, RigidBodyScene::kHeight, 1.0f});
    RBVehicle* cop = Make(Owner(DRIVER_COP), {0.0f, RigidBodyScene::kHeight, 20.0f});
    EXPECT_FALSE(traffic->GetReactions(DRIVER_RACER).IsValid());
    traffic->SetReactions(DRIVER_RACER, Attrib::Gen::collisionreactions(Attrib::StringHash32("nudge"), 0));
    // Out of the range of driver classes: the call is ignored, and asking for it back gives an
    // invalid record.
    traffic->SetReactions(static_cast<DriverClass>(40), Attrib::Gen::collisionreactions(Attrib::StringHash32("nudge"), 0));
    ASSERT_TRUE(traffic->GetReactions(DRIVER_RACER).IsValid());
    EXPECT_FALSE(traffic->GetReactions(static_cast<DriverClass>(40)).IsValid());

    Moment m(static_cast<const Dynamics::IEntity&>(*traffic));
    m.mElasticity = 0.9f;
    traffic->ModifyCollision(*racer, FrontContact(*traffic), m);
    // 0.9 plus the bonus of 0.25 would be 1.15.
    EXPECT_FLOAT_EQ(m.mElasticity, 1.0f);  // clamped
    // The record's scale of 0.5 applied to 1000 kg.
    EXPECT_FLOAT_EQ(m.mMass, 500.0f);
    EXPECT_NEAR(m.mCG.y, -0.1f, 1e-6f);
    EXPECT_NEAR(m.mCG.z, 0.05f, 1e-6f);
    // No reactions set towards the police.
    Moment n(static_cast<const Dynamics::IEntity&>(*traffic));
    traffic->ModifyCollision(*cop, FrontContact(*traffic), n);
    EXPECT_EQ(n.mMass, 1000.0f);
    EXPECT_EQ(n.mCG.y, 0.0f);
}

// A collision mass replaces the body's own for contacts only, and the inertia is scaled by the
// same ratio, 4000 / 1000 = 4, so the car resists turning in proportion.
TEST_F(RBVehicleTest, CollisionMassAndCentreApplyToEveryMobileContact)
{
    RBVehicle* car = Make(Owner(DRIVER_RACER));
    RBVehicle* other = Make(Owner(DRIVER_RACER), {0.0f, RigidBodyScene::kHeight, 1.0f});
    car->SetCollisionMass(4000.0f);
    car->SetCollisionCOG({0.0f, -0.5f, 0.0f});
    Moment m(static_cast<const Dynamics::IEntity&>(*car));
    // Read before the call, which changes the moment in place.
    const float inertia = m.mInertiaP.x;
    car->ModifyCollision(*other, FrontContact(*car), m);
    EXPECT_FLOAT_EQ(m.mMass, 4000.0f);
    EXPECT_FLOAT_EQ(m.mInertiaP.x, 4.0f * inertia);
    EXPECT_FLOAT_EQ(m.mCG.y, -0.5f);

    // Animating, the car is held: no collision mass, but the centre still moves.
    car->SetAnimating(true);
    Moment held(static_cast<const Dynamics::IEntity&>(*car));
    car->ModifyCollision(*other, FrontContact(*car), held);
    EXPECT_TRUE(held.mImmobile);
    EXPECT_EQ(held.mBrakingForce, 0.0f);
    // The collision mass of 4000 is still set on the car but is not applied while it is held.
    EXPECT_FLOAT_EQ(held.mMass, 1000.0f);
    EXPECT_FLOAT_EQ(held.mCG.y, -0.5f);
}

// Hitting an object marked NO_VEHICLE_RESPONSE makes the car immobile for that contact, and an
// unmarked object does not. A trailer stays mobile even against the marked one.
TEST_F(RBVehicleTest, SmackableWithNoVehicleResponseHoldsTheCarAndATrailerIsNeverHeld)
{
    RigidBodyScene::Owner cone("smackable", "cone", SIMABLE_SMACKABLE);
    RigidBodyScene::Owner mailbox("smackable", "mailbox", SIMABLE_SMACKABLE);
    RBVehicle* car = Make(Owner(DRIVER_RACER));
    RigidBodyScene::Box box;
    box.pos = {5.0f, RigidBodyScene::kHeight, 0.0f};
    RigidBody* coneBody = box.Make(&cone);
    box.pos.x = 10.0f;
    RigidBody* mailboxBody = box.Make(&mailbox);
    Moment a(static_cast<const Dynamics::IEntity&>(*car));
    car->ModifyCollision(*coneBody, FrontContact(*car), a);
    EXPECT_FALSE(a.mImmobile);
    Moment b(static_cast<const Dynamics::IEntity&>(*car));
    car->ModifyCollision(*mailboxBody, FrontContact(*car), b);
    EXPECT_TRUE(b.mImmobile);

    RBTrailer* trailer = Make<RBTrailer>(Owner(DRIVER_NONE), {0.0f, RigidBodyScene::kHeight, 30.0f}, "RBTrailer");
    mailboxBody->AttachedToWorld(true, 0.0f);  // held in place
    Moment c(static_cast<const Dynamics::IEntity&>(*trailer));
    // Animating is what held the car in the test above; together with the marked, fixed mailbox it
    // still must not hold a trailer.
    trailer->SetAnimating(true);
    trailer->ModifyCollision(*mailboxBody, FrontContact(*trailer), c);
    EXPECT_FALSE(c.mImmobile);
    // These two bodies are not in mBodies, so they are destroyed here, before their owners go out
    // of scope at the end of the test.
    Behavior::Destroy(mailboxBody);
    Behavior::Destroy(coneBody);
}

// Driving straight into a wall, the player's car loses its bounce and gets a larger yaw inertia,
// so it stops without spinning. A racer's moment is left as it was.
TEST_F(RBVehicleTest, PlayerCarStraightIntoAWallStopsSquare)
{
    struct Case {
        bool player;
        float speed;
        // The yaw scale grows with speed up to a ceiling: 5 at 2.5 m/s, 9 at 5 m/s and still 9 at
        // 20 m/s.
        float yawScale;
    } cases[] = {{true, 5.0f, 9.0f}, {true, 20.0f, 9.0f}, {true, 2.5f, 5.0f}, {false, 20.0f, 1.0f}};
    for (const Case& c : cases) {
        RBVehicle* car = Make(Owner(c.player ? DRIVER_HUMAN : DRIVER_RACER, c.player));
        car->SetLinearVelocity({0.0f, 0.0f, c.speed});
        car->SetCenterOfGravity({0.0f, 0.5f, 0.0f});
        Moment m(static_cast<const Dynamics::IEntity&>(*car));
        m.mElasticity = 0.3f;
        const float yaw = m.mInertiaP.y;
        // The normal points along -z, directly against the car's motion, so this is a fully
        // head-on hit.
        Plane wall = FrontContact(*car);
        // The typed null picks the overload for world surfaces, not the one that takes another
        // body.
        car->ModifyCollision(static_cast<const Attrib::Collection*>(nullptr), wall, m);
        EXPECT_FLOAT_EQ(m.mInertiaP.y, c.yawScale * yaw) << c.speed;
        EXPECT_EQ(m.mElasticity, c.player ? 0.0f : 0.3f) << c.speed;
        EXPECT_FLOAT_EQ(m.mCG.y, c.player ? 0.1f : 0.0f) << c.speed;
        Behavior::Destroy(mBodies.back());
        mBodies.pop_back();
    }
}

// Every triggering car carries 0x40 and 0x20, plus 0x04 for the player or 0x08 for anyone else,
// and police add 0x20000. A cop therefore has 0x20068.
TEST_F(RBVehicleTest, TriggerFlagsMarkVehiclePlayerAndPolice)
{
    struct Case {
        DriverClass driver;
        bool player, triggering;
        unsigned int flags;
    } cases[] = {
        {DRIVER_HUMAN, true, true, 0x40u | 0x20u | 0x04u},
        {DRIVER_RACER, false, true, 0x40u | 0x20u | 0x08u},
        {DRIVER_COP, false, true, 0x40u | 0x20u | 0x08u | 0x20000u},
        {DRIVER_COP, false, false, 0u},
    };
    for (const Case& c : cases) {
        RBVehicle* car = Make(Owner(c.driver, c.player));
        // Switching triggering off clears the whole mask, the police bit included.
        if (!c.triggering) car->DisableTriggering();
        EXPECT_EQ(car->GetTriggerFlags(), c.flags) << c.driver;
        Behavior::Destroy(mBodies.back());
        mBodies.pop_back();
    }
}

// A ghost refuses object collisions outright and does not take on invulnerability. Ordinary cars
// are kept apart by their viewport flags, which must share a bit for two cars to collide.
TEST_F(RBVehicleTest, GhostsAndViewportFlagsKeepCarsApart)
{
    RBGhost* ghost = Make<RBGhost>(Owner(DRIVER_RACER), {0.0f, RigidBodyScene::kHeight, 0.0f}, "RBGhost");
    RBVehicle* a = Make(Owner(DRIVER_RACER), {10.0f, RigidBodyScene::kHeight, 0.0f});
    RBVehicle* b = Make(Owner(DRIVER_RACER), {20.0f, RigidBodyScene::kHeight, 0.0f});
    EXPECT_FALSE(ghost->CanCollideWithObjects());
    ghost->SetInvulnerability(INVULNERABLE_FROM_RESET, 5.0f);
    EXPECT_EQ(ghost->GetInvulnerability(), INVULNERABLE_NONE);
    EXPECT_TRUE(a->CanCollideWithObjects());

    EXPECT_TRUE(a->CanCollideWith(*b));
    a->EnableCarCollisionViewportFlags(1);
    b->EnableCarCollisionViewportFlags(2);
    // Flags 1 and 2 have no bit in common.
    EXPECT_FALSE(a->CanCollideWith(*b));
    EXPECT_TRUE(b->CanCollideWith(*b));
    b->EnableCarCollisionViewportFlags(1);
    // Now both cars hold bit 1.
    EXPECT_TRUE(a->CanCollideWith(*b));
    // Turning object collisions off on one car is enough, even though the flags still match.
    a->EnableObjectCollisions(false);
    EXPECT_FALSE(a->AreObjectCollisionsEnabled());
    EXPECT_FALSE(a->CanCollideWith(*b));
}

TEST_F(RBVehicleTest, WheelsOnTheGroundCountAsContactAndKeepTheCarAwake)
{
    CarOwner* trafficOwner = Owner(DRIVER_TRAFFIC);
    RBVehicle* traffic = Make(trafficOwner);
    RBVehicle* player = Make(Owner(DRIVER_HUMAN, true), {10.0f, RigidBodyScene::kHeight, 0.0f});
    // No contact has been solved yet; the count comes from the four wheels the owner reports down.
    EXPECT_EQ(traffic->GetNumContactPoints(), 4u);
    EXPECT_TRUE(traffic->IsInGroundContact());
    // All four down, the suspension carries a traffic car; not the player's.
    EXPECT_FALSE(traffic->CanCollideWithGround());
    EXPECT_TRUE(player->CanCollideWithGround());
    // On its wheels a car never falls asleep, however still.
    EXPECT_FALSE(traffic->ShouldSleep());
    trafficOwner->mWheelsDown = 3;
    // One wheel off the ground is enough for the body to test the ground itself again.
    EXPECT_TRUE(traffic->CanCollideWithGround());
    trafficOwner->mWheelsDown = 0;
    EXPECT_FALSE(traffic->IsInGroundContact());
    EXPECT_EQ(traffic->GetNumContactPoints(), 0u);
}

// While staging, the sideways and forward motion and the yaw are removed each step, and only the
// up motion, pitch and roll remain, so the car can rock on its springs without leaving its place.
TEST_F(RBVehicleTest, StagingCarMayBounceButNeitherCreepsNorTurns)
{
    CarOwner* owner = Owner(DRIVER_HUMAN, true);
    owner->mStaging = true;
    RBVehicle* car = Make(owner);
    car->SetLinearVelocity({3.0f, 1.0f, 2.0f});
    car->SetAngularVelocity({1.0f, 1.0f, 1.0f});
    RigidBody::Update(kDt);
    EXPECT_EQ(car->GetPosition().x, 0.0f);
    EXPECT_EQ(car->GetPosition().z, 0.0f);
    EXPECT_GT(car->GetPosition().y, RigidBodyScene::kHeight);
    // What is left of the motion is along the car's own up axis and about
    // its pitch and roll axes, which lean only a little.
    UMath::Vector3 v = car->GetLinearVelocity(), w = car->GetAngularVelocity();
    // The flag is false because these are directions, which must be rotated but not shifted by the
    // car's position.
    car->ConvertWorldToLocal(v, false);
    car->ConvertWorldToLocal(w, false);
    EXPECT_NEAR(v.x, 0.0f, 1e-3f);
    EXPECT_NEAR(v.z, 0.0f, 1e-3f);
    EXPECT_GT(v.y, 0.9f);
    EXPECT_NEAR(w.y, 0.0f, 1e-3f);
    EXPECT_GT(std::fabs(w.x), 0.9f);
    EXPECT_EQ(car->GetOrientation().y, 0.0f);  // heading kept
    EXPECT_NE(car->GetOrientation().x, 0.0f);  // pitch taken

    owner->mStaging = false;
    RigidBody::Update(kDt);
    // The speed is given again because staging took the first one away; at 3 m/s one step moves
    // the car about 0.05 m.
    car->SetLinearVelocity({3.0f, 0.0f, 0.0f});
    RigidBody::Update(kDt);
    EXPECT_GT(car->GetPosition().x, 0.0f);
}

// The held heading is the car's own, whichever way it faces on the grid:
// a car staged facing +x rocks through a second without turning.
TEST_F(RBVehicleTest, StagedCarFacingAcrossTheWorldKeepsItsHeading)
{
    CarOwner* owner = Owner(DRIVER_RACER);
    owner->mStaging = true;
    RBVehicle* car = Make(owner);
    // A quaternion takes half the angle: 45 degrees here for a 90-degree turn about y, from +z to
    // +x.
    const float half = 0.25f * 3.14159265f;
    car->SetOrientation(UMath::Vector4{0.0f, std::sin(half), 0.0f, std::cos(half)});
    UMath::Vector3 f0;
    car->GetForwardVector(f0);
    for (int i = 0; i < 60; ++i) {
        // Spun up again every step, including 0.5 rad/s of yaw. Over a full second that would turn
        // a free car by about half a radian, against the 0.01 allowed below.
        car->SetAngularVelocity({0.5f, 0.5f, 0.5f});
        RigidBody::Update(kDt);
    }
    UMath::Vector3 f;
    car->GetForwardVector(f);
    // Rocked hard on its springs it turns by a fraction of a degree at most.
    const float turned = std::atan2(f.x, f.z) - std::atan2(f0.x, f0.z);
    EXPECT_NEAR(turned, 0.0f, 0.01f);
    const UMath::Vector4& q = car->GetOrientation();
    // Holding the heading edits the orientation on every step, so the quaternion must still be of
    // unit length after sixty of them.
    EXPECT_NEAR(q.x * q.x + q.y * q.y + q.z * q.z + q.w * q.w, 1.0f, 1e-4f);
}

// Each record is given values of its own, so reading one under another's key would return the
// wrong numbers.
TEST_F(RBVehicleTest, TrafficReactionRecordsAreReadUnderTheirOwnKeys)
{
    const Attrib::Gen::rigidbodyspecs specs(Attrib::StringHash32("car"), 0);
    EXPECT_EQ(specs.TRAFFIC_REACTION_FRONT_HEADON().Scale, 2.0f);
    EXPECT_EQ(specs.TRAFFIC_REACTION_REAR_GLANCE().ElasticityBonus, 0.1f);
    EXPECT_EQ(specs.TRAFFIC_REACTION_FRONT_GLANCE().Scale, 0.0f);  // missing: zeros
    const Attrib::Gen::collisionreactions nudge(Attrib::StringHash32("nudge"), 0);
    EXPECT_EQ(nudge.FRONT_HEADON().Scale, 0.5f);
    // Fixes the distance in bytes between two records of the same collection, so a field added,
    // dropped or reordered between them is noticed.
    EXPECT_EQ(reinterpret_cast<const char*>(&nudge.FRONT_HEADON()) - reinterpret_cast<const char*>(&nudge.REAR_GLANCE()),
              72);
}

}  // namespace
