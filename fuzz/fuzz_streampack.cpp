// Fuzz target: the header phases of a streamed texture pack file: finding the
// header chunks in the file's first bytes, then loading them into a pack.
#include <algorithm>
#include <cstring>

#include "FuzzSupport.h"
#include "render/TexturePackLoader.h"

// Input: the pack file.
static void Run(const uint8_t* data, size_t size)
{
    // Phase 1 sees at most the first 32768 bytes; a shorter input is passed whole.
    const size_t first = std::min<size_t>(size, 32768);
    FuzzBuffer temp(data, first, 128);
    eStreamingPackHeaderLoadingInfoPhase1 phase1 = {"FUZZ.BIN", temp.Data(), static_cast<int>(first), 0, 0};
    eStreamingPack pack;
    pack.pTexturePackHeader = nullptr;
    try {
        TextureLoadingStreamingPackPhase1(&phase1);
        // Summed as long long, since two large int values could overflow before the check below.
        // With size 40000, position 32768 and amount 8000, end is 40768 and the run stops there.
        const long long end = static_cast<long long>(phase1.NextLoadPosition) + phase1.NextLoadAmount;
        if (phase1.NextLoadPosition < 0 || phase1.NextLoadAmount <= 0 || end > static_cast<long long>(size)) return;
        // Cut from the full input and not from temp, because the range may lie beyond the first
        // 32768 bytes.
        FuzzBuffer header(data + phase1.NextLoadPosition, static_cast<size_t>(phase1.NextLoadAmount), 128);
        eStreamingPackHeaderLoadingInfoPhase2 phase2 = {};
        phase2.Filename = "FUZZ.BIN";
        phase2.HeaderChunks = header.Data();
        phase2.HeaderChunksSize = phase1.NextLoadAmount;
        phase2.pStreamingPack = &pack;
        TextureLoadingStreamingPackPhase2(&phase2);
        // Phase 2 returns the header in its own struct, so the pack is given both pointers here,
        // before the unload that takes only the pack.
        pack.HeaderChunks = header.Data();
        pack.pTexturePackHeader = phase2.pTexturePackHeader;
        for (int i = 0; i < phase2.StreamingEntryNumEntries; ++i)
            GetTextureInfo(phase2.StreamingEntryTable[i].NameHash, 0, 1);
        TextureUnloadingStreamingPack(&pack);
    } catch (const FuzzRejected& rejected) {
        FuzzReport(rejected);
    }
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    FuzzInit();
    return FuzzRun(Run, data, size);
}
