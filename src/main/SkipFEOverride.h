// The direct-start override of the race start position (render axes).
// Interim: the direct-start text settings are not built; the vector starts
// at (0, 0, 0) and its owner (or a test) sets it.
#pragma once

#include "core/math/bVector.h"

extern bVector3 SkipFEOverrideStartPosition;
