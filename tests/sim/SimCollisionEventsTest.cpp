// Tests of the collision event's response and of the front-barrier probe.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "events/Dudaza.h"
#include "events/EventSys.h"
#include "events/generated/EventClasses.h"
#include "events/messages/Messages.h"
#include "main/GameFlowManager.h"
#include "main/Startup.h"
#include "InterfaceStubs.h"
#include "sim/interfaces/ISimable.h"
#include "sim/SimCollision.h"
#include "sound/SndCamera.h"
#include "world/FlatGround.h"

namespace {

using Sim::Collision::Info;

struct PlainBody : UCOM::Object, Stubs::StubSimable {
    PlainBody() : UCOM::Object(1), Stubs::StubSimable(this) {}
};

struct Counter : Sim::Collision::IListener {
    int calls = 0;
    void OnCollision(const Info&) override { ++calls; }
};

TEST(ECollisionAction, GoneFirstObjectMeansNoDispatchAtAll)
{
    Sim::Internal::CreateCollisionDispatcher();
    Counter onA, onB;
    PlainBody b;
    Info info;
    info.type = Info::OBJECT;
    info.objB = b.GetInstanceHandle();
    Sim::Collision::AddListener(&onB, b.GetInstanceHandle(), "b");
    {
        PlainBody a;
        Sim::Collision::AddListener(&onA, a.GetInstanceHandle(), "a");
        info.objA = a.GetInstanceHandle();
        { ECollision e(info); }  // performed as it goes
        EXPECT_EQ(onA.calls, 1);
        EXPECT_EQ(onB.calls, 1);
    }
    { ECollision e(info); }
    EXPECT_EQ(onA.calls, 1);
    EXPECT_EQ(onB.calls, 1);  // not even B's listeners
    Sim::Internal::DestroyCollisionDispatcher();
}

// Caused by whoever its handle names.
struct CausedBody : PlainBody {
    HCAUSE causality = nullptr;
    HCAUSE GetCausality() const override { return causality; }
};

struct Cause : UCOM::Object, Stubs::StubCause {
    Cause() : UCOM::Object(1), Stubs::StubCause(this) {}
    std::vector<std::pair<ISimable*, ISimable*>> calls;  // (causer, victim)
    void OnCausedCollision(const Info& info, ISimable* causer, ISimable* victim) override
    {
        EXPECT_EQ(info.force, 7.0f);
        calls.emplace_back(causer, victim);
    }
};

// Only a body-to-body hit where exactly one side has a causality reaches the cause.
TEST(ECollisionAction, CauseHearsWhenExactlyOneSideIsCaused)
{
    Cause cause;
    CausedBody a, b;
    const HCAUSE h = cause.GetInstanceHandle();
    struct Case {
        unsigned int type;
        bool aCaused, bCaused, withB;
        ISimable* causer;
        ISimable* victim;
    } cases[] = {
        {Info::OBJECT, true, false, true, &a, &b},
        {Info::OBJECT, false, true, true, &b, &a},
        {Info::OBJECT, true, true, true, nullptr, nullptr},
        {Info::OBJECT, false, false, true, nullptr, nullptr},
        {Info::OBJECT, true, false, false, nullptr, nullptr},  // B has gone
        {Info::WORLD, true, false, true, nullptr, nullptr},
    };
    for (const Case& c : cases) {
        a.causality = c.aCaused ? h : nullptr;
        b.causality = c.bCaused ? h : nullptr;
        Info info;
        info.type = c.type;
        info.force = 7.0f;
        info.objA = a.GetInstanceHandle();
        info.objB = c.withB ? b.GetInstanceHandle() : reinterpret_cast<HSIMABLE>(0x7fffffff);
        cause.calls.clear();
        { ECollision e(info); }
        if (c.causer == nullptr) {
            EXPECT_TRUE(cause.calls.empty()) << c.type << c.aCaused << c.bCaused << c.withB;
        } else {
            ASSERT_EQ(cause.calls.size(), 1u);
            EXPECT_EQ(cause.calls[0].first, c.causer);
            EXPECT_EQ(cause.calls[0].second, c.victim);
        }
    }
    // A causality whose cause has gone does nothing.
    a.causality = reinterpret_cast<HCAUSE>(0x7fff);
    b.causality = nullptr;
    Info info;
    info.type = Info::OBJECT;
    info.objA = a.GetInstanceHandle();
    info.objB = b.GetInstanceHandle();
    cause.calls.clear();
    { ECollision e(info); }
    EXPECT_TRUE(cause.calls.empty());
}

// ---- Front-barrier probe ------------------------------------------------------

struct Reflection {
    int player;
    float dist;
    bool covered;
};
std::vector<Reflection> gReflections;
void OnReflection(const MAudioReflection& m) { gReflections.push_back({m.fPlayerNum, m.fDist, m.fCovered}); }

class FrontBarrierProbe : public ::testing::Test {
protected:
    // The game's own event system, so later tests in this program find the
    // sequencers they need.
    static void SetUpTestSuite()
    {
        if (!EventSys::Exists()) InitEventSystem();
    }
    void SetUp() override
    {
        mHandler = Dudaza::Handler::Create(&OnReflection, EventSys::Hash32("FRONT_BARRIER"), 0);
        mSavedState = TheGameFlowManager.CurrentGameFlowState;
        mSavedSound = IsSoundEnabled;
        mSavedPlayers = SndCamera::NumPlayers;
        TheGameFlowManager.CurrentGameFlowState = GAMEFLOW_STATE_RACING;
        IsSoundEnabled = 1;
        SndCamera::NumPlayers = 1;
        gReflections.clear();
    }
    void TearDown() override
    {
        Dudaza::Handler::Destroy(mHandler);
        TheGameFlowManager.CurrentGameFlowState = mSavedState;
        IsSoundEnabled = mSavedSound;
        SndCamera::NumPlayers = mSavedPlayers;
        for (int i = 0; i < SndCamera::kMaxPlayers; ++i) Place(i, {0, 0, 0}, {0, 0, 0}, 0);
    }

    // A car at a simulation-frame position, heading along a simulation-frame
    // direction, at `speed`.
    static void Place(int player, UMath::Vector3 pos, UMath::Vector3 dir, float speed)
    {
        // Simulation (x, y, z) is render (z, -x, y).
        SndCamera::m_v3WorldCarPos[player] = bVector3(pos.z, -pos.x, pos.y);
        SndCamera::m_v3WorldCarDir[player] = bVector3(dir.z, -dir.x, dir.y);
        SndCamera::m_WorldCarVel[player] = speed;
    }
    // Half a metre up, `distance` short of the wall.
    static UMath::Vector3 BeforeWall(float distance) { return {-distance, 0.5f, 0.0f}; }

    static std::vector<Reflection> Probe()
    {
        gReflections.clear();
        { EAudioWorldTest e; }
        return gReflections;
    }

    // A wall across the x axis at x = 0, 5 m high, facing along x.
    const FlatGround mWorld{std::vector<CollisionPackWriter::Barrier>{{{0.0f, 0.0f, -50.0f}, {0.0f, 5.0f, 50.0f}}}};
    Dudaza::HHANDLER mHandler = nullptr;
    GameFlowState mSavedState = GAMEFLOW_STATE_NONE;
    int mSavedSound = 0;
    int mSavedPlayers = 0;
};

// The probe is 0.4 s of travel, 4 m at the least and 20 m at the most: a car
// driving straight at a wall finds it only within that reach.
TEST_F(FrontBarrierProbe, SegmentLengthFollowsSpeed)
{
    struct Case {
        float speed, distance;
        bool reflects;
    } cases[] = {
        {5.0f, 1.0f, false},     // 2 m: too short to cast
        {9.0f, 1.0f, false},     // 3.6 m: still too short
        {10.0f, 3.9f, true},     // 4 m
        {30.0f, 11.9f, true},    // 12 m
        {30.0f, 12.1f, false},
        {100.0f, 19.9f, true},   // capped at 20 m
        {100.0f, 20.1f, false},
        {-100.0f, 19.9f, true},  // the speed's size counts
    };
    for (const Case& c : cases) {
        Place(0, BeforeWall(c.distance), {1, 0, 0}, c.speed);
        const std::vector<Reflection> got = Probe();
        ASSERT_EQ(got.size(), c.reflects ? 1u : 0u) << c.speed << " m/s at " << c.distance << " m";
        if (c.reflects) {
            EXPECT_NEAR(got[0].dist, c.distance, 1e-4f);
            EXPECT_EQ(got[0].player, 0);
            EXPECT_FALSE(got[0].covered);
        }
    }
}

TEST_F(FrontBarrierProbe, OnlyFacingHitsWhileRacingWithSound)
{
    // Into the wall at |d.n| = 0.8; 0.19 grazes it.
    const UMath::Vector3 steep = {0.8f, 0.0f, 0.6f};
    const UMath::Vector3 grazing = {0.19f, 0.0f, 0.98181f};
    SndCamera::NumPlayers = 2;
    Place(0, BeforeWall(1.0f), grazing, 100.0f);
    Place(1, BeforeWall(1.0f), steep, 100.0f);
    std::vector<Reflection> got = Probe();
    ASSERT_EQ(got.size(), 1u);
    EXPECT_EQ(got[0].player, 1);
    EXPECT_NEAR(got[0].dist, 1.25f, 1e-4f);

    IsSoundEnabled = 0;
    EXPECT_TRUE(Probe().empty());
    IsSoundEnabled = 1;
    TheGameFlowManager.CurrentGameFlowState = GAMEFLOW_STATE_IN_FRONTEND;
    EXPECT_TRUE(Probe().empty());
}

}  // namespace
