// Track paths loaded from chunks the track-data writer builds: the zone look-up
// and its per-type cache, barriers switched by group, the segment test, and
// zone chunks refused for what they cannot hold.
#include <gtest/gtest.h>

#include <cstring>
#include <functional>

#include "../support/ThrowingAsserts.h"
#include "tests/world/TrackChunkMemory.h"
#include "tools/lib/TrackDataWriter.h"
#include "world/TrackPathManager.h"

namespace {

using Zone = TrackDataWriter::Zone;

// Turns squares and barriers into chunk bytes, loads them into the one global TrackPathManager and
// checks its queries, counters and pointers. Because that manager outlives the tests, the memory
// that loaded the chunks also unloads them when it is destroyed, so the next test starts without
// them. Squares begin at their (x0, y0) corner, and the queries use that x to tell zones apart.
// The segment test at the end needs no loaded data.
Zone Square(eTrackPathZoneType type, float x0, float y0, float x1, float y1)
{
    return {type, {{x0, y0}, {x1, y0}, {x1, y1}, {x0, y1}}};
}

class TrackPaths : public ::testing::Test {
protected:
    // Meant for one call per test: a second would overwrite the loaded bytes without unloading
    // them first.
    void Load(const std::vector<Zone>& zones, const std::vector<TrackDataWriter::Barrier>& barriers = {},
              const std::function<void(std::vector<unsigned char>&)>& corrupt = nullptr)
    {
        ChunkWriter writer;
        TrackDataWriter::WriteZones(writer, zones);
        TrackDataWriter::WriteBarriers(writer, barriers);
        mMemory.Load(writer, corrupt);
    }
    // The outline's first x of each zone of the type containing the point, in order.
    static std::vector<float> ZonesAt(eTrackPathZoneType type, float x, float y)
    {
        std::vector<float> found;
        const bVector2 p(x, y);
        // Each hit goes back in as the previous zone until null comes out, so a query that finds n
        // zones makes n + 1 calls.
        for (TrackPathZone* z = tpm.FindZone(&p, type, nullptr); z != nullptr; z = tpm.FindZone(&p, type, z))
            found.push_back(z->Points[0].x);
        return found;
    }
    // Returns a copy, so counters read from it stay as they were at the call.
    static TrackPathManager::ZoneInfo Info(eTrackPathZoneType type) { return tpm.GetZoneInfo(type); }

    static inline TrackPathManager& tpm = TheTrackPathManager;
    TrackChunkMemory mMemory;
};

TEST_F(TrackPaths, ZonesAreFoundByTypeThroughTheCache)
{
    Load({Square(TRACK_PATH_ZONE_TUNNEL, 0, 0, 10, 10), Square(TRACK_PATH_ZONE_RESET, 1, 1, 9, 9),
          Square(TRACK_PATH_ZONE_TUNNEL, 5, 5, 20, 20), Square(TRACK_PATH_ZONE_TUNNEL, 200, 0, 210, 10)});
    EXPECT_EQ(tpm.NumZones, 4);
    EXPECT_EQ(Info(TRACK_PATH_ZONE_TUNNEL).NumZones, 3);
    EXPECT_EQ(Info(TRACK_PATH_ZONE_RESET).NumZones, 1);
    EXPECT_EQ(Info(TRACK_PATH_ZONE_GARAGE).pFirstZone, nullptr);

    // The point (7, 7) lies in the tunnels starting at 0 and 5; the reset zone around it must not
    // show up.
    EXPECT_EQ(ZonesAt(TRACK_PATH_ZONE_TUNNEL, 7, 7), (std::vector<float>{0, 5}));
    EXPECT_EQ(Info(TRACK_PATH_ZONE_TUNNEL).NumCacheRebuilds, 1);
    EXPECT_EQ(Info(TRACK_PATH_ZONE_TUNNEL).NumCachedZones, 2);  // the far zone is outside the box
    EXPECT_EQ(Info(TRACK_PATH_ZONE_TUNNEL).NumFullRebuilds, 0);
    // Both near tunnels are cached, but (15, 15) lies only in the second: cached zones are still
    // tested against the point.
    EXPECT_EQ(ZonesAt(TRACK_PATH_ZONE_TUNNEL, 15, 15), (std::vector<float>{5}));
    EXPECT_EQ(ZonesAt(TRACK_PATH_ZONE_RESET, 0.5f, 0.5f), std::vector<float>{});
    EXPECT_EQ(ZonesAt(TRACK_PATH_ZONE_GARAGE, 5, 5), std::vector<float>{});

    // 64 m away the box still holds the point; 65 m away it is rebuilt.
    const int rebuilds = Info(TRACK_PATH_ZONE_TUNNEL).NumCacheRebuilds;
    // x = 71 is 64 from the first query's 7 and lies in no tunnel, so an empty result must come
    // from the existing cache.
    EXPECT_EQ(ZonesAt(TRACK_PATH_ZONE_TUNNEL, 7 + 64, 7), std::vector<float>{});
    EXPECT_EQ(Info(TRACK_PATH_ZONE_TUNNEL).NumCacheRebuilds, rebuilds);
    // x = 205 is 198 from 7, so the cache is rebuilt and now picks up the tunnel it had left out.
    EXPECT_EQ(ZonesAt(TRACK_PATH_ZONE_TUNNEL, 205, 5), std::vector<float>{200});
    EXPECT_EQ(Info(TRACK_PATH_ZONE_TUNNEL).NumCacheRebuilds, rebuilds + 1);

    // Without a point: every zone of the type in turn.
    std::vector<float> all;
    for (TrackPathZone* z = tpm.FindZone(nullptr, TRACK_PATH_ZONE_TUNNEL, nullptr); z != nullptr;
         z = tpm.FindZone(nullptr, TRACK_PATH_ZONE_TUNNEL, z))
        all.push_back(z->Points[0].x);
    EXPECT_EQ(all, (std::vector<float>{0, 5, 200}));
}

TEST_F(TrackPaths, NineZonesAroundAPointOverflowTheCacheAndEveryQueryWalksTheRecords)
{
    std::vector<Zone> zones;
    // The squares span x from i to i + 50, so all nine share x 8 to 50, while x = 0.5 lies in the
    // first alone.
    for (int i = 0; i < 9; ++i) zones.push_back(Square(TRACK_PATH_ZONE_OVERPASS, i, 0, i + 50, 50));
    Load(zones);
    EXPECT_EQ(ZonesAt(TRACK_PATH_ZONE_OVERPASS, 20, 20).size(), 9u);
    EXPECT_EQ(ZonesAt(TRACK_PATH_ZONE_OVERPASS, 8.5f, 1).size(), 9u);
    EXPECT_EQ(ZonesAt(TRACK_PATH_ZONE_OVERPASS, 0.5f, 1), std::vector<float>{0});
    const TrackPathManager::ZoneInfo info = Info(TRACK_PATH_ZONE_OVERPASS);
    // The count covers the zones near the point even though they do not all fit, so it can exceed
    // what the cache holds.
    EXPECT_EQ(info.NumCachedZones, 9);
    EXPECT_EQ(info.NumCacheRebuilds, 1);
    EXPECT_EQ(info.NumCacheHits, 0);
    EXPECT_EQ(info.NumFullRebuilds, 10 + 10 + 2);  // one per call, the last of each query finding none
    EXPECT_EQ(tpm.MostCachedZones, 9);
}

TEST_F(TrackPaths, APreviousZoneOutsideTheCacheStopsTheQuery)
{
    Load({Square(TRACK_PATH_ZONE_TUNNEL, 0, 0, 10, 10), Square(TRACK_PATH_ZONE_TUNNEL, 500, 0, 510, 10)});
    // Without a point the walk follows the records, which is how the test gets hold of a zone far
    // from (5, 5).
    TrackPathZone* near = tpm.FindZone(nullptr, TRACK_PATH_ZONE_TUNNEL, nullptr);
    TrackPathZone* far = tpm.FindZone(nullptr, TRACK_PATH_ZONE_TUNNEL, near);
    ASSERT_NE(far, nullptr);
    const bVector2 p(5, 5);
    // Makes a failed assertion throw, so that the test can catch it; declared after the set-up so
    // that only the query is covered.
    ThrowingAsserts asserts;
    EXPECT_THROW(tpm.FindZone(&p, TRACK_PATH_ZONE_TUNNEL, far), AssertionThrown);
}

TEST_F(TrackPaths, DamagedZoneChunksAreRefusedWhole)
{
    // A record takes 68 bytes plus 8 per point, 100 for a square. A size of 68 + 3 * 8 = 92
    // therefore cuts off the fourth point, and 400 exceeds the 200 that both records need.
    struct Case {
        const char* what;
        int offset;  // in the first zone record
        short value;
    } cases[] = {
        {"too many points", 64, 65},
        {"negative points", 64, -1},
        {"record shorter than its points", 66, 68 + 3 * 8},
        {"record runs past the chunk", 66, 400},
        {"unknown type", 0, 18},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TrackChunkMemory memory;
        ChunkWriter writer;
        TrackDataWriter::WriteZones(writer, {Square(TRACK_PATH_ZONE_TUNNEL, 0, 0, 10, 10), Square(TRACK_PATH_ZONE_TUNNEL, 0, 0, 10, 10)});
        // The first record starts at byte 16, after the 8-byte headers of the container and its
        // sub-chunk. Load still expects the loader to return true: a refused chunk counts as
        // handled but leaves no zones.
        memory.Load(writer, [&](std::vector<unsigned char>& b) { std::memcpy(&b[16 + c.offset], &c.value, 2); });
        EXPECT_EQ(tpm.NumZones, 0);
        const bVector2 p(5, 5);
        // The undamaged second square also contains (5, 5), so null shows that it was dropped
        // along with the first.
        EXPECT_EQ(tpm.FindZone(&p, TRACK_PATH_ZONE_TUNNEL, nullptr), nullptr);
    }
    // A sub-chunk longer than its container.
    TrackChunkMemory memory;
    ChunkWriter writer;
    TrackDataWriter::WriteZones(writer, {Square(TRACK_PATH_ZONE_TUNNEL, 0, 0, 10, 10)});
    // Byte 12 is the low byte of the sub-chunk's size; 0xFF makes it at least 255, more than a
    // container with one square holds.
    memory.Load(writer, [](std::vector<unsigned char>& b) { b[12] = 0xFF; });
    EXPECT_EQ(tpm.NumZones, 0);
}

TEST_F(TrackPaths, BarriersAreSwitchedByGroupAndForgottenWithTheZones)
{
    Load({Square(TRACK_PATH_ZONE_RESET, 0, 0, 1, 1)},
         {{{0, 0}, {1, 0}, "DOOR"}, {{0, 1}, {1, 1}, "WALL"}, {{0, 2}, {1, 2}, "DOOR"}});
    ASSERT_EQ(tpm.NumBarriers, 3);
    ASSERT_NE(tpm.pBarrierNames, nullptr);
    tpm.EnableBarriers("DOOR", 4);
    EXPECT_EQ(tpm.pBarriers[0].Enabled, 1);
    EXPECT_EQ(tpm.pBarriers[1].Enabled, 0);
    EXPECT_EQ(tpm.pBarriers[2].Enabled, 1);
    EXPECT_EQ(tpm.pBarriers[0].PlayerBarrier, 0);  // no drive-through group of that name
    // The number passed to EnableBarriers is kept with each matching name; WALL keeps 0.
    EXPECT_EQ(tpm.pBarrierNames[2].iNum, 4);
    EXPECT_EQ(tpm.pBarrierNames[1].iNum, 0);
    tpm.EnableBarriers("NONE", 1);
    EXPECT_EQ(tpm.pBarriers[1].Enabled, 0);
    tpm.DisableAllBarriers();
    EXPECT_EQ(tpm.pBarriers[0].Enabled + tpm.pBarriers[2].Enabled, 0);

    tpm.pZones->VisitInfo = 3;
    tpm.ResetZoneVisitInfos();
    EXPECT_EQ(tpm.pZones->VisitInfo, 0);

    // Unloading here lets the test look at the manager afterwards; the size is then 0, so the
    // destructor does not unload again.
    mMemory.Unload();  // the zone container first, then the barriers
    EXPECT_EQ(tpm.NumBarriers, 0);
    EXPECT_EQ(tpm.pBarriers, nullptr);
    EXPECT_EQ(tpm.pBarrierNames, nullptr);
    EXPECT_EQ(tpm.NumZones, 0);
}

TEST(TrackPathSegments, SegmentsMeetEndPointsIncludedAndParallelOnesNever)
{
    // In the last case the lines cross at (2, 0), but a ends at x = 1. Overlapping segments on one
    // line count as parallel, so they do not meet either.
    const struct {
        bVector2 a1, a2, b1, b2;
        bool meet;
    } cases[] = {
        {{0, 0}, {2, 2}, {0, 2}, {2, 0}, true},    // crossing
        {{0, 0}, {1, 0}, {1, 0}, {1, 5}, true},    // touching at an end point
        {{0, 0}, {1, 1}, {1, 1}, {2, 0}, true},    // sharing an end point
        {{0, 0}, {1, 0}, {0, 1}, {1, 1}, false},   // parallel
        {{0, 0}, {2, 0}, {1, 0}, {3, 0}, false},   // overlapping on one line
        {{0, 0}, {1, 0}, {2, -1}, {2, 1}, false},  // the lines meet past a's end
    };
    for (const auto& c : cases) {
        EXPECT_EQ(DoLinesIntersect(c.a1, c.a2, c.b1, c.b2), c.meet) << c.b1.x << "," << c.b1.y;
        // Swapping the two segments must not change the answer.
        EXPECT_EQ(DoLinesIntersect(c.b1, c.b2, c.a1, c.a2), c.meet);
    }
}

}  // namespace
