// The game-flow manager's state, as the input layer reads it.
// Interim: only the current state and its accessors; the game flow's chain
// of loading steps comes with the main-loop subsystem.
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

class GameFlowManager {
public:
    GameFlowState GetState() const { return CurrentGameFlowState; }
    void SetState(GameFlowState state) { CurrentGameFlowState = state; }

    GameFlowState CurrentGameFlowState;
};

// Built at static initialisation with every field zero.
extern GameFlowManager TheGameFlowManager;
