// The road network's records from the writer through the loader: field
// encodings, the loop read back with its node lists and spline cache, empty
// and refused networks, barrier marking, race directions and shortcut marks.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>

#include "RoadWorld.h"
#include "gameplay/GRaceStatus.h"
#include "gameplay/GRuntimeInstance.h"
#include "gameplay/RaceDatabase.h"
#include "support/RaceRecords.h"
#include "support/ThrowingAsserts.h"
#include "core/tagged/UGroup.h"
#include "world/WRoadNav.h"

namespace {

using WRoadNetworkTest = RoadWorldTest;

TEST(RoadNetworkWriter, EncodesLanesHandlesAndLengths)
{
    EXPECT_EQ((RoadNetworkWriter::LaneBits(1, 3.5f, 0.0f) >> 4) & 0x3FFF, 287u);
    EXPECT_EQ(RoadNetworkWriter::LaneBits(1, 0.0f, 1.75f) >> 18, 143u);
    // A negative offset keeps its 14 bits and reads back negative.
    const WRoadLane lane{RoadNetworkWriter::LaneBits(5, 3.5f, -1.75f)};
    EXPECT_EQ(lane.GetType(), 5);
    EXPECT_NEAR(lane.GetWidth(), 3.5f, 0.01f);
    EXPECT_NEAR(lane.GetOffset(), -1.75f, 0.01f);
    EXPECT_EQ(RoadNetworkWriter::HandleLength(500.0f), 65535);
    EXPECT_EQ(RoadNetworkWriter::SegmentLength(1000.0f), 65535);
    EXPECT_EQ(RoadNetworkWriter::SegmentLength(500.0f), 32768);
    EXPECT_EQ(RoadNetworkWriter::HandleDir(1.0f), 127);
    EXPECT_EQ(RoadNetworkWriter::HandleDir(-1.0f), -127);
}

TEST_F(WRoadNetworkTest, TheLoopReadsBackInPlace)
{
    RoadWorld w;
    w.roads.roads[0].scale = 300;
    w.roads.segments[0].flags = kSegOneWay | kSegInRace | kSegShortcut;  // run-time bits are not written
    Start(w);
    ASSERT_TRUE(WRoadNetwork::fValid) << sReports;
    EXPECT_EQ(WRoadNetwork::fNumNodes, 8u);
    EXPECT_EQ(WRoadNetwork::fNumSegments, 8u);
    EXPECT_EQ(WRoadNetwork::fNumProfiles, 1u);
    EXPECT_EQ(WRoadNetwork::fNumRoads, 1u);
    EXPECT_EQ(WRoadNetwork::nTotalMemoryUsage, 8u * 32 + 8u * 56 + 64u + 8u);
    EXPECT_TRUE(WRoadNetwork::fValidTrafficRoads);
    EXPECT_FALSE(WRoadNetwork::fValidRaceFilter);
    EXPECT_EQ(WRoadNetwork::fRoads[0].nScale, 300);
    EXPECT_EQ(WRoadNetwork::fRoads[0].nShortcut, 0xFF);
    EXPECT_EQ(Seg(0).fFlags, static_cast<unsigned int>(kSegOneWay));
    EXPECT_TRUE(Seg(1).IsCurved());
    EXPECT_FALSE(Seg(2).IsCurved());
    EXPECT_NEAR(Seg(0).GetLength(), 40.0f, 0.02f);
    EXPECT_NEAR(Seg(1).GetLength(), 3.14159f * 10.0f, 0.1f);  // a quarter of a 20 m circle
    // Node 1 joins segment 0 (its end) and segment 1 (its start), in segment order.
    const WRoadNode& n1 = WRoadNetwork::GetNode(1);
    EXPECT_EQ(n1.fNumSegments, 2);
    EXPECT_EQ(n1.fSegmentIndex[0], 0);
    EXPECT_EQ(n1.fSegmentIndex[1], 1);
    const WRoadProfile& p = WRoadNetwork::GetSegmentProfile(Seg(0), 1);
    EXPECT_EQ(p.fNumZones, 2);
    EXPECT_EQ(p.GetMiddleZone(true), 1);
    EXPECT_NEAR(p.mLanes[0].GetOffset(), 1.75f, 0.01f);
    // The corner's handles: out along +x at the start, back along -z at the end.
    EXPECT_NEAR(Seg(1).GetStartControl().x, RoadWorld::kHandle, 0.01f);
    EXPECT_NEAR(Seg(1).GetEndControl().z, -RoadWorld::kHandle, 0.01f);
    EXPECT_NEAR(Seg(1).GetEndForwardVec().z, 1.0f, 0.01f);
    EXPECT_NEAR(Seg(1).GetStartRightVec().z, -1.0f, 0.01f);  // right of +x is -z
    // One cached spline per segment.
    ASSERT_EQ(WRoadNetwork::fNumRoadNavSplines, 8u);
    EXPECT_EQ(WRoadNetwork::fSplines[3].getSegment(), &Seg(3));
    // The island lists each segment in the cells its line crosses: the bottom
    // straight (z = 20, x 40..80) in row 2, columns 4 to 8.
    const WGrid* g = Grid();
    ASSERT_NE(g, nullptr);
    for (unsigned int col = 3; col <= 8; ++col)
        EXPECT_EQ(g->GetNode(2, col) != nullptr && g->GetNode(2, col)->HasStatic(0, WGrid_kRoadSegment), col >= 4)
            << col;
}

TEST_F(WRoadNetworkTest, AShutDownNetworkLetsGoOfTheWorldsRecords)
{
    RoadWorld w;
    Start(w);
    ASSERT_TRUE(WRoadNetwork::fValid) << sReports;
    WRoadNetwork::Shutdown();
    EXPECT_FALSE(WRoadNetwork::fValid);
    EXPECT_EQ(WRoadNetwork::fNumSegments, 0u);
    EXPECT_EQ(WRoadNetwork::fNumRoads, 0u);
    EXPECT_EQ(WRoadNetwork::fSegments, nullptr);
    EXPECT_EQ(WRoadNetwork::fRoads, nullptr);
    // A race set up after the world went reads no roads at all.
    WRoadNetwork::ResetShortcuts();
}

TEST_F(WRoadNetworkTest, TessellationKeepsAPointAbout_Every20m)
{
    RoadWorld w;
    w.roads.nodes = {{{0, 0, 5}, 0}, {{20, 0, 5}, 0}, {{0, 0, 15}, 0}, {{30, 0, 15}, 0}, {{0, 0, 25}, 0},
                   {{50, 0, 25}, 0}};
    w.roads.segments.resize(3);
    for (int i = 0; i < 3; ++i) {
        w.roads.segments[i] = RoadNetworkWriter::Segment{};
        w.roads.segments[i].nodes[0] = 2 * i;
        w.roads.segments[i].nodes[1] = 2 * i + 1;
    }
    // 30 m is stored as the nearest unit below it; a hair more keeps it at 30 m.
    w.roads.segments[1].length = 30.01f;
    Start(w);
    ASSERT_TRUE(WRoadNetwork::fValid);
    const int points[3] = {2, 3, 4};
    for (int i = 0; i < 3; ++i) {
        const WRoadSpline& s = WRoadNetwork::fSplines[i];
        ASSERT_EQ(s.mTessellatedSplinePointNb, points[i]) << i;
        EXPECT_FLOAT_EQ(s.mStepSize, 1.0f / static_cast<float>(points[i] - 1));
        EXPECT_FLOAT_EQ(s.mTessellatedSpline[points[i] - 1].x, w.roads.nodes[2 * i + 1].position.x);
    }
    // The 50 m one: points at 0, 16.7, 33.3 and 50 m.
    EXPECT_NEAR(WRoadNetwork::fSplines[2].mTessellatedSpline[1].x, 50.0f / 3.0f, 0.01f);
}

TEST_F(WRoadNetworkTest, NoNodesNoProfileAndNoNetwork)
{
    // Without "RNgp" the network is invalid and empty.
    RoadWorld w;
    Start(w, [](TaggedGroupWriter&, int) {});
    EXPECT_FALSE(WRoadNetwork::fValid);
    EXPECT_EQ(WRoadNetwork::fNumSegments, 0u);

    // A header of 0 nodes: invalid, and no barrier or spline pass runs.
    w.roads.nodes.clear();
    w.roads.segments.clear();
    Start(w);
    EXPECT_FALSE(WRoadNetwork::fValid);
    EXPECT_EQ(WRoadNetwork::fNumRoadNavSplines, 0u);
    EXPECT_EQ(WRoadNetwork::fSplines, nullptr);

    // A node without profile reads as the empty profile.
    RoadWorld noProfile;
    noProfile.roads.nodes[1].profile = -1;
    Start(noProfile);
    ASSERT_TRUE(WRoadNetwork::fValid);
    EXPECT_EQ(WRoadNetwork::GetSegmentProfile(Seg(0), 1).fNumZones, 0);
    EXPECT_EQ(WRoadNetwork::GetSegmentProfile(Seg(0), 0).fNumZones, 2);
    const WRoadProfile* both[2];
    EXPECT_FALSE(WRoadNetwork::GetSegmentProfiles(Seg(0), both));
    EXPECT_EQ(both[0], &WRoadNetwork::fInvalidProfile);
    EXPECT_TRUE(WRoadNetwork::GetSegmentProfiles(Seg(2), both));
}

// The records of the writer, changed by `edit` before they go in the tree.
struct Records {
    std::vector<WRoadProfile> profiles;
    std::vector<WRoadNode> nodes;
    std::vector<WRoadSegment> segments;
    std::vector<WRoad> roads;
    bool withSegments = true;
};

// A refused network stops the race load with the data error: a track
// without roads cannot be raced.
TEST_F(WRoadNetworkTest, RefusesRecordsThatIndexOutsideTheirTables)
{
    struct Case {
        const char* what;
        void (*edit)(Records&);
    };
    const Case cases[] = {
        {"node lists 8 segments", [](Records& r) { r.nodes[0].fNumSegments = 8; }},
        {"node lists segment 8", [](Records& r) { r.nodes[0].fSegmentIndex[1] = 8; }},
        {"node has profile 1", [](Records& r) { r.nodes[3].fProfileIndex = 1; }},
        {"node index is not its place", [](Records& r) { r.nodes[3].fIndex = 2; }},
        {"profile has 16 zones", [](Records& r) { r.profiles[0].fNumZones = 16; }},
        {"middle zone past the zones", [](Records& r) { r.profiles[0].fMiddleZone = 3; }},
        {"segment ends at node 8", [](Records& r) { r.segments[5].fNodeIndex[1] = 8; }},
        {"segment on road 1", [](Records& r) { r.segments[5].fRoadID = 1; }},
        {"segment record missing", [](Records& r) { r.withSegments = false; }},
        {"segment record short", [](Records& r) { r.segments.pop_back(); }},
        {"node moved far beyond its segments' length", [](Records& r) { r.nodes[3].fPosition.z = 4.9e13f; }},
        {"node position not a number", [](Records& r) { r.nodes[3].fPosition.x = std::nanf(""); }},
    };
    for (const Case& c : cases) {
        RoadWorld w;
        Records r{w.roads.BuildProfiles(), w.roads.BuildNodes(), w.roads.BuildSegments(),
                  w.roads.BuildRoads()};
        c.edit(r);
        const unsigned short counts[5] = {1, 8, 8, 0, 1};
        sReports.clear();
        const std::string failure = FailureOf([&] { Start(w, [&](TaggedGroupWriter& tree, int root) {
            WRoadNetworkInfo info{};
            std::memcpy(&info, counts, sizeof(counts));
            const int g = tree.AddGroup(root, kRoadTag_RNgp);
            tree.AddData(g, kRoadTag_RNhd, &info, sizeof(info), 1);
            tree.AddData(g, kRoadTag_RNpf, r.profiles.data(), r.profiles.size() * 64, r.profiles.size());
            tree.AddData(g, kRoadTag_RNnd, r.nodes.data(), r.nodes.size() * 32, r.nodes.size());
            if (r.withSegments)
                tree.AddData(g, kRoadTag_RNsg, r.segments.data(), r.segments.size() * 56, r.segments.size());
            tree.AddData(g, kRoadTag_RNrd, r.roads.data(), r.roads.size() * 8, r.roads.size());
        }); });
        EXPECT_THAT(failure, testing::StartsWith("zyl: data error in ")) << c.what;
        EXPECT_THAT(failure, testing::HasSubstr(", road network: ")) << c.what;
        EXPECT_FALSE(WRoadNetwork::fValid) << c.what;
        EXPECT_EQ(WRoadNetwork::fNumSegments, 0u) << c.what;
        EXPECT_NE(sReports.find("Road network refused"), std::string::npos) << c.what;
    }
}

TEST_F(WRoadNetworkTest, BarriersMarkTheSegmentsTheyCross)
{
    // Across the bottom straight at x = 60, and one far from every road; the
    // barrier's 2-D points (x, y) are the simulation points (-y, 0, x).
    TrackPathBarrier barriers[3] = {};
    barriers[0].Points[0] = bVector2(10.0f, -60.0f);
    barriers[0].Points[1] = bVector2(30.0f, -60.0f);
    barriers[1].Points[0] = bVector2(90.0f, -60.0f);  // across the top straight
    barriers[1].Points[1] = bVector2(110.0f, -60.0f);
    barriers[2].Points[0] = bVector2(55.0f, -55.0f);
    barriers[2].Points[1] = bVector2(65.0f, -65.0f);  // inside the loop
    TheTrackPathManager.pBarriers = barriers;
    TheTrackPathManager.NumBarriers = 3;
    struct Case {
        signed char enabled0, player0, enabled1, player1;
        unsigned int seg0, seg4;
    };
    const Case cases[] = {
        {1, 0, 0, 0, kSegCrossesBarrier, 0},
        {1, 1, 1, 0, kSegCrossesPlayerBarrier, kSegCrossesBarrier},
        {0, 0, 1, 1, 0, kSegCrossesPlayerBarrier},
    };
    for (const Case& c : cases) {
        barriers[0].Enabled = c.enabled0;
        barriers[0].PlayerBarrier = c.player0;
        barriers[1].Enabled = c.enabled1;
        barriers[1].PlayerBarrier = c.player1;
        barriers[2].Enabled = 1;
        RoadWorld w;
        Start(w);
        ASSERT_TRUE(WRoadNetwork::fValid);
        const unsigned int mask = kSegCrossesBarrier | kSegCrossesPlayerBarrier;
        for (int i = 0; i < 8; ++i)
            EXPECT_EQ(Seg(i).fFlags & mask, i == 0 ? c.seg0 : (i == 4 ? c.seg4 : 0u)) << i;
        EXPECT_EQ(Seg(0).CrossesBarrier(false), c.seg0 == kSegCrossesBarrier);
        EXPECT_EQ(Seg(0).CrossesBarrier(true), c.seg0 != 0);
    }
}

// The curve is sampled at max(ceil(length / 10 m), 4) pieces: a short
// barrier across the corner between two samples misses the polygon of a
// 31 m corner (4 pieces, 0.38 m inside the curve) but not a 1000 m line.
TEST_F(WRoadNetworkTest, BarrierTestSamplesTheCurve)
{
    RoadWorld w;
    Start(w);
    ASSERT_TRUE(WRoadNetwork::fValid);
    // The corner from (80, 20) round (80, 40): the curve point at 56 degrees.
    const float a = 0.98f;  // radians, between the samples at 0.5 and 0.75
    const float cx = 80.0f + 20.0f * std::sin(a), cz = 40.0f - 20.0f * std::cos(a);
    TrackPathBarrier b{};
    b.Enabled = 1;
    const float ox = std::sin(a) * 0.15f, oz = -std::cos(a) * 0.15f;
    b.Points[0] = bVector2(cz + oz, -(cx + ox));
    b.Points[1] = bVector2(cz - oz, -(cx - ox));
    EXPECT_FALSE(WRoadNetwork::SegmentCrossesBarrier(&Seg(1), &b));
    // Further in, the barrier meets the polygon.
    b.Points[1] = bVector2(cz - 4 * oz, -(cx - 4 * ox));
    EXPECT_TRUE(WRoadNetwork::SegmentCrossesBarrier(&Seg(1), &b));
}

TEST_F(WRoadNetworkTest, RaceDirectionFollowsTheSharedNodes)
{
    RoadWorld w;
    // Segment 8 leaves node 0 as segment 0 does.
    w.roads.nodes.push_back({{40, 0, 0}, 0});
    RoadNetworkWriter::Segment extra;
    extra.nodes[0] = 0;
    extra.nodes[1] = 8;
    w.roads.segments.push_back(extra);
    Start(w);
    ASSERT_TRUE(WRoadNetwork::fValid);
    // Sharing the start node: the first runs backward, the second forward.
    WRoadNetwork::FlagSegmentRaceDirection(0, 8);
    EXPECT_FALSE(Seg(0).IsRaceForward());
    EXPECT_TRUE(Seg(8).IsRaceForward());
    // End to start: both forward; start to end: both backward.
    WRoadNetwork::FlagSegmentRaceDirection(2, 3);
    EXPECT_TRUE(Seg(2).IsRaceForward());
    EXPECT_TRUE(Seg(3).IsRaceForward());
    WRoadNetwork::FlagSegmentRaceDirection(5, 4);
    EXPECT_FALSE(Seg(5).IsRaceForward());
    EXPECT_FALSE(Seg(4).IsRaceForward());
    EXPECT_TRUE(WRoadNetwork::WithTheRace(Seg(2), 3));
    EXPECT_FALSE(WRoadNetwork::WithTheRace(Seg(2), 2));
    EXPECT_TRUE(WRoadNetwork::WithTheRace(Seg(5), 5));
    Seg(2).fFlags |= kSegNoRaceDirection;
    EXPECT_FALSE(WRoadNetwork::WithTheRace(Seg(2), 3));
    Seg(2).fFlags |= kSegInRace;
    WRoadNetwork::ResetRaceSegments();
    EXPECT_EQ(Seg(2).fFlags & (kSegInRace | kSegRaceForward), 0u);
    EXPECT_EQ(Seg(3).fFlags & kSegRaceForward, 0u);
}

TEST_F(WRoadNetworkTest, APathBecomesTheRaceRoute)
{
    RoadWorld w;
    Start(w);
    // Round the loop backward: segments 2, 1, 0.
    const unsigned short path[3] = {2, 1, 0};
    WRoadNav nav;
    nav.SetPath(path, 3);
    WRoadNetwork::AddRaceSegments(&nav);  // not a path navigator
    EXPECT_FALSE(Seg(1).IsInRace());
    nav.SetNavType(WRoadNav::kTypePath);
    WRoadNetwork::AddRaceSegments(&nav);
    for (int i = 0; i < 8; ++i) EXPECT_EQ(Seg(i).IsInRace(), i <= 2) << i;
    for (int i = 0; i <= 2; ++i) EXPECT_FALSE(Seg(i).IsRaceForward()) << i;
}

TEST_F(WRoadNetworkTest, ShortcutRoadsMarkTheirSegments)
{
    RoadWorld w;
    w.roads.roads.push_back({});
    w.roads.segments[6].road = 1;
    w.roads.segments[7].road = -1;
    w.roads.segments[6].flags = kSegNoRaceDirection;
    Start(w);
    ASSERT_TRUE(WRoadNetwork::fValid);
    EXPECT_EQ(WRoadNetwork::FindNonRaceShortcutSegment(), -1);
    WRoadNetwork::fRoads[1].nShortcut = 3;
    WRoadNetwork::MarkShortcuts();
    for (int i = 0; i < 8; ++i) EXPECT_EQ(Seg(i).IsShortcut(), i == 6) << i;
    EXPECT_EQ(WRoadNetwork::FindNonRaceShortcutSegment(), 6);
    WRoadNetwork::ResetShortcuts();
    EXPECT_FALSE(Seg(6).IsShortcut());
    EXPECT_EQ(WRoadNetwork::fRoads[1].nShortcut, 0xFF);
}

}  // namespace

namespace {

// Node 0 is an intersection at (60, 60): segment 0 leaves it east (bit 0x10,
// the race enters it there), segment 1 comes from the south, and decision
// segment 2 joins it from node 3 in the west, where segment 3 arrives from
// node 4.
RoadWorld DecisionJunction(unsigned int decisionFlags)
{
    RoadWorld w;
    w.SetNetwork({{60, 0, 60}, {60, 0, 40}, {80, 0, 60}, {40, 0, 60}, {20, 0, 60}},
                 {{0, 2, kSegRaceEntry}, {1, 0, 0}, {3, 0, decisionFlags}, {4, 3, 0}});
    return w;
}

TEST_F(WRoadNetworkTest, MissingDecisionSegmentsJoinTheRace)
{
    struct Case {
        const char* what;
        unsigned int decisionFlags;
        bool lastForward;
        unsigned int extra;  // flags added to segment 2 after loading
        bool joins;
    };
    const Case cases[] = {
        {"joins, heading into the intersection", kSegDecision | kSegNoRaceDirection, true, 0, true},
        {"the race leaves node 3 the other way", kSegDecision | kSegNoRaceDirection, false, 0, false},
        {"without bit 0x08000000", kSegDecision, true, 0, false},
        {"across a barrier", kSegDecision | kSegNoRaceDirection, true, kSegCrossesPlayerBarrier, false},
    };
    for (const Case& c : cases) {
        RoadWorld w = DecisionJunction(c.decisionFlags);
        Start(w);
        ASSERT_TRUE(WRoadNetwork::fValid) << sReports;
        Seg(0).SetRaceRouteForward(true);
        Seg(3).SetRaceRouteForward(c.lastForward);
        Seg(2).fFlags |= c.extra;
        WRoadNetwork::AddMissingDecisionSegmentsToRace();
        EXPECT_EQ(Seg(2).IsInRace(), c.joins) << c.what;
        if (c.joins) {
            EXPECT_TRUE(Seg(2).IsRaceForward()) << c.what;  // its end is the intersection
        }
        EXPECT_FALSE(Seg(1).IsInRace()) << c.what;
    }
}

}  // namespace

// A race's shortcut markers number the roads they stand on: marker i makes
// its road shortcut i, and that road's segments shortcut segments.
class WRoadShortcutsTest : public RoadWorldTest {
protected:
    void SetUp() override
    {
        RoadWorldTest::SetUp();
        mWorld.roads.roads.push_back(RoadNetworkWriter::Road{});
        mWorld.roads.segments[2].road = 1;  // the east straight
        mMarker.mPosition = {100.0f, 0.0f, 60.0f};
        mMarker.mDirection = {0.0f, 0.0f, 1.0f};
        GRaceStatus::fObj = &mRace;
    }
    void TearDown() override
    {
        GRaceStatus::fObj = nullptr;
        mParms.reset();
        mRecords.reset();
        RoadWorldTest::TearDown();
    }
    void StartWith(unsigned int count)
    {
        // A race whose shortcut entries all name the marker.
        mRace.mRaceParms = nullptr;
        mParms.reset();
        mRecords.reset();
        mRecords = std::make_unique<RaceRecords::Database>(
            std::vector<RaceRecords::Record>{RaceRecords::Race("race01", "1.1", "p2p",
                                                               [count](VaultWriter::CollectionBuilder& c) {
                                                                   for (unsigned int i = 0; i < count; ++i)
                                                                       EXPECT_TRUE(c.SetUInt("Shortcuts", 0x395, i));
                                                               })},
            false);
        mParms = std::make_unique<GRaceParameters>(GameplayVault::Key("race01"), nullptr);
        mRecords->ShowOtherDatabase();
        mRace.mRaceParms = mParms.get();
        Start(mWorld);
    }

    RoadWorld mWorld;
    GMarker mMarker{0x395};
    std::unique_ptr<RaceRecords::Database> mRecords;
    std::unique_ptr<GRaceParameters> mParms;
    GRaceStatus mRace;
};

TEST_F(WRoadShortcutsTest, MarkersNumberTheRoadsTheyStandOn)
{
    StartWith(1);
    EXPECT_EQ(WRoadNetwork::fRoads[1].nShortcut, 0);
    EXPECT_EQ(WRoadNetwork::fRoads[0].nShortcut, 0xFF);
    EXPECT_TRUE(Seg(2).IsShortcut());
    EXPECT_FALSE(Seg(1).IsShortcut());

    // 64 markers on one road: the last one's number stands.
    StartWith(GRaceStatus::kMaxShortcuts);
    EXPECT_EQ(WRoadNetwork::fRoads[1].nShortcut, GRaceStatus::kMaxShortcuts - 1);

    // Outside a race nothing is numbered.
    GRaceStatus::fObj = nullptr;
    StartWith(1);
    EXPECT_FALSE(Seg(2).IsShortcut());
}

using WRoadShortcutsDeathTest = WRoadShortcutsTest;

TEST_F(WRoadShortcutsDeathTest, SixtyFiveShortcutsStopTheProgram)
{
    EXPECT_DEATH(StartWith(GRaceStatus::kMaxShortcuts + 1), "num_shortcuts <= GRaceStatus::kMaxShortcuts");
}
