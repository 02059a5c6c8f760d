// Builds a prop spawner pack chunk (0x00034027): the 16-byte header at the
// payload's first 16-byte boundary, then 64-byte spawners, with the game's own
// record definitions.
#pragma once

#include <vector>

#include "world/Props.h"

class ChunkWriter;

class PropSpawnerWriter {
public:
    // A spawner at (x, y, z), unrotated, with the given keys and override info.
    static Props::Spawner MakeSpawner(unsigned int collisionName, unsigned int attributes, unsigned int overrideInfo,
                                      float x = 0.0f, float y = 0.0f, float z = 0.0f);

    short sectionNumber = 0;
    std::vector<Props::Spawner> spawners;
    // NumSpawners as written; -1 writes the real count.
    int claimedCount = -1;
    void WriteChunk(ChunkWriter& writer) const;
};
