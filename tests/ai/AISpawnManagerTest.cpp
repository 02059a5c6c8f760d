// The police spawn points: the ring of road segments near the players, the
// checks a spawn point must pass (distance ring, no-spawn zones, clearance of
// other cars) and whether a car may reappear at a point.
#include <gtest/gtest.h>

#include <set>

#include "PursuitTestSupport.h"
#include "ai/AISpawnManager.h"
#include "camera/Camera.h"
#include "core/math/bCoordSys.h"
#include "support/GameplayFakes.h"
#include "tools/lib/TrackDataWriter.h"
#include "world/RoadWorld.h"
#include "world/WRoadNav.h"

namespace {

// A car driving on the road: its driver's navigator says where it goes.
struct TrafficCar : PursuitTest::Car {
    TrafficCar(const UMath::Vector3& at, WRoadNav::ENavType type, int lane, int node) : Car("traffic", at)
    {
        IVehicle::AddToList(VEHICLE_ALL);
        mNav.SetNavType(type);
        mNav.fLaneInd = mNav.fToLaneInd = static_cast<signed char>(lane);
        mNav.fNodeInd = static_cast<signed char>(node);
    }
    WRoadNav* GetDriveToNav() override { return &mNav; }
    WRoadNav mNav;
};

class AISpawnManagerTest : public RoadWorldTest {
protected:
    void SetUp() override
    {
        RoadWorldTest::SetUp();
        Camera& camera = *View::Get(View::PLAYER1)->pCamera;
        mSavedKey = camera.CurrentKey;
    }
    void TearDown() override
    {
        View::Get(View::PLAYER1)->pCamera->CurrentKey = mSavedKey;
        RoadWorldTest::TearDown();
    }
    // Player view 1 looks from the point along the direction (simulation axes).
    void PlaceView(const UMath::Vector3& at, const UMath::Vector3& forward = {0.0f, 0.0f, 1.0f})
    {
        View* view = View::Get(View::PLAYER1);
        view->Active = 1;
        bConvertFromVesk(view->pCamera->CurrentKey.Position, bVector3(at.x, at.y, at.z));
        bConvertFromVesk(view->pCamera->CurrentKey.Direction, bVector3(forward.x, forward.y, forward.z));
    }
    // A straight road along +z at x = 10 whose segments have these lengths
    // (road -1 for those given a negative length).
    void StartChain(const std::vector<float>& lengths)
    {
        RoadWorld chain;
        chain.roads.nodes.clear();
        chain.roads.segments.clear();
        float z = 10.0f;
        chain.roads.nodes.push_back({{10.0f, 0.0f, z}, 0});
        for (float length : lengths) {
            z += std::fabs(length);
            chain.roads.nodes.push_back({{10.0f, 0.0f, z}, 0});
            RoadNetworkWriter::Segment s;
            s.nodes[0] = static_cast<int>(chain.roads.nodes.size()) - 2;
            s.nodes[1] = static_cast<int>(chain.roads.nodes.size()) - 1;
            s.road = length < 0.0f ? -1 : 0;
            chain.roads.segments.push_back(s);
        }
        Start(chain);
    }

    GameplayFakes::Renderer mRenderer;  // puts the views' switches back
    CameraParams mSavedKey;
};

TEST_F(AISpawnManagerTest, SpawnPointsComeOnlyFromRingSegmentsOfTenMetresOrMore)
{
    StartChain({5.0f, 40.0f, 7.0f, 38.0f, -30.0f});
    PlaceView({5000.0f, 0.0f, 5000.0f});
    AISpawnManager spawner(0.0f, 1000.0f);
    short segment = -1;
    char lane = -1;
    float param = -1.0f;
    for (int i = 0; i < 5; ++i)
        EXPECT_FALSE(spawner.GetSpawnLocation(segment, lane, param)) << "no road within reach: the ring stays empty";

    PlaceView({10.0f, 0.0f, 30.0f});
    std::set<int> used;
    for (int i = 0; i < 40; ++i) {
        if (!spawner.GetSpawnLocation(segment, lane, param)) continue;
        used.insert(segment);
        EXPECT_TRUE(param >= 0.0f && param < 1.0f) << param;
        EXPECT_TRUE(lane == 0 || lane == 1) << int(lane);
    }
    EXPECT_EQ(used, (std::set<int>{1, 3})) << "short segments and one of no road are never used";
    for (int i = 0; i < AISpawnManager::mNumSpawnSegments; ++i) {
        const short s = AISpawnManager::mSpawnSegment[i];
        EXPECT_TRUE(s == -1 || s == 1 || s == 3 || s == 4) << s;
    }

    // A new spawn manager empties the ring; the road far behind falls out of it.
    AISpawnManager another(0.0f, 1000.0f);
    for (short s : AISpawnManager::mSpawnSegment) EXPECT_EQ(s, -1);
}

TEST_F(AISpawnManagerTest, ASpawnPositionMustBeInTheRingOutsideNoCopZonesAndClearOfCars)
{
    // A no-cop-spawn zone over the simulation points x 200..220, z 0..20 (the
    // zones lie in the map's axes: x along simulation z, y along -x).
    TrackChunkMemory zones;
    ChunkWriter writer;
    TrackDataWriter::WriteZones(
        writer, {{TRACK_PACH_ZONE_NO_COP_SPAWN, {{0.0f, -220.0f}, {20.0f, -220.0f}, {20.0f, -200.0f}, {0.0f, -200.0f}}}});
    zones.Load(writer);

    PlaceView({0.0f, 0.0f, 0.0f});
    AISpawnManager spawner(100.0f, 300.0f);
    struct Ring {
        float distance;
        bool passes;
    } rings[] = {{50.0f, false}, {99.0f, false}, {150.0f, true}, {299.0f, true}, {350.0f, false}};
    for (const Ring& r : rings) {
        EXPECT_EQ(spawner.CheckSpawnPosition({0.0f, 30.0f, r.distance}, false, 0, 0, true), r.passes) << r.distance;
        EXPECT_TRUE(spawner.CheckSpawnPosition({0.0f, 0.0f, r.distance}, false, 0, 0, false)) << "no ring check";
    }
    EXPECT_FALSE(spawner.CheckSpawnPosition({210.0f, 0.0f, 10.0f}, false, 0, 0, true)) << "in the zone";
    EXPECT_TRUE(spawner.CheckSpawnPosition({230.0f, 0.0f, 10.0f}, false, 0, 0, true)) << "beside it";

    // Another car at (0, 0, 150) in lane 1 heading for node 1.
    struct Clearance {
        const char* what;
        WRoadNav::ENavType carNav;
        bool laneAware;
        char lane;
        int node;
        float gap;
        bool passes;
    } cases[] = {
        {"no lane check: 40 m", WRoadNav::kTypeTraffic, false, 1, 1, 39.0f, false},
        {"no lane check: 40 m", WRoadNav::kTypeTraffic, false, 1, 1, 41.0f, true},
        {"same lane and node: 15 m", WRoadNav::kTypeTraffic, true, 1, 1, 14.0f, false},
        {"same lane and node: 15 m", WRoadNav::kTypeTraffic, true, 1, 1, 16.0f, true},
        {"other node: 5 m", WRoadNav::kTypeTraffic, true, 1, 0, 6.0f, true},
        {"other lane: 5 m", WRoadNav::kTypeTraffic, true, 0, 1, 4.0f, false},
        {"other lane: 5 m", WRoadNav::kTypeTraffic, true, 0, 1, 6.0f, true},
        {"a car not in traffic: 40 m", WRoadNav::kTypeDirection, true, 1, 1, 39.0f, false},
    };
    for (const Clearance& c : cases) {
        TrafficCar car({0.0f, 0.0f, 150.0f}, c.carNav, 1, 1);
        EXPECT_EQ(spawner.CheckSpawnPosition({c.gap, 0.0f, 150.0f}, c.laneAware, c.lane, c.node, true), c.passes)
            << c.what << " at " << c.gap;
    }
}

TEST_F(AISpawnManagerTest, ACarMayReappearFarAwayOrBesideTheNearestViewButNotAheadOfIt)
{
    PlaceView({0.0f, 0.0f, 0.0f}, {0.0f, 0.0f, 1.0f});
    AISpawnManager spawner(100.0f, 300.0f);
    struct Case {
        const char* what;
        UMath::Vector3 at;
        bool available;
    } cases[] = {
        {"within the least distance", {0.0f, 0.0f, 90.0f}, false},
        {"beyond the ring's middle, even ahead", {0.0f, 0.0f, 250.0f}, true},
        {"straight ahead", {0.0f, 0.0f, 150.0f}, false},
        {"at the edge of the cone ahead (dot 0.8)", {90.0f, 0.0f, 120.0f}, true},
        {"beside", {150.0f, 0.0f, 0.0f}, true},
        {"behind", {0.0f, 0.0f, -150.0f}, false},
        {"behind and aside (dot -0.6)", {120.0f, 0.0f, -90.0f}, true},
    };
    for (const Case& c : cases) EXPECT_EQ(spawner.RespawnAvailable(c.at, 0.0f), c.available) << c.what;

    // The base is the view's camera in simulation axes; nothing for an inactive view.
    UMath::Vector3 base, forward;
    PlaceView({12.0f, 3.0f, -7.0f}, {1.0f, 0.0f, 0.0f});
    spawner.GetBasePosition(base, EVIEW_PLAYER1);
    spawner.GetBaseForwardVector(forward, EVIEW_PLAYER1);
    EXPECT_FLOAT_EQ(base.x, 12.0f);
    EXPECT_FLOAT_EQ(base.y, 3.0f);
    EXPECT_FLOAT_EQ(base.z, -7.0f);
    EXPECT_FLOAT_EQ(forward.x, 1.0f);
    View::Get(View::PLAYER2)->Active = 0;
    spawner.GetBasePosition(base, EVIEW_PLAYER2);
    EXPECT_FLOAT_EQ(base.x * base.x + base.y * base.y + base.z * base.z, 0.0f);
}

}  // namespace
