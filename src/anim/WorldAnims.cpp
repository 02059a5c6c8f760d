// World animations and the animation switches (interim; see WorldAnims.h).
#include "anim/WorldAnims.h"

#include "core/CallLog.h"

bool AnimCfg_DisableAnimations = false;
bool Tweak_EnableNISMomements = true;

void DeInitWorldAnims() { CallLog::Record("DeInitWorldAnims"); }
void UpdateWorldAnims(float) {}
void ResetCarAnimState(IVehicle*) {}
