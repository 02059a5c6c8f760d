// World animations: animated scenery that gameplay triggers start, found by
// the upper-case hash of their name in the world's pool of animation trees.
// Interim: a small pool of named animations that count their plays and
// rewinds, until world animation is built.
#pragma once

class WorldAnim {
public:
    void Play() { ++mPlays; }
    // Back to the first frame, ready for the next trigger.
    void JumpToBeginForTrigger() { ++mRewinds; }
    int mPlays = 0;
    int mRewinds = 0;
};

class WorldAnimTreePool {
public:
    static constexpr int kMaxTrees = 16;
    // The animation of that name hash, or null.
    WorldAnim* FindAnimTree(unsigned int upperCaseNameHash);
    // Interim: adds an animation under that hash; null when the pool is full.
    WorldAnim* AddAnimTree(unsigned int upperCaseNameHash);
    void Clear() { mCount = 0; }

private:
    unsigned int mHashes[kMaxTrees] = {};
    WorldAnim mAnims[kMaxTrees];
    int mCount = 0;
};

extern WorldAnimTreePool g_WorldAnimTrees;
