// Fuzz target: chunk streams of the older splice data through its loader.
#include "FuzzSupport.h"
#include "core/chunk/bChunk.h"
#include "sound/SoundChunkLoaders.h"

// Input: a chunk stream; each top-level chunk that lies inside it goes to the loader.
static void Run(const uint8_t* data, size_t size)
{
    FuzzBuffer block(data, size, 16);
    FuzzEachTopChunk(block.Data(), size, [](bChunk* chunk) {
        LoaderSoundStichs(chunk);
        UnloaderSoundStichs(chunk);
    });
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    FuzzInit();
    return FuzzRun(Run, data, size);
}
