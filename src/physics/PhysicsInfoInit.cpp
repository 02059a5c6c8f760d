// Physics info start-up call and the cinematic-camera manager instance.
// Interim: empty.
#include "physics/PhysicsInfoInit.h"

void Physics::Info::Init() {}
