// Fuzz target: a track section's world-animation chunks loaded into trees,
// played for a few frames, then unloaded.
#include "FuzzSupport.h"
#include "anim/WorldAnimLoader.h"
#include "anim/WorldAnims.h"
#include "main/ChunkLoaders.h"
#include "world/SpaceNode.h"

// Input: a chunk stream; loaded whole when its chunks tile it.
static void Run(const uint8_t* data, size_t size)
{
    FuzzBuffer block(data, size, 16);
    bChunk* chunks = reinterpret_cast<bChunk*>(block.Data());
    if (size > 0 && ChunksFit(reinterpret_cast<const char*>(block.Data()), static_cast<int>(size))) {
        try {
            LoadChunks(chunks, static_cast<int>(size), "FUZZ.BUN");
            for (int frame = 0; frame < 8; ++frame) UpdateWorldAnims(0.25f);
            UnloadChunks(chunks, static_cast<int>(size), "FUZZ.BUN");
        } catch (const FuzzRejected& rejected) {
            FuzzReport(rejected);
        }
    }
    // Trees and the library point into the block, which goes now.
    g_WorldAnimTrees.Reset();
    delete[] g_LibAnimTreeArray;
    g_LibAnimTreeArray = nullptr;
    ServiceSpaceNodes();
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    FuzzInit();
    return FuzzRun(Run, data, size);
}
