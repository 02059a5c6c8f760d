// Interim front-end services used by the console shell.
#include "frontend/FrontendServices.h"

cFEngJoyInput* cFEngJoyInput::mInstance = nullptr;
MoviePlayer* gMoviePlayer = nullptr;
cFEng* cFEng::mInstance = nullptr;
FEMemcardStateManager* FEMemcardStateManager::sInstance = nullptr;

// Interim: counts the calls.
void cFEngJoyInput::HandleJoy() { ++mHandled; }

void cFEng::QueueGameMessage(unsigned int message, const char*, unsigned int user) {
    mLastMessage = message;
    mLastUser = user;
}

// Interim: no players own controllers yet, so there is nothing to disconnect.
void FEManager::DisconnectUnusedControllers() {}
