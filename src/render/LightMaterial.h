// Light materials and the cinematic lighting tunables the renderer reads.
// Interim: no light-material packs are loaded; look-ups find only the
// materials set by elSetLightMaterial.
#pragma once

struct eLightMaterialData {
    float EnvmapMinScale, EnvmapMinR, EnvmapMinG, EnvmapMinB;
    float EnvmapMaxScale, EnvmapMaxR, EnvmapMaxG, EnvmapMaxB;
};

// The light material of a name key, or null.
eLightMaterialData* elGetLightMaterial(unsigned int key, int);
// Interim: makes a material known under a key until light-material packs load
// (null forgets it).
void elSetLightMaterial(unsigned int key, eLightMaterialData* material);

struct ShaperLight {
    int On;
    float Theta, Phi;
    float Red, Green, Blue;
    float Intensity;
};
extern ShaperLight ShaperLightsCharacter1[4];
extern ShaperLight ShaperLightsCharacter2[4];
extern ShaperLight ShaperLightsCarsInGame1[4];

// Which of the in-game car rigs lights the cars.
enum InGameCarShaperRigID {
    InGameCarShaperRigID1 = 0,
    InGameCarShaperRigID2 = 1,
    InGameCarShaperRigID3 = 2,
    InGameCarShaperRigIDNum = 3,
};
extern InGameCarShaperRigID ShaperLightCarInGameID;
void SetShaperLightCarsInGame(InGameCarShaperRigID rig);

// While above 0 the pre-culler is off; a cinematic of this name raises it.
extern int DisablePrecullerCounter;
extern const char* NisNamesToDisablePreculler;

extern float gNIS_AeroDynamics;
extern bool gTWEAKER_NISLightEnabled;
extern float gTWEAKER_NISLightIntensity;
extern float gTWEAKER_NISLightPosX, gTWEAKER_NISLightPosY, gTWEAKER_NISLightPosZ;

// Raised when the driving camera changes, so the lighting cache is rebuilt.
extern bool gResetLightingCache;
