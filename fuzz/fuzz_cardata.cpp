// Fuzz target: car data chunks (type table, slot types, part packs, presets,
// vinyls, the car alignment database) loaded, every part's names and model
// hashes read, a car described from stock parts and from each preset, the
// vinyls' segments read, then everything unloaded.
#include "FuzzSupport.h"
#include "cars/CarChunkLoaders.h"
#include "cars/RideInfo.h"
#include "cars/VehicleCustomizations.h"
#include "cars/Vinyl.h"
#include "core/chunk/bChunk.h"
#include "core/chunk/bChunkLoader.h"

namespace {

unsigned int sSum = 0;

bool LoadCarChunk(bChunk* c)
{
    if (bChunkLoader* own = bChunkLoader::FindLoader(c->GetID())) return own->LoaderFunction(c) != 0;
    return LoaderCarInfo(c) || LoaderFEPresetCars(c) || LoaderFEPresetSkins(c);
}

void UnloadCarChunk(bChunk* c)
{
    if (bChunkLoader* own = bChunkLoader::FindLoader(c->GetID())) own->UnloaderFunction(c);
    UnloaderCarInfo(c);
    UnloaderFEPresetCars(c);
    UnloaderFEPresetSkins(c);
}

void ExploreParts()
{
    for (int i = 0; i < CarPartDB.NumParts && i < 512; ++i) {
        DBCarPart* part = CarPartDB.GetCarPartByIndex("fuzz", i);
        if (const char* name = part->GetName()) sSum += static_cast<unsigned char>(name[0]);
        sSum += part->GetPartID() + part->GetPartNameHash() + static_cast<unsigned int>(CarPartDB.GetPartIndex(part));
        // Only a part with models may be asked for their names.
        if (part->GetAttribute(bStringHash("LOD_CHARACTERS_OFFSET"), nullptr) == nullptr &&
            part->GetAttribute(bStringHash("MODEL_TABLE_OFFSET"), nullptr) == nullptr)
            continue;
        for (int lod = 0; lod < 5; ++lod)
            for (int morph = 0; morph < 3; ++morph) sSum += part->GetModelNameHash(0, lod, morph);
    }
}

void ExploreRides()
{
    if (CarTypeInfoArray == nullptr) return;
    RideInfo ride(CarType(0), 0, 0, 0);
    ride.SetStockParts();
    sSum += ride.GetSkinNameHash() + ride.GetVinylAllLayersChecksum();
    for (PresetCar* p = PresetCarList.GetHead(); p != PresetCarList.EndOfList(); p = p->GetNext()) {
        RideInfo preset;
        preset.FillWithPreset(p);
        VehicleCustomizations saved;
        saved.ReadFrom(&preset);
        if (preset.Type != CARTYPE_NONE) saved.WriteTo(&preset);
        sSum += preset.GetVinylAllLayersChecksum() + saved.NumVinylLayers;
    }
}

void ExploreVinyls()
{
    for (Vinyl* v = gVinylManager.m_LoadedVinyls.GetHead(); v != gVinylManager.m_LoadedVinyls.EndOfList(); v = v->GetNext())
        for (unsigned int s = 0; s < v->m_NumPathSets; ++s)
            for (int p = 0; p < v->m_PathSets[s]->m_NumPaths; ++p)
                for (int g = 0; g < v->m_PathSets[s]->GetNumSegments(p); ++g) {
                    PathSet::Segment seg;
                    v->m_PathSets[s]->GetSegment(p, g, seg);
                    sSum += static_cast<unsigned int>(seg.p[3].x * 100.0f);
                }
}

}  // namespace

// Input: a chunk stream; its top-level chunks go to the car loaders in order.
static void Run(const uint8_t* data, size_t size)
{
    FuzzBuffer block(data, size, 16);
    // Everything points into the block, which goes at the end; a chunk
    // refused half-way is unloaded too, as its loader left nothing behind.
    FuzzLoadTopChunks(
        block.Data(), size, [](bChunk* chunk) { LoadCarChunk(chunk); },
        [] {
            ExploreParts();
            ExploreRides();
            ExploreVinyls();
        },
        [](bChunk* chunk) { UnloadCarChunk(chunk); });
    CarTypeInfoArray = nullptr;
    DefaultSlotTypeNameTable = nullptr;
    SlotTypeOverrideTable = nullptr;
    NumSlotTypeOverrides = 0;
    pCarAlignmentDB = nullptr;
    CarPartDB.CarPartPackList.InitList();
    CarPartDB.NumPacks = CarPartDB.NumParts = CarPartDB.NumBytes = 0;
    PresetCarList.InitList();
    PresetSkinList.InitList();
    gVinylManager.m_LoadedVinyls.InitList();
    MasterCarPartPack = nullptr;
    CarPartStringTable = nullptr;
    CarPartTypeNameHashTable = nullptr;
    CarPartPartsTable = nullptr;
    CarPartModelsTable = nullptr;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    FuzzInit();
    return FuzzRun(Run, data, size);
}
