// Loading world animations from a track section's stream, and the game's
// per-frame advance of every world animation.
#pragma once

#include "anim/WorldAnim.h"
#include "core/chunk/bChunk.h"

// When set, the chunk handlers leave world-animation data alone.
extern int AnimCfg_DisableWorldAnimations;

// The library section's trees (null when no library is loaded) and its header.
extern SWorldAnimTree* g_LibAnimTreeArray;
extern BBGAnimHeader g_header;

// Handlers of the five world-animation chunk types; they act on section
// headers and trees (the nodes, keys and ends are read with their tree).
int WorldAnimLoader(bChunk* chunk);
int WorldAnimUnLoader(bChunk* chunk);
