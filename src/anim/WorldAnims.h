// World animations' per-frame advance and region reset, and the animation
// switches the cinematics read.
#pragma once

// When set, a cinematic completes at once without playing.
extern bool AnimCfg_DisableAnimations;
// When false, world-moment cinematics complete at once.
extern bool Tweak_EnableNISMomements;

// Empties the sound table of animated objects on region unload.
void DeInitWorldAnims();
// Advances every world animation; once a simulation frame.
void UpdateWorldAnims(float dt);
