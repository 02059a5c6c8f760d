// The world grid: cells of boxes (with their 21-cell cap and clamping),
// segment walks (clipping, straight and diagonal runs, the 100-cell
// fallback), bounded gathering lists, static and dynamic node entries, and
// the grid maker's islands, population and start-up callbacks.
#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <vector>

#include "CollisionWorld.h"
#include "TrackChunkMemory.h"
#include "tools/lib/TaggedGroupWriter.h"
#include "world/WCollisionPack.h"

namespace {

typedef UTL::FixedVector<unsigned int, 64, 16> NodeList;

std::vector<unsigned int> Box(const WGrid& g, float x0, float z0, float x1, float z1)
{
    NodeList out;
    const UMath::Vector4 corners[2] = {{x0, 0, z0, 0}, {x1, 0, z1, 0}};
    g.FindNodesBox(corners, out);
    return std::vector<unsigned int>(out.begin(), out.end());
}

std::vector<unsigned int> Walk(const WGrid& g, float x0, float z0, float x1, float z1)
{
    UTL::FixedVector<unsigned int, 128, 16> out;
    const UMath::Vector4 seg[2] = {{x0, 0, z0, 0}, {x1, 0, z1, 0}};
    g.FindNodes(seg, out);
    return std::vector<unsigned int>(out.begin(), out.end());
}

typedef std::vector<unsigned int> Cells;

TEST(WGrid, BoxQueriesClampAndCapAt21Cells)
{
    const WGrid g({0, 0, 0, 0}, 30, 30, 1.0f, nullptr);
    // Columns outer, rows inner.
    EXPECT_EQ(Box(g, 2.5f, 3.5f, 3.5f, 4.5f), (Cells{92, 122, 93, 123}));
    EXPECT_EQ(Box(g, 3.5f, 4.5f, 2.5f, 3.5f), (Cells{92, 122, 93, 123}));  // corners in any order
    // 21 cells across are kept; 22 or more give only the first column (all rows in range).
    EXPECT_EQ(Box(g, 0.5f, 0.5f, 20.5f, 0.5f).size(), 21u);
    EXPECT_EQ(Box(g, 0.5f, 0.5f, 21.5f, 1.5f), (Cells{0, 30}));
    EXPECT_EQ(Box(g, 0.5f, 0.5f, 1.5f, 21.5f), (Cells{0, 1}));
    // Beyond the maximum corner: the last cell; beyond the minimum: the first.
    EXPECT_EQ(Box(g, 100, 100, 120, 120), (Cells{899}));
    EXPECT_EQ(Box(g, -50, -50, -40, -40), (Cells{0}));
    NodeList around;
    g.FindNodes(UMath::Vector3{5.5f, 0, 5.5f}, 1.0f, around);
    EXPECT_EQ(Cells(around.begin(), around.end()), (Cells{124, 154, 184, 125, 155, 185, 126, 156, 186}));
}

// A place handed in from outside (the developer link's teleport) is taken
// only over the grid and at a height within its size; no infinity or NaN.
TEST(WGrid, ContainsOnlyFinitePlacesOverItsCells)
{
    const WGrid g({-10, 0, 20, 0}, 30, 40, 2.0f, nullptr);  // x -10..70, z 20..80
    const float inf = std::numeric_limits<float>::infinity(), nan = std::numeric_limits<float>::quiet_NaN();
    struct Case {
        UMath::Vector3 at;
        bool in;
    };
    for (const Case& c : {Case{{-10, 0, 20}, true}, Case{{70, 5, 80}, true}, Case{{30, -80, 50}, true},
                          Case{{-10.5f, 0, 50}, false}, Case{{70.5f, 0, 50}, false}, Case{{30, 0, 19}, false},
                          Case{{30, 0, 81}, false}, Case{{30, 81, 50}, false}, Case{{1e30f, -1e30f, 1e30f}, false},
                          Case{{nan, 0, 50}, false}, Case{{30, nan, 50}, false}, Case{{30, 0, inf}, false},
                          Case{{30, -inf, 50}, false}})
        EXPECT_EQ(g.Contains(c.at), c.in) << c.at.x << " " << c.at.y << " " << c.at.z;
}

// A 21 x 21 box is 441 cells; a caller's list of 64 is filled and no further.
TEST(WGrid, GatheringsStopAtTheCallersCapacity)
{
    const WGrid g({0, 0, 0, 0}, 30, 30, 1.0f, nullptr);
    NodeList out;
    out.push_back(7);
    const UMath::Vector4 corners[2] = {{0.5f, 0, 0.5f, 0}, {20.5f, 0, 20.5f, 0}};
    g.FindNodesBox(corners, out);
    ASSERT_EQ(out.size(), 64u);
    EXPECT_EQ(out[0], 7u);
    EXPECT_EQ(out[63], 20u * 30 + 2);  // the 63rd cell of the box: column 2, row 20
}

TEST(WGrid, SegmentWalks)
{
    const WGrid g({0, 0, 0, 0}, 10, 10, 10.0f, nullptr);
    const struct {
        const char* name;
        float x0, z0, x1, z1;
        Cells cells;
    } cases[] = {
        {"both ends outside", -15, 50, 150, 50, {}},
        {"start outside: clipped 0.1 m inside", -15, 55, 25, 55, {50, 51, 52}},
        {"end outside: clipped 0.1 m inside", 25, 55, -15, 55, {52, 51, 50}},
        {"vertical segment", 35, 45, 35, 45, {43}},
        {"short, within one row", 38, 45, 42, 45, {43, 44}},
        {"short, within one cell", 31, 45, 33, 46, {43}},
        {"diagonal", 5, 5, 35, 25, {0, 1, 11, 12, 22, 23}},
        {"diagonal backwards", 35, 25, 5, 5, {23, 22, 12, 11, 1, 0}},
        {"straight down a column", 55, 5, 55, 38, {5, 15, 25, 35}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(Walk(g, c.x0, c.z0, c.x1, c.z1), c.cells);
    }
}

// More than 100 cells: the cells within 1 m of the segment's own first point
// instead; what the list held before the walk stays.
TEST(WGrid, LongSegmentsFallBackToTheirStart)
{
    const WGrid g({0, 0, 0, 0}, 200, 200, 1.0f, nullptr);
    EXPECT_EQ(Walk(g, 0.5f, 0.5f, 150.5f, 120.5f), (Cells{0, 200, 1, 201}));
    // 100 cells are walked in full.
    EXPECT_EQ(Walk(g, 0.5f, 0.5f, 99.5f, 0.5f).size(), 100u);
    EXPECT_EQ(Walk(g, 0.5f, 0.5f, 100.5f, 0.5f), (Cells{0, 200, 1, 201}));
    NodeList out;
    out.push_back(1234);
    const UMath::Vector4 seg[2] = {{0.5f, 0, 0.5f, 0}, {150.5f, 0, 120.5f, 0}};
    g.FindNodes(seg, out);
    EXPECT_EQ(Cells(out.begin(), out.end()), (Cells{1234, 0, 200, 1, 201}));
    // A walk of 70 cells fills a list of 64 and no further.
    NodeList small;
    const UMath::Vector4 seventy[2] = {{0.5f, 0, 0.5f, 0}, {69.5f, 0, 0.5f, 0}};
    g.FindNodes(seventy, small);
    ASSERT_EQ(small.size(), 64u);
    EXPECT_EQ(small[63], 63u);
}

// Node records as an island chunk holds them, in word-aligned memory.
struct Nodes {
    std::vector<std::uint32_t> words;
    std::vector<WGridNode*> at;
    explicit Nodes(const GridIslandWriter& w)
    {
        const std::vector<unsigned char> bytes = w.BuildNodes();
        words.resize(bytes.size() / 4);
        std::memcpy(words.data(), bytes.data(), bytes.size());
        for (size_t off = 0; off < bytes.size();) {
            at.push_back(reinterpret_cast<WGridNode*>(reinterpret_cast<char*>(words.data()) + off));
            off += at.back()->TotalSize();
        }
    }
};

std::vector<unsigned int> Indices(const WGridNode* node, WGridNode_ElemType type)
{
    std::vector<unsigned int> out;
    WGridNode::iterator it(node, type);
    while (const unsigned int* p = it.GetIndPtr()) out.push_back(*p);
    return out;
}

TEST(WGrid, StaticIndicesComeFirstAndAreNeverDuplicated)
{
    GridIslandWriter w;
    GridIslandWriter::Node& a = w.AddNode(0, 0, 2);
    a.lists[WGrid_kInstance] = {10, 11};
    a.lists[WGrid_kRoadSegment] = {3};
    w.AddNode(0, 1, 2).lists[WGrid_kObject] = {5};
    Nodes nodes(w);
    WGridNode* store[2];
    WGrid g({0, 0, 0, 0}, 1, 2, 10.0f, store);
    EXPECT_EQ(store[0], nullptr);  // the grid starts empty in the storage it is given
    store[0] = nodes.at[0];
    store[1] = nodes.at[1];
    EXPECT_EQ(nodes.at[0]->TotalSize(), 32u);

    const UMath::Vector4 inFirst = {5, 0, 5, 0.1f}, inBoth = {10, 0, 5, 0.5f}, inSecond = {15, 0, 5, 0.1f};
    g.AddOrMoveDynamicElem(nullptr, &inFirst, WGrid_kInstance, 11);  // already static there
    g.AddOrMoveDynamicElem(nullptr, &inFirst, WGrid_kInstance, 12);
    g.AddOrMoveDynamicElem(nullptr, &inBoth, WGrid_kTrigger, 99);
    EXPECT_EQ(Indices(nodes.at[0], WGrid_kInstance), (Cells{10, 11, 12}));
    EXPECT_EQ(Indices(nodes.at[0], WGrid_kTrigger), (Cells{99}));
    EXPECT_EQ(Indices(nodes.at[0], WGrid_kRoadSegment), (Cells{3}));
    EXPECT_EQ(Indices(nodes.at[1], WGrid_kTrigger), (Cells{99}));
    EXPECT_EQ(Indices(nodes.at[1], WGrid_kInstance), Cells{});
    // Moving takes the entry out of the old cells and into the new.
    g.AddOrMoveDynamicElem(&inFirst, &inSecond, WGrid_kInstance, 12);
    EXPECT_EQ(Indices(nodes.at[0], WGrid_kInstance), (Cells{10, 11}));
    EXPECT_EQ(Indices(nodes.at[1], WGrid_kInstance), (Cells{12}));
    // Removing what is not there does nothing; an emptied list stays.
    nodes.at[1]->RemoveDynamic(77, WGrid_kInstance);
    nodes.at[1]->RemoveDynamic(12, WGrid_kInstance);
    EXPECT_EQ(Indices(nodes.at[1], WGrid_kObject), (Cells{5}));
    EXPECT_NE(nodes.at[1]->fDynElems, nullptr);
    // Unpopulating lets the node lists go.
    g.fNodesPopulated = true;
    g.UnPopulateNodes();
    EXPECT_EQ(nodes.at[0]->fDynElems, nullptr);
    EXPECT_EQ(g.fNodes[0], nullptr);
}

using WGridMakerTest = CollisionWorldTest;

int sCallbackRuns = 0;
void CountRun() { ++sCallbackRuns; }

TEST_F(WGridMakerTest, TheFirstOfEqualLargestIslandsWinsAndOnlyItsNodesAreTaken)
{
    CollisionWorld world;
    world.map.islands = {WGridIsland{5, 0, 0, 1, 2}, WGridIsland{6, 1, 1, 2, 3}, WGridIsland{7, 0, 2, 2, 3},
                         WGridIsland{8, 0, 3, 1, 4}};
    ChunkWriter map;
    world.map.WriteChunk(map);
    TrackChunkMemory first;
    first.Load(map);
    WGridMaker* maker = WGridMaker::fgGridMaker;
    ASSERT_NE(maker, nullptr);
    ASSERT_NE(maker->fLargestIsl, nullptr);
    EXPECT_EQ(maker->fLargestIsl->fID, 6);
    EXPECT_EQ(maker->fMaximalIsland.fWidth, 4);
    EXPECT_EQ(maker->fMaximalIsland.fHeight, 4);
    // No island loaded yet: an empty grid over the largest island.
    ASSERT_NE(Grid(), nullptr);
    EXPECT_EQ(Grid()->fNumCols, 2u);
    EXPECT_EQ(Grid()->fNumRows, 3u);
    EXPECT_FLOAT_EQ(Grid()->fMin.x, 10.0f);
    EXPECT_FLOAT_EQ(Grid()->fMin.z, 10.0f);
    EXPECT_FALSE(WGridMaker::GridInitializedAndPopulated(nullptr));
    EXPECT_EQ(WGridMaker::FindGridIsland(WWorld::fgWorld->fRootWorldGroup, 7)->fOriginCol, 2);
    EXPECT_EQ(WGridMaker::FindGridIsland(WWorld::fgWorld->fRootWorldGroup, -1), nullptr);

    // Callbacks run at every start-up, each as often as it was added (the
    // assets added theirs once with the map).
    maker->fWaitingOnInitCallBacks.push_back(CountRun);
    maker->fWaitingOnInitCallBacks.push_back(CountRun);
    sCallbackRuns = 0;
    // Island 7 (rows 0 to 2, columns 2 and 3): a node of another island and one outside it are skipped.
    GridIslandWriter island;
    island.section = 7;
    island.AddNode(0, 2, 4).lists[WGrid_kInstance] = {1};
    island.AddNode(2, 3, 4).lists[WGrid_kInstance] = {2};
    island.AddNode(1, 2, 4).island = 9;
    island.AddNode(3, 2, 4);
    ChunkWriter w;
    island.WriteChunk(w);
    TrackChunkMemory second;
    second.Load(w);
    ASSERT_TRUE(WGridMaker::GridInitializedAndPopulated(nullptr));
    EXPECT_EQ(sCallbackRuns, 2);
    EXPECT_FLOAT_EQ(Grid()->fMin.x, 20.0f);
    EXPECT_FLOAT_EQ(Grid()->fMin.z, 0.0f);
    ASSERT_NE(Grid()->GetNode(0, 0), nullptr);
    EXPECT_EQ(Indices(Grid()->GetNode(0, 0), WGrid_kInstance), (Cells{1}));
    EXPECT_EQ(Indices(Grid()->GetNode(2, 1), WGrid_kInstance), (Cells{2}));
    int taken = 0;
    for (unsigned int i = 0; i < 6; ++i) taken += Grid()->fNodes[i] != nullptr;
    EXPECT_EQ(taken, 2);

    second.Unload();
    EXPECT_FALSE(WGridMaker::GridInitializedAndPopulated(nullptr));
    second.Load(w);
    EXPECT_EQ(sCallbackRuns, 4);
}

// The node storage is sized once, for the first map's largest island: a
// later map with a larger island gets no grid rather than an overrun.
TEST_F(WGridMakerTest, ALaterMapWithALargerIslandGetsNoGrid)
{
    CollisionWorld small;
    small.map.islands = {WGridIsland{7, 0, 0, 2, 2}};
    ChunkWriter w1;
    small.map.WriteChunk(w1);
    {
        TrackChunkMemory first;
        first.Load(w1);
        ASSERT_NE(Grid(), nullptr);
    }
    EXPECT_EQ(Grid(), nullptr);
    CollisionWorld large;
    ChunkWriter w2;
    large.map.WriteChunk(w2);
    sReports.clear();
    TrackChunkMemory second;
    second.Load(w2);
    EXPECT_EQ(Grid(), nullptr);
    EXPECT_NE(sReports.find("does not fit the grid's 4 cells"), std::string::npos) << sReports;
}

// An island tree without node records populates nothing: no start-up.
TEST_F(WGridMakerTest, AnIslandWithoutNodesLeavesTheGridUnready)
{
    CollisionWorld world;
    ChunkWriter map;
    world.map.WriteChunk(map);
    TrackChunkMemory first;
    first.Load(map);
    TaggedGroupWriter tree(0);
    tree.AddGroup(TaggedGroupWriter::kRoot, kWCollisionTag_Arti);
    ChunkWriter w;
    TaggedGroupWriter::WriteCarpSection(w, kWGridChunk_Island, 7, tree.Build());
    TrackChunkMemory second;
    second.Load(w);
    ASSERT_NE(Grid(), nullptr);
    EXPECT_FALSE(WGridMaker::GridInitializedAndPopulated(nullptr));
}

}  // namespace
