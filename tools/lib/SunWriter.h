// Builds the sun chunk: one 272-byte record per time of day, with the game's
// own record definition.
#pragma once

#include <vector>

#include "world/Sun.h"

class ChunkWriter;

class SunWriter {
public:
    // A version-2 record named "MIDDAY" or "SUNSET" (hash and name) at the position.
    static SunChunkInfo MakeSun(const char* name, float x, float y, float z);

    std::vector<SunChunkInfo> suns;
    void WriteChunk(ChunkWriter& writer) const;
};
