// The HUD texture pack, the minimap texture and the HUD packages of each layout.
#include "menus/hud/FeHudResourceManager.h"

#include <cstdio>
#include <cstring>

#include "core/Korb.hpp"
#include "core/hash/bStringHash.h"
#include "core/memory/MemCategory.h"
#include "database/DALManager.h"
#include "menus/hud/ChoppedMiniMapManager.h"
#include "frontend/cFEng.h"
#include "gameplay/GRaceParameters.h"
#include "main/GameFlow.h"
#include "main/ResourceFile.h"
#include "menus/hud/Minimap.h"
#include "render/TexturePackLoader.h"
#include "world/TrackInfo.h"

// Loads and unloads two things that the HUDs share, the HUD texture pack and the streamed minimap
// texture, through this one global object. Each has its own state, which goes from not loaded to
// loading, to loaded when the callback arrives, and back through unloading. LoadRequiredResources
// also records the layout it loads for. AreResourcesLoaded and LoadMinimapResources rely on that
// record, so the texture pack has to be requested before the minimap.
HudResourceManager TheHudResourceManager;

namespace {
const char kMinimapTextureName[] = "MINI_MAP";

// The HUD's start-up: where the minimap parks an icon without a position, and
// the timed circuit's world icon.
struct HudUnitStartup {
    // Runs during static initialisation through the sHudUnitStartup object; nothing has to call
    // it.
    HudUnitStartup()
    {
        Minimap::TRAIL_DEFAULT_POS = bVector2(-1000000.0f, -1000000.0f);
        Minimap::TRAIL_DEFAULT_DIR = bVector2(0.0f, 1.0f);
        Minimap::kGameplayIconInfo[GRace::kRaceType_TimedCircuit].WorldIconTextureHash = bStringHash("MODE_ICON_TIMEDCIRCUIT");
    }
} sHudUnitStartup;

void MakePackagesDirty()
{
    // There may be no front-end instance when a load completes or an unload runs.
    if (cFEng::mInstance != nullptr) cFEng::mInstance->MakeLoadedPackagesDirty();
}
}  // namespace

const char* HudResourceManager::GetHudFengName(ePlayerHudType type) const
{
    switch (type) {
    case PHT_SPLIT1: return "HUD_Player1.fng";
    case PHT_SPLIT2: return "HUD_Player2.fng";
    case PHT_QUAD1: return "HUD_QUAD_Player1.fng";
    case PHT_QUAD2: return "HUD_QUAD_Player2.fng";
    case PHT_QUAD3: return "HUD_QUAD_Player3.fng";
    case PHT_QUAD4: return "HUD_QUAD_Player4.fng";
    // Layouts without a case, such as PHT_DRAG, share the single-race package.
    default: return "HUD_SingleRace.fng";
    }
}

const char* HudResourceManager::GetHudTexPackFilename(ePlayerHudType type) const
{
    // Only the two split layouts use the split-screen pack; the quad layouts take the single-race
    // one.
    return type == PHT_SPLIT1 || type == PHT_SPLIT2 ? HudSplitScreenTexturePackFilename
                                                    : HudSingleRaceTexturePackFilename;
}

void HudResourceManager::LoadRequiredResources(ePlayerHudType type, const char*)
{
    bAssert(mHudResourcesState == HRM_NOT_LOADED);
    // Still needed where the assert does not stop the program: a second load would overwrite
    // pHudTextures and lose the first file.
    if (mHudResourcesState != HRM_NOT_LOADED) return;
    pHudTextures = CreateResourceFile(GetHudTexPackFilename(type), RESOURCE_FILE_INGAME, 0, _kCategoryIndex_FE, 128, 0);
    // State and layout are set before loading begins, so that a callback arriving at once is not
    // overwritten by the loading state.
    mHudResourcesState = HRM_LOADING_IN_PROGRESS;
    LoadingResourcesForHudType = type;
    if (pHudTextures != nullptr) pHudTextures->BeginLoading(&LoadingCompleteCallbackBridge, this);
}

void HudResourceManager::LoadingCompleteCallback()
{
    // Set first, so the state already says loaded when the packages are marked dirty.
    mHudResourcesState = HRM_LOADED;
    MakePackagesDirty();
}

// The loader takes a plain function and a void pointer; the pointer must be the manager that was
// passed to BeginLoading.
void HudResourceManager::LoadingCompleteCallbackBridge(void* manager)
{
    static_cast<HudResourceManager*>(manager)->LoadingCompleteCallback();
}

void HudResourceManager::UnloadRequiredResources(ePlayerHudType)
{
    // Waits for streaming still under way before the textures it may be filling are taken away.
    eWaitForStreamingTexturePackLoading(nullptr);
    mHudResourcesState = HRM_UNLOADING_IN_PROGRESS;
    MakePackagesDirty();
    // The layout argument is not used, so the streamed textures of both packs are unloaded
    // whichever was in use.
    eUnloadAllStreamingTextures(HudSingleRaceTexturePackFilename);
    eUnloadAllStreamingTextures(HudSplitScreenTexturePackFilename);
    if (pHudTextures != nullptr) {
        UnloadResourceFile(pHudTextures);
        pHudTextures = nullptr;
    }
    mHudResourcesState = HRM_NOT_LOADED;
}

bool HudResourceManager::AreResourcesLoaded(ePlayerHudType type) const
{
    if (mHudResourcesState != HRM_LOADED) return false;
    int localRacers = 0;
    gTheDALManager.GetInt(DALManager::kNumLocalRacers, localRacers);
    const bool quadFollower = type == PHT_QUAD2 || type == PHT_QUAD3 || type == PHT_QUAD4;
    // The racer count decides whose pack is borrowed: PHT_QUAD3 needs the pack loaded for
    // PHT_QUAD1 with 4 local racers, and the one for PHT_SPLIT1 with any other count.
    if (quadFollower && localRacers == 4) return LoadingResourcesForHudType == PHT_QUAD1;
    if (type == PHT_SPLIT2 || type == PHT_QUAD3 || type == PHT_QUAD4) return LoadingResourcesForHudType == PHT_SPLIT1;
    return LoadingResourcesForHudType == type;
}

bool HudResourceManager::ChooseMinimapTextureName(ePlayerHudType type, char* fileName, unsigned int size)
{
    if (type == PHT_DRAG) {
        // The drag layout has no minimap; the stored name is emptied and the caller's buffer is
        // left untouched.
        mLoadedMinimapTextureName[0] = '\0';
        return false;
    }
    std::snprintf(mLoadedMinimapTextureName, sizeof(mLoadedMinimapTextureName), "%s", kMinimapTextureName);
    // Without a loaded track the region name is empty, as the game would format it.
    TrackInfo::RegionNameText region{};
    if (TrackInfo::LoadedTrackInfo != nullptr) region = TrackInfo::LoadedTrackInfo->GetRegionName();
    // The file name is optional: with a null buffer or size 0 the texture name is still stored and
    // the result is still true. A region R1 gives TRACKS\R1\MINI_MAP.bin.
    if (fileName != nullptr && size > 0)
        std::snprintf(fileName, size, "TRACKS\\%s\\%s.bin", region.text, mLoadedMinimapTextureName);
    return true;
}

void HudResourceManager::LoadMinimapResources()
{
    // Drops an earlier minimap first, so a change to the drag layout also ends with none loaded.
    if (mMinimapResourcesState != HRM_NOT_LOADED) UnloadMinimapResources();
    char fileName[64] = {};
    if (!ChooseMinimapTextureName(LoadingResourcesForHudType, fileName, sizeof(fileName))) return;
    // The minimap manager is given the file and texture names before the texture itself is
    // requested.
    if (gChoppedMiniMapManager != nullptr) gChoppedMiniMapManager->SetMinimapName(fileName, kMinimapTextureName);
    unsigned int hash = bStringHash(kMinimapTextureName);
    // Set before the request for the same reason as with the texture pack: the callback sets the
    // loaded state.
    mMinimapResourcesState = HRM_LOADING_IN_PROGRESS;
    eLoadStreamingTexture(&hash, 1, &LoadingMinimapCompleteCallbackBridge, this, _kCategoryIndex_FE, 1);
}

void HudResourceManager::LoadingMinimapCompleteCallback() { mMinimapResourcesState = HRM_LOADED; }

void HudResourceManager::LoadingMinimapCompleteCallbackBridge(void* manager)
{
    static_cast<HudResourceManager*>(manager)->LoadingMinimapCompleteCallback();
}

void HudResourceManager::UnloadMinimapResources()
{
    if (mMinimapResourcesState == HRM_NOT_LOADED) return;
    // A minimap still loading is waited for, so its callback cannot mark it loaded after the
    // unload.
    eWaitForStreamingTexturePackLoading(nullptr);
    mMinimapResourcesState = HRM_UNLOADING_IN_PROGRESS;
    if (gChoppedMiniMapManager != nullptr) gChoppedMiniMapManager->UnloadEverything();
    mMinimapResourcesState = HRM_NOT_LOADED;
}
