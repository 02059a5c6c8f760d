// Interim forms of the module frame's neighbours (see VantorInterim.h).
#include "render/VantorInterim.h"

int eInterimDebugAnisoMode() { return 0; }
