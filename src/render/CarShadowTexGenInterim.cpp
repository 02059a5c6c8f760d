// Interim: the road's shadow-map coordinates before the car shadow map is
// built: object positions pass through unchanged.
#include "host/gx/MTX.h"
#include "render/FrameProducersInterim.h"

void Rendering::CarShadowMap::createTexGenMtx(float (*mtx)[4], int, const bMatrix4*) { PSMTXIdentity(mtx); }
