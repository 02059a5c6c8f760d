// The remote-strap notice of "FeStrapScreen_Rev.fng" at start-up, in the
// console's region and language: dismissed with accept after a short
// minimum, gone by itself after 15 s, followed by the game logo.
#pragma once

#include "core/Timer.h"
#include "menus/MenuScreen.h"

class FEWiiStrapScreen : public MenuScreen {
public:
    explicit FEWiiStrapScreen(ScreenConstructorData* data);
    ~FEWiiStrapScreen() override;
    void NotificationMessage(unsigned long Message, FEObject* pObject, unsigned long Param1, unsigned long Param2) override;

    void StartLoadingStrapTexture();
    void OnDoneLoadingStrapTexture();
    static void DoneLoadingLogoTexture(void*);
    // Takes the notice down and shows the logo; once per run.
    void Dismiss();

    Timer mDismissTimer;
    Timer mTotalScreenTimer;
    bool mAllowDismiss = false;
    unsigned int mWiiStrapObjectHash = 0;

    static inline unsigned int sStrapTextureNameHash = 0;
    static inline unsigned int sLogoHash = 0;
    static inline bool DoneShowingWiiStrapScreen = false;
    static inline bool sDoneLoadingLogo = false;

private:
    // A timer that has fired stays quiet until it is set again.
    bool mDismissTimerRunning = true;
    bool mTotalTimerRunning = true;
};
