// The particle system's step of a frame.
// Interim: until the particle system steps its effects, the step does nothing.
#pragma once

inline void EmitterSystemUpdateInterim(float dt) { (void)dt; }
