// What every HUD of a race shares: the HUD texture pack and the streamed
// minimap texture of the track's region, and each HUD layout's package.
#pragma once

#include "menus/hud/HudTypes.h"

class ResourceFile;

enum HudResourceLoadStates {
    HRM_NOT_LOADED = 0,
    HRM_LOADING_IN_PROGRESS = 1,
    HRM_LOADED = 2,
    HRM_UNLOADING_IN_PROGRESS = 3,
};

class HudResourceManager {
public:
    virtual ~HudResourceManager() = default;

    const char* GetHudFengName(ePlayerHudType type) const;
    const char* GetHudTexPackFilename(ePlayerHudType type) const;

    // Starts loading the texture pack of the layout (the package is not used).
    void LoadRequiredResources(ePlayerHudType type, const char* package);
    void UnloadRequiredResources(ePlayerHudType type);
    // Whether the loaded textures serve a HUD of this layout: the second
    // player's split HUD and the quad HUDs borrow the first player's pack.
    bool AreResourcesLoaded(ePlayerHudType type) const;

    void LoadMinimapResources();
    void UnloadMinimapResources();
    bool IsMinimapLoaded() const { return mMinimapResourcesState == HRM_LOADED; }
    // The minimap pack of the loaded track; false for a layout without a minimap.
    bool ChooseMinimapTextureName(ePlayerHudType type, char* fileName, unsigned int size);

    void LoadingCompleteCallback();
    void LoadingMinimapCompleteCallback();
    static void LoadingCompleteCallbackBridge(void* manager);
    static void LoadingMinimapCompleteCallbackBridge(void* manager);

    HudResourceLoadStates mHudResourcesState = HRM_NOT_LOADED;
    HudResourceLoadStates mMinimapResourcesState = HRM_NOT_LOADED;
    ResourceFile* pHudTextures = nullptr;
    ePlayerHudType LoadingResourcesForHudType = PHT_NONE;
    char mLoadedMinimapTextureName[32] = {};
};

extern HudResourceManager TheHudResourceManager;

// The first player's layouts load and unload the shared textures and own a minimap.
inline bool IsFirstPlayerHudType(ePlayerHudType type)
{
    return type == PHT_STANDARD || type == PHT_SPLIT1 || type == PHT_QUAD1;
}
