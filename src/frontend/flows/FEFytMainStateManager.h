// The flow under the vector UI main menus: it loads the car previews, opens
// the first movie screen for the way the front end was entered, then idles
// while the movies run, serving the requests their scripts make through the
// command translators (a full-screen movie, the loading screen, a save or
// load, the attract loop, the race start). While idle it may also assign
// controllers to players as they press a button. One lives at a time.
#pragma once

#include "database/SaveTypes.h"
#include "frontend/flows/FEStateManager.h"
#include "platform/input/IUnplugErrorAllowable.h"

class ActionQueue;

class FEFytMainStateManager : public FEStateManager, public IUnplugErrorAllowable {
public:
    enum {
        MAIN_STATE_IDLE = 0,
        MAIN_STATE_ENTER_SCREEN = 1,
        MAIN_STATE_MOVIE = 3,
        MAIN_STATE_ATTRACT = 4,
        MAIN_STATE_ATTRACT_RUNNING = 5,
        MAIN_STATE_LOADING = 6,
        MAIN_STATE_SAVE = 7,
        MAIN_STATE_LOAD = 8,
        MAIN_STATE_MEMCARD_RUNNING = 9,
        MAIN_STATE_START = 10,
        MAIN_STATE_PREVIEW_LOAD_RUNNING = 11,
        MAIN_STATE_GO_TO_GAME = 12,
        MAIN_STATE_PAINT_LOAD_RUNNING = 13,
        // The controller configuration screen is up over the options.
        MAIN_STATE_CONTROLLER_CONFIG = 14,
    };
    static constexpr int kNumActionQueues = 12;
    static constexpr const char* kHostPackage = "FeFytMainState.fng";
    static constexpr const char* kControllerConfigPackage = "FeControllerConfig_Rev.fng";

    // The live flow, for the command translators and the vector UI.
    static inline FEFytMainStateManager* spInstance = nullptr;

    FEFytMainStateManager(FEStateManager* parent, int entryPoint);
    ~FEFytMainStateManager() override;

    void Start() override;
    void HandleChildFlowDone(int exitPoint) override;
    void HandleEnterComplete() override {}
    void HandleMovieComplete() override;
    void HandleMovieStarted() override;
    void HandlePadAccept() override;
    void HandlePadBack() override;
    void HandleScreenTick() override;
    void HandleStateChange() override;
    bool IsUnplugMessageAllowed() override { return true; }

    // The requests of the movie scripts.
    void OnAttractMode();
    void OnStartLoading();
    void OnDismissLoading();
    void OnSaveRequest(eSaveType type, int slot);
    void OnLoadRequest(eSaveType type, int slot);
    void OnGoToGame();
    void PlayMovie(const char* movie, bool canSkip);
    // Only while idle: the controller configuration screen over the menus;
    // back takes it down again and gives the menus their input.
    void OnShowControllerConfig();
    void SetInDetectionMode(bool on);
    // Flushes the remotes' and pads' queues (ports 4 to 11), then turns them on or off.
    void EnableActionQueue(bool on);

    ActionQueue* mActionQ[kNumActionQueues] = {};
    bool mIsInDetectionMode = false;
    bool mAreAllPlayerHaveNoPort = false;  // the Input translator cleared every player's port
    signed char mPreviousPort = -1;        // player 0's port while the attract loop runs

private:
    void EnterScreen();
    void GoToGame();
    void DetectControllers();
    void SetPlayerToPort(int port);
};
