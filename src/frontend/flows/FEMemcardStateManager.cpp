// The memory-card flow: see FEMemcardStateManager.h.
#include "frontend/flows/FEMemcardStateManager.h"

#include "core/Korb.hpp"
#include "core/memory/MemCategory.h"
#include "core/memory/MemoryOperators.h"
#include "database/DALManager.h"
#include "database/DALPauseStates.h"
#include "database/memcard/MemcardInterface.h"
#include "database/memcard/MemcardManager.h"
#include "frontend/FEManager.h"
#include "frontend/cFEng.h"
#include "frontend/flows/NGCMemcardStateManager.h"
#include "frontend/localization/Localization.h"
#include "main/GameFlowManager.h"
#include "main/Joylog.h"
#include "menus/common/FEDialogScreen.h"
#include "platform/startup/WiiHomeMenu.h"

using namespace PlenkmcIface;

namespace {
constexpr int kDALWidescreen = 5057;
constexpr unsigned int kFlowStartMessage = 0x1B244EC4u;
constexpr unsigned int kFlowDoneMessage = 0xBE3E422Bu;
constexpr unsigned int kIconShowMessage = 0x001C8ACEu;
constexpr unsigned int kIconWideLayout = 0xF4FE8285u;
constexpr unsigned int kIconNarrowLayout = 0xF4F9AE78u;
constexpr unsigned int kAutosaveOffText = 0xB04DA4ADu;
constexpr unsigned int kAskSaveText = 0x3EE530DAu;
constexpr unsigned int kAskAutosaveText = 0xE3E7A6C6u;
constexpr int kPauseForMemcard = 4;

// Messages are dropped while no cFEng exists, so the flow can call this without checking for the
// front end first.
void MemcardQueueMessage(unsigned int msg, const char* package)
{
    if (cFEng::mInstance != nullptr) cFEng::mInstance->QueuePackageMessage(msg, package, nullptr);
}

// The caller owns the returned array and must release it with delete[]. Null text stays null,
// while an empty text still gives a one-element array holding the terminator. For "OK", n ends at
// 2, three elements are allocated and indexes 0 to 2 are copied, so the terminator comes along.
unsigned short* MemcardCopyText(const char16_t* text)
{
    if (text == nullptr) return nullptr;
    int n = 0;
    while (text[n] != 0) ++n;
    unsigned short* copy = new (kMemCategory_Memcard, "MemcardMessage", 0) unsigned short[n + 1];
    for (int i = 0; i <= n; ++i) copy[i] = text[i];
    return copy;
}
}  // namespace

// Frees the message text and each button text before the array that holds them. mnButtons must
// match the number of filled entries, since the loop trusts it. The null test covers a message
// whose button array was never allocated.
MemcardMessage::~MemcardMessage()
{
    delete[] mpMsg;
    for (unsigned int i = 0; mpButtonMsgs != nullptr && i < mnButtons; ++i) delete[] mpButtonMsgs[i];
    delete[] mpButtonMsgs;
}

FEMemcardStateManager* FEMemcardStateManager::CreateInstance(FEStateManager* parent, int entryPoint)
{
    return new (kMemCategory_Memcard, "NGCMemcardStateManager", 0) NGCMemcardStateManager(parent, entryPoint);
}

FEMemcardStateManager::FEMemcardStateManager(FEStateManager* parent, int entryPoint) : FEStateManager(parent, entryPoint)
{
    sInstance = this;
}

// A newer flow may already have put itself in sInstance, so the pointer is cleared only when it
// still names this object. Otherwise the reports of the save manager would lose the running flow.
FEMemcardStateManager::~FEMemcardStateManager()
{
    delete mpMessage;
    if (sInstance == this) sInstance = nullptr;
}

void FEMemcardStateManager::Start()
{
    // Exit point 1 stands unless a later step changes it: a start-up check with a bad status, or
    // the back button on the save question, sets 2.
    mExitPoint = 1;
    if (IsMemcardEnabled == 0) {
        ExitFlow();
        return;
    }
    MemcardManager* card = MemcardManager::spInstance;
    if (card != nullptr) card->ShowMessages(true);
    HideMessageGroups();
    // The profile load skips this block and so may start without a MemcardManager. The other entry
    // points need one, and OnStartFlow has to run before the switch below starts any operation.
    if (mEntryPoint != MCENTRY_LOAD_PROFILES) {
        if (mEntryPoint != MCENTRY_BOOTUP_CHECK) MemcardQueueMessage(kFlowStartMessage, nullptr);
        bAssertMsg(card != nullptr, "MemcardManager::Get()");
        if (card == nullptr) {
            ExitFlow();
            return;
        }
        card->OnStartFlow();
    }
    switch (mEntryPoint) {
    case MCENTRY_LOAD_PROFILES: StartLoadProfiles(); break;
    case MCENTRY_AUTOSAVE:
        if (IsAutosaveOptionOn() && card->mProfileLoaded) {
            // What the autosave writes, also where its questions lead to a
            // plain save: the profiles.
            sSaveType = SAVETYPE_PROFILES;
            sSaveIdx = 0;
            StartAutosaveFlow(true);
        } else {
            ExitFlow();
        }
        break;
    case MCENTRY_BOOTUP_CHECK: ChangeState(MCFLOW_BOOTUP_CHECK); break;
    case MCENTRY_LOAD: ChangeState(MCFLOW_LOAD); break;
    case MCENTRY_SAVE: ChangeState(MCFLOW_SAVE); break;
    default:
        bAssertMsg(false, "ERROR: FEMemcardStateManager does not know how to process this entry point!");
        ExitFlow();
        break;
    }
}

// Starts the save manager operation that belongs to the new state. The call only begins the work:
// the result comes back through the On methods, which choose the next state or end the flow.
void FEMemcardStateManager::HandleStateChange()
{
    MemcardManager* card = MemcardManager::spInstance;
    if (card == nullptr) return;
    switch (mCurState) {
    case MCFLOW_FIND_ENTRIES: card->FindAllEntries(SAVETYPE_ALL); break;
    case MCFLOW_AUTOSAVE_ICON:
        ShowAutosaveIcon();
        card->Autosave(true);
        break;
    case MCFLOW_AUTOSAVE_QUIET: card->Autosave(false); break;
    case MCFLOW_BOOTUP_CHECK: card->BootupCheck(); break;
    case MCFLOW_DISABLE_AUTOSAVE: card->SetAutosave(AUTOSAVE_DISABLE); break;
    case MCFLOW_ENABLE_AUTOSAVE: card->SetAutosave(AUTOSAVE_ENABLE); break;
    case MCFLOW_SAVE:
        // With no save type there is nothing to write and no report would follow, so the flow ends
        // here.
        if (sSaveType != SAVETYPE_NONE)
            card->Save(sSaveType, sSaveIdx);
        else
            ExitFlow();
        break;
    case MCFLOW_LOAD:
        bAssertMsg(sSaveType != SAVETYPE_NONE, "sSaveType != SAVETYPE_NONE");
        if (sSaveType != SAVETYPE_NONE) card->Load(sSaveType, sSaveIdx);
        break;
    default: break;
    }
}

void FEMemcardStateManager::HandleShowDialog()
{
    // Set before the dialog opens because ExitFlow refuses to leave while an answer is pending.
    mWaitingForInput = true;
    HideAutosaveIcon();
    if (NeedPause()) RequestPause();
    switch (mCurState) {
    case MCFLOW_AUTOSAVE_OFF_NOTICE: FEDialogScreen::ShowOk(GetLocalizedString(kAutosaveOffText)); break;
    case MCFLOW_ASK_ENABLE_AUTOSAVE: {
        MemcardManager* card = MemcardManager::spInstance;
        FEDialogScreen::ShowYesNo(GetLocalizedString(card != nullptr ? card->GetAutosaveConfirmHash() : 0));
        break;
    }
    case MCFLOW_ASK_SAVE:
        // The same question serves two paths: a save the player asked for, and the plain save
        // offered after autosave was declined. The entry point picks the wording.
        FEDialogScreen::ShowYesNo(GetLocalizedString(mEntryPoint == MCENTRY_SAVE ? kAskSaveText : kAskAutosaveText));
        break;
    default: break;
    }
}

void FEMemcardStateManager::HandleButtonPressed(unsigned int hash)
{
    // Must be cleared before AnswerDialog, which may call ExitFlow; with the flag still set,
    // ExitFlow would return without leaving.
    mWaitingForInput = false;
    if (mCurState == MCFLOW_AUTOSAVE_OFF_NOTICE || mCurState == MCFLOW_ASK_ENABLE_AUTOSAVE || mCurState == MCFLOW_ASK_SAVE) {
        AnswerDialog(IsYes(hash));
        return;
    }
    // A message of the save library: its buttons answer it.
    MemcardManager* card = MemcardManager::spInstance;
    if (FEDialogScreen::sInstance != nullptr && !Joylog::IsReplaying() && card != nullptr && card->mpIMemcard != nullptr)
        card->mpIMemcard->MessageDone(TranslateButtonHash(hash));
}

// Back on the save question leaves with exit point 2, unlike the No button, which leaves with the
// exit point unchanged. On the other two dialogs back counts as no. For a library message it only
// clears the waiting flag and sends no answer.
void FEMemcardStateManager::HandlePadBack()
{
    mWaitingForInput = false;
    if (mCurState == MCFLOW_ASK_SAVE) {
        mExitPoint = 2;
        ExitFlow();
    } else if (mCurState == MCFLOW_AUTOSAVE_OFF_NOTICE || mCurState == MCFLOW_ASK_ENABLE_AUTOSAVE) {
        AnswerDialog(false);
    }
}

void FEMemcardStateManager::AnswerDialog(bool yes)
{
    switch (mCurState) {
    case MCFLOW_AUTOSAVE_OFF_NOTICE:
        // The notice has one outcome, so the answer is not looked at: the autosave option goes off
        // and the flow ends.
        SetAutosaveOption(0);
        ExitFlow();
        break;
    case MCFLOW_ASK_ENABLE_AUTOSAVE:
        // Yes leads to a full save first. OnSaveDone then asks NeedToEnableAutosave and moves on
        // to enabling it. No turns the option off and still offers a single plain save.
        if (yes) {
            if (MemcardManager::spInstance != nullptr) MemcardManager::spInstance->ShowMessages(true);
            ChangeState(MCFLOW_SAVE);
        } else {
            SetAutosaveOption(0);
            ShowDialog(MCFLOW_ASK_SAVE);
        }
        break;
    case MCFLOW_ASK_SAVE:
        // Autosave is disabled before the plain save is written; OnSetAutosaveDone continues from
        // there to MCFLOW_SAVE.
        if (yes)
            ChangeState(MCFLOW_DISABLE_AUTOSAVE);
        else
            ExitFlow();
        break;
    default: break;
    }
}

void FEMemcardStateManager::HandleFlowDone()
{
    // Only a pause this flow requested is lifted, so a pause that came from elsewhere stays in
    // place.
    if (mPauseRequested && FEManager::mInstance != nullptr) FEManager::mInstance->OnUnpauseRequest();
    mPauseRequested = false;
    MemcardQueueMessage(kFlowDoneMessage, nullptr);
}

void FEMemcardStateManager::OnBootupCheckDone(CardStatus status, BootupCheckResults)
{
    sCardStatus = status;
    if (status != STATUS_OK) mExitPoint = 2;
    ExitFlow();
}

void FEMemcardStateManager::OnFailed(TaskResult, CardStatus status)
{
    sCardStatus = status;
    // Only an autosave has a way to carry on after a failure; for the other entry points the flow
    // ends.
    if (mEntryPoint != MCENTRY_AUTOSAVE) {
        ExitFlow();
        return;
    }
    // A failed probe counts as no existing entry, so both flags are reset. mCurState is still
    // MCFLOW_PROBE_SAVE when StartAutosaveFlow runs, which keeps it from probing again and lets it
    // go on to the autosave itself.
    if (mCurState == MCFLOW_PROBE_SAVE) {
        sAutosaveEntryFound = false;
        sAutosaveOverwriteConfirmed = false;
        StartAutosaveFlow(mUseAutosaveIcon);
    } else {
        HideAutosaveIcon();
        ShowDialog(MCFLOW_AUTOSAVE_OFF_NOTICE);
    }
}

void FEMemcardStateManager::OnFindEntriesDone(CardStatus status)
{
    sCardStatus = status;
    MemcardManager* card = MemcardManager::spInstance;
    const unsigned int found = card != nullptr ? card->GetNumGameEntries() : 0;
    if (mEntryPoint == MCENTRY_AUTOSAVE) {
        // The flag is static and outlives this flow, so a later autosave skips the probe. It is
        // only raised here; a failed probe lowers it.
        if (found > 0) sAutosaveEntryFound = true;
        StartAutosaveFlow(mUseAutosaveIcon);
    } else if (mEntryPoint == MCENTRY_LOAD) {
        // Loading goes ahead only if the game entries found equal the total file count: 3 of 3
        // loads, 3 of 4 ends the flow.
        if (card != nullptr && found == card->GetTotalNbOfFiles())
            ChangeState(MCFLOW_LOAD);
        else
            ExitFlow();
    }
}

void FEMemcardStateManager::OnSaveDone(eSaveType)
{
    HideAutosaveIcon();
    // Completing a save over a known entry counts as the confirmation, so later autosaves no
    // longer take the detour through disabling autosave and a full save.
    if (mEntryPoint == MCENTRY_AUTOSAVE && sAutosaveEntryFound && !sAutosaveOverwriteConfirmed)
        sAutosaveOverwriteConfirmed = true;
    MemcardManager* card = MemcardManager::spInstance;
    if (card != nullptr && card->NeedToEnableAutosave())
        ChangeState(MCFLOW_ENABLE_AUTOSAVE);
    else
        ExitFlow();
}

void FEMemcardStateManager::OnSetAutosaveDone(TaskResult, CardStatus, AutosaveState state)
{
    // The result of disabling is not examined; the save follows either way. Enabling is checked
    // against the reported state, and if autosave did not come on the player gets the notice.
    if (mCurState == MCFLOW_DISABLE_AUTOSAVE) {
        ChangeState(MCFLOW_SAVE);
    } else if (mCurState == MCFLOW_ENABLE_AUTOSAVE) {
        if (state == AUTOSAVE_ENABLE)
            ExitFlow();
        else
            ShowDialog(MCFLOW_AUTOSAVE_OFF_NOTICE);
    }
}

void FEMemcardStateManager::OnShowMessage(const char16_t* msg, unsigned long nButtons, const char16_t** buttons)
{
    bAssertMsg(nButtons <= FEDialogScreen::MAX_NUM_BUTTONS,
               "ERROR: Plenkmemcard passed us more button options than we can show!");
    // shown has room for MAX_NUM_BUTTONS entries, so the count is cut before any loop or
    // allocation uses it.
    if (nButtons > FEDialogScreen::MAX_NUM_BUTTONS) nButtons = FEDialogScreen::MAX_NUM_BUTTONS;
    if (nButtons > 0) {
        mWaitingForInput = true;
        HideAutosaveIcon();
        // Only a message the player must answer stops the race.
        if (NeedPause()) RequestPause();
    }
    // One message is kept at a time, and the previous texts are freed here. The new copies belong
    // to mpMessage, and the dialog is given those same pointers.
    delete mpMessage;
    mpMessage = new (kMemCategory_Memcard, "MemcardMessage", 0) MemcardMessage;
    mpMessage->mpMsg = MemcardCopyText(msg);
    mpMessage->mnButtons = static_cast<unsigned int>(nButtons);
    // The extra element keeps the allocation from being empty for a message without buttons; the
    // destructor reads only the first mnButtons entries.
    mpMessage->mpButtonMsgs = new (kMemCategory_Memcard, "MemcardMessage", 0) unsigned short*[nButtons + 1];
    unsigned short* shown[FEDialogScreen::MAX_NUM_BUTTONS] = {};
    for (unsigned long i = 0; i < nButtons; ++i) {
        mpMessage->mpButtonMsgs[i] = MemcardCopyText(buttons != nullptr ? buttons[i] : nullptr);
        shown[i] = mpMessage->mpButtonMsgs[i];
    }
    if (mpMessage->mpMsg != nullptr) FEDialogScreen::ShowDialog(mpMessage->mpMsg, shown[0], shown[1], shown[2]);
}

void FEMemcardStateManager::ExitFlow()
{
    HideAutosaveIcon();
    sSaveType = SAVETYPE_NONE;
    sSaveIdx = 0;
    // An open question holds the flow until a button or back clears the flag. The substate tests
    // stop a second call from running OnExitFlow and Exit again on a flow that is finished or on
    // its way out.
    if (mWaitingForInput || mSubState == kSubStateFinished || mSubState == kSubStateLeaving) return;
    if (MemcardManager::spInstance != nullptr) MemcardManager::spInstance->OnExitFlow();
    Exit(true);
}

// Picks the next autosave step, and is entered again after a probe, so the order of the tests
// matters. Example with overwrite confirmation wanted and an entry present: the first call probes,
// OnFindEntriesDone sets sAutosaveEntryFound, and the second call goes to MCFLOW_DISABLE_AUTOSAVE,
// then MCFLOW_SAVE. Where ShowAutosaveOverwriteConfirmDialog returns false, as in this class, both
// middle branches are skipped.
void FEMemcardStateManager::StartAutosaveFlow(bool useIcon)
{
    // Remembered because the reports that re-enter this method have no icon choice of their own to
    // pass.
    mUseAutosaveIcon = useIcon;
    MemcardManager* card = MemcardManager::spInstance;
    if (card != nullptr && card->NeedToEnableAutosave()) {
        ShowDialog(MCFLOW_ASK_ENABLE_AUTOSAVE);
    } else if (!sAutosaveEntryFound && mCurState != MCFLOW_PROBE_SAVE && ShowAutosaveOverwriteConfirmDialog()) {
        ChangeState(MCFLOW_PROBE_SAVE);
    } else if (sAutosaveEntryFound && !sAutosaveOverwriteConfirmed && ShowAutosaveOverwriteConfirmDialog()) {
        ChangeState(MCFLOW_DISABLE_AUTOSAVE);
    } else {
        ChangeState(useIcon ? MCFLOW_AUTOSAVE_ICON : MCFLOW_AUTOSAVE_QUIET);
    }
}

void FEMemcardStateManager::ShowAutosaveIcon()
{
    // The flag pairs each Lockout with one CancelLockout, however often show and hide are called.
    if (mAutosaveIconShowing) return;
    mAutosaveIconShowing = true;
    if (WiiHomeMenu::mObj != nullptr) WiiHomeMenu::mObj->Lockout(kAutosaveLockout);
    cFEng* feng = cFEng::mInstance;
    if (feng == nullptr) return;
    // The package has to be pushed before the two messages below are queued to it.
    if (!feng->IsPackagePushed(kAutosavePackage)) feng->PushNoControlPackage(kAutosavePackage, kAutosaveIconPriority);
    int wide = 0;
    DALManager::Get().GetInt(kDALWidescreen, wide);
    feng->QueuePackageMessage(kIconShowMessage, kAutosavePackage, nullptr);
    feng->QueuePackageMessage(wide != 0 ? kIconWideLayout : kIconNarrowLayout, kAutosavePackage, nullptr);
}

void FEMemcardStateManager::HideAutosaveIcon()
{
    if (!mAutosaveIconShowing) return;
    mAutosaveIconShowing = false;
    cFEng* feng = cFEng::mInstance;
    // The icon may have been marked as showing while no cFEng existed, so the package is popped
    // only if it is really pushed. The home menu lockout is cancelled in either case.
    if (feng != nullptr && feng->IsPackagePushed(kAutosavePackage)) feng->PopNoControlPackage(kAutosavePackage);
    if (WiiHomeMenu::mObj != nullptr) WiiHomeMenu::mObj->CancelLockout(kAutosaveLockout);
}

// Only an autosave during an unpaused race needs to stop the game; the other entry points never
// request a pause.
bool FEMemcardStateManager::NeedPause() const
{
    return !DALPauseStates::IsPaused() && TheGameFlowManager.GetState() == GAMEFLOW_STATE_RACING &&
           mEntryPoint == MCENTRY_AUTOSAVE;
}

void FEMemcardStateManager::RequestPause()
{
    // Called for each dialog or message, but only the first call sends a request, matching the
    // single unpause in HandleFlowDone.
    if (mPauseRequested) return;
    mPauseRequested = true;
    HideAutosaveIcon();
    if (MemcardManager::spInstance != nullptr) MemcardManager::spInstance->ShowMessages(true);
    if (FEManager::mInstance != nullptr) FEManager::mInstance->OnPauseRequest(kPauseForMemcard, true, 0);
}

MessageChoices FEMemcardStateManager::TranslateButtonHash(unsigned int hash)
{
    // Relies on the option choices having consecutive values: the hash of button 2 gives
    // CHOICE_OPTION1 + 2, the third option. A hash that matches no button gives CHOICE_NONE.
    for (int i = 0; i < FEDialogScreen::MAX_NUM_BUTTONS; ++i)
        if (hash == FEDialogScreen::GetButtonHash(i)) return static_cast<MessageChoices>(CHOICE_OPTION1 + i);
    return CHOICE_NONE;
}

bool FEMemcardStateManager::IsYes(unsigned int hash)
{
    // Yes is button 1, so button 0, or a press with no dialog present, reads as no.
    return FEDialogScreen::sInstance != nullptr && hash == FEDialogScreen::GetButtonHash(1);
}

bool FEMemcardStateManager::IsLackOfSpace(CardStatus status)
{
    // Tests a range, so it depends on the order of the CardStatus values: both ends and everything
    // between them count as lack of space.
    return status >= STATUS_INSUFFICIENT_SYS_BLOCK && status <= STATUS_INSUFFICIENT_HOME_FILE;
}

bool FEMemcardStateManager::IsAutosaveOptionOn()
{
    // Starts at 0 so that the option reads as off if GetInt leaves it untouched.
    int on = 0;
    DALManager::Get().GetInt(DALManager::kAutosaveOption, on);
    return on != 0;
}

void FEMemcardStateManager::SetAutosaveOption(int value) { DALManager::Get().SetInt(DALManager::kAutosaveOption, value); }
