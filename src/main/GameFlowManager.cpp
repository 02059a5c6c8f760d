// The game-flow manager instance.
// Interim: see GameFlowManager.h.
#include "main/GameFlowManager.h"

#include "main/MainLoop.h"
#include "platform/startup/WiiStrapScreen.h"

GameFlowManager TheGameFlowManager;

void GameFlowManager::LoadFrontend()
{
    while (WiiStrapScreen::mObj && WiiStrapScreen::mObj->mInitialized) {
        MiniMainLoop();
        if (WiiStrapScreen::mObj->mCanShutdown) WiiStrapScreen::Shutdown();
    }
    SetState(GAMEFLOW_STATE_LOADING_FRONTEND);
}

void GameFlowManager::Service()
{
    if (CurrentGameFlowState == GAMEFLOW_STATE_LOADING_FRONTEND) SetState(GAMEFLOW_STATE_IN_FRONTEND);
}
