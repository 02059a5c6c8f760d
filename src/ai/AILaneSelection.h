// How a driver picks a lane when its navigator is put back on the road.
#pragma once

enum eLaneSelection : int {
    SELECT_CURRENT_LANE = 0,  // the offset measured at the car
    SELECT_CENTER_LANE = 1,   // the road's centre line
    SELECT_VALID_LANE = 2,    // the nearest lane the driver may select
};
