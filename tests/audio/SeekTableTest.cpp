// Seek tables: the packed integers and columns, and the chunk walk over
// every header version and chunk-section form.
#include <gtest/gtest.h>

#include <climits>
#include <tuple>
#include <vector>

#include "audio/stream/PackedTable.h"
#include "audio/stream/SeekTableParser.h"
#include "lib/SeekTableWriter.h"

using namespace qv::audio::core;

namespace {

TEST(PackedTable, IntegersReadInEveryLength)
{
    struct Case {
        std::vector<uint8_t> bytes;
        int32_t value;
    };
    const Case cases[] = {
        {{0x05}, -3}, {{0x04}, 2}, {{0xC0, 0x00}, 96}, {{0xFF, 0x00, 0x00, 0x01, 0x00}, 256},
        {{0xBF}, -96}, {{0xEF, 0xFF}, -6240}, {{0xF0, 0x00, 0x00}, 6240}, {{0xFC, 0x00, 0x00, 0x01}, -399457},
    };
    for (const Case& c : cases) {
        int32_t v = 0;
        EXPECT_EQ(Unpack0::UnpackInt32(c.bytes.data(), &v), int32_t(c.bytes.size())) << c.value;
        EXPECT_EQ(v, c.value);
    }
    // The writer picks the shortest form, and each reads back at the edges of its range.
    struct Edge {
        int32_t value;
        size_t bytes;
    };
    const Edge edges[] = {{0, 1},        {-1, 1},        {95, 1},           {-96, 1},         {96, 2},
                          {-97, 2},      {6239, 2},      {6240, 3},         {-6241, 3},       {399455, 3},
                          {399456, 4},   {-399457, 4},   {399456 + 0x17FFFFF, 4}, {399456 + 0x1800000, 5}, {INT_MAX, 5}};
    for (const Edge& e : edges) {
        std::vector<uint8_t> out;
        ASSERT_TRUE(PackInt32(out, e.value)) << e.value;
        EXPECT_EQ(out.size(), e.bytes) << e.value;
        int32_t v = 0;
        EXPECT_EQ(Unpack0::UnpackInt32(out.data(), &v), int32_t(e.bytes));
        EXPECT_EQ(v, e.value);
    }
    std::vector<uint8_t> out;
    EXPECT_FALSE(PackInt32(out, INT_MIN));  // no negative form that large
}

TEST(PackedTable, ColumnsReadLikeRunsAndLiteralRunsInTurn)
{
    // Column 0: like-run header 2, delta 5; column 1: literal header -2,
    // deltas 1, 2, 3. The columns take their bytes in turn, row by row.
    const uint8_t data[] = {0x04, 0x0A, 0x03, 0x02, 0x04, 0x06};
    PackedTableReader reader;
    reader.Init(2, data);
    int32_t col0[3], col1[3];
    for (int r = 0; r < 3; ++r) {
        col0[r] = reader.mColumn[0].GetNextValue();
        col1[r] = reader.mColumn[1].GetNextValue();
    }
    EXPECT_EQ(reader.mpPackedTableData, data + sizeof data);
    EXPECT_EQ(std::vector<int32_t>(col0, col0 + 3), (std::vector<int32_t>{5, 5, 5}));
    EXPECT_EQ(std::vector<int32_t>(col1, col1 + 3), (std::vector<int32_t>{1, 3, 6}));

    // Rows with runs, single values and wide jumps come back as written.
    const std::vector<std::vector<int32_t>> rows = {
        {4096, 12, 1152, 1}, {4096, 12, 1152, 0}, {4096, 12, 1152, 0}, {3000, 0, 1152, 0},
        {5000, 7, 576, 1},   {-20, 7, 576, 0},    {30000000, 9, 576, 0}, {30000000, 0, -1, 0}};
    const auto packed = PackTable(rows);
    reader = PackedTableReader();
    reader.Init(4, packed.data());
    for (const auto& row : rows) {
        int32_t got[4];
        reader.UnpackNextRow(got);
        EXPECT_EQ(std::vector<int32_t>(got, got + 4), row);
    }
    EXPECT_EQ(reader.mpPackedTableData, packed.data() + packed.size());
}

struct SeekCase {
    int32_t position;
    uint16_t latency;
    int result;
    int32_t streamSkip, playerSkip, decoderSkip, chunkOffset, seekDataOffset;  // -1: no seek data
    bool newFeed;
};

class SeekTables : public ::testing::TestWithParam<std::tuple<int, bool>> {};

TEST_P(SeekTables, APositionSelectsTheChunkAndTheFramesToDrop)
{
    const int version = std::get<0>(GetParam());
    const bool packed = std::get<1>(GetParam());
    // Four chunks of 1000 frames, 400 bytes and 10 bytes of seek data each,
    // the last one restarting the decoder.
    SeekTableLayout layout;
    layout.version = uint8_t(version);
    layout.packed = packed;
    layout.seekDataVersion = 3;
    layout.headerData = {0xAA, 0xBB, 0xCC};
    layout.chunks = {{400, 10, 1000, 0}, {400, 10, 1000, 0}, {400, 10, 1000, 0}, {400, 10, 1000, 1}};
    layout.seekData.assign(40, 0x5A);
    const SeekCase cases[] = {
        {1050, 100, 0, 0, 100, 950, 0, 0, false},
        {2500, 100, 0, 2000, 100, 400, 800, 20, false},
        {0, 500, 0, 0, 0, 0, 0, 0, false},
        {999, 0, 0, 0, 0, 999, 0, 0, false},
        {1000, 0, 0, 1000, 0, 0, 400, 10, false},
        // The target 2950 is in the third chunk, but the fourth restarts decoding before the position.
        {3050, 100, 0, 3000, 50, 0, 1200, 30, true},
        // Past the end; the player's skip is not among the results cleared.
        {4000, 100, 1, 0, 100, 0, 0, -1, false},
    };
    for (const SeekCase& c : cases) {
        SCOPED_TRACE(testing::Message() << "position " << c.position << " latency " << c.latency);
        layout.latency = c.latency;
        const auto table = WriteSeekTable(layout);
        SeekTableParser p;
        ASSERT_EQ(p.Parse(table.data(), c.position), c.result);
        EXPECT_EQ(p.mStreamSkip, c.streamSkip);
        EXPECT_EQ(p.mPlayerSkip, c.playerSkip);
        EXPECT_EQ(p.mDecoderSkip, c.decoderSkip);
        EXPECT_EQ(p.mChunkOffset, c.chunkOffset);
        if (c.result != 0) {
            EXPECT_EQ(p.mpSeekData, nullptr);
            EXPECT_EQ(p.mpHeaderData, nullptr);
            EXPECT_EQ(p.mSeekDataVersion, 0);
            continue;
        }
        EXPECT_EQ(p.mIsNewFeedChunk, c.newFeed);
        EXPECT_EQ(p.mLatency, c.latency);
        EXPECT_EQ(p.mSeekDataVersion, 3);
        const uint8_t* seekBase = table.data() + table.size() - 40;
        EXPECT_EQ(p.mpSeekData, seekBase + c.seekDataOffset);
        EXPECT_EQ(p.mpHeaderData, version == 1 ? table.data() + 12 : nullptr);
        EXPECT_EQ(SeekTableParser::ParseHeaderData(table.data()), version == 1 ? table.data() + 12 : nullptr);
    }
}

INSTANTIATE_TEST_SUITE_P(VersionsAndForms, SeekTables,
                         ::testing::Combine(::testing::Values(0, 1), ::testing::Values(false, true)));

TEST(SeekTableRefusals, AnUnknownVersionClearsTheResultsAndAnUnknownSectionSelectsNothing)
{
    SeekTableLayout layout;
    layout.chunks = {{400, 0, 1000, 0}};
    auto table = WriteSeekTable(layout);
    SeekTableParser p;
    ASSERT_EQ(p.Parse(table.data(), 500), 0);
    EXPECT_EQ(p.mDecoderSkip, 500);
    EXPECT_EQ(p.mpSeekData, nullptr);  // a chunk without seek data

    table[0] = 2;
    EXPECT_EQ(p.Parse(table.data(), 500), 1);
    EXPECT_EQ(p.mDecoderSkip, 0);

    table[0] = 0;
    table[1] = 0x20;  // a chunk-section form the parser does not know
    p = SeekTableParser();
    p.mDecoderSkip = 7;
    EXPECT_EQ(p.Parse(table.data(), 500), 0);
    EXPECT_EQ(p.mDecoderSkip, 7);
}

}  // namespace
