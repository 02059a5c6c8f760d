// The car drawing of the display frame (interim; see CarDrawInterim.h).
#include "cars/CarDrawInterim.h"

void RenderVehicleFlares(eView*, int, int) {}
void RenderVehicleBackFire(eView*) {}
