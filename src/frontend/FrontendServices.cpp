// Interim front-end services used by the console shell.
#include "frontend/FrontendServices.h"

#include <cstring>
#include <new>

#include "core/CallLog.h"
#include "core/hash/bStringHash.h"
#include "events/generated/EventClasses.h"

cFEngJoyInput* cFEngJoyInput::mInstance = nullptr;
MoviePlayer* gMoviePlayer = nullptr;
cFEng* cFEng::mInstance = nullptr;
FEManager* FEManager::mInstance = nullptr;
FEMemcardStateManager* FEMemcardStateManager::sInstance = nullptr;

// Interim: counts the calls.
void cFEngJoyInput::HandleJoy() { ++mHandled; }

void cFEngJoyInput::ClearControllerError(int port)
{
    CallLog::Record("cFEngJoyInput::ClearControllerError(%d)", port);
    if (port >= 0 && port < 32) mControllerErrors &= ~(1u << port);
}

void cFEng::QueuePackageMessage(unsigned int message, const char*, FEObject*) { mLastMessage = message; }

void FEStateManager::DeleteChildManagers()
{
    if (mChild == nullptr) return;
    new (EventSys::Event::Allocate(sizeof(EDeleteChildManager), 0)) EDeleteChildManager(mChild);
    mChild = nullptr;
}

void FEManager::OnMapRequest(int player, unsigned long, unsigned long, bool)
{
    mMapShown = true;
    mCurrControllingPlayer = player;
}

signed char FEManager::GetPlayersJoystickPort(int player) const
{
    return player >= 0 && player < 4 ? mJoystickPorts[player] : static_cast<signed char>(-1);
}

void FEManager::SetPlayersJoystickPort(int player, signed char port)
{
    if (player >= 0 && player < 4) mJoystickPorts[player] = port;
}

void FEManager::SetWiiMoteScheme(int player, bool on)
{
    if (player >= 0 && player < 4) mWiiMoteScheme[player] = on;
}

int GetPlayerCameraFromPOVType(int povType) { return povType; }

void FEManager::PushChildManager(FEStateManager* child, int state)
{
    mChildManager = child;
    mChildState = state;
    if (child != nullptr) child->Start();
}

unsigned int FEngGetActiveScreensChecksum()
{
    if (cFEng::mInstance == nullptr) return 0;
    unsigned int sum = 0;
    for (int i = 0; i < cFEng::mInstance->mNumPackages; ++i) sum = sum * 33u + bStringHash(cFEng::mInstance->mPackages[i]);
    return sum;
}

GarageCarLoader* GarageCarLoader::GetInstance()
{
    static GarageCarLoader loader;
    return &loader;
}

void GarageCarLoader::Destroy() { CallLog::Record("GarageCarLoader::Destroy"); }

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
