// Writes seek tables (versions 0 and 1, chunk lists plain or packed) and
// the packed tables' variable-length integers, as the game's parser reads them.
#pragma once

#include <cstdint>
#include <vector>

struct SeekChunk {
    int32_t chunkSize;     // bytes of the chunk in the stream
    int32_t seekDataSize;  // bytes of its seek data
    int32_t samples;       // frames it decodes to
    int32_t isNewFeed;     // 1: decoding restarts here
};

struct SeekTableLayout {
    uint8_t version = 0;  // 0 or 1
    uint8_t seekDataVersion = 0;
    bool packed = false;
    uint16_t latency = 0;
    std::vector<uint8_t> headerData;  // version 1: the codec's header
    std::vector<SeekChunk> chunks;    // the list's end is added
    std::vector<uint8_t> seekData;    // empty: none
};

std::vector<uint8_t> WriteSeekTable(const SeekTableLayout& layout);

// Appends one integer; false when its magnitude has no packed form.
bool PackInt32(std::vector<uint8_t>& out, int32_t value);

// Packs rows of equally many columns, coding each column as runs of equal
// values and literal runs of deltas, interleaved as the columns read them.
std::vector<uint8_t> PackTable(const std::vector<std::vector<int32_t>>& rows);
