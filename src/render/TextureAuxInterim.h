// Interim: texture animations, principal-component weights and texture-page
// ranges until they are built. Their chunks are registered and accepted, and
// the list of animations exists, but nothing is read from them.
#pragma once

#include "core/chunk/bChunk.h"
#include "core/list/bList.hpp"

enum : unsigned int {
    BCHUNK_VELD_TEXTURE_PAGE_RANGES = 0x0003BD00u,
    BCHUNK_VELD_PCA_WEIGHTS = 0x30300300u,
};

// Interim: an animation of a pack's textures; its record lands with them.
struct TextureAnim : public bTNode<TextureAnim> {};
extern bTList<TextureAnim> TextureAnimList;

// Interim: each accepts its own chunk (1), keeps nothing, and refuses others (0).
int TexturePageLoader(bChunk* chunk);
int TexturePageUnloader(bChunk* chunk);
int LoaderPcaWeights(bChunk* chunk);
int UnloaderPcaWeights(bChunk* chunk);

class TexturePack;
// Interim: a pack's animation chunks are neither read nor dropped, and its
// animations are not started.
void LoadTextureAnimationChunks(bChunk* chunk, TexturePack* pack);
void UnloadTextureAnimationChunks(bChunk* chunk);
void InitTextureAnimations(TexturePack* pack);
