// Full rigid bodies: construction, the integrator's clamps, gravity, drag and
// sleeping, mass changes, the alternate-tick world queries, the pool of 64
// and the pose mends (upright, object-collision switch).
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "PhysicsStep.h"
#include "attrib/VaultTestSupport.h"
#include "core/umath/VU0.h"
#include "events/EventSys.h"
#include "main/AttribVaultLoad.h"
#include "main/Startup.h"
#include "physics/PhysicsObject.h"
#include "physics/RBGrid.h"
#include "physics/RigidBody.h"
#include "sim/SimSurface.h"
#include "support/PhysicsCars.h"
#include "support/SimHost.h"
#include "support/ThrowingAsserts.h"
#include "world/FlatGround.h"

namespace {

using PhysicsStep::kDt;
// Written into the tuning by SetUp and used again in the expected values, so the two can't drift
// apart.
constexpr float kGravity = -9.81f;
constexpr float kSleepVelocity = 0.5f;

using PhysicsCars::Value;

// The starting state of a test body: a 2 x 1 x 4 m box of 1000 kg.
struct Start {
    // A height of 1 puts points at local y = -1 exactly on the ground in the sleeping test.
    UMath::Vector3 pos{0.0f, 1.0f, 0.0f};
    UMath::Vector3 vel{0.0f, 0.0f, 0.0f};
    UMath::Vector3 angVel{0.0f, 0.0f, 0.0f};
    UMath::Matrix4 mat;
    // Inertia about x, y and z. The three values differ, so a mix-up of axes would show.
    UMath::Vector3 moment{1000.0f, 1200.0f, 500.0f};
    // Half extents, so the radius is sqrt(1 + 0.25 + 4) = 2.29.
    UMath::Vector3 dim{1.0f, 0.5f, 2.0f};
    bool active = true;
    // The matrix has no initialiser of its own, so it must be filled here before Params hands it
    // on.
    Start() { VU0_MATRIX4Init(mat); }
    // The mass is fixed at 1000 kg; everything a test may vary is a field it can set first. The
    // null stands for no bounds.
    RBComplexParams Params() const { return {pos, vel, angVel, mat, 1000.0f, moment, dim, active, nullptr, 0u}; }
};

// A body that records which ticks queried the world, and the step its world
// collisions were given.
class WorldLogBody : public RigidBody {
public:
    using RigidBody::RigidBody;
    // Replaces the refresh of the collider with a count, so a test using this body has to gather
    // the ground itself.
    void UpdateCollider() override { ++mWorldQueries; }
    // Keeps only the latest step and resolves nothing.
    void DoWorldCollisions(float dt) override { mWorldDt = dt; }
    int mWorldQueries = 0;
    float mWorldDt = 0.0f;
};

// Lets a body be loaded through an owner, which is how it gets tuning from a named collection
// instead of the default one. It has no model and does nothing in its own task.
class SmackableOwner : public PhysicsObject {
public:
    explicit SmackableOwner(const char* collection) : PhysicsObject("pvehicle", collection, SIMABLE_SMACKABLE, nullptr, 0) {}
    IModel* GetModel() override { return nullptr; }
    const IModel* GetModel() const override { return nullptr; }
    void OnTaskSimulate(float) override {}
};

// Bodies from Make and MakeLogged are tracked and destroyed in TearDown. A body loaded through an
// owner is not, so its test has to unload it.
class RigidBodyTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        if (!EventSys::Exists()) InitEventSystem();
        SimHost::SetExists(true);
        VaultWriter::VaultBuilder db("db");
        db.AddDatabase();
        db.AddClass("pvehicle");
        db.AddClass("rigidbodyspecs");
        db.AddCollection("pvehicle", "dragbox");
        // Bodies without an owner read this collection. It sets no drag, so their velocities
        // change only through gravity, contacts and clamps.
        VaultWriter::CollectionBuilder* def = db.AddCollection("rigidbodyspecs", "default");
        def->SetFloat("GRAVITY", kGravity);
        def->SetFloat("SLEEP_VELOCITY", kSleepVelocity);
        VaultWriter::CollectionBuilder* drag = db.AddCollection("rigidbodyspecs", "dragbox");
        drag->SetFloat("GRAVITY", kGravity);
        // Drag of 1 on each axis, enough to slow a body visibly within two ticks.
        drag->Set("LINEAR_DRAG", 0, Value(UMath::Vector4{1.0f, 1.0f, 1.0f, 0.0f}));
        drag->Set("ANGULAR_DRAG", 0, Value(UMath::Vector4{1.0f, 1.0f, 1.0f, 0.0f}));
        mPack = VaultWriter::BuildVaultPack({&db});
        mDb = LoadAttributeVaultFromPack("TEST.BIN", "db", mPack.data(), static_cast<unsigned int>(mPack.size()));
        ASSERT_NE(mDb, nullptr);
    }
    // Both the count and the list must be empty once the tracked bodies are gone, while the vault
    // with their tuning is still loaded.
    void TearDown() override
    {
        for (Behavior* b : mBodies) Behavior::Destroy(b);
        mBodies.clear();
        EXPECT_EQ(RigidBody::mCount, 0);
        EXPECT_TRUE(RigidBody::TheRigidBodies.IsEmpty());
        SimHost::SetExists(false);
        VaultTest::UnloadVault("db", mDb, true);
    }
    // A body without an owner (default tuning); null when refused.
    RigidBody* Make(const Start& start = Start())
    {
        // Named locals, so the parameters outlive the call that takes them.
        const RBComplexParams params = start.Params();
        const Sim::Param p = Sim::Param::Of(params);
        const UCrc32 sig("RigidBody"), mech("BEHAVIOR_MECHANIC_RIGIDBODY");
        Behavior* b = RigidBody::Construct(BehaviorParams(p, nullptr, sig, mech));
        // The pool refuses a body by returning null, which must not reach the list that TearDown
        // destroys.
        if (b != nullptr) mBodies.push_back(b);
        return static_cast<RigidBody*>(b);
    }
    // Construct would make a plain RigidBody, so this builds the logging subclass directly and has
    // to choose the pool slot itself.
    WorldLogBody* MakeLogged()
    {
        const Start start;
        const RBComplexParams params = start.Params();
        const Sim::Param p = Sim::Param::Of(params);
        const UCrc32 sig("RigidBody"), mech("BEHAVIOR_MECHANIC_RIGIDBODY");
        // The lowest free slot, the same choice the pool makes when a destroyed body's slot is
        // reused.
        int slot = 0;
        while (RigidBody::mMaps[slot] != nullptr) ++slot;
        auto* b = new (kMemCategory_Physics, "RigidBody", 0)
            WorldLogBody(BehaviorParams(p, nullptr, sig, mech), params, static_cast<unsigned char>(slot));
        mBodies.push_back(b);
        return b;
    }

    std::vector<uint8_t> mPack;
    Attrib::Vault* mDb = nullptr;
    std::vector<Behavior*> mBodies;
};

TEST_F(RigidBodyTest, InactiveBodyStartsAsleepWithZeroVelocitiesAndActiveOneKeepsThem)
{
    Start start;
    start.vel = {3.0f, 0.0f, 0.0f};
    start.angVel = {0.0f, 1.0f, 0.0f};
    start.active = false;
    RigidBody* asleep = Make(start);
    EXPECT_TRUE(asleep->IsSleeping());
    EXPECT_EQ(asleep->GetLinearVelocity().x, 0.0f);
    EXPECT_EQ(asleep->GetAngularVelocity().y, 0.0f);

    start.active = true;
    RigidBody* awake = Make(start);
    EXPECT_FALSE(awake->IsSleeping());
    EXPECT_EQ(awake->GetLinearVelocity().x, 3.0f);
    // The sleeping body still holds slot 0.
    EXPECT_EQ(awake->GetIndex(), 1);
    EXPECT_EQ(RigidBody::Get(1), static_cast<IRigidBody*>(awake));
    EXPECT_FLOAT_EQ(awake->GetRadius(), std::sqrt(1.0f + 0.25f + 4.0f));
    EXPECT_TRUE(awake->GetState().status & RigidBody::kConstructed);
    // Each body has its broad-phase entry around its start, sized by its radius.
    ASSERT_NE(awake->GetGrid(), nullptr);
    EXPECT_EQ(awake->GetGrid()->GetBody(), awake);
    // The body starts at x = 0, so the upper end of its interval is the radius itself, 2.29.
    EXPECT_FLOAT_EQ(awake->GetGrid()->Max(RBGrid::kAxisX), awake->GetRadius());
}

TEST_F(RigidBodyTest, FastBodyMovesTheFullStepThenIsClamped)
{
    Start start;
    start.vel = {500.0f, 0.0f, -500.0f};
    start.angVel = {0.0f, 50.0f, 0.0f};
    RigidBody* body = Make(start);
    RigidBody::Update(kDt);
    // The position uses the full 500 m/s; the limit of 300 applies to the velocity only after the
    // move.
    EXPECT_FLOAT_EQ(body->GetPosition().x, 500.0f * kDt);
    EXPECT_FLOAT_EQ(body->GetPosition().z, -500.0f * kDt);
    EXPECT_FLOAT_EQ(body->GetLinearVelocity().x, 300.0f);
    // Each component is limited by itself, with its sign kept: 300 on both axes still makes a
    // speed of about 424.
    EXPECT_FLOAT_EQ(body->GetLinearVelocity().z, -300.0f);
    EXPECT_FLOAT_EQ(body->GetAngularVelocity().y, 30.0f);
    // Gravity for the next tick is already accumulated.
    EXPECT_FLOAT_EQ(body->GetForce().y, 1000.0f * kGravity);
    RigidBody::Update(kDt);
    // The force gathered in the first tick acts in the second, so after two ticks the body has
    // fallen for only one: 1000 * g / 1000 * kDt.
    EXPECT_FLOAT_EQ(body->GetLinearVelocity().y, kGravity * kDt);
    // The rotation keeps the frame a unit quaternion.
    const UMath::Vector4& q = body->GetOrientation();
    EXPECT_NEAR(q.x * q.x + q.y * q.y + q.z * q.z + q.w * q.w, 1.0f, 1e-5f);
}

TEST_F(RigidBodyTest, BodyAttachedToTheWorldGetsNoGravityAndNoDrag)
{
    SmackableOwner owner("dragbox");
    Start start;
    start.vel = {10.0f, 0.0f, 0.0f};
    const RBComplexParams params = start.Params();
    // Loaded through the owner so that the body takes the dragbox tuning; Make would give it the
    // default one.
    Behavior* b = owner.LoadBehavior(UCrc32("BEHAVIOR_MECHANIC_RIGIDBODY"), UCrc32("RigidBody"),
                                     Sim::Param::Of(params));
    ASSERT_NE(b, nullptr);
    RigidBody* body = static_cast<RigidBody*>(b);
    // Makes sure the body has drag at all, or the unchanged speed below would prove nothing.
    ASSERT_TRUE(body->GetState().status & RigidBody::kLinearDrag);
    body->AttachedToWorld(true, 100.0f);
    RigidBody::Update(kDt);
    EXPECT_EQ(body->GetForce().y, 0.0f);
    EXPECT_FLOAT_EQ(body->GetLinearVelocity().x, 10.0f);
    EXPECT_TRUE(body->IsAttachedToWorld());
    EXPECT_TRUE(body->IsImmobile());

    // Free, the same body falls and drag slows it.
    body->AttachedToWorld(false, 0.0f);
    // Two ticks: the first gathers gravity and drag, the second turns them into velocity.
    RigidBody::Update(kDt);
    RigidBody::Update(kDt);
    EXPECT_LT(body->GetLinearVelocity().x, 10.0f);
    EXPECT_LT(body->GetLinearVelocity().y, 0.0f);
    // Puts nothing in the body's place. The body isn't in mBodies, and TearDown expects no body to
    // be left.
    owner.LoadBehavior(UCrc32("BEHAVIOR_MECHANIC_RIGIDBODY"), UCrc32::kNull, Sim::Param());
}

TEST_F(RigidBodyTest, SupportedSlowBodySleepsAndOneForceWakesIt)
{
    const FlatGround ground;
    // Both stand on the ground, apart: one on its four bottom corners, the
    // other on two, too few to rest.
    const std::vector<UMath::Vector4> corners{
        {-1.0f, -1.0f, -2.0f, 1.0f}, {1.0f, -1.0f, -2.0f, 1.0f}, {-1.0f, -1.0f, 2.0f, 1.0f}, {1.0f, -1.0f, 2.0f, 1.0f}};
    // 10 m away, well beyond the two radii of 2.29 m, so the bodies can't touch.
    Start elsewhere;
    elsewhere.pos.x = 10.0f;
    RigidBody* supported = Make();
    RigidBody* falling = Make(elsewhere);
    ASSERT_TRUE(supported->AddCollisionMesh(UCrc32("corners"), corners.data(), 4, SimSurface(), 0, true));
    // Takes just the first two corners, both at z = -2, so this body stands on one edge.
    ASSERT_TRUE(falling->AddCollisionMesh(UCrc32("edge"), corners.data(), 2, SimSurface(), 0, true));
    // Otherwise a body meets the world only every other tick.
    for (RigidBody* b : {supported, falling}) b->SetCanWeSkipEveryOtherFrame(false);
    // Ends as soon as the body sleeps; ten ticks are the most it is given.
    for (int tick = 0; tick < 10 && !supported->IsSleeping(); ++tick) RigidBody::Update(kDt);
    EXPECT_TRUE(supported->IsSleeping());
    EXPECT_EQ(supported->GetNumContactPoints(), 4u);
    EXPECT_FALSE(falling->IsSleeping());
    EXPECT_LE(falling->GetNumContactPoints(), 2u);

    // Asleep, it neither moves nor gathers gravity.
    const float y = supported->GetPosition().y;
    RigidBody::Update(kDt);
    EXPECT_EQ(supported->GetPosition().y, y);
    EXPECT_EQ(supported->GetForce().y, 0.0f);

    // One newton on 1000 kg hardly moves it, so waking depends on a force arriving, not on its
    // size.
    supported->ResolveForce(UMath::Vector3{0.0f, 1.0f, 0.0f});
    EXPECT_FALSE(supported->IsSleeping());
    EXPECT_TRUE(supported->GetState().status & RigidBody::kWorldCollisionsOn);
}

// Zero, negative and unchanged masses are ignored, which also keeps the stored inverse mass
// finite.
TEST_F(RigidBodyTest, MassChangesScaleTheInertiaAndZeroOrSameChangeNothing)
{
    RigidBody* body = Make();
    body->SetMass(0.0f);
    body->SetMass(-5.0f);
    body->SetMass(1000.0f);
    EXPECT_EQ(body->GetMass(), 1000.0f);
    EXPECT_EQ(body->GetInertiaTensor().x, 1000.0f);
    body->SetMass(2000.0f);
    EXPECT_EQ(body->GetMass(), 2000.0f);
    EXPECT_FLOAT_EQ(body->GetOOMass(), 0.0005f);
    // The inertia grows with the mass: 1200 * 2000 / 1000.
    EXPECT_FLOAT_EQ(body->GetInertiaTensor().y, 2400.0f);
}

TEST_F(RigidBodyTest, SkippingBodiesQueryTheWorldOnAlternateTicks)
{
    const FlatGround ground;
    WorldLogBody* a = MakeLogged();
    WorldLogBody* b = MakeLogged();
    WorldLogBody* every = MakeLogged();
    every->SetCanWeSkipEveryOtherFrame(false);
    // These bodies never refresh their colliders themselves: gather the ground once.
    for (WorldLogBody* x : {a, b, every}) x->GetWCollider()->Refresh(x->GetPosition(), 3.0f, false);
    std::vector<int> pattern;
    for (int tick = 0; tick < 4; ++tick) {
        // Counts are taken before the step, so each tick shows only its own queries.
        const int before = a->mWorldQueries, beforeB = b->mWorldQueries;
        RigidBody::Update(kDt);
        // a counts in tens and b in ones: 10 is a alone, 1 is b alone, and 11 would mean both in
        // the same tick.
        pattern.push_back((a->mWorldQueries - before) * 10 + (b->mWorldQueries - beforeB));
    }
    // One of the two each tick, in turn, whichever phase the toggle is in.
    const std::vector<int> aFirst{10, 1, 10, 1}, bFirst{1, 10, 1, 10};
    EXPECT_TRUE(pattern == aFirst || pattern == bFirst);
    // With skipping switched off, this body queries on all four ticks.
    EXPECT_EQ(every->mWorldQueries, 4);
    // Each world pass covers the tick skipped as well.
    EXPECT_FLOAT_EQ(a->mWorldDt, 2.0f * kDt);
    EXPECT_FLOAT_EQ(b->mWorldDt, 2.0f * kDt);
}

TEST_F(RigidBodyTest, SixtyFifthBodyIsRefusedAndItsSlotComesBackOnDestruction)
{
    std::vector<RigidBody*> bodies;
    for (int i = 0; i < RigidBody::kMaxBodies; ++i) bodies.push_back(Make());
    ASSERT_EQ(bodies.back(), static_cast<RigidBody*>(RigidBody::mMaps[63]));
    // Refused with null. Make doesn't track it, so mBodies still matches bodies index for index,
    // which the erase below relies on.
    EXPECT_EQ(Make(), nullptr);
    EXPECT_EQ(RigidBody::mCount, 64);
    // One past the last slot is answered with null.
    EXPECT_EQ(RigidBody::Get(64), nullptr);

    Behavior::Destroy(bodies[10]);
    // Destroyed by hand, so it must leave the list or TearDown would destroy it a second time.
    mBodies.erase(mBodies.begin() + 10);
    EXPECT_EQ(RigidBody::Get(10), nullptr);
    RigidBody* again = Make();
    ASSERT_NE(again, nullptr);
    EXPECT_NE(again->GetGrid(), nullptr);  // the freed entry is taken again
    // The new body goes into the gap and not to the end.
    EXPECT_EQ(again->GetIndex(), 10);
    RigidBody::Update(kDt);  // every live body steps on its own record
    EXPECT_EQ(again->GetState().index, 10);
}

TEST_F(RigidBodyTest, UprightKeepsHeadingAndMatrixAgreesWithQuaternion)
{
    RigidBody* body = Make();
    // Rolled and pitched, heading along +x.
    UMath::Vector4 q{0.3f, 0.5f, 0.2f, 0.8f};
    // The squares add up to 1.02, so the quaternion is scaled to unit length before use.
    const float n = 1.0f / std::sqrt(0.09f + 0.25f + 0.04f + 0.64f);
    q = {q.x * n, q.y * n, q.z * n, q.w * n};
    body->SetOrientation(q);
    // Taken before the mend, which changes it.
    const UMath::Vector3 f0 = body->GetForwardVector();
    body->SetUpright();

    const UMath::Matrix4& m = body->GetMatrix4();
    // v1 is the up axis and must point straight up; v2, forward, and v0, sideways, must then lie
    // flat.
    EXPECT_NEAR(m.v1.y, 1.0f, 1e-5f);
    EXPECT_NEAR(m.v2.y, 0.0f, 1e-5f);
    EXPECT_NEAR(m.v0.y, 0.0f, 1e-5f);
    // Same heading on the ground plane.
    const float h = std::sqrt(f0.x * f0.x + f0.z * f0.z);
    // The expected heading is the old forward vector with its height dropped and its length
    // brought back to 1.
    EXPECT_NEAR(m.v2.x, f0.x / h, 1e-5f);
    EXPECT_NEAR(m.v2.z, f0.z / h, 1e-5f);
    UMath::Matrix4 fromQ;
    // Position and matrix reads come from one form and the integrator turns the other, so both
    // must describe the same pose after the mend.
    VU0_quattom4(body->GetOrientation(), fromQ);
    for (int r = 0; r < 3; ++r) {
        const UMath::Vector4& a = r == 0 ? m.v0 : (r == 1 ? m.v1 : m.v2);
        const UMath::Vector4& b = r == 0 ? fromQ.v0 : (r == 1 ? fromQ.v1 : fromQ.v2);
        EXPECT_NEAR(a.x, b.x, 1e-4f);
        EXPECT_NEAR(a.y, b.y, 1e-4f);
        EXPECT_NEAR(a.z, b.z, 1e-4f);
    }
}

TEST_F(RigidBodyTest, ObjectCollisionSwitchFollowsItsName)
{
    RigidBody* body = Make();
    body->EnableObjectCollisions(false);
    // Switching object collisions off freezes the body; switching them on makes it active again.
    EXPECT_EQ(body->GetState().mode, RigidBody::kFrozen);
    body->EnableObjectCollisions(true);
    EXPECT_EQ(body->GetState().mode, RigidBody::kActive);
    body->DisableModeling();
    // A force must not bring modelling back; only EnableModeling does.
    body->ResolveForce(UMath::Vector3{1.0f, 0.0f, 0.0f});  // not modelled: no wake
    EXPECT_FALSE(body->IsModeling());
}

TEST_F(RigidBodyTest, SpinTurnsTheBodyAboutItsCentreOfGravity)
{
    RigidBody* body = Make();
    body->AttachedToWorld(true, 0.0f);  // no gravity
    // 1 m ahead of the body's origin, so the origin has to circle this point while the point stays
    // where it is.
    body->SetCenterOfGravity(UMath::Vector3{0.0f, 0.0f, 1.0f});
    body->SetAngularVelocity(UMath::Vector3{0.0f, 2.0f, 0.0f});
    UMath::Vector3 cog0{0.0f, 0.0f, 1.0f};
    // Taken through the body's pose, so the two results can be compared in world space.
    body->ConvertLocalToWorld(cog0, true);
    for (int i = 0; i < 10; ++i) RigidBody::Update(kDt);
    UMath::Vector3 cog1{0.0f, 0.0f, 1.0f};
    body->ConvertLocalToWorld(cog1, true);
    EXPECT_NEAR(cog1.x, cog0.x, 1e-4f);
    EXPECT_NEAR(cog1.z, cog0.z, 1e-4f);
    // At 2 rad/s, ten ticks turn it by 20 * kDt radians. A body that never turned would also pass
    // the two checks above.
    EXPECT_GT(std::fabs(body->GetForwardVector().x), 0.2f);  // it did turn
}

}  // namespace

namespace {

TEST_F(RigidBodyTest, SpinTurnsTheBodyAboutTheWorldAxisOfItsAngularVelocity)
{
    // Turned a quarter about y, spinning about world x: the up axis tips
    // towards world +z, not about the body's own x axis.
    Start start;
    // The angle is given in turns, so 0.25 is ninety degrees. It makes the body's own x axis
    // differ from the world's, and only then can the test tell the two apart.
    VU0_MATRIX4setyrot(start.mat, 0.25f);
    start.angVel = {1.0f, 0.0f, 0.0f};
    RigidBody* body = Make(start);
    RigidBody::Update(kDt);
    // Turning (0, 1, 0) about world x by an angle t gives (0, cos t, sin t), with t the angular
    // velocity times one step.
    EXPECT_NEAR(body->GetUpVector().z, std::sin(body->GetAngularVelocity().x * kDt), 1e-4f);
    // A spin about the body's own x axis, which now lies along world z, would have tipped the up
    // axis along x instead.
    EXPECT_NEAR(body->GetUpVector().x, 0.0f, 1e-6f);
}

}  // namespace
