// Scenery groups: named sets of override records (barriers, selection sets)
// shown, hidden or mirrored together, and the enabled table the collision
// queries read. Groups stay in the chunk they came in.
#pragma once

#include "core/list/bList.hpp"

struct bChunk;

struct SceneryGroup : public bTNode<SceneryGroup> {
    unsigned int NameHash;  // bStringHash of the group's name
    short GroupNumber;      // index into SceneryGroupEnabledTable
    short NumObjects;
    signed char BarrierFlag;
    signed char StartDisabledFlag;
    signed char DriveThroughBarrierFlag;  // its barriers stop players too
    signed char Pad2;
    unsigned short OverrideInfoNumbers[1];  // NumObjects of them

    static constexpr int kHeaderSize = 20;
    // A record's length: the header and its numbers, rounded as the tools lay them out.
    static int GetRecordSize(int num_objects) { return (2 * num_objects + 25) & ~3; }

    // Shows the group's instances, mirrored or not; or hides them.
    void EnableRendering(bool mirrored);
    void DisableRendering();
    bool ContainsOverrideInfoNumber(int n) const;
};

constexpr int kMaxSceneryGroups = 4096;
// Per group number: bit 0 enabled, bit 1 enabled mirrored, bit 2 drive-through
// barrier. Group 0 (no group) is always 1.
extern unsigned char SceneryGroupEnabledTable[kMaxSceneryGroups];
extern bTBorrowedList<SceneryGroup> SceneryGroupList;

// The group chunk (0x00034109).
int LoaderSceneryGroup(bChunk* chunk);
int UnloaderSceneryGroup(bChunk* chunk);

// The group with that name hash, or null.
SceneryGroup* FindSceneryGroup(unsigned int name_hash);
// Nothing happens for a name no group has.
void EnableSceneryGroup(unsigned int name_hash, bool mirrored);
void DisableSceneryGroup(unsigned int name_hash);
void DisableAllSceneryGroups();

// -1 for none; 0 to 3 force a scenery detail level.
extern int ForceAllSceneryDetailLevels;
