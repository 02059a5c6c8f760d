// The front-end manager, package manager, localisation and user profiles as start-up and the frame loop use them.
#pragma once

#include "database/carstable/FEPlayerCarDB.h"
#include "database/GlobalProfile.h"
#include "database/PlayerSettings.h"
#include "database/UserProfile.h"
#include "frontend/FEPackageManager.h"
#include "frontend/FrontendServices.h"

// Localisation's start-up calls and the debug language cycling.
#include "frontend/localization/LanguageFiles.h"
