// Tests of the car reset: the remembered places, the requests and their
// refusals, the stuck rules (roof, air, unknown ground, hole) and the
// speed a car comes back with, on a flat test world.
#include <gtest/gtest.h>

#include "VehicleFixture.h"
#include "support/TestRenderConn.h"
#include "gameplay/GPickUpManager.h"
#include "gameplay/GRaceStatus.h"
#include "support/RaceKinds.h"
#include "physics/Invulnerability.h"
#include "sim/SimSurface.h"
#include "sim/interfaces/IRBVehicle.h"
#include "sim/interfaces/IRigidBody.h"
#include "vehicle/ResetCar.h"
#include "world/FlatGround.h"
#include "support/RaceLoop.h"
#include "world/WWorldPos.h"
#include "world/TrackChunkMemory.h"
#include "world/WRoadNav.h"
#include "world/WRoadRecords.h"
#include "lib/TrackDataWriter.h"

namespace {

using namespace VehicleFixture;

// The length of one check step. A single Tick(kTick) after a Put therefore lets the mechanic see
// that position exactly once.
constexpr float kTick = 0.1f;

// Test bed for one car's reset mechanic. Tests set the car's position, surface and wheel state by
// hand, then run the mechanic's check task themselves, so time passes for the reset only as far as
// Tick takes it.
class ResetCarTest : public VehicleTest {
protected:
    void AddCars(VaultWriter::VaultBuilder& db) override
    {
        db.AddClass("carreset");
        VaultWriter::CollectionBuilder* reset = db.AddCollection("carreset", "default");
        reset->SetFloat("RESET_INVULNERABLE_TIME", 2.0f);
        reset->SetFloat("IN_AIR_UPNESS", 45.0f);
        // The air case of the stuck test is built around this value: 1.3 s of ticks fall short of
        // it, 1.6 s go past it.
        reset->SetFloat("IN_AIR_UPNESS_TIME", 1.5f);
        VaultWriter::CollectionBuilder* car = AddCar(db, "resetting");
        car->SetStringKey("BEHAVIOR_MECHANIC_RESET", "ResetCar");
        car->SetStringKey("BEHAVIOR_MECHANIC_RIGIDBODY", "RBVehicle");
    }
    void SetUp() override
    {
        VehicleTest::SetUp();
        mGround = std::make_unique<FlatGround>();
        SimSurface::InitSystem();
        mAsphalt = SimSurface::Lookup(UCrc32("asphalt"));
    }
    void TearDown() override
    {
        // Only some tests create the race status, hence the check before shutting it down.
        if (GRaceStatus::Exists()) GRaceStatus::Shutdown();
        // This is a global switch. Clearing it here keeps a test that ends early from turning
        // automatic resets off for the tests after it.
        Tweak_DisableAutoReset = false;
        mGround.reset();
        WWorld::fgWorld = nullptr;
        VehicleTest::TearDown();
    }

    // A racer standing on asphalt at the origin, heading +z.
    PVehicle* MakeRacer(DriverClass driver = DRIVER_RACER)
    {
        mCar = Make("resetting", driver);
        EXPECT_NE(mCar, nullptr);
        mReset = Find<ResetCar>(*mCar, BEHAVIOR_MECHANIC_RESET);
        mSuspension = Find<TestSuspension>(*mCar, BEHAVIOR_MECHANIC_SUSPENSION);
        EXPECT_NE(mReset, nullptr);
        SetGround(mAsphalt);
        return mCar;
    }
    void SetGround(const Attrib::Collection* surface) { mCar->GetWPos().fSurface = surface; }
    // Moves the car without giving it any speed. Set at most one of the two flags: both write the
    // side axis v0, so together they would not leave a proper rotation.
    void Put(float x, float y, float z, bool upsideDown = false, bool alongX = false)
    {
        UMath::Matrix4 m = UMath::Matrix4::kIdentity;
        if (alongX) {
            // Side and forward axes change together, which makes a quarter turn about y: forward
            // (v2) becomes +x and side (v0) becomes -z.
            m.v0 = UMath::Vector4{0.0f, 0.0f, -1.0f, 0.0f};
            m.v2 = UMath::Vector4{1.0f, 0.0f, 0.0f, 0.0f};
        }
        if (upsideDown) {
            // Up and side are both negated, which is a half roll about the forward axis. Negating
            // up alone would give a mirrored matrix instead of a rotation.
            m.v1 = UMath::Vector4{0.0f, -1.0f, 0.0f, 0.0f};
            m.v0 = UMath::Vector4{-1.0f, 0.0f, 0.0f, 0.0f};
        }
        mCar->GetRigidBody()->PlaceObject(m, UMath::Vector3{x, y, z});
    }
    void Tick(float seconds)
    {
        // The small margin absorbs the rounding of the summed steps. Tick(0.2f) runs at t = 0 and
        // 0.1 and stops at 0.2; without the margin, a sum that came out slightly low could add a
        // step and upset the tests that count ticks.
        for (float t = 0.0f; t < seconds - 1e-4f; t += kTick) mReset->OnTask(mReset->GetCheckTask(), kTick);
    }
    // Drives along +z leaving places at 0, 5, 10, 15 and 20 m.
    void DriveAndRecord()
    {
        // Five places are left but four remain, at 5, 10, 15 and 20 m. That is why the tests
        // expect a car to come back at z = 5 and not at 0.
        for (int i = 0; i <= 4; ++i) {
            Put(0.0f, 1.0f, 5.0f * static_cast<float>(i));
            Tick(kTick);
        }
        ASSERT_EQ(mReset->GetCookies().Count(), 4);
    }
    float Z() const { return mCar->GetPosition().z; }
    eInvulnerablitiy Invulnerability() const
    {
        // A body that lacks the interface reads as not invulnerable, so a test expecting a reset
        // state fails on the comparison instead of on a null pointer.
        const IRBVehicle* body = UCOM::QueryInterface<IRBVehicle>(static_cast<IVehicle*>(mCar));
        return body != nullptr ? body->GetInvulnerability() : INVULNERABLE_NONE;
    }
    // Leaves the recorded ground so that nothing more is remembered.
    void LeaveTheRoad() { mSuspension->mOnGround = 3; }

    std::unique_ptr<FlatGround> mGround;
    const Attrib::Collection* mAsphalt = nullptr;
    // A raw pointer, as are the two below, which are looked up in this car. Tests that go through
    // several cases delete the car themselves, and after that all three are stale until the next
    // MakeRacer.
    PVehicle* mCar = nullptr;
    ResetCar* mReset = nullptr;
    TestSuspension* mSuspension = nullptr;
};

// Follows one manual reset through its three refusals: with no place, while pending, and after the
// car is back.
TEST_F(ResetCarTest, AManualResetReturnsToTheOldestPlaceAtLowSpeedOnce)
{
    MakeRacer();
    EXPECT_FALSE(mReset->ResetVehicle(true, 0.0f)) << "no remembered place";
    DriveAndRecord();
    EXPECT_FLOAT_EQ(mReset->GetCookies().NthOldest(0).position.z, 5.0f);
    // This has to come before the ticks below. The trail is full, so a place remembered at z = 40
    // could push out the one at z = 5 that the test expects.
    LeaveTheRoad();
    Put(30.0f, 1.0f, 40.0f);

    EXPECT_TRUE(mReset->ResetVehicle(true, 0.0f));
    EXPECT_FALSE(mReset->ResetVehicle(true, 0.0f)) << "a reset is already pending";
    EXPECT_FLOAT_EQ(mReset->GetRespawnSpeedMph(), 20.0f);
    EXPECT_EQ(Invulnerability(), INVULNERABLE_FROM_RESET);
    Tick(0.1f);
    EXPECT_FLOAT_EQ(Z(), 40.0f) << "the despawn effect plays first";
    // The second step after the request moves the car. Other tests use Tick(0.2f) to carry a
    // requested reset to its end.
    Tick(0.1f);
    // No road network: the recorded place is used unchanged.
    EXPECT_NEAR(Z(), 5.0f, 1e-3f);
    EXPECT_NEAR(mCar->GetPosition().x, 0.0f, 1e-3f);
    // 20 mph is about 8.94 m/s, the unit GetSpeed uses.
    EXPECT_NEAR(mCar->GetSpeed(), 20.0f * 0.44703f, 1e-3f);
    EXPECT_EQ(Invulnerability(), INVULNERABLE_FROM_MANUAL_RESET);
    // One of the four places is left, the one just used. The refusal below is therefore not for
    // want of a place.
    ASSERT_EQ(mReset->GetCookies().Count(), 1);
    EXPECT_FLOAT_EQ(mReset->GetCookies().Newest().position.z, 5.0f);
    EXPECT_FALSE(mReset->ResetVehicle(true, 0.0f)) << "still invulnerable";
}

TEST_F(ResetCarTest, AFastManualResetComesBackAt55Mph)
{
    MakeRacer();
    DriveAndRecord();
    LeaveTheRoad();
    // 60 mph in m/s, about 26.8. The respawn speed is already settled when the request returns, as
    // no tick runs before it is read.
    mCar->SetSpeed(60.0f / 2.23699f);
    EXPECT_TRUE(mReset->ResetVehicle(true, 0.0f));
    EXPECT_FLOAT_EQ(mReset->GetRespawnSpeedMph(), 55.0f);
}

// Each way of being stuck, and how long it takes to be noticed.
TEST_F(ResetCarTest, StuckCarsResetAutomaticallyAfterTheirTime)
{
    enum Stuck { kRoof, kAir, kUnknownGround };
    const struct {
        Stuck stuck;
        float notYet, reset;
    } cases[] = {{kRoof, 4.0f, 0.2f}, {kAir, 1.3f, 0.3f}, {kUnknownGround, 1.3f, 0.3f}};
    // Each case ticks up to just before its limit and then just past it. The roof case must still
    // be waiting at 4.0 s and resetting by 4.2 s; the gap leaves room for rounding in the summed
    // time.
    for (const auto& c : cases) {
        MakeRacer();
        DriveAndRecord();
        switch (c.stuck) {
        case kRoof:  // one wheel still touching: not in the air
            mSuspension->mOnGround = 1;
            Put(10.0f, 1.0f, 40.0f, true);
            break;
        case kAir:
            mSuspension->mOnGround = 0;
            Put(10.0f, 20.0f, 40.0f, true);
            SetGround(SimSurface::mUnknown);
            mSuspension->mNullWheels = 4;
            break;
        case kUnknownGround:
            SetGround(SimSurface::mUnknown);
            mSuspension->mNullWheels = 2;
            Put(10.0f, 1.0f, 40.0f);
            break;
        }
        Tick(c.notYet);
        EXPECT_FALSE(mReset->IsResetting()) << c.stuck;
        Tick(c.reset);
        EXPECT_TRUE(mReset->IsResetting()) << c.stuck;
        // The car was only placed, not driven, yet gets 55 mph, whereas a manual reset of such a
        // car gives 20.
        EXPECT_FLOAT_EQ(mReset->GetRespawnSpeedMph(), 55.0f);
        // A new car for each case means no pending reset or running timer carries over.
        delete mCar;
    }
}

TEST_F(ResetCarTest, NothingResetsAutomaticallyWhenSwitchedOffEmptyOrFinished)
{
    MakeRacer();
    // Set before the first tick, so the upside-down car cannot remember a place during the 6 s,
    // which are well past the roof limit.
    mSuspension->mOnGround = 1;
    Put(10.0f, 1.0f, 40.0f, true);
    Tick(6.0f);
    EXPECT_FALSE(mReset->IsResetting()) << "nothing remembered";
    delete mCar;

    GRaceStatus::Init();
    // The last row is the counterpart to the others: a finished racer outside a drag race still
    // resets, so finishing alone does not stop it.
    const struct {
        bool disabled, drag;
        int finish;
        bool resets;
        const char* what;
    } cases[] = {{true, false, 0, false, "auto reset off"},
                 {false, false, kFinishReason_EngineBlown, false, "engine blown"},
                 {false, false, kFinishReason_Totaled, false, "totalled"},
                 {false, true, kFinishReason_Completed, false, "finished drag racer"},
                 {false, false, kFinishReason_Completed, true, "finished circuit racer"}};
    const RaceKinds::Kind drag("drag");
    for (const auto& c : cases) {
        MakeRacer();
        DriveAndRecord();
        Tweak_DisableAutoReset = c.disabled;
        GRaceStatus::fObj->mRaceParms = c.drag ? drag.Parms() : nullptr;
        GRaceStatus::fObj->mRacerCount = 1;
        // A fresh entry clears the finish reason left by the previous case before this car is put
        // in the slot.
        GRaceStatus::fObj->mRacerInfo[0] = GRacerInfo();
        GRaceStatus::fObj->mRacerInfo[0].mIsimable = mCar;
        GRaceStatus::fObj->mRacerInfo[0].Finish(c.finish);
        mSuspension->mOnGround = 1;
        Put(10.0f, 1.0f, 40.0f, true);
        // The same 4.2 s that are enough for a car on its roof in the stuck test, so a missing
        // reset comes from the case and not from the time.
        Tick(4.2f);
        EXPECT_EQ(mReset->IsResetting(), c.resets) << c.what;
        Tweak_DisableAutoReset = false;
        delete mCar;
    }
}

TEST_F(ResetCarTest, ACarInAHoleResetsOnlyNearTheGroundBelowIt)
{
    MakeRacer();
    DriveAndRecord();
    SetGround(SimSurface::mReset);
    // With three wheels down the car neither counts as airborne nor remembers the hole as a place
    // to return to.
    mSuspension->mOnGround = 3;
    Put(10.0f, 2.5f, 40.0f);
    Tick(0.1f);
    EXPECT_FALSE(mReset->IsResetting()) << "2.5 m above the ground";
    Put(10.0f, 1.9f, 40.0f);
    // One tick is enough at 1.9 m, so this rule has no waiting time like the roof and air rules.
    Tick(0.1f);
    EXPECT_TRUE(mReset->IsResetting());
}

TEST_F(ResetCarTest, AnAutomaticResetSoonAfterAnotherComesBackAtStandstill)
{
    MakeRacer();
    DriveAndRecord();
    SetGround(SimSurface::mReset);
    mSuspension->mOnGround = 3;
    Put(10.0f, 1.0f, 40.0f);
    Tick(0.1f);
    ASSERT_TRUE(mReset->IsResetting());
    Tick(0.2f);
    EXPECT_NEAR(Z(), 5.0f, 1e-3f);
    EXPECT_NEAR(mCar->GetSpeed(), 55.0f * 0.44703f, 1e-3f) << "the first comes back at speed";

    // Still in the hole: the next reset follows within 3.5 s of the first
    // request and comes back at standstill.
    Tick(0.1f);
    // The surface was set by hand and stays on the car when it is moved, so the next check asks
    // again, about 0.3 s after the first request.
    ASSERT_TRUE(mReset->IsResetting());
    Tick(0.2f);
    EXPECT_FALSE(mReset->IsResetting());
    EXPECT_NEAR(Z(), 5.0f, 1e-3f);
    EXPECT_EQ(mCar->GetSpeed(), 0.0f);
}

TEST_F(ResetCarTest, ACarriedPickUpIsDroppedWhenTheCarIsPutBack)
{
    GRaceStatus::Init();
    for (bool carried : {true, false}) {
        MakeRacer();
        DriveAndRecord();
        GPickUpManager pickUps;
        GFixedPickUpSpawner spawner;
        GPickUpRocket pickUp(pickUps, spawner);
        // In the second round the racer's slot refers to the pick-up although it has no carrier,
        // which separates the two links that a drop clears.
        pickUp.mCarrier = carried ? static_cast<ISimable*>(mCar) : nullptr;
        GRaceStatus::fObj->mRacerCount = 1;
        GRaceStatus::fObj->mRacerInfo[0] = GRacerInfo();
        GRaceStatus::fObj->mRacerInfo[0].mIsimable = mCar;
        GRaceStatus::fObj->mRacerInfo[0].mPickUp = &pickUp;
        LeaveTheRoad();
        ASSERT_TRUE(mReset->ResetVehicle(true, 0.0f));
        Tick(0.1f);
        EXPECT_EQ(GRaceStatus::fObj->mRacerInfo[0].GetPickUp(), &pickUp) << "not before the car is put back";
        Tick(0.1f);
        EXPECT_EQ(pickUp.GetCarrier(), nullptr);
        // Dropping it is the racer's too; a pick-up nobody carries stays where it is.
        EXPECT_EQ(GRaceStatus::fObj->mRacerInfo[0].GetPickUp(), carried ? nullptr : &pickUp);
        // The slot points at the car and at a pick-up local to this round. Both are about to go,
        // so it is emptied first.
        GRaceStatus::fObj->mRacerInfo[0] = GRacerInfo();
        delete mCar;
    }
}

// Reset zones on the map's 2-D frame (z, -x): a reset-to-point zone puts a
// car inside it back at once; a guided-reset zone takes a manual reset only.
class ResetCarZoneTest : public ResetCarTest {
protected:
    void TearDown() override
    {
        mMemory.Unload();
        ResetCarTest::TearDown();
    }
    // A zone over the 2-D square 30..50 x -20..0 (world x 0..20, z 30..50)
    // whose place is world (5, 0, 70), facing +x.
    void LoadZone(eTrackPathZoneType type)
    {
        // Drops any zone loaded earlier, so the count of one below holds on repeated calls too.
        mMemory.Unload();
        ChunkWriter writer;
        // Corners are (z, -x): {30, -20} is world x = 20, z = 30.
        TrackDataWriter::WriteZones(writer, {{type, {{30, -20}, {50, -20}, {50, 0}, {30, 0}}}});
        mMemory.Load(writer);
        ASSERT_EQ(TheTrackPathManager.NumZones, 1);
        // In the same frame, (70, -5) is world z = 70, x = 5, and the direction (0, -1) is world
        // +x.
        TheTrackPathManager.pZones->Position = bVector2(70.0f, -5.0f);
        TheTrackPathManager.pZones->Direction = bVector2(0.0f, -1.0f);
    }
    TrackChunkMemory mMemory;
};

TEST_F(ResetCarZoneTest, AResetToPointZonePutsTheCarBackAtItsPlaceAtOnce)
{
    LoadZone(TRACK_PATH_ZONE_RESET_TO_POINT);
    MakeRacer();
    Put(10.0f, 1.0f, 40.0f);
    // A single step moves the car, with no wait for the despawn effect, and no driven trail is
    // needed beforehand.
    Tick(kTick);
    EXPECT_NEAR(mCar->GetPosition().x, 5.0f, 1e-3f);
    EXPECT_NEAR(Z(), 70.0f, 1e-3f);
    UMath::Matrix4 m;
    mCar->GetTransform(m);
    EXPECT_NEAR(m.v2.x, 1.0f, 1e-3f) << "facing the zone's direction";
    EXPECT_FALSE(mReset->IsResetting());
    EXPECT_EQ(Invulnerability(), INVULNERABLE_FROM_RESET);
}

TEST_F(ResetCarZoneTest, AGuidedResetZoneTakesOnlyAManualReset)
{
    LoadZone(TRACK_PATH_ZONE_GUIDED_RESET);
    for (bool manual : {true, false}) {
        MakeRacer();
        // The trail runs from z = 5 to 20, outside the zone's 30 to 50, so z = 5 and z = 70 tell
        // clearly which place was used.
        DriveAndRecord();
        LeaveTheRoad();
        Put(10.0f, 1.0f, 40.0f);
        ASSERT_TRUE(mReset->ResetVehicle(manual, 0.0f));
        Tick(0.2f);
        EXPECT_NEAR(Z(), manual ? 70.0f : 5.0f, 1e-3f) << manual;
        delete mCar;
    }
}

}  // namespace

TEST_F(ResetCarTest, AnExplicitPlaceIsUsedAsGivenWithTheEffectsAndTheInvulnerabilityWatch)
{
    MakeRacer();
    TestRenderConn conn(mCar->GetWorldID());
    conn.Loaded();
    // No trail is driven here: the explicit place alone makes the request acceptable, and the last
    // request is refused once it has been cleared.
    mReset->SetResetPosition(UMath::Vector3{3.0f, 1.0f, 30.0f}, UMath::Vector3{1.0f, 0.0f, 0.0f});
    EXPECT_TRUE(mReset->HasResetPosition());
    LeaveTheRoad();
    Put(10.0f, 1.0f, 40.0f);
    ASSERT_TRUE(mReset->ResetVehicle(false, 0.0f));
    EXPECT_EQ(conn.FX(), 2) << "the despawn effect";
    Tick(0.2f);
    EXPECT_NEAR(mCar->GetPosition().x, 3.0f, 1e-3f);
    EXPECT_NEAR(Z(), 30.0f, 1e-3f);
    EXPECT_EQ(conn.FX(), 3) << "the car stood still when it was put back";
    // The body stays invulnerable here (it is not stepped): the effect
    // shows again every 2 s.
    Tick(1.7f);
    EXPECT_EQ(conn.FX(), 3);
    // Together with the 1.7 s before, this reaches 2.0 s after the car was put back, when the
    // effect is due again.
    Tick(0.3f);
    EXPECT_EQ(conn.FX(), 10);

    mReset->ClearResetPosition();
    EXPECT_FALSE(mReset->HasResetPosition());
    EXPECT_FALSE(mReset->ResetVehicle(false, 0.0f));
}

// The race loop's bottom straight runs along +x at z = 20, one lane each way.
class ResetCarRoadTest : public ResetCarTest {
protected:
    void SetUp() override
    {
        ResetCarTest::SetUp();
        // The flat ground from the base set-up gives way to the loop's own world. The track data
        // must be loaded before the road network starts, since the network is built from it.
        mGround.reset();
        WWorld::Init();
        mMemory.Load(mLoop.Write());
        WRoadNetwork::Init();
    }
    void TearDown() override
    {
        WRoadNetwork::Shutdown();
        mMemory.Unload();
        // The barrier pointer may still refer to a wall local to the finished test, so it is
        // cleared along with its count.
        TheTrackPathManager.NumBarriers = 0;
        TheTrackPathManager.pBarriers = nullptr;
        WWorld::Close();
        ResetCarTest::TearDown();
    }
    RaceLoop mLoop;
    TrackChunkMemory mMemory;
};

TEST_F(ResetCarRoadTest, ARecordedPlaceMovesToTheNearestResetLaneUnlessItIsFarOrWalledOff)
{
    // A wall between the recorded place and the road, along x at z = 23.
    TrackPathBarrier wall{{bVector2(23.0f, -50.0f), bVector2(23.0f, -70.0f)}, 1, 0, 0, 0, 0};
    // The place is at x = 60, z = 25, and the road at z = 20. The wall, in (z, -x), spans x = 50
    // to 70 at z = 23 and so cuts the way between them. A height of 4.5 m passes the 6 m rule,
    // which leaves the 3.5 m ground check to turn it down.
    const struct {
        float height;
        bool walled, snapped;
        const char* what;
    } cases[] = {{1.0f, false, true, "near the road"},
                 {7.0f, false, false, "the lane is more than 6 m below"},
                 {4.5f, false, false, "no ground within 3.5 m below the lane"},
                 {1.0f, true, false, "a barrier in between"}};
    for (const auto& c : cases) {
        TheTrackPathManager.NumBarriers = c.walled ? 1 : 0;
        TheTrackPathManager.pBarriers = c.walled ? &wall : nullptr;
        MakeRacer();
        // Faces along the road, and the single tick leaves this as the sole place, so the reset
        // has no other to choose.
        Put(60.0f, c.height, 25.0f, false, true);
        Tick(kTick);
        ASSERT_EQ(mReset->GetCookies().Count(), 1) << c.what;
        LeaveTheRoad();
        Put(90.0f, 1.0f, 60.0f);
        ASSERT_TRUE(mReset->ResetVehicle(true, 0.0f)) << c.what;
        Tick(0.2f);
        EXPECT_NEAR(mCar->GetPosition().x, 60.0f, 0.5f) << c.what;
        // The lane lies to one side of the centre line, hence the 2 m of play. That still ends at
        // z = 22, clear of the unmoved place at 25.
        if (c.snapped)
            EXPECT_NEAR(Z(), 20.0f, 2.0f) << c.what;
        else
            EXPECT_NEAR(Z(), 25.0f, 1e-3f) << c.what;
        delete mCar;
    }
}

TEST_F(ResetCarRoadTest, NoPlaceIsRememberedOnASegmentFlaggedAgainstResets)
{
    MakeRacer();
    WRoadNav nav;
    nav.InitAtPoint(UMath::Vector3{60.0f, 0.0f, 20.0f}, UMath::Vector3{1.0f, 0.0f, 0.0f}, false, 1.0f, 0, 0, 32.0f);
    ASSERT_TRUE(nav.IsValid());
    // The suspension borrows this local object, so the pointer is taken back at the end of the
    // test, before nav goes out of scope.
    mSuspension->mNav = &nav;
    // The flag is set on the loaded segment itself, which the navigation hands out as const. The
    // old flags are kept so that they can be put back.
    WRoadSegment& segment = const_cast<WRoadSegment&>(nav.GetSegment());
    const unsigned int flags = segment.fFlags;
    segment.fFlags |= kSegNoResetHere;
    Put(60.0f, 1.0f, 20.0f, false, true);
    Tick(kTick);
    EXPECT_EQ(mReset->GetCookies().Count(), 0);
    segment.fFlags = flags;
    // Position, surface and wheels are as in the tick before. The cleared flag is the one
    // difference, so it accounts for the place now being remembered.
    Tick(kTick);
    EXPECT_EQ(mReset->GetCookies().Count(), 1);
    mSuspension->mNav = nullptr;
}
