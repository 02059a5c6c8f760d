// The front-end manager's start-up and per-frame calls.
// Interim: see FEManagerServices.h.
#include "frontend/FEManagerServices.h"

#include <cstdio>

#include "database/MemcardManager.h"

namespace {
// The global profile and the six user profiles, made on first use.
struct Profiles {
    GlobalProfile global;
    UserProfile users[UserProfile::kNumSlots] = {UserProfile(0), UserProfile(1), UserProfile(2),
                                                 UserProfile(3), UserProfile(4), UserProfile(5)};
};
Profiles* sProfiles = nullptr;
}  // namespace

// The one front-end manager: its players' controller ports and profiles are
// what the race's local players read.
void FEManager::Init()
{
    static FEManager manager;
    mInstance = &manager;
}
void FEManager::Update() {}
// Whether the profiles are in the profiles' list of text savables.
static bool ProfilesRegistered(const Profiles& profiles)
{
    const MemcardManager::SavableList<IMemcardSavable>& list = MemcardManager::GetSavables(SAVETYPE_PROFILES, 0);
    for (int i = 0; i < list.mCount; ++i) {
        if (list.mItems[i] == &profiles.global) return true;
    }
    return false;
}

// Every profile to its defaults; registered for saving unless they already
// are (they fill the profiles' list of text savables).
void FEManager::InitUserProfiles()
{
    static Profiles profiles;
    sProfiles = &profiles;
    const bool registering = !ProfilesRegistered(profiles);
    profiles.global.Default();
    if (registering) profiles.global.RegisterForSave("GlobalProfile", SAVETYPE_PROFILES, 0);
    for (int i = 0; i < UserProfile::kNumSlots; ++i) {
        UserProfile& user = profiles.users[i];
        user.Default();
        if (!registering) continue;
        char name[24];
        std::snprintf(name, sizeof name, "UserProfile%i", i);
        user.RegisterForSave(name, SAVETYPE_PROFILES, 0);
        std::snprintf(name, sizeof name, "Options%i", i);
        user.mOptionsSettings.RegisterForSave(name, SAVETYPE_PROFILES, 0);
        std::snprintf(name, sizeof name, "Career%i", i);
        user.mCareerSettings.RegisterForSave(name, SAVETYPE_PROFILES, 0);
    }
}
UserProfile* FEManager::GetProfile(int slot)
{
    return sProfiles != nullptr && slot >= 0 && slot < UserProfile::kNumSlots ? &sProfiles->users[slot] : nullptr;
}
UserProfile* FEManager::GetUserProfile(int index) { return GetProfile(index); }
GlobalProfile* FEManager::GetGlobalProfile() { return sProfiles != nullptr ? &sProfiles->global : nullptr; }
void FEPackageManager::Init() {}
void InitLocalization() {}
void LoadCurrentLanguage() {}
void LanguageChangerCallback(int) {}
