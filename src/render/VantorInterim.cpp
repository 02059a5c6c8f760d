// Interim forms of the module frame's neighbours (see VantorInterim.h).
#include "render/VantorInterim.h"

void eInterimNotifyTextureHandles(TexturePack*, TextureInfo*, bool) {}
void eSolidNotifyTextureLoading(TexturePack*, TextureInfo*, bool) {}
void eInitSolids() {}
void elInit() {}
int eInitEnginePlat() { return 1; }
void eInitTextureAnimations(TexturePack*) {}
void eFixupReplacementTexturesAfterUnloading(TextureInfo*) {}
int eInterimDebugAnisoMode() { return 0; }
