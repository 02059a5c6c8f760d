// The road network's simulation sub-system "WRoadNetwork".
// Interim: the road network keeps no per-race state yet; the calls do nothing.
#pragma once

class WRoadNetwork {
public:
    static void Init();
    static void Shutdown();
};
