// The loading-screen flags, the garage screen and the race HUD interface, as
// the game flow uses them.
// Interim: plain flags until the menu screens are built; the HUD is in FEngHud.h.
#pragma once

#include "core/math/bVector.h"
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
    // Where the garage shows the car. Interim: the garage keeps no car
    // position yet, so the car stands at the origin.
    bVector3 GetFECarPosition() const { return mCarPosition; }
    bVector3 mCarPosition = bVector3(0.0f, 0.0f, 0.0f);
};
