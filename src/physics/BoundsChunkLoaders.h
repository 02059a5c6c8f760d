// Chunk loaders of the collision bounds packs.
#pragma once

#include "core/chunk/bChunk.h"

int LoaderBounds(bChunk* chunk);
int UnloaderBounds(bChunk* chunk);
