// The whole game's shutdown, in the reverse order of MainStartup.
#include "main/Shutdown.h"

#include "ai/AIRunState.h"
#include "database/DALPauseStates.h"
#include "database/memcard/MemcardManager.h"
#include "camera/KIVManager.h"
#include "cars/CarServices.h"
#include "devlink/DebugVehicleSelection.h"
#include "devlink/DebugWorld.h"
#include "devlink/ScreenPrintf.h"
#include "events/EventSys.h"
#include "frontend/FEManager.h"
#include "frontend/FEPackageManager.h"
#include "frontend/FrontendServices.h"
#include "frontend/flows/NGCMemcardStateManager.h"
#include "frontend/localization/Languages.h"
#include "render/RenderServices.h"
#include "gameplay/GCareer.h"
#include "gameplay/GManager.h"
#include "gameplay/GRaceDatabase.h"
#include "gameplay/GRacerInfo.h"
#include "main/AttribVaultLoad.h"
#include "physics/PhysicsInfo.h"
#include "main/AutomatedTesters.h"
#include "main/GameFlow.h"
#include "main/GameFlowManager.h"
#include "main/Joylog.h"
#include "main/LoadingMonitor.h"
#include "main/ResourceFile.h"
#include "main/RaceResult.h"
#include "main/Startup.h"
#include "menus/cmdtranslators/CustomizationCmdTranslator.h"
#include "platform/gamefile/QueuedFile.h"
#include "platform/gamefile/bFile.h"
#include "platform/startup/PlatformShutdown.h"
#include "render/StreamPackLoader.h"
#include "sim/Sim.h"
#include "sound/ZubSound.h"
#include "world/Props.h"
#include "world/WWorld.h"
#include "world/World.h"

namespace {

// A race in any state, or the front end, unloaded as the game flow unloads
// them; the loads still in flight land first, so nothing arrives in freed memory.
void LeaveGameFlow()
{
    WaitForResourceLoadingComplete();
    BlockWhileQueuedFileBusy();
    if (FEManager::mInstance != nullptr) FEManager::mInstance->EndFlows();
    if (pCurrentWorld != nullptr || !Sim::IsEmpty()) TheTrackLoader.Unload();
    if (TheRegionLoader.pResourceRegion != nullptr || TheRegionLoader.pResourceInGameA != nullptr)
        TheRegionLoader.Unload();
    if (FindResourceFile(RESOURCE_FILE_FRONTEND) != nullptr) UnloadFrontEnd();
    bWaitUntilAsyncDone(nullptr);
    TheGameFlowManager = GameFlowManager{};
}

// What LoadGlobalChunks loaded: the front end's vault, the visual treatment,
// every streamed pack and bundle still in (the global ones last, as they came
// first), then the database's vault.
void UnloadGlobalChunks()
{
    CustomizationCmdTranslator::ForgetRun();  // it holds the front end's collections
    UnloadAttributeVault(sFrontEndVault, "frontend", false);
    sFrontEndVault = nullptr;
    ePreGlobalChunkUnloadPlat();
    FinishedLoadingGlobalSuccesful = 0;
    LocalizationHostReset();
    eWaitForStreamingTexturePackLoading(nullptr);
    eWaitForStreamingSolidPackLoading(nullptr);
    StreamingSolidPackLoader.DeleteAllStreamingPacks();
    StreamingTexturePackLoader.DeleteAllStreamingPacks();
    while (!ResourceFileList.IsEmpty()) UnloadResourceFile(ResourceFileList.GetTail());
    UnloadAttributeVault(gDatabaseVault, "db", true);
    gDatabaseVault = nullptr;
}

template <typename T>
void DeleteInstance(T*& instance)
{
    T* object = instance;
    instance = nullptr;
    delete object;
}

// InitializeEverything in reverse.
void ShutdownEverything()
{
    TheKIVManager.Shutdown();
    Physics::Info::Shutdown();
    DeleteInstance(DebugWorld::mThis);
    DeleteInstance(DebugVehicleSelection::mThis);
    CloseStandardModels();
    Props::Shutdown();
    delete GCareer::Get();
    GRaceDatabase::Shutdown();
    GRacerInfo::ForgetRun();
    AIForgetRun();
    DALPauseStates::ForgetRun();
    delete GManagerBase::mObj;
    CloseScreenPrintf();
    WWorld::Shutdown();
    MemcardManager::Shutdown();  // the user profiles' card
    NGCMemcardStateManager::ForgetRun();
    DeleteInstance(cFEngJoyInput::mInstance);
    DeleteInstance(CTKTester::mInstance);
    UnloadGlobalChunks();
    RaceResultStopListening();
    EventSys::Shutdown();
    DeleteInstance(LoadingMonitor::mInstance);
    FEManager::Shutdown();
    DeleteInstance(FEPackageManager::mInstance);
    ZubSound::Destroy();
    Joylog::Shutdown();
    DeleteInstance(SmokeTester::mInstance);
    ShutdownPlatform();
}

}  // namespace

void MainShutdown()
{
    if (!ZYL::WasThreadInfoInitialized) return;
    LeaveGameFlow();
    ShutdownEverything();
    ZYL::MainThreadId = nullptr;
    ZYL::WasThreadInfoInitialized = false;
}
