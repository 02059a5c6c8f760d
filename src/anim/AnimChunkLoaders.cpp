// Chunk loaders of the animation system.
// Interim: each claims its chunk type and does no work yet; the animation
// data comes with the animation system.
#include "anim/AnimChunkLoaders.h"

int LoaderQxGLAnimations(bChunk* chunk) { return chunk->GetID() == 0x00E34010u; }
int UnloaderQxGLAnimations(bChunk* chunk) { return chunk->GetID() == 0x00E34010u; }
int LoaderQxGLSkeletons(bChunk* chunk) { return chunk->GetID() == 0x00E34009u; }
int UnloaderQxGLSkeletons(bChunk* chunk) { return chunk->GetID() == 0x00E34009u; }
int LoaderAnimSceneData(bChunk* chunk) { return chunk->GetID() == 0x80037020u; }
int UnloaderAnimSceneData(bChunk* chunk) { return chunk->GetID() == 0x80037020u; }
int LoaderAnimDirectoryData(bChunk* chunk) { return chunk->GetID() == 0x80037050u; }
int UnloaderAnimDirectoryData(bChunk* chunk) { return chunk->GetID() == 0x80037050u; }
