// Simple rigid bodies: the 96 slots and the refused 97th, motion by flags,
// the overlap passes against each other and against full bodies, the
// per-step maps and the trigger flags.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <vector>

#include "PhysicsStep.h"
#include "core/umath/VU0.h"
#include "physics/SimpleRigidBody.h"
#include "sim/Sim.h"
#include "support/PhysicsCars.h"
#include "support/RigidBodySetup.h"

namespace {

using PhysicsStep::kDt;
using RigidBodyScene::Owner;
using Flag = SimpleRigidBody::Flags;

// The bit number picks a 64-bit word and then a place in it: bit 69 is word 1, place 5. Callers
// pass a full body's index as it is and add 64 to a simple body's index, so full body 5 is bit 5
// and simple body 5 is bit 69. The bit is not range checked.
bool HasBit(const SimCollisionMap& map, unsigned int bit) { return (map.fBitMap[bit / 64] >> (bit % 64)) & 1u; }

// The bodies made by Make and MakeFull are kept as plain pointers and destroyed in TearDown, ahead
// of the owners they were built with. The body counts and the slot table are static, so a body
// left over from one test would shift the slots that the next test relies on.
class SimpleRigidBodyTest : public ::testing::Test {
protected:
    // A fatal failure here keeps the test body from running without its scene.
    void SetUp() override { ASSERT_TRUE(mScene.Loaded()); }
    void TearDown() override
    {
        // Simple and full bodies share this list, so both go through the common Behavior::Destroy.
        for (Behavior* b : mBodies) Behavior::Destroy(b);
        mBodies.clear();
        mOwners.clear();
        EXPECT_EQ(SimpleRigidBody::mCount, 0);
        EXPECT_TRUE(SimpleRigidBody::TheSimpleBodies.IsEmpty());
        EXPECT_EQ(RigidBody::mCount, 0);
    }
    // A body at rest at pos with identity orientation; null when refused.
    SimpleRigidBody* Make(const UMath::Vector3& pos, float radius, unsigned int flags = 0, Owner* owner = nullptr,
                          const UMath::Vector3& vel = {0.0f, 0.0f, 0.0f})
    {
        // The body is built by a direct call to Construct rather than by an owner's LoadBehavior,
        // which lets most tests pass a null owner. A refused body is not recorded, so mBodies
        // holds no nulls from here.
        const UMath::Vector3 angVel{0.0f, 0.0f, 0.0f};
        const RBSimpleParams params{pos, vel, angVel, UMath::Matrix4::kIdentity, radius, 10.0f};
        const Sim::Param p = Sim::Param::Of(params);
        const UCrc32 sig("SimpleRigidBody"), mech("BEHAVIOR_MECHANIC_RIGIDBODY");
        auto* b = static_cast<SimpleRigidBody*>(SimpleRigidBody::Construct(BehaviorParams(p, owner, sig, mech)));
        if (b == nullptr) return nullptr;
        // The first argument names the flags to clear and the second those to set, so this only
        // adds flags.
        b->ModifyFlags(0, flags);
        mBodies.push_back(b);
        return b;
    }
    RigidBody* MakeFull(const UMath::Vector3& pos)
    {
        RigidBodyScene::Box box;
        box.pos = pos;
        RigidBody* b = box.Make();
        if (b != nullptr) mBodies.push_back(b);
        return b;
    }
    // The vector may move its unique_ptrs as it grows, but the owners stay where they are, so the
    // returned pointer holds until TearDown.
    Owner* MakeOwner(SimableType type)
    {
        mOwners.push_back(std::make_unique<Owner>("smackable", "prop", type));
        return mOwners.back().get();
    }

    // "prop" leaves NO_VEHICLE_RESPONSE unset while "heavyprop" sets it, which gives the last test
    // one collection of each sort. Being declared first, the scene is also destroyed after the two
    // lists below.
    RigidBodyScene::Setup mScene{[](VaultWriter::VaultBuilder& db) {
        db.AddCollection("smackable", "prop");
        db.AddCollection("smackable", "heavyprop")->Set("NO_VEHICLE_RESPONSE", 0, PhysicsCars::Value(true));
    }};
    // A test that destroys a body itself must also take its entry out, or TearDown would destroy
    // it a second time.
    std::vector<Behavior*> mBodies;
    std::vector<std::unique_ptr<Owner>> mOwners;
};

TEST_F(SimpleRigidBodyTest, NinetySeventhBodyIsRefusedAndAFreedSlotIsReused)
{
    // No body has been freed yet, so a body's place in mBodies is also its slot. The erase of
    // entry 40 below depends on that.
    for (int i = 0; i < SimpleRigidBody::kMaxBodies; ++i)
        ASSERT_NE(Make({static_cast<float>(i) * 10.0f, 0.0f, 0.0f}, 0.5f), nullptr);
    EXPECT_EQ(SimpleRigidBody::mCount, 96);
    EXPECT_EQ(Make({0.0f, 0.0f, 0.0f}, 0.5f), nullptr);
    EXPECT_EQ(SimpleRigidBody::mCount, 96);
    EXPECT_EQ(SimpleRigidBody::Get(96), nullptr);
    EXPECT_EQ(SimpleRigidBody::Get(255), nullptr);

    // A step over all 96 with every pair in reach stays inside the maps.
    for (Behavior* b : mBodies) static_cast<SimpleRigidBody*>(b)->SetPosition({0.0f, 0.0f, 0.0f});
    // Both ends of the range are checked. Body 95 must hold the bit of body 0, which is bit 64,
    // and the bits run up to 64 + 95 = 159, in the third word.
    SimpleRigidBody::Update(kDt, nullptr);
    EXPECT_TRUE(HasBit(SimpleRigidBody::mCollisionMap[95], 64 + 0));
    EXPECT_TRUE(HasBit(SimpleRigidBody::mCollisionMap[0], 69));  // simple body 5

    // Slot 40 is now the only free one, so the next body has to land there.
    Behavior::Destroy(mBodies[40]);
    mBodies.erase(mBodies.begin() + 40);
    EXPECT_EQ(SimpleRigidBody::Get(40), nullptr);
    SimpleRigidBody* again = Make({0.0f, 0.0f, 0.0f}, 0.5f);
    ASSERT_NE(again, nullptr);
    EXPECT_EQ(again->GetIndex(), 40);
    EXPECT_EQ(SimpleRigidBody::Get(40), static_cast<IRigidBody*>(again));
    // The step above filled this slot's map and no step has run since, so the map can only be
    // empty if it was cleared when the slot changed hands.
    EXPECT_FALSE(SimpleRigidBody::mCollisionMap[40].CollisionWithAny());
}

TEST_F(SimpleRigidBodyTest, FactoryMakesItByName)
{
    Owner* owner = MakeOwner(SIMABLE_SMACKABLE);
    const UMath::Vector3 pos{1.0f, 2.0f, 3.0f}, vel{0.0f, 0.0f, 0.0f};
    const RBSimpleParams params{pos, vel, vel, UMath::Matrix4::kIdentity, 0.5f, 4.0f};
    // This body is loaded through its owner and never enters mBodies, so the Destroy loop in
    // TearDown does not reach it.
    Behavior* b = owner->LoadBehavior(UCrc32("BEHAVIOR_MECHANIC_RIGIDBODY"), UCrc32("SimpleRigidBody"),
                                      Sim::Param::Of(params));
    ASSERT_NE(b, nullptr);
    const IRigidBody* body = static_cast<SimpleRigidBody*>(b);
    EXPECT_TRUE(body->IsSimple());
    EXPECT_EQ(body->GetMass(), 4.0f);
    EXPECT_FLOAT_EQ(body->GetOOMass(), 0.25f);
    EXPECT_EQ(body->GetSimableType(), SIMABLE_SMACKABLE);
    EXPECT_EQ(body->GetDimension().y, 0.5f);
    EXPECT_EQ(SimpleRigidBody::mCount, 1);
    // Its owner finds it through its interfaces, as its own rigid body.
    EXPECT_EQ(owner->GetRigidBody(), body);
    ISimpleBody* simple = nullptr;
    EXPECT_TRUE(static_cast<ISimable*>(owner)->QueryInterface(&simple));
    owner->LoadBehavior(UCrc32("BEHAVIOR_MECHANIC_RIGIDBODY"), UCrc32::kNull, Sim::Param());
}

TEST_F(SimpleRigidBodyTest, OnlyAMovingBodyTakesForcesAndMoves)
{
    // This body has a velocity too, so its unchanged x below shows that a velocity alone does not
    // move a body without kMoves.
    SimpleRigidBody* still = Make({0.0f, 0.0f, 0.0f}, 0.5f, 0, nullptr, {1.0f, 0.0f, 0.0f});
    SimpleRigidBody* moving = Make({10.0f, 0.0f, 0.0f}, 0.5f, Flag::kMoves, nullptr, {1.0f, 0.0f, 0.0f});
    for (SimpleRigidBody* b : {still, moving}) {
        // The 60 m/s² over one kDt is the 1.0 in the expected vy. The 100 N on 10 kg is 10 m/s²,
        // applied once by ResolveForce and once by Resolve, which gives the 2 * 10 * time step.
        b->Accelerate({0.0f, 60.0f, 0.0f}, kDt);
        b->ResolveForce({0.0f, 100.0f, 0.0f});
        b->Resolve({0.0f, 100.0f, 0.0f}, {5.0f, 5.0f, 5.0f});
    }
    SimpleRigidBody::Update(kDt, nullptr);
    EXPECT_EQ(still->GetPosition().x, 0.0f);
    EXPECT_EQ(still->GetPosition().y, 0.0f);
    EXPECT_EQ(still->GetLinearVelocity().y, 0.0f);
    // Forces act over the simulation's time step on 10 kg; torques do nothing.
    const float vy = 1.0f + 2.0f * 10.0f * Sim::GetTimeStep();
    // With a time step of zero the forces would add nothing to the expected value, and the check
    // on vy would pass even if they were ignored.
    EXPECT_GT(Sim::GetTimeStep(), 0.0f);
    EXPECT_FLOAT_EQ(moving->GetLinearVelocity().y, vy);
    EXPECT_FLOAT_EQ(moving->GetPosition().x, 10.0f + kDt);
    // The position is advanced with the velocity that already includes this step's push, not with
    // the one from before it.
    EXPECT_FLOAT_EQ(moving->GetPosition().y, vy * kDt);
    EXPECT_EQ(moving->GetAngularVelocity().x, 0.0f);
}

TEST_F(SimpleRigidBodyTest, DampingAndRotationFollowTheirFlags)
{
    SimpleRigidBody* damped = Make({0.0f, 0.0f, 0.0f}, 0.5f, Flag::kDamped | Flag::kNoSimpleCollisions);
    damped->SetLinearVelocity({10.0f, 0.0f, 0.0f});
    damped->SetAngularVelocity({0.0f, 10.0f, 0.0f});
    // Turned a quarter about y; the spin is about world x, so the body's up
    // tips towards world +z, not about the body's own x (world -z).
    UMath::Matrix4 quarter;
    VU0_MATRIX4Init(quarter);
    // The angle is given in turns, so 0.25 is 90 degrees.
    VU0_MATRIX4setyrot(quarter, 0.25f);
    SimpleRigidBody* spinning = Make({5.0f, 0.0f, 0.0f}, 0.5f, Flag::kRotates | Flag::kNoSimpleCollisions);
    spinning->SetOrientation(quarter);
    spinning->SetAngularVelocity({1.0f, 0.0f, 0.0f});
    SimpleRigidBody::Update(kDt, nullptr);

    // One step takes 1% off the linear velocity (10 to 9.9) and 2% off the spin (10 to 9.8).
    EXPECT_FLOAT_EQ(damped->GetLinearVelocity().x, 9.9f);
    EXPECT_FLOAT_EQ(damped->GetAngularVelocity().y, 9.8f);
    EXPECT_EQ(damped->GetPosition().x, 0.0f);  // damped but not moving
    const UMath::Vector4 q = damped->GetOrientation();
    EXPECT_EQ(q.w, 1.0f);  // not rotating

    UMath::Vector3 up;
    spinning->GetUpVector(up);
    // A spin of 1 rad/s for kDt seconds tilts the up vector by kDt radians, hence the sine. Had
    // the spin been taken about the body's own x, the tilt would show in up.x and leave up.z at
    // zero.
    EXPECT_NEAR(up.z, std::sin(kDt), 1e-4f);
    EXPECT_NEAR(up.x, 0.0f, 1e-6f);
    const UMath::Vector4& s = spinning->GetOrientation();
    // The orientation must still be a unit quaternion after the step.
    EXPECT_NEAR(s.x * s.x + s.y * s.y + s.z * s.z + s.w * s.w, 1.0f, 1e-6f);
}

TEST_F(SimpleRigidBodyTest, SpheresOverlapWithinTheFlooredRadii)
{
    struct Case {
        float radius, distance;
        bool overlap;
    } cases[] = {
        {0.1f, 0.45f, true},   // both count as 0.25
        {0.1f, 0.5f, false},   // touching at the floor is not an overlap
        {1.0f, 1.9f, true},
        {1.0f, 2.1f, false},
    };
    // The reach is the sum of both radii after the floor: 0.25 + 0.25 = 0.5 m for the small pair
    // and 2 m for the large one, so 1.9 m overlaps and 2.1 m does not.
    for (const Case& c : cases) {
        SimpleRigidBody* a = Make({0.0f, 0.0f, 0.0f}, c.radius);
        SimpleRigidBody* b = Make({0.0f, 0.0f, c.distance}, c.radius);
        SimpleRigidBody::Update(kDt, nullptr);
        // An overlap has to be entered in the maps of both bodies, each under the other's index.
        EXPECT_EQ(HasBit(*a->GetCollisionMap(), 64u + b->GetIndex()), c.overlap) << c.radius << " " << c.distance;
        EXPECT_EQ(HasBit(*b->GetCollisionMap(), 64u + a->GetIndex()), c.overlap) << c.radius << " " << c.distance;
        // The two newest entries are this case's pair. They must go before the next case, whose
        // first body is placed at the same point.
        for (int i = 0; i < 2; ++i) {
            Behavior::Destroy(mBodies.back());
            mBodies.pop_back();
        }
    }
}

TEST_F(SimpleRigidBodyTest, SameKindFlagAndCollisionSwitchesKeepPairsApart)
{
    Owner* propA = MakeOwner(SIMABLE_SMACKABLE);
    Owner* propB = MakeOwner(SIMABLE_SMACKABLE);
    Owner* blast = MakeOwner(SIMABLE_EXPLOSION);
    // All four bodies lie well within the 2 m reach of each other, so a missing bit can only come
    // from a flag. Only this body carries kNoSameTypeHits, and that is enough to drop its pair
    // with b.
    SimpleRigidBody* a = Make({0.0f, 0.0f, 0.0f}, 1.0f, Flag::kNoSameTypeHits, propA);
    SimpleRigidBody* b = Make({0.5f, 0.0f, 0.0f}, 1.0f, 0, propB);
    SimpleRigidBody* c = Make({0.0f, 0.5f, 0.0f}, 1.0f, 0, blast);
    SimpleRigidBody* off = Make({0.0f, 0.0f, 0.5f}, 1.0f, Flag::kNoSimpleCollisions);
    SimpleRigidBody::Update(kDt, nullptr);
    const SimCollisionMap& map = *a->GetCollisionMap();
    EXPECT_FALSE(HasBit(map, 64u + b->GetIndex()));  // both props
    EXPECT_TRUE(HasBit(map, 64u + c->GetIndex()));   // prop and explosion
    EXPECT_TRUE(HasBit(*b->GetCollisionMap(), 64u + c->GetIndex()));
    EXPECT_FALSE(off->GetCollisionMap()->CollisionWithAny());
    EXPECT_FALSE(HasBit(map, 64u + off->GetIndex()));
}

TEST_F(SimpleRigidBodyTest, BoxFormStretchesAlongItsZAxisWithSpeed)
{
    // b rests ahead of a along z: a flat square. a's box reaches radius x
    // speed along its z axis; at rest it is a flat square too.
    struct Case {
        float speed, bz, rb;
        bool overlap;
    } cases[] = {
        {0.0f, 0.9f, 0.5f, false}, {1.0f, 0.9f, 0.5f, false}, {2.0f, 0.9f, 0.5f, true},
        {10.0f, 4.9f, 5.0f, true},   // 0.5 x 10 m/s: 5 m
        {10.0f, 5.1f, 5.0f, false},
    };
    // At radius 0.5 a speed of 1 reaches 0.5 m and misses b at 0.9 m, while a speed of 2 reaches 1
    // m and hits. As plain spheres the first pair would overlap, since 0.9 is below 0.5 + 0.5. In
    // the last row b's own radius of 5 adds nothing along z, because b is at rest.
    for (const Case& c : cases) {
        const unsigned int flags = Flag::kBoxVsSimple;
        SimpleRigidBody* a = Make({0.0f, 0.0f, 0.0f}, 0.5f, flags, nullptr, {0.0f, 0.0f, c.speed});
        SimpleRigidBody* b = Make({0.0f, 0.0f, c.bz}, c.rb, flags);
        // Without kMoves the speed only stretches the box and a stays at the origin.
        SimpleRigidBody::Update(kDt, nullptr);
        EXPECT_EQ(HasBit(*a->GetCollisionMap(), 64u + b->GetIndex()), c.overlap) << c.speed << " " << c.bz;
        EXPECT_EQ(HasBit(*b->GetCollisionMap(), 64u + a->GetIndex()), c.overlap) << c.speed << " " << c.bz;
        for (int i = 0; i < 2; ++i) {
            Behavior::Destroy(mBodies.back());
            mBodies.pop_back();
        }
    }
}

TEST_F(SimpleRigidBodyTest, FullBodyOverlapSetsItsSlotBitAndMapsClearEachStep)
{
    // Full bodies 0 to 5 in a row 10 m apart; the simple bodies sit by body 5.
    RigidBody* five = nullptr;
    // The loop leaves the last body made in five. The five before it take the lower indices, so a
    // hit on body 5 cannot be mistaken for a default of bit 0.
    for (int i = 0; i < 6; ++i) five = MakeFull({10.0f * static_cast<float>(i), RigidBodyScene::kHeight, 0.0f});
    ASSERT_EQ(five->GetIndex(), 5);
    const float y = RigidBodyScene::kHeight;
    // A plain sphere in reach of the body's radius (0.87 m), a box touching
    // its face, a swept sphere falling onto it, and one that tests no full bodies.
    SimpleRigidBody* sphere = Make({51.0f, y, 0.0f}, 0.2f, Flag::kNoSimpleCollisions);
    SimpleRigidBody* box = Make({50.0f, y, 0.7f}, 0.3f, Flag::kBoxVsFull | Flag::kNoSimpleCollisions);
    // The sphere starts 1.2 m up, just beyond the 0.87 + 0.3 = 1.17 m of reach, so it is the fall
    // during the step that brings it into contact.
    SimpleRigidBody* swept = Make({50.0f, y + 1.2f, 0.0f}, 0.3f,
                                  Flag::kSweptSphere | Flag::kMoves | Flag::kNoSimpleCollisions, nullptr,
                                  {0.0f, -30.0f, 0.0f});
    SimpleRigidBody* blind = Make({50.0f, y, 0.0f}, 0.3f, Flag::kNoFullCollisions | Flag::kNoSimpleCollisions);
    // The near side of this box is 0.6 m from the body's centre, against 0.4 m for the touching
    // one. Both centres are within 1.17 m, so only the test of the shapes can tell them apart.
    SimpleRigidBody* boxAway = Make({50.0f, y, 0.9f}, 0.3f, Flag::kBoxVsFull | Flag::kNoSimpleCollisions);
    SimpleRigidBody::Update(kDt, nullptr);
    for (SimpleRigidBody* b : {sphere, box, swept}) {
        EXPECT_TRUE(HasBit(*b->GetCollisionMap(), 5)) << b->GetIndex();
        // The whole word is compared, so a bit for one of the other five full bodies would fail
        // the test.
        EXPECT_EQ(b->GetCollisionMap()->fBitMap[0], uint64_t{1} << 5) << b->GetIndex();
    }
    EXPECT_FALSE(blind->GetCollisionMap()->CollisionWithAny());
    // Inside the sphere reach, but the box tests the shapes and they are apart.
    EXPECT_FALSE(boxAway->GetCollisionMap()->CollisionWithAny());

    // A body that is not modelled is not tested; the old bits go.
    five->DisableModeling();
    SimpleRigidBody::Update(kDt, nullptr);
    EXPECT_FALSE(sphere->GetCollisionMap()->CollisionWithAny());
    five->EnableModeling();
    // Full body 5 is modelled again, but the sphere is now far below it. The box has not moved and
    // must get its bit back, which shows that the sphere's empty map comes from the distance.
    sphere->SetPosition({0.0f, -100.0f, 0.0f});
    SimpleRigidBody::Update(kDt, nullptr);
    EXPECT_FALSE(sphere->GetCollisionMap()->CollisionWithAny());
    EXPECT_TRUE(HasBit(*box->GetCollisionMap(), 5));
}

TEST_F(SimpleRigidBodyTest, TriggerFlagsByOwnerKind)
{
    // The three rows with kHitsTriggers share 0x40. The explosion adds 0x10 and the human adds
    // 0x10008 to it, while the same smackable without the flag gives 0.
    struct Case {
        SimableType type;
        bool hits;
        unsigned int flags;
    } cases[] = {
        {SIMABLE_SMACKABLE, false, 0u},
        {SIMABLE_SMACKABLE, true, 0x40u},
        {SIMABLE_EXPLOSION, true, 0x50u},
        {SIMABLE_HUMAN, true, 0x10048u},  // a human that is not a player
    };
    for (const Case& c : cases) {
        SimpleRigidBody* b = Make({0.0f, 0.0f, 0.0f}, 0.5f, c.hits ? Flag::kHitsTriggers : 0, MakeOwner(c.type));
        EXPECT_EQ(b->GetTriggerFlags(), c.flags) << c.type;
        Behavior::Destroy(mBodies.back());
        mBodies.pop_back();
    }
}

TEST_F(SimpleRigidBodyTest, QueriesFollowThePoseAndPlacingStopsTheBody)
{
    UMath::Matrix4 quarter;
    VU0_MATRIX4Init(quarter);
    VU0_MATRIX4setyrot(quarter, 0.25f);
    SimpleRigidBody* b = Make({1.0f, 2.0f, 3.0f}, 0.5f, 0, nullptr, {3.0f, 0.0f, 4.0f});
    b->SetAngularVelocity({0.0f, 2.0f, 0.0f});
    b->ModifyFlags(0, Flag::kMoves | Flag::kDamped);
    // Clearing and setting in one call turns moves and damped into moves and rotates, and leaves
    // kMoves untouched.
    b->ModifyFlags(Flag::kDamped, Flag::kRotates);
    EXPECT_EQ(b->GetFlags(), Flag::kMoves | Flag::kRotates);
    // The velocity (3, 0, 4) has length 5.
    EXPECT_FLOAT_EQ(b->GetSpeed(), 5.0f);
    UMath::Vector3 v;
    // The spin (0, 2, 0) crossed with the offset (1, 0, 0) is (0, 0, -2), which is added to the
    // body's own z velocity of 4.
    b->GetPointVelocity({2.0f, 2.0f, 3.0f}, v);  // 1 m along x, spinning about y
    EXPECT_FLOAT_EQ(v.z, 4.0f - 2.0f);
    // Placing the body clears both the linear and the angular velocity, so a body that should keep
    // moving needs them set again afterwards.
    b->PlaceObject(quarter, {0.0f, 0.0f, 0.0f});
    EXPECT_EQ(b->GetSpeed(), 0.0f);
    EXPECT_EQ(b->GetAngularVelocity().y, 0.0f);
    UMath::Vector3 p{1.0f, 0.0f, 0.0f};
    // The body now stands at the origin, so the local x axis taken to world space must equal the
    // right vector, with no offset to allow for. Converting the result back must return (1, 0, 0).
    b->ConvertLocalToWorld(p, true);
    UMath::Vector3 right;
    b->GetRightVector(right);
    EXPECT_NEAR(p.x, right.x, 1e-6f);
    EXPECT_NEAR(p.z, right.z, 1e-6f);
    b->ConvertWorldToLocal(p, true);
    EXPECT_NEAR(p.x, 1.0f, 1e-6f);
    EXPECT_NEAR(p.z, 0.0f, 1e-6f);
}

TEST_F(SimpleRigidBodyTest, SmackableReadsItsNoVehicleResponseSwitch)
{
    // The collection that never sets the switch must read as false.
    EXPECT_FALSE(Attrib::Gen::smackable(Attrib::StringHash32("prop"), 0).NO_VEHICLE_RESPONSE());
    EXPECT_TRUE(Attrib::Gen::smackable(Attrib::StringHash32("heavyprop"), 0).NO_VEHICLE_RESPONSE());
}

}  // namespace
