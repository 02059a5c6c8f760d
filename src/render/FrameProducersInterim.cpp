// The display frame's producers still to come (interim; see FrameProducersInterim.h).
#include "render/FrameProducersInterim.h"

#include "core/CallLog.h"

void eRenderLensFlare(View*) {}
void eInitLightFlarePool() { CallLog::Record("eInitLightFlarePool"); }
void eRenderWorldLightFlares(View*, int) {}
void eRenderLightFlarePool(View*) {}
void UpdateLightFlareParameters() {}
void eResetLightFlarePool() {}

CMousePointer cMousePoly[4];

void CMousePointer::Render(eView*, int) { ++mRenders; }
