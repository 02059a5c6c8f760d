// Interim: the neighbours the module's frame calls before they are built.
// Texture handles and solids do not yet follow texture packs, the console
// the solids have no start-up of their own yet.
#pragma once

struct TextureInfo;
struct bChunk;
class TexturePack;

// Interim: no texture handles exist yet, so nothing is told.
void eInterimNotifyTextureHandles(TexturePack* pack, TextureInfo* texture, bool loading);
// Interim: no solids load yet, so none is told.
void eSolidNotifyTextureLoading(TexturePack* pack, TextureInfo* texture, bool loading);
// Interim: the solids' start-up; of its work only the streaming load tables
// are emptied until solids load.
void eInitSolids();
// Interim: texture animations are not built; a pack's animation chunks are
// neither read nor dropped, and its animations are not started.
void LoadTextureAnimationChunks(bChunk* chunk, TexturePack* pack);
void UnloadTextureAnimationChunks(bChunk* chunk);
void eInitTextureAnimations(TexturePack* pack);
// Interim: no replacement tables exist yet to forget a texture.
void eFixupReplacementTexturesAfterUnloading(TextureInfo* texture);
// Interim: the rendering debug tool's anisotropy mode; off until it is built.
int eInterimDebugAnisoMode();
