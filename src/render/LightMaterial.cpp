// Light materials: the list, look-ups, blending and their chunk.
#include "render/LightMaterial.h"

#include <cstring>

#include "core/CallLog.h"
#include "core/DataError.h"
#include "core/Korb.hpp"
#include "core/chunk/bChunkLoader.h"
#include "render/LightPack.h"
#include "world/TrackChunkByteOrder.h"

// Keeps the loaded light materials on one list, where they are looked up by name hash, and blends
// two of them into a third. Materials are used in place in their chunk's memory: loading swaps the
// bytes, builds the platform data and links the record, and unloading reverses the last two.
// DefaultLightMaterial points at a built-in record until a chunk brings a material with the
// default hash. The chunk functions at the end also pass light packs on to their own loader.
bList LightMaterialList;
eLightMaterial DefaultLightMaterialData;
eLightMaterial* DefaultLightMaterial = &DefaultLightMaterialData;
float SpecScale = 1.0f;

bChunkLoader bChunkLoaderLightMaterials(kLightMaterialChunk, LoaderLights, UnloaderLights);
bChunkLoader bChunkLoaderLightPacks(kLightPackChunk, LoaderLights, UnloaderLights);

namespace {
eLightMaterial* FirstMaterial() { return bTList<eLightMaterial>::ToElement(LightMaterialList.GetHead()); }
eLightMaterial* EndOfMaterials() { return bTList<eLightMaterial>::ToElement(LightMaterialList.EndOfList()); }
}  // namespace

eLightMaterial::eLightMaterial() : NameHash(0), Version(kVersion), Name{}, feData{} {}

eLightMaterial::~eLightMaterial() { DeletePlatInfo(); }

eLightMaterial* elGetLightMaterial(u32 nameHash, int useDefault)
{
    // With duplicate hashes the material loaded first wins, as new ones join at the tail.
    for (eLightMaterial* m = FirstMaterial(); m != EndOfMaterials(); m = m->GetNext())
        if (m->NameHash == nameHash) return m;
    return useDefault != 0 ? DefaultLightMaterial : nullptr;
}

eLightMaterial* elGetDefaultLightMaterial() { return DefaultLightMaterial; }

// t is not limited here: flerp(2, 6, 0.25) is 3, and a t above 1 runs past b.
float flerp(float a, float b, float t) { return a + t * (b - a); }

namespace {

// Multiplies each source by its own scale before blending: 0.5 at scale 2 and 0.2 at scale 1 meet
// at 0.6 for t = 0.5. Each pointer must lead to three floats in a row.
void LerpTriple(float* dest, float sa, const float* a, float sb, const float* b, float t)
{
    for (int i = 0; i < 3; ++i) dest[i] = flerp(sa * a[i], sb * b[i], t);
}

}  // namespace

// Writes only dest's feData; its name, hash and platform data stay as they were.
void elInterpolateLightMaterial(eLightMaterial* dest, eLightMaterial* source_a, eLightMaterial* source_b, float t)
{
    bAssert(dest && source_a && source_b);
    t = t < 0.0f ? 0.0f : t > 1.0f ? 1.0f : t;
    const eLightMaterialData& a = source_a->feData;
    const eLightMaterialData& b = source_b->feData;
    eLightMaterialData& d = dest->feData;
    d.DiffusePower = flerp(a.DiffusePower, b.DiffusePower, t);
    d.DiffuseClamp = flerp(a.DiffuseClamp, b.DiffuseClamp, t);
    d.DiffuseFlakes = flerp(a.DiffuseFlakes, b.DiffuseFlakes, t);
    d.DiffuseVinylScale = flerp(a.DiffuseVinylScale, b.DiffuseVinylScale, t);
    d.DiffuseMinA = flerp(a.DiffuseMinA, b.DiffuseMinA, t);
    d.DiffuseMaxA = flerp(a.DiffuseMaxA, b.DiffuseMaxA, t);
    d.SpecularPower = flerp(a.SpecularPower, b.SpecularPower, t);
    d.SpecularFlakes = flerp(a.SpecularFlakes, b.SpecularFlakes, t);
    d.SpecularVinylScale = flerp(a.SpecularVinylScale, b.SpecularVinylScale, t);
    d.EnvmapPower = flerp(a.EnvmapPower, b.EnvmapPower, t);
    d.EnvmapClamp = flerp(a.EnvmapClamp, b.EnvmapClamp, t);
    d.EnvmapVinylScale = flerp(a.EnvmapVinylScale, b.EnvmapVinylScale, t);
    d.VinylLuminanceMinScale = flerp(a.VinylLuminanceMinScale, b.VinylLuminanceMinScale, t);
    d.VinylLuminanceMaxScale = flerp(a.VinylLuminanceMaxScale, b.VinylLuminanceMaxScale, t);
    LerpTriple(&d.DiffuseMinR, a.DiffuseMinScale, &a.DiffuseMinR, b.DiffuseMinScale, &b.DiffuseMinR, t);
    LerpTriple(&d.DiffuseMaxR, a.DiffuseMaxScale, &a.DiffuseMaxR, b.DiffuseMaxScale, &b.DiffuseMaxR, t);
    LerpTriple(&d.SpecularMinR, a.SpecularMinScale, &a.SpecularMinR, b.SpecularMinScale, &b.SpecularMinR, t);
    LerpTriple(&d.SpecularMaxR, a.SpecularMaxScale, &a.SpecularMaxR, b.SpecularMaxScale, &b.SpecularMaxR, t);
    LerpTriple(&d.EnvmapMinR, a.EnvmapMinScale, &a.EnvmapMinR, b.EnvmapMinScale, &b.EnvmapMinR, t);
    LerpTriple(&d.EnvmapMaxR, a.EnvmapMaxScale, &a.EnvmapMaxR, b.EnvmapMaxScale, &b.EnvmapMaxR, t);
    // The scales are already multiplied into the triples, so they become 1 to avoid applying
    // twice. They are set last so that dest may also be one of the sources, whose scales are read
    // above.
    d.DiffuseMinScale = d.DiffuseMaxScale = d.SpecularMinScale = d.SpecularMaxScale = 1.0f;
    d.EnvmapMinScale = d.EnvmapMaxScale = 1.0f;
}

// Belongs before any material is loaded: the default pointer could by then lead to a listed
// record, and clearing that would wipe its list links.
void elInit()
{
    // The whole record, as the start-up finds it.
    std::memset(static_cast<void*>(DefaultLightMaterial), 0, sizeof(eLightMaterial));
    elInitPlat();
}

void eRebuildLightMaterials(bool force)
{
    CallLog::Record("eRebuildLightMaterials(%d)", force);
    SpecScale = 1.0f;
    // Reaches listed materials only; the built-in default record is not on the list.
    for (eLightMaterial* m = FirstMaterial(); m != EndOfMaterials(); m = m->GetNext())
        m->UpdatePlatInfo();
}

float GetSpecularScale() { return SpecScale; }

namespace {

// A light-material chunk holds exactly one material, on a 4-byte boundary.
bool MaterialFits(bChunk* chunk)
{
    return chunk->GetSize() == static_cast<int>(sizeof(eLightMaterial)) && TrackChunkAligned4(chunk->GetData());
}

eLightMaterial* MaterialOf(bChunk* chunk) { return reinterpret_cast<eLightMaterial*>(chunk->GetData()); }

// Compares addresses, not hashes, so it tells whether this very chunk's record was linked.
bool Listed(const eLightMaterial* material)
{
    for (eLightMaterial* m = FirstMaterial(); m != EndOfMaterials(); m = m->GetNext())
        if (m == material) return true;
    return false;
}

int LoadMaterial(bChunk* chunk)
{
    if (!MaterialFits(chunk))
        bDataErrorInChunk(nullptr, kLightMaterialChunk, "a light material takes %d bytes on a 4-byte boundary, not %d",
                          static_cast<int>(sizeof(eLightMaterial)), chunk->GetSize());
    eLightMaterial* material = MaterialOf(chunk);
    // A listed record is already in native order; going on would swap it back and link it twice.
    if (Listed(material)) return 1;
    TrackChunkSwap32(&material->NameHash);
    TrackChunkSwap32(&material->Version);
    // The data is swapped as a run of 32-bit words, so eLightMaterialData must begin with
    // DiffusePower and hold nothing but 4-byte fields.
    float* words = &material->feData.DiffusePower;
    for (size_t i = 0; i < sizeof(eLightMaterialData) / 4; ++i) TrackChunkSwap32(&words[i]);
    // A record of another version stays off the list, and UnloadMaterial then leaves it alone.
    if (material->Version != eLightMaterial::kVersion) return 1;
    material->PlatInfo = nullptr;  // the file's word is no pointer of ours
    material->CreatePlatInfo();
    material->BuildData();
    LightMaterialList.AddTail(material);
    // A later material with the default hash takes over from an earlier one.
    if (material->NameHash == kDefaultLightMaterialHash) DefaultLightMaterial = material;
    return 1;
}

int UnloadMaterial(bChunk* chunk)
{
    // Only a material the loader listed is unlinked and its record freed.
    if (!MaterialFits(chunk)) return 1;
    eLightMaterial* material = MaterialOf(chunk);
    if (material->Version != eLightMaterial::kVersion || !Listed(material)) return 1;
    material->Remove();
    material->DeletePlatInfo();
    // Falls back to the built-in record, so the default never points into a chunk that has been
    // unloaded.
    if (material == DefaultLightMaterial) DefaultLightMaterial = &DefaultLightMaterialData;
    return 1;
}

}  // namespace

int LoaderLights(bChunk* chunk)
{
    // The result 0 is left for chunk types that neither branch handles.
    if (chunk->GetID() == kLightMaterialChunk) return LoadMaterial(chunk);
    if (chunk->GetID() == kLightPackChunk) return LoadLightPack(chunk);
    return 0;
}

int UnloaderLights(bChunk* chunk)
{
    if (chunk->GetID() == kLightMaterialChunk) return UnloadMaterial(chunk);
    if (chunk->GetID() == kLightPackChunk) return UnloadLightPack(chunk);
    return 0;
}
