// The Cramlet codec: an LZ77 byte format with a 2-byte type and big-endian size header.
#pragma once

#include "platform/compress/Codec.h"

namespace qv {
namespace core {
namespace codec {

// Level -> hash insertion mode (0: every position of a match, 1: its first,
// 3: its first with the chain cut) and window mask.
struct CramletLevel {
    unsigned mode;
    unsigned mask;
};
extern const CramletLevel gQMapTable[10];

class CramletDeflate : public ICodec {
public:
    explicit CramletDeflate(unsigned level = 6, Qx::Allocator::ICoreAllocator* allocator = nullptr)
        : ICodec(allocator, level) {}

    // FINISH compresses the whole input in one call: STREAM_END, or ERROR
    // when the output buffer is too small (nothing is written past it).
    int Exec(Mode mode) override;
    // Compresses all of the input into the output buffer.
    bool Compress();
    static unsigned GetHash(const unsigned char* p);
    static unsigned MatchLength(const unsigned char* a, const unsigned char* b, unsigned limit);
};

// Decoder of Cramlet streams; checks every command against both buffers.
class CramletInflate : public IBufCodec {
public:
    // The source size is unknown to the two-argument interface; a caller with
    // data from outside gives it here.
    explicit CramletInflate(unsigned sourceSize = 0xFFFFFFFFu) : mSourceSize(sourceSize) {}
    unsigned Decode(void* destination, const void* source) override;
    unsigned GetDecodedSize(const void* source) override;

    unsigned mSourceSize;
};

}  // namespace codec
}  // namespace core
}  // namespace qv

// Fully bounded decode: true with *decoded set when the stream is sound and
// fits; nothing is read or written outside the two buffers.
bool CramletDecode(const void* source, unsigned sourceSize, void* destination, unsigned destinationSize,
                   unsigned* decoded);
// Size the stream header announces, or false when the header is not Cramlet.
bool CramletDecodedSize(const void* source, unsigned sourceSize, unsigned* size);
// Largest compressed size of n input bytes.
unsigned CramletMaxCompressedSize(unsigned n);
