// The in-race pause menu: the pause screen "FePauseMain.fng" over the race
// with the vignette "Vignetting.fng" beneath it. The flow moves the screen's
// highlight with the D-pad and the pointer, opens its controls and settings
// pages, saves the profiles after the settings page and asks before quitting
// or restarting. The pause bundle loader is its parent.
#pragma once

#include "frontend/flows/FEStateManager.h"

class FEPauseStateManager : public FEStateManager {
public:
    enum ePauseState : int {
        PAUSE_STATE_MAIN = 0,
        PAUSE_STATE_CONTROLS = 1,
        PAUSE_STATE_SETTINGS = 2,
        PAUSE_STATE_SAVING = 3,
        PAUSE_STATE_CONFIRM_QUIT = 4,
        PAUSE_STATE_CONFIRM_RESTART = 5,
    };
    // The main menu's buttons by number.
    enum ePauseButton : int {
        PAUSE_BUTTON_RESUME = 1,
        PAUSE_BUTTON_RESTART = 2,
        PAUSE_BUTTON_CONTROLS = 3,
        PAUSE_BUTTON_SETTINGS = 4,
        PAUSE_BUTTON_QUIT = 5,
    };
    static constexpr unsigned int kQuitQuestion = 0xA9F60A7Bu;
    static constexpr unsigned int kRestartQuestion = 0x42C34F00u;
    static constexpr const char* kPausePackage = "FePauseMain.fng";
    static constexpr const char* kVignettePackage = "Vignetting.fng";

    static FEPauseStateManager* CreateInstance(FEStateManager* parent);

    explicit FEPauseStateManager(FEStateManager* parent);
    ~FEPauseStateManager() override = default;

    void OnScreenTick() override;
    void Start() override;
    void HandleButtonPressed(unsigned int hash) override;
    void HandleExitAll() override;
    void HandlePadBack() override;
    void HandlePadAccept() override;
    void HandlePadUp() override;
    void HandlePadDown() override;
    void HandlePadLeft(unsigned int objectHash, unsigned int controlMask) override;
    void HandlePadRight(unsigned int objectHash, unsigned int controlMask) override;
    void HandleMouseEnter(unsigned int hash) override;
    void HandleMouseExit(unsigned int hash) override;
    void HandleOptionSelected(unsigned int option, ePadButton button) override;
    void HandleFlowDone() override;
    void HandleShowDialog() override;
    void HandleChildFlowDone(int exitPoint) override;
    eMenuSoundTriggers HandleNotifySound(unsigned int msg, eMenuSoundTriggers sound) override;
    int HandleIsGameMode(int mode) override;

    bool m_bExitAllHasBeenCalled = false;
    bool mIsDpadActive = true;

private:
    using FEStateManager::HandlePadLeft;
    using FEStateManager::HandlePadRight;
    // The remote held sideways turns the D-pad a quarter.
    bool IsRemoteSideways() const;
    // +1 the next, -1 the previous button (main menu) or option (settings page).
    void MoveHighlight(int step);
    void ScrollValue(int direction);
    void SaveProfiles();
};
