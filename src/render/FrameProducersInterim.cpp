// The display frame's producers still to come (interim; see FrameProducersInterim.h).
#include "render/FrameProducersInterim.h"


void eRenderSun(View*) {}

void Rendering::CarShadowMap::updateView(eView*) {}
