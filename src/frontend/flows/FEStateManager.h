// The base of every front-end flow: a state machine that shows packaged
// screens, reacts to what they report and may run one child flow. Reports
// enter at the root and reach the deepest flow still active. Screen changes
// are asynchronous: a flow asks the top screen to leave and continues once
// the screen object is destroyed (ProcessScreenTransition).
#pragma once

#include <climits>

#include "sound/MenuSoundTriggers.h"

// Declares the contract between a flow and the screens that report to it. The On methods take
// reports in and find the flow concerned; the virtual Handle methods are where a derived flow
// reacts, and nearly all do nothing by default. A derived flow supplies Start, which its parent
// calls, and moves itself with the protected methods, which either enter a state at once or park
// it until a screen is gone. The public fields hold the flow's state, parked requests and links to
// its parent and child.
class MenuScreen;

// The values are indexes: 0 to 11 select a handler in OnPadButton and OnPadButtonRelease, and 0 to
// 13 match the name list in TranslateFEButtonHash. Renumbering means changing those tables too.
enum ePadButton : int {
    BUTTON_0 = 0,
    BUTTON_1,
    BUTTON_2,
    BUTTON_3,
    BUTTON_4,
    BUTTON_5,
    BUTTON_6,
    BUTTON_7,
    BUTTON_8,
    BUTTON_9,
    PAD_LTRIGGER = 10,
    PAD_RTRIGGER = 11,
    PAD_ACCEPT = 12,
    PAD_START = 13,
    // Result for the general button message, which names no single button; it has no entry in the
    // handler tables.
    PAD_BUTTON_PRESSED = 14,
    PAD_BUTTON_UNDEFINED = 15,
};

// Leave the top screen going back, or going forward.
constexpr unsigned int LEAVE_BACK = 0x93E8A57Cu;
constexpr unsigned int LEAVE_ACCEPT = 0x2E76EDFBu;

// A remembered choice: the option chosen in a state of the flow.
struct FEStateOption {
    FEStateOption(int state, int option) : mState(state), mOption(option) {}
    FEStateOption* mNext = nullptr;
    int mState;
    int mOption;
};

// Set while a movie timed out, so that any movie may be skipped.
extern bool gSkipMovieFromTimeOut;

class FEStateManager {
public:
    static constexpr int kSubStateRunning = 0;
    // From Exit until the last counted screen is gone; the flow still receives reports.
    static constexpr int kSubStateLeaving = 3;
    // Final: ChangeState refuses to work, and the parent no longer routes reports here.
    static constexpr int kSubStateFinished = -1;
    // Includes the terminator.
    static constexpr int kScreenNameSize = 128;

    explicit FEStateManager(FEStateManager* parent, int entryPoint = 0);
    virtual ~FEStateManager();
    // The flow owns its child, mNextScreen and the option list through raw pointers; a copy would
    // free them twice.
    FEStateManager(const FEStateManager&) = delete;
    FEStateManager& operator=(const FEStateManager&) = delete;

    virtual eMenuSoundTriggers OnNotifySound(unsigned int msg, eMenuSoundTriggers sound);
    virtual void OnPadButton(ePadButton button);
    virtual void OnPadButtonRelease(ePadButton button);
    virtual void OnScreenTick();
    virtual void SetCanSkipMovie(bool canSkip) { mCanSkipMovie = canSkip; }
    // The global overrides the movie's own setting, so a movie pushed with canSkip false can still
    // be skipped.
    virtual bool GetCanSkipMovie() const { return mCanSkipMovie || gSkipMovieFromTimeOut; }
    virtual void Start() = 0;
    virtual void SetInitialOption(MenuScreen* screen);
    virtual void HandleAutosave() {}
    virtual void HandleButtonPressed(unsigned int) {}
    virtual void HandleButtonHighlight(unsigned int) {}
    virtual void HandleChildFlowStart() {}
    virtual void HandleChildFlowDone(int) {}
    virtual void HandleEasterEggActivated(int) {}
    virtual void HandleEnterComplete() {}
    virtual void HandleEvent(int) {}
    // Passes the exit on to the parent. An override that never calls ExitAll ends the chain at
    // this flow.
    virtual void HandleExitAll() { ExitAll(); }
    virtual void HandleExitComplete() {}
    virtual void HandleFlowDone() {}
    // Only the value 1 counts as yes; IsGameMode takes any other result, even a nonzero one, as
    // no.
    virtual int HandleIsGameMode(int) { return 0; }
    virtual void HandleMouseChanged() {}
    virtual void HandleMouseWheelDown() {}
    virtual void HandleMouseWheelUp() {}
    virtual void HandleMouseEnter(unsigned int) {}
    virtual void HandleMouseExit(unsigned int) {}
    // Turns display dimming back on after HandleMovieStarted turned it off; an override of either
    // should call the base to keep the two paired.
    virtual void HandleMovieComplete();
    virtual void HandleMovieStarted();
    virtual eMenuSoundTriggers HandleNotifySound(unsigned int, eMenuSoundTriggers sound) { return sound; }
    virtual void HandleOnlineDisconnect() {}
    virtual void HandleOptionHighlighted(unsigned int) {}
    virtual void HandleOptionSelected(unsigned int, ePadButton) {}
    virtual void HandlePadAccept() {}
    virtual void HandlePadBack() {}
    virtual void HandlePadDown() {}
    virtual void HandlePadButton0() {}
    virtual void HandlePadButton1() {}
    virtual void HandlePadButton2() {}
    virtual void HandlePadButton3() {}
    virtual void HandlePadButton4() {}
    virtual void HandlePadButton5() {}
    virtual void HandlePadButton6() {}
    virtual void HandlePadButton7() {}
    virtual void HandlePadButton8() {}
    virtual void HandlePadButton9() {}
    virtual void HandlePadButton0Release() {}
    virtual void HandlePadButton1Release() {}
    virtual void HandlePadButton2Release() {}
    virtual void HandlePadButton3Release() {}
    virtual void HandlePadButton4Release() {}
    virtual void HandlePadButton5Release() {}
    virtual void HandlePadButton6Release() {}
    virtual void HandlePadButton7Release() {}
    virtual void HandlePadButton8Release() {}
    virtual void HandlePadButton9Release() {}
    virtual void HandleLTrigger() {}
    virtual void HandleLTriggerRelease() {}
    virtual void HandlePadLeft(unsigned int) {}
    // The form OnPadLeft calls. Overriding just one overload hides the other in the derived class.
    virtual void HandlePadLeft(unsigned int, unsigned int) {}
    virtual void HandlePadUp() {}
    virtual void HandlePadRight(unsigned int) {}
    virtual void HandlePadRight(unsigned int, unsigned int) {}
    virtual void HandlePadStart() {}
    virtual void HandlePadQuit() {}
    virtual void HandleRefresh() {}
    virtual void HandleRTrigger() {}
    virtual void HandleRTriggerRelease() {}
    virtual void HandleScreenConstructed() {}
    virtual void HandleScreenDestructed() {}
    virtual void HandleScreenTick() {}
    virtual void HandleScreenTimeout() {}
    virtual void HandleShowDialog() {}
    virtual void HandleSignInComplete() {}
    virtual void HandleStateChange() {}
    virtual void HandleWidgetValueChanged(unsigned int, unsigned int) {}

    // Reports from the screens and services, routed to the deepest active flow.
    void OnPadAccept();
    void OnPadBack();
    void OnPadUp();
    void OnPadDown();
    void OnPadStart();
    void OnPadQuit();
    void OnPadLeft(unsigned int objectHash, unsigned int controlMask);
    void OnPadRight(unsigned int objectHash, unsigned int controlMask);
    void OnButtonPressed(unsigned int objectHash);
    void OnButtonHighlight(unsigned int objectHash);
    void OnOptionHighlighted(unsigned int option);
    void OnOptionSelected(unsigned int option, ePadButton button);
    void OnWidgetValueChanged(unsigned int widget, unsigned int message);
    void OnMouseChanged();
    void OnMouseWheelUp();
    void OnMouseWheelDown();
    void OnMouseEnter(unsigned int objectHash);
    void OnMouseExit(unsigned int objectHash);
    void OnEnterComplete();
    void OnExitComplete();
    void OnScreenConstructed(MenuScreen* screen);
    void OnScreenDestructing(MenuScreen* screen);
    void OnScreenDestructed();
    void OnMovieStarted();
    void OnMovieComplete();
    void OnEvent(int event);
    void OnAutosave();
    void OnSignInComplete();
    // Unlike the reports above, this acts on the flow it is called on, which is the parent of the
    // finished child.
    void OnChildFlowDone(int exitPoint);
    void OnExitAll();
    bool IsGameMode(int mode);
    static ePadButton TranslateFEButtonHash(unsigned int msg);

    // The deepest flow still active below (and including) this one.
    FEStateManager* GetActiveManager();

    int mCurState = 0;
    int mEntryPoint;
    // Handed to the parent's HandleChildFlowDone; stays -1 unless the Exit that takes an exit
    // point is used.
    int mExitPoint = -1;
    int mNextState = -1;
    // One step of history only, overwritten by each ChangeState.
    int mPrevState = -1;
    int mSubState = kSubStateRunning;
    char mLastScreenPushed[kScreenNameSize] = {};
    // Owned copy; non-null means a switch is waiting for old screens to go.
    char* mNextScreen = nullptr;
    bool mNextStateValid = false;
    bool mExitingAllStateManagers = false;
    // Screens now up that were built while this flow was in the active chain, those of its
    // children included.
    int mNumScreensPushed = 0;
    // Counted down once per destroyed screen while a switch to a screen or a child is pending.
    int mNumScreensToPop = 0;
    FEStateManager* mParentManager;
    FEStateManager* mChildManager = nullptr;
    // Either a child waiting to start or, when equal to mParentManager, the sign that this flow is
    // exiting.
    FEStateManager* mNextManager = nullptr;
    FEStateOption* mStateOptions = nullptr;  // newest first
    bool mCanSkipMovie = false;

    // Told of every state a flow enters, after the flow has taken it; null
    // but in tests that follow the front end's road.
    static inline void (*sStateChangeHook)(const FEStateManager& flow, int state) = nullptr;

protected:
    void ChangeState(int state);
    void SetNextState(int state);
    void Push(const char* package, int state);
    void Pop(unsigned int leaveMsg, int state);
    void PopBack(int state) { Pop(LEAVE_BACK, state); }
    void PopForward(int state) { Pop(LEAVE_ACCEPT, state); }
    void Switch(const char* package, unsigned int leaveMsg, int state, int toPop);
    void SwitchBack(const char* package, int state, int toPop);
    void SetNextScreen(const char* package);
    void LeaveCurrentScreen(unsigned int leaveMsg);
    void PushChildManager(FEStateManager* child, int state);
    void SwitchChildManager(FEStateManager* child, int state, int toPop);
    void StartChildManager();
    void DeleteChildManagers(bool deferred);
    void Exit(int exitPoint, bool keepScreenCount);
    // Beware of a single number: Exit(2) converts to bool and lands here as keepScreenCount true,
    // leaving mExitPoint unchanged.
    void Exit(bool keepScreenCount);
    void ExitAll();
    void ShowDialog(int state);
    void PushMovie(const char* movie, int state, bool canSkip);
    void ProcessScreenTransition();
    // Removes and deletes every remembered option.
    void ClearStateOptions();

private:
    void SetLastScreenPushed(const char* package);
};
