// AI enums that the simulation interfaces name.
// Interim: the least of each until the AI declares them.
#pragma once

// Pursuit formations; 0 is none.
enum FormationType : int {
    FORMATION_NONE = 0,
};

// How a driver picks a lane when it is put back on the road.
enum eLaneSelection : int {
    SELECT_VALID_LANE = 0,
};
