// The loading-screen choice (interim; see FEScreens.h).
#include "frontend/FEScreens.h"

eGameTips FELoadingScreenSelector::WhatLoadingScreenShouldIUseToday(eLoadingScreenDirection) { return GAME_TIP_SIMPLE; }
