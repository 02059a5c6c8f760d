// Texture animations: a pack cycles a set of images through some of its
// textures over game or wall-clock time, swapping frames once per frame.
#pragma once

#include "core/CoreTypes.h"
#include "core/chunk/bChunk.h"
#include "core/list/bChunkRecordList.h"
#include "core/list/bList.hpp"

class TexturePack;
struct TextureInfo;

#include "render/TexturePackLoader.h"  // the list chunk's id

enum : unsigned int {
    BCHUNK_VELD_TEXTURE_ANIM_CHUNKS = 0xB3312004u,
    BCHUNK_VELD_TEXTURE_ANIM = 0x33312001u,
    BCHUNK_VELD_TEXTURE_ANIM_FRAMES = 0x33312002u,
};

struct TextureAnimEntry {
    unsigned int NameHash;  // the texture of this frame
    TextureInfo* pTextureInfo;
    void* pPlatAnimData;  // the frame's image and palette
};
static_assert(sizeof(TextureAnimEntry) == 12);

struct TextureAnim : public bTNode<TextureAnim> {
    char Name[16];
    unsigned int NameHash;
    s8 NumFrames;
    s8 FramesPerSecond;
    s8 TimeBase;  // 0: game time; otherwise wall-clock time
    s8 pad0;
    s8 EndianSwapped;
    s8 Valid;  // every frame has a texture and frame data
    s8 CurrentFrame;
    s8 pad1;
    TexturePack* ParentTexturePack;
    TextureAnimEntry* TextureAnimTable;
};
static_assert(sizeof(TextureAnim) == 44);

// All loaded animations; the records live in their packs' chunks.
extern bChunkRecordList<TextureAnim> TextureAnimList;

void LoadTextureAnimationChunks(bChunk* chunk, TexturePack* pack);
void UnloadTextureAnimationChunks(bChunk* chunk);
void InitTextureAnimations(TexturePack* pack);
void UpdateTextureAnimations();
// The frame animations show at game time `game_seconds` and wall-clock
// time `wall_seconds` (what UpdateTextureAnimations applies).
void UpdateTextureAnimations(float game_seconds, float wall_seconds);
