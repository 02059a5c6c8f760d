// Builds the region's scenery override table and scenery groups, with the
// game's own record definitions.
#pragma once

#include <string>
#include <vector>

#include "world/SceneryGroup.h"
#include "world/SceneryOverrides.h"

class ChunkWriter;

class SceneryWriter {
public:
    struct Group {
        std::string name;
        int number;                            // its entry in the enabled table
        std::vector<unsigned short> overrides;  // indexes into the override table
        bool barrier = false;
        bool startDisabled = false;
        bool driveThrough = false;
    };

    // One 0x00034108 chunk; the records must be sorted by their section's low byte.
    static void WriteOverrideInfos(ChunkWriter& writer, const std::vector<SceneryOverrideInfo>& infos);
    // One 0x00034109 chunk, the groups back to back.
    static void WriteGroups(ChunkWriter& writer, const std::vector<Group>& groups);
};
