// The visible-section manager: the visible groups of the track and which are enabled.
// Interim: no group descriptions are loaded; enabled group hashes are kept (256 slots).
#pragma once

struct VisibleGroupInfo {
    const char* Name;
    unsigned int NameHash;
};

class VisibleSectionManager {
public:
    static constexpr int kMaxEnabledGroups = 256;
    // The group whose name begins the given name, or null.
    VisibleGroupInfo* GetGroupInfo(const char* name);
    // Records the group as enabled (ignored when all slots are used).
    void EnableGroup(unsigned int hash);
    bool IsGroupEnabled(unsigned int hash) const;

    unsigned int mEnabledGroups[kMaxEnabledGroups] = {};
    int mNumEnabledGroups = 0;
};

extern VisibleSectionManager TheVisibleSectionManager;
