// The front-end manager, package manager, localisation and user profiles as start-up and the frame loop use them.
// Interim: profiles hold only the career settings start-up touches; the
// updates do nothing until the front end is built.
#pragma once

struct CareerSettings {
    void AwardStars(int stars, int cup, bool silent);
    int mUnlockedCup = 0;
    int mAwardCalls = 0;
};

struct UserProfile {
    CareerSettings mCareerSettings;
};

namespace FEManager {
void Init();
void Update();
void InitUserProfiles();
// Slots 0 to 5; null before InitUserProfiles.
UserProfile* GetProfile(int slot);
}  // namespace FEManager

namespace FEPackageManager { void Init(); }

void InitLocalization();
void LoadCurrentLanguage();
void LanguageChangerCallback(int step);
