// The flow from power-on to the main menu: the start-up save check, the logo
// movie, the notice screen, the bumper movie, the title screen and the
// tutorial movie, run from a list of boot states. Left alone on the title
// screen it falls into the attract loop (back to the bumper movie); the
// main-menu flow starts it directly at that attract point when the menus
// sit idle.
#pragma once

#include "core/Timer.h"
#include "frontend/flows/FEStateManager.h"
#include "platform/input/IUnplugErrorAllowable.h"

// One boot state of the running order.
struct FEBootFlowState {
    explicit FEBootFlowState(int state) : mState(state) {}
    virtual ~FEBootFlowState() = default;
    FEBootFlowState* mNext = nullptr;
    int mState;
    int mPad = 0;
};
static_assert(sizeof(FEBootFlowState) == 16);

class FEBootFlowStateManager : public FEStateManager, public IUnplugErrorAllowable {
public:
    enum {
        BOOT_STATE_EXIT = -1,
        BOOT_STATE_BUMPER = 0,
        BOOT_STATE_BOOTUP_CHECK = 3,
        BOOT_STATE_LOGO = 5,
        BOOT_STATE_ENABLE_HOME_MENU = 7,
        BOOT_STATE_PSA = 9,
        BOOT_STATE_TITLE = 10,
        BOOT_STATE_TUTORIAL = 11,
        BOOT_STATE_BOOTUP_CHECK_RUNNING = 15,
        BOOT_STATE_TITLE_SHOWN = 18,
        BOOT_STATE_BUMPER_PLAYING = 19,
        BOOT_STATE_LOGO_PLAYING = 20,
        BOOT_STATE_PSA_SHOWN = 22,
        BOOT_STATE_TUTORIAL_PLAYING = 23,
    };
    // Entry points: the whole list, or straight to the attract point.
    enum { kEntryFromPowerOn = 0, kEntryAttract = 1 };
    static constexpr float kAttractSeconds = 32.0f;
    static constexpr float kHomeMenuWindowSeconds = 1.0f;
    static constexpr unsigned int kTitleShowObject = 0xDABF2886u;
    static constexpr const char* kPSAPackage = "FePSAScreen.fng";

    // The console's boot flow, with the parent and entry point.
    static FEBootFlowStateManager* CreateInstance(FEStateManager* parent, int entryPoint);

    FEBootFlowStateManager(FEStateManager* parent, int entryPoint) : FEStateManager(parent, entryPoint) {}
    ~FEBootFlowStateManager() override;

    void Start() override;
    void HandleButtonPressed(unsigned int) override {}
    void HandleChildFlowDone(int exitPoint) override;
    void HandleMovieComplete() override;
    void HandleMovieStarted() override {}  // the screen dimming is left alone
    void HandlePadAccept() override;
    void HandleLTrigger() override {}
    void HandleRTrigger() override {}
    void HandlePadStart() override {}
    void HandleScreenConstructed() override;
    void HandleScreenDestructed() override {}
    void HandleScreenTick() override;
    void HandleShowDialog() override {}
    void HandleStateChange() override;
    int HandleIsGameMode(int mode) override { return mode == 11 ? 1 : 0; }

    bool IsUnplugMessageAllowed() override { return true; }
    virtual void AddState(int state);
    // The latest input on the front end's queues, or the moment the screen
    // was shown when that is later.
    virtual Timer CalculateLastJoyEventTime();
    // Falls into the attract loop once the screen has waited too long.
    virtual void CheckForScreenTimeout();
    virtual bool DoControllerCheck() { return false; }
    virtual FEBootFlowState* FindAttractNode();
    virtual float GetScreenTimeoutValue() { return kAttractSeconds; }
    virtual void JumpToAttract();
    virtual void PopToNextState();
    virtual void GotoNextState();
    virtual void ShowBackdrop() {}
    virtual void InitStateList() = 0;

    // Whether the home-button menu is still held shut on the title screen;
    // shared by every boot flow of the run.
    static inline bool sHomeMenuLockoutPending = true;

    Timer mTimer;  // when the current screen was shown; unset otherwise
    FEBootFlowState* mStateList = nullptr;
    FEBootFlowState* mStateListTail = nullptr;
    FEBootFlowState* mpAttractStateNode = nullptr;
    FEBootFlowState* mpCurStateNode = nullptr;
    bool mBootCheckFailed = false;

private:
    float SecondsSinceLastInput();
    void StopTitleMusic();
    // Advances to the next node; null (with the assertion) at the end.
    FEBootFlowState* NextNode();
};

// The console's running order, and the guard that ignores a movie's end
// reported before its start.
class WiiBootFlowStateManager : public FEBootFlowStateManager {
public:
    using FEBootFlowStateManager::FEBootFlowStateManager;
    void InitStateList() override;
    void HandleMovieStarted() override { mMoviePlaying = true; }
    void HandleMovieComplete() override;
    void HandlePadButton5() override { HandlePadAccept(); }

    bool mMoviePlaying = false;
};
