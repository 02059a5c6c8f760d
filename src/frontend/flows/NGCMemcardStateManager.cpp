// The console's memory-card flow: see NGCMemcardStateManager.h.
#include "frontend/flows/NGCMemcardStateManager.h"

#include "database/DALManager.h"
#include "database/memcard/MemcardManager.h"
#include "frontend/FEManager.h"
#include "frontend/cFEng.h"
#include "frontend/feng/FEngine.h"
#include "frontend/localization/Localization.h"
#include "menus/common/FEDialogScreen.h"
#include "platform/startup/ConsoleShell.h"

using namespace PlenkmcIface;

namespace {
// Runs the memory-card flow as a chain of states: a state asks the card manager for work, and the
// manager's answer in an On...Done or OnFailed method picks the next state, a prompt or the exit.
// A profile load searches the card first, then loads, offers to delete what is there or offers to
// create a save. What the flow has no case for goes to FEMemcardStateManager. The static flags
// outlive a single flow object, so later flows see what earlier ones found, until ForgetRun clears
// them.
constexpr int kNumPointers = 4;
constexpr unsigned int kLoadMessageIds[] = {0x4000, 0x1000, 0x2000};
constexpr unsigned int kSaveMessageIds[] = {0x400, 0x100, 0x200};
// Also the last id of kSaveMessageIds, so hiding the save group hides this message too.
constexpr unsigned int kCreatingSaveMessage = 0x200;
constexpr unsigned int kAskDeleteText = 0x15CC10B9u;
constexpr unsigned int kAskDeleteKeep = 0x75C00D83u;
constexpr unsigned int kAskDeleteAll = 0xCF50D940u;
constexpr unsigned int kAskCreateText = 0x6C5157D3u;

void NGCSetMessages(const unsigned int (&ids)[3], bool show)
{
    MemcardManager* card = MemcardManager::spInstance;
    if (card == nullptr) return;
    for (unsigned int id : ids) card->SetMessage(show ? MESSAGE_SHOW : MESSAGE_HIDE, id);
}

// Gives the first of kNumPointers pointers, or null until the engine exists, which callers must
// check before indexing.
FEMouse* NGCPointers()
{
    return cFEng::mInstance != nullptr && cFEng::mInstance->mFEng != nullptr ? cFEng::mInstance->mFEng->Mouse : nullptr;
}
}  // namespace

void NGCMemcardStateManager::DisplayLoadMessages(bool show) { NGCSetMessages(kLoadMessageIds, show); }

void NGCMemcardStateManager::DisplaySaveMessages(bool show) { NGCSetMessages(kSaveMessageIds, show); }

void NGCMemcardStateManager::HideMessageGroups()
{
    DisplayLoadMessages(false);
    DisplaySaveMessages(false);
}

// These statics stay set when a flow ends. Without the reset the next start would skip its profile
// load, and a card turned off by an earlier answer or failure would stay off.
void NGCMemcardStateManager::ForgetRun()
{
    sBootcheckSuccessful = sAutoloadComplete = false;
    sSaveType = SAVETYPE_NONE;
    sSaveIdx = 0;
    sCardStatus = STATUS_OK;
    sAutosaveEntryFound = sAutosaveOverwriteConfirmed = false;
    IsMemcardEnabled = 1;
}

void NGCMemcardStateManager::StartLoadProfiles()
{
    // The start-up load runs once a run, after a good card check; a card
    // short of space is asked again, so that the player can make room.
    if ((!sAutoloadComplete && sBootcheckSuccessful) || IsLackOfSpace(sCardStatus)) {
        // Set before the search starts, so a second call leaves the flow at once unless the card
        // is short of space.
        sAutoloadComplete = true;
        ChangeState(MCFLOW_FIND_ENTRIES);
    } else {
        ExitFlow();
    }
}

void NGCMemcardStateManager::HandleStateChange()
{
    MemcardManager* card = MemcardManager::spInstance;
    switch (mCurState) {
    case MCFLOW_PROBE_SAVE:
        if (card == nullptr) return;
        card->ShowMessages(false);
        card->Load(SAVETYPE_PROFILES, 0);
        break;
    // These states only wait, for the player's answer or for the save to end. Their empty case
    // keeps them out of the base class's handling.
    case MCFLOW_ASK_DELETE:
    case MCFLOW_CREATING_SAVE:
    case MCFLOW_ASK_CREATE_SAVE: break;
    case MCFLOW_DELETE_ALL:
        if (card == nullptr) return;
        ShowAutosaveIcon();
        card->Delete(SAVETYPE_ALL, 0, true);
        break;
    case MCFLOW_SAVE:
        DisplaySaveMessages(false);
        FEMemcardStateManager::HandleStateChange();
        break;
    case MCFLOW_CREATE_SAVE:
        if (card == nullptr) return;
        ShowAutosaveIcon();
        // The state moves on before the save is requested. MCFLOW_CREATING_SAVE does nothing on
        // entry, so no second save starts.
        ChangeState(MCFLOW_CREATING_SAVE);
        card->Save(SAVETYPE_ALL, 0);
        break;
    case MCFLOW_LOAD:
        DisplayLoadMessages(false);
        FEMemcardStateManager::HandleStateChange();
        break;
    default: FEMemcardStateManager::HandleStateChange(); break;
    }
}

void NGCMemcardStateManager::EnableDialogPointer()
{
    FEMouse* pointers = NGCPointers();
    if (pointers == nullptr) return;
    const int port = FEManager::mInstance != nullptr ? FEManager::mInstance->GetPlayersJoystickPort(0) : -1;
    for (int i = 0; i < kNumPointers; ++i) {
        // With a known port only that player's pointer is turned on: port 5 gives 5 % 4 = 1, the
        // second pointer. With a negative port all four are turned on, so that someone can answer.
        if (port >= 0 && i != port % kNumPointers) continue;
        pointers[i].bHasInteraction = true;
        pointers[i].bIsEnabled = true;
    }
}

// Turns off all four, whichever EnableDialogPointer turned on, so the port need not be known here.
void NGCMemcardStateManager::DisablePointers()
{
    FEMouse* pointers = NGCPointers();
    if (pointers == nullptr) return;
    for (int i = 0; i < kNumPointers; ++i) {
        pointers[i].bHasInteraction = false;
        pointers[i].bIsEnabled = false;
    }
}

void NGCMemcardStateManager::HandleShowDialog()
{
    EnableDialogPointer();
    if (mCurState == MCFLOW_ASK_DELETE) {
        mWaitingForInput = true;
        MemcardManager* card = MemcardManager::spInstance;
        // Points into the card manager's own entry list and owns nothing; null when there is no
        // entry to show.
        mCurrentEntry = card != nullptr && card->mNumEntries > 0 ? &card->mEntries[0] : nullptr;
        // The button order matters: HandleButtonPressed reads GetButtonHash(1) as delete all, so
        // swapping the two labels would delete the files of a player who chose to keep them.
        FEDialogScreen::ShowDialog(GetLocalizedString(kAskDeleteText), GetLocalizedString(kAskDeleteKeep),
                                   GetLocalizedString(kAskDeleteAll), nullptr);
    } else if (mCurState == MCFLOW_ASK_CREATE_SAVE) {
        mWaitingForInput = true;
        FEDialogScreen::sDefaultButton = 1;
        FEDialogScreen::ShowYesNo(GetLocalizedString(kAskCreateText));
    } else {
        FEMemcardStateManager::HandleShowDialog();
    }
}

void NGCMemcardStateManager::AnswerDelete(bool deleteAll)
{
    if (deleteAll) {
        ChangeState(MCFLOW_DELETE_ALL);
    } else {
        // Keeping the files means playing on with the card turned off.
        IsMemcardEnabled = 0;
        ExitFlow();
    }
}

void NGCMemcardStateManager::AnswerCreateSave(bool create)
{
    if (create) {
        // The order matters: hiding the group also hides kCreatingSaveMessage, which is then shown
        // again on its own.
        DisplaySaveMessages(false);
        if (MemcardManager::spInstance != nullptr) MemcardManager::spInstance->SetMessage(MESSAGE_SHOW, kCreatingSaveMessage);
        mWiiSavingMultiFiles = 0;
        ChangeState(MCFLOW_CREATE_SAVE);
    } else {
        IsMemcardEnabled = 0;
        ExitFlow();
    }
}

// The wait flag and the pointers are cleared before the answer is acted on. An answer can lead to
// another dialog, whose HandleShowDialog sets them again; clearing them afterwards would leave
// that dialog without a pointer. If the delete prompt's dialog is gone, the answer counts as keep,
// so nothing is deleted by accident.
void NGCMemcardStateManager::HandleButtonPressed(unsigned int hash)
{
    mWaitingForInput = false;
    DisablePointers();
    if (mCurState == MCFLOW_ASK_DELETE)
        AnswerDelete(FEDialogScreen::sInstance != nullptr && hash == FEDialogScreen::GetButtonHash(1));
    else if (mCurState == MCFLOW_ASK_CREATE_SAVE)
        AnswerCreateSave(IsYes(hash));
    else
        FEMemcardStateManager::HandleButtonPressed(hash);
}

// Back on either prompt counts as the answer that leaves the card untouched: keep the files, or
// create no save.
void NGCMemcardStateManager::HandlePadBack()
{
    if (mCurState == MCFLOW_ASK_DELETE) {
        mWaitingForInput = false;
        AnswerDelete(false);
    } else if (mCurState == MCFLOW_ASK_CREATE_SAVE) {
        mWaitingForInput = false;
        AnswerCreateSave(false);
    } else {
        FEMemcardStateManager::HandlePadBack();
    }
}

// Asks only in a flow entered for an autosave and only until the player has confirmed. OnLoadDone
// clears the confirmation, so a finished load makes the next autosave ask again.
bool NGCMemcardStateManager::NeedToShowAutosaveOverwriteMsg()
{
    return ShowAutosaveOverwriteConfirmDialog() && mEntryPoint == MCENTRY_AUTOSAVE && !sAutosaveOverwriteConfirmed;
}

// The flags are set before the base class goes on, since StartLoadProfiles reads
// sBootcheckSuccessful to decide whether to search the card.
void NGCMemcardStateManager::OnBootupCheckDone(CardStatus status, BootupCheckResults results)
{
    if (status == STATUS_OK) {
        sBootcheckSuccessful = true;
    } else {
        IsMemcardEnabled = 0;
        if (status == STATUS_EXIT_TO_CARD_MANAGER) MemcardReboot();
    }
    FEMemcardStateManager::OnBootupCheckDone(status, results);
}

// Searches again rather than leaving: in a profile load, an emptied card then gives 0 entries and
// brings up the create-save prompt.
void NGCMemcardStateManager::OnDeleteDone(eSaveType)
{
    HideAutosaveIcon();
    ChangeState(MCFLOW_FIND_ENTRIES);
}

void NGCMemcardStateManager::OnFailed(TaskResult result, CardStatus status)
{
    HideAutosaveIcon();
    SetAutosaveOption(0);
    if (result == RESULT_FAILED && (status == STATUS_ENTRY_DELETED || status == STATUS_ENTRY_CORRUPTED)) {
        // A damaged save is deleted and the search starts again.
        ShowAutosaveIcon();
        if (MemcardManager::spInstance != nullptr) MemcardManager::spInstance->Delete(SAVETYPE_ALL, 0, true);
        // Leaves before the exit point and the base class's failure handling, as the flow carries
        // on from OnDeleteDone.
        return;
    }
    // A cancelled task with one of these states means that the player goes on without a usable
    // save, so the card is turned off.
    if (result == RESULT_CANCELLED &&
        (status == STATUS_ENTRY_CORRUPTED || status == STATUS_ENTRY_NOT_FOUND || IsLackOfSpace(status)))
        IsMemcardEnabled = 0;
    mExitPoint = 2;
    FEMemcardStateManager::OnFailed(result, status);
}

// Without a card manager the count is 0, so the card is used only where it exists. In a profile
// load, 0 game entries offer to create a save, 2 entries among 3 files offer to delete, and 3
// among 3 load. A save entry needs an existing save to load first, and otherwise leaves through
// exit 2.
void NGCMemcardStateManager::OnFindEntriesDone(CardStatus status)
{
    MemcardManager* card = MemcardManager::spInstance;
    const unsigned int found = card != nullptr ? card->GetNumGameEntries() : 0;
    if (mEntryPoint == MCENTRY_LOAD_PROFILES) {
        if (found == 0)
            ShowDialog(MCFLOW_ASK_CREATE_SAVE);
        else if (found != card->GetTotalNbOfFiles())
            ShowDialog(MCFLOW_ASK_DELETE);
        else
            ChangeState(MCFLOW_LOAD);
    } else if (mEntryPoint == MCENTRY_SAVE) {
        if (found > 0) {
            card->Load(SAVETYPE_PROFILES, 0);
        } else {
            mExitPoint = 2;
            ExitFlow();
        }
    } else {
        FEMemcardStateManager::OnFindEntriesDone(status);
    }
}

// Both a real load and the autosave's probe end here, as both call Load; the entry point and the
// MCFLOW_PROBE_SAVE state tell them apart. The autosave flags are cleared first, so that only a
// successful probe leaves sAutosaveEntryFound set, and it is set before StartAutosaveFlow runs.
void NGCMemcardStateManager::OnLoadDone(eVersionCheckState check)
{
    mExitPoint = 1;
    HideAutosaveIcon();
    sAutosaveOverwriteConfirmed = false;
    sAutosaveEntryFound = false;
    MemcardManager* card = MemcardManager::spInstance;
    if (check != VERSION_CHECK_STATE_OK) {
        ShowDialog(MCFLOW_ASK_DELETE);
    } else if (mEntryPoint == MCENTRY_AUTOSAVE && mCurState == MCFLOW_PROBE_SAVE) {
        // The autosave's look for a save found one: the autosave goes on to
        // overwrite it, rather than ending with nothing saved.
        sAutosaveEntryFound = true;
        StartAutosaveFlow(mUseAutosaveIcon);
    } else if (card != nullptr && card->NeedToEnableAutosave()) {
        ChangeState(MCFLOW_ENABLE_AUTOSAVE);
    } else {
        ExitFlow();
    }
}

void NGCMemcardStateManager::OnShowMessage(const char16_t* msg, unsigned long nButtons, const char16_t** buttons)
{
    // Only a message with buttons needs a pointer to answer it.
    if (nButtons > 0)
        EnableDialogPointer();
    else
        ShowAutosaveIcon();  // a progress message
    FEMemcardStateManager::OnShowMessage(msg, nButtons, buttons);
}
