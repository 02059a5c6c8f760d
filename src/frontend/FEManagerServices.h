// The front-end manager, package manager, localisation and user profiles as start-up and the frame loop use them.
#pragma once

#include "database/carstable/FEPlayerCarDB.h"
#include "database/GlobalProfile.h"
#include "database/PlayerSettings.h"
#include "database/UserProfile.h"
#include "frontend/FEPackageManager.h"
#include "frontend/FrontendServices.h"

// Interim: the localisation set-up does nothing until the language tables are built.
void InitLocalization();
// The language-table look-ups and the loading-screen package: FELocalization.h.
void LoadCurrentLanguage();
void LanguageChangerCallback(int step);
