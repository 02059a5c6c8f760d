// Event trigger pack writer: header, tree and triggers, each at a 16-byte aligned address.
#include "EventTriggerPackWriter.h"

#include <cstring>

#include "ChunkWriter.h"

// Nests a header, an optional tree and the trigger array inside one outer chunk, so its BeginChunk
// stays open until the last EndChunk and the inner chunks are each closed before the next one
// starts.
void EventTriggerPackWriter::WriteContainer(ChunkWriter& writer) const
{
    writer.BeginChunk(kEventTriggerPackChunk);
    EventTriggerPack header;
    std::memset(&header, 0, sizeof(header));
    header.Version = version;
    header.ScenerySectionNumber = section;
    header.NumEventTriggers = static_cast<int>(triggers.size());
    writer.BeginChunk(kEventTriggerPackHeaderChunk);
    writer.AlignData(16);
    writer.AddData(&header, sizeof(header));
    writer.EndChunk();
    if (withTree) tree.WriteChunk(writer, kEventTriggerTreeChunk);
    writer.BeginChunk(kEventTriggersChunk);
    writer.AlignData(16);
    // With no triggers the chunk is still written, just without trigger data.
    if (!triggers.empty()) writer.AddData(triggers.data(), triggers.size() * sizeof(EventTrigger));
    writer.EndChunk();
    writer.EndChunk();
}
