// Interim forms of the module frame's neighbours (see VantorInterim.h).
#include "render/VantorInterim.h"

#include "render/TexturePlatform.h"

void elInit() {}
int eInitEnginePlat()
{
    eInitTexture();
    return 1;
}
void eFixupReplacementTexturesAfterUnloading(TextureInfo*) {}
int eInterimDebugAnisoMode() { return 0; }
