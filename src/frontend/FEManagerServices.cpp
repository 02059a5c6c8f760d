// The front-end manager's start-up and per-frame calls.
// Interim: see FEManagerServices.h.
#include "frontend/FEManagerServices.h"

namespace {
UserProfile sProfiles[7];  // six user profiles, then the global one
bool sProfilesReady = false;
}  // namespace

void CareerSettings::AwardStars(unsigned char stars, unsigned char cup, bool)
{
    ++mAwardCalls;
    mAwardedStars += stars;
    mLastAwardCup = cup;
}

CityCareerInformation* CareerSettings::GetCityInformation(int cup, int city)
{
    if (cup < 0 || cup >= kNumCups || city < 0 || city >= kNumCities) return nullptr;
    return &mCareerInformation[cup].cities[city];
}

// The one front-end manager: its players' controller ports and profiles are
// what the race's local players read.
void FEManager::Init()
{
    static FEManager manager;
    mInstance = &manager;
}
void FEManager::Update() {}
void FEManager::InitUserProfiles() { sProfilesReady = true; }
UserProfile* FEManager::GetProfile(int slot)
{
    return sProfilesReady && slot >= 0 && slot < 6 ? &sProfiles[slot] : nullptr;
}
UserProfile* FEManager::GetUserProfile(int index) { return GetProfile(index); }
UserProfile* FEManager::GetGlobalProfile() { return sProfilesReady ? &sProfiles[6] : nullptr; }
void FEPackageManager::Init() {}
void InitLocalization() {}
void LoadCurrentLanguage() {}
void LanguageChangerCallback(int) {}
