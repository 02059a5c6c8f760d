// Interim: the render side of a car's broken-off fragments; until it is built
// its per-frame fetch is only recorded.
#pragma once

class VehicleFragmentConn {
public:
    static void FetchData(float dt);
};
