// One drawn wheel's traces on the road.
// Interim: until the tyre traces are built, a tyre state keeps only its NOS
// boost trail; skids, surface effects, wheel-well forces and the pick-up
// poof do nothing.
#pragma once

#include "cars/TireBoost.h"

class TireState {
public:
    // Skid strips and surface effects stop (nothing runs yet).
    void KillFX() {}
    void KillSkids() {}
    TireBoost mBoost;
};
