// Scenery groups (interim; see SceneryGroup.h).
#include "world/SceneryGroup.h"

int ForceAllSceneryDetailLevels = -1;

SceneryGroup* FindSceneryGroup(unsigned int) { return nullptr; }

void EnableSceneryGroup(unsigned int hash, bool enable)
{
    if (SceneryGroup* group = FindSceneryGroup(hash)) group->Enabled = enable;
}

void DisableSceneryGroup(unsigned int hash) { EnableSceneryGroup(hash, false); }
void DisableAllSceneryGroups() {}
