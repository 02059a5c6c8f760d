// Base of the physics object's behaviours.
#include "physics/Behavior.h"

// Interim: see Behavior.h.
Behavior::~Behavior() = default;

void Behavior::Destroy(Behavior* behavior)
{
    if (behavior) delete behavior;
}
