// Chunk-stream loading: which loader claims a chunk, the in-place load walk,
// the reverse unload walk and the chunk names of diagnostics.
#include "main/ChunkLoaders.h"

#include <cstdio>

#include "anim/AnimChunkLoaders.h"
#include "cars/CarChunkLoaders.h"
#include "core/DataError.h"
#include "core/Korb.hpp"
#include "core/chunk/bChunkLoader.h"
#include "core/spline/QuickSpline.h"
#include "events/EventSequencer.h"
#include "frontend/FEPackageManager.h"
#include "frontend/FrontendChunkLoaders.h"
#include "host/os/OSReport.h"
#include "main/ChunkByteOrder.h"
#include "physics/BoundsChunkLoaders.h"
#include "render/eRenderSync.h"
#include "sound/SoundChunkLoaders.h"
#include "world/WorldChunkLoaders.h"

// Hands the chunks of a resource stream to the functions that accept them, working in place, and
// later takes them back in reverse. LoadChunks settles the header byte order, has ChunksFit prove
// that all sizes nest, and then walks the top level. UnloadChunks walks the same level backwards.
// Both dispatch through CallChunkFunction, which prefers a registered loader to the tables, and
// both finish with PostLoadFixup. While a load runs, sLoadingChunksEnd marks where its chunks
// stop.
bool PostLoadFixupDisabled = false;

// Event-sequence data: a container of sequence chunks, or one alone.
bChunkLoader bChunkLoaderEventSequence(0x8003B810u, LoaderEventSequence, UnloaderEventSequence);
bChunkLoader bChunkLoaderEventSequenceTemp(0x0003B811u, LoaderEventSequence, UnloaderEventSequence);

int LoaderColourCube(bChunk* chunk) { return chunk->GetID() == 0x00017006u; }
int UnloaderColourCube(bChunk* chunk) { return chunk->GetID() == 0x00017006u; }

int LoaderStub(bChunk* chunk)
{
    const unsigned int id = chunk->GetID();
    return id == 0x00034A07u || id == 0x00034B00u || id == 0x00034026u;
}

typedef int (*ChunkFunction)(bChunk* chunk);

// Tried in this order when no loader is registered for a chunk's ID.
static const ChunkFunction LoaderTable[] = {
    LoaderFEFont,        LoaderEventManager,    LoaderVisibleSections,   LoaderQxGLAnimations,
    LoaderQxGLSkeletons, LoaderAnimSceneData,   LoaderAnimDirectoryData, LoaderSun,
    LoaderCarInfo,       LoaderLanguage,        LoaderLanguageHistogram, LoaderFEngPackage,
    LoaderQuickSpline,   LoaderSoundStichs,     LoaderFEPresetCars,      LoaderFEPresetSkins,
    LoaderParameterMaps, LoaderWCollisionPack,  LoaderBounds,            LoaderTrigger,
    LoaderColourCube,    LoaderStub,
};
// Ends in LoaderStub too: it just compares IDs and changes nothing, so it serves both directions.
static const ChunkFunction UnloaderTable[] = {
    UnloaderFEFont,        UnloaderEventManager,    UnloaderVisibleSections,   UnloaderQxGLAnimations,
    UnloaderQxGLSkeletons, UnloaderAnimSceneData,   UnloaderAnimDirectoryData, UnloaderSun,
    UnloaderCarInfo,       UnloaderLanguage,        UnloaderLanguageHistogram, UnloaderFEngPackage,
    UnloaderQuickSpline,   UnloaderSoundStichs,     UnloaderFEPresetCars,      UnloaderFEPresetSkins,
    UnloaderParameterMaps, UnloaderWCollisionPack,  UnloaderBounds,            UnloaderTrigger,
    UnloaderColourCube,    LoaderStub,
};
// CallChunkFunction loops to a literal 22, so adding or removing a table entry means changing that
// bound as well.
static_assert(sizeof(LoaderTable) / sizeof(LoaderTable[0]) == 22);
static_assert(sizeof(UnloaderTable) / sizeof(UnloaderTable[0]) == 22);

static bool CallChunkFunction(bChunk* chunk, const ChunkFunction* table, bool unload)
{
    if (chunk->GetID() == 0) return true;
    // A registered loader's answer is final: when it returns 0, the tables are not tried.
    if (bChunkLoader* loader = bChunkLoader::FindLoader(chunk->GetID()))
        return (unload ? loader->UnloaderFunction : loader->LoaderFunction)(chunk) != 0;
    for (int i = 0; i < 22; i++)
        if (table[i](chunk)) return true;
    return false;
}

bool CallChunkLoader(bChunk* chunk) { return CallChunkFunction(chunk, LoaderTable, false); }
bool CallChunkUnloader(bChunk* chunk) { return CallChunkFunction(chunk, UnloaderTable, true); }

void PostLoadFixup()
{
    if (!PostLoadFixupDisabled) eFixUpTables();
}

// Recurses into each container's payload; an empty block or payload fits.
bool ChunksFit(const char* start, int size)
{
    int pos = 0;
    while (pos < size) {
        if (size - pos < 8) return false;
        const bChunk* chunk = reinterpret_cast<const bChunk*>(start + pos);
        // Compares with the bytes that remain, so a huge Size cannot overflow pos. With size 24, a
        // first chunk of Size 8 moves pos to 16; a Size of 0 there ends exactly at 24, while a
        // Size of 1 exceeds 24 - 16 - 8 = 0 and fails.
        if (chunk->Size < 0 || chunk->Size > size - pos - 8) return false;
        if (chunk->IsContainer() && !ChunksFit(start + pos + 8, chunk->Size)) return false;
        pos += 8 + chunk->Size;
    }
    return true;
}

static const char* sLoadingChunksEnd = nullptr;

const char* LoadingChunksEnd() { return sLoadingChunksEnd; }

void LoadChunks(bChunk* chunks, int size, const char* name)
{
    // Has to come first, because ChunksFit and the walk below read the sizes in native order.
    EndianSwapChunksIfNeeded(chunks, size, name);
    if (!ChunksFit(reinterpret_cast<const char*>(chunks), size))
        bDataError(name, nullptr, "a chunk does not fit inside its container");
    // The loaders see only their chunks: the scope names the file for them.
    bDataFileScope scope(name);
    char* const end = reinterpret_cast<char*>(chunks) + size;
    // Kept on the stack so that a loader may call LoadChunks itself: the inner call puts the outer
    // stream's end back.
    const char* const outerEnd = sLoadingChunksEnd;
    sLoadingChunksEnd = end;
    // GetNext runs after the loader, so a loader must leave the size in its own chunk's header
    // intact.
    for (bChunk* chunk = chunks; reinterpret_cast<char*>(chunk) < end; chunk = chunk->GetNext()) {
        if (!CallChunkLoader(chunk)) bDataErrorInChunk(name, chunk->GetID(), "the game has no loader for this chunk");
    }
    sLoadingChunksEnd = outerEnd;
    PostLoadFixup();
    // Loaders may have changed the data in place; this writes it from the data cache to main
    // memory for hardware that reads past the cache.
    DCStoreRange(chunks, static_cast<u32>(size));
}

void UnloadChunks(bChunk* chunks, int size, const char* name)
{
    const char* fileName = name ? name : "";
    // Rendering must be finished before data it may still be drawing from is given up.
    eWaitUntilRenderingDone();
    enum { BATCH = 64 };
    bChunk* ring[BATCH];
    char* const start = reinterpret_cast<char*>(chunks);
    char* end = start + size;
    while (end > start) {
        int count = 0;
        // Chunks can be stepped through only forwards, so each pass walks from the start and the
        // ring keeps the last 64 seen. For 150 chunks the passes unload 149 down to 86, then 85
        // down to 22, then 21 down to 0.
        for (char* pos = start; pos < end; pos = reinterpret_cast<char*>(reinterpret_cast<bChunk*>(pos)->GetNext()))
            ring[count++ % BATCH] = reinterpret_cast<bChunk*>(pos);
        const int batch = count < BATCH ? count : BATCH;
        for (int i = 0; i < batch; i++) {
            bChunk* chunk = ring[(count - 1 - i) % BATCH];
            bAssertMsg(CallChunkUnloader(chunk), "bundle %s: no unloader for chunk %s", fileName,
                       GetChunkName(static_cast<int>(chunk->GetID())));
        }
        // The oldest chunk in the ring becomes the new end, so headers of unloaded chunks are not
        // read again.
        end = reinterpret_cast<char*>(ring[(count - batch) % BATCH]);
    }
    PostLoadFixup();
}

void LoadTempPermChunks(bChunk** chunks, int* size, unsigned int, const char* name)
{
    if (!*chunks || *size == 0) return;
    // LoadChunks repeats this check, which then finds the order already native and changes
    // nothing.
    EndianSwapChunksIfNeeded(*chunks, *size, name);
    LoadChunks(*chunks, *size, name);
}

struct ChunkNameEntry {
    unsigned int ID;
    const char* Name;
};
static const ChunkNameEntry ChunkNameTable[] = {{0, "BCHUNK_NULL"}};

const char* GetChunkName(int id)
{
    // The container bit is dropped for the lookup only; the fallback text shows the ID in full.
    const unsigned int key = static_cast<unsigned int>(id) & ~BCHUNK_CONTAINER_BIT;
    for (const ChunkNameEntry& entry : ChunkNameTable)
        if (entry.ID == key) return entry.Name;
    // A returned text lasts until the fourth later call that needs a buffer, so one message can
    // hold up to four such names.
    static char buffers[4][20];
    static int next = 0;
    char* buffer = buffers[next];
    next = (next + 1) % 4;
    // Nine characters of prefix, eight hex digits and the terminator take 18 of the 20 bytes.
    const int len = std::snprintf(buffer, sizeof(buffers[0]), "BCHUNK_0x%08X", static_cast<unsigned int>(id));
    bAssertMsg(len < 20, "len < 20");
    return buffer;
}
