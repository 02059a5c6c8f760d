// The seek table that accompanies a compressed stream: turns a start
// position in frames into the chunk to start reading at and the frames the
// decoder and the player must drop. All fields are big-endian.
#pragma once

#include <cstdint>

#include "audio/stream/PackedTable.h"

namespace qv { namespace audio { namespace core {

// Header layouts: version 0 is 8 bytes with the chunk section after it;
// version 1 is 12 bytes, then the codec's header data.
constexpr uint32_t kSeekHeader0Bytes = 8;
constexpr uint32_t kSeekHeader1Bytes = 12;
constexpr uint32_t kSeekChunkRecordBytes = 16;
enum SeekChunkFormat : uint8_t { SEEKCHUNKS_PLAIN = 0, SEEKCHUNKS_PACKED = 1 };

// One chunk of the stream; `samples` below 0 ends the list.
struct ChunkInfo {
    void Read(const uint8_t* record);
    void Read(PackedTableReader* reader);

    int32_t seekChunkSize;
    int32_t seekDataSize;
    int32_t samples;
    int32_t isNewFeed;
};

class SeekTableParser {
public:
    // 0 on success; on failure (a bad version or a position past the end)
    // the results are cleared.
    int Parse(const uint8_t* table, int32_t position);
    static const uint8_t* ParseHeaderData(const uint8_t* table);
    int ParseHeader0(const uint8_t* table, int32_t position);
    int ParseHeader1(const uint8_t* table, int32_t position);
    // 0 when the position falls inside a chunk, 1 when the list ends first.
    int ParseChunkSection0(const uint8_t* section, int32_t position);
    int ParseChunkSection1(const uint8_t* section, int32_t position);

    const uint8_t* mpHeaderData = nullptr;
    const uint8_t* mpSeekData = nullptr;
    int32_t mStreamSkip = 0;
    int32_t mDecoderSkip = 0;
    int32_t mPlayerSkip = 0;
    int32_t mChunkOffset = 0;
    int32_t mSeekDataVersion = 0;
    int32_t mLatency = 0;
    bool mIsNewFeedChunk = false;

private:
    template <typename NextChunk>
    int WalkChunks(int32_t position, NextChunk next);
    int ParseChunks(const uint8_t* table, uint32_t sectionOffset, uint32_t seekDataOffset, int32_t position);
    void Clear();
};

}}}  // namespace qv::audio::core
