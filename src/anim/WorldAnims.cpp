// The animation switches.
#include "anim/WorldAnims.h"

bool AnimCfg_DisableAnimations = false;
bool Tweak_EnableNISMomements = true;
