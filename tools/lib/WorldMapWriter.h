// Builds the world map chunk (0x0003B800): one tagged group tree whose
// "CDat" group holds the grid layout "CGrd" and the island records; other
// world data (the road network) may be added to the same tree.
#pragma once

#include <vector>

#include "world/WGrid.h"

class ChunkWriter;
class TaggedGroupWriter;

class WorldMapWriter {
public:
    WGridLayout layout{};              // minimum corner, cell edge, rows and columns
    std::vector<WGridIsland> islands;  // records 0, 1, ... in this order

    // A layout of rows x cols cells of `edge` metres from (x, z).
    void SetGrid(float x, float z, float edge, unsigned int rows, unsigned int cols);
    // Adds "CDat" under the group.
    void AddTo(TaggedGroupWriter& tree, int group) const;
    // The chunk of a whole map tree, at its 16-byte aligned payload.
    static void WriteChunk(ChunkWriter& writer, const std::vector<unsigned char>& image);
    // The chunk of a map with only the grid data.
    void WriteChunk(ChunkWriter& writer) const;
};
