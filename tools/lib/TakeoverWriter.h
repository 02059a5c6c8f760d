// Builds the world-takeover chunk (0x0003B780): packed 24-byte records, each
// the scenery instance's key and its takeover record, in the platform's order.
#pragma once

#include <vector>

#include "world/CustomWorld.h"

class ChunkWriter;

class TakeoverWriter {
public:
    struct Record {
        unsigned int key;  // the scenery instance's SceneryGUID
        CTKHooData data;
    };
    std::vector<Record> records;
    // Bytes added after the records (a remainder the loader ignores).
    unsigned int trailingBytes = 0;
    void WriteChunk(ChunkWriter& writer) const;
};
