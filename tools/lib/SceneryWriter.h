// Builds the region's scenery override table, scenery groups, model
// hierarchies and scenery sections, with the game's own record definitions.
#pragma once

#include <array>
#include <string>
#include <vector>

#include "world/ModelHeirarchy.h"
#include "world/SceneryGroup.h"
#include "world/SceneryOverrides.h"
#include "world/ScenerySection.h"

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

    // One section: its tables as the loader reads them (run-time fields are
    // written zero); empty tables are left out.
    struct Section {
        int number;
        std::vector<SceneryInfo> infos = {};
        std::vector<SceneryInstance> instances = {};
        std::vector<SceneryTreeNode> tree = {};
        std::vector<SectionBB> boxes = {};
        std::vector<SceneryOverrideAssignment> assignments = {};
        std::vector<tPrecullerInfo> precullers = {};
        std::vector<unsigned int> lightMaps = {};  // one light-map name hash per instance
    };
    struct Heirarchy {
        unsigned int name;
        std::vector<ModelHeirarchy::Node> nodes;
    };

    // A scenery type with a model name hash per detail level.
    static SceneryInfo MakeInfo(const char* name, const std::array<unsigned int, 4>& models, float radius);
    // An instance of a scenery type at a position, unrotated.
    static SceneryInstance MakeInstance(int type, float x, float y, float z, unsigned int flags = 0);

    // One 0x80034100 container.
    static void WriteSection(ChunkWriter& writer, const Section& section);
    // One 0x8003410B container, a 0x0003410C chunk per hierarchy.
    static void WriteHeirarchies(ChunkWriter& writer, const std::vector<Heirarchy>& heirarchies);
    // One 0x00034108 chunk; the records must be sorted by their section's low byte.
    static void WriteOverrideInfos(ChunkWriter& writer, const std::vector<SceneryOverrideInfo>& infos);
    // One 0x00034109 chunk, the groups back to back.
    static void WriteGroups(ChunkWriter& writer, const std::vector<Group>& groups);
};
