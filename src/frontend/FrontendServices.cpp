// Interim front-end services used by the console shell.
#include "frontend/FrontendServices.h"

#include <cstring>

cFEngJoyInput* cFEngJoyInput::mInstance = nullptr;
MoviePlayer* gMoviePlayer = nullptr;
cFEng* cFEng::mInstance = nullptr;
FEManager* FEManager::mInstance = nullptr;
FEMemcardStateManager* FEMemcardStateManager::sInstance = nullptr;

// Interim: counts the calls.
void cFEngJoyInput::HandleJoy() { ++mHandled; }

void cFEng::QueueGameMessage(unsigned int message, const char*, unsigned int user) {
    mLastMessage = message;
    mLastUser = user;
}

void cFEng::PushNoControlPackage(const char* name, int)
{
    if (mNumPackages < kMaxPackages) mPackages[mNumPackages++] = name;
}

void cFEng::QueuePackagePop(int n)
{
    if (n < 1 || n > mNumPackages) n = mNumPackages;
    mNumPackages -= n;
}

bool cFEng::IsPackagePushed(const char* name) const
{
    for (int i = 0; i < mNumPackages; ++i) {
        if (std::strcmp(mPackages[i], name) == 0) return true;
    }
    return false;
}

bool cFEng::IsPackageInControl(const char* name) const
{
    return mNumPackages > 0 && std::strcmp(mPackages[mNumPackages - 1], name) == 0;
}

// Interim: no players own controllers yet, so there is nothing to disconnect.
void FEManager::DisconnectUnusedControllers() {}
