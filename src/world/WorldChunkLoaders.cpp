// Chunk loaders of the world (the visible sections load in VisibleSectionLoader.cpp).
// Interim: each claims its chunk types and does no work yet; the sun,
// parameter maps and collision assets come with the world.
#include "world/WorldChunkLoaders.h"

int LoaderEventManager(bChunk* chunk) { return chunk->GetID() == 0x80036000u; }
int UnloaderEventManager(bChunk* chunk) { return chunk->GetID() == 0x80036000u; }

int LoaderSun(bChunk* chunk) { return chunk->GetID() == 0x00034202u; }
int UnloaderSun(bChunk* chunk) { return chunk->GetID() == 0x00034202u; }
int LoaderParameterMaps(bChunk* chunk) { return chunk->GetID() == 0x8003B600u; }
int UnloaderParameterMaps(bChunk* chunk) { return chunk->GetID() == 0x8003B600u; }
int LoaderWCollisionPack(bChunk* chunk) { return chunk->GetID() == 0x0003B801u; }
int UnloaderWCollisionPack(bChunk* chunk) { return chunk->GetID() == 0x0003B801u; }

// Triggers claim no chunk type.
int LoaderTrigger(bChunk*) { return 0; }
int UnloaderTrigger(bChunk*) { return 0; }
