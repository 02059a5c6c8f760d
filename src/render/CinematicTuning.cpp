// Cinematic tunables.
#include "render/CinematicTuning.h"

// Starts every tunable neutral: the pre-culler stays on, the light is off and no lighting reset is
// pending.
int DisablePrecullerCounter = 0;
const char* NisNamesToDisablePreculler = "";

float gNIS_AeroDynamics = 1.0f;
bool gTWEAKER_NISLightEnabled = false;
float gTWEAKER_NISLightIntensity = 0.0f;
float gTWEAKER_NISLightPosX = 0.0f, gTWEAKER_NISLightPosY = 0.0f, gTWEAKER_NISLightPosZ = 0.0f;
bool gResetLightingCache = false;
