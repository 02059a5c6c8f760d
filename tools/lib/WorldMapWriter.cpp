// World map writer: the grid layout and island records in "CDat".
#include "WorldMapWriter.h"

#include "ChunkWriter.h"
#include "TaggedGroupWriter.h"

void WorldMapWriter::SetGrid(float x, float z, float edge, unsigned int rows, unsigned int cols)
{
    // Starting from an empty layout clears whatever an earlier call or the caller had set. The
    // corner's height stays 0, as the grid lies in x and z.
    layout = WGridLayout{};
    layout.fMin = {x, 0.0f, z, 0.0f};
    layout.fEdgeSize = edge;
    layout.fNumRows = rows;
    layout.fNumCols = cols;
}

void WorldMapWriter::AddTo(TaggedGroupWriter& tree, int group) const
{
    const int cdat = tree.AddGroup(group, kWGridTag_CDat);
    tree.AddData(cdat, kWGridTag_CGrd, &layout, sizeof(layout), 1);
    // Each record's position goes into its tag: island 2 is written under kWGridTag_Island | 2, so
    // reordering the vector renumbers the islands.
    for (size_t i = 0; i < islands.size(); ++i)
        tree.AddData(cdat, kWGridTag_Island | static_cast<u32>(i), &islands[i], sizeof(WGridIsland), 1, true);
}

void WorldMapWriter::WriteChunk(ChunkWriter& writer, const std::vector<unsigned char>& image)
{
    writer.BeginChunk(kWGridChunk_Map);
    writer.AlignData(16);
    writer.AddData(image.data(), image.size());
    writer.EndChunk();
}

void WorldMapWriter::WriteChunk(ChunkWriter& writer) const
{
    TaggedGroupWriter tree(0);
    // The groups must be in the tree before Build turns it into the image.
    AddTo(tree, TaggedGroupWriter::kRoot);
    WriteChunk(writer, tree.Build());
}
