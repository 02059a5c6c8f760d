// Chunk loaders of the world (the visible sections load in
// VisibleSectionLoader.cpp, the event trigger packs in EventTriggerPackLoader.cpp,
// the sun in Sun.cpp, the parameter maps in ParameterMapLoader.cpp and the
// world map and grid islands in WWorld.cpp): the collision packs, and the
// trigger entry that accepts nothing.
#include "world/WorldChunkLoaders.h"

#include "world/WCollisionAssets.h"
#include "world/WCollisionPack.h"

int LoaderWCollisionPack(bChunk* chunk)
{
    if (chunk->GetID() != kWCollisionChunk_Pack) return 0;
    if (WCollisionAssets::sWCollisionAssets != nullptr) WCollisionAssets::sWCollisionAssets->LoadCollisionPack(chunk);
    return 1;
}

int UnloaderWCollisionPack(bChunk* chunk)
{
    if (chunk->GetID() != kWCollisionChunk_Pack) return 0;
    if (WCollisionAssets::sWCollisionAssets != nullptr)
        WCollisionAssets::sWCollisionAssets->UnLoadCollisionPack(chunk);
    return 1;
}

// Triggers claim no chunk type.
int LoaderTrigger(bChunk*) { return 0; }
int UnloaderTrigger(bChunk*) { return 0; }
