// Loading a race (region, track, world and simulation) and leaving it.
#include <cstdio>
#include <cstring>

#include "core/Korb.hpp"
#include "core/hash/UCrc32.h"
#include "core/random/bRandom.h"
#include "attrib/AttribHash.h"
#include "database/DALManager.h"
#include "frontend/FrontendFlow.h"
#include "frontend/FrontendServices.h"
#include "gameplay/GRaceStatus.h"
#include "gameplay/RaceDatabase.h"
#include "events/generated/EventClasses.h"
#include "main/GameFlow.h"
#include "main/GameFlowManager.h"
#include "main/GameFlowSwitches.h"
#include "main/Joylog.h"
#include "main/LoadingMonitor.h"
#include "main/ResourceFile.h"
#include "platform/gamefile/bFile.h"
#include "sim/Sim.h"
#include "sound/SoundPause.h"
#include "world/TrackStreamer.h"
#include "world/WorldFlow.h"

RegionLoader TheRegionLoader;
TrackLoader TheTrackLoader;
int NumRegionUnloads = 0;

namespace {

int GetDALInt(int id)
{
    int value = 0;
    DALManager::Get().GetInt(id, value, -1, -1, -1);
    return value;
}

ResourceFile* LoadInGameBundle(const char* name, ResourceFileType type, int compression, ResourceCallback callback)
{
    return LoadResourceFile(name, type, 0, _kCategoryIndex_Asset, 128, compression, callback,
                            callback != nullptr ? &TheRegionLoader : nullptr);
}

void ScheduleLoadRegion() { TheGameFlowManager.SetSingleFunction(BeginGameFlowLoadRegion, "LoadingRegion", 0); }

}  // namespace

const char* GetInGameHudBundleName(int numLocalRacers)
{
    static const char* const kNames[4] = {"Global\\InGameHUD1P.bun", "Global\\InGameHUD2P.bun",
                                          "Global\\InGameHUD3P.bun", "Global\\InGameHUD4P.bun"};
    return numLocalRacers >= 1 && numLocalRacers <= 4 ? kNames[numLocalRacers - 1] : nullptr;
}

int CalculateSimMode()
{
    if (SkipFE) return SkipFESplitScreen ? 1 : 0;
    return GetDALInt(DALManager::kSplitScreen) != 0 ? 1 : 0;
}

// Every time of day streams from the same files: the name is copied unchanged.
void GetTODFilename(eTimeOfDay, const char* name, char* out, int size)
{
    std::snprintf(out, static_cast<size_t>(size), "%s", name);
}

void BeginGameFlowLoadRegion(int) { TheRegionLoader.BeginLoading(); }

void RegionLoader::BeginLoading()
{
    TheGameFlowManager.SetState(GAMEFLOW_STATE_LOADING_REGION);
    TrackInfo::LoadedTrackInfo = TrackInfo::GetTrackInfo(TheRaceParameters.TrackNumber);
    WWorld::Init();
    new (EventSys::Event::Allocate(sizeof(ELoadingScreenOn), 0))
        ELoadingScreenOn(LoadingMonitor::eLOADING_FE_TO_GAME, 1);
    Phase = 0;
    LoadHandler();
}

void RegionLoader::LoadHandlerCallback(void* param) { static_cast<RegionLoader*>(param)->LoadHandler(); }

void RegionLoader::LoadHandler()
{
    Phase += 1;
    TheGameFlowManager.ClearWaitingForCallback();
    TheGameFlowManager.SetWaitingForCallback("RegionLoader::LoadHandler", Phase);
    switch (Phase) {
    case 1: {
        pResourceInGameA = LoadInGameBundle("Global\\InGameA.bun", RESOURCE_FILE_INGAME, 0, nullptr);
        const char* hud = GetInGameHudBundleName(GetDALInt(DALManager::kNumLocalRacers));
        pResourceInGameHUD = hud != nullptr ? LoadInGameBundle(hud, RESOURCE_FILE_INGAME, 0, nullptr) : nullptr;
        pResourceInGameB = LoadInGameBundle("GLOBAL\\INGAMEB.LZC", RESOURCE_FILE_INGAME, RESOURCE_FILE_COMPRESSION_LZ,
                                            LoadHandlerCallback);
        pResourceInGameB->ChangeFilenameForHotChunking("GLOBAL\\INGAMEB.BUN");
        break;
    }
    case 2: {
        TrackInfo* info = TrackInfo::LoadedTrackInfo;
        if (info == nullptr) bAssertFail("\"TRACK DOES NOT EXIST\"", KORB_FILE, __LINE__);
        char name[32];
        char regionFile[32];
        std::snprintf(name, sizeof(name), "TRACKS\\%s.BUN", info->RegionName);
        GetTODFilename(eTOD_MIDDAY, name, regionFile, sizeof(regionFile));
        bAssertMsg(bFileExists(regionFile), "Track bundle %s does not exist", regionFile);
        pResourceRegion = LoadInGameBundle(regionFile, RESOURCE_FILE_TRACK, 0, LoadHandlerCallback);
        break;
    }
    case 3:
        LoadPrecullerBooBooScripts();
        ZubSound::LoadQumsInGame(LoadHandlerCallback, this);
        break;
    case 4:
        LoadHandler();
        break;
    case 5:
        TheGameFlowManager.ClearWaitingForCallback();
        FinishedLoading();
        break;
    default:
        break;
    }
}

void RegionLoader::FinishedLoading()
{
    char name[64];
    char streamFile[64];
    std::snprintf(name, sizeof(name), "TRACKS\\STREAM%s.BUN", TrackInfo::LoadedTrackInfo->RegionName);
    GetTODFilename(eTOD_MIDDAY, name, streamFile, sizeof(streamFile));
    EstablishRemoteMurvaneConnection();
    TheTrackStreamer.InitRegion(streamFile, GetDALInt(DALManager::kSplitScreen) != 0);
    TheGameFlowManager.SetSingleFunction(BeginGameFlowLoadTrack, "BeginGameFlowLoadTrack", 0);
}

void BeginGameFlowLoadTrack(int) { TheTrackLoader.BeginLoading(); }

void TrackLoader::BeginLoading()
{
    TheGameFlowManager.SetState(GAMEFLOW_STATE_LOADING_TRACK);
    Phase = 0;
    TrackInfo::LoadedTrackInfo = TrackInfo::GetTrackInfo(TheRaceParameters.TrackNumber);
    LoadHandler();
}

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

void BeginWorldLoad(int)
{
    bAssert(Sim::IsEmpty());
    if (SkipFE && cFEng::mInstance != nullptr && cFEng::mInstance->IsPackageInControl(LoadingBootName))
        cFEng::mInstance->QueuePackagePop(1);
    EstablishRemoteMurvaneConnection();
    InitTopologyAndSceneryGroups();
    SunTrackLoader();
    WorldConn::InitServices();
    Props::RemoveExclusions(0xFFFF);
    new World();
    const int mode = CalculateSimMode();
    const char* name = "QuickGame";
    if (!SkipFE && GetDALInt(DALManager::kSplitScreen) == 0 && FEManager::mInstance != nullptr &&
        FEManager::mInstance->IsGameMode(0))
        name = "CareerGame";
    if (mode == 1) Props::AddExclusions(1);
    Sim::Init(UCrc32(name), static_cast<Sim::eUserMode>(mode));
    TheGameFlowManager.SetSingleFunction(WaitForSimulation, "WaitForSimulation", 0);
}

void WaitForSimulation(int)
{
    const int state = Sim::GetState();
    if (state == Sim::STATE_NONE || state == Sim::STATE_INITIALIZING)
        TheGameFlowManager.SetSingleFunction(WaitForSimulation, "WaitForSimulation", 0);
    else
        TheGameFlowManager.SetSingleFunction(FinishedGameLoading, "FinishedGameLoading", 0);
}

void FinishedGameLoading(int)
{
    TheGameFlowManager.SetState(GAMEFLOW_STATE_RACING);
    TheGameFlowManager.m_bInGrandPrix = false;
    for (IHud* hud : IHud::_mTable) hud->JoyEnable();
}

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
        m_bInGrandPrix = true;
        if (SkipFE) {
            SkipFERaceID = next;
            TheTrackLoader.Unload();
            TheRegionLoader.Unload();
            SkipFE = 1;
            SkipFETrackNumber = params->GetTrackNumber();
            RaceStarter::StartSkipFERace();
        } else {
            TheRaceParameters.TrackNumber = params->GetTrackNumber();
            TheTrackLoader.Unload();
            TheRegionLoader.Unload();
            GRaceCustom* custom = GRaceDatabase::Get().AllocCustomRace(params);
            GRaceDatabase::Get().SetStartupRace(custom, GRace::kRaceContext_Career);
            DALManager::Get().SetInt(DALManager::kEventHash, static_cast<int>(custom->GetEventHash()));
            ScheduleLoadRegion();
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

void TrackLoader::Unload()
{
    TheGameFlowManager.SetState(GAMEFLOW_STATE_UNLOADING_TRACK);
    zyl::Audio::SoundPause::Instance().Resume(static_cast<eSNDPAUSE_REASON>(2), "TrackLoader::Unload");
    if (cFEng::mInstance != nullptr) {
        cFEng::mInstance->QueuePackagePop(0);
        cFEng::mInstance->ServiceFengOnly();
    }
    TheTrackStreamer.WaitForCurrentLoadingToComplete();
    ServiceSpaceNodes();
    ServiceSpaceNodes();
    Sim::Shutdown();
    delete pCurrentWorld;
    pCurrentWorld = nullptr;
    SunTrackUnloader();
    CloseTopologyAndSceneryGroups();
    WorldConn::RestoreServices();
    bWaitUntilAsyncDone(nullptr);
    SkipFE = 0;
    bDefaultSeed = Joylog::AddOrGetData(bDefaultSeed, 32, JOYLOG_CHANNEL_RANDOM);
}

void RegionLoader::Unload()
{
    TheGameFlowManager.SetState(GAMEFLOW_STATE_UNLOADING_REGION);
    TheTrackStreamer.CloseRegion();
    WWorld::Close();
    ZubSound::HandlePendingAssetLoading();
    ZubSound::UnloadQumsInGame();
    UnloadResourceFile(pResourceRegion);
    UnloadResourceFile(pResourceInGameB);
    if (pResourceInGameHUD != nullptr) UnloadResourceFile(pResourceInGameHUD);
    UnloadResourceFile(pResourceInGameA);
    pResourceRegion = nullptr;
    pResourceInGameB = nullptr;
    pResourceInGameHUD = nullptr;
    pResourceInGameA = nullptr;
    FEngHud::ClearHudElements();
    TrackInfo::LoadedTrackInfo = TrackInfo::GetTrackInfo(0);
    bFileFlushCachedFiles();
    ++NumRegionUnloads;
}

// Scenery groups and barriers come with the world; nothing to open or close yet.
void InitTopologyAndSceneryGroups() {}
void CloseTopologyAndSceneryGroups() {}
void RedoTopologyAndSceneryGroups()
{
    CloseTopologyAndSceneryGroups();
    InitTopologyAndSceneryGroups();
}

void EnterGameplay() {}
void ExitGameplay() {}
