// Builds emitter library chunks with the game's own records: a 16-byte
// header, then per library its 80-byte record and its 48-byte triggers.
#pragma once

#include <string>
#include <vector>

#include "render/particles/EmitterLibrary.h"

class ChunkWriter;

struct EmitterLibrarySource {
    EmitterLibrary library{};  // GroupKey, SectionNumber and LocalWorld; mNumTriggers from the triggers
    std::vector<WorldFXTrigger> triggers;
};

class EmitterLibraryWriter {
public:
    int version = 1;
    int section = 0;
    std::vector<EmitterLibrarySource> libraries;

    // A library of the emittergroup `group` placed at (x, y, z).
    EmitterLibrarySource& Add(const std::string& group, u16 section, float x, float y, float z);
    // A trigger sphere of the last library.
    WorldFXTrigger& AddTrigger(float x, float y, float z, float radius, u16 probability, float resetTime);
    // The chunk, its payload 16-byte aligned.
    void WriteChunk(ChunkWriter& writer) const;
};
