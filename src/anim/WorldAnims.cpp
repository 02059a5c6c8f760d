// The animation switches, and the cinematic car reset (interim; see WorldAnims.h).
#include "anim/WorldAnims.h"

bool AnimCfg_DisableAnimations = false;
bool Tweak_EnableNISMomements = true;

void ResetCarAnimState(IVehicle*) {}
