// The visible-section manager (interim; see VisibleSectionManager.h).
#include "world/VisibleSectionManager.h"

VisibleSectionManager TheVisibleSectionManager;

VisibleGroupInfo* VisibleSectionManager::GetGroupInfo(const char*) { return nullptr; }

bool VisibleSectionManager::IsGroupEnabled(unsigned int hash) const
{
    for (int i = 0; i < mNumEnabledGroups; ++i) {
        if (mEnabledGroups[i] == hash) return true;
    }
    return false;
}

void VisibleSectionManager::EnableGroup(unsigned int hash)
{
    if (IsGroupEnabled(hash) || mNumEnabledGroups == kMaxEnabledGroups) return;
    mEnabledGroups[mNumEnabledGroups++] = hash;
}
