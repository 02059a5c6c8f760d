// What every loading screen shares: the tip it shows, the wait for a press
// on press-to-continue tips, and the two flags the game flow and the screen
// talk through.
#pragma once

#include "core/Timer.h"
#include "menus/MenuScreen.h"
#include "menus/loading/GameTips.h"
#include "platform/input/IUnplugErrorAllowable.h"

class LoadingScreenBase : public MenuScreen, public IUnplugErrorAllowable {
public:
    explicit LoadingScreenBase(ScreenConstructorData* data);
    ~LoadingScreenBase() override;
    void NotificationMessage(unsigned long Message, FEObject* pObject, unsigned long Param1, unsigned long Param2) override;

    virtual void FinishLoadingSteamedTextureCallback() {}
    bool IsUnplugMessageAllowed() override { return bAllowUnplug; }
    virtual void SetCurGameTip(eGameTips tip) { mTipInfo = FELoadingScreenSelector::GetGameTip(tip); }
    virtual void StartLoadingStreamedTexture() {}
    virtual void UnloadStreamedTexture() {}

    bool IsButtonPressToContinueRequired() const;
    // Once loading is done and the content has shown for 5 s, a
    // press-to-continue tip starts waiting for the press.
    void HandleMaybeAllowInput();
    void HandleButtonPressed();

    bool bAllowUnplug = false;
    Timer mDisplayTime;
    const GameTipInfo* mTipInfo = nullptr;
    bool mPressAcceptMsgIsShown = false;

    // Set by the game flow when loading has finished.
    static inline bool mDoneLoading = false;
    // The game flow keeps the loading screen up until this is true.
    static inline bool mAllowLoadingScreenToExit = true;
};

// The plain loading screen of "Loading.fng" and "Loading_First.fng": a
// background in one of four colours, kept through one loading sequence.
class LoadingScreen : public LoadingScreenBase {
public:
    explicit LoadingScreen(ScreenConstructorData* data);
    // The block is reserved for the whole run: deleting the screen keeps it.
    static void operator delete(void*) {}

    // Reserves the screen's block; once per run.
    static void InitLoadingScreen();
    static inline void* mLoadingScreenPtr = nullptr;
};
