// Tunables a cinematic sets and the renderer, world and cameras read.
#pragma once

// While above 0 the pre-culler is off; a cinematic of this name raises it.
extern int DisablePrecullerCounter;
extern const char* NisNamesToDisablePreculler;

extern float gNIS_AeroDynamics;
extern bool gTWEAKER_NISLightEnabled;
extern float gTWEAKER_NISLightIntensity;
extern float gTWEAKER_NISLightPosX, gTWEAKER_NISLightPosY, gTWEAKER_NISLightPosZ;

// Raised when the driving camera changes, so the lighting cache is rebuilt.
extern bool gResetLightingCache;
