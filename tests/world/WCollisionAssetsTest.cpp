// The world root and the collision assets over a small world made by the
// writers: the track's boxes as run-time objects, handles of every section,
// scenery group exclusion flags, duplicate pack chunks, triggers entering
// and leaving the grid, islands unloading, moving objects in the grid, and
// maps and islands refused for what their chunks cannot hold.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <set>

#include "CollisionWorld.h"
#include "TrackChunkMemory.h"
#include "core/memory/MemoryOperators.h"
#include "tools/lib/TaggedGroupWriter.h"
#include "tools/lib/TrackDataWriter.h"
#include "world/WCollisionPack.h"
#include "world/WGridManagedDynamicElem.h"
#include "world/WTrigger.h"

namespace {

using WCollisionAssetsTest = CollisionWorldTest;

// Every index of the type the node lists, in iteration order.
std::vector<unsigned int> Indices(const WGridNode* node, WGridNode_ElemType type)
{
    std::vector<unsigned int> out;
    if (node == nullptr) return out;
    WGridNode::iterator it(node, type);
    while (const unsigned int* p = it.GetIndPtr()) out.push_back(*p);
    return out;
}

// The cells (row-major indices) of the live grid whose nodes list the index.
std::set<unsigned int> CellsListing(unsigned int ind, WGridNode_ElemType type)
{
    std::set<unsigned int> cells;
    const WGrid* g = WGridMaker::fgGridMaker->fGrid;
    for (unsigned int i = 0; i < g->fNumRows * g->fNumCols; ++i)
        for (unsigned int v : Indices(g->fNodes[i], type))
            if (v == ind) cells.insert(i);
    return cells;
}

TEST_F(WCollisionAssetsTest, TheTrackBoxesBecomeObjectsLastFirst)
{
    std::vector<TrackOBB> boxes(3);
    std::memset(static_cast<void*>(boxes.data()), 0, boxes.size() * sizeof(TrackOBB));
    for (int i = 0; i < 3; ++i) {
        boxes[i].Matrix.v0 = bVector4(1, 0, 0, 0);
        boxes[i].Matrix.v1 = bVector4(0, 1, 0, 0);
        boxes[i].Matrix.v2 = bVector4(0, 0, 1, 0);
        boxes[i].Matrix.v3 = bVector4(10.0f * i, 0, 0, 1);
        boxes[i].Dims = bVector3(1, 2, 3);  // render axes: simulation half extents (2, 3, 1)
    }
    ChunkWriter w;
    TrackDataWriter::WriteTrackOBBs(w, boxes);
    TrackChunkMemory track;
    track.Load(w);
    TrackChunkMemory world;
    world.Load(CollisionWorld().Write());

    ASSERT_NE(WCollisionAssets::sWCollisionAssets, nullptr);
    EXPECT_NE(WWorld::fgWorld->fRootWorldGroup, nullptr);
    // Box i: handle 0x8000 + (2 - i); render x is the simulation's z.
    for (int i = 0; i < 3; ++i) {
        const WCollisionObject* o = Assets().Object(0x8000u + 2 - i);
        ASSERT_NE(o, nullptr);
        SCOPED_TRACE(i);
        EXPECT_EQ(o->fGridElem, 0x8000u + 2 - i);
        EXPECT_FLOAT_EQ(o->fPosRadius.z, 10.0f * i);
        EXPECT_FLOAT_EQ(o->fPosRadius.y, -3.0f);  // centre less the half height
        EXPECT_FLOAT_EQ(o->fDimensions.x, 2.0f);
        EXPECT_FLOAT_EQ(o->fDimensions.z, 1.0f);
        EXPECT_EQ(o->fFlags, WCollisionObject::kFlag_Created);
        EXPECT_EQ(o->fSurface, SimSurface::kNull.GetConstCollection());
        // Static objects are found only through the static node lists.
        EXPECT_TRUE(CellsListing(o->fGridElem, WGrid_kObject).empty());
    }
    const WCollisionObject* next =
        Assets().CreateObject({1, 1, 1}, UMath::Matrix4::kIdentity, false, SurfaceDatabase::Get().Find("asphalt"));
    EXPECT_EQ(next->fGridElem, 0x8003u);
    EXPECT_EQ(next->fSurface, SurfaceDatabase::Get().Find("asphalt"));
    EXPECT_EQ(Assets().Object(0x8003), next);
    EXPECT_EQ(Assets().Object(0x8004), nullptr);

    // A second world map finds the assets and keeps them.
    WCollisionAssets* assets = WCollisionAssets::sWCollisionAssets;
    EXPECT_TRUE(WWorld::fgWorld->Open(WWorld::fgWorld->fRootWorldGroup));
    EXPECT_EQ(WCollisionAssets::sWCollisionAssets, assets);
    EXPECT_EQ(Assets().Object(0x8004), nullptr);
}

TEST_F(WCollisionAssetsTest, HandlesNameInstancesAndObjectsOfEverySection)
{
    CollisionWorld world;
    CollisionPackWriter section0 = world.pack;
    section0.section = 0;
    for (CollisionPackWriter* p : {&world.pack, &section0}) {
        p->instances.clear();
        p->objects.clear();
        for (int i = 0; i < 6; ++i) {
            p->instances.push_back(CollisionWorld::Placed(3, static_cast<float>(i), p->section * 100.0f));
            UMath::Matrix4 m = UMath::Matrix4::kIdentity;
            m.v3 = {static_cast<float>(i), 1.0f, p->section * 100.0f, 1.0f};
            p->objects.push_back(CollisionPackWriter::MakeObject({1, 1, 1}, m));
        }
    }
    ChunkWriter w = world.Write();
    section0.WriteChunk(w);
    TrackChunkMemory memory;
    memory.Load(w);

    const WCollisionPack* p1 = WCollisionAssets::mCollisionPackList[1];
    const WCollisionPack* p0 = WCollisionAssets::mCollisionPackList[0];
    ASSERT_NE(p1, nullptr);
    ASSERT_NE(p0, nullptr);
    EXPECT_EQ(Assets().Instance(0x00010005), p1->Instance(5));
    EXPECT_EQ(Assets().Instance(0x00000005), p0->Instance(5));
    EXPECT_EQ(Assets().Instance(0x0A8C0000), nullptr);  // section 2700
    EXPECT_EQ(Assets().Instance(0x00020000), nullptr);  // no pack
    EXPECT_EQ(Assets().Instance(0x00010006), nullptr);  // past the pack's instances
    // Pack objects of any section are reachable; run-time objects live in section 0 only.
    EXPECT_EQ(Assets().Object(0x00010005), p1->Object(5));
    EXPECT_FLOAT_EQ(Assets().Object(0x00010005)->fPosRadius.z, 100.0f);
    EXPECT_EQ(Assets().Object(0x00000005), p0->Object(5));
    EXPECT_EQ(Assets().Object(0x00010006), nullptr);
    EXPECT_EQ(Assets().Object(0x0A8C0005), nullptr);
    EXPECT_EQ(Assets().Object(0x00008063), nullptr);  // no such run-time object

    // Run-time handles end below 0x10000, where section 1's handles begin.
    Assets().fManagedCollisionObjectsInd = 0xFFFF;
    const WCollisionObject* last = Assets().CreateObject({1, 1, 1}, UMath::Matrix4::kIdentity, false, nullptr);
    ASSERT_NE(last, nullptr);
    EXPECT_EQ(Assets().Object(0xFFFF), last);
    EXPECT_EQ(Assets().CreateObject({1, 1, 1}, UMath::Matrix4::kIdentity, false, nullptr), nullptr);
    EXPECT_NE(sReports.find("no run-time object handles left"), std::string::npos);
    EXPECT_EQ(Assets().Object(0x00010000), p1->Object(0));
}

TEST_F(WCollisionAssetsTest, SceneryGroupsGetExclusionFlags)
{
    CollisionWorld world;
    CollisionPackWriter::Article wall;  // barriers, no strips
    wall.number = 4;
    wall.barriers = {{{0, 0, 0}, {4, 0, 0}, 0, 0x10}};
    wall.surfaces = {"cobbles"};
    CollisionPackWriter::Article ground = world.pack.articles[0];  // strips and a barrier
    ground.number = 5;
    ground.barriers = wall.barriers;
    world.pack.articles = {wall, ground};
    world.pack.instances = {CollisionWorld::Placed(4, 0, 0, 7), CollisionWorld::Placed(5, 0, 0, 7),
                            CollisionWorld::Placed(5, 0, 0, 0)};
    TrackChunkMemory memory;
    memory.Load(world.Write());

    WCollisionPack* pack = WCollisionAssets::mCollisionPackList[1];
    ASSERT_NE(pack, nullptr);
    auto check = [&] {
        EXPECT_EQ(pack->Instance(0)->fFlags, 0xC0);  // group 7, no strips
        EXPECT_EQ(pack->Instance(1)->fFlags, 0);     // group 7 with strips: only its barriers
        EXPECT_EQ(pack->Instance(2)->fFlags, 0);
        EXPECT_EQ(pack->Instance(0)->fCollisionArticle->GetBarrier(0)->fSurface.fFlags, 0xD0);
        EXPECT_EQ(pack->Instance(1)->fCollisionArticle->GetBarrier(0)->fSurface.fFlags, 0xD0);
    };
    check();
    // Applying them again changes nothing.
    Assets().SetExclusionFlags();
    check();

    // Group 0 alone leaves an article untouched.
    world.pack.instances = {CollisionWorld::Placed(4, 0, 0, 0)};
    world.pack.section = 2;
    ChunkWriter w;
    world.pack.WriteChunk(w);
    TrackChunkMemory second;
    second.Load(w);
    const WCollisionPack* plain = WCollisionAssets::mCollisionPackList[2];
    ASSERT_NE(plain, nullptr);
    EXPECT_EQ(plain->Instance(0)->fFlags, 0);
    EXPECT_EQ(plain->Instance(0)->fCollisionArticle->GetBarrier(0)->fSurface.fFlags, 0x10);
}

TEST_F(WCollisionAssetsTest, ASecondPackChunkOfASectionIsNotLoadedTwice)
{
    CollisionWorld world;
    TrackChunkMemory memory;
    memory.Load(world.Write());
    WCollisionPack* pack = WCollisionAssets::mCollisionPackList[1];
    ASSERT_NE(pack, nullptr);

    // The same section again, with an article without strips.
    CollisionPackWriter other = world.pack;
    other.articles[0].strips.clear();
    ChunkWriter w;
    other.WriteChunk(w);
    TrackChunkMemory duplicate;
    // The live pack's instance joins a scenery group before the second chunk comes.
    pack->Instance(0)->fGroupNumber = 7;
    const_cast<WCollisionArticle*>(pack->Instance(0)->fCollisionArticle)->fNumStrips = 0;
    duplicate.Load(w);
    EXPECT_EQ(WCollisionAssets::mCollisionPackList[1], pack);
    EXPECT_EQ(reinterpret_cast<const bChunkCarpHeader*>(duplicate.Bytes() + 16)->mFlags & 1, 0);  // never prepared
    EXPECT_EQ(pack->Instance(0)->fFlags, 0xC0);  // only the exclusion flags applied again

    // Unloading the duplicate leaves the pack of the chunk that made it.
    duplicate.Unload();
    EXPECT_EQ(WCollisionAssets::mCollisionPackList[1], pack);
    memory.Unload();
    EXPECT_EQ(WCollisionAssets::mCollisionPackList[1], nullptr);
}

// A 2 m trigger box at (x, 1, z).
WTrigger* NewTrigger(float x, float z, unsigned int flags)
{
    UMath::Matrix4 m = UMath::Matrix4::kIdentity;
    m.v3 = {x, 1.0f, z, 1.0f};
    return new (kMemCategory_Physics, "WTrigger", 0) WTrigger(m, {1, 1, 1}, nullptr, flags);
}

TEST_F(WCollisionAssetsTest, TriggersEnterTheGridWhenItIsReadyAndLeaveIt)
{
    CollisionWorld world;
    TrackChunkMemory first;
    first.Load(world.WriteMapAndPack());

    // Registered before the grid is ready: it waits.
    WTrigger* kept = NewTrigger(15, 15, WTrigger::kEnabled | WTrigger::kExternallyOwned);
    Assets().AddTrigger(kept);
    EXPECT_FALSE(WGridMaker::GridInitializedAndPopulated(nullptr));
    TrackChunkMemory second;
    second.Load(world.WriteIsland());
    ASSERT_TRUE(WGridMaker::GridInitializedAndPopulated(nullptr));
    const unsigned int keptInd = static_cast<unsigned int>(reinterpret_cast<uintptr_t>(kept));
    EXPECT_EQ(CellsListing(keptInd, WGrid_kTrigger), (std::set<unsigned int>{5}));  // row 1, col 1

    // Registered once the grid is ready: it enters at once.
    WTrigger* owned = NewTrigger(35, 5, WTrigger::kEnabled);
    Assets().AddTrigger(owned);
    const unsigned int ownedInd = static_cast<unsigned int>(reinterpret_cast<uintptr_t>(owned));
    EXPECT_EQ(CellsListing(ownedInd, WGrid_kTrigger), (std::set<unsigned int>{3}));
    EXPECT_EQ(Assets().fWaitingAddTriggerList.size(), 2u);

    // Externally owned: out of the grid and the set, still allocated.
    Assets().RemoveTrigger(kept);
    EXPECT_TRUE(CellsListing(keptInd, WGrid_kTrigger).empty());
    EXPECT_EQ(Assets().fWaitingAddTriggerList.count(kept), 0u);
    kept->fFlags = kept->fFlags | WTrigger::kOneShot;  // still ours to use
    delete kept;
    // Owned by the world: out of the grid and freed.
    Assets().RemoveTrigger(owned);
    EXPECT_TRUE(CellsListing(ownedInd, WGrid_kTrigger).empty());
    EXPECT_TRUE(Assets().fWaitingAddTriggerList.empty());
}

TEST_F(WCollisionAssetsTest, UnloadingTheCurrentIslandEmptiesTheGrid)
{
    CollisionWorld world;
    TrackChunkMemory first, second;
    first.Load(world.WriteMapAndPack());
    second.Load(world.WriteIsland());
    ASSERT_TRUE(WGridMaker::GridInitializedAndPopulated(nullptr));
    const WGrid* grid = Grid();

    // Another island goes: nothing changes.
    GridIslandWriter otherIsland;
    otherIsland.section = 8;
    ChunkWriter other;
    otherIsland.WriteChunk(other);
    AlignedChunk otherChunk(other.GetBuffer());
    EXPECT_EQ(WWorld::fgWorld->Unloader(otherChunk.Chunk()), 1);
    EXPECT_EQ(Grid(), grid);
    EXPECT_TRUE(WGridMaker::GridInitializedAndPopulated(nullptr));

    // The current island goes: an empty grid over its rectangle stays.
    second.Unload();
    EXPECT_FALSE(WGridMaker::GridInitializedAndPopulated(nullptr));
    ASSERT_NE(Grid(), nullptr);
    EXPECT_EQ(Grid()->fNumCols, 4u);
    for (unsigned int i = 0; i < 16; ++i) EXPECT_EQ(Grid()->fNodes[i], nullptr);
    // The map goes: its tree is forgotten with it.
    first.Unload();
    EXPECT_EQ(WWorld::fgWorld->fRootWorldGroup, nullptr);
    // Other chunk ids are not the world's.
    bChunk foreign{0x0003B803u, 0};
    EXPECT_EQ(WWorld::fgWorld->Loader(&foreign), 0);
    EXPECT_EQ(WWorld::fgWorld->Unloader(&foreign), 0);
}

// An island may load before any map (the grid maker comes with it); when it
// goes, the grid maker lets it go too, so a later map never reads its memory.
TEST_F(WCollisionAssetsTest, AnIslandUnloadedBeforeTheMapLeavesNothingBehind)
{
    CollisionWorld world;
    ChunkWriter island;
    world.island.WriteChunk(island);
    {
        TrackChunkMemory early;
        early.Load(island);
        ASSERT_NE(WGridMaker::fgGridMaker, nullptr);
        EXPECT_EQ(WCollisionAssets::sWCollisionAssets, nullptr);
        EXPECT_NE(WGridMaker::fgGridMaker->fIslandGroup, nullptr);
    }
    EXPECT_EQ(WGridMaker::fgGridMaker->fIslandGroup, nullptr);
    ChunkWriter map;
    world.map.WriteChunk(map);
    TrackChunkMemory later;
    later.Load(map);
    ASSERT_NE(Grid(), nullptr);
    EXPECT_FALSE(WGridMaker::GridInitializedAndPopulated(nullptr));
}

TEST_F(WCollisionAssetsTest, MovingObjectsFollowTheirMatrixInTheGrid)
{
    TrackChunkMemory memory;
    memory.Load(CollisionWorld().Write());
    UMath::Matrix4 m = UMath::Matrix4::kIdentity;
    m.v3 = {15, 1, 15, 1};
    WCollisionObject* crate = Assets().CreateObject({0.5f, 1, 0.5f}, m, true, nullptr);
    const unsigned int h = crate->fGridElem;
    EXPECT_EQ(crate->fFlags, WCollisionObject::kFlag_Moving | WCollisionObject::kFlag_Created);
    EXPECT_TRUE(CellsListing(h, WGrid_kObject).empty());  // nothing before the first update
    WGridManagedDynamicElem::UpdateElems();
    EXPECT_EQ(CellsListing(h, WGrid_kObject), (std::set<unsigned int>{5}));

    const struct {
        float x, y, z;
        std::set<unsigned int> cells;
    } moves[] = {
        {15.01f, 1, 15.01f, {5}},   // no more than 0.01 m: the entries stay
        {15.0f, 9, 15.0f, {5}},     // rising alone never moves them
        {25.0f, 1, 15.0f, {6}},     // into the next column
        {29.9f, 1, 15.0f, {6, 7}},  // reaching over the cell edge
    };
    for (const auto& mv : moves) {
        SCOPED_TRACE(mv.x);
        crate->fMat.v3 = {mv.x, mv.y, mv.z, 1};
        WGridManagedDynamicElem::UpdateElems();
        EXPECT_FLOAT_EQ(crate->fPosRadius.y, mv.y);  // the destination follows in every axis
        EXPECT_EQ(CellsListing(h, WGrid_kObject), mv.cells);
    }
    Assets().DestroyObject(crate);
    EXPECT_EQ(Assets().Object(h), nullptr);
    EXPECT_TRUE(WGridManagedDynamicElem::fgManagedDynamicElemList.empty());
}

// Each fault is written into the small world's map or island; the chunk is
// refused with a message naming what is wrong, and nothing of it is used.
TEST_F(WCollisionAssetsTest, RefusesMapsAndIslandsTheirChunksCannotHold)
{
    const struct {
        const char* name;
        void (*change)(CollisionWorld&);
        const char* message;
        bool mapRefused;
    } cases[] = {
        {"cell size", [](CollisionWorld& w) { w.map.layout.fEdgeSize = 0.0f; }, "the grid layout has no usable cell size", true},
        {"no columns", [](CollisionWorld& w) { w.map.layout.fNumCols = 0; }, "the grid layout's row or column count", true},
        {"island outside", [](CollisionWorld& w) { w.map.islands[0].fWidth = 5; }, "an island lies outside the grid", true},
        {"empty island", [](CollisionWorld& w) { w.map.islands[0].fHeight = 0; }, "an island lies outside the grid", true},
        {"too many cells",
         [](CollisionWorld& w) {
             w.map.layout.fNumRows = w.map.layout.fNumCols = 300;
             w.map.islands[0].fWidth = w.map.islands[0].fHeight = 300;
         },
         "an island has more cells than nodes can name", true},
        {"index list", [](CollisionWorld& w) { w.island.nodes[3].lists[WGrid_kObject] = std::vector<unsigned int>(200, 1); },
         nullptr, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        CollisionWorld world;
        c.change(world);
        ChunkWriter w = world.Write();
        if (c.message == nullptr) {
            // Node 3's object list is moved past its node: patch the written offsets.
            std::vector<unsigned char> bytes = w.GetBuffer();
            const std::vector<unsigned char> nodes = world.island.BuildNodes();
            auto at = std::search(bytes.begin(), bytes.end(), nodes.begin(), nodes.end());
            ASSERT_NE(at, bytes.end());
            size_t node = static_cast<size_t>(at - bytes.begin());
            for (int i = 0; i < 3; ++i) node += reinterpret_cast<const WGridNode*>(&bytes[node])->TotalSize();
            reinterpret_cast<WGridNode*>(&bytes[node])->fElemOffsets[WGrid_kObject] = 0x400;
            sReports.clear();
            TrackChunkMemory memory;
            memory.Load(w, [&](std::vector<unsigned char>& b) { b = bytes; });
            EXPECT_NE(sReports.find("Grid island 7 refused: a node's index list lies outside the node"),
                      std::string::npos)
                << sReports;
            EXPECT_FALSE(WGridMaker::GridInitializedAndPopulated(nullptr)) << sReports;
            continue;
        }
        sReports.clear();
        TrackChunkMemory memory;
        memory.Load(w);
        EXPECT_NE(sReports.find(std::string("World map refused: ") + c.message), std::string::npos) << sReports;
        EXPECT_EQ(WCollisionAssets::sWCollisionAssets, nullptr);
        EXPECT_EQ(WWorld::fgWorld->fRootWorldGroup, nullptr);
    }
}

}  // namespace
