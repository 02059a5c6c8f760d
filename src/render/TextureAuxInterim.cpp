// Interim texture animations, weights and page ranges (see TextureAuxInterim.h).
#include "render/TextureAuxInterim.h"

// Compares chunk IDs and does nothing more: the four chunk handlers never look at a chunk's data,
// and the three animation calls are empty, so loading leaves no state for unloading to undo.
int TexturePageLoader(bChunk* chunk) { return chunk->GetID() == BCHUNK_VELD_TEXTURE_PAGE_RANGES ? 1 : 0; }
int TexturePageUnloader(bChunk* chunk) { return chunk->GetID() == BCHUNK_VELD_TEXTURE_PAGE_RANGES ? 1 : 0; }
int LoaderPcaWeights(bChunk* chunk) { return chunk->GetID() == BCHUNK_VELD_PCA_WEIGHTS ? 1 : 0; }
int UnloaderPcaWeights(bChunk* chunk) { return chunk->GetID() == BCHUNK_VELD_PCA_WEIGHTS ? 1 : 0; }

void LoadTextureAnimationChunks(bChunk*, TexturePack*) {}
void UnloadTextureAnimationChunks(bChunk*) {}
void InitTextureAnimations(TexturePack*) {}
