// What the car loader asks of the renderer and the file system. The game uses
// the renderer's streaming packs, resource files and delayed callbacks; a test
// may hand the loader its own to watch the steps.
#pragma once

struct eStreamingPack;
class ResourceFile;
class RideInfo;

struct CarLoaderServices {
    // Streaming solids and textures by name hash; the callback runs when all arrived.
    void (*LoadSolids)(unsigned int* hashes, int count, void (*callback)(void*), void* param);
    void (*UnloadSolids)(unsigned int* hashes, int count);
    void (*LoadTextures)(unsigned int* hashes, int count, void (*callback)(void*), void* param, bool important);
    void (*UnloadTextures)(unsigned int* hashes, int count);
    // Pack headers; a load returns the pack once its header is read.
    void (*LoadSolidPack)(const char* filename, void (*callback)(void*), void* param);
    void (*UnloadSolidPack)(const char* filename);
    eStreamingPack* (*FindSolidPack)(const char* filename);
    bool (*HasSolid)(unsigned int hash);  // the solid loader has an entry for it
    int (*FileSize)(const char* filename);  // -1: no such file
    void (*LoadTexturePack)(const char* filename, void (*callback)(void*), void* param);
    void (*UnloadTexturePack)(const char* filename);
    eStreamingPack* (*FindTexturePack)(const char* filename);
    bool (*TextureInPack)(unsigned int hash, const char* packName);
    // Whole files read as resources (a traffic car's models, a vinyl).
    ResourceFile* (*LoadResource)(const char* filename, void (*callback)(void*), void* param, int offset, int size,
                                  const char* debugName);
    void (*UnloadResource)(ResourceFile* file);
    // Services the resource loader until nothing loads and no callback waits.
    void (*WaitForResources)();
    // Runs a callback from the resource loader's next service pass.
    void (*DelayCallback)(void (*callback)(void*), void* param);
    // Morphs and smooths the loaded body.
    void (*PoseKurvik)(unsigned int* hashes, int count, RideInfo* ride);
    void (*SmoothNormals)(unsigned int* hashes, int count);
    // Gives the default priority of queued file reads.
    void (*SetReadPriority)(int priority);
};

// The renderer's and the file system's services.
extern const CarLoaderServices kGameCarLoaderServices;
// The services the loader uses; tests may swap them.
extern const CarLoaderServices* gCarLoaderServices;
