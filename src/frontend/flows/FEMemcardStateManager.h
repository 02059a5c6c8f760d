// The memory-card flow: runs one save-system operation (the start-up card
// check, the profile load, a load, a save, an autosave) over the save
// manager, answers the save library's messages through the dialog box, shows
// the autosave icon and pauses a race while it needs the player. The save
// manager reports every library result to the running flow (sInstance)
// through the On operations; the flow ends with exit point 1 (done) or 2
// (failed or declined). Only the console's flow (NGCMemcardStateManager) is
// ever made.
#pragma once

#include "database/SaveTypes.h"
#include "database/savelib/memcard_interface_types.h"
#include "frontend/flows/FEStateManager.h"
#include "platform/input/IUnplugErrorAllowable.h"

enum eVersionCheckState : int;

// What the creator asks the flow to do.
enum eMemcardEntryPoint : int {
    MCENTRY_LOAD_PROFILES = 0,
    MCENTRY_AUTOSAVE = 1,
    MCENTRY_BOOTUP_CHECK = 2,
    MCENTRY_LOAD = 5,
    MCENTRY_SAVE = 6,
};

enum eMemcardFlowState : int {
    MCFLOW_FIND_ENTRIES = 0,
    MCFLOW_AUTOSAVE_ICON = 3,
    MCFLOW_AUTOSAVE_QUIET = 4,
    MCFLOW_BOOTUP_CHECK = 5,
    MCFLOW_AUTOSAVE_OFF_NOTICE = 6,
    MCFLOW_ASK_ENABLE_AUTOSAVE = 7,
    MCFLOW_ASK_SAVE = 11,
    MCFLOW_DISABLE_AUTOSAVE = 14,
    MCFLOW_PROBE_SAVE = 16,
    MCFLOW_ENABLE_AUTOSAVE = 18,
    MCFLOW_ASK_DELETE = 20,
    MCFLOW_DELETE_ALL = 21,
    MCFLOW_SAVE = 23,
    MCFLOW_CREATE_SAVE = 24,
    MCFLOW_CREATING_SAVE = 25,
    MCFLOW_LOAD = 26,
    MCFLOW_ASK_CREATE_SAVE = 30,
};

// A library message with its buttons, as last shown.
struct MemcardMessage {
    MemcardMessage() = default;
    ~MemcardMessage();
    MemcardMessage(const MemcardMessage&) = delete;
    MemcardMessage& operator=(const MemcardMessage&) = delete;

    unsigned int mnButtons = 0;
    unsigned short* mpMsg = nullptr;
    unsigned short** mpButtonMsgs = nullptr;  // mnButtons texts
};

// The global switch: 0 turns all saving off for the rest of the run.
extern int IsMemcardEnabled;

class FEMemcardStateManager : public FEStateManager, public IUnplugErrorAllowable {
public:
    using CardStatus = PlenkmcIface::CardStatus;
    using TaskResult = PlenkmcIface::TaskResult;
    using AutosaveState = PlenkmcIface::AutosaveState;
    using MonitorState = PlenkmcIface::MonitorState;

    static constexpr unsigned int kAutosaveLockout = 0x20;
    static constexpr int kAutosaveIconPriority = 0x68;
    static constexpr const char* kAutosavePackage = "Autosave_Overlay.fng";

    // The console's flow, for `parent` to push or switch to; callers set
    // sSaveType and sSaveIdx first where the entry point needs them.
    static FEMemcardStateManager* CreateInstance(FEStateManager* parent, int entryPoint);

    FEMemcardStateManager(FEStateManager* parent, int entryPoint);
    ~FEMemcardStateManager() override;

    void Start() override;
    void HandleStateChange() override;
    void HandleShowDialog() override;
    void HandleButtonPressed(unsigned int hash) override;
    void HandlePadBack() override;
    void HandleFlowDone() override;

    // The save manager's reports.
    virtual bool NeedToShowAutosaveOverwriteMsg() { return ShowAutosaveOverwriteConfirmDialog(); }
    virtual void OnBootupCheckDone(CardStatus status, PlenkmcIface::BootupCheckResults results);
    virtual void OnCardChanged(TaskResult, CardStatus) {}
    virtual void OnCardChecked(const PlenkmcIface::CardInfo*) {}
    virtual void OnDeleteDone(eSaveType) {}
    virtual void OnFailed(TaskResult result, CardStatus status);
    virtual void OnFindEntriesDone(CardStatus status);
    virtual void OnLoadDone(eVersionCheckState) {}
    virtual void OnSaveDone(eSaveType type);
    virtual void OnSetAutosaveDone(TaskResult result, CardStatus status, AutosaveState state);
    virtual void OnSetMonitorDone(CardStatus, MonitorState) {}
    virtual void OnShowMessage(const char16_t* msg, unsigned long nButtons, const char16_t** buttons);
    bool IsUnplugMessageAllowed() override { return mCurState == MCFLOW_ASK_CREATE_SAVE; }
    virtual void ExitFlow();
    virtual bool ShowAutosaveOverwriteConfirmDialog() { return false; }
    virtual void StartAutosaveFlow(bool useIcon);

    void ShowAutosaveIcon();
    void HideAutosaveIcon();

    bool mAutosaveIconShowing = false;
    MemcardMessage* mpMessage = nullptr;
    bool mWaitingForInput = false;
    bool mUseAutosaveIcon = false;
    bool mPauseRequested = false;

    static inline FEMemcardStateManager* sInstance = nullptr;
    static inline eSaveType sSaveType = SAVETYPE_NONE;
    static inline int sSaveIdx = 0;
    static inline CardStatus sCardStatus = PlenkmcIface::STATUS_OK;
    static inline bool sAutosaveEntryFound = false;
    static inline bool sAutosaveOverwriteConfirmed = false;

protected:
    // The start of a profile load; the base has none and ends the flow.
    virtual void StartLoadProfiles() { ExitFlow(); }
    // Hides the console's own load and save messages at the start.
    virtual void HideMessageGroups() {}
    // Lets the first player's pointer answer a message, or takes all pointers away.
    virtual void EnableDialogPointer() {}

    // The player's answer to the autosave notice or to the two questions (OK counts as no).
    void AnswerDialog(bool yes);
    bool NeedPause() const;
    void RequestPause();
    // The dialog button's choice for the library: option 1 to 3 for buttons 0 to 2.
    static PlenkmcIface::MessageChoices TranslateButtonHash(unsigned int hash);
    static bool IsYes(unsigned int hash);
    static bool IsLackOfSpace(CardStatus status);
    static bool IsAutosaveOptionOn();
    static void SetAutosaveOption(int value);
};
