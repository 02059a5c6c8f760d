// Fuzz target: chunk streams of the older splice data through its loader.
#include "FuzzSupport.h"
#include "core/chunk/bChunk.h"
#include "sound/SoundChunkLoaders.h"

// Input: a chunk stream; each top-level chunk that lies inside it goes to the loader.
static void Run(const uint8_t* data, size_t size)
{
    FuzzBuffer block(data, size, 16);
    char* const end = reinterpret_cast<char*>(block.Data()) + size;
    try {
        for (char* at = reinterpret_cast<char*>(block.Data()); end - at >= 8;) {
            bChunk* chunk = reinterpret_cast<bChunk*>(at);
            if (chunk->Size < 0 || chunk->Size > end - at - 8) break;
            LoaderSoundStichs(chunk);
            UnloaderSoundStichs(chunk);
            at = reinterpret_cast<char*>(chunk->GetNext());
        }
    } catch (const FuzzRejected& rejected) {
        FuzzReport(rejected);
    }
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    FuzzInit();
    return FuzzRun(Run, data, size);
}
