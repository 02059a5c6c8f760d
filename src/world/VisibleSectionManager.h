// The visible-section manager: the visible groups of the track and which are enabled.
// Interim: no sections are loaded; the visible-group descriptions are the
// fixed table and the enabled group hashes are kept (256 slots). Enabling a
// group enters the call log.
#pragma once

struct VisibleGroupInfo {
    const char* SelectionSetName;
    bool UsedForTopology;
};

class VisibleSectionManager {
public:
    static constexpr int kMaxEnabledGroups = 256;
    // The first description whose name begins the given name (any case), or null.
    VisibleGroupInfo* GetGroupInfo(const char* name);
    // Stores the hash in the first free slot (nothing when all slots are used).
    void EnableGroup(unsigned int hash);
    bool IsGroupEnabled(unsigned int hash) const;

    unsigned int EnabledGroups[kMaxEnabledGroups] = {};  // name hashes, 0 = free
};

extern VisibleSectionManager TheVisibleSectionManager;
