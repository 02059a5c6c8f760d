// Scenery groups (interim; see SceneryGroup.h).
#include "world/SceneryGroup.h"

#include "core/CallLog.h"

int ForceAllSceneryDetailLevels = -1;

namespace {
// No scenery group chunks are loaded yet.
SceneryGroup* LoadedGroup(unsigned int) { return nullptr; }
}  // namespace

SceneryGroup* FindSceneryGroup(unsigned int hash)
{
    CallLog::Record("FindSceneryGroup(%08x)", hash);
    return LoadedGroup(hash);
}

void EnableSceneryGroup(unsigned int hash, bool enable)
{
    CallLog::Record("EnableSceneryGroup(%08x,%d)", hash, enable);
    if (SceneryGroup* group = LoadedGroup(hash)) group->Enabled = enable;
}

void DisableSceneryGroup(unsigned int hash)
{
    if (SceneryGroup* group = LoadedGroup(hash)) group->Enabled = false;
}

void DisableAllSceneryGroups() { CallLog::Record("DisableAllSceneryGroups"); }

void ResetScenery() {}
