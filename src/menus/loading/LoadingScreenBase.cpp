// The loading screens' shared behaviour and the plain loading screen: see LoadingScreenBase.h.
#include "menus/loading/LoadingScreenBase.h"

#include <new>

#include "core/Korb.hpp"
#include "core/hash/bStringHash.h"
#include "core/memory/MemCategory.h"
#include "core/memory/MemoryOperators.h"
#include "core/random/bRandom.h"
#include "frontend/FEObjectHelpers.h"
#include "frontend/FEngInterfaces.h"
#include "main/LoadingMonitor.h"
#include "main/TimeManager.h"
#include "platform/startup/WiiHomeMenu.h"

namespace {

// These four message ids and the lock number drive the base class. The tick polls for the moment
// the prompt may appear, and either press message counts as the answer.
constexpr unsigned long kLoadingTick = 0xC98356BAu;
constexpr unsigned long kLoadingButtonPressed = 0x0C407210u;
constexpr unsigned long kLoadingAccept = 0x406415E3u;
constexpr float kPressWaitSeconds = 5.0f;
constexpr int kHomeMenuLoadingLock = 2;

// The plain screen's background colours (0xAARRGGBB) by index.
constexpr unsigned int kLoadingColors[4] = {0xFF5789A6u, 0xFFE1601Du, 0xFFAEB747u, 0xFFDEBA20u};

}  // namespace

LoadingScreenBase::LoadingScreenBase(ScreenConstructorData* data) : MenuScreen(data)
{
    mDisplayTime = TimeManager::RealTimer;
    // The tip must be looked up before the exit flag is set two lines down, because that flag
    // depends on the tip's own flags. Without a tip, or with one that needs no press, the screen
    // may leave at once.
    mTipInfo = FELoadingScreenSelector::GetGameTip(static_cast<eGameTips>(data->Arg));
    mDoneLoading = false;
    mAllowLoadingScreenToExit = !IsButtonPressToContinueRequired();
    // Paired with CancelLockout in the destructor under the same lock number, so the home menu
    // stays locked out for as long as the screen exists.
    if (WiiHomeMenu::mObj != nullptr) WiiHomeMenu::mObj->Lockout(kHomeMenuLoadingLock);
}

LoadingScreenBase::~LoadingScreenBase()
{
    if (WiiHomeMenu::mObj != nullptr) WiiHomeMenu::mObj->CancelLockout(kHomeMenuLoadingLock);
}

bool LoadingScreenBase::IsButtonPressToContinueRequired() const
{
    return mTipInfo != nullptr && (mTipInfo->Flags & GT_FLAG_PRESS_TO_CONTINUE) != 0;
}

void LoadingScreenBase::NotificationMessage(unsigned long Message, FEObject* pObject, unsigned long Param1,
                                            unsigned long Param2)
{
    MenuScreen::NotificationMessage(Message, pObject, Param1, Param2);
    if (Message == kLoadingTick)
        HandleMaybeAllowInput();
    else if (Message == kLoadingButtonPressed || Message == kLoadingAccept)
        HandleButtonPressed();
}

void LoadingScreenBase::HandleMaybeAllowInput()
{
    // The prompt needs a finished load, a tip that asks for a press, and no earlier prompt. A tick
    // that fails any of these does nothing and the next one tries again.
    if (!mDoneLoading || mPressAcceptMsgIsShown || !IsButtonPressToContinueRequired()) return;
    Timer shown;
    shown.mOSTime = TimeManager::RealTimer.mOSTime - mDisplayTime.mOSTime;
    // Strictly more than 5 s. If the content appeared at 10 s and loading ended at 12 s, the
    // prompt comes on the first tick past 15 s; if loading ended at 20 s, on the next tick.
    if (!(shown.GetSeconds() > kPressWaitSeconds)) return;
    mPressAcceptMsgIsShown = true;
    bAllowUnplug = true;
}

void LoadingScreenBase::HandleButtonPressed()
{
    // A press before the prompt is dropped, so an early tap cannot skip the tip.
    if (!mPressAcceptMsgIsShown) return;
    mAllowLoadingScreenToExit = true;
    bAllowUnplug = false;
}

LoadingScreen::LoadingScreen(ScreenConstructorData* data) : LoadingScreenBase(data)
{
    // A sequence of loads keeps one colour; a new sequence draws one.
    const bool continuing = LoadingMonitor::mInstance != nullptr && LoadingMonitor::mInstance->mIsAlreadyLoading;
    // If the first load draws 2, later loads in the same sequence keep entry 2 of the colour
    // table.
    if (!continuing) FELoadingScreenSelector::mLoadingColor = bRandom(4);
    FE::Object::SetColor(FE::Object::FindObject(PackageFilename, bStringHashUpper("BKG")),
                         kLoadingColors[FELoadingScreenSelector::mLoadingColor & 3]);
}

void LoadingScreen::InitLoadingScreen()
{
    bAssertMsg(mLoadingScreenPtr == nullptr, "LoadingScreen::mLoadingScreenPtr == NULL");
    // A second call keeps the existing block, since a screen may be living in it.
    if (mLoadingScreenPtr != nullptr) return;
    mLoadingScreenPtr = operator new(sizeof(LoadingScreen), kMemCategory_FE, "LoadingScreen", MEM_TEMP);
}

MenuScreen* CreateLoadingScreen(ScreenConstructorData* data)
{
    if (LoadingScreen::mLoadingScreenPtr == nullptr) return nullptr;
    // Built in the reserved block, which holds one screen at a time: the previous one must be
    // destroyed first.
    return new (LoadingScreen::mLoadingScreenPtr) LoadingScreen(data);
}
