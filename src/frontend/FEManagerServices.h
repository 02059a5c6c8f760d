// The front-end manager, package manager, localisation and user profiles as start-up and the frame loop use them.
// Interim: the updates do nothing until the front end is built.
#pragma once

#include "database/carstable/FEPlayerCarDB.h"
#include "database/GlobalProfile.h"
#include "database/PlayerSettings.h"
#include "database/UserProfile.h"

// FEManager's start-up and frame calls (Init, Update, InitUserProfiles,
// GetProfile) are declared with the class in FrontendServices.h.
#include "frontend/FrontendServices.h"

namespace FEPackageManager { void Init(); }

void InitLocalization();
// The language-table look-ups and the loading-screen package: FELocalization.h.
void LoadCurrentLanguage();
void LanguageChangerCallback(int step);
