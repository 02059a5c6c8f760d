// Builds a section's event trigger pack: the header, the trigger tree and the
// triggers, with the game's own record definitions.
#pragma once

#include <vector>

#include "VolumeTreeWriter.h"
#include "world/EventManager.h"

class ChunkWriter;

class EventTriggerPackWriter {
public:
    int section = 0;
    int version = EventTriggerPack::kVersion;
    std::vector<EventTrigger> triggers;
    VolumeTreeWriter tree;  // its leaves name trigger indices
    bool withTree = true;

    // The container with the header (count = the triggers), the tree and the triggers.
    void WriteContainer(ChunkWriter& writer) const;
};
