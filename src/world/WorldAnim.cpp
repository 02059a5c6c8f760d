// World animations (interim; see WorldAnim.h).
#include "world/WorldAnim.h"

// One global pool pairs name hashes with animations by index and searches them linearly.
WorldAnimTreePool g_WorldAnimTrees;

WorldAnim* WorldAnimTreePool::FindAnimTree(unsigned int upperCaseNameHash)
{
    for (int i = 0; i < mCount; ++i)
        if (mHashes[i] == upperCaseNameHash) return &mAnims[i];
    return nullptr;
}

WorldAnim* WorldAnimTreePool::AddAnimTree(unsigned int upperCaseNameHash)
{
    if (mCount == kMaxTrees) return nullptr;
    mHashes[mCount] = upperCaseNameHash;
    // Clear only resets mCount, so a reused slot still carries its old counters.
    mAnims[mCount] = WorldAnim();
    return &mAnims[mCount++];
}
