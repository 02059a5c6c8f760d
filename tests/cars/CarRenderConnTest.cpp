// The car render connections: skin slots, the passes over every live car,
// the per-frame update of a car's drawn state, hiding and fading.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <vector>

#include "NosLookFixture.h"
#include "RideFixture.h"
#include "attrib/VaultTestSupport.h"
#include "lib/VaultWriter.h"
#include "main/AttribVaultLoad.h"
#include "support/DatabaseAside.h"
#include "cars/CarRenderConn.h"
#include "cars/CarRenderInfo.h"
#include "main/ChunkLoaders.h"
#include "lib/BoundsPackWriter.h"
#include "lib/ChunkWriter.h"
#include "physics/BoundsPack.h"
#include "render/DisplayFrame.h"
#include "render/EmitterSystem.h"
#include "render/eMath.h"
#include "render/eSolid.h"
#include "render/TexturePackTestSupport.h"
#include "render/View.h"
#include "render/VisualLook.h"
#include "render/layers/CarLayers.h"
#include "render/layers/LayerManager.h"
#include "support/LayerScope.h"
#include "support/SimHost.h"
#include "support/TestRenderConn.h"

namespace {

using CarFixture::RideTest;

// Slots are numbered from 1, and 0 means no slot, so a caller has to treat 0 as a refusal and not
// as the first slot. With all of them open they are handed out in rising order.
TEST(VehicleRenderConnSkins, ANinthSkinnedCarGoesWithoutASlotUntilOneIsFreed)
{
    // The mask is static and shared by the whole program, so it is put back at the end; otherwise
    // later tests would start with slots already taken.
    const unsigned int saved = VehicleRenderConn::mOpenSkinSlots;
    // One bit for each open slot: 0xFF has eight bits set, which gives the eight successful takes
    // below.
    VehicleRenderConn::mOpenSkinSlots = 0xFF;
    for (int i = 1; i <= 8; ++i) EXPECT_EQ(VehicleRenderConn::TakeSkinSlot(), i);
    EXPECT_EQ(VehicleRenderConn::TakeSkinSlot(), 0) << "the ninth";
    VehicleRenderConn::ReturnSkinSlot(3);
    VehicleRenderConn::ReturnSkinSlot(0);  // a car without a slot returns nothing
    // Slot 3 comes back because it is the one slot open. The 0 after it shows that returning slot
    // 0 opened nothing.
    EXPECT_EQ(VehicleRenderConn::TakeSkinSlot(), 3);
    EXPECT_EQ(VehicleRenderConn::TakeSkinSlot(), 0);
    VehicleRenderConn::mOpenSkinSlots = saved;
}

TEST(VehicleRenderConnPasses, FadedCarsAreDrawnOnlyByTheFullPass)
{
    // Neither connection is passed to the passes below; they find both by walking the live
    // connections.
    TestRenderConn shown(1), faded(2);
    faded.mFaded = true;
    VehicleRenderConn::RenderAll(nullptr, 0, 1);
    VehicleRenderConn::RenderNoFade(nullptr, 0);
    // The counters add up over both passes, so one shadow render and no ordinary render for the
    // faded car means that RenderNoFade skipped it.
    EXPECT_EQ(shown.mShadowRenders, 1);
    EXPECT_EQ(faded.mShadowRenders, 1);
    EXPECT_EQ(shown.mRenders, 1);
    EXPECT_EQ(faded.mRenders, 0);
}

TEST(VehicleRenderConnLights, TheHeadAndTailLightsSitAheadAndBehindTheCar)
{
    TestRenderConn car(5);
    CarRenderInfo& info = car.Loaded();
    // The lights are placed for a car that has been updated and is visible in at least one view,
    // so the test sets both conditions by hand.
    car.mState = VehicleRenderConn::S_Updated;
    car.mIsCulledByViewPorts[1] = false;
    car.mMatrix.v3 = bVector4(10.0f, 20.0f, 1.0f, 1.0f);  // heading along x
    info.HeadlightColour = 0x11223344u;
    VehicleRenderConn::UpdateDynamicLights();
    // These are references into the car's own table, so the last check reads what the second
    // update left there and not a copy from the first.
    const eLight& head = info.DynamicLightsTable[0].Light;
    const eLight& tail = info.DynamicLightsTable[1].Light;
    // The lights sit 2.2 either side of the car's origin along its heading: 10 + 2.2 = 12.2 ahead
    // and 10 - 2.2 = 7.8 behind. The tail light also points the opposite way.
    EXPECT_FLOAT_EQ(head.PositionX, 12.2f);
    EXPECT_FLOAT_EQ(head.DirectionX, 1.0f);
    EXPECT_FLOAT_EQ(tail.PositionX, 7.8f);
    EXPECT_FLOAT_EQ(tail.DirectionX, -1.0f);
    EXPECT_FLOAT_EQ(tail.PositionY, 20.0f);
    EXPECT_EQ(head.Colour, 0x11223344u);
    EXPECT_EQ(tail.Colour, CarLightColours);
    EXPECT_FLOAT_EQ(head.Size, CarLightSize[0]);
    EXPECT_FLOAT_EQ(tail.FarEnd, CarLightAngles[1]);
    car.mIsCulledByViewPorts[1] = true;  // culled in every view: left where it was
    // Had the lights followed this move, the head light would be at 52.2; the culled car keeps
    // 12.2.
    car.mMatrix.v3.x = 50.0f;
    VehicleRenderConn::UpdateDynamicLights();
    EXPECT_FLOAT_EQ(head.PositionX, 12.2f);
}

// A car "X" connection whose render data is made at once, as if its loading
// had finished.
class CarRenderConnTest : public RideTest {
protected:
    void SetUp() override
    {
        RideTest::SetUp();
        // World ID 42 is the one the by-ID test looks the car up with; 43 is free until a test
        // opens a car of its own under it.
        RenderConn::Pkt_Car_Open open("X", 42, CarRenderUsage_Player, nullptr, 0, true, false);
        conn = new CarRenderConn(Sim::ConnectionData{nullptr, &open, UCrc32()}, CarType(0), &open);
        // Construction alone leaves the connection waiting for its data. OnLoaded is what takes it
        // to S_Loaded, so the order of these steps matters.
        ASSERT_EQ(conn->mState, VehicleRenderConn::S_Loading);
        conn->OnLoaded(new CarRenderInfo(conn->mRideInfo));
        // Unculled in one view, since updates such as the steering are skipped for a car that is
        // culled in all of them.
        conn->mIsCulledByViewPorts[0] = false;
    }
    void TearDown() override
    {
        // Reverse order of SetUp: the connection goes before the ride fixture it was built on top
        // of.
        delete conn;
        RideTest::TearDown();
    }
    // Returned by value, so a test can change its packet without touching the next one.
    RenderConn::Pkt_Car_Service Packet() const { return RenderConn::Pkt_Car_Service(true, 0.0f); }

    CarRenderConn* conn = nullptr;
};

TEST_F(CarRenderConnTest, UpdateSmoothsSteeringWrapsTheClockAndReachesUpdated)
{
    EXPECT_EQ(conn->mState, VehicleRenderConn::S_Loaded);
    RenderConn::Pkt_Car_Service data = Packet();
    data.mSteering[0] = 1.0f;
    data.mSteering[1] = -0.4f;
    // 9.9 + 0.2 = 10.1, which the ten-second clock wraps to 0.1. The checks use a tolerance
    // because the subtraction near 10 loses float precision.
    conn->mAnimTime = 9.9f;
    conn->Update(data, 0.2f);
    // Each update closes a quarter of the gap to the target: from 0 towards 1 gives 0.25, and from
    // 0 towards -0.4 gives -0.1.
    EXPECT_FLOAT_EQ(conn->mSteering[0], 0.25f);
    EXPECT_FLOAT_EQ(conn->mSteering[1], -0.1f);
    EXPECT_NEAR(conn->mAnimTime, 0.1f, 1e-5f);
    EXPECT_NEAR(conn->mRenderInfo->AnimTime, 0.1f, 1e-5f);
    EXPECT_EQ(conn->mState, VehicleRenderConn::S_Updated);
    // A zero time step still moves the steering, so the smoothing goes by calls and not by elapsed
    // time: 0.25 + 0.75 / 4 = 0.4375.
    conn->Update(data, 0.0f);
    EXPECT_FLOAT_EQ(conn->mSteering[0], 0.4375f);
    // The render info draws the smoothed angle in 16-bit units.
    conn->Update(data, 0.0f);
    // After the third update the render info holds the second update's angle, 0.4375, so it is
    // handed the value from before the new smoothing step. The factor is 65536 / (2 pi), a full
    // turn being 65536 units.
    EXPECT_EQ(conn->mRenderInfo->mSteeringL, static_cast<unsigned short>(0.4375f * 10430.378f));
    // The right wheel went 0, -0.1, -0.175. The cast passes through int because converting a
    // negative float straight to an unsigned type is undefined; -1825 then wraps to 63711.
    EXPECT_EQ(conn->mRenderInfo->mSteeringR, static_cast<unsigned short>(static_cast<int>(-0.175f * 10430.378f)));
    // Culled in every view, steering is left alone.
    conn->mIsCulledByViewPorts[0] = true;
    const float before = conn->mSteering[0];
    conn->Update(data, 0.0f);
    EXPECT_FLOAT_EQ(conn->mSteering[0], before);
}

TEST_F(CarRenderConnTest, IconColoursContrailsAndWheelOrder)
{
    // An icon that is activated and one that may be activated share a colour; the disabled one is
    // grey.
    const struct {
        eCarIconStatus status;
        unsigned int colour;
    } icons[] = {{kCarIconStatus_Activated, 0x9bff41ffu},
                 {kCarIconStatus_ActivationAllowed, 0x9bff41ffu},
                 {kCarIconStatus_Disabled, 0x646464ffu}};
    for (const auto& icon : icons) {
        RenderConn::Pkt_Car_Service data = Packet();
        data.mIconStatus = icon.status;
        data.mIconScale = 2.0f;
        conn->UpdateIcon(data);
        EXPECT_EQ(conn->mIconColour, icon.colour) << icon.status;
        EXPECT_FLOAT_EQ(conn->mIconScale, 2.0f);
    }
    // The speed threshold is inclusive at 32, and nitrous turns the trails on at any speed, even
    // at rest.
    const struct {
        float speed;
        bool nos, on;
    } trails[] = {{32.0f, false, true}, {31.9f, false, false}, {0.0f, true, true}};
    for (const auto& t : trails) {
        conn->UpdateContrails(t.speed, t.nos);
        EXPECT_EQ(conn->mDoContrailEffect, t.on) << t.speed;
    }
    // The two numberings go round the car differently at the back: 2 and 3 change places while the
    // front pair stays. Applying the mapping twice gives the original index.
    const int wheels[][2] = {{0, 0}, {1, 1}, {2, 3}, {3, 2}};
    for (const auto& w : wheels) EXPECT_EQ(CarRenderConn::GetWheelIndex(w[0]), w[1]);
    EXPECT_TRUE(conn->ShouldWheelHaveWheelWell(2));
    EXPECT_FALSE(conn->ShouldWheelHaveWheelWell(1));
}

TEST_F(CarRenderConnTest, AnUnservicedFetchHidesTheCarUntilTheNextUpdate)
{
    conn->Update(Packet(), 0.1f);
    // Asserted first, so that the refusal below can be put down to the fetch and not to a car that
    // was never drawable.
    ASSERT_TRUE(conn->CanRender());
    conn->OnFetch(0.1f);  // no simulated car answers
    EXPECT_FALSE(conn->CanRender());
    EXPECT_NE(conn->mFlags & CarRenderConn::F_HIDDEN, 0u);
    // Hiding also resets the animation clock, which the update had moved to 0.1.
    EXPECT_EQ(conn->mAnimTime, 0.0f);
    conn->Update(Packet(), 0.1f);
    EXPECT_TRUE(conn->CanRender());
}

TEST_F(CarRenderConnTest, FadeFollowsDistanceAndTimeSinceLastUnseen)
{
    const unsigned int savedFrame = eFrameCounter;
    // A fixed count well above the largest offset in the table, so the unsigned subtraction in the
    // loop can't wrap below zero.
    eFrameCounter = 100;
    // Distance and time both limit the alpha. At distance 200 it falls from 255 at no frames to
    // 224 after 2 and 0 after 20. With no frames passed, distance 40 still gives 0, so a near car
    // fades out whatever the time says.
    const struct {
        float distance;
        unsigned int sinceUnseen;
        int alpha;
    } cases[] = {{60.0f, 10, 50}, {200.0f, 2, 224}, {200.0f, 20, 0}, {40.0f, 0, 0}, {200.0f, 0, 255}};
    for (const auto& c : cases) {
        conn->mDistanceToView = c.distance;
        conn->mLastInvisibleFrame = eFrameCounter - c.sinceUnseen;
        EXPECT_EQ(conn->GetFade(nullptr, nullptr, nullptr), c.alpha) << c.distance << " " << c.sinceUnseen;
    }
    eFrameCounter = savedFrame;
}

TEST_F(CarRenderConnTest, BodyAnimationSettlesWithoutBlowingUp)
{
    // Equal frame numbers and a short distance make the car count as seen, without which the body
    // animation would not run.
    conn->mLastRenderFrame = conn->mLastVisibleFrame = 5;
    conn->mDistanceToView = 10.0f;
    RenderConn::Pkt_Car_Service data = Packet();
    data.mExtraBodyPitch = 0.2f;
    // 200 steps of a sixtieth are about 3.3 seconds, enough for the pitch to reach its target.
    // Checking the rate as well rules out a body that merely swings through 0.2 at that moment.
    for (int i = 0; i < 200; ++i) conn->UpdateBodyAnimation(1.0f / 60.0f, data);
    EXPECT_NEAR(conn->mBodyPitch, 0.2f, 1e-3f);
    EXPECT_NEAR(conn->mBodyPitchRate, 0.0f, 1e-2f);
    data.mExtraBodyPitch = 0.0f;
    // Five seconds is 300 times a normal frame. A spring integrated in one such step would
    // overshoot further each time, so the result must stay finite and also come to rest at zero.
    for (int i = 0; i < 50; ++i) conn->UpdateBodyAnimation(5.0f, data);  // long frames stay finite
    EXPECT_TRUE(std::isfinite(conn->mBodyPitch));
    EXPECT_NEAR(conn->mBodyPitch, 0.0f, 1e-3f);
}

TEST_F(CarRenderConnTest, ByIdOperationsReachOnlyALoadedCar)
{
    // Taking the render info away stands in for a car still loading. The pointer is kept and put
    // back, as the rest of the test and the teardown need it.
    CarRenderInfo* info = conn->mRenderInfo;
    conn->mRenderInfo = nullptr;
    // A trigger that arrives before loading is dropped, not queued: the index is still 0
    // afterwards.
    VehicleRenderConn::TriggerCarFX(42, 8);
    EXPECT_EQ(VehicleRenderConn::GetCarFXIndex(42), 0) << "not loaded";
    conn->mRenderInfo = info;
    VehicleRenderConn::TriggerCarFX(42, 8);
    VehicleRenderConn::SetAlphaFade(42, 0.25f);
    // No car has ID 43, so this must do nothing; car 42 keeps the 0.25 checked below.
    VehicleRenderConn::SetAlphaFade(43, 0.5f);
    EXPECT_EQ(VehicleRenderConn::GetCarFXIndex(42), 8);
    EXPECT_EQ(VehicleRenderConn::GetCarFXIndex(43), 0) << "no such car";
    EXPECT_FLOAT_EQ(info->mAlphaFade, 0.25f);
    EXPECT_EQ(VehicleRenderConn::Find(42), conn);
    EXPECT_EQ(VehicleRenderConn::Find(43), nullptr);

    // A reset request clears the light caches of loaded cars once.
    TLightCacheStruct& entry = info->mLightCache[0][info->mMinLodLevel][0];
    // 5 is just a mark that is not zero, to see whether the cache entry gets cleared.
    entry.uLightingUpdate = 5;
    VehicleRenderConn::mResetLightCacheRequest = true;
    VehicleRenderConn::RenderNoFade(nullptr, 0);
    EXPECT_EQ(entry.uLightingUpdate, 0);
    EXPECT_FALSE(VehicleRenderConn::mResetLightCacheRequest);
    // The request was used up by the first pass, so the mark set again here survives the second
    // one.
    entry.uLightingUpdate = 5;
    VehicleRenderConn::RenderNoFade(nullptr, 0);
    EXPECT_EQ(entry.uLightingUpdate, 5);
}

// The car's collision bounds, a pack named by the car type "X" with its
// root box off centre, loaded as a chunk.
struct LoadedTypeBounds {
    LoadedTypeBounds()
    {
        BoundsPackWriter bounds;
        // The collection's name has to be the hash of the car type's name, since that is how the
        // car finds its bounds.
        bounds.BeginCollection(UCrc32("X"));
        BoundsPackWriter::Node root;
        root.name = UCrc32("body");
        root.flags = CollisionGeometry::kBounds_Box | CollisionGeometry::kBounds_CollideWorld;
        root.position = {0.1f, 0.2f, 0.3f};
        root.halfDimensions = {1.0f, 0.7f, 2.2f};
        bounds.AddNode(-1, root);
        ChunkWriter chunks;
        bounds.WritePack(chunks);
        const std::vector<unsigned char> bytes = chunks.GetBuffer();
        // Rounded up to whole 16-byte lines: 40 bytes would need (40 + 15) / 16 = 3 lines. The
        // unused tail stays zero.
        lines.assign((bytes.size() + 15) / 16, Line{});
        std::memcpy(lines.data(), bytes.data(), bytes.size());
        // EXPECT and not ASSERT, because gtest's fatal assertions return from the function and
        // can't be used in a constructor.
        EXPECT_TRUE(CallChunkLoader(Chunk()));
    }
    // The body of a destructor runs before the members are destroyed, so the chunk is unloaded
    // while its bytes still exist.
    ~LoadedTypeBounds() { CallChunkUnloader(Chunk()); }
    // Gives the vector's storage 16-byte alignment, which a vector of plain bytes would not
    // promise.
    struct alignas(16) Line {
        unsigned char b[16];
    };
    bChunk* Chunk() { return reinterpret_cast<bChunk*>(lines.data()); }
    std::vector<Line> lines;
};

// The radius the screen-size test culls by: the extent of the bounds named by
// the car's type, as the physics finds them; without bounds, the model box's.
TEST_F(CarRenderConnTest, TheCarIsAsLargeAsTheBoundsOfItsTypeName)
{
    // Taken while no bounds for "X" are loaded, so this is the fallback radius; the end of the
    // test compares against it.
    const float boxRadius = conn->mRenderInfo->mRadius;
    {
        LoadedTypeBounds bounds;
        // Handing the connection its own render info again makes it look the bounds up afresh,
        // this time finding them.
        conn->OnLoaded(conn->mRenderInfo);
        // The length of the half dimensions (1, 0.7, 2.2): the square root of 6.33, about 2.516.
        EXPECT_NEAR(conn->mRenderInfo->mRadius, std::sqrt(1.0f + 0.49f + 4.84f), 1e-5f);
        // Simulation (x, y, z) to render (z, -x, y).
        EXPECT_NEAR(conn->mModelOffset.x, 0.3f, 1e-3f);
        EXPECT_NEAR(conn->mModelOffset.y, -0.1f, 1e-3f);
        EXPECT_NEAR(conn->mModelOffset.z, 0.2f, 1e-3f);
    }
    // Made after the bounds are gone and never given to a connection, so it keeps the radius from
    // its own construction and the test has to delete it.
    CarRenderInfo* fresh = new CarRenderInfo(conn->mRideInfo);
    const bVector3& lo = fresh->AABBMin;
    const bVector3& hi = fresh->AABBMax;
    // Half the diagonal of the model's box.
    const float half = 0.5f * std::sqrt((hi.x - lo.x) * (hi.x - lo.x) + (hi.y - lo.y) * (hi.y - lo.y) +
                                        (hi.z - lo.z) * (hi.z - lo.z));
    EXPECT_NEAR(fresh->mRadius, half, 1e-5f) << "a box of its own until the bounds are found";
    EXPECT_FLOAT_EQ(fresh->mRadius, boxRadius);
    delete fresh;
}

// Seen in the last frame and near, so every animation runs.
void SeenNear(CarRenderConn& conn)
{
    // The two numbers are set alike, so the last visible frame is also the last rendered one.
    conn.mLastVisibleFrame = conn.mLastRenderFrame = 1;
    conn.mDistanceToView = 10.0f;
    conn.mIsCulledByViewPorts[0] = false;
}

TEST_F(CarRenderConnTest, TheBodyTiltsWhileTheWheelsKeepToTheRoad)
{
    SeenNear(*conn);
    RenderConn::Pkt_Car_Service data = Packet();
    // One bit for each tyre; 0xF puts all four on the ground.
    data.mGroundState = 0xF;
    // Wheels 0 and 1 are at the front and 2 and 3 at the back, going round the car: 0 and 3 share
    // one side, 1 and 2 the other.
    for (int i = 0; i < 4; ++i) conn->mTirePositions[i] = bVector4(i < 2 ? 1.3f : -1.3f, i == 0 || i == 3 ? 0.8f : -0.8f, -0.4f, 0.0f);
    conn->Update(data, 1.0f / 60.0f);
    // Set after the full update, which animates the pitch and roll itself and would change these
    // values. The tyres and the render matrix are then redone from the tilt, in that order.
    conn->mBodyPitch = 0.05f;
    conn->mBodyRoll = -0.03f;
    conn->UpdateTires(1.0f / 60.0f, 0.0f, data);
    conn->UpdateRenderMatrix(1.0f / 60.0f);
    const bMatrix4& body = conn->mPose->mRenderMatrix;
    // A pitch of 0.05 lifts the forward axis by sin(0.05), about 0.05. Without this check the
    // wheels below would pass with a level body too.
    EXPECT_GT(std::fabs(body.v0.z), 0.04f) << "pitched";
    for (int i = 0; i < 4; ++i) {
        bMatrix4 wheel;
        // The tyre matrices are relative to the body, so the drawn wheel is their product with it.
        // A level axle and a vertical up axis mean the body's tilt has been cancelled out.
        eMulMatrix(&wheel, &conn->mPose->mTireMatrices[i], &body);
        EXPECT_NEAR(wheel.v1.z, 0.0f, 1e-4f) << "wheel " << i << " upright";
        EXPECT_NEAR(wheel.v2.z, 1.0f, 1e-4f) << "wheel " << i;
    }
}

// A blown tyre rocks the body by a few tenths of a degree, smoothly from
// frame to frame, through the animation clock's wrap and its own; a landing
// hops the body up by at most the landing strength over the jump time.
TEST_F(CarRenderConnTest, ABlownTyreRocksTheBodySmoothlyAndALandingHopsIt)
{
    constexpr float kDegree = 3.1415927f / 180.0f;
    constexpr float dt = 1.0f / 60.0f;
    SeenNear(*conn);
    RenderConn::Pkt_Car_Service data = Packet();
    data.mGroundState = 0xF;
    // A single bit: one of the four tyres is blown.
    data.mBlowOuts = 0x4;
    // Half a second before the clock wraps, so the wrap falls about a quarter of the way into the
    // two seconds sampled.
    conn->mAnimTime = 9.5f;
    // Ten radians short of 377 whole turns, so the phase's own wrap also falls inside the run.
    conn->mFlatTireAngle = 377.0f * 6.2831855f - 10.0f;
    // Smooth: no frame's change differs from the last one's by more than the
    // terms' largest bend allows (amplitude x rate squared x dt squared).
    const float bendPitch = 0.15f * 37.7f * 37.7f * kDegree * dt * dt;
    // The roll is a sum of two sines, so their largest bends add up, to about 0.0026 radians a
    // frame against 0.0010 for the pitch.
    const float bendRoll = (0.2f * 24.0f * 24.0f + 0.3f * 37.7f * 37.7f) * kDegree * dt * dt;
    UMath::Vector2 angles[120];
    float largest = 0.0f;
    for (UMath::Vector2& a : angles) {
        conn->UpdateTires(dt, 0.0f, data);
        // UpdateTires is called directly here and not through Update, so the test has to move the
        // clock, with the same ten-second wrap.
        conn->mAnimTime = std::fmod(conn->mAnimTime + dt, 10.0f);
        a = conn->mExtraBodyAngle;
        largest = std::fmax(largest, std::fmax(std::fabs(a.x), std::fabs(a.y)));
    }
    // The second difference needs two earlier samples, hence the start at 2. A jump at a wrap
    // would show up almost whole: even 0.1 degree, 0.0017 radians, is over the pitch bound.
    for (int i = 2; i < 120; ++i) {
        EXPECT_LE(std::fabs(angles[i].x - 2.0f * angles[i - 1].x + angles[i - 2].x), bendPitch + 1e-6f) << i;
        EXPECT_LE(std::fabs(angles[i].y - 2.0f * angles[i - 1].y + angles[i - 2].y), bendRoll + 1e-6f) << i;
    }
    // The phase started near 2359, so a value under 100 can't be reached without wrapping.
    EXPECT_LT(conn->mFlatTireAngle, 100.0f) << "the phase wrapped";
    // Guards against passing on a body that doesn't move at all, which would be perfectly smooth.
    EXPECT_GT(largest, 0.1f * kDegree);
    // The roll's two amplitudes, 0.2 and 0.3 degrees, at their peaks together.
    EXPECT_LE(largest, 0.5f * kDegree + 1e-6f);
    data.mBlowOuts = 0;
    conn->UpdateTires(dt, 0.0f, data);
    // With no tyre blown the phase and the angles drop straight to zero, so the next blow-out
    // starts from the beginning.
    EXPECT_EQ(conn->mFlatTireAngle, 0.0f);
    EXPECT_EQ(conn->mExtraBodyAngle.x, 0.0f);
    EXPECT_EQ(conn->mExtraBodyAngle.y, 0.0f);

    conn->mLastGroundState = 0;  // airborne last frame
    float highest = 0.0f;
    int hopFrames = 0;
    for (int i = 0; i < 30; ++i) {
        conn->UpdateBodyAnimation(dt, data);
        // The landing is the change from no tyre on the ground to some. Recording the ground state
        // here keeps the following frames from each starting another hop.
        conn->mLastGroundState = 0xF;
        highest = std::fmax(highest, conn->mWheelHop);
        hopFrames += conn->mWheelHop > 0.0f ? 1 : 0;
    }
    EXPECT_NEAR(highest, conn->mBALandingStrength, 1e-3f);
    EXPECT_LE(highest, conn->mBALandingStrength);
    EXPECT_EQ(conn->mWheelHop, 0.0f) << "settled";
    // The counted frames measure how long the hop lasts; two frames of slack cover its start and
    // end falling between steps.
    EXPECT_NEAR(hopFrames * dt, conn->mBALandingJumpTime, 2.0f * dt);

    // The hop raises the drawn body along its up axis.
    conn->mWheelHop = 0.03f;
    // The other movements are cleared so that the hop and the ride height are all that is left in
    // the body's position.
    conn->mRoadNoise = UMath::Vector3{0.0f, 0.0f, 0.0f};
    conn->mBodyPitch = conn->mBodyRoll = 0.0f;
    bMatrix4& body = conn->mPose->mRenderMatrix;
    eIdentity(&body);
    conn->UpdateRenderMatrix(dt);
    // The ride height drop is in inches and 0.0254 turns it into metres; a drop of 1 would leave
    // the body at 0.03 - 0.0254 = 0.0046.
    EXPECT_NEAR(body.v3.z, 0.03f - conn->mRideInfo->mRideHeightDrop * 0.0254f, 1e-6f);
}

TEST_F(CarRenderConnTest, NOSStretchesTheDrawnBodyAlongAndNarrowsIt)
{
    SeenNear(*conn);
    RenderConn::Pkt_Car_Service data = Packet();
    data.mGroundState = 0xF;
    data.mNos = true;
    // One second of nitrous is enough to bring the stretch to its full value of 1.
    for (int i = 0; i < 60; ++i) conn->UpdateBodyAnimation(1.0f / 60.0f, data);
    EXPECT_FLOAT_EQ(conn->mStretch, 1.0f);
    bMatrix4 m;
    eIdentity(&m);
    conn->ApplyBodyAnimation(&m, true, true);
    // At full stretch the forward axis grows and the side axis shrinks by their tuned amounts,
    // while the height is untouched.
    EXPECT_FLOAT_EQ(m.v0.x, 1.0f + conn->mBAStretchLength);
    EXPECT_FLOAT_EQ(m.v1.y, 1.0f - conn->mBAStretchSide);
    EXPECT_FLOAT_EQ(m.v2.z, 1.0f);
    eIdentity(&m);
    conn->ApplyBodyAnimation(&m, false, false);
    EXPECT_FLOAT_EQ(m.v0.x, 1.0f) << "asked for neither";
}

TEST_F(CarRenderConnTest, TheExhaustMarkersGetAnEffectEachThatStopsWhenHidden)
{
    // The fixture's pointer is reused, so the teardown deletes the new connection in place of this
    // one.
    delete conn;  // a connection of its own, whose car has two exhaust pipes
    RenderConn::Pkt_Car_Open open("X", 43, CarRenderUsage_AIRacer, nullptr, 0, true, false);
    conn = new CarRenderConn(Sim::ConnectionData{nullptr, &open, UCrc32()}, CarType(0), &open);
    CarRenderInfo* info = new CarRenderInfo(conn->mRideInfo);
    ePositionMarker pipes[2] = {};
    for (int k = 0; k < 2; ++k) {
        eIdentity(&pipes[k].Matrix);
        pipes[k].Matrix.v3.y = k == 0 ? 0.5f : -0.5f;
        CarEmitterPosition* p = new CarEmitterPosition;
        p->PositionMarker = &pipes[k];
        // The markers have to be in the list before OnLoaded, which builds the pipe effects from
        // it.
        info->EmitterPositionList[CARFXPOS_EXHAUST].AddTail(p);
    }
    conn->OnLoaded(info);
    int pipesMade = 0;
    // The effects come in the order of the markers, each with its marker's position: 0.5 first,
    // then -0.5.
    for (VehicleRenderConn::Effect* e = conn->mPipeEffects.GetHead(); e != conn->mPipeEffects.EndOfList(); e = e->GetNext())
        EXPECT_FLOAT_EQ(e->mLocalMatrix.v3.y, pipes[pipesMade++].Matrix.v3.y);
    EXPECT_EQ(pipesMade, 2);
    // The connection already has its pipe effects, so a second call must leave two and not four.
    conn->OnLoaded(info);  // once only
    int again = 0;
    for (VehicleRenderConn::Effect* e = conn->mPipeEffects.GetHead(); e != conn->mPipeEffects.EndOfList(); e = e->GetNext())
        ++again;
    EXPECT_EQ(again, 2);
    conn->Hide(true);  // stops them; none has an effect made in this test
    EXPECT_NE(conn->mFlags & CarRenderConn::F_HIDDEN, 0u);
}

// A road whose rumble has one record, for damage level 0.
class RoadNoiseTest : public CarRenderConnTest {
protected:
    void SetUp() override
    {
        CarRenderConnTest::SetUp();
        VaultWriter::VaultBuilder db("db");
        db.AddDatabase();
        db.AddClass("simsurface");
        VaultWriter::CollectionBuilder* road = db.AddCollection("simsurface", "cobbles");
        VaultWriter::Element record;
        // Two frequencies, two amplitudes and two speeds: from 20 rad/s at 0.01 m at speed 0 up to
        // 40 rad/s at 0.03 m at speed 30.
        const RoadNoiseRecord r(20.0f, 40.0f, 0.01f, 0.03f, 0.0f, 30.0f);
        record.bytes.resize(sizeof(r));
        std::memcpy(record.bytes.data(), &r, sizeof(r));
        // The index in the array is the damage level, so level 0 is the one that has a record.
        road->Set("RenderNoise", 0, record);
        std::vector<uint8_t> pack = VaultWriter::BuildVaultPack({&db});
        vault = LoadAttributeVaultFromPack("TEST.BIN", "db", pack.data(), static_cast<unsigned int>(pack.size()));
        ASSERT_NE(vault, nullptr);
        // Looked up after the load, since the collection can't be found before its vault is in the
        // database.
        const SimSurface cobbles(Attrib::FindCollection(Attrib::Gen::simsurface::ClassKey(), Attrib::StringToKey("cobbles")));
        for (TireState* tyre : conn->mTireState) tyre->SetSurface(cobbles);
        SeenNear(*conn);
    }
    void TearDown() override
    {
        // The connection's tyres refer to the road, so they go before the vault that holds it. The
        // null check matters because gtest runs TearDown even when an assertion in SetUp has
        // failed.
        CarRenderConnTest::TearDown();
        if (vault != nullptr) VaultTest::UnloadVault("db", vault, true);
    }
    // As a member it is made before SetUp and destroyed after TearDown, so it spans both the
    // loading and the unloading of the vault.
    DatabaseAside aside;
    Attrib::Vault* vault = nullptr;
};

TEST_F(RoadNoiseTest, TheRoadRumblesByItsRecordAndADamageLevelWithoutOneIsQuiet)
{
    RenderConn::Pkt_Car_Service data = Packet();
    data.mGroundState = 0x1;  // one tyre on the road
    // UpdateRoadNoise reads the clock without going through Update, so the value set here is the
    // one in the sine below.
    conn->mAnimTime = 0.3f;
    conn->UpdateRoadNoise(0.016f, 15.0f, data);
    // Halfway up the speed range: 30 rad/s at 0.02 m.
    const float h = 0.02f * std::sin(0.3f * 30.0f);
    // 0.02 x sin(9) is about 0.0082 m. One tyre of four lifts the body by a quarter of that, about
    // 0.0021.
    EXPECT_NEAR(conn->mRoadNoise.x, 0.25f * h, 1e-5f);
    EXPECT_NEAR(conn->mRoadNoise.y, 0.5f * h, 1e-5f) << "a front tyre pitches the body";
    data.mDamageLevel = 3;  // the road has no record for it
    conn->UpdateRoadNoise(0.016f, 15.0f, data);
    EXPECT_EQ(conn->mRoadNoise.x, 0.0f);
    // Back to the level that has a record, so that the silence which follows comes from the tyres
    // being off the ground.
    data.mDamageLevel = 0;
    data.mGroundState = 0;
    conn->UpdateRoadNoise(0.016f, 15.0f, data);
    EXPECT_EQ(conn->mRoadNoise.x, 0.0f) << "in the air";
}

// The pick-up gather poof of the demo's kind, an effect without emitters.
class PoofTest : public CarRenderConnTest {
protected:
    void SetUp() override
    {
        CarRenderConnTest::SetUp();
        VaultWriter::VaultBuilder db("db");
        db.AddDatabase();
        db.AddClass("emittergroup");
        db.AddCollection("emittergroup", "pickup_gather_poof");
        // The pick-up effect runs half a second, as on the demo disc.
        db.AddClass("visuallook");
        db.AddCollection("visuallook", kCarVisualLookKey)->SetFloat("CarEffectDuration", 0.5f, 4);
        std::vector<uint8_t> pack = VaultWriter::BuildVaultPack({&db});
        vault = LoadAttributeVaultFromPack("TEST.BIN", "db", pack.data(), static_cast<unsigned int>(pack.size()));
        ASSERT_NE(vault, nullptr);
        // Opened again now that the vault is loaded, so the render info reads its effect duration
        // from the collection made above.
        conn->mRenderInfo->mVisualLook = Attrib::Gen::visuallook(kCarVisualLookKey, 0);
        SeenNear(*conn);
    }
    void TearDown() override
    {
        CarRenderConnTest::TearDown();
        // The emitter system is shut down after the connection and before the vault, whose emitter
        // group its effects are made from.
        gEmitterSystem.Shutdown();
        if (vault != nullptr) VaultTest::UnloadVault("db", vault, true);
    }
    // How many of the four tyres have a poof playing after one update.
    int Poofs()
    {
        // The order counts: the effect's state is advanced first, the tyres then react to it, and
        // the poofs are counted before the emitter system's update, which would already have ended
        // them.
        conn->mRenderInfo->UpdateCarFX(0.05f);
        conn->UpdateTires(0.05f, 0.0f, Packet());
        int n = 0;
        for (TireState* tyre : conn->mTireState) n += tyre->mWheelPoofFX != nullptr ? 1 : 0;
        gEmitterSystem.Update(0.05f);  // done at once, having no emitters
        return n;
    }
    DatabaseAside aside;
    Attrib::Vault* vault = nullptr;
};

TEST_F(PoofTest, EveryTyrePoofsWhenAPickUpIsGatheredAndAgainForTheNext)
{
    EXPECT_EQ(Poofs(), 0);
    conn->mRenderInfo->TriggerCarFX(4);
    EXPECT_EQ(Poofs(), 4);
    // The effect is 0.05 seconds further on and lasts half a second, so it is still running; the
    // tyres react to its start and not to its being active.
    EXPECT_EQ(Poofs(), 0) << "the effect running on";
    // About 0.1 seconds into the half second: a new trigger counts as a new start even when the
    // index stays the same.
    conn->mRenderInfo->TriggerCarFX(4);  // another gathered before it ended
    EXPECT_EQ(Poofs(), 4);
    conn->mRenderInfo->TriggerCarFX(5);
    EXPECT_EQ(Poofs(), 0) << "another effect";
}

// The nitrous drawn in the first player's view: flames at the car's two
// exhaust markers and the boost trails, from the look of the nosfx
// database, with the flame pictures in a loaded pack.
class NitrousDrawTest : public CarRenderConnTest {
protected:
    void SetUp() override
    {
        // A running simulation, so that the test can pause it; made before
        // any connection, ended after the last.
        SimHost::SetExists(true);
        SimHost::SetState(Sim::STATE_ACTIVE);
        CarRenderConnTest::SetUp();
        Rendering::LayerManager::init();
        boost = Rendering::LayerManager::get<Rendering::LayerCarBoost>(Rendering::LAYER_CAR_BOOST);
        // Packets left by earlier drawing would upset the counts, so the layer starts empty.
        boost->purge();
        view = View::Get(EVIEW_PLAYER1);
        for (int k = 0; k < 2; ++k) {
            eIdentity(&pipes[k].Matrix);
            pipes[k].Matrix.v3 = bVector4(-2.0f, k == 0 ? 0.4f : -0.4f, 0.3f, 1.0f);
        }
        savedFrame = eFrameCounter;
    }
    void TearDown() override
    {
        eFrameCounter = savedFrame;
        // The trail packets point at boosts inside the tyres, so they are dropped before the car
        // that owns those tyres is deleted.
        Rendering::LayerManager::purgeAll();
        // Null in tests that never make this car, where deleting it does nothing.
        delete volt;
        CarRenderConnTest::TearDown();
        SimHost::SetExists(false);
    }
    // A connection of the player's car whose vehicle is `vehicle`, loaded,
    // with the two pipes.
    CarRenderConn* Car(const char* vehicle, unsigned int worldID)
    {
        RenderConn::Pkt_Car_Open open("X", worldID, CarRenderUsage_Player, nullptr, Attrib::StringHash32(vehicle), true,
                                      false);
        CarRenderConn* car = new CarRenderConn(Sim::ConnectionData{nullptr, &open, UCrc32()}, CarType(0), &open);
        car->OnLoaded(new CarRenderInfo(car->mRideInfo));
        // The markers belong to the fixture, so they outlive the cars that point at them.
        for (int k = 0; k < 2; ++k) car->mRenderInfo->ExhaustPositionMarkers[k] = &pipes[k];
        return car;
    }
    std::vector<const Rendering::PacketCarBoost*> Packets() const
    {
        std::vector<const Rendering::PacketCarBoost*> out;
        // The pointers lead into the layer, so a list is good until the next purge and has to be
        // fetched again after it.
        for (unsigned int i = 0; i < boost->packetCount(0); ++i) out.push_back(boost->packet(0, i));
        return out;
    }
    static unsigned int Named(const char* name) { return bStringHash(name); }

    CarFixture::NosLookVault look;  // before the connections, whose tyres open it
    TextureLookupScope lookups;
    LayerScope layers;
    // Members are destroyed in reverse order, so these pictures are unloaded before the layers and
    // the lookups declared above them.
    LoadedChunkStream pictures{PackStream("NITROUS", {SmallTexture("PELKO_FIRE"), SmallTexture("PELKO_ELECTRIC_A"),
                                                      SmallTexture("PELKO_ELECTRIC_B")})};
    Rendering::LayerCarBoost* boost = nullptr;
    View* view = nullptr;
    ePositionMarker pipes[2] = {};
    CarRenderConn* volt = nullptr;
    unsigned int savedFrame = 0;
};

TEST_F(NitrousDrawTest, FlamesGrowWithTheLevelTakeTheLooksColourAndFadeOut)
{
    CarRenderConn* car = Car("plain", 44);
    EXPECT_FALSE(car->IsElectric());
    car->UpdateBackFire(0.1f, 2, false, 0.0f, 0.0f);
    car->mBackFireTime = 0.0f;  // the flicker at its rest value, 0.8
    car->RenderBackFire(view);
    std::vector<const Rendering::PacketCarBoost*> flames = Packets();
    ASSERT_EQ(flames.size(), 2u) << "one a pipe";
    for (const Rendering::PacketCarBoost* f : flames) {
        ASSERT_NE(f->texture, nullptr);
        EXPECT_EQ(f->texture->NameHash, Named("PELKO_FIRE"));
        EXPECT_EQ(f->tireBoost, nullptr);
        EXPECT_FALSE(f->isElectric);
        // Level 2 at a flicker of 0.8: every corner of (-0.1, +-0.4, +-0.4) 1.6 times.
        for (const bVector3& v : f->poly.Vertices) {
            // -0.1 x 2 x 0.8 = -0.16 along the car, and 0.4 x 1.6 = 0.64 across it.
            EXPECT_FLOAT_EQ(v.x, -0.16f);
            EXPECT_FLOAT_EQ(std::fabs(v.y), 0.64f);
            EXPECT_FLOAT_EQ(std::fabs(v.z), 0.64f);
        }
        for (unsigned int c : f->poly.Colours) EXPECT_EQ(c, CarFixture::kLookFlameColour);
    }
    EXPECT_FLOAT_EQ(flames[1]->localToWorld.v3.y, -0.4f) << "at the second pipe (the car at the origin)";

    // The NOS off: a quarter of a second into the half-second fade.
    boost->purge();
    // Level 0 starts the fade without ending the flames at once.
    car->UpdateBackFire(0.25f, 0, false, 0.0f, 0.0f);
    car->RenderBackFire(view);
    flames = Packets();
    ASSERT_EQ(flames.size(), 2u);
    // The alpha is the low byte: halfway through the fade 0x44 has become 0x22, with the colour
    // itself unchanged.
    EXPECT_EQ(flames[0]->poly.Colours[0], (CarFixture::kLookFlameColour & 0xFFFFFF00u) | (0x44u / 2u));
    // While fading the flame is drawn as for level 1: -0.1 x 0.8 = -0.08.
    EXPECT_FLOAT_EQ(flames[0]->poly.Vertices[0].x, -0.08f) << "at level one";
    boost->purge();
    // 0.25 + 0.3 = 0.55 seconds, past the end of the half-second fade.
    car->UpdateBackFire(0.3f, 0, false, 0.0f, 0.0f);
    car->RenderBackFire(view);
    EXPECT_TRUE(Packets().empty()) << "faded out";

    // Nothing while the game is paused, nor in a view that is not a player's.
    car->UpdateBackFire(0.1f, 1, false, 0.0f, 0.0f);
    SimHost::SetExists(true);
    SimHost::SetState(Sim::STATE_IDLE);
    car->RenderBackFire(view);
    SimHost::SetState(Sim::STATE_ACTIVE);
    EXPECT_TRUE(Packets().empty()) << "paused";
    car->RenderBackFire(View::Get(EVIEW_CAR_SHADOW_MAP_P1));
    EXPECT_TRUE(Packets().empty());
    // The same car with no update in between draws both flames, which shows that the pause and the
    // view were what held them back.
    car->RenderBackFire(view);
    EXPECT_EQ(Packets().size(), 2u);
    delete car;
}

TEST_F(NitrousDrawTest, AnElectricCarsFlamesAlternateAndItsTrailsAreElectric)
{
    volt = Car("volt", 45);
    CarRenderConn* plain = Car("plain", 46);
    EXPECT_TRUE(volt->IsElectric()) << "made from the electric template two generations up";
    volt->UpdateBackFire(0.1f, 1, false, 0.0f, 0.0f);
    std::vector<unsigned int> seen;
    for (unsigned int frame = 10; frame < 13; ++frame) {
        // The picture follows the global frame counter and not the car's time: even frames give A
        // and odd ones B, with no update between the draws.
        eFrameCounter = frame;
        boost->purge();
        volt->RenderBackFire(view);
        const std::vector<const Rendering::PacketCarBoost*> flames = Packets();
        ASSERT_EQ(flames.size(), 2u);
        EXPECT_TRUE(flames[0]->isElectric);
        EXPECT_EQ(flames[0]->texture->NameHash, flames[1]->texture->NameHash) << "both pipes alike";
        seen.push_back(flames[0]->texture->NameHash);
    }
    EXPECT_EQ(seen, (std::vector<unsigned int>{Named("PELKO_ELECTRIC_A"), Named("PELKO_ELECTRIC_B"),
                                               Named("PELKO_ELECTRIC_A")}));

    // The trails: one packet for each tyre with two segments or more.
    boost->purge();
    // Tyre 1 gets two segments and tyre 2 just one. A single segment has nothing to join to, so
    // each car adds one packet, in the order drawn.
    for (CarRenderConn* car : {volt, plain}) {
        car->mTireState[1]->mBoost.addSegment(bVector3(0, 0, 0), bVector3(0, 1, 0), 1.0f, 0.1f);
        car->mTireState[1]->mBoost.addSegment(bVector3(1, 0, 0), bVector3(1, 1, 0), 1.0f, 0.1f);
        car->mTireState[2]->mBoost.addSegment(bVector3(0, 0, 0), bVector3(0, 1, 0), 1.0f, 0.1f);
        car->RenderBoost(view);
    }
    const std::vector<const Rendering::PacketCarBoost*> trails = Packets();
    ASSERT_EQ(trails.size(), 2u);
    EXPECT_EQ(trails[0]->tireBoost, &volt->mTireState[1]->mBoost);
    EXPECT_TRUE(trails[0]->isElectric);
    // A trail packet carries a boost and no texture, the reverse of a flame packet.
    EXPECT_EQ(trails[0]->texture, nullptr);
    EXPECT_EQ(trails[1]->tireBoost, &plain->mTireState[1]->mBoost);
    EXPECT_FALSE(trails[1]->isElectric);
    delete plain;
}

TEST(CarRenderConnFactory, AnUnknownCarTypeMakesNoConnection)
{
    // The name matches no car type, so the factory returns null and a caller has to be ready for
    // that.
    RenderConn::Pkt_Car_Open open("NO_SUCH_CAR", 1, CarRenderUsage_AIRacer, nullptr, 0, true, false);
    EXPECT_EQ(CarRenderConn::Construct(Sim::ConnectionData{nullptr, &open, UCrc32()}), nullptr);
}

}  // namespace
