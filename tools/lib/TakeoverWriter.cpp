// World-takeover chunk writer.
#include "tools/lib/TakeoverWriter.h"

#include "tools/lib/ChunkWriter.h"

// Writes the records back to back, key then data, and follows them with trailingBytes bytes of
// 0xAB only when that count is nonzero.
void TakeoverWriter::WriteChunk(ChunkWriter& writer) const
{
    writer.BeginChunk(0x0003B780u);
    for (const Record& r : records) {
        writer.AddData(&r.key, sizeof(r.key));
        writer.AddData(&r.data, sizeof(r.data));
    }
    const std::vector<unsigned char> tail(trailingBytes, 0xAB);
    if (!tail.empty()) writer.AddData(tail.data(), tail.size());
    writer.EndChunk();
}
