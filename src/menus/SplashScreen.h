// The title and splash screen ("LS_Splash.fng", "WS_LS_Splash.fng",
// "Title_Screen.fng"): a streamed background laid out for the display's
// aspect ratio and video mode, with sound paused while it is up.
#pragma once

#include "menus/MenuScreen.h"

class SplashScreen : public MenuScreen {
public:
    explicit SplashScreen(ScreenConstructorData* data);
    ~SplashScreen() override;

    void LoadBGTexture();
    // Shows the background once it has streamed in.
    static void FinishedLoadingTextureCallback(void* screen);
    static const char* GetFEngPackageName() { return "Title_Screen.fng"; }

    bool bAllowContinue = false;
    unsigned int mBGTexture = 0;
};

// The empty screen under the main menu that the vector UI draws.
class FeFytMainState : public MenuScreen {
public:
    explicit FeFytMainState(ScreenConstructorData* data) : MenuScreen(data) {}
    ~FeFytMainState() override;
    void NotificationMessage(unsigned long Message, FEObject* pObject, unsigned long Param1, unsigned long Param2) override;
};
