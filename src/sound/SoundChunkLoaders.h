// Chunk loaders of the game audio: the sound stitch tables.
#pragma once

#include "core/chunk/bChunk.h"

int LoaderSoundStichs(bChunk* chunk);
int UnloaderSoundStichs(bChunk* chunk);
