// World and ground collisions of full rigid bodies on a flat loaded ground
// at y = 0: the ground probe and its contact count, lifting out of the
// ground, the records posted, barrier walls, world boxes, instance tests in
// 3D, the wall reactions of player cars and the mesh limits.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "PhysicsStep.h"
#include "attrib/VaultTestSupport.h"
#include "core/umath/VU0.h"
#include "devlink/ScreenPrintf.h"
#include "support/ScreenPrintfLines.h"
#include "events/EventSys.h"
#include "main/AttribVaultLoad.h"
#include "main/Startup.h"
#include "physics/PhysicsObject.h"
#include "physics/RigidBody.h"
#include "physics/dynamics/DynamicsMoment.h"
#include "physics/dynamics/DynamicsVector.h"
#include "sim/InterfaceStubs.h"
#include "sim/SimCollision.h"
#include "sim/SimSurface.h"
#include "support/PhysicsCars.h"
#include "support/RigidBodyScene.h"
#include "support/SimHost.h"
#include "world/WCollider.h"
#include "world/WCollisionItems.h"
#include "world/FlatGround.h"

namespace {

using PhysicsStep::kDt;
using Sim::Collision::Info;
using PhysicsCars::Value;

// A one-sided wall 5 m tall over the foot line a-b (both at y = 0), facing
// the right of its run from a to b, as a track's walls face the road.
CollisionPackWriter::Barrier Wall(const UMath::Vector3& a, const UMath::Vector3& b)
{
    return {a, {b.x, b.y + 5.0f, b.z}};
}

class SimableOwner : public PhysicsObject {
public:
    SimableOwner(const char* collection, SimableType type, bool player)
        : PhysicsObject("pvehicle", collection, type, nullptr, 0), mIsPlayer(player)
    {
    }
    IModel* GetModel() override { return nullptr; }
    const IModel* GetModel() const override { return nullptr; }
    void OnTaskSimulate(float) override {}
    bool IsPlayer() const override { return mIsPlayer; }
    bool mIsPlayer;
};

// A car that answers as a vehicle.
class CarOwner : public SimableOwner, public Stubs::StubVehicle {
public:
    CarOwner(const char* collection, bool player)
        : SimableOwner(collection, SIMABLE_VEHICLE, player), Stubs::StubVehicle(this)
    {
    }
};

struct CollisionLog : Sim::Collision::IListener {
    std::vector<Info> got;
    void OnCollision(const Info& info) override { got.push_back(info); }
    int Count(unsigned int type) const
    {
        int n = 0;
        for (const Info& i : got) n += i.type == type ? 1 : 0;
        return n;
    }
};

using RigidBodyScene::Reaction;
class RigidBodyWorldTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        if (!EventSys::Exists()) InitEventSystem();
        SimHost::SetExists(true);
        EventSys::ClearQueues(0);
        VaultWriter::VaultBuilder db("db");
        db.AddDatabase();
        db.AddClass("pvehicle");
        db.AddClass("rigidbodyspecs");
        for (const char* name : {"plain", "box3d", "car", "bare"}) db.AddCollection("pvehicle", name);
        for (const char* name : {"plain", "box3d", "car"}) {
            VaultWriter::CollectionBuilder* c = db.AddCollection("rigidbodyspecs", name);
            c->SetFloat("GRAVITY", -9.81f);
            c->SetFloat("SLEEP_VELOCITY", 0.5f);
            c->Set("WORLD_MOMENT_SCALE", 0, Value(UMath::Vector4{1.0f, 1.0f, 1.0f, 0.0f}));
            c->Set("GROUND_MOMENT_SCALE", 0, Value(UMath::Vector4{1.0f, 1.0f, 1.0f, 0.0f}));
            if (std::string(name) == "box3d") c->Set("INSTANCE_3D", 0, Value(true));
            if (std::string(name) == "car") {
                c->Set("WALL_REACTION_FRONT_HEADON", 0, Value(Reaction(0.1f, 0.4f, 0.2f, 2.0f)));
                c->Set("WALL_REACTION_FRONT_GLANCE", 0, Value(Reaction(0.2f, 0.0f, 0.0f, 0.0f)));
                c->Set("WALL_REACTION_REAR_HEADON", 0, Value(Reaction(0.3f, 0.0f, 0.0f, 0.0f)));
                c->Set("WALL_REACTION_REAR_GLANCE", 0, Value(Reaction(0.4f, 0.0f, 0.0f, 0.0f)));
            }
        }
        // "bare" has tuning without wall reactions.
        db.AddCollection("rigidbodyspecs", "bare")->SetFloat("GRAVITY", -9.81f);
        mPack = VaultWriter::BuildVaultPack({&db});
        mDb = LoadAttributeVaultFromPack("TEST.BIN", "db", mPack.data(), static_cast<unsigned int>(mPack.size()));
        ASSERT_NE(mDb, nullptr);
    }
    void TearDown() override
    {
        EventSys::ClearQueues(0);
        mOwners.clear();
        EXPECT_EQ(RigidBody::mCount, 0);
        SimHost::SetExists(false);
        VaultTest::UnloadVault("db", mDb, true);
    }

    // A 2 x 1 x 4 m box of 1000 kg at pos; without bounds it has the default
    // box primitive of its size, taking part in everything. Its records go
    // to mRecords.
    RigidBody* Make(const UMath::Vector3& pos, const char* tuning = "plain", SimableOwner* owner = nullptr)
    {
        if (owner == nullptr) owner = new SimableOwner(tuning, SIMABLE_SMACKABLE, false);
        mOwners.emplace_back(owner);
        UMath::Matrix4 mat = UMath::Matrix4::kIdentity;
        const UMath::Vector3 zero{0.0f, 0.0f, 0.0f}, moment{1000.0f, 1200.0f, 500.0f}, dim{1.0f, 0.5f, 2.0f};
        const RBComplexParams params{pos, zero, zero, mat, 1000.0f, moment, dim, true, nullptr, 0u};
        Behavior* b = owner->LoadBehavior(UCrc32("BEHAVIOR_MECHANIC_RIGIDBODY"), UCrc32("RigidBody"),
                                          Sim::Param::Of(params));
        EXPECT_NE(b, nullptr);
        RigidBody* body = static_cast<RigidBody*>(b);
        body->SetCanWeSkipEveryOtherFrame(false);
        Sim::Collision::AddListener(&mRecords, owner->GetInstanceHandle(), "test");
        return body;
    }
    void Flush() { EventSys::Flush(0); }

    std::vector<uint8_t> mPack;
    Attrib::Vault* mDb = nullptr;
    CollisionLog mRecords;
    std::vector<std::unique_ptr<SimableOwner>> mOwners;
};

TEST_F(RigidBodyWorldTest, BoxRestingOnTheGroundCountsFourContactsAndFallsAsleep)
{
    const FlatGround ground;
    RigidBody* body = Make({0.0f, 0.5f, 0.0f});
    for (int tick = 0; tick < 10 && !body->IsSleeping(); ++tick) RigidBody::Update(kDt);
    ASSERT_TRUE(body->IsSleeping());
    EXPECT_EQ(body->GetNumContactPoints(), 4u);
    EXPECT_TRUE(body->IsInGroundContact());
    EXPECT_NEAR(body->GetPosition().y, 0.5f, 0.01f);
    EXPECT_NEAR(body->GetGroundNormal().y, 1.0f, 2e-4f);  // a face's normal keeps y below 0.9999
    Flush();
    EXPECT_GE(mRecords.Count(Info::GROUND), 1);
}

TEST_F(RigidBodyWorldTest, SunkBoxIsLiftedByItsDepthAndPostsOneGroundRecord)
{
    const FlatGround ground;
    RigidBody* body = Make({3.0f, 0.45f, -2.0f});
    body->GetWCollider()->Refresh(body->GetPosition(), 3.0f, false);  // the world around it
    body->SetLinearVelocity({0.0f, -1.0f, 0.0f});
    body->DoWorldCollisions(2.0f * kDt);
    EXPECT_NEAR(body->GetPosition().y, 0.5f, 1e-4f);
    EXPECT_FLOAT_EQ(body->GetPosition().x, 3.0f);
    EXPECT_EQ(body->GetNumContactPoints(), 4u);
    EXPECT_GT(body->GetLinearVelocity().y, -1.0f);  // the impulse slowed the fall

    Flush();
    ASSERT_EQ(mRecords.got.size(), 1u);
    const Info& r = mRecords.got[0];
    EXPECT_EQ(r.type, static_cast<unsigned int>(Info::GROUND));
    EXPECT_EQ(r.objA, mOwners[0]->GetInstanceHandle());
    EXPECT_EQ(r.objB, nullptr);
    EXPECT_NEAR(r.normal.y, 1.0f, 2e-4f);
    EXPECT_NEAR(r.armA.y, -0.5f, 1e-4f);  // a bottom corner
    EXPECT_FLOAT_EQ(r.objAVel.y, -1.0f);
    EXPECT_GT(r.force, 0.0f);
    EXPECT_FLOAT_EQ(r.impulseA, r.force / 1000.0f);
}

TEST_F(RigidBodyWorldTest, ProbeKeepsSixteenPacketsDeepestFirstAndResolvesOnlyTheFirstThatCloses)
{
    const FlatGround ground;
    RigidBody* body = Make({0.0f, 1.0f, 0.0f});
    body->GetWCollider()->Refresh(body->GetPosition(), 3.0f, false);  // the world around it
    // Sixteen points 1 m below the origin, sunk 1 to 16 mm; the deepest two
    // sit on the right (+x), the others on the left.
    std::vector<UMath::Vector4> first;
    for (int i = 0; i < 16; ++i) {
        const float depth = 0.001f * static_cast<float>(i == 5 ? 16 : (i == 9 ? 15 : 1 + i % 14));
        const float x = (i == 5 || i == 9) ? 1.0f : -1.0f;
        first.push_back({x, -1.0f - depth, 0.1f * static_cast<float>(i), 1.0f});
    }
    // Deeper points still, which come too late to be probed.
    const std::vector<UMath::Vector4> late(4, UMath::Vector4{0.0f, -1.1f, 0.0f, 1.0f});
    ASSERT_TRUE(body->AddCollisionMesh(UCrc32("first"), first.data(), 16, SimSurface(), 0, false));
    ASSERT_TRUE(body->AddCollisionMesh(UCrc32("late"), late.data(), 4, SimSurface(), 0, false));

    struct Case {
        float spin;          // about z: positive lifts the right side
        float expectedArmY;  // the packet resolved
        float expectedArmX;
    } cases[] = {
        {0.0f, -1.016f, 1.0f},  // all close: the deepest is resolved
        {2.0f, -1.014f, -1.0f},  // the right side separates: the deepest on the left is
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.spin);
        body->SetPosition({0.0f, 1.0f, 0.0f});
        body->SetLinearVelocity({0.0f, -0.5f, 0.0f});
        body->SetAngularVelocity({0.0f, 0.0f, c.spin});
        mRecords.got.clear();
        body->DoWorldCollisions(2.0f * kDt);
        EXPECT_EQ(body->GetNumContactPoints(), 16u);
        EXPECT_NEAR(body->GetPosition().y, 1.016f, 1e-5f);  // out by the deepest probed depth
        Flush();
        ASSERT_EQ(mRecords.got.size(), 1u);
        EXPECT_EQ(mRecords.got[0].type, static_cast<unsigned int>(Info::GROUND));
        EXPECT_NEAR(mRecords.got[0].armA.y, c.expectedArmY, 1e-5f);
        EXPECT_FLOAT_EQ(mRecords.got[0].armA.x, c.expectedArmX);
    }
}

TEST_F(RigidBodyWorldTest, InstanceTestsIn3dReplaceTheProbeAndLeaveTheContactCount)
{
    const FlatGround ground;
    RigidBody* body = Make({0.0f, 0.45f, 0.0f}, "box3d");
    body->GetWCollider()->Refresh(body->GetPosition(), 3.0f, false);  // the world around it
    body->GetState().leversInContact = 3;
    body->SetLinearVelocity({0.0f, -1.0f, 0.0f});
    body->DoWorldCollisions(2.0f * kDt);
    EXPECT_EQ(body->GetNumContactPoints(), 3u);
    EXPECT_NEAR(body->GetPosition().y, 0.5f, 1e-5f);  // moved out by the instance contact
    EXPECT_TRUE(body->HasHadWorldCollision());
    Flush();
    EXPECT_EQ(mRecords.Count(Info::GROUND), 0);
    // One contact per body diagonal through the ground: the first lifts the
    // box, the later ones touch the face from where it was lifted to.
    EXPECT_EQ(mRecords.Count(Info::WORLD), 4);
}

TEST_F(RigidBodyWorldTest, BarrierContactsPostOneWorldRecordEachThatReacts)
{
    // Two walls meeting at a corner ahead and to the right of the body,
    // facing it, and one far away.
    const FlatGround ground({Wall({1.0f, 0.0f, 10.0f}, {1.0f, 0.0f, -10.0f}),
                             Wall({-10.0f, 0.0f, 2.0f}, {10.0f, 0.0f, 2.0f}),
                             Wall({50.0f, 0.0f, 10.0f}, {50.0f, 0.0f, -10.0f})});
    struct Case {
        UMath::Vector3 vel;
        int records;
    } cases[] = {
        {{5.0f, 0.0f, 5.0f}, 2},   // into both walls
        {{5.0f, 0.0f, -5.0f}, 1},  // away from the wall ahead
        {{-5.0f, 0.0f, -5.0f}, 0},  // away from both: contacts, no reaction
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.records);
        RigidBody* body = Make({0.05f, 3.0f, 0.05f});
        body->GetWCollider()->Refresh(body->GetPosition(), 60.0f, false);  // all three walls
        ASSERT_EQ(body->GetWCollider()->fBarrierList.size(), 3u);
        body->ResolveForce({0.0f, 0.0f, 0.0f});  // awake, world collisions on
        body->SetLinearVelocity(c.vel);
        mRecords.got.clear();
        body->DoWorldCollisions(2.0f * kDt);
        EXPECT_TRUE(body->HasHadWorldCollision());  // touched either way
        Flush();
        EXPECT_EQ(static_cast<int>(mRecords.got.size()), c.records);
        EXPECT_EQ(mRecords.Count(Info::WORLD), c.records);
        for (const Info& r : mRecords.got) {
            EXPECT_EQ(r.objA, mOwners.back()->GetInstanceHandle());
            EXPECT_LT(r.normal.x + r.normal.z, -0.99f);  // out of one wall, towards the body
        }
        EXPECT_LE(body->GetPosition().x, 0.0f + 1e-5f);  // out of the right wall
        mOwners.pop_back();
    }
}

TEST_F(RigidBodyWorldTest, WorldBoxPushesTheBodyOutAndPostsAWorldRecord)
{
    RigidBody* body = Make({0.0f, 3.0f, 0.0f});
    // A 4 m cube whose top is 10 cm into the body's bottom.
    WCollisionObject crate{};
    crate.fMat = UMath::Matrix4::kIdentity;
    crate.fDimensions = {2.0f, 2.0f, 2.0f, 1.0f};
    crate.fPosRadius = {0.0f, -1.4f, 0.0f, 2.83f};  // standing on y = -1.4
    body->GetWCollider()->fObbList.push_back(&crate);
    body->ResolveForce({0.0f, 0.0f, 0.0f});
    body->SetLinearVelocity({0.0f, -2.0f, 0.0f});
    body->DoWorldCollisions(2.0f * kDt);
    EXPECT_NEAR(body->GetPosition().y, 3.1f, 1e-4f);
    EXPECT_GT(body->GetLinearVelocity().y, -2.0f);
    EXPECT_TRUE(body->HasHadObjectCollision());
    EXPECT_TRUE(body->HasHadWorldCollision());
    Flush();
    ASSERT_EQ(mRecords.got.size(), 1u);
    EXPECT_EQ(mRecords.got[0].type, static_cast<unsigned int>(Info::WORLD));
    EXPECT_FLOAT_EQ(mRecords.got[0].normal.y, 1.0f);
    EXPECT_FLOAT_EQ(mRecords.got[0].objBVel.y, 0.0f);
}

TEST_F(RigidBodyWorldTest, PlayerCarTakesTheWallReactionOfWhereItHitsTheWall)
{
    CarOwner* car = new CarOwner("car", true);
    RigidBody* body = Make({0.0f, 3.0f, 0.0f}, "car", car);
    struct Case {
        UMath::Vector3 point, normal;
        float bonus;  // tells the record apart
    } cases[] = {
        {{0.0f, 0.0f, 2.0f}, {0.0f, 0.0f, -1.0f}, 0.1f},   // front, head-on
        {{0.5f, 0.0f, 2.0f}, {-1.0f, 0.0f, 0.0f}, 0.2f},   // front, glancing
        {{0.0f, 0.0f, -2.0f}, {0.0f, 0.0f, 1.0f}, 0.3f},   // rear, head-on
        {{0.5f, 0.0f, -2.0f}, {-0.6f, 0.0f, 0.8f}, 0.3f},  // rear, just head-on (0.8 >= 0.707)
        {{0.5f, 0.0f, -2.0f}, {-0.8f, 0.0f, 0.6f}, 0.4f},  // rear, glancing
    };
    for (const Case& c : cases) {
        Dynamics::Collision::Plane plane;
        plane.point = Dynamics::Vec::Add(c.point, body->GetPosition());
        plane.normal = c.normal;
        EXPECT_FLOAT_EQ(body->ChooseWallReaction(plane).ElasticityBonus, c.bonus);
    }

    // Head-on at the front: the centre of gravity rises with speed up to 80 mph.
    Dynamics::Collision::Plane front;
    front.point = UMath::Vector3{0.0f, 3.0f, 2.0f};
    front.normal = UMath::Vector3{0.0f, 0.0f, -1.0f};
    struct Speed {
        float speed, rise;
    } speeds[] = {{0.0f, 0.0f}, {17.8812f, 0.2f}, {35.7624f, 0.4f}, {60.0f, 0.4f}};
    for (const Speed& s : speeds) {
        SCOPED_TRACE(s.speed);
        body->SetLinearVelocity({0.0f, 0.0f, s.speed});
        Dynamics::Collision::Moment m(static_cast<const Dynamics::IEntity&>(*body));
        m.mElasticity = 0.95f;
        body->ModifyCollision(nullptr, front, m);
        EXPECT_NEAR(m.mCG.y, s.rise, 1e-5f);
        EXPECT_FLOAT_EQ(m.mCG.z, 0.2f);
        EXPECT_FLOAT_EQ(m.mElasticity, 1.0f);  // 0.95 + 0.1, clamped
        EXPECT_FLOAT_EQ(m.mMass, 2000.0f);
        EXPECT_FLOAT_EQ(m.mInertiaP.y, 2400.0f);
        EXPECT_FLOAT_EQ(m.mInertialScale.x, 1.0f);
    }
}

// Driven head-on into a wall, the player's car takes the front head-on
// reaction, whose elasticity bonus sends it back harder than a computer car
// of the same tuning.
TEST_F(RigidBodyWorldTest, PlayerCarBouncesOffAWallAheadThroughItsReaction)
{
    const FlatGround ground({Wall({-10.0f, 0.0f, 2.0f}, {10.0f, 0.0f, 2.0f})});
    float after[2] = {};
    for (int player = 0; player < 2; ++player) {
        RigidBody* body = Make({0.0f, 3.0f, 0.05f}, "car", new CarOwner("car", player == 1));
        body->GetWCollider()->Refresh(body->GetPosition(), 3.0f, false);  // the wall ahead
        ASSERT_EQ(body->GetWCollider()->fBarrierList.size(), 1u);
        body->ResolveForce({0.0f, 0.0f, 0.0f});
        body->SetLinearVelocity({0.0f, 0.0f, 40.0f});
        mRecords.got.clear();
        // The player's wall contacts show on screen when asked for.
        ClearScreenPrintf();
        Tweak_ShowWallCollisionInfo = true;
        body->DoWorldCollisions(2.0f * kDt);
        Tweak_ShowWallCollisionInfo = false;
        ASSERT_EQ(ShownScreenLineCount(), player);
        if (player == 1) {
            const ShownScreenLine line = ShownScreenLineAt(0);
            EXPECT_EQ(line.x, -300);
            EXPECT_EQ(line.y, 200);
            // The 2.0 of the call is the line's duration in seconds.
            EXPECT_FLOAT_EQ(line.lifetime, 2.0f);
            EXPECT_FLOAT_EQ(line.scale, kScreenPrintfDefaultScale);
            // The contact is the car's front right top corner.
            EXPECT_EQ(line.text.rfind("WALLCOL N[0.000 0.000 -1.000] Pos[   1.0    3.5    2.0] F=", 0), 0u) << line.text;
        }
        Flush();
        ASSERT_EQ(mRecords.got.size(), 1u);
        EXPECT_EQ(mRecords.got[0].type, static_cast<unsigned int>(Info::WORLD));
        EXPECT_FLOAT_EQ(mRecords.got[0].normal.z, -1.0f);
        EXPECT_FLOAT_EQ(mRecords.got[0].objAVel.z, 40.0f);
        after[player] = body->GetLinearVelocity().z;
    }
    EXPECT_LT(after[1], after[0]);
}

TEST_F(RigidBodyWorldTest, WallReactionsNeedAPlayerCarAndAMissingRecordReadsAsZeros)
{
    RigidBody* bare = Make({0.0f, 3.0f, 0.0f}, "bare", new CarOwner("bare", true));
    RigidBody* ai = Make({10.0f, 3.0f, 0.0f}, "car", new CarOwner("car", false));
    Dynamics::Collision::Plane front;
    front.normal = UMath::Vector3{0.0f, 0.0f, -1.0f};
    for (RigidBody* body : {bare, ai}) {
        body->SetLinearVelocity({0.0f, 0.0f, 40.0f});
        front.point = Dynamics::Vec::Add(body->GetPosition(), UMath::Vector3{0.0f, 0.0f, 2.0f});
        Dynamics::Collision::Moment m(static_cast<const Dynamics::IEntity&>(*body));
        m.mElasticity = 0.5f;
        body->ModifyCollision(nullptr, front, m);
        EXPECT_FLOAT_EQ(m.mCG.y, 0.0f);
        EXPECT_FLOAT_EQ(m.mCG.z, 0.0f);
        EXPECT_FLOAT_EQ(m.mElasticity, 0.5f);
        EXPECT_FLOAT_EQ(m.mMass, 1000.0f);
    }
    const RigidBody::WallReaction& none = bare->ChooseWallReaction(front);
    EXPECT_EQ(none.ElasticityBonus, 0.0f);
    EXPECT_EQ(none.HeightShift, 0.0f);
    EXPECT_EQ(none.ForwardShift, 0.0f);
    EXPECT_EQ(none.Scale, 0.0f);
}

TEST_F(RigidBodyWorldTest, MeshesHoldOneToSixteenPointsAndCopyUnlessShared)
{
    RigidBody* body = Make({0.0f, 3.0f, 0.0f});
    std::vector<UMath::Vector4> points(17, UMath::Vector4{0.0f, -1.0f, 0.0f, 1.0f});
    struct Case {
        unsigned int count;
        bool added;
    } cases[] = {{0, false}, {17, false}, {1, true}, {16, true}};
    for (const Case& c : cases)
        EXPECT_EQ(body->AddCollisionMesh(UCrc32("m"), points.data(), c.count, SimSurface(), 0, false), c.added)
            << c.count;
    EXPECT_EQ(body->GetMeshes().mSize, 2);
    EXPECT_EQ(body->GetMeshes().mVertCount, 17);
    EXPECT_FALSE(body->AddCollisionMesh(UCrc32("m"), nullptr, 4, SimSurface(), 0, true));

    ASSERT_TRUE(body->AddCollisionMesh(UCrc32("shared"), points.data(), 4, SimSurface(), 0x0001, true));
    const RigidBody::Mesh* shared = body->GetMeshes().GetTail();
    EXPECT_EQ(shared->mVerts, points.data());
    EXPECT_EQ(shared->mFlags, RigidBody::Mesh::kDisabled);
    const RigidBody::Mesh* copied = body->GetMeshes().GetHead();
    EXPECT_NE(copied->mVerts, points.data());
    EXPECT_EQ(copied->mFlags, RigidBody::Mesh::kOwnsVerts);
    EXPECT_EQ(copied->mVerts[0].y, -1.0f);
}

}  // namespace
