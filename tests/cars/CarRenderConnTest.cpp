// The car render connections: skin slots, the passes over every live car,
// the per-frame update of a car's drawn state, hiding and fading.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <vector>

#include "RideFixture.h"
#include "cars/CarRenderConn.h"
#include "cars/CarRenderInfo.h"
#include "main/ChunkLoaders.h"
#include "lib/BoundsPackWriter.h"
#include "lib/ChunkWriter.h"
#include "physics/BoundsPack.h"
#include "render/DisplayFrame.h"
#include "support/TestRenderConn.h"

namespace {

using CarFixture::RideTest;

TEST(VehicleRenderConnSkins, ANinthSkinnedCarGoesWithoutASlotUntilOneIsFreed)
{
    const unsigned int saved = VehicleRenderConn::mOpenSkinSlots;
    VehicleRenderConn::mOpenSkinSlots = 0xFF;
    for (int i = 1; i <= 8; ++i) EXPECT_EQ(VehicleRenderConn::TakeSkinSlot(), i);
    EXPECT_EQ(VehicleRenderConn::TakeSkinSlot(), 0) << "the ninth";
    VehicleRenderConn::ReturnSkinSlot(3);
    VehicleRenderConn::ReturnSkinSlot(0);  // a car without a slot returns nothing
    EXPECT_EQ(VehicleRenderConn::TakeSkinSlot(), 3);
    EXPECT_EQ(VehicleRenderConn::TakeSkinSlot(), 0);
    VehicleRenderConn::mOpenSkinSlots = saved;
}

TEST(VehicleRenderConnPasses, FadedCarsAreDrawnOnlyByTheFullPass)
{
    TestRenderConn shown(1), faded(2);
    faded.mFaded = true;
    VehicleRenderConn::RenderAll(nullptr, 0, 1);
    VehicleRenderConn::RenderNoFade(nullptr, 0);
    EXPECT_EQ(shown.mShadowRenders, 1);
    EXPECT_EQ(faded.mShadowRenders, 1);
    EXPECT_EQ(shown.mRenders, 1);
    EXPECT_EQ(faded.mRenders, 0);
}

// A car "X" connection whose render data is made at once, as if its loading
// had finished.
class CarRenderConnTest : public RideTest {
protected:
    void SetUp() override
    {
        RideTest::SetUp();
        RenderConn::Pkt_Car_Open open("X", 42, CarRenderUsage_Player, nullptr, 0, true, false);
        conn = new CarRenderConn(Sim::ConnectionData{nullptr, &open, UCrc32()}, CarType(0), &open);
        ASSERT_EQ(conn->mState, VehicleRenderConn::S_Loading);
        conn->OnLoaded(new CarRenderInfo(conn->mRideInfo));
        conn->mIsCulledByViewPorts[0] = false;
    }
    void TearDown() override
    {
        delete conn;
        RideTest::TearDown();
    }
    RenderConn::Pkt_Car_Service Packet() const { return RenderConn::Pkt_Car_Service(true, 0.0f); }

    CarRenderConn* conn = nullptr;
};

TEST_F(CarRenderConnTest, UpdateSmoothsSteeringWrapsTheClockAndReachesUpdated)
{
    EXPECT_EQ(conn->mState, VehicleRenderConn::S_Loaded);
    RenderConn::Pkt_Car_Service data = Packet();
    data.mSteering[0] = 1.0f;
    data.mSteering[1] = -0.4f;
    conn->mAnimTime = 9.9f;
    conn->Update(data, 0.2f);
    EXPECT_FLOAT_EQ(conn->mSteering[0], 0.25f);
    EXPECT_FLOAT_EQ(conn->mSteering[1], -0.1f);
    EXPECT_NEAR(conn->mAnimTime, 0.1f, 1e-5f);
    EXPECT_NEAR(conn->mRenderInfo->AnimTime, 0.1f, 1e-5f);
    EXPECT_EQ(conn->mState, VehicleRenderConn::S_Updated);
    conn->Update(data, 0.0f);
    EXPECT_FLOAT_EQ(conn->mSteering[0], 0.4375f);
    // The render info draws the smoothed angle in 16-bit units.
    conn->Update(data, 0.0f);
    EXPECT_EQ(conn->mRenderInfo->mSteeringL, static_cast<unsigned short>(0.4375f * 10430.378f));
    EXPECT_EQ(conn->mRenderInfo->mSteeringR, static_cast<unsigned short>(static_cast<int>(-0.175f * 10430.378f)));
    // Culled in every view, steering is left alone.
    conn->mIsCulledByViewPorts[0] = true;
    const float before = conn->mSteering[0];
    conn->Update(data, 0.0f);
    EXPECT_FLOAT_EQ(conn->mSteering[0], before);
}

TEST_F(CarRenderConnTest, IconColoursContrailsAndWheelOrder)
{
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
    const struct {
        float speed;
        bool nos, on;
    } trails[] = {{32.0f, false, true}, {31.9f, false, false}, {0.0f, true, true}};
    for (const auto& t : trails) {
        conn->UpdateContrails(t.speed, t.nos);
        EXPECT_EQ(conn->mDoContrailEffect, t.on) << t.speed;
    }
    const int wheels[][2] = {{0, 0}, {1, 1}, {2, 3}, {3, 2}};
    for (const auto& w : wheels) EXPECT_EQ(CarRenderConn::GetWheelIndex(w[0]), w[1]);
    EXPECT_TRUE(conn->ShouldWheelHaveWheelWell(2));
    EXPECT_FALSE(conn->ShouldWheelHaveWheelWell(1));
}

TEST_F(CarRenderConnTest, AnUnservicedFetchHidesTheCarUntilTheNextUpdate)
{
    conn->Update(Packet(), 0.1f);
    ASSERT_TRUE(conn->CanRender());
    conn->OnFetch(0.1f);  // no simulated car answers
    EXPECT_FALSE(conn->CanRender());
    EXPECT_NE(conn->mFlags & CarRenderConn::F_HIDDEN, 0u);
    EXPECT_EQ(conn->mAnimTime, 0.0f);
    conn->Update(Packet(), 0.1f);
    EXPECT_TRUE(conn->CanRender());
}

TEST_F(CarRenderConnTest, FadeFollowsDistanceAndTimeSinceLastUnseen)
{
    const unsigned int savedFrame = eFrameCounter;
    eFrameCounter = 100;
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
    conn->mLastRenderFrame = conn->mLastVisibleFrame = 5;
    conn->mDistanceToView = 10.0f;
    RenderConn::Pkt_Car_Service data = Packet();
    data.mExtraBodyPitch = 0.2f;
    for (int i = 0; i < 200; ++i) conn->UpdateBodyAnimation(1.0f / 60.0f, data);
    EXPECT_NEAR(conn->mBodyPitch, 0.2f, 1e-3f);
    EXPECT_NEAR(conn->mBodyPitchRate, 0.0f, 1e-2f);
    data.mExtraBodyPitch = 0.0f;
    for (int i = 0; i < 50; ++i) conn->UpdateBodyAnimation(5.0f, data);  // long frames stay finite
    EXPECT_TRUE(std::isfinite(conn->mBodyPitch));
    EXPECT_NEAR(conn->mBodyPitch, 0.0f, 1e-3f);
}

TEST_F(CarRenderConnTest, ByIdOperationsReachOnlyALoadedCar)
{
    CarRenderInfo* info = conn->mRenderInfo;
    conn->mRenderInfo = nullptr;
    VehicleRenderConn::TriggerCarFX(42, 8);
    EXPECT_EQ(VehicleRenderConn::GetCarFXIndex(42), 0) << "not loaded";
    conn->mRenderInfo = info;
    VehicleRenderConn::TriggerCarFX(42, 8);
    VehicleRenderConn::SetAlphaFade(42, 0.25f);
    VehicleRenderConn::SetAlphaFade(43, 0.5f);
    EXPECT_EQ(VehicleRenderConn::GetCarFXIndex(42), 8);
    EXPECT_EQ(VehicleRenderConn::GetCarFXIndex(43), 0) << "no such car";
    EXPECT_FLOAT_EQ(info->mAlphaFade, 0.25f);
    EXPECT_EQ(VehicleRenderConn::Find(42), conn);
    EXPECT_EQ(VehicleRenderConn::Find(43), nullptr);

    // A reset request clears the light caches of loaded cars once.
    TLightCacheStruct& entry = info->mLightCache[0][info->mMinLodLevel][0];
    entry.uLightingUpdate = 5;
    VehicleRenderConn::mResetLightCacheRequest = true;
    VehicleRenderConn::RenderNoFade(nullptr, 0);
    EXPECT_EQ(entry.uLightingUpdate, 0);
    EXPECT_FALSE(VehicleRenderConn::mResetLightCacheRequest);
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
        lines.assign((bytes.size() + 15) / 16, Line{});
        std::memcpy(lines.data(), bytes.data(), bytes.size());
        EXPECT_TRUE(CallChunkLoader(Chunk()));
    }
    ~LoadedTypeBounds() { CallChunkUnloader(Chunk()); }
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
    const float boxRadius = conn->mRenderInfo->mRadius;
    {
        LoadedTypeBounds bounds;
        conn->OnLoaded(conn->mRenderInfo);
        EXPECT_NEAR(conn->mRenderInfo->mRadius, std::sqrt(1.0f + 0.49f + 4.84f), 1e-5f);
        // Simulation (x, y, z) to render (z, -x, y).
        EXPECT_NEAR(conn->mModelOffset.x, 0.3f, 1e-3f);
        EXPECT_NEAR(conn->mModelOffset.y, -0.1f, 1e-3f);
        EXPECT_NEAR(conn->mModelOffset.z, 0.2f, 1e-3f);
    }
    CarRenderInfo* fresh = new CarRenderInfo(conn->mRideInfo);
    const bVector3& lo = fresh->AABBMin;
    const bVector3& hi = fresh->AABBMax;
    const float half = 0.5f * std::sqrt((hi.x - lo.x) * (hi.x - lo.x) + (hi.y - lo.y) * (hi.y - lo.y) +
                                        (hi.z - lo.z) * (hi.z - lo.z));
    EXPECT_NEAR(fresh->mRadius, half, 1e-5f) << "a box of its own until the bounds are found";
    EXPECT_FLOAT_EQ(fresh->mRadius, boxRadius);
    delete fresh;
}

TEST(CarRenderConnFactory, AnUnknownCarTypeMakesNoConnection)
{
    RenderConn::Pkt_Car_Open open("NO_SUCH_CAR", 1, CarRenderUsage_AIRacer, nullptr, 0, true, false);
    EXPECT_EQ(CarRenderConn::Construct(Sim::ConnectionData{nullptr, &open, UCrc32()}), nullptr);
}

}  // namespace
