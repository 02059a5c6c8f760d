// Sun writer: the records at the chunk's 16-byte aligned payload address.
#include "SunWriter.h"

#include <cstring>

#include "ChunkWriter.h"
#include "core/hash/bStringHash.h"

SunChunkInfo SunWriter::MakeSun(const char* name, float x, float y, float z)
{
    SunChunkInfo sun;
    // Zeroes the whole record, padding included, so the bytes written are repeatable and the
    // shortened name copy below keeps a terminating zero.
    std::memset(&sun, 0, sizeof(sun));
    sun.Version = SunChunkInfo::kVersion;
    sun.NameHash = bStringHash(name);
    std::strncpy(sun.Name, name, sizeof(sun.Name) - 1);
    sun.PositionX = x;
    sun.PositionY = y;
    sun.PositionZ = z;
    return sun;
}

void SunWriter::WriteChunk(ChunkWriter& writer) const
{
    writer.BeginChunk(kSunChunk);
    writer.AlignData(16);
    // Without suns the chunk is still written, holding no records.
    if (!suns.empty()) writer.AddData(suns.data(), suns.size() * sizeof(SunChunkInfo));
    writer.EndChunk();
}
