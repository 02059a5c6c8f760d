// The front end's root: start-up, the frame, drawing and the game's requests.
#include "frontend/FEManager.h"

#include <new>

#include "core/Korb.hpp"
#include "core/memory/MemCategory.h"
#include "core/memory/MemoryOperators.h"
#include "core/memory/XAllocator.h"
#include "database/DALManager.h"
#include "database/DALPauseStates.h"
#include "database/memcard/MemcardManager.h"
#include "events/generated/EventClasses.h"
#include "host/os/OSTime.h"
#include "frontend/FEPackageManager.h"
#include "menus/hud/ChoppedMiniMapManager.h"
#include "menus/common/FeCreditsScreen.h"
#include "frontend/fyt/FytIntegration.h"
#include "menus/loading/LoadingControllerScreen.h"
#include "menus/loading/LoadingTips.h"
#include "frontend/FEngJoyInput.h"
#include "frontend/cFEngRender.h"
#include "frontend/movieplayer/MoviePlayer.h"
#include "frontend/cFEng.h"
#include "frontend/cFEngGameInterface.h"
#include "frontend/feng/FEngine.h"
#include "frontend/flows/FEBootFlowStateManager.h"
#include "frontend/flows/FEBundleStateManager.h"
#include "frontend/flows/FEFytMainStateManager.h"
#include "frontend/flows/FEMemcardStateManager.h"
#include "frontend/flows/FEMoviesStateManager.h"
#include "frontend/flows/FEPauseStateManager.h"
#include "frontend/flows/FEPostRaceStateManager.h"
#include "frontend/flows/FEWorldMapStateManager.h"
#include "main/GameFlow.h"
#include "main/GameFlowManager.h"
#include "main/LoadingMonitor.h"
#include "events/RaceFlowPlayers.h"
#include "events/messages/Messages.h"
#include "main/Startup.h"
#include "menus/ingame/FeChyron.h"
#include "render/DisplayFrame.h"
#include "render/ScreenEffectDB.h"
#include "render/View.h"
#include "sound/SoundPause.h"
#include "sound/ZubSound.h"
#include "world/TrackStreamer.h"

// Creates and frees the front end's singletons, runs them each frame, and moves between flows by
// pushing child state managers. Start chooses the boot flow or the main menu; when a child ends,
// HandleChildFlowDone uses mCurState to choose what follows. Pause, map, post-race and movie
// requests push their own flows, which all end in OnUnpauseRequest. Init must run before anything
// else here, as it makes mInstance and the objects the other methods reach through static
// pointers.
FEManager* FEManager::mInstance = nullptr;

namespace {
constexpr int kPauseKindMenu = 0;
constexpr int kPauseKindPostRace = 1;
constexpr int kPauseKindMovie = 3;
constexpr int kDALJukeboxSong = 5066;
constexpr int kLoadingResetAll = LoadingMonitor::eLOADING_RESET_ALL;
constexpr int kLoadingGameToFE = LoadingMonitor::eLOADING_GAME_TO_FE;
constexpr int kLoadingMovieFinished = LoadingMonitor::eLOADING_MOVIE_FINISHED;

// Gives raw memory for count elements and runs no constructors, so the caller must fill each
// element before reading it.
template <typename T>
T* NewFE(const char* tag, int count)
{
    void* mem = operator new(sizeof(T) * count, kMemCategory_FE, tag, 0);
    return static_cast<T*>(mem);
}

EventSys::Hash32 FEGameplayPort() { return EventSys::Hash32("Gameplay"); }

template <typename M>
void EnqueueOnFEGameplay()
{
    M message;
    message.Enqueue(FEGameplayPort(), 0);
}

bool InFrontEnd() { return TheGameFlowManager.GetState() == GAMEFLOW_STATE_IN_FRONTEND; }
}  // namespace

// Shutdown undoes these steps in reverse order, so a step added here needs its counterpart at the
// mirrored place there. The null tests keep objects that already exist.
void FEManager::Init()
{
    if (mInstance == nullptr) {
        void* mem = operator new(sizeof(FEManager), kMemCategory_FE, "FEManager", 0);
        mInstance = new (mem) FEManager();
    }
    LoadingScreen::InitLoadingScreen();
    LoadingTips::InitLoadingTipsScreen();
    LoadingControllerScreen::InitLoadingControllerScreen();
    FeChyron::Initialize();
    FeMusicChyron::Initialize();
    FeCreditsScreen::CreateInstance();
    if (cFEngGameInterface::pInstance == nullptr) {
        void* mem = operator new(sizeof(cFEngGameInterface), kMemCategory_FE, "cFEngGameInterface", 0);
        cFEngGameInterface::pInstance = new (mem) cFEngGameInterface();
    }
    ChoppedMiniMapManager::Init();
    cFEng::Init();
    if (cFEngRender::mInstance == nullptr) {
        void* mem = operator new(sizeof(cFEngRender), kMemCategory_FE, "cFEngRender", 0);
        cFEngRender::mInstance = new (mem) cFEngRender();
    }
    mInstance->SetGarageType(GARAGETYPE_MAIN_FE);
}

namespace {
// Each was made as exactly its own type.
template <typename T>
void DeleteSingleton(T*& instance)
{
    T* object = instance;
    // Cleared before the destructor runs, so code reached from it finds no instance rather than a
    // half-destroyed one.
    instance = nullptr;
    if (object == nullptr) return;
    // The objects were built by placement new in memory from operator new, so destruction and
    // release are two separate steps.
    object->~T();
    operator delete(object);
}

// For blocks that go back to the FE category's allocator directly; those released by operator
// delete go through DeleteReservedScreen. The two must not be swapped.
void FreeReservedScreen(void*& block)
{
    if (block != nullptr) xcore::XAllocator::Get().GetCoreAllocator(kMemCategory_FE)->Free(block, 0);
    block = nullptr;
}

void DeleteReservedScreen(void*& block)
{
    operator delete(block);
    block = nullptr;
}
}  // namespace

void FEManager::Shutdown()
{
    DeleteSingleton(cFEngRender::mInstance);
    DeleteSingleton(cFEng::mInstance);
    if (gChoppedMiniMapManager != nullptr) gChoppedMiniMapManager->UnloadEverything();
    DeleteSingleton(gChoppedMiniMapManager);
    DeleteSingleton(cFEngGameInterface::pInstance);
    delete FeCreditsScreen::sInstance;
    FreeReservedScreen(FeMusicChyron::MusicChyronScreenPtr);
    FreeReservedScreen(FeChyron::ChyronScreenPtr);
    DeleteReservedScreen(LoadingControllerScreen::mLoadingControllerScreenPtr);
    DeleteReservedScreen(LoadingTips::mLoadingTipsScreenPtr);
    DeleteReservedScreen(LoadingScreen::mLoadingScreenPtr);
    // The manager was made first and goes last, after everything that may still refer to it.
    DeleteSingleton(mInstance);
}

// SkipFE starts at the main menu; otherwise the first Start runs the boot flow.
FEManager::FEManager() : FEStateManager(nullptr, SkipFE ? FEENTRY_MAIN_MENU : FEENTRY_BOOTFLOW)
{
    // Ports 1 and 2 get the wheel, 4 to 7 the remote in its wheel, and 8 and up the GameCube
    // controller.
    for (int port = 0; port < kNumControllerPorts; ++port) {
        eControllerType kind = eFE_CC_RIZORIRERA_WIIMOTE;  // ports 0 and 3 carry no player
        if (port == 1 || port == 2) kind = eFE_CC_RIZORIRERA_WHEEL;
        if (port >= 4 && port <= 7) kind = eFE_CC_RIZORIRERA_WIIMOTE_WHEEL;
        if (port >= 8) kind = eFE_CC_GAMECUBE;
        mControllerConfig[port] = kind;
    }
    // A ControlScheme of 5 leaves port 4 at its default; any other value is taken as the
    // controller type itself.
    if (SkipFE && ControlScheme != 5) mControllerConfig[4] = static_cast<eControllerType>(ControlScheme);
    mPlayerJoyports = NewFE<signed char>("FEManager", kNumPlayers);
    mLastUsedFeJoyport = NewFE<signed char>("FEManager", kNumPlayers);
    mPlayerProfile = NewFE<int>("FEManager", kNumPlayers);
    mProfiles = NewFE<UserProfile*>("FEManager", UserProfile::kNumSlots);
    // One card manager serves the run; a front-end manager made again (the
    // tests make many) finds it there.
    if (MemcardManager::spInstance == nullptr) MemcardManager::Init();
    for (int i = 0; i < kNumPlayers; ++i) {
        // -1 means that no port is assigned yet, while each player starts with the profile of the
        // same number.
        mPlayerJoyports[i] = -1;
        mLastUsedFeJoyport[i] = -1;
        mPlayerProfile[i] = i;
    }
    for (int i = 0; i < UserProfile::kNumSlots; ++i)
        mProfiles[i] = new (operator new(sizeof(UserProfile), kMemCategory_FE, "UserProfile", 0)) UserProfile(i);
    mGlobalProfile = new (operator new(sizeof(GlobalProfile), kMemCategory_FE, "GlobalProfile", 0)) GlobalProfile();
}

// Never destroyed in the game; a test's manager gives back what it made,
// its profiles first out of the save lists that name them.
FEManager::~FEManager()
{
    if (FEProfilesRegistered(mGlobalProfile)) MemcardManager::ClearSavables();
    for (int i = 0; i < UserProfile::kNumSlots; ++i) {
        mProfiles[i]->~UserProfile();
        // Each profile was built by placement new, so it is destroyed by hand before its memory is
        // released.
        operator delete(mProfiles[i]);
    }
    mGlobalProfile->~GlobalProfile();
    operator delete(mGlobalProfile);
    // These arrays hold plain numbers and pointers, so releasing the memory is enough. mProfiles
    // must come after the loop above, which still reads it.
    for (void* array : {static_cast<void*>(mPlayerJoyports), static_cast<void*>(mLastUsedFeJoyport),
                        static_cast<void*>(mPlayerProfile), static_cast<void*>(mProfiles)})
        operator delete(array);
}

void FEManager::Update()
{
    // The save library counts its messages' display times in milliseconds.
    // Whole seconds would be 0 every frame, and a task that shows a progress
    // message (every save) would wait for ever; the part of a millisecond
    // left over goes into the next frame's time. A clock that went back
    // (switched to another time base) counts as no time.
    static OSTime sLastMemcardTime = OSGetTime();
    const OSTime now = OSGetTime();
    if (now < sLastMemcardTime) sLastMemcardTime = now;
    const s64 elapsedMs = OSTicksToMilliseconds(now - sLastMemcardTime);
    if (MemcardManager::spInstance != nullptr) MemcardManager::spInstance->Update(static_cast<unsigned int>(elapsedMs));
    // Advances by the whole milliseconds handed over, not to now. With frames of 16.7 ms the first
    // passes 16 and leaves 0.7; the second then measures 17.4 and passes 17.
    sLastMemcardTime += OSMillisecondsToTicks(elapsedMs);
    cFEngJoyInput* joy = cFEngJoyInput::mInstance;
    if (joy != nullptr) joy->HandleJoy();
    // Comes before the cFEng test, so the pause blur does not depend on cFEng being there.
    UpdateVisualEffects();
    cFEng* feng = cFEng::Get();
    if (feng == nullptr) {
        bAssertMsg(false, "cFEng::Get()");
        return;
    }
    feng->Service();
    if (joy != nullptr) joy->CheckUnplugged();
    // In the error state only the package manager's ErrorTick runs; packages, movies and Fyt stand
    // still until it clears.
    if (feng->IsErrorState()) {
        if (FEPackageManager::Get() != nullptr) FEPackageManager::Get()->ErrorTick();
        return;
    }
    if (FEPackageManager::Get() == nullptr) {
        bAssertMsg(false, "FEPackageManager::Get()");
        return;
    }
    FEPackageManager::Get()->Tick();
    if (gMoviePlayer != nullptr) gMoviePlayer->Update();
    if (FytIntegration* fyt = FytIntegration::mFytIntegrationInst) {
        // Catches an instance that was created but not yet initialized, so its first Update never
        // comes before Initialize.
        if (!fyt->mInitDone) fyt->Initialize();
        fyt->Update();
    }
}

void FEManager::UpdateVisualEffects()
{
    // The blur is requested anew on every Update while the game is paused, except in photo mode,
    // where the picture has to stay sharp.
    if (!DALPauseStates::IsPaused() || DALPauseStates::IsPhotoModePaused()) return;
    View* view = View::Get(View::PLAYER1);
    if (view == nullptr || view->GetCamera() == nullptr) return;
    if (view->ScreenEffects != nullptr) view->ScreenEffects->AddScreenEffect(SE_FE_BLUR, 1.0f, 0.0f, 0.0f, 0.0f);
}

void FEManager::Render()
{
    if (!DrawFEng) return;
    // Fyt is drawn only in the front end and before the FEng packages, which are drawn in every
    // game state.
    if (InFrontEnd() && FytIntegration::mFytIntegrationInst != nullptr) FytIntegration::mFytIntegrationInst->Render();
    if (cFEng::Get() != nullptr) cFEng::Get()->mFEng->Render();
}

// Input is disabled first, then the packages are closed, Fyt is released and the child flows are
// deleted, so no new input arrives while the screens are taken down.
void FEManager::StopFE()
{
    DestroyAdvProfiles();
    mCurrControllingPlayer = 0;
    if (cFEngJoyInput::mInstance != nullptr) cFEngJoyInput::mInstance->JoyDisable(JOYSTICK_PORT_ALL, true);
    if (FEPackageManager::Get() != nullptr) FEPackageManager::Get()->CloseAllPackages(0);
    DALManager::Get().SetInt(kDALJukeboxSong, 0);
    if (FytIntegration::mFytIntegrationInst != nullptr) FytIntegration::Release();
    DeleteChildManagers(false);
    ClearStateOptions();
    SetWheelControllerConfigValidity();
    DisconnectUnusedControllers();
}

// A negative value enables every player's pointer and leaves bHasInteraction as it was. A player
// number gives that player both flags and takes them from all others: 1 leaves only Mouse[1]
// active.
void FEManager::EnablePointers(int only)
{
    if (cFEng::Get() == nullptr) return;
    FEngine* engine = cFEng::Get()->mFEng;
    for (int i = 0; i < kNumPlayers; ++i) {
        if (only < 0) {
            engine->Mouse[i].bIsEnabled = true;
        } else {
            engine->Mouse[i].bIsEnabled = i == only;
            engine->Mouse[i].bHasInteraction = i == only;
        }
    }
}

void FEManager::Start()
{
    // Flows left from an earlier run go first, so the new one starts without children.
    DeleteChildManagers(false);
    DALManager::Get().SetInt(DALManager::kSplitScreen, 0);
    InitAdvProfiles();
    if (cFEngJoyInput::mInstance != nullptr) cFEngJoyInput::mInstance->FlushActions();
    mCurrControllingPlayer = 0;
    if (mEntryPoint == FEENTRY_BOOTFLOW) {
        RaceFlow::Post<ELoadingScreenOff>(kLoadingResetAll);
        // Player 0 takes over the port last used in the front end.
        SetPlayersJoystickPort(0, GetLastUsedFeJoyport());
        if (SkipFEBootFlow)
            StartGarage();
        else
            PushChildManager(FEBootFlowStateManager::CreateInstance(this, 0), FEM_STATE_BOOT_FLOW);
        // The boot flow is used up here: a later Start goes to the main menu, with the entry point
        // OnQuitToFE has stored, if any.
        mEntryPoint = FEENTRY_NONE;
        return;
    }
    // The boot path returns before this and has Fyt created later, in StartGarage.
    FytIntegration::CreateInstance();
    FytIntegration::mFytIntegrationInst->Initialize();
    EnablePointers(-1);
    GotoMainMenu(mEntryPoint);
}

// Reached directly from Start when the boot flow is skipped, or from HandleChildFlowDone once the
// profiles are loaded.
void FEManager::StartGarage()
{
    cFEng* feng = cFEng::Get();
    // The garage package may already be up; the test keeps it from being pushed twice.
    if (feng != nullptr && !feng->IsPackagePushed("FeGarageMain.fng"))
        feng->mFEng->PushPackage("FeGarageMain.fng", kFEPriorityGarage, 0, false);
    TheTrackStreamer.ForceRefreshData();
    FytIntegration::CreateInstance();
    FytIntegration::mFytIntegrationInst->Initialize();
    EnablePointers(-1);
    GotoMainMenu(FEENTRY_MAIN_MENU);
}

void FEManager::GotoMainMenu(int entryPoint)
{
    ZubSound::PlayFEMusic(-1);
    PushChildManager(new (kMemCategory_FE, "FEFytMainStateManager", 0) FEFytMainStateManager(this, entryPoint),
                     FEM_STATE_MAIN_MENU);
}

// The start-up chain runs through here: boot flow, then profile load, then garage. The in-game
// flows have no successor and give control back to the game.
void FEManager::HandleChildFlowDone(int)
{
    switch (mCurState) {
    case FEM_STATE_BOOT_FLOW:
        RaceFlow::Post<ELoadingScreenOn>(kLoadingGameToFE, static_cast<int>(LS_LOADING_FE));
        // The save type and slot are passed through statics, not arguments, so they are set before
        // the flow is created.
        FEMemcardStateManager::sSaveType = SAVETYPE_PROFILES;
        FEMemcardStateManager::sSaveIdx = 0;
        PushChildManager(FEMemcardStateManager::CreateInstance(this, 0), FEM_STATE_PROFILE_LOAD);
        break;
    case FEM_STATE_PROFILE_LOAD:
        StartGarage();
        break;
    case FEM_STATE_PAUSE:
    case FEM_STATE_POST_RACE:
    case FEM_STATE_WORLD_MAP:
        OnUnpauseRequest();
        break;
    case FEM_STATE_MOVIE:
        // The gameplay side is told that the movie is over before the game is unpaused and the
        // loading screen comes up.
        EnqueueOnFEGameplay<MNotifyMovieFinished>();
        OnUnpauseRequest();
        RaceFlow::Post<ELoadingScreenOn>(kLoadingMovieFinished, static_cast<int>(LS_LOADING_FE));
        break;
    // States without a case need no successor, such as the FEM_STATE_NONE that HandleAutosave
    // pushes with.
    default:
        break;
    }
}

void FEManager::HandleAutosave() { PushChildManager(FEMemcardStateManager::CreateInstance(this, 1), FEM_STATE_NONE); }

eMenuSoundTriggers FEManager::OnNotifySound(unsigned int msg, eMenuSoundTriggers sound)
{
    // Only this one message is silenced, and only in the front end; during a race it gets the base
    // class's sound like any other.
    if (msg == SOUND_BUTTON0 && InFrontEnd()) return UISND_NONE;
    return FEStateManager::OnNotifySound(msg, sound);
}

void FEManager::PushBundleFlow(const char* bundle, int size, FEStateManager* next, int state)
{
    PushChildManager(MakeBundleLoader(bundle, size, next), state);
}

// Only builds the loader and does not push it, so a caller can still set or replace the flow that
// follows the bundle. PushBundleFlow does both in one step.
FEBundleStateManager* FEManager::MakeBundleLoader(const char* bundle, int size, FEStateManager* next)
{
    void* mem = operator new(sizeof(FEBundleStateManager), kMemCategory_FE, "FEBundleStateManager", 0);
    FEBundleStateManager* loader = new (mem) FEBundleStateManager(this, bundle, size);
    loader->mpNextStateManager = next;
    return loader;
}

void FEManager::OnPauseRequest(int kind, bool force, int player)
{
    // Sent before the pause is granted, so an open career event offer is declined even when the
    // pause is then refused.
    EnqueueOnFEGameplay<MDeclineEnterCareerEvent>();
    // A refused pause leaves the controlling player and the flows untouched.
    if (!DALPauseStates::RequestPause(force)) return;
    mCurrControllingPlayer = player;
    if (kind == kPauseKindMenu) {
        const signed char port = GetPlayersJoystickPort(player);
        // The pausing player's port becomes the one the menus listen to, and only that player's
        // pointer is enabled.
        SetLastUsedFeJoyport(port);
        SetLastInputPort(static_cast<unsigned char>(port));
        EnablePointers(player);
        // The pause flow reports to its loader, which passes its end on.
        FEBundleStateManager* loader = MakeBundleLoader(GetPauseBundleName(), kPauseBundleSize, nullptr);
        // The loader has to exist first because the pause flow takes it as its parent; that is why
        // it was made with no next flow.
        loader->mpNextStateManager = FEPauseStateManager::CreateInstance(loader);
        PushChildManager(loader, FEM_STATE_PAUSE);
        zyl::Audio::SoundPause::Instance().Pause(eSNDPAUSE_PAUSEMENU, "FEManager::HandlePauseRequest::PAUSE_MENU");
    } else if (kind == kPauseKindPostRace) {
        PushBundleFlow(GetPostRaceBundleName(), GetPostRaceBundleSize(), new FEPostRaceStateManager(this), FEM_STATE_POST_RACE);
    } else if (kind == kPauseKindMovie) {
        RaceFlow::Post<ELoadingScreenOff>(kLoadingResetAll);
        PushChildManager(new FEMoviesStateManager(this, nullptr, true), FEM_STATE_MOVIE);
        // Movies pause the sound under their own reason, separate from the pause menu's;
        // OnUnpauseRequest lifts both.
        zyl::Audio::SoundPause::Instance().Pause(eSNDPAUSE_FMV, "FEManager::HandlePauseRequest::PAUSE_MENU");
    }
}

// Unlike the post-race kind of OnPauseRequest, this asks for no pause and gives control to player
// 0.
void FEManager::PushPostRace()
{
    EnqueueOnFEGameplay<MDeclineEnterCareerEvent>();
    mCurrControllingPlayer = 0;
    PushBundleFlow(GetPostRaceBundleName(), GetPostRaceBundleSize(), new FEPostRaceStateManager(this), FEM_STATE_POST_RACE);
}

void FEManager::OnMapRequest(int mode, unsigned long key1, unsigned long key2, bool force)
{
    EnqueueOnFEGameplay<MDeclineEnterCareerEvent>();
    // The map may be opened from an already paused game; a new pause is requested only when none
    // is in force.
    if (!DALPauseStates::IsPaused() && !DALPauseStates::RequestPause(force)) return;
    zyl::Audio::SoundPause::Instance().Pause(eSNDPAUSE_FE_UPDATE_SCREEN, "FEManager::OnMapRequest()");
    RaceFlow::Post<ESetShouldDeleteHuds>(true);
    PushBundleFlow(GetWorldBundleName(), GetWorldBundleSize(), new FEWorldMapStateManager(this, mode, key1, key2),
                   FEM_STATE_WORLD_MAP);
}

void FEManager::OnUnpauseRequest()
{
    // Flows that never paused the game, such as PushPostRace, also end here, so the unpause steps
    // run only when a pause is in force; the sound, music and pointer steps below run either way.
    if (DALPauseStates::IsPaused()) {
        DALPauseStates::RequestUnPause();
        FeChyron::Dismiss();
        if (cFEng::Get() != nullptr) cFEng::Get()->QueuePackagePop(0);
        SetWheelControllerConfigValidity();
    }
    // Both reasons are resumed without asking which one was set, because the pause menu and the
    // movie share this exit.
    zyl::Audio::SoundPause::Instance().Resume(eSNDPAUSE_PAUSEMENU, "FEManager::HandleUnpauseRequest()");
    zyl::Audio::SoundPause::Instance().Resume(eSNDPAUSE_FMV, "FEManager::HandleUnpauseRequest()");
    MNotifyMusicFlow(-1, -1).Send(EventSys::Hash32("PostRaceFlow"));
    if (cFEng::Get() != nullptr) {
        FEngine* engine = cFEng::Get()->mFEng;
        // Turns off what EnablePointers turned on, for every player, whoever had paused.
        for (int i = 0; i < kNumPlayers; ++i) {
            engine->Mouse[i].bIsEnabled = false;
            engine->Mouse[i].bHasInteraction = false;
        }
    }
}

void FEManager::OnQuitToFE(int entryPoint)
{
    // Kept for the next Start; 0 leaves the stored entry point as it is.
    if (entryPoint != 0) mEntryPoint = entryPoint;
    if (TheGameFlowManager.GetState() != GAMEFLOW_STATE_RACING) {
        bAssertMsg(false, "0");
        return;
    }
    FeChyron::Dismiss();
    FeMusicChyron::Dismiss();
    // The flows are deleted before the track is unloaded, so none is left running on top of it.
    DeleteChildManagers(false);
    TheGameFlowManager.UnloadTrack();
}

// In the front end the loader gets size 0 for the world bundle, in a race the full size.
int FEManager::GetWorldBundleSize() const { return InFrontEnd() ? 0 : kWorldBundleSize; }

void FEManager::SetGarageType(eGarageType type)
{
    // The old type must be saved before it is overwritten. Setting the same type twice makes
    // previous and current equal.
    mPreviousGarageType = mGarageType;
    mGarageType = type;
}

// The message goes out only in the front end, with no movie playing and the jukebox package not
// pushed; in any other case the call does nothing.
void FEManager::SetQxTraxSecondButton()
{
    const bool moviePlaying = gMoviePlayer != nullptr && gMoviePlayer->IsMoviePlaying();
    const bool jukeboxUp = cFEng::Get() != nullptr && cFEng::Get()->IsPackagePushed("Qx_Trax_Jukebox.fng");
    if (!moviePlaying && !jukeboxUp && InFrontEnd()) MControlPathfinder(true, 0xFFFFFFFFu, 0, 0).Send(EventSys::Hash32("Rezavaderi5"));
}
