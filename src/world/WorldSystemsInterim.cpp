// The world's simulation sub-systems (interim; see WorldSystemsInterim.h).
#include "world/WorldSystemsInterim.h"

void World_Init() {}
void World_Shutdown() {}
void ResetScenery() {}
void WRoadNetwork::Init() {}
void WRoadNetwork::Shutdown() {}
