// The registry of chunk loaders: each unit registers, at static
// initialisation, the functions that load and unload the chunk types it owns.
#pragma once

#include "core/chunk/bChunk.h"

// A loader or unloader answers nonzero when it handled the chunk, 0 when it
// does not recognise it.
typedef int (*bChunkLoaderFunction)(bChunk* chunk);

class bChunkLoader {
public:
    enum { NUM_BUCKETS = 64 };

    bChunkLoader* Next;  // next registration of the same bucket
    unsigned int ID;     // the chunk type with bit 31 cleared
    bChunkLoaderFunction LoaderFunction;
    bChunkLoaderFunction UnloaderFunction;

    // 64 bucket heads, each a list of registrations, newest first.
    static bChunkLoader* sLoaderTable[NUM_BUCKETS];

    bChunkLoader(unsigned int id, bChunkLoaderFunction loader, bChunkLoaderFunction unloader);
    // Registers under bStringHash(name) with bit 31 cleared.
    bChunkLoader(const char* name, bChunkLoaderFunction loader, bChunkLoaderFunction unloader);
    bChunkLoader(const bChunkLoader&) = delete;
    bChunkLoader& operator=(const bChunkLoader&) = delete;

    void Init(unsigned int id, bChunkLoaderFunction loader, bChunkLoaderFunction unloader);

    // Bucket 0 to 63 of an ID (bit 31 ignored).
    static int GetHash(unsigned int id);
    // The newest registration for the ID (bit 31 ignored), or null.
    static bChunkLoader* FindLoader(unsigned int id);
};
static_assert(sizeof(bChunkLoader) == 16);

// 1 for a padding chunk (ID 0), else 0.
int bChunkLoaderFunctionNull(bChunk* chunk);

// The base library's registration for ID 0.
extern bChunkLoader bChunkLoaderNull;
