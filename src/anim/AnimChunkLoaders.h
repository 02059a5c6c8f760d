// Chunk loaders of the animation system: animations, skeletons, scenes and directories.
#pragma once

#include "core/chunk/bChunk.h"

int LoaderQxGLAnimations(bChunk* chunk);
int UnloaderQxGLAnimations(bChunk* chunk);
int LoaderQxGLSkeletons(bChunk* chunk);
int UnloaderQxGLSkeletons(bChunk* chunk);
int LoaderAnimSceneData(bChunk* chunk);
int UnloaderAnimSceneData(bChunk* chunk);
int LoaderAnimDirectoryData(bChunk* chunk);
int UnloaderAnimDirectoryData(bChunk* chunk);

// A data chunk's record at its payload rounded up to 16 bytes; a chunk
// shorter than the record's `bytes` stops the game naming the chunk.
char* AnimChunkRecord(bChunk* chunk, int bytes);

// The file the loaded animation directory came from, for reports about the
// scenes and files it names.
const char* AnimDirectoryFileName();
