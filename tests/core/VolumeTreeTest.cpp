// Volume tree: strict containment, depth-first leaf queries, the byte-order swap and bad child indices.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "lib/ChunkWriter.h"
#include "lib/VolumeTreeWriter.h"
#include "core/Korb.hpp"
#include "core/chunk/bChunk.h"
#include "support/ThrowingAsserts.h"

namespace {

// The tree as an owning loader sets it up: header at the aligned payload,
// NodeArray just after it.
struct LoadedTree {
    alignas(16) unsigned char bytes[2048];
    vAABBTree* tree;
    explicit LoadedTree(const VolumeTreeWriter& w, bool byteReversed = false)
    {
        ChunkWriter cw;
        w.WriteChunk(cw, 0x0003B100u, byteReversed);
        const std::vector<unsigned char>& stream = cw.GetBuffer();
        EXPECT_LE(stream.size(), sizeof(bytes));
        std::memcpy(bytes, stream.data(), stream.size());
        tree = reinterpret_cast<vAABBTree*>(reinterpret_cast<bChunk*>(bytes)->GetAlignedData(16));
        tree->NodeArray = reinterpret_cast<vAABB*>(tree + 1);
    }
    int IndexOf(const vAABB* n) const { return n ? static_cast<int>(n - tree->NodeArray) : -1; }
};

// Root [-10, 10]^3 with children:
//   1: parent over x in [-10, 0) with one leaf 3 at x in [-10, -5)
//   2: leaf over x in [-4, 4)          (overlaps 1 for x in (-4, 0))
VolumeTreeWriter Sample()
{
    VolumeTreeWriter w;
    w.AddNode(-1, 0, 0, 0, 10, 10, 10);
    w.AddNode(0, -5, 0, 0, 5, 10, 10);
    w.AddNode(0, 0, 0, 0, 4, 10, 10);
    w.AddNode(1, -7.5f, 0, 0, 2.5f, 10, 10);
    return w;
}

TEST(VolumeTree, LeafQueries)
{
    LoadedTree t(Sample());
    EXPECT_EQ(t.tree->TotalNodes, 4);
    EXPECT_EQ(t.tree->NumLeafNodes, 2);
    EXPECT_EQ(t.tree->NumParentNodes, 2);
    EXPECT_EQ(t.tree->Depth, 3);
    struct Case { float x, y; int leaf; };
    for (const Case& c : {
             Case{-8, 0, 3},    // through parent 1 to its leaf
             Case{-2, 0, 2},    // parent 1 contains it, its leaf does not: on to sibling 2
             Case{3, 0, 2},     // only leaf 2
             Case{8, 0, -1},    // inside the root, in no child
             Case{10, 0, -1},   // on the root's face
             Case{0, -10, -1},  // on the root's face
             Case{-5, 0, -1},   // on leaf 3's face and outside leaf 2
             Case{20, 0, -1},
         }) {
        EXPECT_EQ(t.IndexOf(t.tree->QueryLeaf(c.x, c.y, 0)), c.leaf) << c.x << "," << c.y;
    }
}

TEST(VolumeTree, OverlappingSiblingsFirstListedWins)
{
    VolumeTreeWriter w;
    w.AddNode(-1, 0, 0, 0, 10, 10, 10);
    w.AddNode(0, 1, 0, 0, 5, 5, 5);
    w.AddNode(0, -1, 0, 0, 5, 5, 5);
    LoadedTree t(w);
    EXPECT_EQ(t.IndexOf(t.tree->QueryLeaf(0, 0, 0)), 1);
    EXPECT_EQ(t.IndexOf(t.tree->QueryLeaf(-5, 0, 0)), 2);
}

TEST(VolumeTree, ChildlessRootAndMissingNodes)
{
    VolumeTreeWriter w;
    w.AddNode(-1, 1, 2, 3, 1, 1, 1);
    LoadedTree t(w);
    EXPECT_EQ(t.IndexOf(t.tree->QueryLeaf(1.5f, 2, 3)), 0);
    EXPECT_EQ(t.tree->QueryLeaf(2, 2, 3), nullptr);
    t.tree->NodeArray = nullptr;
    EXPECT_EQ(t.tree->QueryLeaf(1, 2, 3), nullptr);
}

TEST(VolumeTree, SwapEndianBringsOtherOrderDataBack)
{
    LoadedTree native(Sample()), foreign(Sample(), true);
    EXPECT_EQ(static_cast<u16>(foreign.tree->TotalNodes), 0x0400u);
    foreign.tree->SwapEndian();  // the count is read after its own swap
    // Everything after the node pointer (which each load sets) is alike.
    EXPECT_EQ(std::memcmp(reinterpret_cast<char*>(native.tree) + 4, reinterpret_cast<char*>(foreign.tree) + 4,
                          sizeof(vAABBTree) - 4 + 4 * sizeof(vAABB)),
              0);
    EXPECT_EQ(foreign.IndexOf(foreign.tree->QueryLeaf(-8, 0, 0)), 3);
}

// Stored data as a loader reads it from a file: header then nodes.
struct StoredTree {
    alignas(16) unsigned char bytes[1024];
    int size;
    explicit StoredTree(const VolumeTreeWriter& w, bool byteReversed = false)
    {
        const std::vector<unsigned char> image = w.Build(byteReversed);
        size = static_cast<int>(image.size());
        std::memcpy(bytes, image.data(), image.size());
    }
    vAABBTree* Header() { return reinterpret_cast<vAABBTree*>(bytes); }
    vAABB* Node(int i) { return reinterpret_cast<vAABB*>(bytes + sizeof(vAABBTree)) + i; }
};

TEST(VolumeTree, LoadSetsUpEitherByteOrder)
{
    for (bool reversed : {false, true}) {
        StoredTree s(Sample(), reversed);
        vAABBTree* tree = vAABBTree::Load(s.bytes, s.size, reversed, "LIGHTS.BIN");
        EXPECT_EQ(tree->NodeArray, s.Node(0));
        EXPECT_EQ(tree->TotalNodes, 4);
        EXPECT_EQ(tree->QueryLeaf(-8, 0, 0), s.Node(3));
    }
}

// Damage a file can carry: counts past the data, truncation, child indices
// out of range or naming a node twice (a loop, or a node shared by two
// parents, which would make the search revisit whole subtrees).
TEST(VolumeTree, LoadRefusesDamagedTreesNamingTheFile)
{
    struct Case {
        const char* what;
        void (*damage)(StoredTree&);
        const char* message;
    };
    const Case cases[] = {
        {"huge count", [](StoredTree& s) { s.Header()->TotalNodes = 0x7FFF; }, "32767 nodes in room for 4"},
        {"negative count", [](StoredTree& s) { s.Header()->TotalNodes = -1; }, "-1 nodes"},
        {"truncated", [](StoredTree& s) { s.size -= 1; }, "4 nodes in room for 3"},
        {"no header", [](StoredTree& s) { s.size = 15; }, "15 bytes hold no header"},
        {"too many children", [](StoredTree& s) { s.Node(0)->NumChildren = 11; }, "claims 11 children"},
        {"child out of range", [](StoredTree& s) { s.Node(1)->ChildrenIndicies[0] = 4; }, "child 4 of 4"},
        {"negative child", [](StoredTree& s) { s.Node(1)->ChildrenIndicies[0] = -2; }, "child -2"},
        {"root as child", [](StoredTree& s) { s.Node(1)->ChildrenIndicies[0] = 0; }, "child 0"},
        {"loop", [](StoredTree& s) { s.Node(3)->NumChildren = 1, s.Node(3)->ChildrenIndicies[0] = 1; }, "child 1"},
        {"shared child", [](StoredTree& s) { s.Node(0)->ChildrenIndicies[1] = 1; }, "child 1"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        StoredTree s(Sample());
        c.damage(s);
        ThrowingAsserts guard;
        try {
            vAABBTree::Load(s.bytes, s.size, false, "LIGHTS.BIN");
            ADD_FAILURE() << "loaded";
        } catch (const AssertionThrown& e) {
            EXPECT_NE(std::string(e.what()).find("Volume tree LIGHTS.BIN"), std::string::npos) << e.what();
            EXPECT_NE(std::string(e.what()).find(c.message), std::string::npos) << e.what();
        }
    }
}

void PrintFailure(const char* text) { std::fputs(text, stderr); }

TEST(VolumeTreeDeathTest, BadChildIndicesHalt)
{
    bAssertFailFunction = PrintFailure;
    {
        LoadedTree t(Sample());
        t.tree->NodeArray[0].ChildrenIndicies[1] = 4;
        EXPECT_DEATH(t.tree->QueryLeaf(3, 0, 0), "child index 4 of 4 nodes");
    }
    {
        LoadedTree t(Sample());
        t.tree->NodeArray[3].NumChildren = 1;
        t.tree->NodeArray[3].ChildrenIndicies[0] = 1;  // 3 -> 1 -> 3 ...
        EXPECT_DEATH(t.tree->QueryLeaf(-8, 0, 0), "child indices loop");
    }
    {
        LoadedTree t(Sample());
        EXPECT_DEATH(t.tree->QueryLeafHelper(&t.tree->NodeArray[2], 0, 0, 0), "");
    }
    bAssertFailFunction = nullptr;
}

}  // namespace
