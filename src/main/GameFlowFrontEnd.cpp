// Loading the front end, and leaving it for a race.
#include "camera/Camera.h"
#include "camera/CameraMover.h"
#include "cars/CarServices.h"
#include "core/hash/UCrc32.h"
#include "database/DALManager.h"
#include "database/memcard/MemcardManager.h"
#include "events/EventSysHash.h"
#include "events/messages/Messages.h"
#include "frontend/FrontendFlow.h"
#include "frontend/FrontendServices.h"
#include "frontend/localization/LanguageFiles.h"
#include "gameplay/RaceDatabase.h"
#include "main/AttribVaultLoad.h"
#include "main/BlockingTask.h"
#include "main/GameFlow.h"
#include "main/GameFlowManager.h"
#include "main/GameFlowSwitches.h"
#include "main/LoadingMonitor.h"
#include "main/ResourceFile.h"
#include "platform/gamefile/QueuedFile.h"
#include "platform/gamefile/bFile.h"
#include "events/generated/EventClasses.h"
#include "platform/startup/WiiStrapScreen.h"
#include "render/EmitterSystem.h"
#include "render/RenderEngine.h"
#include "render/RenderServices.h"
#include "render/View.h"
#include "render/SkyDome.h"
#include "render/eRenderSync.h"
#include "sound/ZubSound.h"
#include "world/TrackStreamer.h"
#include "world/WorldFlow.h"

// Moves the game between races and the front end by a chain of short steps, so one Service call
// does not have to hold the whole load. Entry points schedule a step on the game-flow manager;
// loading steps then request a bundle or sounds and name the next step as the callback. Once the
// chain has loaded the region, control returns to manager steps, which poll the streamer, the
// garage car and the loading screen before starting the front end. Leaving runs in one blocking
// step that undoes the load and then schedules the race's region.
Attrib::Vault* sFrontEndVault = nullptr;

namespace {

// With no front-end manager this is false, so GameFlowLoadingFrontEndPart4 takes the garage
// branch.
bool IsBootFlow() { return FEManager::mInstance != nullptr && FEManager::mInstance->mEntryPoint == FEENTRY_BOOTFLOW; }

ResourceFile* LoadFrontEndBundle(const char* name, ResourceCallback callback)
{
    // The file type matters beyond loading: UnloadFrontEnd finds these bundles by
    // RESOURCE_FILE_FRONTEND, so callers need not keep the returned pointer.
    return LoadResourceFile(name, RESOURCE_FILE_FRONTEND, 0, _kCategoryIndex_FE, 128, 0, callback, nullptr);
}

// The garage view's camera is where the front end's world streams from.
void StreamFromPlayerOneCamera()
{
    View* view = View::Get(View::PLAYER1);
    CameraMover* mover = view != nullptr ? view->GetGameCameraMover() : nullptr;
    if (mover != nullptr && mover->pCamera != nullptr)
        TheTrackStreamer.SetStreamingPosition(0, &mover->pCamera->CurrentKey.Position);
}

// Runs the reduced loop until no bundle loads and no delayed callback waits.
void WaitForFrontEndLoads()
{
    while (NumResourcesBeingLoaded > 0 || GetNumDelayedResourceCallbacks() > 0) MiniMainLoop();
}

}  // namespace

// Returns with the load only scheduled; the screens popped and waited for here are dealt with
// before that step can run.
void GameFlowManager::LoadFrontend()
{
    gEmitterSystem.Shutdown();
    Rendering::LayerMemory::instance()->setupLayerMemory(Rendering::LayerMemoryMode_FE);
    if (IsBootFlow()) {
        if (cFEng::mInstance != nullptr) cFEng::mInstance->QueuePackagePop(1);
        MiniMainLoop();
    }
    // The start-up warning screen stays up until it has been shown long enough.
    while (WiiStrapScreen::mObj != nullptr && WiiStrapScreen::mObj->mInitialized) {
        MiniMainLoop();
        if (WiiStrapScreen::mObj->mCanShutdown) WiiStrapScreen::Shutdown();
    }
    SetSingleFunction(BeginGameFlowLoadingFrontEnd, "LoadingFrontEnd", 0);
}

void BeginGameFlowLoadingFrontEnd(int)
{
    // Service has already cleared the pending step when it calls this, so the wait set further
    // down drops nothing.
    TheGameFlowManager.SetState(GAMEFLOW_STATE_LOADING_FRONTEND);
    LoadFrontEndVault();
    TheRaceParameters.InitWithDefaults();
    new (EventSys::Event::Allocate(sizeof(ELoadingScreenOn), 0))
        ELoadingScreenOn(LoadingMonitor::eLOADING_GAME_TO_FE, 0);
    if (cFEngJoyInput::mInstance != nullptr) cFEngJoyInput::mInstance->ClearControllerError(12);
    TheCarLoader.SetLoadingMode(CarLoader::MODE_FRONT_END, 0);
    Rendering::Engine::get()->initFrontEndRenderTextures();
    LoadLanguageResources(true, true, false, false);
    // The wait is marked before the load is requested. Marked afterwards, it could overwrite the
    // wait of a later step if the callback had already run.
    TheGameFlowManager.SetWaitingForCallback("GameFlowLoadingFrontEndPart1", 0);
    LoadFrontEndBundle("FRONTEND\\FRONTB1.BUN", GameFlowLoadingFrontEndPart1);
}

void GameFlowLoadingFrontEndPart1(void*)
{
    // Clearing the finished wait first keeps SetWaitingForCallback from warning that one is still
    // open.
    TheGameFlowManager.ClearWaitingForCallback();
    TheGameFlowManager.SetWaitingForCallback("GameFlowLoadingFrontEndPart2", 0);
    LoadFrontEndBundle("FRONTEND\\FRONTB2.BUN", GameFlowLoadingFrontEndPart2);
}

void GameFlowLoadingFrontEndPart2(void*)
{
    TheGameFlowManager.ClearWaitingForCallback();
    TheGameFlowManager.SetWaitingForCallback("GameFlowLoadingFrontEndPart3", 0);
    ZubSound::LoadQumsFrontEnd(GameFlowLoadingFrontEndPart3, nullptr);
}

// Runs inside the sound system's callback: the rest waits for the next
// resource-loading service.
void GameFlowLoadingFrontEndPart3(void*) { SetDelayedResourceCallback(GameFlowLoadingFrontEndPart4, nullptr, false); }

// The sound wait stays marked through the delayed callback and ends here, once loading is serviced
// outside the sound system.
void GameFlowLoadingFrontEndPart4(void*)
{
    UpdateCoreLoopFromBlockingTask();
    TheGameFlowManager.ClearWaitingForCallback();
    LoadFrontEndRegion();
    // A boot flow has no garage screen to show yet, so it skips the garage package and the
    // streaming around its camera.
    if (!IsBootFlow()) {
        if (cFEng::mInstance != nullptr && !cFEng::mInstance->IsPackagePushed("FeGarageMain.fng"))
            cFEng::mInstance->PushNoControlPackage("FeGarageMain.fng", 100);
        MControlPathfinder message(true, 1, 0, 0);
        message.Send(EventSys::Hash32("DemoSplash"));
        // Moves the cameras one step of 0.016 before their position is handed to the streamer,
        // which is then serviced to act on it.
        UpdateCameraMovers(0.016f);
        UpdateCoreLoopFromBlockingTask();
        StreamFromPlayerOneCamera();
        UpdateCoreLoopFromBlockingTask();
        TheTrackStreamer.ServiceGameState();
        UpdateCoreLoopFromBlockingTask();
        TheTrackStreamer.ServiceNonGameState();
    }
    LoadingScreenBase::mDoneLoading = true;
    TheGameFlowManager.SetSingleFunction(DelayWaitForLoadingScreen, "Delay wait for Frontennd\n", 0);
    UpdateCoreLoopFromBlockingTask();
}

// Polls by scheduling itself: Service stops after a step that does so, which gives one check per
// call. Streaming and the garage car (mCarState 0 is not ready) hold it first, then the loading
// screen's own permission to exit. Without a garage instance the car is not waited for.
void DelayWaitForLoadingScreen(int)
{
    UpdateCoreLoopFromBlockingTask();
    const bool garageNotReady = FeGarageMain::spInstance != nullptr && FeGarageMain::spInstance->mCarState == 0;
    if (TheTrackStreamer.IsLoadingInProgress() || garageNotReady)
        TheGameFlowManager.SetSingleFunction(DelayWaitForLoadingScreen, "Delay wait for Frontend\n", 0);
    else if (LoadingScreenBase::mAllowLoadingScreenToExit)
        TheGameFlowManager.SetSingleFunction(EndGameFlowLoadingFrontEnd, "EndGameFlowLoadingFrontEnd", 0);
    else
        TheGameFlowManager.SetSingleFunction(DelayWaitForLoadingScreen, "Delay wait for Frontennd\n", 0);
}

void EndGameFlowLoadingFrontEnd(int)
{
    eFixUpTables();
    if (FEManager::mInstance != nullptr) FEManager::mInstance->StartFE();
    // From here a race takes its mode from the database settings again, not from the skip
    // switches.
    SkipFE = 0;
    TheGameFlowManager.SetState(GAMEFLOW_STATE_IN_FRONTEND);
}

void LoadFrontEndRegion()
{
    // No callback is given, so the wait below is what keeps the streamer from being set up before
    // this bundle is in.
    LoadFrontEndBundle("TRACKS\\L0R0.BUN", nullptr);
    WaitForFrontEndLoads();
    UpdateCoreLoopFromBlockingTask();
    TrackInfo::LoadedTrackInfo = TrackInfo::GetTrackInfo(1000);
    TheTrackStreamer.InitRegion("TRACKS\\STREAML0R0.BUN", false);
    WaitForFrontEndLoads();
    UpdateCoreLoopFromBlockingTask();
}

void UnloadFrontEndRegion()
{
    TheTrackStreamer.CloseRegion();
    WWorld::Close();
}

void LoadFrontEndVault()
{
    // Loaded once and kept: UnloadFrontEnd leaves the vault in place, and later front-end loads
    // reuse it.
    if (sFrontEndVault == nullptr) sFrontEndVault = InitializeSingleAttributeVault("GLOBAL\\FE_ATTRIB.BIN", "frontend");
}

void GameFlowManager::UnloadFrontend()
{
    if (MemcardManager::spInstance != nullptr) MemcardManager::spInstance->DeleteSaveBuffers();
    if (FEManager::mInstance != nullptr) FEManager::mInstance->mChyronEnabled = false;
    SetSingleFunction(BeginGameFlowUnloadingFrontEnd, "UnloadingFrontEnd", 0);
}

void BeginGameFlowUnloadingFrontEnd(int)
{
    TheGameFlowManager.SetState(GAMEFLOW_STATE_UNLOADING_FRONTEND);
    UnloadFrontEnd();
    // Comes after the unload because it sets up the emitters and the layer memory for the race.
    ScheduleRegionLoad();
}

// Blocks until the front end is gone. Rendering is finished first, and pending permanent and
// queued file loads are drained before the region they may belong to is closed.
void UnloadFrontEnd()
{
    eWaitUntilRenderingDone();
    if (FEManager::mInstance != nullptr) FEManager::mInstance->StopFE();
    GarageCarLoader::Destroy();
    Rendering::Engine::get()->deinitFrontEndRenderTextures();
    TheCarLoader.UnloadEverything();
    while (TheTrackStreamer.PermFileLoading) MiniMainLoop();
    if (IsQueuedFileBusy()) BlockWhileQueuedFileBusy();
    UnloadFrontEndRegion();
    NotifySkyUnloader();
    CloseCarEffects();
    ZubSound::UnloadQumsFrontEnd();
    // Newest first, until none is left.
    while (ResourceFile* file = FindResourceFile(RESOURCE_FILE_FRONTEND)) UnloadResourceFile(file);
    // Back to the first flag alone, as after a race; the front-end load also sets the second flag
    // and the race load the third.
    LoadLanguageResources(true, false, false, false);
    gEmitterSystem.KillEverything();
    // Outstanding asynchronous work ends before the file cache is flushed.
    bWaitUntilAsyncDone(nullptr);
    bFileFlushCachedFiles();
}

// Starts from the region, not just the track, because a reload has unloaded both.
void GameFlowManager::LoadTrack() { ScheduleRegionLoad(); }
