// The game-flow manager's step machinery and state.
#include "main/GameFlowManager.h"

#include "host/os/OSReport.h"
#include "sim/Sim.h"

GameFlowManager TheGameFlowManager;

const char* const GameFlowStateNames[kNumGameFlowStates] = {
    "GAMEFLOW_STATE_NONE",           "GAMEFLOW_STATE_LOADING_FRONTEND", "GAMEFLOW_STATE_UNLOADING_FRONTEND",
    "GAMEFLOW_STATE_IN_FRONTEND",    "GAMEFLOW_STATE_LOADING_REGION",   "GAMEFLOW_STATE_LOADING_TRACK",
    "GAMEFLOW_STATE_RACING",         "GAMEFLOW_STATE_UNLOADING_TRACK",  "GAMEFLOW_STATE_UNLOADING_REGION",
    "GAMEFLOW_STATE_EXIT_DEMO_DISC",
};

void GameFlowManager::Service()
{
    while (pSingleFunction != nullptr) {
        void (*fn)(int) = pSingleFunction;
        const int param = SingleFunctionParam;
        pSingleFunction = nullptr;
        SingleFunctionParam = 0;
        pSingleFunctionName = nullptr;
        fn(param);
        // A step that schedules itself polls: it runs again next frame.
        if (pSingleFunction == fn) break;
    }
    if (pLoopingFunction != nullptr) pLoopingFunction();
}

void GameFlowManager::SetSingleFunction(void (*fn)(int), const char* name, int param)
{
    pSingleFunction = nullptr;
    SingleFunctionParam = 0;
    pSingleFunctionName = nullptr;
    ClearWaitingForCallback();
    pSingleFunction = fn;
    pSingleFunctionName = name;
    SingleFunctionParam = param;
}

void GameFlowManager::SetWaitingForCallback(const char* name, int phase)
{
    if (pSingleFunction != nullptr) {
        OSReport("WARNING:  GameFlowManager::SetWaitingForCallback(%s) is clobbering existing SingleFunction %s\n", name,
                 pSingleFunctionName ? pSingleFunctionName : "");
        pSingleFunction = nullptr;
        SingleFunctionParam = 0;
        pSingleFunctionName = nullptr;
    }
    if (WaitingForCallback) {
        OSReport("WARNING:  GameFlowManager::SetWaitingForCallback(%s) was called while already waiting for callback %s\n",
                 name, pCallbackName ? pCallbackName : "");
    }
    WaitingForCallback = true;
    pCallbackName = name;
    CallbackPhase = phase;
}

void GameFlowManager::ClearWaitingForCallback()
{
    WaitingForCallback = false;
    pCallbackName = nullptr;
    CallbackPhase = 0;
}

void GameFlowManager::SetState(GameFlowState state)
{
    CurrentGameFlowState = state;
    if (sStateHook != nullptr) sStateHook(state);
    // The developer link would get the "GameFlowState" telemetry state here
    // (and a reset of its game states on entering the front-end load); the
    // link never connects in this build.
}

bool GameFlowManager::IsPaused() const { return Sim::GetState() == Sim::STATE_IDLE; }
