// Scenery groups and the override table loaded from chunks the scenery writer
// builds: the enabled table the collision queries read, the flags each switch
// leaves in the override records, the section index, and damaged chunks.
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "core/hash/bStringHash.h"
#include "tests/world/TrackChunkMemory.h"
#include "tools/lib/SceneryWriter.h"
#include "tools/lib/TrackDataWriter.h"
#include "world/SceneryGroup.h"
#include "world/SceneryOverrides.h"
#include "world/TrackPathManager.h"

namespace {

// Runs the scenery group switches against chunks built in memory and checks two shared globals:
// the enabled table, with one byte per group number, and the flags in the override records. SetUp
// loads four overrides, then three groups that name those overrides by index, and each test
// switches groups by name hash and reads both places back. In the table 1 means enabled, 2 is
// added for mirrored and 4 for a barrier. The remaining tests cover refused chunks, and the index
// that finds overrides by the low byte of their section number.
class SceneryGroups : public ::testing::Test {
protected:
    void SetUp() override
    {
        ChunkWriter overrides;
        // Section numbers must not decrease, or the loader refuses the chunk; equal ones, like the
        // two 0x101 records, are accepted.
        SceneryWriter::WriteOverrideInfos(overrides, {{0x101, 0, 0}, {0x101, 1, 0x0040}, {0x202, 0, 0}, {0x203, 4, 0}});
        mOverrides.Load(overrides);
        ChunkWriter groups;
        SceneryWriter::WriteGroups(groups, {{"GATE", 3, {0}, true, false, true},
                                            {"FLIP", 5, {1, 2}},
                                            {"HIDDEN", 7, {3}, false, true}});
        // Loaded after the overrides, because the disabled group HIDDEN sets 0x18 in record 3
        // while it loads.
        mGroups.Load(groups);
    }
    // The result is dereferenced unchecked, so the index must be 0 to 3 and the overrides must
    // still be loaded.
    static unsigned short Flags(int override_index) { return GetSceneryOverrideInfo(override_index)->ExcludeFlags; }

    TrackChunkMemory mOverrides;
    TrackChunkMemory mGroups;  // unloaded first
};

TEST_F(SceneryGroups, TheEnabledTableFollowsEachSwitch)
{
    EXPECT_EQ(SceneryGroupEnabledTable[0], 1);
    EXPECT_EQ(SceneryGroupEnabledTable[7], 0);
    EXPECT_EQ(Flags(3), 0x18);  // a group that starts disabled is hidden at load

    EnableSceneryGroup(bStringHash("GATE"), false);
    EXPECT_EQ(SceneryGroupEnabledTable[3], 1 + 4);  // a drive-through barrier
    EnableSceneryGroup(bStringHash("FLIP"), true);
    EXPECT_EQ(SceneryGroupEnabledTable[5], 1 + 2);
    EXPECT_EQ(Flags(1), 0x0840);  // mirrored, other bits kept
    EXPECT_EQ(Flags(2), 0x0800);
    EnableSceneryGroup(bStringHash("FLIP"), false);
    EXPECT_EQ(SceneryGroupEnabledTable[5], 1);
    EXPECT_EQ(Flags(1), 0x0040);

    DisableSceneryGroup(bStringHash("FLIP"));
    EXPECT_EQ(SceneryGroupEnabledTable[5], 0);
    // Disabling adds the hidden bits 0x18 to what the record held: 0x0040 + 0x0018 = 0x0058.
    EXPECT_EQ(Flags(1), 0x0058);
    EnableSceneryGroup(bStringHash("HIDDEN"), false);
    EXPECT_EQ(Flags(3), 0);

    // A name no group has changes nothing.
    std::vector<unsigned char> before(SceneryGroupEnabledTable, SceneryGroupEnabledTable + kMaxSceneryGroups);
    EnableSceneryGroup(bStringHash("NONE"), true);
    DisableSceneryGroup(bStringHash("NONE"));
    EXPECT_EQ(std::vector<unsigned char>(SceneryGroupEnabledTable, SceneryGroupEnabledTable + kMaxSceneryGroups), before);

    DisableAllSceneryGroups();
    EXPECT_EQ(SceneryGroupEnabledTable[3] + SceneryGroupEnabledTable[5] + SceneryGroupEnabledTable[7], 0);
    EXPECT_EQ(Flags(0), 0x18);
    EXPECT_EQ(SceneryGroupEnabledTable[0], 1);

    // Makes entry 3 non-zero again, so that the zero found after the unload must come from the
    // unload.
    EnableSceneryGroup(bStringHash("GATE"), true);
    mGroups.Unload();
    EXPECT_TRUE(SceneryGroupList.IsEmpty());
    EXPECT_EQ(SceneryGroupEnabledTable[0], 1);
    EXPECT_EQ(SceneryGroupEnabledTable[3], 0);
    EXPECT_EQ(FindSceneryGroup(bStringHash("GATE")), nullptr);
}

TEST_F(SceneryGroups, BarriersOfADriveThroughGroupStopPlayers)
{
    ChunkWriter writer;
    TrackDataWriter::WriteBarriers(writer, {{{0, 0}, {1, 0}, "GATE"}, {{0, 1}, {1, 1}, "FLIP"}});
    TrackChunkMemory barriers;
    barriers.Load(writer);
    TheTrackPathManager.EnableBarriers("GATE", 1);
    TheTrackPathManager.EnableBarriers("FLIP", 2);
    EXPECT_EQ(TheTrackPathManager.pBarriers[0].PlayerBarrier, 1);
    EXPECT_EQ(TheTrackPathManager.pBarriers[1].PlayerBarrier, 0);
    // Shows that the FLIP barrier was switched on, so its zero PlayerBarrier comes from its group
    // not being drive-through.
    EXPECT_EQ(TheTrackPathManager.pBarriers[1].Enabled, 1);
}

TEST_F(SceneryGroups, ASecondGroupChunkIsRefusedAndLeavesTheFirstsGroups)
{
    ChunkWriter writer;
    // Neither the name nor the number 9 clashes with a loaded group; the chunk is refused because
    // one is already loaded.
    SceneryWriter::WriteGroups(writer, {{"OTHER", 9, {0}}});
    TrackChunkMemory second;
    second.Load(writer);
    EXPECT_EQ(FindSceneryGroup(bStringHash("OTHER")), nullptr);
    EnableSceneryGroup(bStringHash("GATE"), false);
    // Unloading the refused chunk must not clear the table or list, which belong to the first.
    second.Unload();
    ASSERT_NE(FindSceneryGroup(bStringHash("GATE")), nullptr);
    EXPECT_EQ(SceneryGroupEnabledTable[3], 1 + 4);
}

TEST_F(SceneryGroups, OverridesAreIndexedBySectionLowByte)
{
    EXPECT_EQ(NumSceneryOverrideInfos, 4);
    // Entry b is the index of the first override whose low byte is at least b, so byte b owns the
    // records from entry b up to entry b + 1. Byte 1 gives 0 to 2, the two 0x101 records.
    EXPECT_EQ(SceneryOverrideHashTable[0], 0);
    EXPECT_EQ(SceneryOverrideHashTable[1], 0);
    EXPECT_EQ(SceneryOverrideHashTable[2], 2);
    EXPECT_EQ(SceneryOverrideHashTable[3], 3);
    EXPECT_EQ(SceneryOverrideHashTable[4], 4);
    // One entry more than there are byte values, so that byte 255 has an end too.
    EXPECT_EQ(SceneryOverrideHashTable[256], 4);
    mGroups.Unload();
    mOverrides.Unload();
    EXPECT_EQ(NumSceneryOverrideInfos, 0);
    EXPECT_EQ(SceneryOverrideHashTable[3], 0);
}

TEST(SceneryChunks, DamagedOverrideAndGroupChunksAreRefused)
{
    {
        ChunkWriter writer;
        SceneryWriter::WriteOverrideInfos(writer, {{0x102, 0, 0}, {0x101, 0, 0}});  // out of order
        TrackChunkMemory memory;
        memory.Load(writer);
        EXPECT_EQ(NumSceneryOverrideInfos, 0);
    }
    const struct {
        const char* what;
        int offset;  // in the first group record
        short value;
    } cases[] = {
        {"group number past the table", 12, kMaxSceneryGroups},
        {"negative group number", 12, -1},
        {"objects past the chunk", 14, 40},
        {"negative objects", 14, -2},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        ChunkWriter writer;
        // B is a sound group, so an empty list shows that one bad record loses the whole chunk.
        SceneryWriter::WriteGroups(writer, {{"A", 1, {0, 1}}, {"B", 2, {}}});
        TrackChunkMemory memory;
        // The 8 skips the chunk's own id and size, which come before the first record.
        memory.Load(writer, [&](std::vector<unsigned char>& b) { std::memcpy(&b[8 + c.offset], &c.value, 2); });
        EXPECT_TRUE(SceneryGroupList.IsEmpty());
    }
}

}  // namespace
