// The boot flow: see FEBootFlowStateManager.h.
#include "frontend/flows/FEBootFlowStateManager.h"

#include <new>
#include <strings.h>

#include "core/Korb.hpp"
#include "core/memory/MemCategory.h"
#include "core/memory/MemoryOperators.h"
#include "events/messages/Messages.h"
#include "frontend/FEManager.h"
#include "frontend/FEngInterfaces.h"
#include "frontend/FEngJoyInput.h"
#include "frontend/feng/FEHash.h"
#include "frontend/flows/FEMemcardStateManager.h"
#include "main/Startup.h"
#include "main/TimeManager.h"
#include "menus/SplashScreen.h"
#include "platform/input/ActionQueue.h"
#include "platform/startup/WiiHomeMenu.h"

namespace {

// Passed to both Lockout and CancelLockout; the main-menu flow cancels with the same number in its
// Start, so the two have to stay in step.
constexpr int kBootHomeLockout = 1;
constexpr int kBootCheckFailed = 2;
constexpr int kMemcardBootupCheck = 2;

void BootMusicCue(unsigned int event, const char* port)
{
    MControlPathfinder(false, event, 0, 0).Send(EventSys::Hash32(port));
}

void BootLiftHomeLockout()
{
    WiiHomeMenu* home = WiiHomeMenu::mObj;
    if (home != nullptr && home->IsLockedOut()) home->CancelLockout(kBootHomeLockout);
}

}  // namespace

FEBootFlowStateManager* FEBootFlowStateManager::CreateInstance(FEStateManager* parent, int entryPoint)
{
    return new (kMemCategory_FE, "WiiBootFlowStateManager", 0) WiiBootFlowStateManager(parent, entryPoint);
}

// The list owns its nodes; mpCurStateNode and mpAttractStateNode merely point into it and are not
// deleted themselves.
FEBootFlowStateManager::~FEBootFlowStateManager()
{
    while (mStateList != nullptr) {
        FEBootFlowState* next = mStateList->mNext;
        delete mStateList;
        mStateList = next;
    }
}

void FEBootFlowStateManager::AddState(int state)
{
    FEBootFlowState* node = new (kMemCategory_FE, "FEBootFlowState", 0) FEBootFlowState(state);
    if (mStateListTail != nullptr)
        mStateListTail->mNext = node;
    else
        mStateList = node;
    mStateListTail = node;
}

FEBootFlowState* FEBootFlowStateManager::FindAttractNode()
{
    for (FEBootFlowState* node = mStateList; node != nullptr; node = node->mNext)
        if (node->mState == BOOT_STATE_BUMPER) return node;
    return nullptr;
}

// BOOT_STATE_EXIT is appended here, so any order a subclass supplies ends by leaving the flow.
// With the console's order the nodes are 3, 5, 7, 9, 0, 10, 11, -1: a power-on start begins at 3,
// an attract start at 0, which skips the save check, the logo and the notice.
void FEBootFlowStateManager::Start()
{
    InitStateList();
    AddState(BOOT_STATE_EXIT);
    if (mEntryPoint == kEntryAttract) {
        mpCurStateNode = FindAttractNode();
        if (mpCurStateNode == nullptr) {
            bAssertMsg(false, "ERROR: Trying to jump to attract state but it does not exist!\n");
            return;
        }
    } else {
        mpCurStateNode = mStateList;
    }
    ChangeState(mpCurStateNode->mState);
}

// mpCurStateNode moves only when there is a node to move to, so running off the end asserts, keeps
// the position and makes both callers do nothing.
FEBootFlowState* FEBootFlowStateManager::NextNode()
{
    FEBootFlowState* next = mpCurStateNode != nullptr ? mpCurStateNode->mNext : nullptr;
    bAssertMsg(next != nullptr, "mpCurStateNode");
    if (next != nullptr) mpCurStateNode = next;
    return next;
}

void FEBootFlowStateManager::GotoNextState()
{
    if (FEBootFlowState* next = NextNode()) ChangeState(next->mState);
}

void FEBootFlowStateManager::PopToNextState()
{
    if (FEBootFlowState* next = NextNode()) PopForward(next->mState);
}

// The target is recorded when the bumper state is entered; before that this does nothing. Moving
// mpCurStateNode back as well makes the list continue from there: bumper, title and, on a timeout,
// the bumper again.
void FEBootFlowStateManager::JumpToAttract()
{
    if (mpAttractStateNode == nullptr) return;
    mpCurStateNode = mpAttractStateNode;
    PopForward(mpAttractStateNode->mState);
}

// A listed state starts its work here and names a paired running state, 18 for the title's 10.
// Running states are not in the list and fall to the default; mpCurStateNode stays on the listed
// node meanwhile, which lets NextNode find the successor.
void FEBootFlowStateManager::HandleStateChange()
{
    switch (mCurState) {
    case BOOT_STATE_EXIT: Exit(0, true); break;
    case BOOT_STATE_BUMPER:
        mpAttractStateNode = mpCurStateNode;
        PushMovie("Qx_Bumper", BOOT_STATE_BUMPER_PLAYING, true);
        break;
    case BOOT_STATE_BOOTUP_CHECK:
        PushChildManager(FEMemcardStateManager::CreateInstance(this, kMemcardBootupCheck), BOOT_STATE_BOOTUP_CHECK_RUNNING);
        break;
    case BOOT_STATE_LOGO: PushMovie("Qx_Logo", BOOT_STATE_LOGO_PLAYING, true); break;
    case BOOT_STATE_ENABLE_HOME_MENU:
        if (WiiHomeMenu::mObj != nullptr) WiiHomeMenu::mObj->CancelLockout(kBootHomeLockout);
        GotoNextState();
        break;
    case BOOT_STATE_PSA:
        // Set by HandleChildFlowDone, so the save check has to come earlier in the list than this
        // state.
        if (mBootCheckFailed) {
            GotoNextState();
            break;
        }
        mTimer = TimeManager::RealTimer;
        Push(kPSAPackage, BOOT_STATE_PSA_SHOWN);
        break;
    case BOOT_STATE_TITLE:
        mTimer = TimeManager::RealTimer;
        Push(SplashScreen::GetFEngPackageName(), BOOT_STATE_TITLE_SHOWN);
        break;
    case BOOT_STATE_TUTORIAL: PushMovie("ZYLTutorialMovie", BOOT_STATE_TUTORIAL_PLAYING, true); break;
    default: break;
    }
}

void FEBootFlowStateManager::HandleChildFlowDone(int exitPoint)
{
    if (mCurState == BOOT_STATE_BOOTUP_CHECK_RUNNING && exitPoint == kBootCheckFailed) mBootCheckFailed = true;
    GotoNextState();
}

void FEBootFlowStateManager::HandleMovieComplete() { PopToNextState(); }

void FEBootFlowStateManager::StopTitleMusic()
{
    BootMusicCue(2, "Event");
    BootMusicCue(0, "Rezavaderi5");
}

void FEBootFlowStateManager::HandlePadAccept()
{
    switch (mCurState) {
    case BOOT_STATE_TITLE_SHOWN:
        // Whoever accepts the title becomes player 0 after power-on. An attract run leaves the
        // ports alone: the main-menu flow saved player 0's port before starting it and puts it
        // back afterwards.
        if (mEntryPoint == kEntryFromPowerOn) {
            FEManager* fe = FEManager::mInstance;
            const unsigned char port = fe != nullptr ? fe->GetLastInputPort() : 0;
            StopTitleMusic();
            if (fe != nullptr) fe->mCurrControllingPlayer = 0;
            if (cFEngJoyInput::mInstance != nullptr) cFEngJoyInput::mInstance->SetRequiredJoy(port, true);
            if (fe != nullptr) fe->SetPlayersJoystickPort(0, static_cast<signed char>(port));
        }
        PopToNextState();
        break;
    case BOOT_STATE_PSA_SHOWN: PopToNextState(); break;
    // Goes through the virtual call, so the console's guard also applies to an accept pressed
    // before the movie has started.
    case BOOT_STATE_BUMPER_PLAYING:
    case BOOT_STATE_TUTORIAL_PLAYING: HandleMovieComplete(); break;
    default: break;  // the logo movie plays to its end
    }
}

void FEBootFlowStateManager::HandleScreenConstructed()
{
    if (mCurState != BOOT_STATE_TITLE_SHOWN) return;
    BootMusicCue(0, "Event");
    FE::Object::SetScript(SplashScreen::GetFEngPackageName(), kTitleShowObject, FEHashUpper("SHOW"), true);
}

// Takes the latest time among connected, enabled queues named FEng in any letter case, then
// compares mTimer. With inputs at ticks 100 and 250 and the screen shown at 300 the result is 300,
// so old input cannot age a new screen.
Timer FEBootFlowStateManager::CalculateLastJoyEventTime()
{
    Timer latest;
    for (ActionQueue* queue : ActionQueue::_mTable) {
        if (!queue->IsConnected() || !queue->IsEnabled() || queue->GetName() == nullptr) continue;
        if (strcasecmp(queue->GetName(), "FEng") != 0) continue;
        if (queue->mActionTime.mOSTime > latest.mOSTime) latest = queue->mActionTime;
    }
    if (mTimer.mOSTime > latest.mOSTime) latest = mTimer;
    return latest;
}

float FEBootFlowStateManager::SecondsSinceLastInput()
{
    Timer idle;
    idle.mOSTime = TimeManager::RealTimer.mOSTime - CalculateLastJoyEventTime().mOSTime;
    return idle.GetSeconds();
}

// Exactly 32 seconds still waits; the jump needs more. The timer is set again when the list comes
// back to the title.
void FEBootFlowStateManager::CheckForScreenTimeout()
{
    if (SecondsSinceLastInput() <= GetScreenTimeoutValue()) return;
    StopTitleMusic();
    BootLiftHomeLockout();
    JumpToAttract();
    mTimer.Unset();
}

void FEBootFlowStateManager::HandleScreenTick()
{
    if (mCurState != BOOT_STATE_TITLE_SHOWN) return;
    // The home-button menu stays shut for the title's first second without input.
    if (WiiHomeMenu* home = WiiHomeMenu::mObj) {
        // sHomeMenuLockoutPending is cleared once and stays clear, so a later title screen does
        // not lock again. Input restarts the count: a press at 0.5 s moves the release to just
        // past 1.5 s.
        if (!sHomeMenuLockoutPending) {
            BootLiftHomeLockout();
        } else if (SecondsSinceLastInput() > kHomeMenuWindowSeconds) {
            sHomeMenuLockoutPending = false;
            BootLiftHomeLockout();
        } else if (!home->IsLockedOut()) {
            home->Lockout(kBootHomeLockout);
        }
    }
    CheckForScreenTimeout();
}

// The sequence is this array's, not the enum's numeric order. The bumper must stay in it, because
// an attract start and the idle jump both depend on that state.
void WiiBootFlowStateManager::InitStateList()
{
    static constexpr int kOrder[] = {BOOT_STATE_BOOTUP_CHECK, BOOT_STATE_LOGO,  BOOT_STATE_ENABLE_HOME_MENU, BOOT_STATE_PSA,
                                     BOOT_STATE_BUMPER,       BOOT_STATE_TITLE, BOOT_STATE_TUTORIAL};
    for (int state : kOrder) AddState(state);
}

void WiiBootFlowStateManager::HandleMovieComplete()
{
    // Clearing the flag makes a second end report for the same movie stop here; a nonzero
    // SkipMovies lets every report through.
    if (!mMoviePlaying && SkipMovies == 0) return;
    mMoviePlaying = false;
    FEBootFlowStateManager::HandleMovieComplete();
}
