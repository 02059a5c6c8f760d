// AI enums that the simulation interfaces name.
// Interim: the least of each until the AI declares them.
#pragma once

#include "ai/AILaneSelection.h"

// Pursuit formations; 0 is none.
enum FormationType : int {
    FORMATION_NONE = 0,
};
