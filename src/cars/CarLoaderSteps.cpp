// The car loader's asynchronous steps: each starts one request and its
// completion calls the loader again, which looks for the next step.
#include "cars/CarLoader.h"

#include "cars/CarSkinManager.h"
#include "cars/CarSkinTextures.h"
#include "core/Korb.hpp"
#include "host/os/OSTime.h"
#include "main/GameFlowManager.h"
#include "platform/MainServices.h"
#include "platform/gamefile/QueuedFile.h"
#include "world/WorldUnitTables.h"

namespace {
// The queued-file priority while the step finder runs.
constexpr int kServicingReadPriority = 4;

// The timing hook around a long step, labelled with the car type's name.
class TimedStep {
public:
    // Only the pointer to the format is kept, so the text must outlive the object; the callers
    // here pass string literals. The ride must not be null, while a ride without a car type gives
    // an empty label.
    TimedStep(const char* format, const LoadedRideInfo* lri) : mFormat(format), mStart(OSGetTick())
    {
        const CarTypeInfo* type = lri->pCarTypeInfo;
        if (type != nullptr) std::memcpy(mName, type->CarTypeName, sizeof(type->CarTypeName));
    }
    // The report is made when the object goes out of scope, so the braces around a step decide
    // what is timed. Without a hook nothing is reported.
    ~TimedStep()
    {
        if (gMainServices.DetectMicroPause != nullptr) gMainServices.DetectMicroPause(mStart, mFormat, mName);
    }

private:
    const char* mFormat;
    OSTick mStart;
    // One byte longer than the type's name and zero filled, so a name that fills its whole field
    // still ends in a zero.
    char mName[sizeof(CarTypeInfo::CarTypeName) + 1] = {};
};
}  // namespace

// The services take plain functions, so these three bridges lead back to the global loader; the
// void* they receive is ignored.
void CarLoader::LoadingDoneCallbackBridge(void*) { TheCarLoader.LoadingDoneCallback(); }
void CarLoader::CallUserCallbackBridge(void*) { TheCarLoader.CallUserCallback(); }
void CarLoader::VinylRasterizedCallbackBridge(void*) { TheCarLoader.VinylRasterizedCallback(); }

// Ends the request in flight: every state noted for it becomes loaded, then the search for the
// next step starts. All per-request data is cleared before ServiceLoading, because that call may
// at once fill it for a new request.
void CarLoader::LoadingDoneCallback()
{
    bAssertMsg(LoadingInProgress, "LoadingInProgress");
    for (int i = 0; i < mNumPendingStates; ++i) *mPendingStates[i] = CARLOADSTATE_LOADED;
    mNumPendingStates = 0;
    LoadedSkinLayers();
    if (mLoadingVinyl != nullptr) {
        mLoadingVinyl->LoadState = CARLOADSTATE_LOADED;
        mLoadingVinyl = nullptr;
    }
    LoadingInProgress = 0;
    ServiceLoading();
}

// Runs delayed, after ServiceLoading found nothing left to start. A BeginLoading in between has
// turned LoadingInProgress from 2 to 1; the callback is then kept, and ServiceLoading schedules it
// again once the new work is done.
void CarLoader::CallUserCallback()
{
    // A request that arrived meanwhile is loaded first.
    if (LoadingInProgress == 1) {
        LoadingInProgress = 0;
        ServiceLoading();
        return;
    }
    LoadingInProgress = 0;
    void (*callback)(void*) = pCallback;
    // Cleared before the call, so that the callback may itself call BeginLoading with a new
    // callback without having it wiped afterwards.
    pCallback = nullptr;
    if (callback != nullptr) callback(Param);
}

// LoadingInProgress is 0 when idle, 1 while a request runs and 2 while the user callback waits to
// be called. During a request nothing more is needed, since its completion scans the ride list
// again and finds the new ride. A call made while busy must bring the callback already stored, and
// its param is not taken over.
void CarLoader::BeginLoading(void (*callback)(void*), void* param)
{
    if (LoadingInProgress != 0) {
        bAssertMsg(pCallback == callback, "pCallback == callback");
        if (LoadingInProgress == 2) LoadingInProgress = 1;
        return;
    }
    StartLoadingTime = static_cast<float>(OSTicksToMilliseconds(OSGetTime())) / 1000.0f;
    if (callback != nullptr) {
        pCallback = callback;
        Param = param;
    }
    ServiceLoading();
}

// Must be entered idle. The raised priority covers just the reads queued by the step finder and is
// put back before anything else happens. If no step started, the user callback is delayed rather
// than called here, so it does not run inside the caller's BeginLoading.
void CarLoader::ServiceLoading()
{
    bAssertMsg(!LoadingInProgress, "!LoadingInProgress");
    gCarLoaderServices->SetReadPriority(kServicingReadPriority);
    const bool started = ServiceLoadingSteps();
    gCarLoaderServices->SetReadPriority(QueuedFileDefaultPriority);
    if (started) return;
    bAssertMsg(!LoadingInProgress, "!LoadingInProgress");
    if (pCallback != nullptr) {
        LoadingInProgress = 2;
        gCarLoaderServices->DelayCallback(CallUserCallbackBridge, this);
    }
}

// Starts at most one request and returns true if it did. The wheels of all rides go first, then
// the rides in list order. A ride for which ServiceRide returns false is either finished or
// waiting for a pack, and the scan moves on to the next one.
bool CarLoader::ServiceLoadingSteps()
{
    if (!TheGameFlowManager.m_bInGrandPrix) UnloadUnallocatedRideInfos(0);
    if (LoadAllWheelTextures()) return true;
    if (LoadAllWheelModels()) return true;
    for (LoadedRideInfo* lri = LoadedRideInfoList.GetHead(); lri != LoadedRideInfoList.EndOfList(); lri = lri->GetNext()) {
        if (lri->NumInstances == 0 || lri->LoadState == CARLOADSTATE_LOADED) continue;
        lri->LoadState = CARLOADSTATE_LOADING;
        if (ServiceRide(lri)) return true;
    }
    return false;
}

// Gathers the textures of all queued wheels into one request. A wheel shared by two rides is taken
// once, because its state is no longer queued when the second ride is reached.
bool CarLoader::LoadAllWheelTextures()
{
    unsigned int hashes[kMaxWheelTextureHashes];
    int count = 0;
    for (LoadedRideInfo* lri = LoadedRideInfoList.GetHead(); lri != LoadedRideInfoList.EndOfList(); lri = lri->GetNext()) {
        LoadedWheel* wheel = lri->pLoadedWheel;
        if (lri->NumInstances == 0 || wheel->LoadStateSkinPerm != CARLOADSTATE_QUEUED) continue;
        // Each wheel appends behind the hashes already gathered: with 5 in the table, the next
        // wheel writes from index 5 and may use the maximum less 5.
        const int n = LoadSkinLayers(wheel->LoadedSkinLayersPerm, LoadedWheel::kMaxSkins, hashes + count,
                                     kMaxWheelTextureHashes - count);
        count += n;
        if (n == 0) {
            // With nothing to fetch, no completion is needed for this wheel, so it counts as
            // loaded at once.
            wheel->LoadStateSkinPerm = CARLOADSTATE_LOADED;
        } else {
            wheel->LoadStateSkinPerm = CARLOADSTATE_LOADING;
            mPendingStates[mNumPendingStates++] = &wheel->LoadStateSkinPerm;
        }
        wheel->LoadStateSkinTemp = CARLOADSTATE_LOADED;
    }
    if (count == 0) return false;
    BeginStep();
    gCarLoaderServices->LoadTextures(hashes, count, LoadingDoneCallbackBridge, this, true);
    return true;
}

bool CarLoader::LoadAllWheelModels()
{
    unsigned int hashes[kMaxWheelModelHashes];
    int count = 0;
    // The front end requests all 12 morphs of each level of detail, the race only the first.
    const int morphs = InFrontEndFlag ? 12 : 1;
    for (LoadedRideInfo* lri = LoadedRideInfoList.GetHead(); lri != LoadedRideInfoList.EndOfList(); lri = lri->GetNext()) {
        LoadedWheel* wheel = lri->pLoadedWheel;
        if (lri->NumInstances == 0 || wheel->LoadState != CARLOADSTATE_QUEUED) continue;
        for (int lod = 0; lod < CARPART_LOD_NUM; ++lod) {
            for (int morph = 0; morph < morphs; ++morph) {
                const unsigned int hash = wheel->ModelNameHashes[0][lod][morph];
                if (hash == 0) continue;
                bAssertMsg(count < kMaxWheelModelHashes, "num_name_hashes < NUM_ELEMENTS(name_hash_table)");
                if (count < kMaxWheelModelHashes) hashes[count++] = hash;
            }
        }
        wheel->LoadState = CARLOADSTATE_LOADING;
        if (mNumPendingStates < kMaxPendingStates) mPendingStates[mNumPendingStates++] = &wheel->LoadState;
    }
    // Tests the noted states, not the hash count: a wheel whose hashes are all 0 still goes
    // through a request, so that the completion moves it from loading to loaded. This relies on
    // the list of states being empty on entry.
    if (mNumPendingStates == 0) return false;
    BeginStep();
    gCarLoaderServices->LoadSolids(hashes, count, LoadingDoneCallbackBridge, this);
    return true;
}

// The state is noted before the request goes out, so the completion finds it whenever it runs.
// Only a pack read as a resource file leaves a handle in pResourceFile.
void CarLoader::LoadSolidPack(LoadedSolidPack* pack, bool asResourceFile)
{
    bAssertMsg(pack->LoadState == CARLOADSTATE_QUEUED, "loaded_solid_pack->LoadState == CARLOADSTATE_QUEUED");
    pack->LoadState = CARLOADSTATE_LOADING;
    mPendingStates[mNumPendingStates++] = &pack->LoadState;
    BeginStep();
    if (asResourceFile)
        pack->pResourceFile = gCarLoaderServices->LoadResource(pack->Filename, LoadingDoneCallbackBridge, this, 0, 0, pack->Filename);
    else
        gCarLoaderServices->LoadSolidPack(pack->Filename, LoadingDoneCallbackBridge, this);
}

void CarLoader::LoadTexturePack(LoadedTexturePack* pack)
{
    bAssertMsg(pack->LoadState == CARLOADSTATE_QUEUED, "loaded_texture_pack->LoadState == CARLOADSTATE_QUEUED");
    pack->LoadState = CARLOADSTATE_LOADING;
    mPendingStates[mNumPendingStates++] = &pack->LoadState;
    BeginStep();
    gCarLoaderServices->LoadTexturePack(pack->Filename, LoadingDoneCallbackBridge, this);
}

// Requests either the permanent or the temporary models and returns true if a request started. The
// state is held by reference, so the address noted for the completion is that of the car's own
// field and stays valid after the return.
bool CarLoader::LoadCar(LoadedRideInfo* lri, bool perm)
{
    LoadedCar* car = lri->pLoadedCar;
    signed char& state = perm ? car->LoadStatePerm : car->LoadStateTemp;
    // A traffic car's models come with its whole pack.
    if (lri->pCarTypeInfo != nullptr && lri->pCarTypeInfo->UsageType == CAR_USAGE_TYPE_TRAFFIC) {
        state = CARLOADSTATE_LOADED;
        return false;
    }
    lri->TheRideInfo.loadedFE = LoadingMode == MODE_FRONT_END;
    static unsigned int ModelHashes[kMaxModelHashes];
    const int count = GetModelHashes(lri, ModelHashes, kMaxModelHashes, perm, false);
    state = CARLOADSTATE_LOADING;
    mPendingStates[mNumPendingStates++] = &state;
    BeginStep();
    gCarLoaderServices->LoadSolids(ModelHashes, count, LoadingDoneCallbackBridge, this);
    return true;
}

// Unloading the permanent part also gives up the car's solid pack and sets the state back to
// queued, so the ride can be loaded again. The temporary part ends as unloaded instead, which
// keeps ServiceRide from fetching or posing it a second time.
void CarLoader::UnloadCar(LoadedRideInfo* lri, bool perm)
{
    LoadedCar* car = lri->pLoadedCar;
    bAssertMsg(!perm || car->LoadStatePerm != CARLOADSTATE_LOADING, "loaded_car->LoadStatePerm != CARLOADSTATE_LOADING");
    signed char& state = perm ? car->LoadStatePerm : car->LoadStateTemp;
    const bool traffic = lri->pCarTypeInfo != nullptr && lri->pCarTypeInfo->UsageType == CAR_USAGE_TYPE_TRAFFIC;
    // A traffic car's models were not requested by hash in LoadCar, so they are not unloaded by
    // hash either; they go with the pack below.
    if (state == CARLOADSTATE_LOADED && !traffic) {
        static unsigned int ModelHashes[kMaxModelHashes];
        gCarLoaderServices->UnloadSolids(ModelHashes, GetModelHashes(lri, ModelHashes, kMaxModelHashes, perm, true));
    }
    if (!perm) {
        if (state == CARLOADSTATE_LOADED) state = CARLOADSTATE_UNLOADED;
        return;
    }
    state = CARLOADSTATE_QUEUED;
    if (LoadedSolidPack* pack = car->pLoadedSolidPack) {
        car->pLoadedSolidPack = nullptr;
        UnallocateSolidPack(pack);
        UnloadSolidPack(pack);
    }
}

void CarLoader::UnloadWheel(LoadedWheel* wheel)
{
    bAssertMsg(wheel->LoadState != CARLOADSTATE_LOADING && wheel->LoadStateSkinPerm != CARLOADSTATE_LOADING &&
                   wheel->LoadStateSkinTemp != CARLOADSTATE_LOADING,
               "loaded_wheel->LoadState != CARLOADSTATE_LOADING");
    UnallocateSkinLayers(wheel->LoadedSkinLayersPerm, LoadedWheel::kMaxSkins);
    UnallocateSkinLayers(wheel->LoadedSkinLayersTemp, LoadedWheel::kMaxSkins);
    unsigned int hashes[kMaxFetchedTextures];
    const int n = UnloadSkinLayers(hashes, kMaxFetchedTextures);
    if (n > 0) gCarLoaderServices->UnloadTextures(hashes, n);
    if (wheel->LoadState == CARLOADSTATE_LOADED && wheel->PartNameHash != 0) {
        // Room for 12 morphs at each level of detail, the most that LoadAllWheelModels requests
        // for one wheel.
        unsigned int models[CARPART_LOD_NUM * 12];
        int count = 0;
        for (const auto& lod : wheel->ModelNameHashes[0])
            for (unsigned int hash : lod)
                if (hash != 0) models[count++] = hash;
        gCarLoaderServices->UnloadSolids(models, count);
    }
    wheel->LoadState = CARLOADSTATE_QUEUED;
}

// Returns true if a request started. A skin without textures to fetch is marked loaded at once,
// which lets ServiceRide go on to its next step in the same pass.
bool CarLoader::LoadSkinTextures(LoadedSkin* skin, bool perm)
{
    signed char& state = perm ? skin->LoadStatePerm : skin->LoadStateTemp;
    bAssertMsg(state == CARLOADSTATE_QUEUED, "loaded_skin->LoadStatePerm == CARLOADSTATE_QUEUED");
    unsigned int hashes[LoadedSkin::kMaxLayers];
    const int n = perm ? LoadSkinLayers(skin->LoadedSkinLayersPerm, skin->NumLoadedSkinLayersPerm, hashes, LoadedSkin::kMaxLayers)
                       : LoadSkinLayers(skin->LoadedSkinLayersTemp, skin->NumLoadedSkinLayersTemp, hashes, LoadedSkin::kMaxLayers);
    if (n == 0) {
        state = CARLOADSTATE_LOADED;
        return false;
    }
    state = CARLOADSTATE_LOADING;
    mPendingStates[mNumPendingStates++] = &state;
    BeginStep();
    // Racers' skins go ahead of the rest.
    const bool important = skin->pRideInfo->mMyCarRenderUsage <= CarRenderUsage_AIRacer;
    gCarLoaderServices->LoadTextures(hashes, n, LoadingDoneCallbackBridge, this, important);
    return true;
}

// All vinyls lie in one file, and the offset table gives the slice to read. A layer without a name
// or a table entry is marked loaded with no file, so that it cannot hold up the skin.
bool CarLoader::LoadVinyl(LoadedVinylLayer* layer)
{
    unsigned int offset = 0, size = 0;
    if (layer->NameHash == 0 || !gVinylOffsetTable.GetOffsetAndSize(layer->NameHash, &offset, &size)) {
        layer->LoadState = CARLOADSTATE_LOADED;
        return false;
    }
    char debugName[32];
    // The prefix of 8 characters, 8 hex digits and the final zero take 17 of the 32 bytes.
    bSNPrintf(debugName, sizeof(debugName), "Vinyl-0x%08x", layer->NameHash);
    // A vinyl is tracked here and not among the pending states; one slot is enough because one
    // request runs at a time.
    mLoadingVinyl = layer;
    BeginStep();
    layer->VinylFile = gCarLoaderServices->LoadResource("CARS\\VINYLS\\VINYLS.BIN", LoadingDoneCallbackBridge, this,
                                                        static_cast<int>(offset), static_cast<int>(size), debugName);
    return true;
}

// Starts one vinyl per call. With three queued layers that are all in the table, the first three
// calls each request one and return true; the fourth finds none queued, marks the skin's vinyls
// loaded and returns false.
bool CarLoader::LoadSkinVinyl(LoadedSkin* skin)
{
    for (int i = 0; i < skin->NumLoadedVinylLayers; ++i) {
        LoadedVinylLayer* layer = skin->LoadedVinylLayers[i];
        if (layer == nullptr || layer->LoadState != CARLOADSTATE_QUEUED) continue;
        layer->LoadState = CARLOADSTATE_LOADING;
        if (LoadVinyl(layer)) return true;
    }
    skin->LoadStateVinyls = CARLOADSTATE_LOADED;
    return false;
}

void CarLoader::UnloadSkinVinyls(LoadedSkin* skin)
{
    UnallocateVinylLayers(skin->LoadedVinylLayers, skin->NumLoadedVinylLayers);
    // With the count at 0, a second call releases no layer twice; UnloadSkin may follow a
    // ServiceRide that has already dropped the vinyls.
    skin->NumLoadedVinylLayers = 0;
    UnloadVinylLayers();
}

void CarLoader::CompositeSkin(LoadedSkin* skin)
{
    bAssertMsg(!skin->DoneComposite, "!loaded_skin->DoneComposite");
    // Compositing needs both texture sets. If one is not loaded, DoneComposite stays 0 and the
    // temporary textures are kept by an unforced UnloadSkinTemporaries.
    if (skin->LoadStatePerm != CARLOADSTATE_LOADED || skin->LoadStateTemp != CARLOADSTATE_LOADED) return;
    ::CompositeSkin(skin->pRideInfo);
    skin->DoneComposite = 1;
}

// Only sets the work up; VinylRasterizedCallback does it in slices. The loader counts as busy
// meanwhile, as it does during a file read, so the result is always true.
bool CarLoader::RasterizeVinyl(LoadedSkin* skin)
{
    bAssertMsg(!skin->DoneRasterize, "!loaded_skin->DoneRasterize");
    gCarSkinManager.Initialize(skin->pRideInfo);
    mRasterizingSkin = skin;
    BeginStep();
    gCarLoaderServices->DelayCallback(VinylRasterizedCallbackBridge, this);
    return true;
}

void CarLoader::VinylRasterizedCallback()
{
    const int result = gCarSkinManager.DoTask();
    // Results 0 and 2 both end the work; any other value asks for another slice on the resource
    // loader's next service pass.
    if (result != 0 && result != 2) {
        gCarLoaderServices->DelayCallback(VinylRasterizedCallbackBridge, this);
        return;
    }
    if (mRasterizingSkin != nullptr) mRasterizingSkin->DoneRasterize = 1;
    // Must be cleared before LoadingDoneCallback, which may go straight on to rasterize another
    // skin and store it here.
    mRasterizingSkin = nullptr;
    LoadingDoneCallback();
}

void CarLoader::UnloadSkinTemporaries(LoadedSkin* skin, bool force)
{
    // Unless forced, the temporary textures stay until the composite made from them is done.
    if (!force && (skin->LoadStateTemp != CARLOADSTATE_LOADED || !skin->DoneComposite)) return;
    ReleaseSkinLayers(skin->LoadedSkinLayersTemp, skin->NumLoadedSkinLayersTemp, false);
}

// The count is a reference to the skin's own field, so zeroing it here empties the skin's list.
// The skin manager is told after the unload, even when no texture was dropped.
void CarLoader::ReleaseSkinLayers(LoadedSkinLayer** layers, int& count, bool perm)
{
    UnallocateSkinLayers(layers, count);
    count = 0;
    unsigned int hashes[kMaxFetchedTextures];
    const int n = UnloadSkinLayers(hashes, kMaxFetchedTextures);
    if (n > 0) gCarLoaderServices->UnloadTextures(hashes, n);
    if (perm)
        gCarSkinManager.NotifyPermanentTexturesUnloaded(hashes, n);
    else
        gCarSkinManager.NotifyTemporaryTexturesUnloaded(hashes, n);
}

void CarLoader::UnloadSkinPerms(LoadedSkin* skin)
{
    ReleaseSkinLayers(skin->LoadedSkinLayersPerm, skin->NumLoadedSkinLayersPerm, true);
}

// Undoes the loading order: the texture layers go before the pack that ServiceRide loads ahead of
// them. The pack pointer is cleared before the pack is released, so the skin never refers to a
// released pack.
void CarLoader::UnloadSkin(LoadedSkin* skin)
{
    UnloadSkinTemporaries(skin, true);
    UnloadSkinPerms(skin);
    if (LoadedTexturePack* pack = skin->pLoadedTexturesPack) {
        skin->pLoadedTexturesPack = nullptr;
        UnallocateTexturePack(pack);
        UnloadTexturePack(pack);
    }
    UnloadSkinVinyls(skin);
}

// Called again from the top after every completed request; the states make it pass over what is
// done and stop at the next open step. True means a request started. False means the ride is
// finished, or is waiting for a pack that is still loading.
bool CarLoader::ServiceRide(LoadedRideInfo* lri)
{
    LoadedCar* car = lri->pLoadedCar;
    LoadedSkin* skin = lri->pLoadedSkin;
    RideInfo* ride = &lri->TheRideInfo;
    const CarTypeInfo* type = lri->pCarTypeInfo;
    const bool traffic = type != nullptr && type->UsageType == CAR_USAGE_TYPE_TRAFFIC;

    LoadedSolidPack* pack = car->pLoadedSolidPack;
    if (pack == nullptr || pack->LoadState == CARLOADSTATE_LOADING) return false;
    if (pack->LoadState == CARLOADSTATE_QUEUED) {
        LoadSolidPack(pack, traffic);
        return true;
    }
    // Outside the front end, queued temporary models are always loaded. In the front end they are
    // left out when kurvikLoad is off and the permanent models are no longer queued; on a first
    // load the permanent ones are still queued, so both sets are fetched.
    if (car->LoadStateTemp == CARLOADSTATE_QUEUED &&
        !(InFrontEndFlag && !ride->kurvikLoad && car->LoadStatePerm != CARLOADSTATE_QUEUED)) {
        if (LoadCar(lri, false)) return true;
    }
    if (car->LoadStatePerm == CARLOADSTATE_QUEUED && LoadCar(lri, true)) return true;

    // Posing and smoothing need the temporary models in memory, so these come before the UnloadCar
    // below. Traffic and cop cars skip both.
    if (car->LoadStateTemp == CARLOADSTATE_LOADED && type != nullptr && !traffic && type->UsageType != CAR_USAGE_TYPE_COP) {
        static unsigned int Hashes[kMaxModelHashes];
        {
            TimedStep timing("Kurvik Pose - %s", lri);
            const int n = GatherKurvikPoseHashes(lri, Hashes, kMaxModelHashes);
            gCarLoaderServices->PoseKurvik(Hashes, n, ride);
        }
        {
            TimedStep timing("Normal Smoothing - %s", lri);
            const int n = GatherNormalSmoothHashes(ride, Hashes, kMaxModelHashes);
            gCarLoaderServices->SmoothNormals(Hashes, n);
        }
        // The unload moves the temporary state away from loaded, so a later pass does not pose the
        // body again. In the front end with kurvikLoad on, the models are kept.
        if (!(InFrontEndFlag && ride->kurvikLoad)) UnloadCar(lri, false);
    }

    if (skin->LoadStatePerm == CARLOADSTATE_QUEUED) {
        LoadedTexturePack* textures = skin->pLoadedTexturesPack;
        bAssertMsg(textures != nullptr, "loaded_skin->pLoadedTexturesPack");
        if (textures != nullptr && textures->LoadState == CARLOADSTATE_QUEUED) {
            LoadTexturePack(textures);
            return true;
        }
        // The pack is already on its way, so this ride waits while others are tried.
        if (textures != nullptr && textures->LoadState == CARLOADSTATE_LOADING) return false;
        if (LoadSkinTextures(skin, true)) return true;
    }
    if (skin->LoadStateVinyls == CARLOADSTATE_QUEUED && LoadSkinVinyl(skin)) return true;
    if (skin->LoadStateTemp == CARLOADSTATE_QUEUED) {
        unsigned int hashes[kMaxFetchedTextures];
        // The temporary layers are chosen only now, when the permanent textures and the vinyls
        // have been dealt with.
        const int n = GetTempCarSkinTextures(hashes, 0, kMaxFetchedTextures, ride);
        skin->NumLoadedSkinLayersTemp =
            AllocateSkinLayers(hashes, n, skin->LoadedSkinLayersTemp, LoadedSkin::kMaxLayers, nullptr);
        if (LoadSkinTextures(skin, false)) return true;
    }
    if (!skin->DoneComposite) {
        TimedStep timing("CompositeSkin - %s", lri);
        CompositeSkin(skin);
    }
    if (!skin->DoneRasterize) {
        TimedStep timing("RasterizeVinyl - %s", lri);
        // Always ends the pass; the lines below are reached on a later pass, when DoneRasterize is
        // set.
        return RasterizeVinyl(skin);
    }
    // Outside the front end the sources of the finished skin are dropped; the front end keeps
    // them.
    if (LoadingMode != MODE_FRONT_END) {
        UnloadSkinTemporaries(skin, false);
        UnloadSkinVinyls(skin);
    }
    lri->LoadState = CARLOADSTATE_LOADED;
    return false;
}
