// Collisions between full rigid bodies: primitives from bounds, the broad
// phase and its pair test, animating bodies, world-attached props that hold
// or come loose, the separation shares, passive contacts and the collision
// record the response posts.
#include <gtest/gtest.h>

#include <cmath>
#include <initializer_list>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "PhysicsStep.h"
#include "attrib/AttribHash.h"
#include "attrib/VaultTestSupport.h"
#include "events/EventSys.h"
#include "main/AttribVaultLoad.h"
#include "main/Startup.h"
#include "physics/RBGrid.h"
#include "physics/RigidBodyPassive.h"
#include "physics/dynamics/DynamicsMoment.h"
#include "sim/InterfaceStubs.h"
#include "sim/SimCollision.h"
#include "support/PhysicsCars.h"
#include "support/RigidBodyScene.h"
#include "support/SimHost.h"

namespace {

using PhysicsStep::kDt;

using PhysicsCars::Value;
using RigidBodyScene::Box;
using RigidBodyScene::Node;
using RigidBodyScene::Owner;
using Sim::Collision::Info;
using Primitive = RigidBody::Primitive;

// Keeps every record delivered for the participant it listens to.
struct Records : Sim::Collision::IListener {
    // Copies, so a record can still be read after the flush that delivered it has ended.
    std::vector<Info> seen;
    void OnCollision(const Info& info) override { seen.push_back(info); }
};

// A collection of an empty root over these children.
BoundsPackWriter Children(const char* name, std::initializer_list<BoundsPackWriter::Node> children)
{
    // The root carries no flags, so it gives no primitive itself; it only parents the children,
    // which keep the order they are listed in. AddNode returns the index that each child names as
    // its parent.
    BoundsPackWriter w;
    w.BeginCollection(UCrc32(name));
    const int root = w.AddNode(-1, Node("root", 0, {0.0f, 0.0f, 0.0f}, {0.0f, 0.0f, 0.0f}));
    for (const BoundsPackWriter::Node& child : children) w.AddNode(root, child);
    return w;
}

// A sensor: one passive unit box at its centre.
BoundsPackWriter SensorBounds()
{
    using namespace CollisionGeometry;
    // Half extents of 0.5 make the unit box. The passive flag turns a contact into an entry in the
    // sensor's own cache instead of a push.
    return Children("sensor", {Node("feeler", kBounds_Box | kBounds_CollideObjects | kBounds_Passive,
                                    {0.0f, 0.0f, 0.0f}, {0.5f, 0.5f, 0.5f})});
}

// Every test runs on a freshly built vault and its own collision dispatcher. Bodies made through
// Make and owners made through MakeOwner are tracked here, so a test that ends early on a failed
// ASSERT is still torn down in the right order.
class RigidBodyCollisionTest : public ::testing::Test {
protected:
    // The event system is created once and stays up for later tests, so the queues are emptied
    // here in case an earlier test left events in them.
    void SetUp() override
    {
        if (!EventSys::Exists()) InitEventSystem();
        EventSys::ClearQueues(-1);
        SimHost::SetExists(true);
        Sim::Internal::CreateCollisionDispatcher();
        VaultWriter::VaultBuilder db("db");
        RigidBodyScene::AddDefaults(db);
        // An owner's collection name also picks its body's tuning: an owner made with "car" gets
        // the rigidbodyspecs collection "car" below. This function adds no such collection for
        // switchcar, prop or reactprop, so they serve as bodies without the car's padding and
        // moment scales.
        db.AddCollection("pvehicle", "car");
        db.AddCollection("pvehicle", "switchcar")->Set("MOMENT_SWITCH", 0, Value(true));
        db.AddCollection("smackable", "prop");
        db.AddCollection("smackable", "reactprop")->Set("MOMENT_SWITCH_REACTS", 0, Value(true));
        db.AddCollection("smackable", "ghost");
        db.AddCollection("smackable", "ball");
        db.AddCollection("smackable", "rock");
        db.AddCollection("rigidbodyspecs", "rock")->Set("IMMOBILE", 0, Value(true));
        VaultWriter::CollectionBuilder* ball = db.AddCollection("rigidbodyspecs", "ball");
        // The shape is stored as the hash key of its name, not as text.
        ball->SetUInt("SHAPE", Attrib::StringToKey("SPHERE"));
        // Padding on a sphere, there to show that it is ignored: the ball's radius is expected to
        // come out unpadded.
        ball->Set("BOX_PADDING", 0, Value(UMath::Vector4{0.1f, 0.1f, 0.1f, 0.0f}));
        VaultWriter::CollectionBuilder* ghost = db.AddCollection("rigidbodyspecs", "ghost");
        // Keeps the body out of the broad phase altogether, so it never gets a grid entry.
        ghost->Set("NO_OBJECT_COLLISION", 0, Value(true));
        VaultWriter::CollectionBuilder* car = db.AddCollection("rigidbodyspecs", "car");
        // x, y and z scale the inertia and w scales the mass: against a prop a 1000 kg car counts
        // as 2000 kg with its inertia unchanged.
        car->Set("OBJ_MOMENT_SCALE", 0, Value(UMath::Vector4{1.0f, 1.0f, 1.0f, 2.0f}));
        // A w of zero leaves the mass alone: against another vehicle the car stays at 1000 kg
        // while its inertia triples.
        car->Set("VEHICLE_MOMENT_SCALE", 0, Value(UMath::Vector4{3.0f, 3.0f, 3.0f, 0.0f}));
        // Added to each half extent of the box that stands in when a body has no bounds. It also
        // deepens contacts: a car in Pair is 0.2 m into its partner instead of 0.1 m.
        car->Set("BOX_PADDING", 0, Value(UMath::Vector4{0.1f, 0.2f, 0.3f, 0.0f}));
        // Held in a member, so the bytes given to the loader are still there when TearDown unloads
        // the vault.
        mPack = VaultWriter::BuildVaultPack({&db});
        mDb = LoadAttributeVaultFromPack("TEST.BIN", "db", mPack.data(), static_cast<unsigned int>(mPack.size()));
        // A fatal failure here skips the test body, but TearDown still runs.
        ASSERT_NE(mDb, nullptr);
    }
    // Bodies go before the owners they were made with, and both before the dispatcher and the
    // vault. The count check in between catches a body that was created but never handed to
    // mBodies.
    void TearDown() override
    {
        DestroyBodies();
        mOwners.clear();
        EventSys::ClearQueues(-1);
        EXPECT_EQ(RigidBody::mCount, 0);
        Sim::Internal::DestroyCollisionDispatcher();
        SimHost::SetExists(false);
        VaultTest::UnloadVault("db", mDb, true);
    }
    // Tests that loop over cases also call this at the end of a round, so that the bodies of one
    // case can't meet those of the next, which start in the same places. The owners stay until
    // TearDown.
    void DestroyBodies()
    {
        for (RigidBody* b : mBodies) Behavior::Destroy(b);
        mBodies.clear();
    }
    // Without an owner the body runs on default tuning. A refused body comes back null and is not
    // tracked, so DestroyBodies never sees a null.
    RigidBody* Make(const Box& box, Owner* owner = nullptr)
    {
        RigidBody* b = box.Make(owner);
        if (b != nullptr) mBodies.push_back(b);
        return b;
    }
    // The vector holds pointers, so the returned address stays valid when later calls make the
    // vector grow.
    Owner* MakeOwner(const char* cls, const char* collection, SimableType type)
    {
        mOwners.push_back(std::make_unique<Owner>(cls, collection, type));
        return mOwners.back().get();
    }
    // Two unit boxes 0.1 m into each other along x, the first closing at 4 m/s.
    std::pair<RigidBody*, RigidBody*> Pair(Owner* ownerA = nullptr, Owner* ownerB = nullptr)
    {
        Box a;
        a.vel = {4.0f, 0.0f, 0.0f};
        Box b;
        // Half extents of 0.5 each reach 1.0 m together, so centres 0.9 m apart overlap by 0.1 m.
        b.pos = {0.9f, RigidBodyScene::kHeight, 0.0f};
        return {Make(a, ownerA), Make(b, ownerB)};
    }
    // The pair test of a and b, run with a listener on a's owner; the one
    // record it posted, or a record of no type when there was not exactly one.
    static Info Collide(RigidBody& a, RigidBody& b)
    {
        // A local listener, so it has to be removed again before this function returns. Body a
        // needs an owner, because the listener is registered under that owner's handle.
        Records heard;
        Sim::Collision::AddListener(&heard, a.GetIOwner()->GetInstanceHandle(), "a");
        // Runs the pair test directly, without the broad phase. The record is only queued at this
        // point; the flush below delivers it to the listener and returns how many events it
        // handled.
        RigidBody::OnObjectOverlap(a, b, kDt);
        EXPECT_EQ(EventSys::Flush(0), 1);
        Sim::Collision::RemoveListener(&heard);
        EXPECT_EQ(heard.seen.size(), 1u);
        // The EXPECT above doesn't stop the test, so the count is checked again before indexing.
        // Callers assert that the type is OBJECT first, which catches the empty record.
        return heard.seen.size() == 1 ? heard.seen[0] : Info{};
    }
    // Walks the list from its head to the end marker and keeps its order, which the tests check.
    // The const_cast is there for the list's accessors; nothing is changed through it.
    static std::vector<const Primitive*> PrimitivesOf(const RigidBody& body)
    {
        std::vector<const Primitive*> out;
        auto& list = const_cast<RigidBody::PrimList&>(body.GetPrimitives());
        for (const Primitive* p = list.GetHead(); p != list.EndOfList(); p = p->GetNext()) out.push_back(p);
        return out;
    }

    // The vault image that mDb was loaded from.
    std::vector<uint8_t> mPack;
    Attrib::Vault* mDb = nullptr;
    // Bodies to destroy, in order of creation. A body destroyed by other means would have to be
    // taken out of here as well.
    std::vector<RigidBody*> mBodies;
    // Owns the owners. It is cleared only after the bodies are gone.
    std::vector<std::unique_ptr<Owner>> mOwners;
};

// ---- primitives ------------------------------------------------------------------------

TEST_F(RigidBodyCollisionTest, BoundsGivePrimitivesSpheresFirstWithTheirFlagsAndRadii)
{
    using namespace CollisionGeometry;
    const RigidBodyScene::Bounds bounds(Children(
        "crate", {Node("lid", kBounds_Box | kBounds_CollideObjects | kBounds_CollideInstances, {0.0f, 1.0f, 0.0f},
                       {0.5f, 0.25f, 0.5f}),
                  Node("knob", kBounds_Sphere | kBounds_CollideWorld | kBounds_Disabled, {0.0f, 0.0f, 3.0f},
                       {0.2f, 0.0f, 0.0f}),
                  Node("feeler", kBounds_Box | kBounds_CollideObjects | kBounds_Passive, {0.0f, 0.0f, -4.0f},
                       {0.5f, 0.25f, 0.5f}),
                  // collides with nothing: no primitive
                  Node("inert", kBounds_Box, {0.0f, 0.0f, 0.0f}, {0.5f, 0.25f, 0.5f})}));
    ASSERT_NE(bounds.Root(), nullptr);

    Box crate;
    crate.geoms = bounds.Root();
    RigidBody* body = Make(crate);
    const std::vector<const Primitive*> prims = PrimitivesOf(*body);
    ASSERT_EQ(prims.size(), 3u);
    EXPECT_EQ(body->GetPrimitives().mSize, 3);
    // The knob was listed second but comes first, because spheres go ahead of boxes; the two boxes
    // keep their listed order. The inert node is the fourth child and leaves no entry.
    EXPECT_EQ(prims[0]->mName, UCrc32("knob"));
    EXPECT_EQ(prims[0]->mShape, Dynamics::Collision::Geometry::SPHERE);
    // A disabled node still becomes a primitive. It only carries the flag, so it can be enabled
    // later by name.
    EXPECT_EQ(prims[0]->mFlags, Primitive::kWorld | Primitive::kDisabled | Primitive::kSphere);
    // The bounds give the radius in x alone, and the primitive repeats it in y.
    EXPECT_FLOAT_EQ(prims[0]->mDimension.y, 0.2f);
    EXPECT_EQ(prims[1]->mName, UCrc32("lid"));
    EXPECT_EQ(prims[1]->mFlags, Primitive::kObjects | Primitive::kInstance);
    EXPECT_EQ(prims[2]->mFlags, Primitive::kObjects | Primitive::kPassive);
    // The passive feeler reaches furthest, but only the others bound the active radius.
    const float feelerReach = 4.0f + std::sqrt(0.25f + 0.0625f + 0.25f);
    // The distance to the feeler's centre plus its half diagonal: 4 + sqrt(0.5625) = 4.75.
    EXPECT_FLOAT_EQ(body->GetPrimitives().mRadius, feelerReach);
    // The knob reaches 3 + 0.2 * 1.732 = 3.346 and the lid only 1 + 0.75 = 1.75. The knob counts
    // although it is disabled; only being passive leaves a primitive out of the active radius.
    EXPECT_FLOAT_EQ(body->GetPrimitives().mActiveRadius, 3.0f + 0.2f * std::sqrt(3.0f));
    // Mass spreads over the primitives that collide with bodies, by volume.
    EXPECT_TRUE(body->DistributeMass());
    // Lid and feeler have equal volumes, so the centre lies midway between them: y = (1 + 0) / 2
    // and z = (0 - 4) / 2. The knob collides with the world only and adds no weight, while the
    // passive feeler does.
    EXPECT_FLOAT_EQ(body->GetCenterOfGravity().y, 0.5f);
    EXPECT_FLOAT_EQ(body->GetCenterOfGravity().z, -2.0f);
    // Disabling by name flips only that primitive; the null name is ignored.
    body->EnableCollisionGeometries(UCrc32("lid"), false);
    EXPECT_TRUE(prims[1]->mFlags & Primitive::kDisabled);
    body->EnableCollisionGeometries(UCrc32("knob"), true);
    EXPECT_FALSE(prims[0]->mFlags & Primitive::kDisabled);
    body->EnableCollisionGeometries(UCrc32::kNull, true);
    EXPECT_TRUE(prims[1]->mFlags & Primitive::kDisabled);
    // Lid and feeler are now both disabled, and the knob, though enabled again, doesn't collide
    // with bodies. With no volume to share the mass, DistributeMass reports false and the centre
    // goes back to zero instead of staying at z = -2.
    body->EnableCollisionGeometries(UCrc32("feeler"), false);
    EXPECT_FALSE(body->DistributeMass());  // nothing left to weigh
    EXPECT_EQ(body->GetCenterOfGravity().z, 0.0f);
}

// Uses one box of half extents 1, 0.5 and 2 for two owners, so the difference in shape, flags and
// size comes from the owners alone.
TEST_F(RigidBodyCollisionTest, WithoutBoundsOnePaddedBoxOrOneSphereStandsIn)
{
    Box box;
    box.dim = {1.0f, 0.5f, 2.0f};
    RigidBody* plain = Make(box, MakeOwner("pvehicle", "car", SIMABLE_VEHICLE));
    std::vector<const Primitive*> prims = PrimitivesOf(*plain);
    ASSERT_EQ(prims.size(), 1u);
    EXPECT_EQ(prims[0]->mShape, Dynamics::Collision::Geometry::BOX);
    EXPECT_EQ(prims[0]->mName, UCrc32::kNull);
    EXPECT_EQ(prims[0]->mFlags, Primitive::kWorld | Primitive::kObjects | Primitive::kInstance);
    EXPECT_FLOAT_EQ(prims[0]->mDimension.x, 1.1f);  // padded
    // Padding goes onto the half extents, axis by axis: 0.5 + 0.2 here and 2.0 + 0.3 below.
    EXPECT_FLOAT_EQ(prims[0]->mDimension.y, 0.7f);
    EXPECT_FLOAT_EQ(prims[0]->mDimension.z, 2.3f);

    RigidBody* ball = Make(box, MakeOwner("smackable", "ball", SIMABLE_SMACKABLE));
    prims = PrimitivesOf(*ball);
    ASSERT_EQ(prims.size(), 1u);
    EXPECT_EQ(prims[0]->mShape, Dynamics::Collision::Geometry::SPHERE);
    EXPECT_EQ(prims[0]->mFlags, Primitive::kWorld | Primitive::kObjects | Primitive::kSphere);
    EXPECT_FLOAT_EQ(prims[0]->mDimension.x, 2.0f);  // the largest half extent, unpadded
    // The reach is the length of the dimension vector, and a sphere has its radius in all three
    // components. It comes to 3.46 for a radius of 2, more than the sphere itself needs.
    EXPECT_FLOAT_EQ(ball->GetPrimitives().mRadius, 2.0f * std::sqrt(3.0f));
}

// ---- broad phase -----------------------------------------------------------------------

TEST_F(RigidBodyCollisionTest, GridEntryFollowsTheBodysPrimitivesAndItsRightToCollide)
{
    // The body stands at x = 0, so the upper end of its interval on the x axis equals its radius.
    RigidBody* body = Make(Box());
    int x = 0, z = 0;
    body->UpdateGrid(x, z);
    ASSERT_NE(body->GetGrid(), nullptr);
    EXPECT_FLOAT_EQ(body->GetGrid()->Max(RBGrid::kAxisX), body->GetPrimitives().mRadius);
    EXPECT_EQ(x + z, 0);  // alone on both axes

    // Switching modelling off or on shows in the grid at the next UpdateGrid, which drops the
    // entry or takes a new one.
    body->DisableModeling();
    body->UpdateGrid(x, z);
    EXPECT_EQ(body->GetGrid(), nullptr);
    body->EnableModeling();
    body->UpdateGrid(x, z);
    EXPECT_NE(body->GetGrid(), nullptr);

    // It stands in exactly the same place as the first body, so the two overlap completely, and
    // only the missing grid entry can keep them from colliding in the Update below.
    RigidBody* ghost = Make(Box(), MakeOwner("smackable", "ghost", SIMABLE_SMACKABLE));
    ghost->UpdateGrid(x, z);
    EXPECT_EQ(ghost->GetGrid(), nullptr);
    RigidBody::Update(kDt);
    EXPECT_FALSE(ghost->HasHadObjectCollision());
    EXPECT_FALSE(body->HasHadObjectCollision());
}

// Goes through RigidBody::Update, so the broad phase has to report the pair before the pair test
// can see it.
TEST_F(RigidBodyCollisionTest, TouchingTinyBodiesAreTestedAndCollide)
{
    Box a;
    a.dim = {0.05f, 0.05f, 0.05f};
    a.vel = {1.0f, 0.0f, 0.0f};
    Box b = a;
    b.vel = {0.0f, 0.0f, 0.0f};
    // Half extents of 0.05 reach 0.1 m together, so this leaves an overlap of only 5 mm.
    b.pos = {0.095f, RigidBodyScene::kHeight, 0.0f};
    RigidBody* ra = Make(a);
    RigidBody* rb = Make(b);
    RigidBody::Update(kDt);
    EXPECT_TRUE(ra->HasHadObjectCollision());
    EXPECT_TRUE(rb->HasHadObjectCollision());
    // The resting body is pushed along and the moving one slowed: the contact was answered, not
    // just noted.
    EXPECT_GT(rb->GetLinearVelocity().x, 0.0f);
    EXPECT_LT(ra->GetLinearVelocity().x, 1.0f);
    EXPECT_EQ(EventSys::Flush(0), 1);
}

TEST_F(RigidBodyCollisionTest, TwoAnimatingBodiesNeverCollideOneAnimatingBodyDoes)
{
    struct Case {
        bool animA, animB, collide;
    } cases[] = {{true, true, false}, {true, false, true}, {false, true, true}, {false, false, true}};
    // All four combinations are run, so the order of the two bodies in the pair is shown not to
    // matter.
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.animA << c.animB);
        auto [a, b] = Pair();
        a->SetAnimating(c.animA);
        b->SetAnimating(c.animB);
        RigidBody::Update(kDt);
        EXPECT_EQ(a->HasHadObjectCollision(), c.collide);
        EXPECT_EQ(b->HasHadObjectCollision(), c.collide);
        // The flush also empties the queue, so a record from one case can't be counted in the
        // next.
        EXPECT_EQ(EventSys::Flush(0), c.collide ? 1 : 0);
        DestroyBodies();
    }
}

// ---- response --------------------------------------------------------------------------

TEST_F(RigidBodyCollisionTest, ResponsePostsOneObjectRecordWithImpulsesPerOwnMass)
{
    Owner* carOwner = MakeOwner("pvehicle", "car", SIMABLE_VEHICLE);
    Owner* propOwner = MakeOwner("smackable", "prop", SIMABLE_SMACKABLE);
    Box carBox;
    carBox.vel = {4.0f, 0.0f, 0.0f};
    Box propBox;
    propBox.pos = {0.9f, RigidBodyScene::kHeight, 0.0f};
    propBox.mass = 250.0f;
    RigidBody* car = Make(carBox, carOwner);
    RigidBody* prop = Make(propBox, propOwner);

    // The car is passed first, so it is objA in the record and its handle is the one listened to.
    const Info info = Collide(*car, *prop);
    ASSERT_EQ(info.type, Info::OBJECT);
    EXPECT_EQ(info.objA, static_cast<ISimable*>(carOwner)->GetInstanceHandle());
    EXPECT_EQ(info.objB, static_cast<ISimable*>(propOwner)->GetInstanceHandle());
    EXPECT_FALSE(info.objAImmobile || info.objBImmobile || info.objADetached || info.objBDetached);
    EXPECT_NEAR(info.normal.x, -1.0f, 1e-5f);  // towards the car
    // The record holds the velocities from before the exchange; the car itself is slower than this
    // by now.
    EXPECT_FLOAT_EQ(info.objAVel.x, 4.0f);
    EXPECT_FLOAT_EQ(info.objBVel.x, 0.0f);
    // A's velocity minus B's, here 4 - 0.
    EXPECT_NEAR(info.closingVel.x, 4.0f, 1e-5f);
    ASSERT_GT(info.force, 0.0f);
    // The car's OBJ_MOMENT_SCALE doubles its mass in the exchange, not in the record.
    EXPECT_FLOAT_EQ(info.impulseA, info.force / 1000.0f);
    // Each side's share is the force over its own mass: a force of 1000 would read 1.0 for the car
    // and 4.0 for the prop.
    EXPECT_FLOAT_EQ(info.impulseB, info.force / 250.0f);
    // Both moved: the velocities of the exchange are theirs now.
    EXPECT_LT(car->GetLinearVelocity().x, 4.0f);
    EXPECT_GT(prop->GetLinearVelocity().x, 0.0f);
    EXPECT_TRUE(car->HasHadObjectCollision() && prop->HasHadObjectCollision());
}

TEST_F(RigidBodyCollisionTest, AttachedPropHoldsBelowItsDetachForceAndComesLooseAbove)
{
    struct Case {
        float detachForce;
        // Decides both flags of the record: a prop that holds is reported immobile, and one that
        // gives way is reported detached, never both.
        bool loose;
    } cases[] = {{1e9f, false}, {10.0f, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.detachForce);
        Owner* carOwner = MakeOwner("pvehicle", "car", SIMABLE_VEHICLE);
        Owner* propOwner = MakeOwner("smackable", "prop", SIMABLE_SMACKABLE);
        auto [car, prop] = Pair(carOwner, propOwner);
        prop->SetMass(250.0f);
        // The second argument is the force the attachment withstands. Both limits lie far from the
        // force of this contact, so neither case depends on its exact value.
        prop->AttachedToWorld(true, c.detachForce);

        const Info info = Collide(*car, *prop);
        ASSERT_EQ(info.type, Info::OBJECT);
        EXPECT_EQ(info.objBImmobile, !c.loose);
        EXPECT_EQ(info.objBDetached, c.loose);
        EXPECT_FALSE(info.objAImmobile || info.objADetached);
        // Coming loose changes the prop for good: it is no longer attached, so later contacts find
        // it free.
        EXPECT_EQ(prop->IsAttachedToWorld(), !c.loose);
        EXPECT_EQ(prop->GetLinearVelocity().x > 0.0f, c.loose);
        if (!c.loose) {
            // Held: the car alone backs out the whole depth (its box is
            // padded by 0.1 m in x), and the prop's impulse is per the car's mass.
            EXPECT_NEAR(car->GetPosition().x, -0.2f, 1e-5f);
            EXPECT_FLOAT_EQ(prop->GetPosition().x, 0.9f);
            EXPECT_FLOAT_EQ(info.impulseB, info.force / 1000.0f);
            EXPECT_LT(car->GetLinearVelocity().x, 4.0f);
        } else {
            // Once loose, the prop answers with its own 250 kg again.
            EXPECT_FLOAT_EQ(info.impulseB, info.force / 250.0f);
            // The car keeps going forward, since the light prop it has torn loose can't stop it.
            EXPECT_GT(car->GetLinearVelocity().x, 0.0f);
        }
        DestroyBodies();
    }
}

// Calls Separate directly with a chosen normal and depth. Props share the depth by how fast each
// one runs into the contact, other bodies in inverse proportion to mass, and a held body takes
// none of it.
TEST_F(RigidBodyCollisionTest, SeparationSharesTheDepthBySpeedForPropsAndByMassOtherwise)
{
    const UMath::Vector3 n{-1.0f, 0.0f, 0.0f};  // from b towards a
    struct Case {
        const char* what;
        SimableType type;
        float velA, velB, massB;
        // aPenetrates tells whose motion the contact point follows.
        bool aImmobile, bImmobile, aPenetrates;
        // Fractions of the depth, adding up to 1 in each row. By mass, 1000 kg against 3000 kg
        // moves a by 3000 / 4000 = 0.75. For props moving at 3 and 1, b's speed leads away from a
        // and earns it no share, so a takes the whole depth.
        float moveA, moveB;  // along -x for a, +x for b
    } cases[] = {
        {"props at equal speeds, unequal masses", SIMABLE_SMACKABLE, 2.0f, -2.0f, 3000.0f, false, false, true, 0.5f, 0.5f},
        {"props, b at rest", SIMABLE_SMACKABLE, 3.0f, 0.0f, 1000.0f, false, false, false, 1.0f, 0.0f},
        {"props, b moving away faster", SIMABLE_SMACKABLE, 3.0f, 1.0f, 1000.0f, false, false, true, 1.0f, 0.0f},
        {"vehicles by mass", SIMABLE_VEHICLE, 2.0f, -2.0f, 3000.0f, false, false, true, 0.75f, 0.25f},
        {"a held", SIMABLE_VEHICLE, 2.0f, -2.0f, 1000.0f, true, false, false, 0.0f, 1.0f},
    };
    const float depth = 0.2f;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Both use the prop collection even when the type is a vehicle, so only the type changes
        // and no car padding or moment scale gets in.
        Owner* oa = MakeOwner("smackable", "prop", c.type);
        Owner* ob = MakeOwner("smackable", "prop", c.type);
        Box boxA;
        boxA.vel = {c.velA, 0.0f, 0.0f};
        Box boxB;
        // Centres 0.8 m apart with half extents of 0.5 overlap by 0.2 m, the depth handed to
        // Separate.
        boxB.pos = {0.8f, RigidBodyScene::kHeight, 0.0f};
        boxB.vel = {c.velB, 0.0f, 0.0f};
        boxB.mass = c.massB;
        RigidBody* a = Make(boxA, oa);
        RigidBody* b = Make(boxB, ob);
        UMath::Vector3 point{0.4f, 0.0f, 0.0f};
        ASSERT_TRUE(RigidBody::Separate(*a, c.aImmobile, *b, c.bImmobile, n, point, depth, c.aPenetrates));
        EXPECT_NEAR(a->GetPosition().x, -depth * c.moveA, 1e-6f);
        EXPECT_NEAR(b->GetPosition().x, 0.8f + depth * c.moveB, 1e-6f);
        // The point moves with the penetrating body. For the vehicles, a goes to -0.15, b to 0.85
        // and the point to 0.4 - 0.15 = 0.25. In the held case b moves by 0.2 and takes the point
        // to 0.6.
        EXPECT_NEAR(point.x, 0.4f + (c.aPenetrates ? -depth * c.moveA : depth * c.moveB), 1e-6f);
        DestroyBodies();
    }
}

TEST_F(RigidBodyCollisionTest, BodiesAlreadyPartingAreSeparatedButPostNoRecord)
{
    auto [a, b] = Pair();
    // Turned round after creation: a now moves away from b while the boxes still overlap by 0.1 m.
    a->SetLinearVelocity({-4.0f, 0.0f, 0.0f});
    // Called directly, not through Collide, which expects exactly one record and an owner on a.
    RigidBody::OnObjectOverlap(*a, *b, kDt);
    EXPECT_EQ(EventSys::Flush(0), 0);
    EXPECT_NEAR(b->GetPosition().x - a->GetPosition().x, 1.0f, 1e-5f);  // equal masses: half each
    EXPECT_NEAR(a->GetPosition().x, -0.05f, 1e-5f);
    // Only the positions are mended; both velocities stay as they were.
    EXPECT_FLOAT_EQ(a->GetLinearVelocity().x, -4.0f);
    EXPECT_FLOAT_EQ(b->GetLinearVelocity().x, 0.0f);
}

TEST_F(RigidBodyCollisionTest, SeparationRefusesShallowContactsAndTwoHeldBodies)
{
    auto [a, b] = Pair();
    UMath::Vector3 point{0.45f, 0.0f, 0.0f};
    const UMath::Vector3 n{-1.0f, 0.0f, 0.0f};
    // Too shallow to be worth moving anything, although both bodies are free.
    EXPECT_FALSE(RigidBody::Separate(*a, false, *b, false, n, point, 1e-6f, true));
    // The depth is ample here, but neither body may move. A refusal returns false and leaves the
    // positions and the contact point untouched, hence the exact comparisons below.
    EXPECT_FALSE(RigidBody::Separate(*a, true, *b, true, n, point, 0.1f, true));
    EXPECT_EQ(a->GetPosition().x, 0.0f);
    EXPECT_EQ(b->GetPosition().x, 0.9f);
    EXPECT_EQ(point.x, 0.45f);
}

// Checks the moment A would bring into a contact with B. An unswitched car picks its scale by the
// kind of body it meets. A switched car drops to a tenth, but only against a prop that answers and
// isn't attached.
TEST_F(RigidBodyCollisionTest, MomentScalesFollowTheVehiclesSwitchAndThePropsAnswer)
{
    struct Case {
        const char* what;
        const char* clsA;
        const char* collA;
        SimableType typeA;
        const char* clsB;
        const char* collB;
        SimableType typeB;
        // Attachment cancels the answer: the same pair gives 100 kg when the prop is free and the
        // full 1000 kg when it is attached.
        bool bAttached;
        float mass, scale;  // of A's moment
    } cases[] = {
        // "car" tuning: OBJ_MOMENT_SCALE (1, 1, 1, 2), VEHICLE_MOMENT_SCALE (3, 3, 3, 0).
        {"plain car against a prop", "pvehicle", "car", SIMABLE_VEHICLE, "smackable", "prop", SIMABLE_SMACKABLE,
         false, 2000.0f, 1.0f},
        {"plain car against a switched car", "pvehicle", "car", SIMABLE_VEHICLE, "pvehicle", "switchcar",
         SIMABLE_VEHICLE, false, 1000.0f, 3.0f},
        {"switched car against an answering prop", "pvehicle", "switchcar", SIMABLE_VEHICLE, "smackable",
         "reactprop", SIMABLE_SMACKABLE, false, 100.0f, 0.1f},
        {"switched car against an attached answering prop", "pvehicle", "switchcar", SIMABLE_VEHICLE, "smackable",
         "reactprop", SIMABLE_SMACKABLE, true, 1000.0f, 1.0f},
        {"switched car against a silent prop", "pvehicle", "switchcar", SIMABLE_VEHICLE, "smackable", "prop",
         SIMABLE_SMACKABLE, false, 1000.0f, 1.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        RigidBody* a = Make(Box(), MakeOwner(c.clsA, c.collA, c.typeA));
        RigidBody* b = Make(Box(), MakeOwner(c.clsB, c.collB, c.typeB));
        b->AttachedToWorld(c.bAttached, 0.0f);
        Dynamics::Collision::Moment moment(static_cast<const Dynamics::IEntity&>(*a));
        // A default plane will do, since the rows differ only in the two bodies.
        Dynamics::Collision::Plane plane;
        // Changes the moment it is given, so the results are read from there.
        a->ModifyCollision(*b, plane, moment);
        EXPECT_FLOAT_EQ(moment.mMass, c.mass);
        EXPECT_FLOAT_EQ(moment.mInertialScale.y, c.scale);
        // A is neither attached nor immobile by tuning in any row, so it always stays mobile.
        EXPECT_FALSE(moment.mImmobile);
        DestroyBodies();
    }
}

// Covers two ways of being held: the rock by its IMMOBILE tuning, for good, and the post by an
// attachment with a limit.
TEST_F(RigidBodyCollisionTest, HeldBodiesMeetMobileOnesImmobileAndAnchoredOnesKeepTheirCentre)
{
    RigidBody* car = Make(Box(), MakeOwner("pvehicle", "car", SIMABLE_VEHICLE));
    RigidBody* rock = Make(Box(), MakeOwner("smackable", "rock", SIMABLE_SMACKABLE));
    RigidBody* post = Make(Box(), MakeOwner("smackable", "prop", SIMABLE_SMACKABLE));
    post->AttachedToWorld(true, 500.0f);
    const Dynamics::Collision::Plane plane{};
    // Builds a new moment on each call, so changes from one pairing can't carry over into the
    // next.
    auto modified = [&](RigidBody* self, RigidBody* other) {
        Dynamics::Collision::Moment m(static_cast<const Dynamics::IEntity&>(*self));
        self->ModifyCollision(*other, plane, m);
        return m;
    };
    Dynamics::Collision::Moment m = modified(rock, car);
    EXPECT_TRUE(m.mImmobile);
    EXPECT_EQ(m.mBrakingForce, 0.0f);  // never comes loose
    m = modified(post, car);
    EXPECT_TRUE(m.mImmobile);
    // The attachment's limit is passed on in the moment, where the response can weigh the
    // contact's force against it.
    EXPECT_EQ(m.mBrakingForce, 500.0f);
    m = modified(post, rock);  // against a held body nothing holds the post
    EXPECT_EQ(m.mBrakingForce, 0.0f);
    EXPECT_FALSE(m.mFixedCG);
    car->SetAnchored(true);
    // The same body without an anchor would leave the flag false, as the post does just above.
    EXPECT_TRUE(modified(car, post).mFixedCG);
}

// ---- passive contacts ------------------------------------------------------------------

TEST_F(RigidBodyCollisionTest, PassivePrimitiveRecordsOneEntryAndPostsNothing)
{
    const RigidBodyScene::Bounds bounds(SensorBounds());
    Box sensorBox;
    sensorBox.geoms = bounds.Root();
    RigidBody* sensor = Make(sensorBox);
    Box solidBox;
    // 0.1 m into the sensor's box and moving further in, so a solid box here would have answered
    // with a push and a record.
    solidBox.pos = {0.9f, RigidBodyScene::kHeight, 0.0f};
    solidBox.vel = {-1.0f, 0.0f, 0.0f};
    RigidBody* solid = Make(solidBox, MakeOwner("smackable", "prop", SIMABLE_SMACKABLE));

    // Through the whole step, so the entry comes from a real contact between the two.
    RigidBody::Update(kDt);
    EXPECT_EQ(EventSys::Flush(0), 0);
    EXPECT_FALSE(solid->HasHadObjectCollision());
    EXPECT_TRUE(sensor->HasHadPassiveCollision());
    std::vector<RigidBody::PassiveCollisionInfo> entries;
    sensor->ForEachPassiveCollision([&](const RigidBody::PassiveCollisionInfo& e) { entries.push_back(e); });
    ASSERT_EQ(entries.size(), 1u);
    // The name is that of the sensor's own primitive, while the remaining fields describe the body
    // that touched it.
    EXPECT_EQ(entries[0].geomName, UCrc32("feeler"));
    EXPECT_EQ(entries[0].otherObj, solid);
    EXPECT_EQ(entries[0].simType, SIMABLE_SMACKABLE);
    EXPECT_FLOAT_EQ(entries[0].otherVel.x, -1.0f);
    EXPECT_FLOAT_EQ(solid->GetLinearVelocity().x, -1.0f);  // passes unhindered

    // Entries stay until they are cleared.
    sensor->ClearPassiveCollisions();
    entries.clear();
    sensor->ForEachPassiveCollision([&](const RigidBody::PassiveCollisionInfo& e) { entries.push_back(e); });
    EXPECT_TRUE(entries.empty());
}

TEST_F(RigidBodyCollisionTest, PassiveCacheKeepsTheFiveNewestNewestFirst)
{
    const RigidBodyScene::Bounds bounds(SensorBounds());
    Box sensorBox;
    sensorBox.geoms = bounds.Root();
    RigidBody* sensor = Make(sensorBox);
    const Primitive& prim = *sensor->GetPrimitives().GetHead();
    std::vector<RigidBody*> others;
    for (int i = 0; i < 7; ++i) {
        Box other;
        // 10 m apart, so nothing touches: the entries come only from the direct calls below, in a
        // known order.
        other.pos = {10.0f * (i + 1), RigidBodyScene::kHeight, 0.0f};
        others.push_back(Make(other));
        sensor->SetPassiveCollision(*others.back(), prim);
    }
    std::vector<const RigidBody*> seen;
    sensor->ForEachPassiveCollision([&](const RigidBody::PassiveCollisionInfo& e) { seen.push_back(e.otherObj); });
    ASSERT_EQ(seen.size(), 5u);
    // others[6], recorded last, comes first and others[2] last. The two oldest, 0 and 1, were
    // dropped to make room.
    for (int i = 0; i < 5; ++i) EXPECT_EQ(seen[i], others[6 - i]);

    // A body without passive primitives keeps no cache: recording does nothing.
    others[0]->SetPassiveCollision(*sensor, prim);
    EXPECT_FALSE(others[0]->HasHadPassiveCollision());
}

// A vehicle about to be deleted, with its simable and rigid body.
struct GoingVehicle : UCOM::Object, Stubs::StubSimable, Stubs::StubVehicle {
    explicit GoingVehicle(IRigidBody* body) : UCOM::Object(2), StubSimable(this), StubVehicle(this), mBody(body) {}
    IRigidBody* GetRigidBody() override { return mBody; }
    const IRigidBody* GetRigidBody() const override { return mBody; }
    // The way from a vehicle to its body leads through its simable: this object plays both parts
    // and ends at mBody.
    ISimable* GetSimable() override { return this; }
    const ISimable* GetSimable() const override { return this; }
    // Borrowed: the fixture's mBodies still destroys the body.
    IRigidBody* mBody;
};

// Entries hold plain pointers to other bodies, so the cache has to drop them when a vehicle goes,
// or it would keep pointing at a deleted body.
TEST_F(RigidBodyCollisionTest, ADeletedVehicleLeavesNoPassiveEntryBehind)
{
    const RigidBodyScene::Bounds bounds(SensorBounds());
    Box sensorBox;
    sensorBox.geoms = bounds.Root();
    RigidBody* sensor = Make(sensorBox);
    RigidBody* car = Make(Box());
    RigidBody* truck = Make(Box());
    const Primitive& prim = *sensor->GetPrimitives().GetHead();
    // The car is recorded before and after the truck, so dropping only the newest entry would not
    // be enough.
    for (RigidBody* other : {car, truck, car}) sensor->SetPassiveCollision(*other, prim);

    IVehicleCache* cache = nullptr;
    // A sensor's cache enters itself in the global table of vehicle caches. This test has a single
    // sensor, so the name is enough to find it.
    for (IVehicleCache* c : IVehicleCache::_mTable)
        if (std::string(c->GetCacheName()) == "RigidBody::PassiveCollisionCache") cache = c;
    ASSERT_NE(cache, nullptr);
    GoingVehicle going(car);
    // Asking changes nothing, even with entries for the car present; only the removal call below
    // drops them.
    EXPECT_EQ(cache->OnQueryVehicleCache(&going, nullptr), VCR_DONTCARE);
    cache->OnRemovedVehicleCache(&going);
    std::vector<const RigidBody*> seen;
    sensor->ForEachPassiveCollision([&](const RigidBody::PassiveCollisionInfo& e) { seen.push_back(e.otherObj); });
    // The truck's entry survives, so removal goes by body and doesn't simply empty the cache.
    EXPECT_EQ(seen, std::vector<const RigidBody*>{truck});
}

TEST_F(RigidBodyCollisionTest, SensorsBeyondTheRoomOfTheVehicleCacheTableRecordNothing)
{
    const RigidBodyScene::Bounds bounds(SensorBounds());
    Box sensorBox;
    sensorBox.geoms = bounds.Root();
    RigidBody* other = Make(Box());
    std::vector<RigidBody*> sensors;
    // Each sensor takes one place in the table, which is what ends the loop. Places already taken
    // when the test starts are counted too.
    while (IVehicleCache::_mTable.size() < IVehicleCache::_mTable.GetMaxCapacity())
        sensors.push_back(Make(sensorBox));
    RigidBody* extra = Make(sensorBox);
    // A full table doesn't stop the body from being made; it only goes without a cache.
    ASSERT_NE(extra, nullptr);
    const Primitive& prim = *extra->GetPrimitives().GetHead();
    extra->SetPassiveCollision(*other, prim);
    EXPECT_FALSE(extra->HasHadPassiveCollision());
    // The sensor that got the last place still records, so the limit falls exactly at the table's
    // capacity.
    sensors.back()->SetPassiveCollision(*other, prim);
    EXPECT_TRUE(sensors.back()->HasHadPassiveCollision());
}

}  // namespace
