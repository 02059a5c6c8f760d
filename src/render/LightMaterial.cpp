// Light materials and cinematic lighting tunables.
#include "render/LightMaterial.h"

namespace {
constexpr int kMaxMaterials = 8;
unsigned int sKeys[kMaxMaterials] = {};
eLightMaterialData* sMaterials[kMaxMaterials] = {};
}  // namespace

eLightMaterialData* elGetLightMaterial(unsigned int key, int)
{
    for (int i = 0; i < kMaxMaterials; ++i)
        if (sMaterials[i] != nullptr && sKeys[i] == key) return sMaterials[i];
    return nullptr;
}

void elSetLightMaterial(unsigned int key, eLightMaterialData* material)
{
    int slot = -1;
    for (int i = 0; i < kMaxMaterials; ++i) {
        if (sMaterials[i] != nullptr && sKeys[i] == key) slot = i;
        if (slot < 0 && sMaterials[i] == nullptr) slot = i;
    }
    if (slot < 0) return;
    sKeys[slot] = key;
    sMaterials[slot] = material;
}

ShaperLight ShaperLightsCharacter1[4] = {};
ShaperLight ShaperLightsCharacter2[4] = {};
ShaperLight ShaperLightsCarsInGame1[4] = {};

InGameCarShaperRigID ShaperLightCarInGameID = InGameCarShaperRigID1;
void SetShaperLightCarsInGame(InGameCarShaperRigID rig) { ShaperLightCarInGameID = rig; }

int DisablePrecullerCounter = 0;
const char* NisNamesToDisablePreculler = "";

float gNIS_AeroDynamics = 1.0f;
bool gTWEAKER_NISLightEnabled = false;
float gTWEAKER_NISLightIntensity = 0.0f;
float gTWEAKER_NISLightPosX = 0.0f, gTWEAKER_NISLightPosY = 0.0f, gTWEAKER_NISLightPosZ = 0.0f;
bool gResetLightingCache = false;
