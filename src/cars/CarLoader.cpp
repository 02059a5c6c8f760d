// The car loader's records: registering cars, sharing packs and skin layers
// by counts, and releasing and evicting them.
#include "cars/CarLoader.h"

#include <cstring>

#include "cars/UsedCarTextureInfo.h"
#include "core/CallLog.h"
#include "core/Korb.hpp"
#include "core/hash/bStringHash.h"
#include "devlink/MoskInterface.h"
#include "devlink/ZYLExtension.h"
#include "main/GameFlowManager.h"

// Keeps the records of loaded cars and counts who uses the packs, skin layers and vinyl layers
// they share. Load makes one ride record per call, and AllocateRideInfo hangs car, wheel and skin
// on it and takes counts on the shared records. Unallocating lowers a count and leaves the record
// in place; a separate unload step releases records whose count is 0. Unused rides can therefore
// stay for a while, and eviction starts at the head of the list, where the oldest are.
// SetLoadingMode has to come before Load, as its flags choose the models and skins.
CarLoader TheCarLoader;

void FormatLoadedRideName(char* out, int size, const char* typeName, int id)
{
    char digits[16];
    // With size 12, id 42 takes 4 characters and leaves 7, so ROADSTER becomes ROADSTE(42).
    const int numDigits = bSNPrintf(digits, sizeof(digits), "(%d)", id);
    // The id always shows whole; the type name gives way.
    int room = size - 1 - numDigits;
    // A negative precision would count as none given, and the name would print in full.
    if (room < 0) room = 0;
    bSNPrintf(out, size, "%.*s%s", room, typeName ? typeName : "", digits);
}

CarLoader::CarLoader() = default;

CarLoader::~CarLoader()
{
    // Records left at exit are freed with their lists; the files they held
    // go with the renderer. The car, wheel and skin records live inside
    // their ride records, so they are only unlinked: deleting them on their
    // own would free addresses inside blocks already freed.
    for (bList* embedded : {static_cast<bList*>(&LoadedCarList), static_cast<bList*>(&LoadedWheelList),
                            static_cast<bList*>(&LoadedSkinList)})
        while (!embedded->IsEmpty()) embedded->RemoveHead();
    LoadedRideInfoList.DeleteAllElements();
    LoadedSolidPackList.DeleteAllElements();
    LoadedTexturePackList.DeleteAllElements();
    LoadedSkinLayerList.DeleteAllElements();
    LoadedVinylLayerList.DeleteAllElements();
}

void CarLoader::SetLoadingMode(eLoadingMode mode, int twoPlayer)
{
    CallLog::Record("CarLoader::SetLoadingMode(%d,%d)", mode, twoPlayer);
    LoadingMode = mode;
    // Read when a ride is allocated; rides already in the lists keep the values they were given.
    InFrontEndFlag = mode == MODE_FRONT_END;
    TwoPlayerFlag = twoPlayer;
}

LoadedRideInfo* CarLoader::FindLoadedRideInfo(int id)
{
    for (LoadedRideInfo* lri = LoadedRideInfoList.GetHead(); lri != LoadedRideInfoList.EndOfList(); lri = lri->GetNext())
        if (lri->ID == id) return lri;
    return nullptr;
}

LoadedSolidPack* CarLoader::FindLoadedSolidPack(const char* name)
{
    // The comparison is case-sensitive, so two spellings of one file make two records.
    for (LoadedSolidPack* p = LoadedSolidPackList.GetHead(); p != LoadedSolidPackList.EndOfList(); p = p->GetNext())
        if (std::strcmp(p->Filename, name) == 0) return p;
    return nullptr;
}

LoadedTexturePack* CarLoader::FindLoadedTexturePack(const char* name)
{
    for (LoadedTexturePack* p = LoadedTexturePackList.GetHead(); p != LoadedTexturePackList.EndOfList(); p = p->GetNext())
        if (std::strcmp(p->Filename, name) == 0) return p;
    return nullptr;
}

LoadedSkinLayer* CarLoader::FindLoadedSkinLayer(unsigned int hash)
{
    for (LoadedSkinLayer* l = LoadedSkinLayerList.GetHead(); l != LoadedSkinLayerList.EndOfList(); l = l->GetNext())
        if (l->NameHash == hash) return l;
    return nullptr;
}

LoadedVinylLayer* CarLoader::FindLoadedVinylLayer(unsigned int hash)
{
    for (LoadedVinylLayer* l = LoadedVinylLayerList.GetHead(); l != LoadedVinylLayerList.EndOfList(); l = l->GetNext())
        if (l->NameHash == hash) return l;
    return nullptr;
}

// --- packs ------------------------------------------------------------------

LoadedSolidPack* CarLoader::AllocateSolidPack(const char* filename)
{
    // Two cars with the same geometry file get one record with a count of 2. The name must fit
    // Filename whole, or the next search would miss the shortened copy.
    LoadedSolidPack* pack = FindLoadedSolidPack(filename);
    if (pack == nullptr) {
        pack = new LoadedSolidPack{};
        bSNPrintf(pack->Filename, sizeof(pack->Filename), "%s", filename);
        pack->LoadState = CARLOADSTATE_QUEUED;
        LoadedSolidPackList.AddTail(pack);
    }
    ++pack->NumInstances;
    return pack;
}

void CarLoader::UnallocateSolidPack(LoadedSolidPack* pack)
{
    bAssertMsg(pack->NumInstances > 0, "loaded_solid_pack->NumInstances > 0");
    // At 0 the record stays in the list, and a later AllocateSolidPack can take it up again.
    if (pack->NumInstances > 0) --pack->NumInstances;
}

void CarLoader::UnloadSolidPack(LoadedSolidPack* pack)
{
    if (pack->NumInstances != 0) return;
    bAssertMsg(pack->LoadState != CARLOADSTATE_LOADING, "loaded_solid_pack->LoadState != CARLOADSTATE_LOADING");
    // A queued pack has nothing to release. A loaded one goes back by its resource if it has one,
    // else by name.
    if (pack->LoadState == CARLOADSTATE_LOADED) {
        if (pack->pResourceFile != nullptr)
            gCarLoaderServices->UnloadResource(pack->pResourceFile);
        else
            gCarLoaderServices->UnloadSolidPack(pack->Filename);
    }
    // The record is gone after this, so the caller must drop its pointer.
    delete pack->Remove();
}

LoadedTexturePack* CarLoader::AllocateTexturePack(const char* filename)
{
    LoadedTexturePack* pack = FindLoadedTexturePack(filename);
    if (pack == nullptr) {
        pack = new LoadedTexturePack{};
        bSNPrintf(pack->Filename, sizeof(pack->Filename), "%s", filename);
        pack->MaxHeaderSize = kTexturePackHeaderLimit;
        // A car without its own textures draws from the shared packs.
        pack->LoadState = gCarLoaderServices->FileSize(filename) < 0 ? CARLOADSTATE_LOADED : CARLOADSTATE_QUEUED;
        LoadedTexturePackList.AddTail(pack);
    }
    ++pack->NumInstances;
    return pack;
}

void CarLoader::UnallocateTexturePack(LoadedTexturePack* pack)
{
    bAssertMsg(pack->NumInstances > 0, "loaded_texture_pack->NumInstances > 0");
    if (pack->NumInstances > 0) --pack->NumInstances;
}

void CarLoader::UnloadTexturePack(LoadedTexturePack* pack)
{
    if (pack->NumInstances != 0) return;
    // A pack marked loaded because its file is missing has no pStreamingPack, so there is nothing
    // to give back.
    if (pack->LoadState == CARLOADSTATE_LOADED && pack->pStreamingPack != nullptr)
        gCarLoaderServices->UnloadTexturePack(pack->Filename);
    delete pack->Remove();
}

// --- skin and vinyl layers ---------------------------------------------------

int CarLoader::AllocateSkinLayers(const unsigned int* hashes, int n, LoadedSkinLayer** out, int outMax,
                                  const char* packName)
{
    int count = 0;
    // A named pack that is not loaded gives no layers at all: count stays 0 and out is filled with
    // null.
    const bool packLoaded = packName == nullptr || gCarLoaderServices->FindTexturePack(packName) != nullptr;
    for (int i = 0; i < n && packLoaded; ++i) {
        const unsigned int hash = hashes[i];
        // 0 marks an empty slot. Repeats are not filtered: A, 0, A gives two entries for one new
        // record with a count of 2, which UnallocateSkinLayers takes back one by one.
        if (hash == 0) continue;
        if (packName != nullptr && !gCarLoaderServices->TextureInPack(hash, packName)) continue;
        bAssertMsg(count < outMax, "num_name_hashes < max_name_hashes");
        if (count >= outMax) break;
        LoadedSkinLayer* layer = FindLoadedSkinLayer(hash);
        if (layer == nullptr) {
            layer = new LoadedSkinLayer{};
            layer->NameHash = hash;
            layer->LoadState = CARLOADSTATE_QUEUED;
            LoadedSkinLayerList.AddTail(layer);
        }
        ++layer->NumInstances;
        out[count++] = layer;
    }
    // Clears the unused tail so that UnallocateSkinLayers can walk the whole array.
    for (int i = count; i < outMax; ++i) out[i] = nullptr;
    return count;
}

void CarLoader::UnallocateSkinLayers(LoadedSkinLayer** layers, int n)
{
    for (int i = 0; i < n; ++i) {
        if (layers[i] == nullptr) continue;
        bAssertMsg(layers[i]->NumInstances > 0, "loaded_skin_layer->NumInstances > 0");
        if (layers[i]->NumInstances > 0) --layers[i]->NumInstances;
        // Makes a second call on the same array find nothing to count down.
        layers[i] = nullptr;
    }
}

int CarLoader::LoadSkinLayers(LoadedSkinLayer** layers, int n, unsigned int* hashes, int max)
{
    int count = 0;
    for (int i = 0; i < n; ++i) {
        LoadedSkinLayer* layer = layers[i];
        // A layer listed twice is already in the loading state at its second turn, so its hash
        // goes out once. Layers left over when either array is full stay queued for a later call.
        if (layer == nullptr || layer->LoadState != CARLOADSTATE_QUEUED) continue;
        bAssertMsg(count < max && NumLoadingSkinLayers < kMaxLoadingSkinLayers, "num_name_hashes < max_name_hashes");
        if (count >= max || NumLoadingSkinLayers >= kMaxLoadingSkinLayers) break;
        layer->LoadState = CARLOADSTATE_LOADING;
        LoadingSkinLayers[NumLoadingSkinLayers++] = layer;
        hashes[count++] = layer->NameHash;
    }
    return count;
}

void CarLoader::LoadedSkinLayers()
{
    // The array holds bare pointers, so each layer needs a user until this runs: UnloadSkinLayers
    // deletes a record with count 0 whatever its load state.
    for (int i = 0; i < NumLoadingSkinLayers; ++i)
        if (LoadingSkinLayers[i]->LoadState == CARLOADSTATE_LOADING) LoadingSkinLayers[i]->LoadState = CARLOADSTATE_LOADED;
    NumLoadingSkinLayers = 0;
}

int CarLoader::UnloadSkinLayers(unsigned int* hashes, int max)
{
    int count = 0;
    for (LoadedSkinLayer* layer = LoadedSkinLayerList.GetHead(); layer != LoadedSkinLayerList.EndOfList();) {
        // Taken first, because the record may be deleted below.
        LoadedSkinLayer* next = layer->GetNext();
        if (layer->NumInstances == 0) {
            // The caller gets the hashes of the layers that were loaded. The array needs room for
            // each of them, as the record is deleted even when its hash did not fit.
            if (layer->LoadState == CARLOADSTATE_LOADED && count < max) hashes[count++] = layer->NameHash;
            delete layer->Remove();
        }
        layer = next;
    }
    return count;
}

int CarLoader::AllocateVinylLayers(const unsigned int* hashes, int n, LoadedVinylLayer** out, int outMax)
{
    int count = 0;
    for (int i = 0; i < n; ++i) {
        const unsigned int hash = hashes[i];
        bool seen = false;
        // Unlike with skin layers, a repeated hash gets one entry and one count, and 0 is an
        // ordinary hash here. 0, A, 0 gives the entries 0 and A, so an index into out is not a
        // layer number of the car.
        for (int j = 0; j < count; ++j) seen |= out[j]->NameHash == hash;
        if (seen) continue;
        bAssertMsg(count < outMax, "num_vinyl_files < max_vinyl_files");
        if (count >= outMax) break;
        LoadedVinylLayer* layer = FindLoadedVinylLayer(hash);
        if (layer == nullptr) {
            layer = new LoadedVinylLayer{};
            layer->NameHash = hash;
            layer->LoadState = CARLOADSTATE_QUEUED;
            LoadedVinylLayerList.AddTail(layer);
        }
        ++layer->NumInstances;
        out[count++] = layer;
    }
    for (int i = count; i < outMax; ++i) out[i] = nullptr;
    return count;
}

void CarLoader::UnallocateVinylLayers(LoadedVinylLayer** layers, int n)
{
    for (int i = 0; i < n; ++i) {
        if (layers[i] == nullptr) continue;
        bAssertMsg(layers[i]->NumInstances > 0, "loaded_vinyl_layer->NumInstances > 0");
        if (layers[i]->NumInstances > 0) --layers[i]->NumInstances;
        layers[i] = nullptr;
    }
}

void CarLoader::UnloadVinylLayers()
{
    for (LoadedVinylLayer* layer = LoadedVinylLayerList.GetHead(); layer != LoadedVinylLayerList.EndOfList();) {
        LoadedVinylLayer* next = layer->GetNext();
        if (layer->NumInstances == 0) {
            if (layer->VinylFile != nullptr) gCarLoaderServices->UnloadResource(layer->VinylFile);
            delete layer->Remove();
        }
        layer = next;
    }
}

// --- registering and releasing cars -------------------------------------------

void CarLoader::InitLoadedWheel(LoadedWheel* wheel, RideInfo* ride, bool frontEnd)
{
    wheel->mMinLodLevel = frontEnd ? ride->mMinFELodLevel : ride->mMinLodLevel;
    wheel->mMaxLodLevel = frontEnd ? ride->mMaxFELodLevel : ride->mMaxLodLevel;
    DBCarPart* part = ride->GetPart(CARSLOTID_FRONT_WHEEL);
    wheel->pCarPart = part;
    // A car whose own geometry carries its wheels needs no shared wheel.
    if (part == nullptr || part->GetCarTypeNameHash() != bStringHash("WHEELS")) {
        // IsLoaded asks for the wheel's state, so it must read as loaded although nothing will be
        // fetched for it.
        wheel->LoadState = wheel->LoadStateSkinPerm = wheel->LoadStateSkinTemp = CARLOADSTATE_LOADED;
        return;
    }
    wheel->PartNameHash = part->GetPartNameHash();
    // The front end fills 12 morph entries per level of detail, the other modes the first alone.
    // The test on lod below skips levels outside the table.
    const int morphs = frontEnd ? 12 : 1;
    for (int lod = wheel->mMinLodLevel; lod <= wheel->mMaxLodLevel; ++lod)
        for (int morph = 0; morph < morphs; ++morph)
            if (lod >= 0 && lod < CARPART_LOD_NUM) wheel->ModelNameHashes[0][lod][morph] = part->GetModelNameHash(0, lod, morph);
    if (part->GetAttribute(kCarPartTextureNameKey, nullptr) != nullptr) {
        wheel->TextureBaseNameHash = part->GetAppliedAttributeUParam(kCarPartTextureNameKey, 0);
        // Continues the base name's hash with the suffix. The other slots stay 0 and are skipped
        // by AllocateSkinLayers.
        wheel->SkinNameHashesPerm[0] = bStringHash("_WHEEL", wheel->TextureBaseNameHash);
    }
}

LoadedRideInfo* CarLoader::AllocateRideInfo(RideInfo* ride, int isPlayer)
{
    LoadedRideInfo* lri = new LoadedRideInfo{};
    lri->ID = mNextID++;
    lri->LoadState = CARLOADSTATE_QUEUED;
    lri->IsPlayerCar = isPlayer;
    lri->TheRideInfo = *ride;
    lri->pCarTypeInfo = GetCarTypeInfo(ride->Type);
    lri->FECar = TheGameFlowManager.GetState() == GAMEFLOW_STATE_IN_FRONTEND;
    // One byte longer than the field and zeroed, so a name that fills the field still ends in a
    // null.
    char name[sizeof(CarTypeInfo::CarTypeName) + 1] = {};
    if (lri->pCarTypeInfo != nullptr) std::memcpy(name, lri->pCarTypeInfo->CarTypeName, sizeof(lri->pCarTypeInfo->CarTypeName));
    FormatLoadedRideName(lri->Name, sizeof(lri->Name), name, lri->ID);
    lri->pLoadedCar = &lri->TheLoadedCar;
    lri->pLoadedWheel = &lri->TheLoadedWheel;
    lri->pLoadedSkin = &lri->TheLoadedSkin;
    // The car and skin records point to this copy inside their own ride record, not to the
    // caller's ride.
    RideInfo* own = &lri->TheRideInfo;

    LoadedCar* car = lri->pLoadedCar;
    car->Type = ride->Type;
    car->pRideInfo = own;
    car->InFrontEnd = InFrontEndFlag;
    car->IsTwoPlayer = TwoPlayerFlag;
    LoadedCarList.AddTail(car);

    // Must run before the skin layers are allocated below, since it fills SkinNameHashesPerm.
    InitLoadedWheel(lri->pLoadedWheel, own, InFrontEndFlag != 0);
    LoadedWheelList.AddTail(lri->pLoadedWheel);

    LoadedRideInfoList.AddTail(lri);
    // NumLoadedRideInfos counts records and NumAllocatedRideInfos those in use; the difference is
    // the number of rides that could be evicted.
    ++NumLoadedRideInfos;

    const CarTypeInfo* type = lri->pCarTypeInfo;
    if (type != nullptr) {
        char geometry[sizeof(type->GeometryFilename) + 1] = {};
        std::memcpy(geometry, InFrontEndFlag ? type->GeometryFeFilename : type->GeometryFilename, sizeof(type->GeometryFilename));
        car->pLoadedSolidPack = AllocateSolidPack(geometry);
    }

    LoadedWheel* wheel = lri->pLoadedWheel;
    AllocateSkinLayers(wheel->SkinNameHashesPerm, LoadedWheel::kMaxSkins, wheel->LoadedSkinLayersPerm,
                       LoadedWheel::kMaxSkins, nullptr);

    LoadedSkin* skin = lri->pLoadedSkin;
    skin->pRideInfo = own;
    skin->IsPlayerSkin = isPlayer;
    skin->InFrontEnd = InFrontEndFlag;
    if (type != nullptr) {
        char packName[64];
        bSNPrintf(packName, sizeof(packName), "CARS\\%s\\TEXTURES.BIN", name);
        skin->pLoadedTexturesPack = AllocateTexturePack(packName);
    }
    // One buffer shared by all calls: its hashes are used at once and overwritten by the next
    // ride.
    static UsedCarTextureInfo used;
    GetUsedCarTextureInfo(&used, own, InFrontEndFlag, 1);
    skin->NumLoadedSkinLayersPerm = AllocateSkinLayers(used.TexturesToLoadPerm, used.NumTexturesToLoadPerm,
                                                       skin->LoadedSkinLayersPerm, LoadedSkin::kMaxLayers, nullptr);
    unsigned int vinyls[kMaxVinylLayers];
    int numVinyls = 0;
    for (int layer = 0; layer < own->mNumVinylLayers && layer < kMaxVinylLayers; ++layer) {
        const DBCarPart* vinyl = own->GetVinylPart(static_cast<unsigned char>(layer));
        vinyls[numVinyls++] = vinyl ? vinyl->GetPartNameHash() : 0;
    }
    skin->NumLoadedVinylLayers = AllocateVinylLayers(vinyls, numVinyls, skin->LoadedVinylLayers, LoadedSkin::kMaxVinyls);
    LoadedSkinList.AddTail(skin);

    if (lri->NumInstances++ == 0) ++NumAllocatedRideInfos;
    return lri;
}

void CarLoader::UnallocateRideInfo(LoadedRideInfo* lri)
{
    bAssertMsg(lri->NumInstances > 0, "loaded_ride_info->NumInstances > 0");
    if (lri->NumInstances <= 0) return;
    if (--lri->NumInstances == 0) --NumAllocatedRideInfos;
}

int CarLoader::Load(RideInfo* ride)
{
    bAssertMsg(ride->Type < NUM_CARTYPES, "ride_info->Type < NUM_CARTYPES");
    const int isPlayer = ride->mMyCarRenderUsage == CarRenderUsage_Player;
    // Each call makes a new ride record, even for a car type already loaded; sharing happens in
    // the packs and layers.
    LoadedRideInfo* lri = AllocateRideInfo(ride, isPlayer);
    if (Mosk::MoskInterface::IsConnected())
        Mosk::ZYLExtension::OnCarLoad(InFrontEndFlag != 0, GetCarTypeName(ride->Type), isPlayer != 0);
    lri->IsPlayerCar = isPlayer;
    // Keeps the newest ride at the tail, the last place eviction looks.
    LoadedRideInfoList.AddTail(lri->Remove());
    return lri->ID;
}

void CarLoader::Unload(int id)
{
    LoadedRideInfo* lri = FindLoadedRideInfo(id);
    if (lri == nullptr || lri->NumInstances == 0) return;
    UnallocateRideInfo(lri);
    // A ride still waiting is dropped at once. One that has got further stays with a count of 0
    // until a later unload pass.
    if (lri->NumInstances == 0 && lri->LoadState == CARLOADSTATE_QUEUED) UnloadRideInfo(lri, false);
}

bool CarLoader::IsLoaded(int id)
{
    const LoadedRideInfo* lri = FindLoadedRideInfo(id);
    if (lri == nullptr || lri->NumInstances == 0) return false;
    const LoadedCar* car = lri->pLoadedCar;
    const LoadedSkin* skin = lri->pLoadedSkin;
    // The car's temporary state may be loaded or unloaded; the skin's must be loaded.
    const bool carLoaded = car->LoadStatePerm == CARLOADSTATE_LOADED &&
                           (car->LoadStateTemp == CARLOADSTATE_LOADED || car->LoadStateTemp == CARLOADSTATE_UNLOADED);
    const bool skinLoaded = skin->LoadStatePerm == CARLOADSTATE_LOADED && skin->LoadStateTemp == CARLOADSTATE_LOADED &&
                            skin->LoadStateVinyls == CARLOADSTATE_LOADED && skin->DoneRasterize && skin->DoneComposite;
    return carLoaded && lri->pLoadedWheel->LoadState == CARLOADSTATE_LOADED && skinLoaded;
}

bool CarLoader::UnloadRideInfo(LoadedRideInfo* lri, bool onlyUnfinished)
{
    if (lri->NumInstances != 0) return false;
    LoadedSkin* skin = lri->pLoadedSkin;
    // Happens before the early return, so a finished ride that is kept still gives up its skin
    // temporaries.
    if (skin->LoadStateTemp == CARLOADSTATE_LOADED) UnloadSkinTemporaries(skin, false);
    if (onlyUnfinished && lri->LoadState == CARLOADSTATE_LOADED) return false;
    UnloadSkin(skin);
    UnloadWheel(lri->pLoadedWheel);
    UnloadCar(lri, false);
    UnloadCar(lri, true);
    // The three records are members of lri and must leave their lists before its memory goes, or
    // the lists would point into freed memory.
    skin->Remove();
    lri->pLoadedWheel->Remove();
    lri->pLoadedCar->Remove();
    delete lri->Remove();
    --NumLoadedRideInfos;
    return true;
}

bool CarLoader::RemoveSomethingFromCarMemoryPool(bool, bool)
{
    // Walks from the oldest ride. Rides in use refuse, and it stops after one success because that
    // ride's link to the next is gone with it.
    for (LoadedRideInfo* lri = LoadedRideInfoList.GetHead(); lri != LoadedRideInfoList.EndOfList(); lri = lri->GetNext())
        if (UnloadRideInfo(lri, false)) return true;
    return false;
}

void CarLoader::UnloadUnallocatedRideInfos(int keep)
{
    bAssertMsg(!LoadingInProgress, "!LoadingInProgress");
    // With 5 rides, 2 in use and keep 2, the unused count goes 3, 2, 1 and stops, which leaves
    // keep - 1. The second test ends the loop at 0 when keep is 0.
    while (NumLoadedRideInfos - NumAllocatedRideInfos >= keep && NumLoadedRideInfos - NumAllocatedRideInfos > 0)
        if (!RemoveSomethingFromCarMemoryPool(false, false)) break;
}

void CarLoader::UnloadOverflowedResources()
{
    bAssertMsg(!LoadingInProgress, "!LoadingInProgress");
    for (LoadedRideInfo* lri = LoadedRideInfoList.GetHead(); lri != LoadedRideInfoList.EndOfList();) {
        LoadedRideInfo* next = lri->GetNext();
        UnloadRideInfo(lri, true);
        lri = next;
    }
}

void CarLoader::UnloadEverything()
{
    CallLog::Record("CarLoader::UnloadEverything");
    // Takes away every user first, so ids still held outside read as not loaded from here on.
    for (LoadedRideInfo* lri = LoadedRideInfoList.GetHead(); lri != LoadedRideInfoList.EndOfList(); lri = lri->GetNext())
        while (lri->NumInstances > 0) UnallocateRideInfo(lri);
    // The two unload steps below assert that no load is running.
    if (LoadingInProgress != 0) gCarLoaderServices->WaitForResources();
    UnloadOverflowedResources();
    // In a grand prix the finished rides stay in memory without users.
    if (!TheGameFlowManager.m_bInGrandPrix) UnloadUnallocatedRideInfos(0);
}
