// The loading-screen flags, the garage screen and the race HUD interface, as
// the game flow uses them.
#pragma once

#include "core/math/bVector.h"
#include "menus/hud/FEngHud.h"
#include "menus/garage/FeGarageMain.h"
#include "menus/loading/LoadingScreenBase.h"

// Cleared when a loading screen is pushed, set once it has been seen.
inline bool bSawLoadingScreen = false;

