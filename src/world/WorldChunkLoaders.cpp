// Chunk loaders of the world (the visible sections load in
// VisibleSectionLoader.cpp, the event trigger packs in EventTriggerPackLoader.cpp
// and the sun in Sun.cpp).
// Interim: each claims its chunk types and does no work yet; the parameter
// maps and collision assets come with the world.
#include "world/WorldChunkLoaders.h"

int LoaderParameterMaps(bChunk* chunk) { return chunk->GetID() == 0x8003B600u; }
int UnloaderParameterMaps(bChunk* chunk) { return chunk->GetID() == 0x8003B600u; }
int LoaderWCollisionPack(bChunk* chunk) { return chunk->GetID() == 0x0003B801u; }
int UnloaderWCollisionPack(bChunk* chunk) { return chunk->GetID() == 0x0003B801u; }

// Triggers claim no chunk type.
int LoaderTrigger(bChunk*) { return 0; }
int UnloaderTrigger(bChunk*) { return 0; }
