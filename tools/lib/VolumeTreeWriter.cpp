// Volume-tree writer: nodes in creation order, counts and depth worked out from the links.
#include "VolumeTreeWriter.h"

#include <cstring>

#include "ChunkWriter.h"
#include "core/Korb.hpp"
#include "core/math/bEndian.h"

// A parent must already be in the array, so a node's index is higher than its parent's. The parent
// walk in Build relies on this to reach the root.
int VolumeTreeWriter::AddNode(int parent, float x, float y, float z, float extentX, float extentY, float extentZ)
{
    bAssertMsg((parent < 0) == mNodes.empty(), "the root comes first and only once");
    vAABB n;
    std::memset(&n, 0, sizeof(n));
    n.PositionX = x;
    n.PositionY = y;
    n.PositionZ = z;
    n.ExtentX = extentX;
    n.ExtentY = extentY;
    n.ExtentZ = extentZ;
    // The root's -1 is what ends the parent walk in Build.
    n.ParentIndex = static_cast<s16>(parent < 0 ? -1 : parent);
    const int index = static_cast<int>(mNodes.size());
    // The highest index is 32766, so the total of at most 32767 nodes still fits the signed 16-bit
    // TotalNodes.
    bAssertMsg(index < 0x7FFF, "too many volume-tree nodes");
    if (parent >= 0) {
        // This reference is used up before push_back below, which may move the array and leave it
        // dangling.
        vAABB& p = mNodes[parent];
        // A negative count marks a leaf that already names items in these same slots, so it cannot
        // take children as well.
        bAssertMsg(p.NumChildren >= 0 && p.NumChildren < vAABB::kMaxChildren,
                   "a volume-tree node holds at most 10 children and no items");
        p.ChildrenIndicies[p.NumChildren++] = static_cast<s16>(index);
    }
    mNodes.push_back(n);
    return index;
}

void VolumeTreeWriter::SetLeafItems(int leaf, const std::vector<int>& items)
{
    vAABB& n = mNodes[leaf];
    bAssertMsg(n.NumChildren <= 0 && items.size() <= vAABB::kMaxChildren, "a leaf holds at most 10 items");
    // The size is unsigned, so it becomes an int before the minus: three items store -3. An empty
    // list stores 0, the same as a node with no children yet.
    n.NumChildren = static_cast<s16>(-static_cast<int>(items.size()));
    for (size_t i = 0; i < items.size(); ++i) n.ChildrenIndicies[i] = static_cast<s16>(items[i]);
}

// Reverses every stored field but the node pointer and the pad.
static void ReverseTree(vAABBTree& header, std::vector<vAABB>& nodes)
{
    for (s16* count : {&header.NumLeafNodes, &header.NumParentNodes, &header.TotalNodes, &header.Depth})
        bEndianSwap16(count);
    for (vAABB& n : nodes) {
        for (float* f : {&n.PositionX, &n.PositionY, &n.PositionZ, &n.ExtentX, &n.ExtentY, &n.ExtentZ})
            bEndianSwap32(f);
        bEndianSwap16(&n.ParentIndex);
        bEndianSwap16(&n.NumChildren);
        for (s16& c : n.ChildrenIndicies) bEndianSwap16(&c);
    }
}

std::vector<unsigned char> VolumeTreeWriter::Build(bool byteReversed) const
{
    vAABBTree header;
    std::memset(&header, 0, sizeof(header));
    int leaves = 0, depth = 0;
    // A root with two children, one of which has a child of its own, gives 2 leaves, 2 parents, 4
    // nodes and depth 3.
    for (const vAABB& n : mNodes) {
        // Zero counts as a leaf too, so a node without children or items is one.
        leaves += n.NumChildren <= 0;
        int d = 1;
        for (int p = n.ParentIndex; p >= 0; p = mNodes[p].ParentIndex) ++d;
        if (d > depth) depth = d;
    }
    header.NumLeafNodes = static_cast<s16>(leaves);
    header.NumParentNodes = static_cast<s16>(mNodes.size() - leaves);
    header.TotalNodes = static_cast<s16>(mNodes.size());
    header.Depth = static_cast<s16>(depth);
    std::vector<vAABB> nodes = mNodes;
    // Swapping comes after the counting, which needs readable links, and works on the copy, so
    // mNodes keeps its byte order and Build can be called again.
    if (byteReversed) ReverseTree(header, nodes);
    std::vector<unsigned char> bytes(sizeof(header) + nodes.size() * sizeof(vAABB));
    std::memcpy(bytes.data(), &header, sizeof(header));
    // With no nodes the buffer ends at the header, and indexing its end would be out of range.
    if (!nodes.empty()) std::memcpy(&bytes[sizeof(header)], nodes.data(), nodes.size() * sizeof(vAABB));
    return bytes;
}

void VolumeTreeWriter::WriteChunk(ChunkWriter& writer, unsigned int chunkId, bool byteReversed) const
{
    const std::vector<unsigned char> bytes = Build(byteReversed);
    writer.BeginChunk(chunkId);
    writer.AlignData(16);
    writer.AddData(bytes.data(), bytes.size());
    writer.EndChunk();
}
