// The truck's body and its trailer: hitching at the fifth-wheel nodes of
// both bounds, posing the trailer, brakes passed on, the unhitch limits with
// their two events, the trailer kept and killed with the truck, and the
// trailer a truck's tuning names made with the truck.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <type_traits>
#include <vector>

#include "core/umath/VU0.h"
#include "events/EventSys.h"
#include "physics/Articulation.h"
#include "physics/RBTractor.h"
#include "sim/IAttachable.h"
#include "support/CarOwner.h"
#include "support/RigidBodySetup.h"
#include "VehicleFixture.h"

namespace {

// The truck is placed at this height, so the trailer's expected height is measured from it.
constexpr float kHeight = RigidBodyScene::kHeight;

// A truck on a stand-in owner, whose trailer the test hands it; trucks made
// through the vehicle factory make their own (below).
class TestTractor : public RBTractor {
public:
    using RBTractor::RBTractor;
    // Builds the derived class under the real behaviour name. A failed construction comes back as
    // null through the cast, which SetUp checks.
    static TestTractor* Make(const BehaviorParams& bp)
    {
        return static_cast<TestTractor*>(ConstructAs<TestTractor>(bp, "RBTractor"));
    }
    // Sets the pointer only. Nothing is hitched until the truck is next placed.
    void SetTrailer(IVehicle* trailer) { mTrailer = trailer; }
};

// A rotation about z, the axis the trucks face along, so it tips them sideways. An eighth of a
// turn gives v0 = (0.707, 0.707, 0) and leans the up axis v1 to (-0.707, 0.707, 0).
UMath::Matrix4 Rolled(float turns)
{
    UMath::Matrix4 m;
    VU0_MATRIX4Init(m);
    const float a = turns * 6.2831853f;
    m.v0 = {std::cos(a), std::sin(a), 0.0f, 0.0f};
    m.v1 = {-std::sin(a), std::cos(a), 0.0f, 0.0f};
    return m;
}

class RBTractorTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(mScene.Loaded());
        ASSERT_NE(mTractorBounds.Root(), nullptr);
        ASSERT_NE(mTrailerBounds.Root(), nullptr);
        mTruck = std::make_unique<CarOwner>("car", DRIVER_TRAFFIC, false);
        mLoad = std::make_unique<CarOwner>("car", DRIVER_NONE, false);
        mTractor = static_cast<TestTractor*>(MakeBody<TestTractor>(mTruck.get(), mTractorBounds, 0.0f));
        mTrailer = static_cast<RBTrailer*>(MakeBody<RBTrailer>(mLoad.get(), mTrailerBounds, -6.0f));
        ASSERT_NE(mTractor, nullptr);
        ASSERT_NE(mTrailer, nullptr);
        // The truck is handed only the trailer's vehicle, so the vehicle must carry its body
        // before the first hitch.
        mLoad->mBody = mTrailer;
        mTractor->SetTrailer(mLoad.get());
        // Drops whatever building the bodies queued, so later flushes count only the test's own
        // events.
        EventSys::ClearQueues(-1);
    }
    void TearDown() override
    {
        // Null when a test has already destroyed the truck. Once both bodies are gone no joint may
        // be left in the shared list, or it would refer to deleted bodies and leak into the next
        // test.
        if (mTractor != nullptr) Behavior::Destroy(mTractor);
        Behavior::Destroy(mTrailer);
        EXPECT_TRUE(Dynamics::Articulation::JoinList.IsEmpty());
        EventSys::ClearQueues(-1);
    }
    // Makes either body from the given bounds, differing only in class and z. The trailer starts
    // at z = -6, where its kingpin at +4 already meets the fifth wheel at -2.
    template <class Body>
    static Behavior* MakeBody(CarOwner* owner, const RigidBodyScene::Bounds& bounds, float z)
    {
        RigidBodyScene::Box box;
        box.pos = {0.0f, kHeight, z};
        box.geoms = bounds.Root();
        const RBComplexParams params{box.pos, box.vel, box.angVel, box.mat, box.mass, box.moment, box.dim, true,
                                     box.geoms, 0u};
        const Sim::Param p = Sim::Param::Of(params);
        // The signature reads the same for both bodies; the template argument alone decides the
        // class.
        const UCrc32 sig("RBTractor"), mech("BEHAVIOR_MECHANIC_RIGIDBODY");
        // An inherited Construct cannot know TestTractor, and SetTrailer needs a real one, so that
        // class goes through its own Make.
        if constexpr (std::is_same_v<Body, TestTractor>)
            return TestTractor::Make(BehaviorParams(p, owner, sig, mech));
        else
            return Body::Construct(BehaviorParams(p, owner, sig, mech));
    }
    // Puts the pair back to level with all wheels down and then places the truck, which is what
    // hitches. Resetting first matters to the table of cases, where the previous one may have left
    // the pair tipped, in the air or apart.
    void Hitch()
    {
        mTractor->SetOrientation(UMath::Matrix4::kIdentity);
        mTrailer->SetOrientation(UMath::Matrix4::kIdentity);
        mTruck->mWheelsDown = mLoad->mWheelsDown = 4;
        mTractor->PlaceObject(UMath::Matrix4::kIdentity, {0.0f, kHeight, 0.0f});
        // Discards events from the placing, so that a following flush counts only what unhitching
        // posts.
        EventSys::ClearQueues(-1);
    }

    RigidBodyScene::Setup mScene;
    // The fifth wheel sits 2 m behind the truck's centre and 0.5 m up. Under the joint hangs a
    // second node that holds its limit.
    const RigidBodyScene::Bounds mTractorBounds{
        RigidBodyScene::Hitch("tractor", CollisionGeometry::kBounds_JointFirstBody, {0.0f, 0.5f, -2.0f},
                              CollisionGeometry::kBounds_JointConical, {0.5f, 0.5f, 0.1f})};
    // The matching kingpin is 4 m ahead of the trailer's centre and 0.4 m up. Joining the two
    // points puts the trailer at z = -2 - 4 = -6 and y = 0.5 - 0.4 = 0.1 from the truck.
    const RigidBodyScene::Bounds mTrailerBounds{
        RigidBodyScene::Hitch("trailer", CollisionGeometry::kBounds_JointSecondBody, {0.0f, 0.4f, 4.0f},
                              CollisionGeometry::kBounds_JointPartner, {0.1f, 1.0f, 0.1f})};
    std::unique_ptr<CarOwner> mTruck, mLoad;
    TestTractor* mTractor = nullptr;
    RBTrailer* mTrailer = nullptr;
};

TEST_F(RBTractorTest, PlacingTheTruckHitchesAndPosesItsTrailer)
{
    // Having a trailer is not the same as being hitched to it.
    EXPECT_FALSE(mTractor->IsHitched());
    Hitch();
    ASSERT_TRUE(mTractor->IsHitched());
    EXPECT_EQ(mTractor->GetTrailer(), static_cast<IVehicle*>(mLoad.get()));
    EXPECT_TRUE(Dynamics::Articulation::IsJoined(mTractor, mTrailer));
    EXPECT_NEAR(mTractor->Get5thWheel().z, -2.0f, 1e-3f);
    // In the trailer's own space; in the world the same point lies at -6 + 4 = -2, on the truck's
    // fifth wheel.
    EXPECT_NEAR(mTractor->GetTrailer5thWheel().z, 4.0f, 1e-3f);
    // The kingpin on the fifth wheel: 6 m behind and 0.1 m above the truck.
    ASSERT_FALSE(mLoad->mPlaced.empty());
    EXPECT_NEAR(mLoad->mPlaced.back().z, -6.0f, 1e-3f);
    EXPECT_NEAR(mLoad->mPlaced.back().y, kHeight + 0.1f, 1e-3f);
    EXPECT_EQ(mLoad->mPlacedFacing.z, 1.0f);
    // The truck never collides with its own hitched trailer.
    EXPECT_FALSE(mTractor->CanCollideWith(*mTrailer));
    // Hitched, the trailer brakes with the truck and shares its invulnerability.
    mTruck->mBrake = 0.7f;
    mTruck->mHandBrake = 1.0f;
    // Brakes are passed on by this update, so they are set on the truck first and read from the
    // trailer after it.
    mTractor->UpdateTrailer(0.1f);
    EXPECT_EQ(mLoad->mBrake, 0.7f);
    EXPECT_EQ(mLoad->mHandBrake, 1.0f);
    mTractor->SetInvulnerability(INVULNERABLE_FROM_RESET, 2.0f);
    EXPECT_EQ(mTrailer->GetInvulnerability(), INVULNERABLE_FROM_RESET);
}

// Each case hitches the pair afresh, spoils one thing and runs half-second updates. A lean of
// either body, an angle between them or too long in the air each suffices on its own.
TEST_F(RBTractorTest, TippingOrFlyingUnhitchesAndBothPostJointDetached)
{
    struct Case {
        const char* what;
        // In turns, 0.125 is 45 degrees and 0.055 is 19.8. The bent pair leans 19.8 degrees each
        // way, so the angle between the two is what undoes it.
        float truckRoll, trailerRoll;  // turns about z
        // One wheel down still counts as being in the air.
        int trailerWheels;
        // Four updates make exactly 2 s and must keep the hitch; the fifth, at 2.5 s, is past the
        // limit.
        int updates;  // of half a second
        bool unhitched;
    } cases[] = {
        {"level", 0.0f, 0.0f, 4, 1, false},
        {"trailer tipped", 0.0f, 0.125f, 4, 1, true},
        {"truck tipped", 0.125f, 0.0f, 4, 1, true},
        {"bent", 0.055f, -0.055f, 4, 1, true},  // each 20 degrees, 40 apart
        {"two seconds in the air", 0.0f, 0.0f, 1, 4, false},
        {"longer in the air", 0.0f, 0.0f, 1, 5, true},
    };
    for (const Case& c : cases) {
        Hitch();
        ASSERT_TRUE(mTractor->IsHitched()) << c.what;
        mTruck->mBrake = 0.5f;
        // Tipped only after Hitch, which would level both bodies again.
        mTractor->SetOrientation(Rolled(c.truckRoll));
        mTrailer->SetOrientation(Rolled(c.trailerRoll));
        mLoad->mWheelsDown = c.trailerWheels;
        for (int i = 0; i < c.updates; ++i) mTractor->UpdateTrailer(0.5f);
        EXPECT_EQ(mTractor->IsHitched(), !c.unhitched) << c.what;
        EXPECT_EQ(Dynamics::Articulation::IsJoined(mTractor), !c.unhitched) << c.what;
        // One event for the truck and one for the trailer, and the message
        // each sends to stop its traffic driver.
        EXPECT_EQ(EventSys::Flush(0), c.unhitched ? 4 : 0) << c.what;
        if (c.unhitched) {
            // Unhitching releases the trailer's brake although the truck still holds 0.5, so a
            // loose trailer does not keep the last value passed to it.
            EXPECT_EQ(mLoad->mBrake, 0.0f) << c.what;
        }
    }
}

// The truck asks the vehicle cache to keep its own trailer and has no opinion on other cars. Since
// it keeps the trailer alive, it also has to kill it on its way out.
TEST_F(RBTractorTest, TruckKeepsItsTrailerAndKillsItWhenItGoes)
{
    Hitch();
    EXPECT_EQ(mTractor->OnQueryVehicleCache(mLoad.get(), nullptr), VCR_WANT);
    EXPECT_EQ(mTractor->OnQueryVehicleCache(mTruck.get(), nullptr), VCR_DONTCARE);
    EXPECT_STREQ(mTractor->GetCacheName(), "RBTractor");

    Behavior::Destroy(mTractor);
    // Keeps TearDown from destroying the body a second time.
    mTractor = nullptr;
    EXPECT_EQ(mLoad->mKills, 1);
}

// Detaching anything other than the trailer leaves the pair alone. Detaching the trailer drops the
// pointer, breaks the joint and kills the trailer, once.
TEST_F(RBTractorTest, DetachedTrailerIsForgottenAndKilled)
{
    Hitch();
    IAttachable* truck = nullptr;
    IAttachable* load = nullptr;
    ASSERT_TRUE(static_cast<ISimable*>(mTruck.get())->QueryInterface(&truck));
    ASSERT_TRUE(static_cast<ISimable*>(mLoad.get())->QueryInterface(&load));
    mTractor->OnOwnerDetached(truck);
    EXPECT_TRUE(mTractor->IsHitched());
    mTractor->OnOwnerDetached(load);
    EXPECT_EQ(mTractor->GetTrailer(), nullptr);
    EXPECT_FALSE(Dynamics::Articulation::IsJoined(mTrailer));
    EXPECT_EQ(mLoad->mKills, 1);
}

// A trailer taken out of the cache is already on its way out, so it is forgotten and unjoined but
// not killed, in contrast to a detached one.
TEST_F(RBTractorTest, RemovedTrailerIsForgotten)
{
    Hitch();
    mTractor->OnRemovedVehicleCache(mTruck.get());
    EXPECT_TRUE(mTractor->IsHitched());
    mTractor->OnRemovedVehicleCache(mLoad.get());
    EXPECT_EQ(mTractor->GetTrailer(), nullptr);
    EXPECT_FALSE(mTractor->IsHitched());
    EXPECT_FALSE(Dynamics::Articulation::IsJoined(mTrailer));
    Behavior::Destroy(mTractor);
    mTractor = nullptr;
    EXPECT_EQ(mLoad->mKills, 0);
}

// Trucks made through the vehicle factory, whose tunings name their trailer.
// The hitched pair's shapes carry the fifth wheels of the body tests above.
class RBTractorSpawnTest : public VehicleFixture::VehicleTest {
protected:
    // Four kinds of truck: one whose trailer has no fifth wheel, a rig whose trailer has one, one
    // that names no trailer, and one whose trailer does not exist. CollisionKey ties the rig and
    // its trailer to the shapes loaded in SetUp.
    void AddCars(VaultWriter::VaultBuilder& db) override
    {
        VehicleFixture::AddCar(db, "box", "TRAILER");
        VehicleFixture::AddCar(db, "hitchbox", "TRAILER")->SetUInt("CollisionKey", Attrib::StringHash32("trailer"));
        Truck(db, "truck")->SetRefSpec("Trailer", "pvehicle", "box");
        VaultWriter::CollectionBuilder* rig = Truck(db, "rig");
        rig->SetRefSpec("Trailer", "pvehicle", "hitchbox");
        rig->SetUInt("CollisionKey", Attrib::StringHash32("tractor"));
        Truck(db, "lorry");
        Truck(db, "stray")->SetRefSpec("Trailer", "pvehicle", "nosuchtrailer");
    }
    // The shapes are written to memory and loaded as a chunk before any car is made, because a
    // body looks for its fifth wheel in its bounds.
    void SetUp() override
    {
        VehicleTest::SetUp();
        BoundsPackWriter shapes;
        AddHitch(shapes, "tractor", CollisionGeometry::kBounds_JointFirstBody, {0.0f, 0.5f, -2.0f},
                 CollisionGeometry::kBounds_JointConical, {0.5f, 0.5f, 0.1f});
        AddHitch(shapes, "trailer", CollisionGeometry::kBounds_JointSecondBody, {0.0f, 0.4f, 4.0f},
                 CollisionGeometry::kBounds_JointPartner, {0.1f, 1.0f, 0.1f});
        ChunkWriter chunks;
        shapes.WritePack(chunks);
        // Holds the chunk's memory for as long as it is loaded.
        mHitches = std::make_unique<VehicleFixture::AlignedChunk>(chunks.GetBuffer());
        ASSERT_TRUE(CallChunkLoader(mHitches->chunk()));
    }
    // The cars go first, with the base class, as their bodies use the shapes. Only then can the
    // joint list be empty and the chunk be unloaded. It is null if SetUp stopped early.
    void TearDown() override
    {
        VehicleTest::TearDown();
        EXPECT_TRUE(Dynamics::Articulation::JoinList.IsEmpty());
        if (mHitches != nullptr) CallChunkUnloader(mHitches->chunk());
    }
    // Writes a three-level tree: the body's box as the root (parent -1), the joint under it, and
    // the limit under the joint, centred on the joint's own point.
    static void AddHitch(BoundsPackWriter& w, const char* name, unsigned short jointFlag, const UMath::Vector3& point,
                         unsigned short limitFlag, const UMath::Vector3& limitHalf)
    {
        w.BeginCollection(UCrc32(name));
        const int root = w.AddNode(-1, RigidBodyScene::Node("body",
                                                            CollisionGeometry::kBounds_Box |
                                                                CollisionGeometry::kBounds_CollideWorld |
                                                                CollisionGeometry::kBounds_CollideObjects,
                                                            {0.0f, 0.0f, 0.0f}, {1.0f, 0.7f, 2.2f}));
        const int joint = w.AddNode(root, RigidBodyScene::Node("5THWHEEL", jointFlag, point, {0.1f, 0.1f, 0.1f}));
        w.AddNode(joint, RigidBodyScene::Node("LIMIT", limitFlag, {0.0f, 0.0f, 0.0f}, limitHalf));
    }
    static VaultWriter::CollectionBuilder* Truck(VaultWriter::VaultBuilder& db, const char* name)
    {
        VaultWriter::CollectionBuilder* truck = VehicleFixture::AddCar(db, name);
        truck->SetStringKey("BEHAVIOR_MECHANIC_RIGIDBODY", "RBTractor");
        return truck;
    }
    // Null when the car's rigid body is missing, so the tests check it before use.
    static RBTractor* Body(const PVehicle& car)
    {
        return VehicleFixture::Find<RBTractor>(car, BEHAVIOR_MECHANIC_RIGIDBODY);
    }
    std::unique_ptr<VehicleFixture::AlignedChunk> mHitches;
};

TEST_F(RBTractorSpawnTest, ATruckWhoseTuningNamesATrailerMakesItWhereItStands)
{
    // Away from the origin and facing +x, so a trailer left in a default pose would fail the
    // checks.
    mSpot = {3.0f, 0.0f, 7.0f};
    mHeading = {1.0f, 0.0f, 0.0f};
    PVehicle* truck = Make("truck", DRIVER_TRAFFIC);
    ASSERT_NE(truck, nullptr);
    RBTractor* body = Body(*truck);
    ASSERT_NE(body, nullptr);
    ASSERT_EQ(CountCars(), 2);
    PVehicle* trailer = truck->GetNext();
    ASSERT_EQ(body->GetTrailer(), static_cast<IVehicle*>(trailer));
    // Driverless, made from the named tuning where the truck stands, facing its way,
    // kept by the truck and attached to it.
    EXPECT_EQ(trailer->GetDriverClass(), DRIVER_NONE);
    EXPECT_EQ(trailer->GetVehicleAttributes().GetCollection(), Attrib::StringToKey("box"));
    const IRigidBody* trailerBody = trailer->GetRigidBody();
    ASSERT_NE(trailerBody, nullptr);
    // Without fifth wheels nothing moves the trailer back, so it shares the truck's spot instead
    // of standing behind it.
    EXPECT_NEAR(trailerBody->GetPosition().x, 3.0f, 1e-4f);
    EXPECT_NEAR(trailerBody->GetPosition().z, 7.0f, 1e-4f);
    UMath::Vector3 facing;
    trailerBody->GetForwardVector(facing);
    EXPECT_NEAR(facing.x, 1.0f, 1e-4f);
    EXPECT_STREQ(trailer->GetCacheName(), "RBTractor");
    EXPECT_EQ(body->OnQueryVehicleCache(trailer, nullptr), VCR_WANT);
    EXPECT_TRUE(truck->IsAttached(static_cast<ISimable*>(trailer)));
    // Neither body has a fifth wheel, so the pair runs unhitched.
    EXPECT_FALSE(body->IsHitched());
}

// Making the truck is enough here; the test places nothing itself.
TEST_F(RBTractorSpawnTest, ATruckAndTrailerWithFifthWheelsAreMadeHitched)
{
    PVehicle* truck = Make("rig", DRIVER_TRAFFIC);
    ASSERT_NE(truck, nullptr);
    RBTractor* body = Body(*truck);
    ASSERT_NE(body, nullptr);
    ASSERT_NE(body->GetTrailer(), nullptr);
    EXPECT_TRUE(body->IsHitched());
    EXPECT_TRUE(Dynamics::Articulation::IsJoined(body));
    EXPECT_NEAR(body->Get5thWheel().z, -2.0f, 1e-3f);
    EXPECT_NEAR(body->GetTrailer5thWheel().z, 4.0f, 1e-3f);
}

// A missing tuning is treated like none at all: the truck is still made, just without a trailer.
TEST_F(RBTractorSpawnTest, ATruckWithoutOrWithAMissingTrailerRunsAlone)
{
    for (const char* name : {"lorry", "stray"}) {
        PVehicle* truck = Make(name, DRIVER_TRAFFIC);
        ASSERT_NE(truck, nullptr) << name;
        ASSERT_NE(Body(*truck), nullptr) << name;
        EXPECT_EQ(Body(*truck)->GetTrailer(), nullptr) << name;
        EXPECT_EQ(CountCars(), 1) << name;
        // Deleted so that the next name again counts a single car.
        delete truck;
    }
}

}  // namespace
