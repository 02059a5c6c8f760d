// The vector UI host (interim; see FEScreens.h).
#include "frontend/FEScreens.h"

#include "core/Korb.hpp"
#include "frontend/FrontendServices.h"
#include "main/GameFlow.h"

void FytIntegration::CreateInstance()
{
    static FytIntegration instance;
    if (mFytIntegrationInst != nullptr) return;
    // The static object outlives Release, so it is set back to defaults here before being
    // published again.
    instance = FytIntegration();
    mFytIntegrationInst = &instance;
}

void FytIntegration::ChangeScreen(const char* screen, const char* param, bool wait)
{
    // Only the pointers are kept, so both strings must outlive the host's use of them.
    mScreen = screen;
    mScreenParam = param;
    mScreenWait = wait;
}
