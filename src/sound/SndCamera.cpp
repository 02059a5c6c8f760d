// The game audio's switches.
#include "sound/SndCamera.h"

bool Tweak_DisableRoadNoise = false;
int GameFlowSndState[kNumGameFlowSndStates] = {};
