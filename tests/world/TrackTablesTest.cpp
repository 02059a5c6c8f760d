// The track records, position markers and track boxes, loaded from chunks the
// track-data writer builds: look-ups, field layout, the debug start location,
// and chunks refused for what they cannot hold.
#include <gtest/gtest.h>

#include <cstring>

#include "core/hash/bStringHash.h"
#include "main/SkipFEOverride.h"
#include "main/Startup.h"
#include "tests/world/TrackChunkMemory.h"
#include "tools/lib/TrackDataWriter.h"
#include "world/TrackInfo.h"
#include "world/TrackOBB.h"
#include "world/TrackPositionMarkers.h"
#include "world/WorldServices.h"

namespace {

// The bytes go in through memcpy, so no T pointer into the record is needed. The explicit template
// argument at each call fixes how many bytes are written: Put<short> at 138 fills 138 and 139 and
// leaves 140 to the next field.
template <typename T>
void Put(unsigned char* record, int offset, T value)
{
    std::memcpy(record + offset, &value, sizeof(value));
}

// Fields are written at raw byte offsets and read back through the members, so a member that moves
// or changes size makes its comparison fail.
TEST(TrackInfo, RecordsReadBackAtTheirOffsetsAndTheFirstOfANumberIsFound)
{
    std::vector<TrackInfo> infos = {TrackDataWriter::MakeTrackInfo(0, ""), TrackDataWriter::MakeTrackInfo(2012, "L1R2"),
                                    TrackDataWriter::MakeTrackInfo(2012, "L9R9")};
    auto* raw = reinterpret_cast<unsigned char*>(&infos[0]);
    std::memcpy(raw + 0, "Rosewood", 9);
    // Bytes 64 to 71 are filled right up to the directory at 72, leaving no room for a terminator.
    // GetRegionName() has to end the text itself, or the name would run on into "region".
    std::memcpy(raw + 64, "ABCDEFGH", 8);  // a full name without its end
    std::memcpy(raw + 72, "region", 7);
    Put<int>(raw, 104, 7);
    Put<int>(raw, 124, 3);
    Put<int>(raw, 128, 2);
    raw[133] = 1;
    raw[136] = 1;
    // This replaces the track number 0 given to MakeTrackInfo, which is why the record is later
    // found as 1200.
    Put<short>(raw, 138, 1200);
    Put<short>(raw, 140, 1100);
    Put<unsigned>(raw, 144, 0xABCDu);
    Put<unsigned>(raw, 152, 4321u);
    Put<float>(raw, 156, 61000.0f);
    Put<int>(raw, 168, -5);
    Put<float>(raw, 176, -9.5f);
    Put<float>(raw, 180, 2500.0f);
    Put<unsigned short>(raw, 186, 0x4000);
    Put<float>(raw, 192, 1.5f);
    Put<int>(raw, 200, 2);
    Put<short>(raw, 208, 30);
    raw[213] = 4;
    raw[222] = 3;
    // Array elements pin the start of their arrays too: element 1 at 236 puts the first float at
    // 232, and element 3 at 252 puts the next array's first at 240.
    Put<float>(raw, 236, 12.0f);
    Put<float>(raw, 252, 0.25f);
    Put<float>(raw, 264, 80.0f);
    raw[268] = 1;

    ChunkWriter writer;
    TrackDataWriter::WriteTrackInfos(writer, infos);
    TrackChunkMemory memory;
    memory.Load(writer);

    ASSERT_EQ(TrackInfo::NumTrackInfo, 3);
    const TrackInfo* t = TrackInfo::GetTrackInfo(1200);
    ASSERT_NE(t, nullptr);
    EXPECT_STREQ(t->Name, "Rosewood");
    EXPECT_STREQ(t->GetRegionName().text, "ABCDEFGH");
    EXPECT_STREQ(t->RegionDirectory, "region");
    EXPECT_EQ(t->LocationNumber, 7);
    EXPECT_EQ(t->LocationName, 3);
    EXPECT_EQ(t->DriftType, 2);
    EXPECT_EQ(t->Point2Point, 1);
    EXPECT_EQ(t->IsPerformanceTuning, 1);
    EXPECT_EQ(t->SameAsTrackNumber, 1100);
    EXPECT_EQ(t->SunInfoNameHash, 0xABCDu);
    EXPECT_EQ(t->TrackLength, 4321u);
    EXPECT_EQ(t->TimeToBeatForwards_ms, 61000.0f);
    EXPECT_EQ(t->ScoreToBeatReverse_DriftOnly, -5);
    EXPECT_EQ(t->TrackMapCalibrationUpperLeft.y, -9.5f);
    EXPECT_EQ(t->TrackMapCalibrationMapWidthMetres, 2500.0f);
    EXPECT_EQ(t->TrackMapStartLineAngle, 0x4000);
    EXPECT_EQ(t->TrackMapZoomFactor, 1.5f);
    EXPECT_EQ(t->ReverseDifficulty, 2);
    EXPECT_EQ(t->nDriftSecondsMax, 30);
    EXPECT_EQ(t->MaxTrafficCars[0][1], 4);
    EXPECT_EQ(t->CarRaceStartConfig, 3);
    EXPECT_EQ(t->TrafficMinInitialDistanceBetweenCars[1], 12.0f);
    EXPECT_EQ(t->TrafficOncomingFraction[3], 0.25f);
    EXPECT_EQ(t->TrackMapZoomWidth, 80.0f);
    EXPECT_EQ(t->TrackMapStartZoomed, 1);

    EXPECT_STREQ(TrackInfo::GetTrackInfo(2012)->GetRegionName().text, "L1R2");  // the first of that number
    EXPECT_EQ(TrackInfo::GetTrackInfo(77), nullptr);

    EXPECT_EQ(TrackInfo::GetLoadedTrackNumber(), 0);
    // Set before the unload on purpose: had the pointer still been null, the last check would pass
    // without the unload clearing anything.
    TrackInfo::LoadedTrackInfo = TrackInfo::GetTrackInfo(2012);
    EXPECT_EQ(TrackInfo::GetLoadedTrackNumber(), 2012);
    memory.Unload();
    EXPECT_EQ(TrackInfo::NumTrackInfo, 0);
    EXPECT_EQ(TrackInfo::GetTrackInfo(2012), nullptr);
    EXPECT_EQ(TrackInfo::LoadedTrackInfo, nullptr);  // it went with its table
}

// One bad record refuses the whole table: record 1 is sound and comes first, yet it is not found
// either.
TEST(TrackInfo, ARecordWhoseRegionNameHoldsAPathOrADamagedSizeIsRefused)
{
    const char* const names[] = {"..", "A/B", "A\\B", "C:X"};
    for (const char* name : names) {
        SCOPED_TRACE(name);
        ChunkWriter writer;
        TrackDataWriter::WriteTrackInfos(writer, {TrackDataWriter::MakeTrackInfo(1, "L1R1"), TrackDataWriter::MakeTrackInfo(2, name)});
        TrackChunkMemory memory;
        memory.Load(writer);
        EXPECT_EQ(TrackInfo::NumTrackInfo, 0);
        EXPECT_EQ(TrackInfo::GetTrackInfo(1), nullptr);
    }
    // A chunk one byte short of its last record.
    ChunkWriter writer;
    TrackDataWriter::WriteTrackInfos(writer, {TrackDataWriter::MakeTrackInfo(1, "L1R1")});
    TrackChunkMemory memory;
    // Byte 4 is the low byte of the chunk's size, which follows the four-byte id. Changing it
    // alone is enough while the record size is no multiple of 256: 0x110 less one is 0x10F, with
    // the same upper byte. The buffer keeps its length; only the claimed size shrinks.
    memory.Load(writer, [](std::vector<unsigned char>& b) { b[4] = static_cast<unsigned char>(sizeof(TrackInfo) - 1); });
    EXPECT_EQ(TrackInfo::NumTrackInfo, 0);
}

// Each marker is a name, a position, an angle and a track number, where 0 stands for every track.
// The x values of the START markers count up in list order, so an x read back tells which marker
// was found.
class TrackMarkers : public ::testing::Test {
protected:
    void SetUp() override
    {
        ChunkWriter writer;
        TrackDataWriter::WriteMarkers(writer, {{"START", bVector3(1, 0, 0), 0, 5},
                                               {"START", bVector3(2, 0, 0), 0, 0},
                                               {"OTHER", bVector3(3, 0, 0), 0, 5},
                                               {"START", bVector3(4, 0, 0), 0, 6},
                                               {"START", bVector3(5, 0, 0), 0, 5},
                                               {"SkipFEStartPosition", bVector3(1, 2, 3), 0x4000, 0}});
        mMemory.Load(writer);
    }
    static float X(int track, int index)
    {
        // An index past the last match gives a null marker, turned here into -1, an x that no
        // marker has.
        const TrackPositionMarker* m = GetTrackPositionMarker(track, bStringHash("START"), index);
        return m != nullptr ? m->Position.x : -1.0f;
    }
    TrackChunkMemory mMemory;
};

// Counting and fetching treat tracks differently. The count for track 5 takes only its own two
// markers, while fetching by index also passes through those of track 0, so indices 0 to 2 are
// valid there. The count is therefore no upper bound for the index.
TEST_F(TrackMarkers, LookUpsByTrackIncludeTheMarkersOfEveryTrack)
{
    const unsigned int start = bStringHash("START");
    EXPECT_EQ(GetNumTrackPositionMarkers(0, start), 4);  // every track
    EXPECT_EQ(GetNumTrackPositionMarkers(5, start), 2);
    EXPECT_EQ(GetNumTrackPositionMarkers(7, start), 0);
    EXPECT_EQ(GetNumTrackPositionMarkers(0, bStringHash("NONE")), 0);
    // Track 5 also sees the marker of track 0, in list order.
    EXPECT_EQ(X(5, 0), 1.0f);
    EXPECT_EQ(X(5, 1), 2.0f);
    EXPECT_EQ(X(5, 2), 5.0f);
    EXPECT_EQ(X(5, 3), -1.0f);
    // Track 6 sees x 2 (track 0) and then x 4 (its own), so index 1 is the second of these.
    EXPECT_EQ(X(6, 1), 4.0f);
    // No track loaded: the name form asks for track 0.
    ASSERT_NE(GetTrackPositionMarker("START", 0), nullptr);
    // Fetching with track 0 matches only markers of track 0, hence x 2 and not the list's first
    // START at x 1. In the count, 0 means no filter at all.
    EXPECT_EQ(GetTrackPositionMarker("START", 0)->Position.x, 2.0f);

    mMemory.Unload();
    EXPECT_TRUE(TrackPositionMarkerList.IsEmpty());
    EXPECT_EQ(GetTrackPositionMarker(5, start, 0), nullptr);
}

TEST_F(TrackMarkers, TheSkipFEStartMarkerGivesTheStartInSimulationAxes)
{
    // SkipFE and the override are globals that outlive the test, so they are put back at the end.
    // Keep the checks between as EXPECT: a failed ASSERT would return before the reset.
    SkipFE = 1;
    SkipFEOverrideStartPosition = bVector3(0.0f, 0.0f, 0.0f);
    UMath::Vector3 p, d;
    // An all-zero override counts as none, so the marker supplies the position. Render (x, y, z)
    // becomes simulation (-y, z, x): (1, 2, 3) gives (-2, 3, 1), and the facing (0, 1, 0) gives
    // (-1, 0, 0).
    World_DEBUGStartLocation(p, d);
    // Render (1, 2, 3) facing a quarter turn, (0, 1, 0).
    EXPECT_FLOAT_EQ(p.x, -2.0f);
    EXPECT_FLOAT_EQ(p.y, 3.0f);
    EXPECT_FLOAT_EQ(p.z, 1.0f);
    EXPECT_NEAR(d.x, -1.0f, 1e-4f);
    EXPECT_NEAR(d.y, 0.0f, 1e-4f);
    EXPECT_NEAR(d.z, 0.0f, 1e-4f);

    SkipFEOverrideStartPosition = bVector3(4.0f, 5.0f, 6.0f);
    World_DEBUGStartLocation(p, d);
    EXPECT_FLOAT_EQ(p.x, -5.0f);
    EXPECT_FLOAT_EQ(p.y, 6.0f);
    EXPECT_FLOAT_EQ(p.z, 4.0f);
    EXPECT_NEAR(d.x, -1.0f, 1e-4f);  // the marker's direction stays
    SkipFEOverrideStartPosition = bVector3(0.0f, 0.0f, 0.0f);
    SkipFE = 0;
}

TEST(TrackMarkersChunk, AChunkThatIsNoWholeNumberOfMarkersIsRefused)
{
    ChunkWriter writer;
    TrackDataWriter::WriteMarkers(writer, {{"START", bVector3(1, 0, 0), 0, 0}});
    TrackChunkMemory memory;
    memory.Load(writer, [](std::vector<unsigned char>& b) {
        int size;
        std::memcpy(&size, &b[4], 4);
        // The size field and the buffer grow together, so the chunk still lies within its memory
        // and only the remainder after one whole marker can cause the refusal.
        size += 8;  // eight bytes more than a whole marker
        std::memcpy(&b[4], &size, 4);
        b.resize(b.size() + 8, 0);
    });
    EXPECT_TRUE(TrackPositionMarkerList.IsEmpty());
}

TEST(TrackOBBs, BoxesAreKeptFromTheAlignedStartAndForgotten)
{
    std::vector<TrackOBB> boxes(2);
    // Clears every byte, padding included, before the few fields under test are set. The cast to
    // void* keeps compilers from warning about a memset on a class type.
    std::memset(static_cast<void*>(boxes.data()), 0, boxes.size() * sizeof(TrackOBB));
    boxes[0].TypeNameHash = 0x11u;
    boxes[1].TypeNameHash = 0x22u;
    boxes[1].Matrix.v3.x = 7.0f;
    boxes[1].Dims = bVector3(1.0f, 2.0f, 3.0f);
    ChunkWriter writer;
    TrackDataWriter::WriteTrackOBBs(writer, boxes);
    TrackChunkMemory memory;
    memory.Load(writer);
    ASSERT_EQ(GetNumTrackOBBs(), 2);
    EXPECT_EQ(GetTrackOBB(0)->TypeNameHash, 0x11u);
    // The second box reads back correctly only if the records are counted from the aligned start;
    // starting at the padding before it would shift every field.
    EXPECT_EQ(GetTrackOBB(1)->Matrix.v3.x, 7.0f);
    EXPECT_EQ(GetTrackOBB(1)->Dims.z, 3.0f);
    EXPECT_EQ(reinterpret_cast<uintptr_t>(GetTrackOBB(0)) % 16, 0u);
    memory.Unload();
    EXPECT_EQ(GetNumTrackOBBs(), 0);
}

}  // namespace
