// The front-end manager, package manager, localisation and user profiles as start-up and the frame loop use them.
// Interim: profiles hold only the career settings start-up and the developer
// commands touch and the profile name; the updates do nothing until the front
// end is built.
#pragma once

#include "database/FEPlayerCarDB.h"
#include "database/PlayerSettings.h"
#include "frontend/CareerInterim.h"

struct CareerSettings {
    static constexpr int kNumCups = 3;
    static constexpr int kNumCities = 5;
    static constexpr int kStarsPerRank = 50;
    // Interim: adds the stars and keeps the cup asked for; what the stars unlock is not worked out.
    void AwardStars(unsigned char stars, unsigned char cup, bool silent);
    void IncrementCash(int amount) { mCash += amount; }
    // Null for a cup or city out of range.
    CityCareerInformation* GetCityInformation(int cup, int city);
    unsigned int GetCurrentRanking() const { return mAwardedStars / kStarsPerRank; }
    int mUnlockedCup = 0;
    int mCash = 0;
    int mAwardCalls = 0;
    int mLastAwardCup = -1;
    unsigned int mAwardedStars = 0;
    bool mCupNewlyUnlocked = false;
    unsigned char mLastReportedRanking = 0;  // the ranking last shown to the player
    CupCareerInformation mCareerInformation[kNumCups];
    UnlockSystem mUnlockedAssets;
};

struct UserProfile {
    CareerSettings mCareerSettings;
    PlayerSettings mOptionsSettings;
    FEPlayerCarDB mCarStable;  // read on the global profile
    char mProfileName[32] = {};  // the name the player gave the profile
    FEPlayerCarDB* GetCarStable() { return &mCarStable; }
};

// FEManager's start-up and frame calls (Init, Update, InitUserProfiles,
// GetProfile) are declared with the class in FrontendServices.h.
#include "frontend/FrontendServices.h"

namespace FEPackageManager { void Init(); }

void InitLocalization();
// The language-table look-ups and the loading-screen package: FELocalization.h.
void LoadCurrentLanguage();
void LanguageChangerCallback(int step);
