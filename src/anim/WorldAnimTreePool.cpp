// The pool of live world animations.
#include "anim/WorldAnim.h"

#include "core/memory/MemoryOperators.h"

// Owns the live trees in fixed slots: AllocateTree fills the first empty one, while DeAllocTree
// and Reset delete trees and empty their slots, which can leave gaps. mNumAnimTrees has to equal
// the number of filled slots, since loops use it to stop early.
WorldAnimTreePool g_WorldAnimTrees;

void WorldAnimTreePool::Reset()
{
    for (WorldAnim*& tree : mTrees) {
        delete tree;
        tree = nullptr;
    }
    mNumAnimTrees = 0;
}

int WorldAnimTreePool::FindFreeSlot() const
{
    if (mNumAnimTrees >= kMaxTrees) return -1;
    for (int i = 0; i < kMaxTrees; ++i)
        if (!mTrees[i]) return i;
    return -1;
}

WorldAnim* WorldAnimTreePool::AllocateTree(int numNodes)
{
    const int slot = FindFreeSlot();
    if (slot < 0) return nullptr;
    mTrees[slot] = new (kMemCategory_Anim, "WorldAnim", 0) WorldAnim(numNodes);
    ++mNumAnimTrees;
    return mTrees[slot];
}

void WorldAnimTreePool::DeAllocTree(unsigned int sectionNumber)
{
    // Taken before the loop because the count drops with each deletion. With 3 trees of one
    // section, testing against mNumAnimTrees would stop at 2 seen and 1 left.
    const int live = mNumAnimTrees;
    int seen = 0;
    for (int i = 0; i < kMaxTrees && seen < live; ++i) {
        WorldAnim* tree = mTrees[i];
        if (!tree) continue;
        ++seen;
        if (tree->mNumNodes < 1 || tree->mNodes[0].pAnimNnode->section_number != sectionNumber) continue;
        delete tree;
        mTrees[i] = nullptr;
        --mNumAnimTrees;
    }
}

void WorldAnimTreePool::UpdateAllTrees(float dt)
{
    int seen = 0;
    for (int i = 0; i < kMaxTrees && seen < mNumAnimTrees; ++i) {
        if (!mTrees[i]) continue;
        ++seen;
        mTrees[i]->Update(dt);
    }
}

WorldAnim* WorldAnimTreePool::FindAnimTree(unsigned int nameHash)
{
    for (WorldAnim* tree : mTrees)
        if (tree && tree->GetNameHash() == nameHash) return tree;
    return nullptr;
}
