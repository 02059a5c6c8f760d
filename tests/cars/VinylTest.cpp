// Vector vinyls and the car alignment database from their chunks.
#include "CarDataFixture.h"
#include "cars/Vinyl.h"
#include "lib/VinylWriter.h"
#include "main/ChunkLoaders.h"
#include "world/WorldUnitTables.h"

namespace {

// One path of two segments (7 vectors) with a fill and a gradient.
VinylWriter::VinylSource TwoSegmentVinyl()
{
    VinylWriter::PathSetSource set;
    // A path is its first vector and its segment count. Neighbouring segments share an end vector,
    // so n segments need 3n + 1 vectors: two segments from vector 0 use vectors 0 to 6.
    set.paths = {{0, 2}};
    // The largest x is 6 * 10000 = 60000, which still fits an unsigned short.
    for (unsigned short i = 0; i < 7; ++i) set.vectors.push_back({static_cast<unsigned short>(i * 10000), 65534});
    set.hasFill = true;
    set.fill.color = VinylWriter::Rgba(0x11, 0x22, 0x33, 0x44);
    set.hasGradient = true;
    set.gradient.color0 = VinylWriter::Rgba(1, 2, 3, 4);
    set.gradient.color1 = VinylWriter::Rgba(5, 6, 7, 8);
    VinylWriter::VinylSource v;
    v.nameHash = 0xF1A3E;
    // Two equal sets let a test read the second one, which comes out right only if the loader
    // steps past the first correctly.
    v.pathSets = {set, set};
    return v;
}

std::vector<unsigned char> Stream(const VinylWriter::VinylSource& v)
{
    ChunkWriter w;
    VinylWriter::AddVinyl(w, v);
    return w.GetBuffer();
}

}  // namespace

TEST(VinylLoading, LoadsConvertsAndUnloads)
{
    LoadedCarChunks chunks(Stream(TwoSegmentVinyl()));
    bChunk* chunk = nullptr;
    chunks.ForEachChunk([&](bChunk* c) { chunk = c; });
    ASSERT_TRUE(CallChunkLoader(chunk)) << "a registered chunk loader";
    Vinyl* vinyl = gVinylManager.m_LoadedVinyls.GetHead();
    ASSERT_NE(vinyl, gVinylManager.m_LoadedVinyls.EndOfList());
    EXPECT_EQ(vinyl->m_NameHash, 0xF1A3Eu);
    ASSERT_EQ(vinyl->m_NumPathSets, 2u);
    const PathSet* set = vinyl->m_PathSets[1];
    // The fourth component moves to the top byte and the other three keep their order below it, so
    // (0x11, 0x22, 0x33, 0x44) reads 0x44112233 and (5, 6, 7, 8) reads 0x08050607.
    EXPECT_EQ(set->m_pFill->color.ColorPlat, 0x44112233u);
    EXPECT_EQ(set->m_pGradient->color1.ColorPlat, 0x08050607u);
    EXPECT_EQ(set->m_pStroke, nullptr);
    EXPECT_EQ(set->GetNumSegments(0), 2);
    // The set has one path, so index 1 is past the end; the count is then 0 and not a failure.
    EXPECT_EQ(set->GetNumSegments(1), 0);
    PathSet::Segment seg;
    set->GetSegment(0, 1, seg);  // vectors 3 to 6
    EXPECT_FLOAT_EQ(seg.p[0].x, PathSet::Decompress(30000));
    EXPECT_FLOAT_EQ(seg.p[3].x, PathSet::Decompress(60000));
    // With two segments the valid indices are 0 and 1. Index 2 is the first bad one, and
    // GetSegment asserts on it where GetNumSegments answers 0.
    EXPECT_NE(FailureOf([&] { set->GetSegment(0, 2, seg); }).find("segmentIndex < m_Paths[pathIndex].numSegments"),
              std::string::npos);
    EXPECT_TRUE(CallChunkUnloader(chunk));
    EXPECT_TRUE(gVinylManager.m_LoadedVinyls.IsEmpty());
    // The record is read again after its unload, so the unloader has to clear the table pointer as
    // well as unlink the vinyl.
    EXPECT_EQ(vinyl->m_PathSets, nullptr);
}

TEST(VinylLoading, DamagedVinylsAreRefused)
{
    struct Case {
        const char* what;
        void (*damage)(VinylWriter::VinylSource&);
        const char* expected;
    };
    const Case cases[] = {
        {"table before the header", [](VinylWriter::VinylSource& v) { v.tableFirst = true; }, "pvinyl"},
        {"4 paths in a table of 3",
         [](VinylWriter::VinylSource& v) {
             // These paths use vectors 0 to 3, 3 to 6 and 0 to 6, which all fit in the seven, so
             // the count of 4 in the next line is the one thing wrong.
             v.pathSets[0].paths = {{0, 1}, {3, 1}, {0, 2}};
             v.pathSets[0].numPathsOverride = 4;
         },
         "verification"},
        {"a path past its vectors", [](VinylWriter::VinylSource& v) { v.pathSets[1].paths[0].numSegments = 3; },
         "verification"},
    };
    for (const Case& c : cases) {
        VinylWriter::VinylSource v = TwoSegmentVinyl();
        c.damage(v);
        LoadedCarChunks chunks(Stream(v));
        std::string failure;
        chunks.ForEachChunk([&](bChunk* chunk) { failure = FailureOf([&] { LoaderVinyl(chunk); }); });
        EXPECT_NE(failure.find(c.expected), std::string::npos) << c.what << ": " << failure;
        // A refused vinyl must not stay linked in the manager's list, where later code would find
        // a half-converted record.
        EXPECT_TRUE(gVinylManager.m_LoadedVinyls.IsEmpty()) << c.what;
    }
}

TEST(VinylData, PackedCoordinatesAndOffsets)
{
    EXPECT_EQ(PathSet::Decompress(65534), 1.0f);
    EXPECT_EQ(PathSet::Decompress(0), 0.0f);
    EXPECT_EQ(GetColorPlat(0x11, 0x22, 0x33, 0x44), 0x44112233u);
    // Both start at 7 so that the zeros expected below must have been written by the successful
    // lookup.
    unsigned int offset = 7, size = 7;
    EXPECT_FALSE(gVinylOffsetTable.GetOffsetAndSize(0x12345678u, &offset, &size));
    EXPECT_TRUE(gVinylOffsetTable.GetOffsetAndSize(0xFFFFFFFFu, &offset, &size));
    EXPECT_EQ(offset, 0u);
    EXPECT_EQ(size, 0u);
}

TEST(CarAlignment, TablesAreCheckedAgainstTheirCounts)
{
    VinylWriter::AlignmentSource db;
    db.cars = {bStringHash("X"), bStringHash("Y")};
    db.numPoints = 3;
    // The table holds one row of points per car: 2 cars * 3 points = 6 entries.
    db.points.assign(6, bVector2(0.5f, 0.25f));
    db.baseCar = bStringHash("X");
    db.vinyls = {{0xF1A3E, 1, -2, 3, -4}};
    {
        ChunkWriter w;
        VinylWriter::AddCarAlignmentDB(w, db);
        LoadedCarChunks chunks(w.GetBuffer());
        chunks.ForEachChunk([](bChunk* c) { EXPECT_TRUE(CallChunkLoader(c)); });  // the registered loader
        ASSERT_NE(pCarAlignmentDB, nullptr);
        EXPECT_EQ(pCarAlignmentDB->m_Cars[1], bStringHash("Y"));
        EXPECT_EQ(pCarAlignmentDB->m_VinylAlignments[0].u2, -2);
        chunks.ForEachChunk([](bChunk* c) { EXPECT_TRUE(CallChunkUnloader(c)); });
        EXPECT_EQ(pCarAlignmentDB, nullptr);
    }
    // Five points no longer match 2 * 3, so the loader must fail and name the chunk.
    db.points.pop_back();
    ChunkWriter w;
    VinylWriter::AddCarAlignmentDB(w, db);
    LoadedCarChunks chunks(w.GetBuffer());
    std::string failure;
    chunks.ForEachChunk([&](bChunk* c) { failure = FailureOf([&] { CarAlignmentDBLoader(c); }); });
    EXPECT_NE(failure.find("chunk 0x0003CE10"), std::string::npos) << failure;
}
