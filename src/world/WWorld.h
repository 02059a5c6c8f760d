// The world object: loads the world map (the track's tree of grid layout,
// road network and other world data) and the grid islands, and opens and
// closes the collision assets.
#pragma once

#include "attrib/gen/AttribGen.h"
#include "core/chunk/bChunk.h"

class UGroup;

class WWorld {
public:
    static inline WWorld* fgWorld = nullptr;

    // Creates the world object and starts the surface systems, once.
    static void Init();
    // The world object goes (it holds the database's default world); the next
    // Init finds the surface classes again.
    static void Shutdown();
    // Shuts the collision assets down.
    static void Close();

    WWorld();
    // The world map (0x0003B800) and grid island (0x0003B802) chunks: 1 for those, 0 for others.
    int Loader(bChunk* chunk);
    int Unloader(bChunk* chunk);
    // Opens the collision assets on the map; true when there is one.
    bool Open(const UGroup* root);

    Attrib::Gen::world fAttributes;
    const UGroup* fRootWorldGroup = nullptr;  // null while no map is loaded
    const char* fRootWorldFileName = nullptr; // the file the map came in, as data errors name it
    void* fMap = nullptr;
};

// The functions registered for both world chunk ids.
int LoaderCarpWGrid(bChunk* chunk);
int UnloaderCarpWGrid(bChunk* chunk);
