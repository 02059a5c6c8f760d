// The chunk-loader registry: a 64-bucket hash table of static registrations.
#include "core/chunk/bChunkLoader.h"

#include "core/hash/bStringHash.h"

// Zero-initialised before any static constructor runs, so registrations of
// every unit may arrive in any order.
bChunkLoader* bChunkLoader::sLoaderTable[bChunkLoader::NUM_BUCKETS];

bChunkLoader::bChunkLoader(unsigned int id, bChunkLoaderFunction loader, bChunkLoaderFunction unloader)
{
    Init(id, loader, unloader);
}

bChunkLoader::bChunkLoader(const char* name, bChunkLoaderFunction loader, bChunkLoaderFunction unloader)
{
    Init(bStringHash(name) & 0x7FFFFFFFu, loader, unloader);
}

void bChunkLoader::Init(unsigned int id, bChunkLoaderFunction loader, bChunkLoaderFunction unloader)
{
    ID = id & 0x7FFFFFFFu;
    LoaderFunction = loader;
    UnloaderFunction = unloader;
    // A newer registration for the same ID shadows the older one.
    const int bucket = GetHash(ID);
    Next = sLoaderTable[bucket];
    sLoaderTable[bucket] = this;
}

int bChunkLoader::GetHash(unsigned int id)
{
    const u32 i = id & 0x7FFFFFFFu;
    return static_cast<int>((i + (i >> 12) + (i >> 6)) & 63u);
}

bChunkLoader* bChunkLoader::FindLoader(unsigned int id)
{
    const u32 i = id & 0x7FFFFFFFu;
    for (bChunkLoader* loader = sLoaderTable[GetHash(i)]; loader; loader = loader->Next)
        if (loader->ID == i) return loader;
    return nullptr;
}

int bChunkLoaderFunctionNull(bChunk* chunk)
{
    return chunk->ID == 0 ? 1 : 0;
}

bChunkLoader bChunkLoaderNull(0u, bChunkLoaderFunctionNull, bChunkLoaderFunctionNull);
