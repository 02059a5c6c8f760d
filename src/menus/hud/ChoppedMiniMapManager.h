// Streams the minimap's map texture: a streamed texture pack of map chops,
// each chop a texture "<prefix>_CHOP<n>", loaded one at a time in the order
// the minimap asks for them and unloaded once no longer asked for. Pack and
// texture loads report back through the renderer's callbacks, which run on
// the main thread in the resource loader's service step.
#pragma once

class ChoppedMiniMapManager {
public:
    static constexpr int kMaxChopsNeeded = 6;
    // The table has one chop: chop 0, the whole map, is all the game asks for.
    static constexpr int kNumChops = 1;

    // Creates the single manager (in the front end's memory) when there is none.
    static void Init();

    // Names the pack and the chops' texture prefix; the same pack again (in
    // any letter case) changes nothing, another one unloads everything first.
    void SetMinimapName(const char* filename, const char* prefix);
    // The chops wanted, in priority order; the same list again changes nothing.
    void LoadMaps(short* chops, int count);
    // Drops every chop and the pack, waiting for a pack still loading.
    void UnloadEverything();
    bool IsLoading() const { return LoadingTexturePack || ChopNumLoading != -1; }
    // The name hash of a chop's texture.
    unsigned int ChopTextureHash(int chop) const;

    char Filename[64] = {};
    char TexturePrefix[64] = {};
    bool LoadingTexturePack = false;
    int NumChopsNeeded = 0;
    short ChopsNeeded[kMaxChopsNeeded] = {};
    int ChopNumLoading = -1;
    bool ChopsLoaded[kNumChops] = {};

private:
    void UnloadNotNeededMaps();
    void HandleLoading();
    bool IsNeeded(int chop) const;
    static void TexturePackLoadedCallback(void* manager);
    static void ChopLoadedCallback(void* manager);
};
static_assert(sizeof(ChoppedMiniMapManager) == 156);

// The one manager; null until the front end's start-up makes it.
extern ChoppedMiniMapManager* gChoppedMiniMapManager;
