// Interim forms of the module frame's neighbours (see VantorInterim.h).
#include "render/VantorInterim.h"

void eFixupReplacementTexturesAfterUnloading(TextureInfo*) {}
int eInterimDebugAnisoMode() { return 0; }
