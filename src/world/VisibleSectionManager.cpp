// The visible-section manager (interim; see VisibleSectionManager.h).
#include "world/VisibleSectionManager.h"

#include "core/CallLog.h"
#include "core/Korb.hpp"

VisibleSectionManager TheVisibleSectionManager;

namespace {
VisibleGroupInfo sGroupInfos[] = {
    {"BARRIER_", true}, {"BARRIERS_", true}, {"PLAYER_BARRIERS_", true}, {"SCENERY_GROUP_", true}, {"FREE_ROAM", false},
};
}  // namespace

VisibleGroupInfo* VisibleSectionManager::GetGroupInfo(const char* name)
{
    if (name == nullptr) return nullptr;
    for (VisibleGroupInfo& info : sGroupInfos) {
        if (bStrNICmp(info.SelectionSetName, name, bStrLen(info.SelectionSetName)) == 0) return &info;
    }
    return nullptr;
}

bool VisibleSectionManager::IsGroupEnabled(unsigned int hash) const
{
    for (unsigned int enabled : EnabledGroups) {
        if (enabled != 0 && enabled == hash) return true;
    }
    return false;
}

void VisibleSectionManager::EnableGroup(unsigned int hash)
{
    CallLog::Record("VisibleSectionManager::EnableGroup(%08x)", hash);
    for (unsigned int& slot : EnabledGroups) {
        if (slot == 0) {
            slot = hash;
            return;
        }
    }
}
