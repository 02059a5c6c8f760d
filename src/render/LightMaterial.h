// Light materials: named response coefficients (diffuse, specular,
// environment map) that shade car paint and other surfaces. They live inside
// their loaded chunks; the console side turns each into shading constants
// through its platform record (LightMaterialPlat.h).
#pragma once

#include "core/CoreTypes.h"
#include "core/list/bList.hpp"

struct bChunk;

struct eLightMaterialData {
    float DiffusePower, DiffuseClamp, DiffuseFlakes, DiffuseVinylScale;
    float DiffuseMinScale, DiffuseMinR, DiffuseMinG, DiffuseMinB;
    float DiffuseMaxScale, DiffuseMaxR, DiffuseMaxG, DiffuseMaxB;
    float DiffuseMinA, DiffuseMaxA;
    float SpecularPower, SpecularFlakes, SpecularVinylScale;
    float SpecularMinScale, SpecularMinR, SpecularMinG, SpecularMinB;
    float SpecularMaxScale, SpecularMaxR, SpecularMaxG, SpecularMaxB;
    float EnvmapPower, EnvmapClamp, EnvmapVinylScale;
    float EnvmapMinScale, EnvmapMinR, EnvmapMinG, EnvmapMinB;
    float EnvmapMaxScale, EnvmapMaxR, EnvmapMaxG, EnvmapMaxB;
    float VinylLuminanceMinScale, VinylLuminanceMaxScale;
};
static_assert(sizeof(eLightMaterialData) == 38 * 4);

struct eLightMaterialPlatInfo;

class eLightMaterialPlatInterface {
public:
    // Makes the platform record; UpdatePlatInfo fills it before use.
    void CreatePlatInfo();
    // Rebuilds the platform record from the material's data.
    void UpdatePlatInfo();
    void DeletePlatInfo();

    eLightMaterialPlatInfo* PlatInfo = nullptr;
};

// The chunk record (236 bytes): platform pointer, list links, NameHash,
// Version, Name, feData.
class eLightMaterial : public eLightMaterialPlatInterface, public bTNode<eLightMaterial> {
public:
    enum { kVersion = 3 };
    eLightMaterial();
    ~eLightMaterial();
    eLightMaterial(const eLightMaterial&) = delete;
    eLightMaterial& operator=(const eLightMaterial&) = delete;

    // Rebuilds the platform record.
    void BuildData() { UpdatePlatInfo(); }

    u32 NameHash;
    u32 Version;
    char Name[64];
    eLightMaterialData feData;
};
static_assert(sizeof(void*) != 4 || sizeof(eLightMaterial) == 236);

constexpr unsigned int kLightMaterialChunk = 0x00135200u;
constexpr unsigned int kDefaultLightMaterialHash = 0x2C420D64u;  // "DEFAULT"

// Not owning: the materials live in their chunks.
extern bList LightMaterialList;
extern eLightMaterial DefaultLightMaterialData;
extern eLightMaterial* DefaultLightMaterial;
extern float SpecScale;

// The first listed material of that name hash; when none, the default
// material if useDefault is non-zero, else null.
eLightMaterial* elGetLightMaterial(u32 nameHash, int useDefault);
eLightMaterial* elGetDefaultLightMaterial();
float flerp(float a, float b, float t);
// Blends a to b at t (clamped to 0..1); each colour triple is blended with
// its scale multiplied in, and dest's scales become 1.
void elInterpolateLightMaterial(eLightMaterial* dest, eLightMaterial* a, eLightMaterial* b, float t);
void elInit();
void elInitPlat();
// Rebuilds every listed material's platform record at specular scale 1.
void eRebuildLightMaterials(bool force);
float GetSpecularScale();

// The chunk loaders of light materials and light packs.
int LoaderLights(bChunk* chunk);
int UnloaderLights(bChunk* chunk);
