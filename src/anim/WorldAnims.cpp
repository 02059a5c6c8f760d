// World animations and the animation switches (interim; see WorldAnims.h).
#include "anim/WorldAnims.h"

bool AnimCfg_DisableAnimations = false;
bool Tweak_EnableNISMomements = true;

void DeInitWorldAnims() {}
void UpdateWorldAnims(float) {}
void ResetCarAnimState(IVehicle*) {}
