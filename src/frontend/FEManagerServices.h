// The front-end manager, package manager, localisation and user profiles as start-up and the frame loop use them.
// Interim: profiles hold only the career settings start-up touches and the
// profile name; the updates do nothing until the front end is built.
#pragma once

#include "database/FEPlayerCarDB.h"
#include "database/PlayerSettings.h"

struct CareerSettings {
    void AwardStars(unsigned char stars, unsigned char cup, bool silent);
    void IncrementCash(int amount) { mCash += amount; }
    int mUnlockedCup = 0;
    int mCash = 0;
    int mAwardCalls = 0;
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
