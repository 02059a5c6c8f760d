// The game-flow manager's state, as the input layer and the frame loop read it.
// Interim: the current state, the front-end load request and the per-frame
// service; the game flow's chain of loading steps comes with the game flow itself.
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

    // Interim: waits out the start-up warning screen, then starts loading the front end.
    void LoadFrontend();
    // Interim: a front end being loaded is in the front end on the next frame.
    void Service();

    GameFlowState CurrentGameFlowState;
};

// Built at static initialisation with every field zero.
extern GameFlowManager TheGameFlowManager;
