// The game-flow manager: the current game-flow state and the chain of
// loading steps that moves the program between the front end and a race.
#pragma once

enum GameFlowState {
    GAMEFLOW_STATE_NONE = 0,
    GAMEFLOW_STATE_LOADING_FRONTEND = 1,
    GAMEFLOW_STATE_UNLOADING_FRONTEND = 2,
    GAMEFLOW_STATE_IN_FRONTEND = 3,
    GAMEFLOW_STATE_LOADING_REGION = 4,
    GAMEFLOW_STATE_LOADING_TRACK = 5,
    GAMEFLOW_STATE_RACING = 6,
    GAMEFLOW_STATE_UNLOADING_TRACK = 7,
    GAMEFLOW_STATE_UNLOADING_REGION = 8,
    GAMEFLOW_STATE_EXIT_DEMO_DISC = 9,
};

constexpr int kNumGameFlowStates = 10;

// The state names, indexed by value, for telemetry.
extern const char* const GameFlowStateNames[kNumGameFlowStates];

class GameFlowManager {
public:
    // Runs the pending steps: each step that schedules another runs it at
    // once, except a step that schedules itself again (it runs next frame).
    // Then the looping function, if any.
    void Service();
    // Replaces any pending step and any wait for a callback.
    void SetSingleFunction(void (*fn)(int), const char* name, int param);
    // Marks a wait for a loader callback; a pending step is dropped with a warning.
    void SetWaitingForCallback(const char* name, int phase);
    void ClearWaitingForCallback();
    void SetState(GameFlowState state);
    GameFlowState GetState() const { return CurrentGameFlowState; }
    // Told of every state entered; null but in tests that follow the game's road.
    static inline void (*sStateHook)(GameFlowState state) = nullptr;

    // Entry points for start-up, the race starters and the front end.
    void LoadFrontend();
    void UnloadFrontend();
    void LoadTrack();
    void UnloadTrack();
    void ReloadTrack();
    // True while the simulation is idle (paused).
    bool IsPaused() const;

    // Every field starts zero (static initialisation).
    bool m_bInGrandPrix;
    void (*pSingleFunction)(int);
    int SingleFunctionParam;
    const char* pSingleFunctionName;
    void (*pLoopingFunction)();
    const char* pLoopingFunctionName;
    bool WaitingForCallback;
    const char* pCallbackName;
    int CallbackPhase;
    GameFlowState CurrentGameFlowState;
};

extern GameFlowManager TheGameFlowManager;
