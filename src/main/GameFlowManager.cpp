// The game-flow manager instance.
// Interim: holds the current state only (see GameFlowManager.h).
#include "main/GameFlowManager.h"

GameFlowManager TheGameFlowManager;
