// Grid island writer: node records with their index lists after a 20-byte head.
#include "GridIslandWriter.h"

#include <cstring>

#include "TaggedGroupWriter.h"
#include "core/Korb.hpp"
#include "world/WCollisionPack.h"

// Nodes are numbered row by row over the full grid: row 2, column 3 of 10 columns is 23. The
// number is stored in 16 bits.
GridIslandWriter::Node& GridIslandWriter::AddNode(unsigned int row, unsigned int col, unsigned int fullCols)
{
    nodes.emplace_back();
    nodes.back().nodeInd = static_cast<unsigned short>(row * fullCols + col);
    // Taken at this moment, while WriteChunk uses the section current at its own call, so it
    // should be set before nodes are added.
    nodes.back().island = static_cast<unsigned short>(section);
    return nodes.back();
}

std::vector<unsigned char> GridIslandWriter::BuildNodes() const
{
    std::vector<unsigned char> out;
    for (const Node& n : nodes) {
        WGridNode head;
        // Clears padding bytes too, so equal nodes give equal output.
        std::memset(static_cast<void*>(&head), 0, sizeof(head));
        head.fNodeInd = n.nodeInd;
        head.fIsland = n.island;
        // Offsets count bytes from the start of the node's lists, 4 per index. Lists of 2, 0 and 3
        // indices start at 0, 8 and 8.
        unsigned int offset = 0;
        for (unsigned int t = 0; t < WGrid_kElemTypeCount; ++t) {
            // The count is stored in one byte, so a longer list would lose its upper bits.
            bAssertMsg(n.lists[t].size() <= 0xFF, "a node holds at most 255 indices of a type");
            head.fElemCounts[t] = static_cast<unsigned char>(n.lists[t].size());
            head.fElemOffsets[t] = static_cast<unsigned short>(offset);
            offset += 4 * static_cast<unsigned int>(n.lists[t].size());
        }
        const unsigned char* p = reinterpret_cast<const unsigned char*>(&head);
        out.insert(out.end(), p, p + sizeof(head));
        // The lists must follow in the order in which the offsets were added up.
        for (const auto& list : n.lists) {
            const unsigned char* q = reinterpret_cast<const unsigned char*>(list.data());
            out.insert(out.end(), q, q + 4 * list.size());
        }
    }
    return out;
}

void GridIslandWriter::WriteChunk(ChunkWriter& writer) const
{
    TaggedGroupWriter tree(0);
    const int arti = tree.AddGroup(TaggedGroupWriter::kRoot, kWCollisionTag_Arti);
    const std::vector<unsigned char> bytes = BuildNodes();
    // Nodes vary in length with their lists, so their number cannot be worked out from the byte
    // size and is passed along.
    tree.AddData(arti, kWGridTag_CGcn, bytes.data(), bytes.size(), static_cast<u32>(nodes.size()));
    TaggedGroupWriter::WriteCarpSection(writer, kWGridChunk_Island, section, tree.Build());
}
