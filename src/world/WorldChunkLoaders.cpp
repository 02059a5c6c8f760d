// Chunk loaders of the world (the visible sections load in
// VisibleSectionLoader.cpp, the event trigger packs in EventTriggerPackLoader.cpp,
// the sun in Sun.cpp and the parameter maps in ParameterMapLoader.cpp).
// Interim: each claims its chunk types and does no work yet; the collision
// assets come with the world.
#include "world/WorldChunkLoaders.h"

int LoaderWCollisionPack(bChunk* chunk) { return chunk->GetID() == 0x0003B801u; }
int UnloaderWCollisionPack(bChunk* chunk) { return chunk->GetID() == 0x0003B801u; }

// Triggers claim no chunk type.
int LoaderTrigger(bChunk*) { return 0; }
int UnloaderTrigger(bChunk*) { return 0; }
