// World animations and the animation switches the cinematics read.
// Interim: there are no world animations yet; the calls do nothing, and the
// region unload's reset enters the call log.
#pragma once

class IVehicle;

// When set, a cinematic completes at once without playing.
extern bool AnimCfg_DisableAnimations;
// When false, world-moment cinematics complete at once.
extern bool Tweak_EnableNISMomements;

// Resets the world animations on region unload.
void DeInitWorldAnims();
// Advances the world animations.
void UpdateWorldAnims(float dt);
// Clears what a cinematic left on a car's animation state.
void ResetCarAnimState(IVehicle* vehicle);
