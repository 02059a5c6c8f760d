// Scenery groups: named sets of scenery enabled or hidden per race, and the
// forced scenery detail level.
// Interim: no scenery groups are loaded, so none is found; the look-ups and
// enable requests the game flow makes enter the call log.
#pragma once

struct SceneryGroup {
    unsigned int NameHash;
    bool Enabled;
    signed char DriveThroughBarrierFlag = 0;  // its barriers stop players too
};

// The group with that name hash, or null.
SceneryGroup* FindSceneryGroup(unsigned int hash);
void EnableSceneryGroup(unsigned int hash, bool enable);
void DisableSceneryGroup(unsigned int hash);
void DisableAllSceneryGroups();

// -1 for none; 0 to 3 force a scenery detail level.
extern int ForceAllSceneryDetailLevels;

// Puts the scenery models back to their loaded state ("SceneryModel" sub-system).
// Interim: there are no scenery models yet; the call does nothing.
void ResetScenery();
