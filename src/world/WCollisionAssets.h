// The collision assets: the collision packs of the loaded track sections and
// the registry of active world triggers.
// Interim: packs are only counted and triggers kept in a fixed table, until
// the collision world is built.
#pragma once

struct bChunk;
class WTrigger;

class WCollisionAssets {
public:
    static constexpr int kMaxTriggers = 256;
    static inline WCollisionAssets* sWCollisionAssets = nullptr;  // null when none

    // Takes in or releases the collision pack of a chunk 0x0003B801.
    void LoadCollisionPack(bChunk* chunk);
    void UnLoadCollisionPack(bChunk* chunk);
    // Registers or removes an active trigger (no duplicates; false when full or absent).
    bool AddTrigger(WTrigger* trigger);
    bool RemoveTrigger(WTrigger* trigger);
    bool HasTrigger(const WTrigger* trigger) const;

    int mNumPacks = 0;
    WTrigger* mTriggers[kMaxTriggers] = {};
    int mNumTriggers = 0;
};
