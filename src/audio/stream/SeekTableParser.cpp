// Seek-table parsing.
#include "audio/stream/SeekTableParser.h"

#include <algorithm>

namespace qv { namespace audio { namespace core {

namespace {
// Turns a start frame into a chunk's byte offset, its seek data and the frames to skip. Parse
// picks the header layout by the first byte, ParseChunks reads the shared fields and picks the
// plain or packed record source, and WalkChunks runs the same search over either. The latency and
// seek-data base must be stored before the walk, which reads both.
uint32_t SeekBig32(const uint8_t* p) { return uint32_t(p[0]) << 24 | uint32_t(p[1]) << 16 | uint32_t(p[2]) << 8 | p[3]; }
}  // namespace

void ChunkInfo::Read(const uint8_t* record)
{
    seekChunkSize = static_cast<int32_t>(SeekBig32(record));
    seekDataSize = static_cast<int32_t>(SeekBig32(record + 4));
    samples = static_cast<int32_t>(SeekBig32(record + 8));
    isNewFeed = static_cast<int32_t>(SeekBig32(record + 12));
}

void ChunkInfo::Read(PackedTableReader* reader)
{
    int32_t row[PackedTableReader::kColumns];
    reader->UnpackNextRow(row);
    seekChunkSize = row[0];
    seekDataSize = row[1];
    samples = row[2];
    isNewFeed = row[3];
}

const uint8_t* SeekTableParser::ParseHeaderData(const uint8_t* table)
{
    return table[0] == 1 ? table + kSeekHeader1Bytes : nullptr;
}

void SeekTableParser::Clear()
{
    mpHeaderData = nullptr;
    mpSeekData = nullptr;
    mStreamSkip = mDecoderSkip = mChunkOffset = mSeekDataVersion = 0;
}

int SeekTableParser::Parse(const uint8_t* table, int32_t position)
{
    // Starts as a failure so that an unknown version byte also ends in Clear.
    int failed = 1;
    if (table[0] == 1) failed = ParseHeader1(table, position);
    else if (table[0] == 0) failed = ParseHeader0(table, position);
    if (failed) Clear();
    return failed;
}

int SeekTableParser::ParseHeader0(const uint8_t* table, int32_t position)
{
    mpHeaderData = nullptr;
    return ParseChunks(table, kSeekHeader0Bytes, SeekBig32(table + 4), position);
}

int SeekTableParser::ParseHeader1(const uint8_t* table, int32_t position)
{
    mpHeaderData = table + kSeekHeader1Bytes;
    // Both offsets count from the start of the table, not from the end of the header.
    return ParseChunks(table, SeekBig32(table + 4), SeekBig32(table + 8), position);
}

int SeekTableParser::ParseChunks(const uint8_t* table, uint32_t sectionOffset, uint32_t seekDataOffset,
                                 int32_t position)
{
    mSeekDataVersion = table[1] & 15;
    mLatency = table[2] << 8 | table[3];
    // Offset 0 means the table has no seek data.
    mpSeekData = seekDataOffset ? table + seekDataOffset : nullptr;
    switch (table[1] >> 4) {
    case SEEKCHUNKS_PLAIN: return ParseChunkSection0(table + sectionOffset, position);
    case SEEKCHUNKS_PACKED: return ParseChunkSection1(table + sectionOffset, position);
    default: return 0;  // a section this program does not know selects nothing
    }
}

template <typename NextChunk>
int SeekTableParser::WalkChunks(int32_t position, NextChunk next)
{
    // Kept apart because mpSeekData is overwritten on each selection, and a later one must still
    // count from the base.
    const uint8_t* seekDataBase = mpSeekData;
    const int32_t target = position - mLatency > 0 ? position - mLatency : 0;
    int64_t frames = 0, seekBytes = 0, chunkBytes = 0;
    for (;;) {
        const ChunkInfo c = next();
        if (c.samples < 0) return 1;
        // The latest chunk at or before the target wins, or a later chunk
        // where decoding restarts.
        if ((target >= frames && target < frames + c.samples) || c.isNewFeed == 1) {
            mpSeekData = seekDataBase && c.seekDataSize ? seekDataBase + seekBytes : nullptr;
            mStreamSkip = static_cast<int32_t>(frames);
            // The three skips add up to the position. With latency 100, position 2500 and chunks
            // of 1024 samples, the target 2400 selects the chunk at 2048: stream skip 2048, player
            // skip 100, decoder skip 352. If decoding restarts at 2048 and the position is 2100,
            // the player skip shrinks to 52 and the decoder skip is 0.
            mPlayerSkip = static_cast<int32_t>(std::min<int64_t>(mLatency, position - frames));
            mDecoderSkip = static_cast<int32_t>(position - mPlayerSkip - frames);
            mChunkOffset = static_cast<int32_t>(chunkBytes);
            mIsNewFeedChunk = c.isNewFeed == 1;
        }
        frames += c.samples;
        // Tests the position, not the target, so the walk goes on past the target's chunk and
        // still sees a restart before the position.
        if (position < frames) return 0;
        seekBytes += c.seekDataSize;
        chunkBytes += c.seekChunkSize;
    }
}

int SeekTableParser::ParseChunkSection0(const uint8_t* section, int32_t position)
{
    // The cursor is captured by reference so that each call moves on to the next record.
    return WalkChunks(position, [&section] {
        ChunkInfo c;
        c.Read(section);
        section += kSeekChunkRecordBytes;
        return c;
    });
}

int SeekTableParser::ParseChunkSection1(const uint8_t* section, int32_t position)
{
    PackedTableReader reader;
    reader.Init(PackedTableReader::kColumns, section);
    return WalkChunks(position, [&reader] {
        ChunkInfo c;
        c.Read(&reader);
        return c;
    });
}

}}}  // namespace qv::audio::core
