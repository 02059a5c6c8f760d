// Interim forms of the module frame's neighbours (see VantorInterim.h).
#include "render/VantorInterim.h"

#include "render/StreamPackLoader.h"

void eInterimNotifyTextureHandles(TexturePack*, TextureInfo*, bool) {}
void eSolidNotifyTextureLoading(TexturePack*, TextureInfo*, bool) {}
void eInitSolids() { eClearStreamingLoadTables(); }
void LoadTextureAnimationChunks(bChunk*, TexturePack*) {}
void UnloadTextureAnimationChunks(bChunk*) {}
void eInitTextureAnimations(TexturePack*) {}
void eFixupReplacementTexturesAfterUnloading(TextureInfo*) {}
int eInterimDebugAnisoMode() { return 0; }
