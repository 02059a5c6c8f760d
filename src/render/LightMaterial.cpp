// Light materials and cinematic lighting tunables.
#include "render/LightMaterial.h"

eLightMaterialData* elGetLightMaterial(unsigned int, int) { return nullptr; }

ShaperLight ShaperLightsCharacter1[4] = {};
ShaperLight ShaperLightsCharacter2[4] = {};
ShaperLight ShaperLightsCarsInGame1[4] = {};

int DisablePrecullerCounter = 0;
const char* NisNamesToDisablePreculler = "";

float gNIS_AeroDynamics = 0.0f;
bool gTWEAKER_NISLightEnabled = false;
float gTWEAKER_NISLightIntensity = 0.0f;
float gTWEAKER_NISLightPosX = 0.0f, gTWEAKER_NISLightPosY = 0.0f, gTWEAKER_NISLightPosZ = 0.0f;
