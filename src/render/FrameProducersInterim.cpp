// The display frame's producers still to come (interim; see FrameProducersInterim.h).
#include "render/FrameProducersInterim.h"



CMousePointer cMousePoly[4];

void CMousePointer::Render(eView*, int) { ++mRenders; }
