// Fuzz target: bundles, as the resource loader takes them after the read: an
// optional LZ container, the header byte order, the chunk walk with every
// chunk loader of the game, then the unload.
#include "FuzzSupport.h"
#include "camera/KIVManager.h"
#include "core/spline/QuickSpline.h"
#include "main/ChunkLoaders.h"
#include "platform/compress/LZCompress.h"

// Larger outputs are refused by the target, not by the decoder: the address
// sanitizer's large-block allocator fails under user-mode emulation.
constexpr uint32_t kMaxBundle = 60000;

static void Run(const uint8_t* data, size_t size)
{
    FuzzBuffer file(data, size, 128);
    unsigned char* chunks = file.Data();
    size_t chunkBytes = size;
    FuzzBuffer* unpacked = nullptr;
    if (size >= LZ_HEADER_SIZE) {
        LZHeader header = LZReadHeader(file.Data());
        if (LZValidHeader(&header)) {
            if (header.UncompressedSize > kMaxBundle) return;
            unpacked = new FuzzBuffer(nullptr, header.UncompressedSize, 128);
            const int got = LZDecompress(file.Data(), static_cast<unsigned>(size), unpacked->Data(),
                                         header.UncompressedSize);
            if (got != static_cast<int>(header.UncompressedSize)) {
                delete unpacked;
                return;
            }
            chunks = unpacked->Data();
            chunkBytes = header.UncompressedSize;
        }
    }
    bChunk* first = reinterpret_cast<bChunk*>(chunks);
    try {
        LoadChunks(first, static_cast<int>(chunkBytes), "fuzz.bun");
        UnloadChunks(first, static_cast<int>(chunkBytes), "fuzz.bun");
    } catch (const FuzzRejected& rejected) {
        FuzzReport(rejected);
        // A refused bundle stops the game; here the splines it may have
        // listed and the camera sets it may have linked are forgotten before
        // its memory goes.
        while (LoadedSplineList.GetHead() != LoadedSplineList.EndOfList())
            delete LoadedSplineList.Remove(LoadedSplineList.GetHead());
        TheKIVManager.ForgetTakesIn(chunks, chunks + chunkBytes);
    }
    delete unpacked;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    FuzzInit();
    return FuzzRun(Run, data, size);
}
