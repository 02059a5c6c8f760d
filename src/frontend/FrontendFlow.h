// The loading-screen flags, the garage screen and the race HUD interface, as
// the game flow uses them.
// Interim: plain flags until the menu screens are built; the HUD is in FEngHud.h.
#pragma once

#include "core/math/bVector.h"
#include "menus/hud/FEngHud.h"
#include "menus/garage/FeGarageMain.h"

// Cleared when a loading screen is pushed, set once it has been seen.
inline bool bSawLoadingScreen = false;

class LoadingScreenBase {
public:
    static inline bool mAllowLoadingScreenToExit = true;
    static inline bool mDoneLoading = false;
};
