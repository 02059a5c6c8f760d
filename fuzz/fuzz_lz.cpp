// Fuzz target: LZ containers (HUFF, COMP, RAWW, JDLZ) through the sized decoder.
#include <vector>

#include "FuzzSupport.h"
#include "platform/compress/LZCompress.h"

// Larger outputs are refused by the target, not by the decoder: the address
// sanitizer's large-block allocator fails under user-mode emulation.
constexpr unsigned kMaxOutput = 60000;

static void Run(const uint8_t* data, size_t size)
{
    FuzzBuffer source(data, size);
    // The output buffer holds what the header announces (up to the cap), then
    // a byte less.
    unsigned announced = size >= LZ_HEADER_SIZE ? LZReadHeader(source.Data()).UncompressedSize : 0;
    if (announced > kMaxOutput) announced = kMaxOutput;
    std::vector<unsigned> room = {announced};
    if (announced > 0) room.push_back(announced - 1);
    for (unsigned dstSize : room) {
        FuzzBuffer out(nullptr, dstSize);
        LZDecompress(source.Data(), static_cast<unsigned>(size), out.Data(), dstSize);
    }
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    FuzzInit();
    return FuzzRun(Run, data, size);
}
