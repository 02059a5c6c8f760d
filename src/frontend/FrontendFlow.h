// The loading-screen flags, the garage screen and the race HUD interface, as
// the game flow uses them.
// Interim: plain flags until the menu screens are built; the HUD is in FEngHud.h.
#pragma once

#include "frontend/FEngHud.h"

class LoadingScreenBase {
public:
    static inline bool mAllowLoadingScreenToExit = true;
    static inline bool mDoneLoading = false;
};

// The garage screen; null when not showing.
class FeGarageMain {
public:
    static inline FeGarageMain* spInstance = nullptr;
    int mCarState = 0;  // 0 while its car is not ready
};
