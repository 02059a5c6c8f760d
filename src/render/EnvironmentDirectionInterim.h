// Interim: the visual look's environment direction is not read from the look
// yet (its place among the look's values is not settled); straight down stands
// in, so reflected normals face the sky.
#pragma once

#include "core/math/bVector.h"

inline bVector3 eEnvironmentDirection() { return bVector3(0.0f, 0.0f, -1.0f); }
