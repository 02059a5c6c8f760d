// The road network's simulation sub-system (interim; see WRoadNetwork.h).
#include "world/WRoadNetwork.h"

void WRoadNetwork::Init() {}
void WRoadNetwork::Shutdown() {}
