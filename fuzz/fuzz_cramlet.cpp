// Fuzz target: Cramlet streams through the bounded decoder.
#include <initializer_list>

#include "FuzzSupport.h"
#include "platform/compress/Cramlet.h"

// Larger outputs are refused by the target, not by the decoder: the address
// sanitizer's large-block allocator fails under user-mode emulation.
constexpr unsigned kMaxOutput = 60000;

static void Run(const uint8_t* data, size_t size)
{
    FuzzBuffer source(data, size);
    unsigned announced = 0;
    if (!CramletDecodedSize(source.Data(), static_cast<unsigned>(size), &announced)) announced = 64;
    if (announced > kMaxOutput) announced = kMaxOutput;
    for (unsigned dstSize : {announced, announced / 2}) {
        FuzzBuffer out(nullptr, dstSize);
        unsigned decoded = 0;
        CramletDecode(source.Data(), static_cast<unsigned>(size), out.Data(), dstSize, &decoded);
    }
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    FuzzInit();
    return FuzzRun(Run, data, size);
}
