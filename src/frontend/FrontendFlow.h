// The loading-screen flags, the garage screen and the race HUD interface, as
// the game flow uses them.
// Interim: plain flags and a HUD interface that counts its enables, until the
// menu screens and HUD are built.
#pragma once

#include "core/utl/UListable.h"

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

// A player's HUD; every live one is listed.
class IHud : public UTL::Collections::Listable<IHud, 4> {
public:
    virtual ~IHud() = default;
    virtual void JoyEnable() = 0;
};

namespace FEngHud {
// Deletes the ready and countdown elements of every player's HUD.
void ClearHudElements();
}
