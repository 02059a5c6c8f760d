// The in-race pause flow: see FEPauseStateManager.h.
#include "frontend/flows/FEPauseStateManager.h"

#include <new>

#include "core/memory/MemCategory.h"
#include "core/memory/MemoryOperators.h"
#include "database/DALManager.h"
#include "events/RaceFlowPlayers.h"
#include "events/generated/EventClasses.h"
#include "frontend/FEManager.h"
#include "frontend/cFEng.h"
#include "frontend/feng/FEngine.h"
#include "frontend/flows/FEMemcardStateManager.h"
#include "frontend/localization/Localization.h"
#include "menus/common/FEDialogScreen.h"
#include "menus/common/Vignetting.h"
#include "menus/ingame/FePauseMain.h"
#include "sound/ZubSound.h"

namespace {
// Routes pad, pointer and dialog input to the pause screen, with mCurState deciding what each
// handler may do. Accept does not act on the highlighted button itself: it passes the choice to
// the root manager, and HandleOptionSelected carries out a selection. Page changes update the
// screen and the state together, since later input is judged by the state alone. HandleFlowDone
// reads the state the flow ended in to choose between quitting, restarting and simply resuming, so
// the state must still be the confirm one when the flow exits.
constexpr unsigned char kVignettePriority = 101;
constexpr int kPauseGameMode = 12;
constexpr int kOkButton = 1;

void PlayMenuSound(const char* name)
{
    if (g_pZubSound != nullptr) g_pZubSound->PlayFengSoundFromString(name);
}

// Can be null, so callers test it before use; state changes still go ahead without a screen in
// several handlers.
FePauseMain* PauseScreen() { return FePauseMain::sInstance; }

void PopVignette()
{
    // The pushed test lets this run more than once on the way out, as both the OK answer and
    // HandleFlowDone call it.
    cFEng* feng = cFEng::Get();
    if (feng != nullptr && feng->IsPackagePushed(FEPauseStateManager::kVignettePackage))
        feng->PopNoControlPackage(FEPauseStateManager::kVignettePackage);
}

// Steps 1 to `count` (first + count - 1) around, wrapping at both ends.
unsigned int Wrap(int value, int first, int count) { return static_cast<unsigned int>(first + (value - first + count) % count); }
}  // namespace

FEPauseStateManager* FEPauseStateManager::CreateInstance(FEStateManager* parent)
{
    // Allocation and construction are split so that the block carries the front end's memory
    // category and a name.
    void* mem = operator new(sizeof(FEPauseStateManager), kMemCategory_FE, "FEPauseStateManager", 0);
    return new (mem) FEPauseStateManager(parent);
}

FEPauseStateManager::FEPauseStateManager(FEStateManager* parent) : FEStateManager(parent) {}

void FEPauseStateManager::OnScreenTick() { FEStateManager::OnScreenTick(); }

void FEPauseStateManager::Start()
{
    cFEng* feng = cFEng::Get();
    // The vignette goes in before the pause package, and is skipped when already pushed so that it
    // is not stacked twice.
    if (feng != nullptr && !feng->IsPackagePushed(kVignettePackage))
        feng->mFEng->PushPackage(kVignettePackage, kVignettePriority, 0, false);
    if (Vignetting::mInstance != nullptr) Vignetting::Get()->Setup();
    Push(kPausePackage, PAUSE_STATE_MAIN);
    m_bExitAllHasBeenCalled = false;
}

void FEPauseStateManager::HandlePadAccept()
{
    // Only the main page reacts to accept; elsewhere just the confirm sound plays.
    if (mCurState == PAUSE_STATE_MAIN && PauseScreen() != nullptr) {
        const int button = PauseScreen()->mCurrentMenuButton;
        FEStateManager* root = FEManager::mInstance;
        if (button == PAUSE_BUTTON_RESUME) {
            // Resume takes the same path as the back button, so HandleOptionSelected has no case
            // for it.
            if (root != nullptr) root->OnPadBack();
        } else if (button >= PAUSE_BUTTON_RESTART && button <= PAUSE_BUTTON_QUIT) {
            if (root != nullptr) root->OnOptionSelected(static_cast<unsigned int>(button), PAD_ACCEPT);
        }
    }
    PlayMenuSound("BTN_CONFIRM");
}

void FEPauseStateManager::HandlePadBack()
{
    switch (mCurState) {
    case PAUSE_STATE_MAIN:
        // From the main page back means resume: HandleFlowDone posts no event for this state, so
        // the race simply goes on.
        PopVignette();
        Exit(true);
        break;
    case PAUSE_STATE_CONTROLS:
        if (PauseScreen() != nullptr) PauseScreen()->ShowMainMenu();
        ChangeState(PAUSE_STATE_MAIN);
        break;
    case PAUSE_STATE_SETTINGS:
        // Leaving the settings page goes through a save first; HandleChildFlowDone brings the main
        // menu back afterwards.
        SaveProfiles();
        break;
    case PAUSE_STATE_CONFIRM_QUIT:
    // Back on a question counts as cancel, like an answer other than OK in HandleButtonPressed.
    case PAUSE_STATE_CONFIRM_RESTART:
        PopBack(PAUSE_STATE_MAIN);
        if (PauseScreen() != nullptr) PauseScreen()->ShowMainMenu();
        break;
    default:
        break;
    }
    PlayMenuSound("BTN_BACK");
}

void FEPauseStateManager::SaveProfiles()
{
    // The save's kind and index are statics of the memory card flow, set before its instance is
    // created.
    FEMemcardStateManager::sSaveType = SAVETYPE_PROFILES;
    FEMemcardStateManager::sSaveIdx = 0;
    PushChildManager(FEMemcardStateManager::CreateInstance(this, MCENTRY_SAVE), PAUSE_STATE_SAVING);
}

void FEPauseStateManager::HandleButtonPressed(unsigned int hash)
{
    if (mCurState != PAUSE_STATE_CONFIRM_QUIT && mCurState != PAUSE_STATE_CONFIRM_RESTART) return;
    // Any hash other than the OK button's is taken as cancel.
    if (hash == FEDialogScreen::GetButtonHash(kOkButton)) {
        if (PauseScreen() != nullptr) PauseScreen()->HideAllMenus();
        PopVignette();
        // The confirm state is left untouched here, because HandleFlowDone needs it to tell quit
        // from restart.
        Exit(true);
    } else {
        PopBack(PAUSE_STATE_MAIN);
        if (PauseScreen() != nullptr) PauseScreen()->ShowMainMenu();
    }
}

void FEPauseStateManager::HandleOptionSelected(unsigned int option, ePadButton)
{
    if (mCurState != PAUSE_STATE_MAIN || PauseScreen() == nullptr) return;
    switch (option) {
    case PAUSE_BUTTON_RESTART:
        PauseScreen()->ShowDialogMenu();
        // The state has to change before HandleShowDialog, which picks its question from mCurState
        // and shows nothing in other states.
        ChangeState(PAUSE_STATE_CONFIRM_RESTART);
        HandleShowDialog();
        break;
    case PAUSE_BUTTON_CONTROLS:
        PauseScreen()->ShowControlsMenu();
        ChangeState(PAUSE_STATE_CONTROLS);
        break;
    case PAUSE_BUTTON_SETTINGS:
        PauseScreen()->ShowSettingsMenu();
        ChangeState(PAUSE_STATE_SETTINGS);
        break;
    case PAUSE_BUTTON_QUIT:
        PauseScreen()->ShowDialogMenu();
        ChangeState(PAUSE_STATE_CONFIRM_QUIT);
        HandleShowDialog();
        break;
    default:
        break;
    }
}

void FEPauseStateManager::HandleShowDialog()
{
    if (mCurState == PAUSE_STATE_CONFIRM_QUIT)
        FEDialogScreen::ShowOkCancel(GetLocalizedString(kQuitQuestion));
    else if (mCurState == PAUSE_STATE_CONFIRM_RESTART)
        FEDialogScreen::ShowOkCancel(GetLocalizedString(kRestartQuestion));
}

bool FEPauseStateManager::IsRemoteSideways() const
{
    const FEManager* fe = FEManager::mInstance;
    if (fe == nullptr) return false;
    const int port = fe->GetCurrControllingPlayerJoyPort();
    // The port indexes mControllerConfig, so a missing or out-of-range one is treated as a remote
    // held upright.
    if (port < 0 || port >= FEManager::kNumControllerPorts) return false;
    return fe->mControllerConfig[port] == eFE_CC_RIZORIRERA_WIIMOTE_WHEEL;
}

// Wraps at both ends. With five buttons numbered from 1, stepping -1 from button 1 gives 1 + (0 -
// 1 + 5) % 5 = 5, and +1 from 5 gives 1 + 5 % 5 = 1. Settings options count from 0. Nothing moves
// while the pointer holds the highlight.
void FEPauseStateManager::MoveHighlight(int step)
{
    if (!mIsDpadActive || PauseScreen() == nullptr) return;
    if (mCurState == PAUSE_STATE_MAIN)
        PauseScreen()->SwitchPauseMenuButton(Wrap(PauseScreen()->mCurrentMenuButton + step, 1, FePauseMain::kNumMenuButtons));
    else if (mCurState == PAUSE_STATE_SETTINGS)
        PauseScreen()->SwitchSettingsOption(
            Wrap(PauseScreen()->mCurrentHighlightedSetting + step, 0, FePauseMain::NUM_SETTINGS_OPTIONS));
}

void FEPauseStateManager::ScrollValue(int direction)
{
    // The cast turns -1 into the largest unsigned value, so the direction survives only if read
    // back as signed.
    if (mCurState == PAUSE_STATE_SETTINGS && PauseScreen() != nullptr)
        PauseScreen()->ScrollSettingOption(static_cast<unsigned int>(direction));
}

void FEPauseStateManager::HandlePadUp()
{
    if (IsRemoteSideways())
        ScrollValue(-1);
    else
        MoveHighlight(-1);
}

void FEPauseStateManager::HandlePadDown()
{
    if (IsRemoteSideways())
        ScrollValue(1);
    else
        MoveHighlight(1);
}

void FEPauseStateManager::HandlePadLeft(unsigned int, unsigned int)
{
    // With the remote sideways, left means down the list and right means up, while up and down
    // change the value.
    if (IsRemoteSideways())
        MoveHighlight(1);
    else
        ScrollValue(-1);
}

void FEPauseStateManager::HandlePadRight(unsigned int, unsigned int)
{
    if (IsRemoteSideways())
        MoveHighlight(-1);
    else
        ScrollValue(1);
}

void FEPauseStateManager::HandleMouseEnter(unsigned int hash)
{
    if (PauseScreen() == nullptr) return;
    switch (mCurState) {
    case PAUSE_STATE_MAIN:
        // The pointer takes the highlight over, which blocks MoveHighlight until HandleMouseExit;
        // ScrollValue does not look at this flag.
        mIsDpadActive = false;
        PauseScreen()->SwitchPauseMenuButton(hash);
        break;
    case PAUSE_STATE_CONTROLS:
        mIsDpadActive = false;
        PauseScreen()->SetControlOption(hash);
        break;
    case PAUSE_STATE_SETTINGS:
        mIsDpadActive = false;
        PauseScreen()->SwitchSettingsOption(hash);
        break;
    default:
        break;
    }
}

void FEPauseStateManager::HandleMouseExit(unsigned int)
{
    if (mCurState != PAUSE_STATE_MAIN && mCurState != PAUSE_STATE_CONTROLS && mCurState != PAUSE_STATE_SETTINGS) return;
    mIsDpadActive = true;
    // Option 0 clears the pointer's choice on the controls page; the other two pages keep their
    // highlight.
    if (mCurState == PAUSE_STATE_CONTROLS && PauseScreen() != nullptr) PauseScreen()->SetControlOption(0);
}

void FEPauseStateManager::HandleFlowDone()
{
    if (mCurState == PAUSE_STATE_CONFIRM_QUIT) {
        PopVignette();
        // Starts at 0, so a lookup that writes nothing leads to the quick race entry rather than
        // the career one.
        int career = 0;
        DALManager::Get().GetInt(DALManager::kIsCareerEvent, career);
        RaceFlow::Post<EQuitToFE>(static_cast<int>(career == 1 ? FEENTRY_CAREER_MAIN : FEENTRY_QUICKRACE_TRACK));
    } else if (mCurState == PAUSE_STATE_CONFIRM_RESTART) {
        RaceFlow::Post<ERestartRace>();
        PopVignette();
    }
}

void FEPauseStateManager::HandleChildFlowDone(int)
{
    // The exit point is ignored: the player returns to the main page whatever the save reported.
    if (mCurState != PAUSE_STATE_SAVING) return;
    if (PauseScreen() != nullptr) PauseScreen()->ShowMainMenu();
    ChangeState(PAUSE_STATE_MAIN);
}

void FEPauseStateManager::HandleExitAll() { Exit(true); }

eMenuSoundTriggers FEPauseStateManager::HandleNotifySound(unsigned int, eMenuSoundTriggers sound) { return sound; }

int FEPauseStateManager::HandleIsGameMode(int mode) { return mode == kPauseGameMode ? 1 : 0; }
