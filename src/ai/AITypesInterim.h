// AI enums that the simulation interfaces name.
// Interim: the least of each until the AI declares them.
#pragma once

#include "ai/AILaneSelection.h"

// Pursuit formations; 0 is none.
enum FormationType : int {
    FORMATION_NONE = 0,
    // Interim: the names the police drivers use.
    FORMATION_INVALID = 0,
    FORMATION_RAMPIT = 1,
};
