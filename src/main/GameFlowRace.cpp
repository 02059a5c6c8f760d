// Loading a race (region, track, world and simulation) and leaving it.
#include <cstdio>
#include <cstring>

#include "anim/WorldAnims.h"
#include "camera/Camera.h"
#include "cars/CarLoader.h"
#include "core/DataError.h"
#include "core/Korb.hpp"
#include "core/hash/UCrc32.h"
#include "core/hash/bStringHash.h"
#include "core/memory/MemoryOperators.h"
#include "core/random/bRandom.h"
#include "attrib/AttribHash.h"
#include "database/DALManager.h"
#include "events/Dudaza.h"
#include "frontend/FrontendFlow.h"
#include "frontend/FrontendServices.h"
#include "frontend/localization/LanguageFiles.h"
#include "gameplay/GRaceStatus.h"
#include "gameplay/RaceDatabase.h"
#include "gameplay/RaceStarter.h"
#include "events/generated/EventClasses.h"
#include "main/GameFlow.h"
#include "main/GameFlowManager.h"
#include "main/GameFlowSwitches.h"
#include "main/Joylog.h"
#include "main/LoadingMonitor.h"
#include "main/ResourceFile.h"
#include "platform/gamefile/bFile.h"
#include "platform/startup/WiiHomeMenu.h"
#include "render/RenderConnPackets.h"
#include "render/EmitterSystem.h"
#include "render/LightMaterial.h"
#include "render/RenderServices.h"
#include "render/VisualLook.h"
#include "render/SkyDome.h"
#include "render/eRenderSync.h"
#include "sim/Sim.h"
#include "sound/SoundConn.h"
#include "sound/SoundPause.h"
#include "sound/ZubSound.h"
#include "world/CustomWorld.h"
#include "world/SceneryGroup.h"
#include "world/TrackPathManager.h"
#include "world/TrackStreamer.h"
#include "world/VisibleSectionManager.h"
#include "world/WorldFlow.h"

// Loads a race in two stages and takes it down again. The region loader counts through phases,
// re-entered by the callback of each asynchronous load, then starts the track streamer and
// schedules the track loader. That one passes straight to building the world and the simulation,
// and a polling step waits until the simulation is up before the state becomes racing. Unloading
// runs track first, region second, and then goes to the front end, the same race or the next grand
// prix event. The stages share the race parameters, the loaded track record and the skip switches.
RegionLoader TheRegionLoader;
TrackLoader TheTrackLoader;
// Counts finished calls of RegionLoader::Unload; nothing here resets it.
int NumRegionUnloads = 0;
// When set, EnableBarrierSceneryGroup asserts that a group known to the visible sections also
// exists as a scenery group.
bool PrintSceneryGroups = false;

namespace {

// The value starts at 0, so a setting that GetInt does not write reads as 0: no split screen, or
// no HUD bundle for the racer count.
int GetDALInt(int id)
{
    int value = 0;
    DALManager::Get().GetInt(id, value, -1, -1, -1);
    return value;
}

ResourceFile* LoadInGameBundle(const char* name, ResourceFileType type, int compression, ResourceCallback callback)
{
    // LoadHandlerCallback casts its parameter to a RegionLoader, so a load with a callback must
    // carry the loader; one without carries null.
    return LoadResourceFile(name, type, 0, _kCategoryIndex_Asset, 128, compression, callback,
                            callback != nullptr ? &TheRegionLoader : nullptr);
}

// Streams one texture into the asset memory. The streamer may read the
// request's list after the call returns, so each request keeps its own slot.
void StreamTexture(const char* name, int slot)
{
    // Slots run from 0 to 7 and are not checked. FinishedLoading uses 0 to 6 for the look textures
    // and 7 for the gate.
    static unsigned int sHashes[8];
    sHashes[slot] = bStringHash(name);
    eLoadStreamingTexture(&sHashes[slot], 1, nullptr, nullptr, _kCategoryIndex_Asset, 1);
}

void ResetVisualTreatment(IVisualTreatment::eVisualLookState state)
{
    // Without a visual treatment nothing happens. The state is set after the reset so that it is
    // the one that stands.
    if (IVisualTreatment* treatment = IVisualTreatment::Get()) {
        treatment->Reset();
        treatment->State = state;
    }
}

}  // namespace

// Only schedules: the emitters and game layer memory are ready now, while the load itself waits
// for the manager's Service. Any step already pending is replaced.
void ScheduleRegionLoad()
{
    gEmitterSystem.Init();
    Rendering::LayerMemory::instance()->setupLayerMemory(Rendering::LayerMemoryMode_GAME);
    TheGameFlowManager.SetSingleFunction(BeginGameFlowLoadRegion, "LoadingRegion", 0);
}

const char* GetInGameHudBundleName(int numLocalRacers)
{
    static const char* const kNames[4] = {"Global\\InGameHUD1P.bun", "Global\\InGameHUD2P.bun",
                                          "Global\\InGameHUD3P.bun", "Global\\InGameHUD4P.bun"};
    // Two racers give kNames[1], the 2P bundle. Zero, or more than four, gives null, and the
    // region load then goes on without a HUD bundle.
    return numLocalRacers >= 1 && numLocalRacers <= 4 ? kNames[numLocalRacers - 1] : nullptr;
}

// Gives 1 for split screen and 0 otherwise. The skip switches win: with SkipFE set and
// SkipFESplitScreen false the result is 0 even if the database says split screen.
int CalculateSimMode()
{
    if (SkipFE) return SkipFESplitScreen ? 1 : 0;
    return GetDALInt(DALManager::kSplitScreen) != 0 ? 1 : 0;
}

// Every time of day streams from the same files: the name is copied unchanged.
void GetTODFilename(eTimeOfDay, const char* name, char* out, int size)
{
    // The size must be positive; a name that does not fit is cut and still terminated.
    std::snprintf(out, static_cast<size_t>(size), "%s", name);
}

void BeginGameFlowLoadRegion(int) { TheRegionLoader.BeginLoading(); }

void RegionLoader::BeginLoading()
{
    TheGameFlowManager.SetState(GAMEFLOW_STATE_LOADING_REGION);
    // May be null for an unknown track number; phase 2 tests it before use.
    TrackInfo::LoadedTrackInfo = TrackInfo::GetTrackInfo(TheRaceParameters.TrackNumber);
    WWorld::Init();
    TheCarLoader.SetLoadingMode(CarLoader::MODE_IN_GAME, CalculateSimMode() == 1 ? 1 : 0);
    new (EventSys::Event::Allocate(sizeof(ELoadingScreenOn), 0))
        ELoadingScreenOn(LoadingMonitor::eLOADING_FE_TO_GAME, 1);
    // LoadHandler adds one before it looks at the phase, so starting from 0 runs phase 1.
    Phase = 0;
    LoadHandler();
}

void RegionLoader::LoadHandlerCallback(void* param) { static_cast<RegionLoader*>(param)->LoadHandler(); }

// One call runs one phase. Phases 1 to 3 each end with a load whose callback calls this again,
// phase 4 calls straight on, and phase 5 finishes. The wait is marked before the phase's work, so
// a callback that comes at once finds it in place.
void RegionLoader::LoadHandler()
{
    Phase += 1;
    TheGameFlowManager.ClearWaitingForCallback();
    TheGameFlowManager.SetWaitingForCallback("RegionLoader::LoadHandler", Phase);
    switch (Phase) {
    case 1: {
        LoadLanguageResources(true, false, true, false);
        pResourceInGameA = LoadInGameBundle("Global\\InGameA.bun", RESOURCE_FILE_INGAME, 0, nullptr);
        const char* hud = GetInGameHudBundleName(GetDALInt(DALManager::kNumLocalRacers));
        pResourceInGameHUD = hud != nullptr ? LoadInGameBundle(hud, RESOURCE_FILE_INGAME, 0, nullptr) : nullptr;
        // The countdown is the HUD's: a race without it would wait at the grid for ever.
        if (pResourceInGameHUD != nullptr && pResourceInGameHUD->SizeofChunks == 0)
            bDataError(hud, nullptr, "the race's HUD is missing or empty, and the race cannot start without it");
        // Of the three bundles only this one has a callback. A callback on the others too would
        // advance the phase more than once.
        pResourceInGameB = LoadInGameBundle("GLOBAL\\INGAMEB.LZC", RESOURCE_FILE_INGAME, RESOURCE_FILE_COMPRESSION_LZ,
                                            LoadHandlerCallback);
        pResourceInGameB->ChangeFilenameForHotChunking("GLOBAL\\INGAMEB.BUN");
        break;
    }
    case 2: {
        // The error calls in this phase are relied on not to return, since the record is used
        // right after the null test.
        TrackInfo* info = TrackInfo::LoadedTrackInfo;
        if (info == nullptr)
            bDataError(TrackInfo::TrackInfoFileName != nullptr ? TrackInfo::TrackInfoFileName : "the track table",
                       nullptr, "the table holds no track %d, the race's track",
                       static_cast<int>(TheRaceParameters.TrackNumber));
        // The region's file names are made from the record's name: only a
        // plain name of the track folder will do.
        const char* fault = info->GetRegionNameFault();
        if (fault != nullptr) {
            // The longest int takes 11 characters, so the text needs at most 6 + 11 + 1 = 18 of
            // the 24 bytes.
            char track[24];
            std::snprintf(track, sizeof(track), "track %d", info->TrackNumber);
            bDataError(TrackInfo::TrackInfoFileName, track, "the track cannot load its region: %s", fault);
        }
        char name[32];
        char regionFile[32];
        // A region named L0R0 gives TRACKS\L0R0.BUN. The folder and extension take 11 characters
        // and the terminator one, which leaves 20 for the region name; a longer one is cut, and
        // the cut name is what the existence test sees.
        std::snprintf(name, sizeof(name), "TRACKS\\%s.BUN", info->GetRegionName().text);
        GetTODFilename(GetCurrentTimeOfDay(), name, regionFile, sizeof(regionFile));
        if (!bFileExists(regionFile)) bDataError(regionFile, nullptr, "the track bundle does not exist");
        pResourceRegion = LoadInGameBundle(regionFile, RESOURCE_FILE_TRACK, 0, LoadHandlerCallback);
        break;
    }
    case 3:
        LoadPrecullerBooBooScripts();
        // The loader is passed by hand here, because this load does not go through
        // LoadInGameBundle.
        ZubSound::LoadQumsInGame(LoadHandlerCallback, this);
        break;
    case 4:
        LoadHandler();
        break;
    case 5:
        // No callback is due after this phase, so the wait marked on entry is taken back.
        TheGameFlowManager.ClearWaitingForCallback();
        FinishedLoading();
        break;
    default:
        break;
    }
}

// Starts the region's stream without waiting for it. A read that fails is reported later, by
// WaitForSimulation.
void RegionLoader::FinishedLoading()
{
    char name[64];
    char streamFile[64];
    std::snprintf(name, sizeof(name), "TRACKS\\STREAM%s.BUN", TrackInfo::LoadedTrackInfo->GetRegionName().text);
    GetTODFilename(GetCurrentTimeOfDay(), name, streamFile, sizeof(streamFile));
    EstablishRemoteMurvaneConnection();
    TheTrackStreamer.InitRegion(streamFile, GetDALInt(DALManager::kSplitScreen) != 0);
    // The renderer draws the race with these textures.
    const char* const lookTextures[7] = {
        eVisualLookText(envVisLook.CarAndPropLayerTexture()), eVisualLookText(envVisLook.CarShadowTexture()),
        eVisualLookText(envVisLook.WorldReflectionTexture()), eVisualLookText(envVisLook.RoadTexture()),
        eVisualLookText(envVisLook.SunTexture()),             eVisualLookText(envVisLook.ColourCorrectionTexture()),
        eVisualLookText(envVisLook.CarReplacementTexture()),
    };
    for (int i = 0; i < 7; ++i) StreamTexture(lookTextures[i], i);
    char gate[32];
    // Track 2011 asks for GATE_ON_2011. The texture goes in slot 7, after the seven look textures,
    // so no hash still being read is overwritten.
    std::snprintf(gate, sizeof(gate), "GATE_ON_%d", TrackInfo::LoadedTrackInfo->TrackNumber);
    StreamTexture(gate, 7);
    TheGameFlowManager.SetSingleFunction(BeginGameFlowLoadTrack, "BeginGameFlowLoadTrack", 0);
}

void BeginGameFlowLoadTrack(int) { TheTrackLoader.BeginLoading(); }

void TrackLoader::BeginLoading()
{
    TheGameFlowManager.SetState(GAMEFLOW_STATE_LOADING_TRACK);
    Phase = 0;
    // Looks the record up by the same track number as the region load, so both stages work on one
    // track.
    TrackInfo::LoadedTrackInfo = TrackInfo::GetTrackInfo(TheRaceParameters.TrackNumber);
    LoadHandler();
}

// Nothing here is asynchronous: phases 1 and 2 call straight on, so one call from BeginLoading
// runs through to phase 3, which schedules the world load.
void TrackLoader::LoadHandler()
{
    Phase += 1;
    TheGameFlowManager.ClearWaitingForCallback();
    TheGameFlowManager.SetWaitingForCallback("TrackLoader::LoadHandler", Phase);
    if (Phase == 1) {
        TheGameFlowManager.SetState(GAMEFLOW_STATE_LOADING_TRACK);
        LoadHandler();
    } else if (Phase == 2) {
        LoadHandler();
    } else if (Phase == 3) {
        TheGameFlowManager.ClearWaitingForCallback();
        TheGameFlowManager.SetSingleFunction(BeginWorldLoad, "BeginWorldLoad", 0);
    }
}

// Needs an empty simulation, which TrackLoader::Unload leaves behind after a race. The connection
// services come up before the world and the simulation, and Unload gives them back after the
// simulation has shut down.
void BeginWorldLoad(int)
{
    bAssert(Sim::IsEmpty());
    if (SkipFE && cFEng::mInstance != nullptr && cFEng::mInstance->IsPackageInControl(LoadingBootName))
        cFEng::mInstance->QueuePackagePop(1);
    eFixUpTables();
    EstablishRemoteMurvaneConnection();
    InitTopologyAndSceneryGroups();
    SunTrackLoader();
    WeHaveCheckedIfQF2ServerExists = 0;
    WorldConn::InitServices();
    RenderConn::InitServices();
    SoundConn::InitServices();
    Rendering::LayerManager::enterTrack();
    // Clears exclusions left by an earlier race, so the one added below for split screen does not
    // carry over into a single-screen race.
    Props::RemoveExclusions(0xFFFF);
    // The pointer is not kept here; TrackLoader::Unload deletes the world through pCurrentWorld.
    new (kMemCategory_Gameplay, "World", 0) World();  // registers itself as pCurrentWorld
    const int mode = CalculateSimMode();
    const char* name = "QuickGame";
    // The career name needs all four conditions: the front end was not skipped, no split screen, a
    // front-end manager, and its game mode 0. Anything else starts as a quick game.
    if (!SkipFE && GetDALInt(DALManager::kSplitScreen) == 0 && FEManager::mInstance != nullptr &&
        FEManager::mInstance->IsGameMode(0))
        name = "CareerGame";
    if (mode == 1) Props::AddExclusions(1);
    Sim::Init(UCrc32(name), static_cast<Sim::eUserMode>(mode));
    ResetVisualTreatment(IVisualTreatment::HEAT_LOOK);
    TheGameFlowManager.SetSingleFunction(WaitForSimulation, "WaitForSimulation", 0);
    if (WiiHomeMenu::mObj != nullptr) WiiHomeMenu::mObj->CancelLockout(1);
}

// Polls once per Service call by scheduling itself. The stream is tested first, so a failed read
// ends with an error and not with endless polling.
void WaitForSimulation(int)
{
    // A region whose stream file could not be read ends its load here, naming the file.
    if (TheTrackStreamer.HasLoadFailed()) {
        char section[48];
        std::snprintf(section, sizeof(section), "section %s", TheTrackStreamer.GetLoadFailedSection());
        bDataError(TheTrackStreamer.GetLoadFailedFile(), section, "the track stream cannot be read");
    }
    // Any state but these two counts as ready, the idle (paused) state included.
    const int state = Sim::GetState();
    if (state == Sim::STATE_NONE || state == Sim::STATE_INITIALIZING)
        TheGameFlowManager.SetSingleFunction(WaitForSimulation, "WaitForSimulation", 0);
    else
        TheGameFlowManager.SetSingleFunction(FinishedGameLoading, "FinishedGameLoading", 0);
}

void FinishedGameLoading(int)
{
    // UnloadTrack and ReloadTrack assert this state, so neither may be called before this step has
    // run.
    TheGameFlowManager.SetState(GAMEFLOW_STATE_RACING);
    // The flag has done its work once the next event is loaded: it kept the cars through the
    // unload. Left set, it would keep them when the player leaves for the front end too.
    TheGameFlowManager.m_bInGrandPrix = false;
    for (IHud* hud : IHud::_mTable) hud->JoyEnable();
    eRebuildLightMaterials(true);
}

// Goes on to the next grand prix event when there is one and nobody is still racing; otherwise it
// returns to the front end. What it needs from the race is read first, because the unload takes
// the simulation down.
void GameFlowManager::UnloadTrack()
{
    bAssertMsg(GetState() == GAMEFLOW_STATE_RACING, "GetState() == GAMEFLOW_STATE_RACING");
    const int stillRacing = GRaceStatus::GetNumStillRacing();
    GRaceParameters* raceParms = GRaceStatus::fObj != nullptr ? GRaceStatus::fObj->mRaceParms : nullptr;
    bAssertMsg(raceParms != nullptr, "raceParms");
    const char* next = raceParms->GetGrandPrixNextEvent();
    if (raceParms->GetGrandPrix() && stillRacing == 0 && next != nullptr && next[0] != '\0') {
        GRaceParameters* params = GRaceDatabase::Get().GetRaceFromHash(Attrib::StringHash32(next));
        bAssertMsg(params != nullptr, "params");
        // Must be set before the track is unloaded, since TrackLoader::Unload reads it to decide
        // whether the cars stay.
        m_bInGrandPrix = true;
        if (SkipFE) {
            SkipFERaceID = next;
            TheTrackLoader.Unload();
            TheRegionLoader.Unload();
            // Set again because TrackLoader::Unload has just cleared it, and the mode and game
            // name of the next race depend on it.
            SkipFE = 1;
            SkipFETrackNumber = params->GetTrackNumber();
            RaceStarter::StartSkipFERace();
        } else {
            // The region and track loaders both look the track up by this number, so it must be in
            // place before the scheduled load runs.
            TheRaceParameters.TrackNumber = params->GetTrackNumber();
            TheTrackLoader.Unload();
            TheRegionLoader.Unload();
            GRaceCustom* custom = GRaceDatabase::Get().AllocCustomRace(params);
            GRaceDatabase::Get().SetStartupRace(custom, GRace::kRaceContext_Career);
            // The startup race and the event hash are taken from the custom race before it is
            // freed below.
            DALManager::Get().SetInt(DALManager::kEventHash, static_cast<int>(custom->GetEventHash()));
            ScheduleRegionLoad();
            GRaceDatabase::Get().FreeCustomRace(custom);
        }
        return;
    }
    BeginGameFlowUnloadTrack(0);
}

void GameFlowManager::ReloadTrack()
{
    bAssertMsg(GetState() == GAMEFLOW_STATE_RACING, "GetState() == GAMEFLOW_STATE_RACING");
    BeginGameFlowUnloadTrack(1);
}

// Mode 0 leads to the front end and mode 1 loads the same race again; other values assert. Both
// unloads finish before the next load is scheduled, track first because it lives in the region.
void BeginGameFlowUnloadTrack(int mode)
{
    TheTrackLoader.Unload();
    TheRegionLoader.Unload();
    if (mode == 0) {
        TheGameFlowManager.LoadFrontend();
        bAssert(Sim::IsEmpty());
    } else if (mode == 1) {
        TheGameFlowManager.LoadTrack();
    } else {
        bAssertMsg(false, "unknown track unload mode %d", mode);
    }
}

// Takes down what BeginWorldLoad built. Rendering and streaming are brought to a stop first, so
// neither is still working on the world while the simulation, services and world go.
void TrackLoader::Unload()
{
    eWaitUntilRenderingDone();
    TheGameFlowManager.SetState(GAMEFLOW_STATE_UNLOADING_TRACK);
    zyl::Audio::SoundPause::Instance().Resume(static_cast<eSNDPAUSE_REASON>(2), "TrackLoader::Unload");
    if (cFEng::mInstance != nullptr) {
        cFEng::mInstance->QueuePackagePop(0);
        cFEng::mInstance->ServiceFengOnly();
    }
    TheTrackStreamer.WaitForCurrentLoadingToComplete();
    ServiceSpaceNodes();
    ServiceSpaceNodes();
    eRebuildLightMaterials(false);
    ResetVisualTreatment(IVisualTreatment::FE_LOOK);
    Sim::Shutdown();
    SoundConn::RestoreServices();
    RenderConn::RestoreServices();
    // The world goes after the simulation has shut down, and the pointer is cleared so that
    // nothing finds the deleted object.
    delete pCurrentWorld;
    pCurrentWorld = nullptr;
    // A grand prix keeps its cars for the next event.
    if (!TheGameFlowManager.m_bInGrandPrix) TheCarLoader.UnloadEverything();
    Rendering::LayerManager::leaveTrack();
    SunTrackUnloader();
    NotifySkyUnloader();
    CloseTopologyAndSceneryGroups();
    CloseSound();
    WorldConn::RestoreServices();
    bWaitUntilAsyncDone(nullptr);
    // A front-end skip holds for one race only; UnloadTrack sets it again when a skipped grand
    // prix goes on.
    SkipFE = 0;
    // The seed passes through the log and the value that comes back is used, so a replayed session
    // can get its recorded seed.
    bDefaultSeed = Joylog::AddOrGetData(bDefaultSeed, 32, JOYLOG_CHANNEL_RANDOM);
}

// Closes the stream and frees the streamed textures before the bundles, which go in the reverse
// order of their loading: region, B, HUD, A.
void RegionLoader::Unload()
{
    TheGameFlowManager.SetState(GAMEFLOW_STATE_UNLOADING_REGION);
    TheTrackStreamer.CloseRegion();
    gEmitterSystem.KillEverything();
    WWorld::Close();
    ZubSound::HandlePendingAssetLoading();
    ZubSound::UnloadQumsInGame();
    CustomWorld::Instance()->FreeSceneryCustoms();
    eUnloadAllStreamingTextures(HudSingleRaceTexturePackFilename);
    eUnloadAllStreamingTextures(HudSplitScreenTexturePackFilename);
    eUnloadAllStreamingTextures(DynamicTexturePackFilename);
    UnloadResourceFile(pResourceRegion);
    UnloadResourceFile(pResourceInGameB);
    // The HUD is the one bundle that may be null, when the racer count had no HUD name.
    if (pResourceInGameHUD != nullptr) UnloadResourceFile(pResourceInGameHUD);
    UnloadResourceFile(pResourceInGameA);
    pResourceRegion = nullptr;
    pResourceInGameB = nullptr;
    pResourceInGameHUD = nullptr;
    pResourceInGameA = nullptr;
    FEngHud::ClearHudElements();
    LoadLanguageResources(true, false, false, false);
    DeInitWorldAnims();
    // Replaces the race's record with the one for track 0; the next region load looks up its own.
    TrackInfo::LoadedTrackInfo = TrackInfo::GetTrackInfo(0);
    // Message handlers still registered after a race are listed for diagnosis.
    if (Dudaza::Handler::Count() > 0) Dudaza::Handler::Print();
    bFileFlushCachedFiles();
    ++NumRegionUnloads;
}

// Sets the starting state of a track: the door group is enabled if the track has one, and other
// groups are left alone.
void InitTopologyAndSceneryGroups()
{
    if (FindSceneryGroup(bStringHash("SCENERY_GROUP_DOOR")) != nullptr)
        EnableBarrierSceneryGroup("SCENERY_GROUP_DOOR", false, -1);
}

// Turns off barriers, section flags and scenery groups together; EnableBarrierSceneryGroup sets
// the same three, so clearing just one would leave them disagreeing.
void CloseTopologyAndSceneryGroups()
{
    TheTrackPathManager.DisableAllBarriers();
    std::memset(TheVisibleSectionManager.EnabledGroups, 0, sizeof(TheVisibleSectionManager.EnabledGroups));
    DisableAllSceneryGroups();
}

void EnableBarrierSceneryGroup(const char* group, bool mirrored, int barrierArg)
{
    // A group the visible sections do not know is ignored, before any of the three systems has
    // been changed.
    if (TheVisibleSectionManager.GetGroupInfo(group) == nullptr) return;
    const unsigned int hash = bStringHash(group);
    if (PrintSceneryGroups && FindSceneryGroup(hash) == nullptr) bAssertFail("group", KORB_FILE, __LINE__);
    // The sections and the scenery take the hash, the path barriers the name itself; the three
    // calls keep what is seen and what blocks the way in step.
    TheVisibleSectionManager.EnableGroup(hash);
    EnableSceneryGroup(hash, mirrored);
    TheTrackPathManager.EnableBarriers(group, barrierArg);
}

// Returns to the starting state: groups enabled during play go off, and the door group comes back
// on if present.
void RedoTopologyAndSceneryGroups()
{
    CloseTopologyAndSceneryGroups();
    InitTopologyAndSceneryGroups();
}

void EnterGameplay() {}
void ExitGameplay() {}
