// The mechanic keys.
#include "physics/BehaviorMechanics.h"

// Defines the key of each listed mechanic, built from its full name.
#define BEHAVIOR_MECHANIC_DEFINE(name) const Attrib::StringKey BEHAVIOR_MECHANIC_##name("BEHAVIOR_MECHANIC_" #name);
BEHAVIOR_MECHANIC_LIST(BEHAVIOR_MECHANIC_DEFINE)
#undef BEHAVIOR_MECHANIC_DEFINE
