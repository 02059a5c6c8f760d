// Builds a grid island chunk (0x0003B802): the node records of one island in
// "CGcn" inside "Arti", each with its four index lists.
#pragma once

#include <vector>

#include "world/WGrid.h"

class ChunkWriter;

class GridIslandWriter {
public:
    struct Node {
        unsigned short nodeInd = 0;  // row x full column count + col
        unsigned short island = 0;
        // By element type: instance handles, trigger addresses, object handles, road segments.
        std::vector<unsigned int> lists[WGrid_kElemTypeCount];
    };

    int section = 0;  // the island's identifier
    std::vector<Node> nodes;

    // A node of the island at (row, col) of a grid `fullCols` wide.
    Node& AddNode(unsigned int row, unsigned int col, unsigned int fullCols);
    // The node records back to back.
    std::vector<unsigned char> BuildNodes() const;
    void WriteChunk(ChunkWriter& writer) const;
};
