// Chunk loaders of the world: event manager, visible sections, sun,
// parameter maps, collision packs and triggers.
#pragma once

#include "core/chunk/bChunk.h"

int LoaderEventManager(bChunk* chunk);
int UnloaderEventManager(bChunk* chunk);
int LoaderVisibleSections(bChunk* chunk);
int UnloaderVisibleSections(bChunk* chunk);
int LoaderSun(bChunk* chunk);
int UnloaderSun(bChunk* chunk);
int LoaderParameterMaps(bChunk* chunk);
int UnloaderParameterMaps(bChunk* chunk);
int LoaderWCollisionPack(bChunk* chunk);
int UnloaderWCollisionPack(bChunk* chunk);
int LoaderTrigger(bChunk* chunk);
int UnloaderTrigger(bChunk* chunk);
