// Writes the world-animation chunks of a track section's stream: the
// section header, then each tree's count, node records (each keyed node
// followed by its key frames) and end, from the game's own records.
#pragma once

#include <string>
#include <vector>

#include "anim/WorldAnimRecords.h"
#include "lib/SolidWriter.h"

class ChunkWriter;

class WorldAnimWriter {
public:
    struct Node {
        WorldAnimRTNode record;
        std::vector<bMatrix4> keys;  // written when the node has its own keys
    };
    struct Tree {
        std::vector<Node> nodes;
    };

    // A node record at a matrix, with the model hashes, flags and no keys.
    static WorldAnimRTNode MakeNode(const bMatrix4& matrix, unsigned int meshNameHash, unsigned int modelHash,
                                    unsigned int sectionNumber, unsigned int parentAndDelays = kWorldAnimNoParent);

    // Appends a section's header and trees to the open stream.
    static void AddSection(ChunkWriter& writer, unsigned int sectionNumber, const std::vector<Tree>& trees);

    // The demo track's animated scenery for its section: one tree, a post
    // with a sign board spinning at speed 40 (20 degrees a second) about the vertical
    // and an arm swinging 30 degrees either side.
    static std::vector<Tree> DemoTrees(unsigned int sectionNumber, const bVector3& position);
    // The demo sign's meshes, boxes named as its nodes' models, drawn with `texture`.
    static std::vector<SolidSource> DemoSignSolids(const std::string& texture);
};
