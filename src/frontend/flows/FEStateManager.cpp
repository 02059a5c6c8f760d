// The base of every front-end flow: see FEStateManager.h.
#include "frontend/flows/FEStateManager.h"

#include <cstdio>
#include <cstring>
#include <new>

#include "core/Korb.hpp"
#include "core/memory/MemCategory.h"
#include "core/memory/MemoryOperators.h"
#include "devlink/MoskInterface.h"
#include "events/generated/EventClasses.h"
#include "frontend/cFEng.h"
#include "frontend/feng/FEHash.h"
#include "frontend/feng/FEInput.h"
#include "frontend/feng/FEMessages.h"
#include "frontend/feng/FEPackage.h"
#include "menus/MenuScreen.h"
#include "host/vi/VI.h"
#include "menus/movie/FEAnyMovieScreen.h"

// Runs front-end flows as a chain of parent and child state machines. A screen report entering at
// one flow goes down to the deepest unfinished child, whose Handle method answers by asking for a
// push, pop, switch, child flow or exit. A push acts at once; the slower requests are parked in
// mNextState, mNextScreen, mNextManager and mNumScreensToPop, and ProcessScreenTransition works
// through them as screens are destroyed. Screens are counted along the whole active chain, so an
// exiting flow knows how many to pop before its parent hears of it.
bool gSkipMovieFromTimeOut = false;

namespace {
constexpr unsigned int kAllPortsUser = 0xFFFFu;

cFEng* FlowFEng() { return cFEng::mInstance; }

// Tells the developer link which screen a flow shows.
void FlowLogScreen(const char* package, int state)
{
    if (Mosk::MoskInterface::IsConnected() && package != nullptr) Mosk::ZYLExtension::LogScreenName(package, state);
}
}  // namespace

FEStateManager::FEStateManager(FEStateManager* parent, int entryPoint) : mEntryPoint(entryPoint), mParentManager(parent) {}

// The child goes at once here, not through the event queue, and its own destructor takes any
// deeper child with it.
FEStateManager::~FEStateManager()
{
    DeleteChildManagers(false);
    ClearStateOptions();
    operator delete(mNextScreen);
}

// Never null: with no active child the flow itself is returned. A child marked finished is passed
// over because it stays linked for a moment, until the parent's OnChildFlowDone or OnExitAll
// unlinks it.
FEStateManager* FEStateManager::GetActiveManager()
{
    FEStateManager* m = this;
    while (m->mChildManager != nullptr && m->mChildManager->mSubState != kSubStateFinished) m = m->mChildManager;
    return m;
}

// Passes down by a virtual call at each level, unlike the GetActiveManager routes, so a flow in
// the middle of the chain can override this and step in before its child.
eMenuSoundTriggers FEStateManager::OnNotifySound(unsigned int msg, eMenuSoundTriggers sound)
{
    if (mChildManager != nullptr && mChildManager->mSubState != kSubStateFinished)
        return mChildManager->OnNotifySound(msg, sound);
    return HandleNotifySound(msg, sound);
}

void FEStateManager::OnPadButton(ePadButton button)
{
    if (mChildManager != nullptr && mChildManager->mSubState != kSubStateFinished) {
        mChildManager->OnPadButton(button);
        return;
    }
    using Handler = void (FEStateManager::*)();
    // Indexed by the button's value, so the order must follow ePadButton: BUTTON_0 is 0,
    // PAD_LTRIGGER 10 and PAD_RTRIGGER 11.
    static constexpr Handler kPressed[] = {
        &FEStateManager::HandlePadButton0, &FEStateManager::HandlePadButton1, &FEStateManager::HandlePadButton2,
        &FEStateManager::HandlePadButton3, &FEStateManager::HandlePadButton4, &FEStateManager::HandlePadButton5,
        &FEStateManager::HandlePadButton6, &FEStateManager::HandlePadButton7, &FEStateManager::HandlePadButton8,
        &FEStateManager::HandlePadButton9, &FEStateManager::HandleLTrigger,   &FEStateManager::HandleRTrigger,
    };
    // As unsigned, a negative value becomes huge and fails the same range test. PAD_ACCEPT (12)
    // and above are refused too; accept and start come in through OnPadAccept and OnPadStart.
    const unsigned index = static_cast<unsigned>(button);
    if (index > static_cast<unsigned>(PAD_RTRIGGER)) {
        bAssertMsg(false, "ERROR: FEStateManager doesn't know how to process this pad button!");
        return;
    }
    (this->*kPressed[index])();
}

void FEStateManager::OnPadButtonRelease(ePadButton button)
{
    if (mChildManager != nullptr && mChildManager->mSubState != kSubStateFinished) {
        mChildManager->OnPadButtonRelease(button);
        return;
    }
    using Handler = void (FEStateManager::*)();
    // Same order rule as the table of presses; a button added to one needs its entry in the other.
    static constexpr Handler kReleased[] = {
        &FEStateManager::HandlePadButton0Release, &FEStateManager::HandlePadButton1Release,
        &FEStateManager::HandlePadButton2Release, &FEStateManager::HandlePadButton3Release,
        &FEStateManager::HandlePadButton4Release, &FEStateManager::HandlePadButton5Release,
        &FEStateManager::HandlePadButton6Release, &FEStateManager::HandlePadButton7Release,
        &FEStateManager::HandlePadButton8Release, &FEStateManager::HandlePadButton9Release,
        &FEStateManager::HandleLTriggerRelease,   &FEStateManager::HandleRTriggerRelease,
    };
    const unsigned index = static_cast<unsigned>(button);
    if (index > static_cast<unsigned>(PAD_RTRIGGER)) {
        bAssertMsg(false, "ERROR: FEStateManager doesn't know how to process this pad button!");
        return;
    }
    (this->*kReleased[index])();
}

void FEStateManager::OnScreenTick()
{
    if (mChildManager != nullptr && mChildManager->mSubState != kSubStateFinished) {
        mChildManager->OnScreenTick();
        return;
    }
    HandleScreenTick();
}

void FEStateManager::OnPadAccept() { GetActiveManager()->HandlePadAccept(); }
void FEStateManager::OnPadBack() { GetActiveManager()->HandlePadBack(); }
void FEStateManager::OnPadUp() { GetActiveManager()->HandlePadUp(); }
void FEStateManager::OnPadDown() { GetActiveManager()->HandlePadDown(); }
void FEStateManager::OnPadStart() { GetActiveManager()->HandlePadStart(); }
void FEStateManager::OnPadQuit() { GetActiveManager()->HandlePadQuit(); }
void FEStateManager::OnPadLeft(unsigned int objectHash, unsigned int mask) { GetActiveManager()->HandlePadLeft(objectHash, mask); }
void FEStateManager::OnPadRight(unsigned int objectHash, unsigned int mask) { GetActiveManager()->HandlePadRight(objectHash, mask); }
void FEStateManager::OnButtonPressed(unsigned int objectHash) { GetActiveManager()->HandleButtonPressed(objectHash); }
void FEStateManager::OnButtonHighlight(unsigned int objectHash) { GetActiveManager()->HandleButtonHighlight(objectHash); }
void FEStateManager::OnOptionHighlighted(unsigned int option)
{
    if (Mosk::MoskInterface::IsConnected()) {
        if (Mosk::TelemetryPlugin* telemetry = Mosk::MoskInterface::GetTelemetryPlugin()) {
            // Room for the largest 32-bit value: 4294967295 is ten digits, plus the terminator.
            char text[12];
            std::snprintf(text, sizeof(text), "%u", option);
            telemetry->SetState("CursorHash", text);
            Mosk::MoskInterface::mFEOption = static_cast<int>(option);
        }
    }
    GetActiveManager()->HandleOptionHighlighted(option);
}
void FEStateManager::OnWidgetValueChanged(unsigned int w, unsigned int m) { GetActiveManager()->HandleWidgetValueChanged(w, m); }
void FEStateManager::OnMouseChanged() { GetActiveManager()->HandleMouseChanged(); }
void FEStateManager::OnMouseWheelUp() { GetActiveManager()->HandleMouseWheelUp(); }
void FEStateManager::OnMouseWheelDown() { GetActiveManager()->HandleMouseWheelDown(); }
void FEStateManager::OnMouseEnter(unsigned int objectHash) { GetActiveManager()->HandleMouseEnter(objectHash); }
void FEStateManager::OnMouseExit(unsigned int objectHash) { GetActiveManager()->HandleMouseExit(objectHash); }
void FEStateManager::OnEnterComplete() { GetActiveManager()->HandleEnterComplete(); }
void FEStateManager::OnMovieStarted() { GetActiveManager()->HandleMovieStarted(); }
void FEStateManager::OnMovieComplete() { GetActiveManager()->HandleMovieComplete(); }
void FEStateManager::OnEvent(int event) { GetActiveManager()->HandleEvent(event); }
void FEStateManager::OnAutosave() { GetActiveManager()->HandleAutosave(); }
void FEStateManager::OnSignInComplete() { GetActiveManager()->HandleSignInComplete(); }

// Records the choice before the handler runs, because the handler may change mCurState and the
// entry must carry the state in which the choice was made. SetInitialOption uses it to put the
// cursor back when that state's screen is built again.
void FEStateManager::OnOptionSelected(unsigned int option, ePadButton button)
{
    FEStateManager* m = GetActiveManager();
    void* mem = operator new(sizeof(FEStateOption), kMemCategory_FE, "FEStateOption", 0);
    FEStateOption* entry = new (mem) FEStateOption(m->mCurState, static_cast<int>(option));
    entry->mNext = m->mStateOptions;
    m->mStateOptions = entry;
    m->HandleOptionSelected(option, button);
}

// The active flow hears of the finished exit first; then the pop of one package is queued. The
// flow moves on later, from OnScreenDestructed.
void FEStateManager::OnExitComplete()
{
    GetActiveManager()->HandleExitComplete();
    if (FlowFEng() != nullptr) FlowFEng()->QueuePackagePop(1);
}

// Counts the new screen in each flow from this one down to the active one, so a parent's count
// includes its child's screens. The handler runs before the cursor is restored, so a state it
// enters is the one SetInitialOption looks up.
void FEStateManager::OnScreenConstructed(MenuScreen* screen)
{
    FEStateManager* m = this;
    for (;;) {
        ++m->mNumScreensPushed;
        if (m->mChildManager == nullptr || m->mChildManager->mSubState == kSubStateFinished) break;
        m = m->mChildManager;
    }
    m->HandleScreenConstructed();
    m->SetInitialOption(screen);
}

// Undoes the count of OnScreenConstructed along the same chain.
void FEStateManager::OnScreenDestructing(MenuScreen* screen)
{
    const FEPackage* package = screen != nullptr ? screen->ConstructData.pPackage : nullptr;
    if (package == nullptr || package->OldControllers == 0) return;
    for (FEStateManager* m = this; m != nullptr;) {
        // A child starts at zero while its parent's screens are still up, so a screen it never
        // counted may be destroyed during its time; the test keeps the count from going negative.
        if (m->mNumScreensPushed > 0) --m->mNumScreensPushed;
        if (m->mChildManager == nullptr || m->mChildManager->mSubState == kSubStateFinished) break;
        m = m->mChildManager;
    }
}

// The handler still sees the old state after a Pop or Switch, since the parked state is applied
// only by ProcessScreenTransition. That call may also finish the flow.
void FEStateManager::OnScreenDestructed()
{
    FEStateManager* m = GetActiveManager();
    m->HandleScreenDestructed();
    m->ProcessScreenTransition();
}

// Called by the finished child on its parent. The child is unlinked first, so the handler is free
// to start another one.
void FEStateManager::OnChildFlowDone(int exitPoint)
{
    DeleteChildManagers(true);
    HandleChildFlowDone(exitPoint);
    // State -1 stands for a child run without a state of its own. From state 3,
    // PushChildManager(child, -1) leaves 3 in mPrevState, and here 3 comes back, without
    // HandleStateChange or the hook. A handler that enters a state itself skips this.
    if (mCurState == -1) {
        mCurState = mPrevState;
        mPrevState = -1;
    }
}

void FEStateManager::OnExitAll()
{
    FEStateManager* m = GetActiveManager();
    m->DeleteChildManagers(true);
    m->HandleExitAll();
}

// Asks this flow and then its children downwards until one answers exactly 1. The flow asked is
// tried even if it has finished; a finished child ends the walk.
bool FEStateManager::IsGameMode(int mode)
{
    for (FEStateManager* m = this; m != nullptr; m = m->mChildManager) {
        if (m->mSubState == kSubStateFinished && m != this) break;
        if (m->HandleIsGameMode(mode) == 1) return true;
    }
    return false;
}

// A press and its release give the same button, so the caller must tell them apart by the message.
// The list index is the result, which ties the order of kNames to ePadButton.
ePadButton FEStateManager::TranslateFEButtonHash(unsigned int msg)
{
    static const char* const kNames[] = {
        "PAD_BUTTON0", "PAD_BUTTON1", "PAD_BUTTON2", "PAD_BUTTON3", "PAD_BUTTON4", "PAD_BUTTON5", "PAD_BUTTON6",
        "PAD_BUTTON7", "PAD_BUTTON8", "PAD_BUTTON9", "PAD_LTRIGGER", "PAD_RTRIGGER", "PAD_ACCEPT", "PAD_START",
    };
    // The longest text, PAD_LTRIGGER_RELEASED, takes 22 bytes with its terminator.
    char released[32];
    for (int i = 0; i < static_cast<int>(sizeof kNames / sizeof kNames[0]); ++i) {
        if (msg == FEHash(kNames[i])) return static_cast<ePadButton>(i);
        std::snprintf(released, sizeof released, "%s_RELEASED", kNames[i]);
        if (msg == FEHash(released)) return static_cast<ePadButton>(i);
    }
    if (msg == FEMsg::BUTTON_PRESSED || msg == FEMsg::BUTTON_RELEASED) return PAD_BUTTON_PRESSED;
    return PAD_BUTTON_UNDEFINED;
}

// Finds the newest choice made in the current state. With option 5 chosen in state 1 and then 7 in
// state 2, the list is (2,7), (1,5); back in state 1 both entries are dropped and 5 is selected.
// With no match the list stays as it is.
void FEStateManager::SetInitialOption(MenuScreen* screen)
{
    FEStateOption* found = mStateOptions;
    while (found != nullptr && found->mState != mCurState) found = found->mNext;
    if (found == nullptr) return;
    // Copied out now, because the loop below frees this entry.
    const int option = found->mOption;
    // Forget the choices made further in, and this one.
    FEStateOption* stop = found->mNext;
    while (mStateOptions != stop) {
        FEStateOption* next = mStateOptions->mNext;
        operator delete(mStateOptions);
        mStateOptions = next;
    }
    if (screen != nullptr) screen->SetInitialOptionUsingDescHash(option);
}

void FEStateManager::ClearStateOptions()
{
    while (mStateOptions != nullptr) {
        FEStateOption* next = mStateOptions->mNext;
        operator delete(mStateOptions);
        mStateOptions = next;
    }
}

void FEStateManager::HandleMovieComplete() { VIEnableDimming(TRUE); }

void FEStateManager::HandleMovieStarted() { VIEnableDimming(FALSE); }

// Enters a state at once. Both state fields are set before the hook and HandleStateChange run, so
// a handler may call ChangeState again; mPrevState then holds the state in between. A finished
// flow and INT_MIN are refused with nothing changed.
void FEStateManager::ChangeState(int state)
{
    if (mSubState == kSubStateFinished) {
        bAssertMsg(false, "ERROR: Using an invalid FEStateManager!");
        return;
    }
    if (state == INT_MIN) {
        bAssertMsg(false, "ERROR: You can't use INT_MIN. FEStateManager is!");
        return;
    }
    mPrevState = mCurState;
    mCurState = state;
    if (sStateChangeHook != nullptr) sStateChangeHook(*this, state);
    HandleStateChange();
}

// The flag is needed because -1 is a valid state and so cannot mean that none is waiting.
void FEStateManager::SetNextState(int state)
{
    mNextState = state;
    mNextStateValid = true;
}

void FEStateManager::SetLastScreenPushed(const char* package)
{
    // strncpy leaves no terminator when it fills the buffer, hence the next line; names are cut at
    // 127 characters.
    std::strncpy(mLastScreenPushed, package, kScreenNameSize - 1);
    mLastScreenPushed[kScreenNameSize - 1] = '\0';
}

// The state changes before the package is queued, so HandleStateChange runs with no new screen
// yet, and HandleScreenConstructed later finds the new state in mCurState.
void FEStateManager::Push(const char* package, int state)
{
    ChangeState(state);
    if (FlowFEng() != nullptr) FlowFEng()->QueuePackagePush(package, 0);
    SetLastScreenPushed(package);
    FlowLogScreen(package, state);
}

// Unlike Push, the state waits until the top screen is destroyed, so reports that arrive meanwhile
// are still handled in the old state.
void FEStateManager::Pop(unsigned int leaveMsg, int state)
{
    SetNextState(state);
    LeaveCurrentScreen(leaveMsg);
    const FEPackage* base = FlowFEng() != nullptr ? FlowFEng()->FindPackageAtBase() : nullptr;
    if (base != nullptr) FlowLogScreen(base->name, state);
}

// Replaces toPop screens, the current one included, with one new screen. State and package are
// both parked until the old screens have gone.
void FEStateManager::Switch(const char* package, unsigned int leaveMsg, int state, int toPop)
{
    mNumScreensToPop = toPop;
    SetNextState(state);
    LeaveCurrentScreen(leaveMsg);
    SetNextScreen(package);
}

// Keeps its own copy of the name; null clears it. The old copy is freed first, so package must not
// point into mNextScreen.
void FEStateManager::SetNextScreen(const char* package)
{
    operator delete(mNextScreen);
    mNextScreen = nullptr;
    if (package == nullptr) return;
    const size_t size = std::strlen(package) + 1;
    mNextScreen = static_cast<char*>(operator new(size, kMemCategory_FE, "FEStateManager NextScreen", 0));
    if (mNextScreen != nullptr) std::memcpy(mNextScreen, package, size);
}

// Only asks the screen to leave; the flow goes on when it is destroyed. If no package has control
// there is no screen to report back, so the exit is completed directly.
void FEStateManager::LeaveCurrentScreen(unsigned int leaveMsg)
{
    cFEng* feng = FlowFEng();
    FEPackage* control = feng != nullptr ? feng->FindPackageWithControl() : nullptr;
    if (control == nullptr) {
        OnExitComplete();
        return;
    }
    feng->QueuePackageMessage(leaveMsg, control->name, nullptr);
    feng->QueueGameMessage(leaveMsg, control->name, kAllPortsUser);
}

// Starts the child on top of the screens already up. The flow owns child from here on.
void FEStateManager::PushChildManager(FEStateManager* child, int state)
{
    ChangeState(state);
    mChildManager = child;
    StartChildManager();
}

// Enters the state at once but holds the child in mNextManager until toPop screens have gone;
// until then reports still reach this flow.
void FEStateManager::SwitchChildManager(FEStateManager* child, int state, int toPop)
{
    ChangeState(state);
    mNextManager = child;
    mNumScreensToPop = toPop;
    LeaveCurrentScreen(LEAVE_ACCEPT);
}

void FEStateManager::StartChildManager()
{
    HandleChildFlowStart();
    if (mChildManager != nullptr) mChildManager->Start();
}

void FEStateManager::DeleteChildManagers(bool deferred)
{
    if (mChildManager == nullptr) return;
    // The deferred way is for calls that come from inside the child's own ProcessScreenTransition,
    // where deleting it at once would destroy the object whose method is still running.
    if (deferred)
        new (EventSys::Event::Allocate(sizeof(EDeleteChildManager), 0)) EDeleteChildManager(mChildManager);
    else
        delete mChildManager;
    mChildManager = nullptr;
}

void FEStateManager::Exit(int exitPoint, bool keepScreenCount)
{
    mExitPoint = exitPoint;
    Exit(keepScreenCount);
}

// With keepScreenCount the flow's screens are popped one by one before the parent is told; without
// it the count is zeroed and they stay up. With nothing to pop or pending, the parent is told
// inside this call, so a caller should return straight after it: a finished flow can enter no
// state.
void FEStateManager::Exit(bool keepScreenCount)
{
    if (!keepScreenCount) mNumScreensPushed = 0;
    mNextManager = mParentManager;
    mSubState = kSubStateLeaving;
    ProcessScreenTransition();
}

// Closes this flow and then its ancestors: the flag makes the finished flow call its parent's
// OnExitAll, whose default handler calls ExitAll again one level up.
void FEStateManager::ExitAll()
{
    if (mParentManager != nullptr) mExitingAllStateManagers = true;
    Exit(true);
}

void FEStateManager::ShowDialog(int state)
{
    ChangeState(state);
    HandleShowDialog();
}

void FEStateManager::PushMovie(const char* movie, int state, bool canSkip)
{
    SetCanSkipMovie(canSkip);
    ChangeState(state);
    FEAnyMovieScreen::PushMovie(movie, false);
    if (Mosk::MoskInterface::IsConnected() && movie != nullptr) {
        if (Mosk::TelemetryPlugin* telemetry = Mosk::MoskInterface::GetTelemetryPlugin())
            telemetry->LogAsset("FMV StateManager", movie, nullptr, 1);
    }
}

void FEStateManager::SwitchBack(const char* package, int state, int toPop)
{
    Switch(package, LEAVE_BACK, state, toPop);
    FlowLogScreen(package, state);
}

// Carries out parked work in a fixed order: state, next screen, pops of a leaving flow, next
// manager. The screen and pop steps return at once, because the flow must wait for another screen
// to be built or destroyed.
void FEStateManager::ProcessScreenTransition()
{
    if (mNextStateValid) {
        // Cleared before the change, since HandleStateChange may call Exit, which enters this
        // method again and would apply the state twice.
        mNextStateValid = false;
        ChangeState(mNextState);
    }
    if (mNextScreen != nullptr) {
        // The screen just destroyed is counted here. With a toPop of 2 the first call gets 1 and
        // asks another screen to leave; the second gets 0 and pushes the new one.
        if (--mNumScreensToPop > 0) {
            LeaveCurrentScreen(LEAVE_BACK);
        } else {
            if (FlowFEng() != nullptr) FlowFEng()->QueuePackagePush(mNextScreen, 0);
            // Must come before SetNextScreen(nullptr), which frees the name.
            SetLastScreenPushed(mNextScreen);
            SetNextScreen(nullptr);
        }
        return;
    }
    // With two screens counted, the flow comes by here at 2 and at 1, and goes on to its parent at
    // 0.
    if (mSubState == kSubStateLeaving && mNumScreensPushed > 0) {
        LeaveCurrentScreen(LEAVE_BACK);
        return;
    }
    // A root flow, whose parent is null, stops here once its screens are gone.
    if (mNextManager == nullptr) return;
    if (mNextManager == mParentManager) {
        mNextManager = nullptr;
        // Set before the parent is called, so that GetActiveManager, used by the parent's
        // OnExitAll, stops at the parent and not at this flow.
        mSubState = kSubStateFinished;
        FEStateManager* parent = mParentManager;
        if (mExitingAllStateManagers) {
            parent->OnExitAll();
        } else if (parent == nullptr) {
            bAssertMsg(false, "FEStateManager can't find a parent manager!");
        } else {
            bAssertMsg(mNumScreensPushed == 0, "FEStateManager trying to exit with screens still pushed!");
            parent->OnChildFlowDone(mExitPoint);
        }
        // The parent's deletion is deferred to the event queue, so this flow is still alive here.
        HandleFlowDone();
        return;
    }
    if (--mNumScreensToPop > 0) {
        LeaveCurrentScreen(LEAVE_BACK);
        return;
    }
    mChildManager = mNextManager;
    // Cleared before the start: a child that finishes within its Start calls back into this flow,
    // which may then park another manager here.
    mNextManager = nullptr;
    StartChildManager();
}
