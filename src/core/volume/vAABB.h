// Volume tree: a loaded, read-only hierarchy of axis-aligned boxes queried for the leaf under a point.
#pragma once

#include "core/CoreTypes.h"

// One node: a box given by its centre and half sizes, and up to ten children.
struct vAABB {
    enum { kMaxChildren = 10 };

    float PositionX;
    float PositionY;
    float PositionZ;
    s16 ParentIndex;
    s16 NumChildren;  // 0 (or less) marks a leaf
    float ExtentX;
    float ExtentY;
    float ExtentZ;
    s16 ChildrenIndicies[kMaxChildren];

    // Strictly inside: a point on a face is outside.
    bool Contains(float x, float y, float z) const;
};
static_assert(sizeof(vAABB) == 48);
static_assert(offsetof(vAABB, ParentIndex) == 12 && offsetof(vAABB, ExtentX) == 16 &&
              offsetof(vAABB, ChildrenIndicies) == 28);

// The tree header; in stored data the node array follows it directly and the
// owning loader points NodeArray there.
struct vAABBTree {
    vAABB* NodeArray;  // node 0 is the root
    s16 NumLeafNodes;
    s16 NumParentNodes;
    s16 TotalNodes;
    s16 Depth;
    s32 pad1;

    // Sets up the tree stored at `data` (`bytes` bytes: the header, then the
    // nodes) for an owning loader: points NodeArray after the header and
    // swaps data of the other byte order. The data come from a file, so the
    // node count must fit the bytes, and the child indices must name other
    // nodes in range and make a tree (each node the child of at most one
    // node, the root of none); otherwise it stops with a message naming
    // `name`.
    static vAABBTree* Load(void* data, int bytes, bool byteReversed, const char* name);
    // The same checks without stopping: false, with the reason in `why`, for
    // data that Load would stop on. Loaders that refuse damaged data ask first.
    static bool Check(const void* data, int bytes, bool byteReversed, const char* name, char* why, int why_size);
    // Reverses the byte order of the counts and of every node (data of the
    // other byte order); the node pointer and pad1 are left alone.
    void SwapEndian();
    // Whether every leaf names only items 0 to count - 1 (a leaf stores minus
    // its item count in place of its child count).
    bool LeavesNameItemsBelow(int count) const;
    // The first leaf, depth first in child order, that contains the point; null when none.
    const vAABB* QueryLeaf(float x, float y, float z) const;
    // The search below a node that has children.
    const vAABB* QueryLeafHelper(const vAABB* node, float x, float y, float z) const;

private:
    const vAABB* SearchChildren(const vAABB* node, float x, float y, float z, int depth) const;
};
static_assert(sizeof(vAABBTree) == 16);
static_assert(offsetof(vAABBTree, NumLeafNodes) == 4 && offsetof(vAABBTree, TotalNodes) == 8 &&
              offsetof(vAABBTree, pad1) == 12);
