// Fuzz target: in-place compressed buffers (blocks of LZ containers decoded within their own buffer).
#include "FuzzSupport.h"
#include "platform/compress/CompressInPlace.h"

// Larger outputs are refused by the target, not by the decoder: the address
// sanitizer's large-block allocator fails under user-mode emulation.
constexpr uint32_t kMaxBuffer = 60000;

// Input: the uncompressed size (a word, swapped-order flag in bit 31), then the compressed bytes.
static void Run(const uint8_t* data, size_t size)
{
    const uint32_t word = FuzzTakeWord(data, size);
    const bool swap = (word & 0x80000000u) != 0;
    const uint32_t uncompressed = word & 0x7FFFFFFFu;
    if (uncompressed > kMaxBuffer || size > kMaxBuffer) return;
    // The buffer holds the larger of the two sizes, as the caller provides.
    const size_t bytes = uncompressed > size ? uncompressed : size;
    FuzzBuffer buffer(nullptr, bytes);
    std::memset(buffer.Data(), 0, bytes);
    if (size) std::memcpy(buffer.Data(), data, size);
    DecompressInPlace(buffer.Data(), static_cast<int>(uncompressed), static_cast<int>(size), swap);
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    FuzzInit();
    return FuzzRun(Run, data, size);
}
