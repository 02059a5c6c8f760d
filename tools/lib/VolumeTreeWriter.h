// Builds volume-tree data: the tree header followed directly by its node array.
#pragma once

#include <vector>

#include "core/volume/vAABB.h"

class ChunkWriter;

class VolumeTreeWriter {
public:
    // A node with the given centre and half sizes, listed after the parent's
    // earlier children; parent -1 makes the root (node 0). Returns its index.
    int AddNode(int parent, float x, float y, float z, float extentX, float extentY, float extentZ);
    // The items a leaf names (at most ten, such as trigger indices): the leaf
    // stores minus their count in place of its child count.
    void SetLeafItems(int leaf, const std::vector<int>& items);

    // Header (NodeArray 0, counts filled in) then the nodes, in the platform's
    // byte order unless asked for the other one (as a tool of the other byte
    // order would write them).
    std::vector<unsigned char> Build(bool byteReversed = false) const;
    int NodeCount() const { return static_cast<int>(mNodes.size()); }
    // A data chunk with the header at the 16-byte aligned payload address.
    void WriteChunk(ChunkWriter& writer, unsigned int chunkId, bool byteReversed = false) const;

private:
    std::vector<vAABB> mNodes;
};
