// Whole-buffer compression and decompression through a codec.
#pragma once

#include "platform/compress/Codec.h"

namespace xcore {

class CompressionBase {
public:
    virtual ~CompressionBase() {}
    // n × 1.2, truncated, but never below what the Cramlet format can need
    // for n bytes (small inputs need more than a fifth extra).
    virtual unsigned GetMaxCompressionSize(unsigned n);
    // Compresses size bytes into dst in one FINISH step; the bytes produced.
    virtual unsigned PerformCompression(const void* src, unsigned size, qv::core::codec::ICodec& deflator, void* dst,
                                        unsigned dstSize);
    virtual unsigned PerformDecompression(const void* src, qv::core::codec::IBufCodec& codec, void* dst);
    // Decodes into a new 128-aligned buffer from the default allocator; the
    // caller owns it and gives it back with operator delete.
    virtual unsigned PerformDecompression(const void* src, qv::core::codec::IBufCodec& codec, void** dst);
};

}  // namespace xcore
