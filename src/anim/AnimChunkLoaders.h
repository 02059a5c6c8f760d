// Chunk loaders of the animation system: animations, skeletons, scenes and directories.
// Interim: the scene and directory loaders claim their chunk types and do no
// work until animated scenes are built.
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
