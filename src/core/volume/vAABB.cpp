// Volume tree: containment, byte-order swap and the depth-first leaf query.
#include "core/volume/vAABB.h"

#include <cstdio>

#include "core/DataError.h"
#include "core/Korb.hpp"
#include "core/math/bEndian.h"

// Turns a block of stored bytes into a tree of boxes and finds the leaf box that holds a point.
// Check tests the block without changing it, swapping only copies of the 16-bit fields; Load runs
// Check first, then points NodeArray past the header and swaps the block in place. The queries and
// LeavesNameItemsBelow read NodeArray in native byte order, so they belong after Load. The nodes
// stay inside the caller's block, which must live as long as the tree.
static float vAbs(float v) { return v < 0.0f ? -v : v; }

// Centre 10 with extent 2 takes 11.9 and refuses 12. A zero extent on one axis makes the box hold
// nothing, and a NaN coordinate fails the comparison, so it counts as outside.
bool vAABB::Contains(float x, float y, float z) const
{
    return vAbs(x - PositionX) < ExtentX && vAbs(y - PositionY) < ExtentY && vAbs(z - PositionZ) < ExtentZ;
}

namespace {

s16 Stored16(s16 value, bool byteReversed)
{
    if (byteReversed) bEndianSwap16(&value);
    return value;
}

}  // namespace

bool vAABBTree::Check(const void* data, int bytes, bool byteReversed, const char* name, char* why, int why_size)
{
    // The size is tested before the header is read. The cast keeps the comparison signed, so a
    // negative byte count fails here too.
    if (bytes < static_cast<int>(sizeof(vAABBTree))) {
        std::snprintf(why, static_cast<size_t>(why_size), "Volume tree %s: %d bytes hold no header", name, bytes);
        return false;
    }
    const auto* tree = static_cast<const vAABBTree*>(data);
    const s16 total = Stored16(tree->TotalNodes, byteReversed);
    // Only whole nodes count: 200 bytes leave 184 after the 16-byte header, which is room for 3
    // nodes of 48.
    const int room = (bytes - static_cast<int>(sizeof(vAABBTree))) / static_cast<int>(sizeof(vAABB));
    if (total < 0 || total > room) {
        std::snprintf(why, static_cast<size_t>(why_size), "Volume tree %s: %d nodes in room for %d", name, total,
                      room);
        return false;
    }
    // Each node but the root may be named as a child once, so the walk from
    // the root meets every node at most once.
    const auto* nodes = reinterpret_cast<const vAABB*>(tree + 1);
    u8 seen[32768 / 8] = {};  // a bit for every node a 16-bit count can have
    for (int i = 0; i < total; ++i) {
        // A leaf stores 0 or a negative count, so it passes and its slots are not read as
        // children. Its item numbers are a matter for LeavesNameItemsBelow.
        const int num_children = Stored16(nodes[i].NumChildren, byteReversed);
        if (num_children > vAABB::kMaxChildren) {
            std::snprintf(why, static_cast<size_t>(why_size), "Volume tree %s: node %d claims %d children", name, i,
                          num_children);
            return false;
        }
        for (int c = 0; c < num_children; ++c) {
            const int child = Stored16(nodes[i].ChildrenIndicies[c], byteReversed);
            // Child 0 is refused because the root has no parent. Child 11 is tracked in byte 1,
            // bit 3 of the table.
            if (!(child > 0 && child < total && !(seen[child >> 3] & (1u << (child & 7))))) {
                std::snprintf(why, static_cast<size_t>(why_size),
                              "Volume tree %s: node %d names child %d of %d nodes twice or out of range", name, i,
                              child, total);
                return false;
            }
            seen[child >> 3] |= static_cast<u8>(1u << (child & 7));
        }
    }
    return true;
}

vAABBTree* vAABBTree::Load(void* data, int bytes, bool byteReversed, const char* name)
{
    char why[160];
    if (!Check(data, bytes, byteReversed, name, why, sizeof(why))) bDataError(nullptr, nullptr, "%s", why);
    vAABBTree* tree = static_cast<vAABBTree*>(data);
    // Must come before SwapEndian, which walks the nodes through this pointer.
    tree->NodeArray = reinterpret_cast<vAABB*>(tree + 1);
    if (byteReversed) tree->SwapEndian();
    return tree;
}

void vAABBTree::SwapEndian()
{
    bEndianSwap16(&NumLeafNodes);
    bEndianSwap16(&NumParentNodes);
    // The loop below is bounded by this count, so it has to be swapped first: a stored 3 reads as
    // 768 until then. For the same reason a second call on a swapped tree would run with a wrong
    // bound.
    bEndianSwap16(&TotalNodes);
    bEndianSwap16(&Depth);
    for (int i = 0; i < TotalNodes; ++i) {
        vAABB& n = NodeArray[i];
        bEndianSwap32(&n.PositionX);
        bEndianSwap32(&n.PositionY);
        bEndianSwap32(&n.PositionZ);
        bEndianSwap16(&n.ParentIndex);
        bEndianSwap16(&n.NumChildren);
        bEndianSwap32(&n.ExtentX);
        bEndianSwap32(&n.ExtentY);
        bEndianSwap32(&n.ExtentZ);
        // All ten slots are swapped whatever the child count, which also covers the item numbers
        // of leaves.
        for (s16& c : n.ChildrenIndicies) bEndianSwap16(&c);
    }
}

const vAABB* vAABBTree::QueryLeaf(float x, float y, float z) const
{
    if (NodeArray == nullptr || TotalNodes <= 0) return nullptr;
    const vAABB* root = &NodeArray[0];
    if (!root->Contains(x, y, z)) return nullptr;
    if (root->NumChildren <= 0) return root;
    return QueryLeafHelper(root, x, y, z);
}

const vAABB* vAABBTree::QueryLeafHelper(const vAABB* node, float x, float y, float z) const
{
    return SearchChildren(node, x, y, z, 0);
}

// A path from the root can visit each node at most once, so a search deeper
// than the node count has met a loop in the child indices.
const vAABB* vAABBTree::SearchChildren(const vAABB* node, float x, float y, float z, int depth) const
{
    if (node->NumChildren <= 0) bBreak();
    bAssertMsg(node->NumChildren <= vAABB::kMaxChildren, "Volume tree: a node claims %d children",
               node->NumChildren);
    bAssertMsg(depth < TotalNodes, "Volume tree: the child indices loop");
    for (int i = 0; i < node->NumChildren; ++i) {
        const int index = node->ChildrenIndicies[i];
        bAssertMsg(index >= 0 && index < TotalNodes, "Volume tree: child index %d of %d nodes", index, TotalNodes);
        const vAABB* child = &NodeArray[index];
        // Sibling boxes may overlap, so a containing child whose subtree yields no leaf does not
        // end the search; the next sibling is tried.
        if (!child->Contains(x, y, z)) continue;
        if (child->NumChildren <= 0) return child;
        if (const vAABB* leaf = SearchChildren(child, x, y, z, depth + 1)) return leaf;
    }
    return nullptr;
}

bool vAABBTree::LeavesNameItemsBelow(int count) const
{
    for (int i = 0; i < TotalNodes; ++i) {
        const vAABB& node = NodeArray[i];
        if (node.NumChildren > 0) continue;
        // Tested before the slots are read, as a larger item count would run past the ten-entry
        // array. A leaf with -3 names its items in the first three slots.
        if (-node.NumChildren > vAABB::kMaxChildren) return false;
        for (int t = 0; t < -node.NumChildren; ++t)
            if (node.ChildrenIndicies[t] < 0 || node.ChildrenIndicies[t] >= count) return false;
    }
    return true;
}
