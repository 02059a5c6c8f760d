// The car loader: brings everything a car description needs into memory in a
// chain of asynchronous steps (solid pack, part models, morph targets, wheels,
// texture pack, skin textures, vinyls, then the skin composite) and drops it
// again. Every resource is shared by name or hash and counted, so two cars of
// one type share their packs, skin layers and vinyl files.
#pragma once

#include "cars/CarLoaderServices.h"
#include "cars/RideInfo.h"
#include "core/list/bList.hpp"

enum CarLoadState : signed char {
    CARLOADSTATE_QUEUED = 0,
    CARLOADSTATE_LOADING = 1,
    CARLOADSTATE_LOADED = 2,
    CARLOADSTATE_UNLOADED = 3,
};

struct LoadedSolidPack : public bTNode<LoadedSolidPack> {
    char Filename[64];
    eStreamingPack* pStreamingPack;
    ResourceFile* pResourceFile;
    short NumInstances;
    signed char LoadState;
};

struct LoadedTexturePack : public bTNode<LoadedTexturePack> {
    char Filename[64];
    short NumInstances;
    signed char LoadState;
    int MaxHeaderSize;
    eStreamingPack* pStreamingPack;
};

struct LoadedSkinLayer : public bTNode<LoadedSkinLayer> {
    unsigned int NameHash;
    short NumInstances;
    signed char LoadState;
};

struct LoadedVinylLayer : public bTNode<LoadedVinylLayer> {
    unsigned int NameHash;
    ResourceFile* VinylFile;
    short NumInstances;
    signed char LoadState;
};

struct LoadedCar : public bTNode<LoadedCar> {
    CarType Type;
    RideInfo* pRideInfo;
    int InFrontEnd;
    int IsTwoPlayer;
    signed char LoadStatePerm;
    signed char LoadStateTemp;
    LoadedSolidPack* pLoadedSolidPack;
};

struct LoadedWheel : public bTNode<LoadedWheel> {
    static constexpr int kMaxSkins = 4;
    signed char LoadState;
    signed char LoadStateSkinPerm;
    signed char LoadStateSkinTemp;
    unsigned int PartNameHash;
    unsigned int TextureBaseNameHash;
    DBCarPart* pCarPart;
    unsigned int ModelNameHashes[1][CARPART_LOD_NUM][12];
    unsigned int SkinNameHashesPerm[kMaxSkins];
    unsigned int SkinNameHashesTemp[kMaxSkins];
    LoadedSkinLayer* LoadedSkinLayersPerm[kMaxSkins];
    LoadedSkinLayer* LoadedSkinLayersTemp[kMaxSkins];
    int mMinLodLevel;
    int mMaxLodLevel;
};

struct LoadedSkin : public bTNode<LoadedSkin> {
    static constexpr int kMaxLayers = 106;
    static constexpr int kMaxVinyls = 20;
    RideInfo* pRideInfo;
    signed char LoadStatePerm;
    signed char LoadStateTemp;
    signed char LoadStateVinyls;
    signed char DoneComposite;
    signed char DoneRasterize;
    int IsPlayerSkin;
    int InFrontEnd;
    LoadedTexturePack* pLoadedTexturesPack;
    int NumLoadedSkinLayersPerm;
    LoadedSkinLayer* LoadedSkinLayersPerm[kMaxLayers];
    int NumLoadedSkinLayersTemp;
    LoadedSkinLayer* LoadedSkinLayersTemp[kMaxLayers];
    int NumLoadedVinylLayers;
    LoadedVinylLayer* LoadedVinylLayers[kMaxVinyls];
};

struct LoadedRideInfo : public bTNode<LoadedRideInfo> {
    static constexpr int kNameSize = 24;
    int NumInstances;
    signed char LoadState;
    int IsPlayerCar;
    RideInfo TheRideInfo;
    CarTypeInfo* pCarTypeInfo;
    char Name[kNameSize];
    LoadedCar* pLoadedCar;
    LoadedWheel* pLoadedWheel;
    LoadedSkin* pLoadedSkin;
    int ID;
    int FECar;
    LoadedCar TheLoadedCar;
    LoadedWheel TheLoadedWheel;
    LoadedSkin TheLoadedSkin;
};

class CarLoader {
public:
    enum eLoadingMode { MODE_FRONT_END = 0, MODE_LOADING_GAME = 1, MODE_IN_GAME = 2 };
    static constexpr int kMaxModelHashes = 1300;
    static constexpr int kMaxWheelModelHashes = 128;
    static constexpr int kMaxWheelTextureHashes = 256;
    static constexpr int kMaxFetchedTextures = 128;
    static constexpr int kMaxLoadingSkinLayers = 512;
    static constexpr int kTexturePackHeaderLimit = 0x8000;

    CarLoader();
    ~CarLoader();
    CarLoader(const CarLoader&) = delete;
    CarLoader& operator=(const CarLoader&) = delete;

    // Reads the shared texture and wheel pack headers and the plates (blocking).
    void LoadStreamingHeaders();
    void SetLoadingMode(eLoadingMode mode, int twoPlayer);
    // Registers a car and returns its id; it loads at the next BeginLoading.
    int Load(RideInfo* ride);
    void Unload(int id);
    bool IsLoaded(int id);
    // Loads every registered car; the callback runs once nothing is left.
    void BeginLoading(void (*callback)(void*), void* param);
    void UnloadEverything();
    void UnloadOverflowedResources();
    // Evicts unused cars while at least `keep` of them are loaded.
    void UnloadUnallocatedRideInfos(int keep);
    bool RemoveSomethingFromCarMemoryPool(bool, bool);

    // The step finder: starts the next asynchronous step, or schedules the
    // user callback when nothing is left.
    void ServiceLoading();
    LoadedRideInfo* FindLoadedRideInfo(int id);
    LoadedSolidPack* FindLoadedSolidPack(const char* name);
    LoadedTexturePack* FindLoadedTexturePack(const char* name);
    LoadedSkinLayer* FindLoadedSkinLayer(unsigned int hash);
    LoadedVinylLayer* FindLoadedVinylLayer(unsigned int hash);

    // Model hash lists (duplicates removed); the number stored.
    int GetModelHashes(LoadedRideInfo* lri, unsigned int* out, int max, bool perm, bool forUnload);
    int GatherKurvikPoseHashes(LoadedRideInfo* lri, unsigned int* out, int max);
    int GatherNormalSmoothHashes(RideInfo* ride, unsigned int* out, int max);

    void (*pCallback)(void*) = nullptr;
    void* Param = nullptr;
    eLoadingMode LoadingMode = MODE_FRONT_END;
    int InFrontEndFlag = 0;
    int TwoPlayerFlag = 0;
    // 0 idle, 1 a step is running, 2 the user callback is scheduled.
    int LoadingInProgress = 0;
    float StartLoadingTime = 0.0f;
    int NumLoadedRideInfos = 0;
    int NumAllocatedRideInfos = 0;
    bTList<LoadedSolidPack> LoadedSolidPackList;
    bTList<LoadedTexturePack> LoadedTexturePackList;
    bTList<LoadedSkinLayer> LoadedSkinLayerList;
    bTList<LoadedVinylLayer> LoadedVinylLayerList;
    bTList<LoadedWheel> LoadedWheelList;
    bTList<LoadedSkin> LoadedSkinList;
    bTList<LoadedCar> LoadedCarList;
    bTList<LoadedRideInfo> LoadedRideInfoList;
    int NumLoadingSkinLayers = 0;
    LoadedSkinLayer* LoadingSkinLayers[kMaxLoadingSkinLayers] = {};

    // Completion bridges: each calls its method on TheCarLoader.
    static void LoadingDoneCallbackBridge(void* param);
    static void CallUserCallbackBridge(void* param);
    static void VinylRasterizedCallbackBridge(void* param);

private:
    LoadedRideInfo* AllocateRideInfo(RideInfo* ride, int isPlayer);
    void UnallocateRideInfo(LoadedRideInfo* lri);
    bool UnloadRideInfo(LoadedRideInfo* lri, bool onlyUnfinished);
    void InitLoadedWheel(LoadedWheel* wheel, RideInfo* ride, bool frontEnd);

    LoadedSolidPack* AllocateSolidPack(const char* filename);
    void UnallocateSolidPack(LoadedSolidPack* pack);
    void LoadSolidPack(LoadedSolidPack* pack, bool asResourceFile);
    void UnloadSolidPack(LoadedSolidPack* pack);
    LoadedTexturePack* AllocateTexturePack(const char* filename);
    void UnallocateTexturePack(LoadedTexturePack* pack);
    void LoadTexturePack(LoadedTexturePack* pack);
    void UnloadTexturePack(LoadedTexturePack* pack);

    bool LoadCar(LoadedRideInfo* lri, bool perm);
    void UnloadCar(LoadedRideInfo* lri, bool perm);
    void UnloadCarTemporary(LoadedRideInfo* lri) { UnloadCar(lri, false); }
    bool LoadAllWheelModels();
    bool LoadAllWheelTextures();
    void UnloadWheel(LoadedWheel* wheel);
    bool LoadSkinTextures(LoadedSkin* skin, bool perm);
    bool LoadSkinVinyl(LoadedSkin* skin);
    bool LoadVinyl(LoadedVinylLayer* layer);
    void UnloadSkinVinyls(LoadedSkin* skin);
    bool RasterizeVinyl(LoadedSkin* skin);
    void CompositeSkin(LoadedSkin* skin);
    void UnloadSkinTemporaries(LoadedSkin* skin, bool force);
    void UnloadSkinPerms(LoadedSkin* skin);
    void UnloadSkin(LoadedSkin* skin);
    // Releases a skin's layers, unloads the textures no car uses now and tells the skin manager.
    void ReleaseSkinLayers(LoadedSkinLayer** layers, int& count, bool perm);

    int AllocateSkinLayers(const unsigned int* hashes, int n, LoadedSkinLayer** out, int outMax, const char* packName);
    void UnallocateSkinLayers(LoadedSkinLayer** layers, int n);
    int LoadSkinLayers(LoadedSkinLayer** layers, int n, unsigned int* hashes, int max);
    void LoadedSkinLayers();
    int UnloadSkinLayers(unsigned int* hashes, int max);
    int AllocateVinylLayers(const unsigned int* hashes, int n, LoadedVinylLayer** out, int outMax);
    void UnallocateVinylLayers(LoadedVinylLayer** layers, int n);
    void UnloadVinylLayers();

    // Starts one step's request: a step is now running until its completion.
    void BeginStep() { LoadingInProgress = 1; }
    void LoadingDoneCallback();
    void CallUserCallback();
    void VinylRasterizedCallback();
    // Steps 4a to 4k for one ride; true when a request was started.
    bool ServiceRide(LoadedRideInfo* lri);
    bool ServiceLoadingSteps();

    int mNextID = 0;
    // What the step now running marks LOADED when it completes.
    static constexpr int kMaxPendingStates = 256;
    signed char* mPendingStates[kMaxPendingStates] = {};
    int mNumPendingStates = 0;
    LoadedSkin* mRasterizingSkin = nullptr;
    LoadedVinylLayer* mLoadingVinyl = nullptr;
    void* mHeaderImage = nullptr;
};
extern CarLoader TheCarLoader;

// The loaded ride's name: "type(id)", the type name cut so that it fits.
void FormatLoadedRideName(char* out, int size, const char* typeName, int id);
