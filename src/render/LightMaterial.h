// Light materials and the cinematic lighting tunables the renderer reads.
// Interim: no light materials are loaded, so look-ups give null.
#pragma once

struct eLightMaterialData {
    float EnvmapMinScale, EnvmapMinR, EnvmapMinG, EnvmapMinB;
    float EnvmapMaxScale, EnvmapMaxR, EnvmapMaxG, EnvmapMaxB;
};

// The light material of a name key, or null.
eLightMaterialData* elGetLightMaterial(unsigned int key, int);

struct ShaperLight {
    int On;
    float Theta, Phi;
    float Red, Green, Blue;
    float Intensity;
};
extern ShaperLight ShaperLightsCharacter1[4];
extern ShaperLight ShaperLightsCharacter2[4];
extern ShaperLight ShaperLightsCarsInGame1[4];

// While above 0 the pre-culler is off; a cinematic of this name raises it.
extern int DisablePrecullerCounter;
extern const char* NisNamesToDisablePreculler;

extern float gNIS_AeroDynamics;
extern bool gTWEAKER_NISLightEnabled;
extern float gTWEAKER_NISLightIntensity;
extern float gTWEAKER_NISLightPosX, gTWEAKER_NISLightPosY, gTWEAKER_NISLightPosZ;
