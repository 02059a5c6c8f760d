// The world's simulation sub-systems: "World", "WRoadNetwork" and
// "SceneryModel", started and ended with each race's simulation.
// Interim: the world keeps no per-race state yet; the calls do nothing.
#pragma once

void World_Init();
void World_Shutdown();
// Puts the scenery models back to their loaded state.
void ResetScenery();

class WRoadNetwork {
public:
    static void Init();
    static void Shutdown();
};
