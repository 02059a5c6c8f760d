// The main-menu flow: see FEFytMainStateManager.h.
#include "frontend/flows/FEFytMainStateManager.h"

#include <new>

#include "core/Korb.hpp"
#include "core/memory/MemCategory.h"
#include "core/memory/MemoryOperators.h"
#include "database/DALManager.h"
#include "database/GlobalProfile.h"
#include "database/UserProfile.h"
#include "database/carstable/FECarImageRecords.h"
#include "database/carstable/FEPlayerCarDB.h"
#include "events/RaceFlowPlayers.h"
#include "events/generated/EventClasses.h"
#include "frontend/FEManager.h"
#include "frontend/FEngJoyInput.h"
#include "frontend/cFEng.h"
#include "frontend/feng/FEPackage.h"
#include "frontend/feng/FEngine.h"
#include "frontend/flows/FEBootFlowStateManager.h"
#include "frontend/flows/FEMemcardStateManager.h"
#include "frontend/fyt/FytInputIntegration.h"
#include "frontend/fyt/FytIntegration.h"
#include "fyt/FytHostCalls.h"
#include "gameplay/GPickUpManager.h"
#include "gameplay/GRaceParameters.h"
#include "gameplay/RaceParameters.h"
#include "gameplay/RaceStarter.h"
#include "host/os/OSReport.h"
#include "main/DebugScreenStats.h"
#include "main/LoadingMonitor.h"
#include "main/Startup.h"
#include "menus/loading/GameTips.h"
#include "platform/input/ActionQueue.h"
#include "platform/input/InputDevice.h"
#include "platform/startup/WiiHomeMenu.h"
#include "sim/interfaces/ICopMgr.h"
#include "sim/interfaces/ITrafficMgr.h"

namespace {

constexpr unsigned long kFEControllerConfig = 0x82D21520u;  // the "fe" controller mapping
constexpr int kMainFlowHomeLockout = 1;
constexpr int kMemcardLoad = 5;
constexpr int kMemcardSave = 6;
// Exit points of the card flow; any other value ends the operation without telling the movies.
constexpr int kMemcardDone = 1, kMemcardCancelled = 2;
// Detection covers ports 4 to 11; the remotes are 4 to 7 of these and get mouse interaction as
// well.
constexpr int kFirstDetectedPort = 4, kLastDetectedPort = 11;
constexpr int kFirstRemotePort = 4, kLastRemotePort = 7;
constexpr int kNumPlayers = 4;
constexpr int kNumGrandPrixRacers = 8;
constexpr int kDALGrandPrixScore = 6003;
constexpr unsigned int kCareerFilterBit = 0x2;

FytIntegration* MainFlowFyt() { return FytIntegration::mFytIntegrationInst; }
FEManager* MainFlowFE() { return FEManager::mInstance; }
cFEngJoyInput* MainFlowJoy() { return cFEngJoyInput::mInstance; }

void MainFlowScreen(const char* screen, const char* pane)
{
    if (MainFlowFyt() != nullptr) MainFlowFyt()->ChangeScreen(screen, pane, false);
}

// The statics hold one request at a time, and a later one overwrites an earlier one, so they are
// written right before the card flow is created or the state that creates it is entered.
void MainFlowMemcardRequest(int type, int slot)
{
    FEMemcardStateManager::sSaveType = static_cast<eSaveType>(type);
    FEMemcardStateManager::sSaveIdx = slot;
}

}  // namespace

// A queue's index in mActionQ is its port number, which EnableActionQueue and DetectControllers
// rely on. The queues start disabled and are enabled when detection mode is turned on.
FEFytMainStateManager::FEFytMainStateManager(FEStateManager* parent, int entryPoint) : FEStateManager(parent, entryPoint)
{
    spInstance = this;
    for (int port = 0; port < kNumActionQueues; ++port) {
        mActionQ[port] = new (kMemCategory_FE, "ActionQueue_FeFytMainState", 0)
            ActionQueue(port, kFEControllerConfig, "FeFytMainState", false);
        mActionQ[port]->Enable(false);
    }
}

FEFytMainStateManager::~FEFytMainStateManager()
{
    if (spInstance == this) spInstance = nullptr;
    for (ActionQueue*& queue : mActionQ) {
        delete queue;
        queue = nullptr;
    }
}

void FEFytMainStateManager::Start()
{
    // The boot flow can end while its title-screen lockout is still in force; this lifts it under
    // the same number.
    if (WiiHomeMenu::mObj != nullptr) WiiHomeMenu::mObj->CancelLockout(kMainFlowHomeLockout);
    ChangeState(MAIN_STATE_START);
}

// The normal start is START, a preview load, ENTER_SCREEN, then IDLE, where the menus' requests
// are accepted. States that push a child name a running state, and HandleChildFlowDone uses that
// state to tell which child ended.
void FEFytMainStateManager::HandleStateChange()
{
    switch (mCurState) {
    case MAIN_STATE_START:
        MainFlowMemcardRequest(SAVETYPE_ALLPREVIEW, 0);
        PushChildManager(FEMemcardStateManager::CreateInstance(this, kMemcardLoad), MAIN_STATE_PREVIEW_LOAD_RUNNING);
        break;
    case MAIN_STATE_ENTER_SCREEN: EnterScreen(); break;
    case MAIN_STATE_ATTRACT:
        if (MainFlowFyt() != nullptr) MainFlowFyt()->Disable();
        if (MainFlowFE() != nullptr) {
            // Saved before the port is overwritten; HandleChildFlowDone restores it and enables
            // the menus again when the attract run ends.
            mPreviousPort = MainFlowFE()->GetPlayersJoystickPort(0);
            MainFlowFE()->SetPlayersJoystickPort(0, JOYSTICK_PORT_ALL);
        }
        PushChildManager(FEBootFlowStateManager::CreateInstance(this, FEBootFlowStateManager::kEntryAttract),
                         MAIN_STATE_ATTRACT_RUNNING);
        break;
    case MAIN_STATE_SAVE:
        PushChildManager(FEMemcardStateManager::CreateInstance(this, kMemcardSave), MAIN_STATE_MEMCARD_RUNNING);
        break;
    case MAIN_STATE_LOAD:
        PushChildManager(FEMemcardStateManager::CreateInstance(this, kMemcardLoad), MAIN_STATE_MEMCARD_RUNNING);
        break;
    case MAIN_STATE_GO_TO_GAME: GoToGame(); break;
    case MAIN_STATE_IDLE:
        // The back press that took the controller screen down may still be
        // held: the menus take the pads as they are now, so it is not theirs.
        if (mPrevState == MAIN_STATE_CONTROLLER_CONFIG && MainFlowFyt() != nullptr && MainFlowFyt()->mInputHandler != nullptr)
            MainFlowFyt()->mInputHandler->Reset();
        break;
    default: break;
    }
}

void FEFytMainStateManager::EnterScreen()
{
    switch (mEntryPoint) {
    case FEENTRY_CAREER_MAIN: {
        UserProfile* profile = MainFlowFE() != nullptr ? MainFlowFE()->GetUserProfile(0) : nullptr;
        // Without a profile there is no reward to report and the event selection is shown.
        const bool reward = profile != nullptr && profile->mCareerSettings.GotRewardToReport();
        MainFlowScreen("screens/CareerMode/CareerMode", reward ? "CW07_RewardListClass" : "CW08_EventSelectionClass");
        break;
    }
    case FEENTRY_QUICKRACE: MainFlowScreen("screens/PartyMode/PartyMode", nullptr); break;
    case FEENTRY_QUICKRACE_TRACK: MainFlowScreen("screens/PartyMode/PartyMode", "P02_ModeSelectionClass"); break;
    default:
        // Players 1 to 3 lose their ports on the way into the main menu, -1 meaning none; player 0
        // keeps the one it has.
        if (mEntryPoint == FEENTRY_MAIN_MENU && MainFlowFE() != nullptr)
            for (int player = 1; player < kNumPlayers; ++player) MainFlowFE()->SetPlayersJoystickPort(player, -1);
        MainFlowScreen(FEForceJumpToCareerMode != 0 ? "screens/CareerMode/CareerMode" : "screens/example/introtest", nullptr);
        break;
    }
    ChangeState(MAIN_STATE_IDLE);
}

// Can run more than once per race: a missing paint image pushes a load, whose end enters this
// state again and checks the cars from the first. With two painted cars, the first in memory and
// the second not, pass one marks the first as required and asks for the second; once that is
// loaded, pass two finds both and goes on to StartRace.
void FEFytMainStateManager::GoToGame()
{
    DALManager& dal = DALManager::Get();
    FEPlayerCarDB* stable = GetGlobalCarStable();
    int racers = 0;
    dal.GetInt(DALManager::kNumLocalRacers, racers);
    bool needLoad = false;
    for (int i = 0; i < racers && stable != nullptr; ++i) {
        int handle = 0;
        dal.GetInt(DALManager::kQuickRaceCarHandle, handle, i);
        FECarRecord* record = stable->GetCarRecordByHandle(static_cast<unsigned int>(handle));
        if (record == nullptr) continue;
        const bool carPaint = record->CarPaintHandle != FECarRecord::kNoHandle;
        const bool logoPaint = record->LogoPaintHandle != FECarRecord::kNoHandle;
        // Both handles missing is an ordinary unpainted car; past this line at least one is set,
        // so unequal means exactly one.
        if (!carPaint && !logoPaint) continue;
        if (carPaint != logoPaint) {
            // The record comes from the save: race the car without its paints.
            OSReport("WARNING: FEFytMainStateManager: car %u has only one of its two paint handles; its paints are left out\n",
                     record->Handle);
            continue;
        }
        FECarPaintRecord* paint = stable->GetCarPaintRecordByHandle(record->CarPaintHandle);
        FELogoPaintRecord* logo = stable->GetLogoPaintRecordByHandle(record->LogoPaintHandle);
        if (paint == nullptr || logo == nullptr) continue;
        // One request serves both images, so either one missing is enough. Filter bits of 0x6
        // contain 0x2 and ask for the car's profile slot; 0x4 does not and asks for the global
        // paints.
        if (paint->ImageData == nullptr || logo->ImageData == nullptr) {
            if (record->FilterBits & kCareerFilterBit)
                MainFlowMemcardRequest(SAVETYPE_PAINT, record->GetProfileSlotFromFilter());
            else
                MainFlowMemcardRequest(SAVETYPE_PAINTGLOBAL, 0);
            needLoad = true;
            // The request statics have room for a single load, so the search stops at the first
            // car that needs one.
            break;
        }
        paint->SetRequired(true);
        logo->SetRequired(true);
    }
    if (needLoad) {
        PushChildManager(FEMemcardStateManager::CreateInstance(this, kMemcardLoad), MAIN_STATE_PAINT_LOAD_RUNNING);
        return;
    }
    int event = 0;
    dal.GetInt(DALManager::kEventHash, event);
    int returnEntryPoint = FEENTRY_MAIN_MENU;
    switch (TheRaceParameters.RaceType) {
    case GRace::kRaceContext_Career:
        returnEntryPoint = FEENTRY_CAREER_MAIN;
        // Eight slots are cleared whatever the number of local racers, so no score of an earlier
        // race is carried in.
        for (int slot = 0; slot < kNumGrandPrixRacers; ++slot) dal.SetInt(kDALGrandPrixScore, 0, slot);
        break;
    case GRace::kRaceContext_QuickRace: break;
    case GRace::kRaceContext_Arcade: {
        int type = 0;
        dal.GetInt(DALManager::kEventInterface, type, event);
        GlobalProfile* global = MainFlowFE() != nullptr ? MainFlowFE()->GetGlobalProfile() : nullptr;
        // The type indexes mQuickRaceSettings, so an out-of-range value leaves the three switches
        // as they were. Cops are also disabled with CopsOn true when SkipFE is nonzero and
        // SkipFEDisableCops is set; traffic follows the same pattern, while pickups depend on
        // their setting alone.
        if (global != nullptr && type >= 0 && type < GlobalProfile::kNumRaceTypes) {
            const RaceSettings& settings = global->mQuickRaceSettings[type];
            ICopMgr::mDisableCops = !settings.CopsOn || (SkipFE != 0 && SkipFEDisableCops);
            ITrafficMgr::mDisableTraffic = !settings.TrafficOn || (SkipFE != 0 && SkipFEDisableTraffic);
            GPickUpManager::mDisablePickups = !settings.PickupOn;
        }
        break;
    }
    default: bAssertMsg(false, "Unsupported game mode %i", TheRaceParameters.RaceType); return;
    }
    RaceStarter::StartRace(event, returnEntryPoint);
}

void FEFytMainStateManager::HandleChildFlowDone(int exitPoint)
{
    switch (mCurState) {
    case MAIN_STATE_PREVIEW_LOAD_RUNNING: ChangeState(MAIN_STATE_ENTER_SCREEN); break;
    case MAIN_STATE_MEMCARD_RUNNING:
        // Idle has to come before the call into the movies: a movie may ask for the next save in
        // reply, and OnSaveRequest drops requests outside idle.
        ChangeState(MAIN_STATE_IDLE);
        if (exitPoint == kMemcardDone)
            FytCallFunction("gblMCOPComplete", nullptr, 0, "_level0._root", 0);
        else if (exitPoint == kMemcardCancelled)
            FytCallFunction("gblMCOPCancel", nullptr, 0, "_level0._root", 0);
        break;
    case MAIN_STATE_PAINT_LOAD_RUNNING: ChangeState(MAIN_STATE_GO_TO_GAME); break;
    case MAIN_STATE_ATTRACT_RUNNING:
        // Undoes the entry into attract: the port first, then menus and pads, and last the host
        // package, pushed with idle as its state.
        if (MainFlowFE() != nullptr) MainFlowFE()->SetPlayersJoystickPort(0, mPreviousPort);
        if (MainFlowFyt() != nullptr) MainFlowFyt()->Enable();
        if (MainFlowJoy() != nullptr) MainFlowJoy()->JoyEnable(JOYSTICK_PORT_ALL, true);
        Push(kHostPackage, MAIN_STATE_IDLE);
        break;
    default: break;
    }
}

void FEFytMainStateManager::HandleMovieStarted()
{
    FEStateManager::HandleMovieStarted();  // no dimming while it plays
    if (MainFlowFyt() != nullptr) MainFlowFyt()->Disable();
}

void FEFytMainStateManager::HandleMovieComplete()
{
    FEStateManager::HandleMovieComplete();
    // Balances the Disable in HandleMovieStarted. The state is not tested here; HandlePadAccept
    // does that before it skips a movie.
    if (MainFlowFyt() != nullptr) MainFlowFyt()->Enable();
    PopForward(MAIN_STATE_IDLE);
}

void FEFytMainStateManager::HandlePadAccept()
{
    if (mCurState == MAIN_STATE_MOVIE) HandleMovieComplete();  // skippable or not
}

void FEFytMainStateManager::HandlePadBack()
{
    if (mCurState == MAIN_STATE_CONTROLLER_CONFIG) PopBack(MAIN_STATE_IDLE);
}

void FEFytMainStateManager::HandleScreenTick()
{
    if (mIsInDetectionMode && mCurState == MAIN_STATE_IDLE) DetectControllers();
}

void FEFytMainStateManager::DetectControllers()
{
    for (int port = kFirstDetectedPort; port <= kLastDetectedPort; ++port) {
        ActionQueue* queue = mActionQ[port];
        // The continue below still passes through PopAction, so each queue is emptied whether or
        // not its actions count.
        for (; !queue->IsEmpty(); queue->PopAction()) {
            const ActionData* action = queue->GetAction();
            if (!queue->IsConnected() || action->data <= 0.0f) continue;
            // Accept can claim a slot at any time, cancel only while mAreAllPlayerHaveNoPort is
            // set. If port 5 cancels first and gets a slot, the flag is cleared and a cancel from
            // port 6 afterwards is ignored.
            if (action->id == FRONTENDACTION_ACCEPT || (action->id == FRONTENDACTION_CANCEL && mAreAllPlayerHaveNoPort))
                SetPlayerToPort(port);
        }
    }
    if (MainFlowFE() == nullptr) return;
    for (int player = 0; player < kNumPlayers; ++player) {
        const signed char port = MainFlowFE()->GetPlayersJoystickPort(player);
        if (port != -1 && port != JOYSTICK_PORT_ALL) MainFlowFE()->UpdatePlayerControllerConfig(player);
    }
}

// Gives the port to the lowest free player. With ports 4, -1, -1, -1, a press on 6 goes to player
// 1, while another on 4 changes nothing; with four ports taken a fifth is ignored.
void FEFytMainStateManager::SetPlayerToPort(int port)
{
    FEManager* fe = MainFlowFE();
    if (fe == nullptr) return;
    // A port already held keeps its player: look for it before any free slot.
    for (int player = 0; player < kNumPlayers; ++player)
        if (fe->GetPlayersJoystickPort(player) == port) return;
    for (int player = 0; player < kNumPlayers; ++player) {
        if (fe->GetPlayersJoystickPort(player) != -1) continue;
        fe->SetPlayersJoystickPort(player, static_cast<signed char>(port));
        if (MainFlowJoy() != nullptr) {
            MainFlowJoy()->JoyEnable(port, true);
            MainFlowJoy()->SetRequiredJoy(port, true);
        }
        // Mouse is indexed by player, not by port: port 6 given to player 1 turns on Mouse[1].
        if (port >= kFirstRemotePort && port <= kLastRemotePort && cFEng::Get() != nullptr)
            cFEng::Get()->mFEng->Mouse[player].bHasInteraction = true;
        mAreAllPlayerHaveNoPort = false;
        if (MainFlowFyt() != nullptr && MainFlowFyt()->mInputHandler != nullptr) MainFlowFyt()->mInputHandler->ConfigChange();
        return;
    }
}

void FEFytMainStateManager::OnAttractMode()
{
    // A repeated request while attract is starting or running would otherwise overwrite
    // mPreviousPort with JOYSTICK_PORT_ALL.
    if (mCurState != MAIN_STATE_ATTRACT && mCurState != MAIN_STATE_ATTRACT_RUNNING) ChangeState(MAIN_STATE_ATTRACT);
}

void FEFytMainStateManager::OnStartLoading()
{
    ZYL::MemLogLabel("FEFytMainStateManager::OnStartLoading()");
    cFEng* feng = cFEng::Get();
    const FEPackage* control = feng != nullptr ? feng->FindPackageWithControl() : nullptr;
    // A null control ends the test first, which covers both a missing cFEng and the case where two
    // null lookups would compare equal. PopBack is used only when the host package is the one in
    // control; otherwise just the state changes.
    if (control != nullptr && feng->IsPackagePushed(kHostPackage) && control == feng->FindPackage(kHostPackage))
        PopBack(MAIN_STATE_LOADING);
    else
        ChangeState(MAIN_STATE_LOADING);
    RaceFlow::Post<ELoadingScreenOn>(static_cast<int>(LoadingMonitor::eLOADING_GAME_TO_FE), static_cast<int>(LS_LOADING_FE));
}

void FEFytMainStateManager::OnDismissLoading()
{
    ZYL::MemLogLabel("FEFytMainStateManager::OnDismissLoading()");
    RaceFlow::Post<ELoadingScreenOff>(static_cast<int>(LoadingMonitor::eLOADING_RESET_ALL));
    // A screen whose loading comes down while a save or load runs (the one
    // leaving asked for it) does not end it: the card's flow still ends in
    // its own time and tells the movies, which may ask for the next save.
    Push(kHostPackage, mCurState == MAIN_STATE_MEMCARD_RUNNING ? MAIN_STATE_MEMCARD_RUNNING : MAIN_STATE_IDLE);
}

void FEFytMainStateManager::OnSaveRequest(eSaveType type, int slot)
{
    // Checked before the statics are written, so a refused request cannot change the type and slot
    // of a card flow already running.
    if (mCurState != MAIN_STATE_IDLE) return;
    MainFlowMemcardRequest(type, slot);
    ChangeState(MAIN_STATE_SAVE);
}

void FEFytMainStateManager::OnLoadRequest(eSaveType type, int slot)
{
    if (mCurState != MAIN_STATE_IDLE) return;
    MainFlowMemcardRequest(type, slot);
    ChangeState(MAIN_STATE_LOAD);
}

void FEFytMainStateManager::OnGoToGame()
{
    if (mCurState == MAIN_STATE_IDLE) ChangeState(MAIN_STATE_GO_TO_GAME);
}

// Takes no look at the current state, unlike the requests above, and the end of the movie leads to
// idle whatever came before.
void FEFytMainStateManager::PlayMovie(const char* movie, bool canSkip) { PushMovie(movie, MAIN_STATE_MOVIE, canSkip); }

void FEFytMainStateManager::OnShowControllerConfig()
{
    // The menus get no input while the screen is up (they are fed only while idle).
    if (mCurState == MAIN_STATE_IDLE) Push(kControllerConfigPackage, MAIN_STATE_CONTROLLER_CONFIG);
}

void FEFytMainStateManager::SetInDetectionMode(bool on)
{
    mIsInDetectionMode = on;
    EnableActionQueue(on);
}

void FEFytMainStateManager::EnableActionQueue(bool on)
{
    for (int port = kFirstDetectedPort; port <= kLastDetectedPort; ++port) {
        // Flushed before enabling, so presses made earlier cannot claim a player slot when
        // detection begins; turning detection off discards what is left.
        mActionQ[port]->Flush();
        mActionQ[port]->Enable(on);
    }
}
