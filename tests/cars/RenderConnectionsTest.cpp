// The render sides of props and of pieces broken off cars: their models come
// and go with the simulation's servicing; the per-frame service order; and
// the remote car's extrapolation record.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "cars/CarRenderGlobals.h"
#include "cars/CarRenderInfo.h"
#include "cars/ExtrapolatedCar.h"
#include "cars/SmackableRenderConn.h"
#include "physics/CollisionGeometry.h"
#include "render/eMath.h"
#include "sim/SimObject.h"
#include "support/FakeSolid.h"
#include "support/TestRenderConn.h"
#include "support/ThrowingAsserts.h"
#include "world/ModelHeirarchy.h"
#include "world/WorldModel.h"

namespace {

// The log outlives each test, so whoever checks its contents has to clear it first.
std::vector<std::string> gServiceLog;

// The simulation side of a connection: answers (or not) and notes who asked.
struct FakeSimSide : Sim::IServiceable {
    // Only the pointer to the name is kept, so it must outlive this object; the tests pass string
    // literals.
    explicit FakeSimSide(const char* name) : mName(name) {}
    bool OnService(HSIMSERVICE, Sim::Packet* packet) override
    {
        // The call is logged before the answer is chosen, so a refused service is noted as well.
        gServiceLog.push_back(mName);
        // Props and fragments share this fake but send different packets. The type is checked
        // before the cast because only the prop's packet has a child visibility to fill in.
        if (packet->Type() == RenderConn::Pkt_Smackable_Service::SType())
            Sim::Packet::Cast<RenderConn::Pkt_Smackable_Service>(packet)->mChildVisibility = mChildren;
        return mServes;
    }
    const char* mName;
    bool mServes = true;
    unsigned int mChildren = 0x5;
};

// A world serving bodies, with the given body placed.
struct ServedWorld {
    // Connections find their bodies through this global pointer. The destructor resets it before
    // the server member is destroyed, so it doesn't dangle between tests.
    ServedWorld() { WorldConn::_Server = &server; }
    ~ServedWorld() { WorldConn::_Server = nullptr; }
    void Place(unsigned int id, float x)
    {
        WorldConn::Server::Body* body = server.LockID(id);  // held until Release
        eIdentity(&body->matrix);
        body->matrix.v3 = bVector4(x, 0.0f, 0.0f, 1.0f);
        // One entry is kept for each lock taken, so Release gives back exactly as many as Place
        // took, even if an id is placed twice.
        held.push_back(id);
    }
    void Release()
    {
        for (unsigned int id : held) server.UnlockID(id);
        held.clear();
    }
    WorldConn::Server server;
    std::vector<unsigned int> held;
};

class SmackableTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        gServiceLog.clear();
        bounds.fPosition = {};
    }
    // Opens a prop with model hash 0xABCD on body 9 and exclude flags 0x3. A null b means the
    // fixture's own bounds, so this helper can't be used to open a prop without bounds.
    SmackableRenderConn* Open(const ModelHeirarchy* tree = nullptr, unsigned int node = 0,
                              const CollisionGeometry::Bounds* b = nullptr)
    {
        RenderConn::Pkt_Smackable_Open open(0xABCDu, 9, b != nullptr ? b : &bounds, tree, node, 0x3);
        return static_cast<SmackableRenderConn*>(
            SmackableRenderConn::Construct(Sim::ConnectionData{&sim, &open, UCrc32()}));
    }
    ServedWorld world;
    FakeSimSide sim{"smackable"};
    CollisionGeometry::Bounds bounds{};
};

TEST_F(SmackableTest, TheModelGoesTheFrameServicingStopsAndReturnsWithIt)
{
    world.Place(9, 4.0f);
    SmackableRenderConn* conn = Open();
    // Opening makes no model; the first successful service does.
    EXPECT_EQ(conn->mModel, nullptr);
    SmackableRender_Service(0.016f);
    ASSERT_NE(conn->mModel, nullptr);
    EXPECT_EQ(conn->mModel->mChildVisibility, 0x5u) << "the simulation's answer";
    EXPECT_EQ(conn->mModel->mExcludeFlags, 0x3u);
    EXPECT_FLOAT_EQ(conn->mRenderMatrix.v3.x, 4.0f);
    // Refusing service destroys a prop's model, so mModel has to be read again after each service
    // and not kept across frames.
    sim.mServes = false;
    SmackableRender_Service(0.016f);
    EXPECT_EQ(conn->mModel, nullptr) << "gone that frame";
    sim.mServes = true;
    SmackableRender_Service(0.016f);
    EXPECT_NE(conn->mModel, nullptr) << "made again";
    // Closing takes the connection off the list, and conn must not be used afterwards. An open one
    // would make the shutdown check fail.
    conn->OnClose();
    EXPECT_TRUE(SmackableRenderConn::IsEmpty());
    world.Release();
}

TEST_F(SmackableTest, AHierarchyWithoutARenderNodeBuildsFromTheModelHash)
{
    world.Place(9, 0.0f);
    // The tree is passed but empty, so node 0 gives nothing to draw. The model must then drop the
    // tree and use the packet's hash, 0xABCD.
    const ModelHeirarchy tree{};
    SmackableRenderConn* conn = Open(&tree, 0);
    SmackableRender_Service(0.016f);
    ASSERT_NE(conn->mModel, nullptr);
    EXPECT_EQ(conn->mModel->mHeirarchy, nullptr);
    ASSERT_NE(conn->mModel->pModel, nullptr);
    EXPECT_EQ(conn->mModel->pModel->NameHash, 0xABCDu);
    conn->OnClose();
    world.Release();
}

TEST_F(SmackableTest, MissingBoundsAndShuttingDownWithConnectionsOpenAreRefused)
{
    // The packet is built by hand because Open() would put the fixture's bounds in place of the
    // null.
    RenderConn::Pkt_Smackable_Open open(0xABCDu, 9, nullptr, nullptr, 0, 0);
    const std::string missing =
        FailureOf([&] { SmackableRenderConn::Construct(Sim::ConnectionData{&sim, &open, UCrc32()}); });
    EXPECT_NE(missing.find("bounds"), std::string::npos) << missing;
    // A refused open must leave nothing in the list, or the shutdown at the end would fail on it.
    EXPECT_TRUE(SmackableRenderConn::IsEmpty());
    SmackableRenderConn* conn = Open();
    const std::string stillOpen = FailureOf([] { SmackableRender_Shutdown(); });
    EXPECT_NE(stillOpen.find("SmackableRenderConn::IsEmpty()"), std::string::npos) << stillOpen;
    conn->OnClose();
    // FailureOf returns an empty string when no assertion fires, so this shows that shutting down
    // is accepted once the last connection is closed.
    EXPECT_EQ(FailureOf([] { SmackableRender_Shutdown(); }), "");
}

// A piece of car 42 broken off, whose own body is 50.
class FragmentTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        gServiceLog.clear();
        world.Place(50, 7.0f);
    }
    void TearDown() override
    {
        // The fragment holds its own reference to body 50, so it is deleted while the server still
        // exists. A test that never opened one deletes null, which does nothing.
        delete fragment;
        world.Release();
    }
    void Open(const char* part)
    {
        // The piece follows its own body, 50, but takes its model from car 42, so a test needs a
        // car connection with that id to see anything drawn.
        RenderConn::Pkt_VehicleFragment_Open open(50, 42, UCrc32(part), UCrc32("hood"));
        fragment = static_cast<VehicleFragmentConn*>(
            VehicleFragmentConn::Construct(Sim::ConnectionData{&sim, &open, UCrc32()}));
    }
    ServedWorld world;
    FakeSimSide sim{"fragment"};
    VehicleFragmentConn* fragment = nullptr;
};

TEST_F(FragmentTest, APartTheCarLacksIsNeverDrawn)
{
    TestRenderConn car(42, CarRenderUsage_AIRacer);
    // The car is marked as loaded yet has no hood model, which makes the lack final. With a car
    // still loading, the fragment would keep its slot and wait.
    car.Loaded();
    Open("HOOD");
    ASSERT_EQ(fragment->mPartSlot, CARSLOTID_HOOD);
    VehicleFragmentConn::FetchData(0.016f);
    EXPECT_EQ(fragment->mPartSlot, -1) << "no hood model on the car";
    EXPECT_EQ(fragment->mModel, nullptr);
    // The slot is now -1, and a second fetch must cope with that and still make no model.
    VehicleFragmentConn::FetchData(0.016f);
    EXPECT_EQ(fragment->mModel, nullptr);
}

TEST_F(FragmentTest, ALoadingCarIsWaitedForThenItsPartDrawnAndHiddenWhenUnserviced)
{
    TestRenderConn car(42, CarRenderUsage_AIRacer);
    Open("HOOD");
    VehicleFragmentConn::FetchData(0.016f);
    // A hash of 0 with the slot still set means not resolved yet, so the next fetch tries again.
    EXPECT_EQ(fragment->mModelHash, 0) << "the car is still loading";
    EXPECT_EQ(fragment->mPartSlot, CARSLOTID_HOOD);

    CarRenderInfo& info = car.Loaded();
    FakeSolid hood;
    // The fake hood goes in at the car's mMinLodLevel, the level from which the fragment is
    // expected to take its model.
    info.mCarPartModels[CARSLOTID_HOOD][info.mMinLodLevel] = reinterpret_cast<CarPartModel>(&hood.model);
    VehicleFragmentConn::FetchData(0.016f);
    EXPECT_EQ(static_cast<unsigned int>(fragment->mModelHash), hood.solid.NameHash);
    ASSERT_NE(fragment->mModel, nullptr);
    EXPECT_NE(fragment->mReplacementTextureTable, nullptr) << "the car's textures, copied";
    // The skin hash is set only if the car has a skin light material; otherwise it stays 0.
    EXPECT_EQ(fragment->mModel->mLightMaterialSkinHash, info.LightMaterial_CarSkin != nullptr ? 0xD6D6080Au : 0u);

    sim.mServes = false;
    VehicleFragmentConn::FetchData(0.016f);
    // Unlike a prop's model, a fragment's is only disabled when service is refused, so the pointer
    // stays valid and the next served fetch enables it again.
    EXPECT_FALSE(fragment->mModel->IsEnabled()) << "hidden, kept";
    sim.mServes = true;
    // LockID is used here just to reach the body and move it from x = 7 to 9; the extra lock is
    // given back at once.
    world.server.LockID(50)->matrix.v3.x = 9.0f;
    world.server.UnlockID(50);  // still held by the test and the fragment
    VehicleFragmentConn::FetchData(0.016f);
    EXPECT_TRUE(fragment->mModel->IsEnabled());
    EXPECT_FLOAT_EQ(fragment->mRenderMatrix.v3.x, 9.0f) << "at its new place";
    // The hood is a local destroyed before the car, so its pointer is taken out of the car's table
    // first.
    info.mCarPartModels[CARSLOTID_HOOD][info.mMinLodLevel] = 0;
}

// The simulation opens them by their packets' connection class names.
TEST(RenderConnectionFactory, PropsAndPiecesOpenByName)
{
    ServedWorld world;
    FakeSimSide sim{"open"};
    CollisionGeometry::Bounds bounds{};
    RenderConn::Pkt_Smackable_Open prop(0xABCDu, 9, &bounds, nullptr, 0, 0);
    // Both packets are opened under the same service name, so the packet alone decides which
    // connection class is made; the casts below check that.
    HSIMSERVICE a = Sim::OpenService(UCrc32("RENDER"), &prop, &sim);
    RenderConn::Pkt_VehicleFragment_Open piece(50, 42, UCrc32("HOOD"), UCrc32("hood"));
    HSIMSERVICE b = Sim::OpenService(UCrc32("RENDER"), &piece, &sim);
    EXPECT_NE(dynamic_cast<SmackableRenderConn*>(a), nullptr);
    EXPECT_NE(dynamic_cast<VehicleFragmentConn*>(b), nullptr);
    for (HSIMSERVICE s : {a, b}) Sim::CloseService(s);  // which deletes them
    world.Release();
}

TEST(CarRenderService, TheCarsAreFetchedBeforeTheirFragments)
{
    gServiceLog.clear();
    // The car logs its own fetch, while the fragment shows up through its simulation side. Both
    // write to one log, which gives their order within a single service call.
    struct LoggingConn : TestRenderConn {
        LoggingConn() : TestRenderConn(77) {}
        void OnFetch(float dt) override
        {
            gServiceLog.push_back("car");
            TestRenderConn::OnFetch(dt);
        }
    } car;
    FakeSimSide sim{"fragment"};
    RenderConn::Pkt_VehicleFragment_Open open(0, 77, UCrc32("HOOD"), UCrc32("hood"));
    Sim::Connection* fragment = VehicleFragmentConn::Construct(Sim::ConnectionData{&sim, &open, UCrc32()});
    CarRender_Service(0.25f);
    // Fragments take their models from the cars, so the cars have to be brought up to date first
    // in the frame.
    EXPECT_EQ(gServiceLog, (std::vector<std::string>{"car", "fragment"}));
    EXPECT_FLOAT_EQ(car.mLastFetchDt, 0.25f);
    fragment->OnClose();
}

TEST(ExtrapolatedCar, StatesStartClearAndOnlyRemoteCarsAreListed)
{
    ExtrapolatedCar::State s;
    // These fields are set away from their cleared values so that Clear has something to undo: the
    // gear goes from 4 to 1 and the blend from 0 to 1, while the priority stays at 7.
    s.mPriority = 7;
    s.mGear = 4;
    s.mBlend = 0.0f;
    s.Clear();
    EXPECT_EQ(s.mRotation.x, 0.0f);
    EXPECT_EQ(s.mRotation.w, 1.0f);
    EXPECT_EQ(s.mAngularVelocity.w, 1.0f);
    EXPECT_EQ(s.mPosition.x, 0.0f);
    EXPECT_EQ(s.mGear, 1);
    EXPECT_EQ(s.mBlend, 1.0f);
    EXPECT_EQ(s.mBlendRate, -1.0f);
    EXPECT_FALSE(s.mNOS);
    EXPECT_EQ(s.mPriority, 7) << "left as it was";

    // Counts are compared with this starting value, so cars listed by other code don't upset the
    // test.
    const unsigned int before = ExtrapolatedCar::Count(0);
    {
        ExtrapolatedCar remote(0, DRIVER_REMOTE);
        ExtrapolatedCar racer(3, DRIVER_RACER);
        // Two cars exist but the count rises by one: the racer is built without being listed.
        EXPECT_EQ(ExtrapolatedCar::Count(0), before + 1);
        EXPECT_EQ(remote.mLast, &remote.mStateArray[0]);
        EXPECT_EQ(remote.mCurrentMode, PHYSICS_MODE_SIMULATED);
        EXPECT_TRUE(remote.mActive);
        EXPECT_NE(remote.mMutex, nullptr);
        EXPECT_EQ(racer.mCarType, 3u);
    }
    // Leaving the block destroys both cars, and the remote one must take itself off the list.
    EXPECT_EQ(ExtrapolatedCar::Count(0), before);
}

}  // namespace
