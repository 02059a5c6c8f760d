// The home-button menu: watches HOME on the four remotes, refuses while
// locked out (with an animated icon), and runs the menu as a modal loop whose
// choice the disc-error task carries out.
#pragma once

#include "core/CoreTypes.h"
#include "host/input/WPAD.h"
#include "platform/startup/HomeMenuLib.h"

struct TPLPalette;

class WiiHomeMenu {
public:
    static WiiHomeMenu* mObj;
    static void Init();
    // The menu's files and heaps freed and the instance gone (the game's shutdown).
    static void Shutdown();

    WiiHomeMenu();
    void Cleanup();
    void Lockout(int bits) { mLockoutFlags |= bits; }
    void CancelLockout(int bits) { mLockoutFlags &= ~bits; }
    bool IsLockedOut() const;
    void Update(bool inFE);
    void Render();
    void MaybeEnterModalLoop();
    void ReportInput(int channel, KPADStatus* status);
    void DrawLockoutIcon();
    void SetOrthoRenderState();
    void SetMenuRenderState();
    void ShowModal();
    void HandleInput();
    void AnimateLockoutIcon(float dt);
    static bool calcDigitalCursorPos(u32 buttons, f32* cursor);
    static bool calcAnalogCursorPos(f32 x, f32 y, f32* cursor);

    bool mAvailable = false;
    bool mActive = false;
    bool mRequestSysMenu = false;
    bool mRequestReset = false;
    s32 mLockoutFlags = 0;
    s32 mLockIconState = 0;
    f32 mLockIconAlpha = 0;
    f32 mLockIconShowTime = 0;
    TPLPalette* mLockIcon = nullptr;
    s64 mLastUpdateTime = 0;
    HBMDataInfo mInfo = {};
    HBMControllerData mConData = {};
    HBMSelectBtnNum mLastExitButton = HBM_SELECT_NULL;
    KPADStatus mPadStatus[WPAD_MAX_CONTROLLERS] = {};
    void* mpBrsar = nullptr;
    void* HomeButtonSoundHeap = nullptr;
    bool mHomeButtonDown[WPAD_MAX_CONTROLLERS] = {};
    int mFileSizes[5] = {};
    void* mFiles[5] = {};  // icon, sound archive, layout, speaker sounds, messages
};

extern bool rUrFE;
extern f32 WiiHomeMenuIconX, WiiHomeMenuIconY, WiiHomeMenuIconW, WiiHomeMenuIconH, WiiHomeMenuIconZ;
