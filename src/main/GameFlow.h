// The game flow's chain steps, region and track loaders, and the helpers
// around loading the front end and a race.
#pragma once

#include "render/RenderFrameServices.h"
#include "world/TimeOfDay.h"                // eTimeOfDay

class ResourceFile;
namespace Attrib { class Vault; }

// Loads the race's bundles one phase at a time.
class RegionLoader {
public:
    void BeginLoading();
    // Next phase; also the completion callback of the loads it starts.
    void LoadHandler();
    void FinishedLoading();
    void Unload();
    static void LoadHandlerCallback(void* param);

    int Phase;
    ResourceFile* pResourceInGameA;
    ResourceFile* pResourceInGameB;
    ResourceFile* pResourceInGameHUD;
    ResourceFile* pResourceRegion;
};

// Steps through the track load (it loads nothing of its own).
class TrackLoader {
public:
    void BeginLoading();
    void LoadHandler();
    void Unload();

    int Phase;
};

extern RegionLoader TheRegionLoader;
extern TrackLoader TheTrackLoader;
// How many region unloads ran.
extern int NumRegionUnloads;

extern Attrib::Vault* sFrontEndVault;
extern Attrib::Vault* gDatabaseVault;

// The streamed textures the game loads at start-up.
constexpr const char* DynamicTexturePackFilename = "GLOBAL\\DYNTEX.BIN";
constexpr const char* HudSingleRaceTexturePackFilename = "GLOBAL\\HUDTEXRACE.BIN";
constexpr const char* HudSplitScreenTexturePackFilename = "GLOBAL\\HUDTEXSPLIT.BIN";
constexpr const char* LoadingBootName = "FeStrapScreen_Rev.fng";

// Chain steps.
void BeginGameFlowLoadingFrontEnd(int);
void GameFlowLoadingFrontEndPart1(void*);
void GameFlowLoadingFrontEndPart2(void*);
void GameFlowLoadingFrontEndPart3(void*);
void GameFlowLoadingFrontEndPart4(void*);
void DelayWaitForLoadingScreen(int);
void EndGameFlowLoadingFrontEnd(int);
void BeginGameFlowUnloadingFrontEnd(int);
void BeginGameFlowLoadRegion(int);
void BeginGameFlowLoadTrack(int);
void BeginWorldLoad(int);
void WaitForSimulation(int);
void FinishedGameLoading(int);
void BeginGameFlowUnloadTrack(int mode);

// Supporting functions.
void LoadFrontEndRegion();
void UnloadFrontEndRegion();
// Everything the front end's load brought in goes: its screens, garage cars,
// region, bundles and sounds (the flow's unload, and the game's shutdown).
void UnloadFrontEnd();
void LoadFrontEndVault();
int CalculateSimMode();
void GetTODFilename(eTimeOfDay tod, const char* name, char* out, int size);
void InitTopologyAndSceneryGroups();
void CloseTopologyAndSceneryGroups();
void RedoTopologyAndSceneryGroups();
// Enables a visible group's scenery and track barriers; groups unknown to the
// visible sections are ignored.
void EnableBarrierSceneryGroup(const char* group, bool mirrored, int barrierArg);
// Debug switch: a barrier group missing from the scenery stops the program.
extern bool PrintSceneryGroups;
// Sets the particles and render memory up for a race and schedules its region load.
void ScheduleRegionLoad();
void EnterGameplay();
void ExitGameplay();

// The HUD bundle for a number of local racers, or null when none fits.
const char* GetInGameHudBundleName(int numLocalRacers);
