// Whole-buffer compression and decompression through a codec.
#include "platform/compress/CompressionBase.h"

#include "core/Korb.hpp"
#include "platform/compress/Cramlet.h"

namespace xcore {

unsigned CompressionBase::GetMaxCompressionSize(unsigned n)
{
    // The larger bound wins: n = 10 gives 12 against 18, so 18, while n = 100 gives 120 against
    // 108, so 120.
    unsigned scaled = static_cast<unsigned>(n * 1.2);
    unsigned needed = CramletMaxCompressedSize(n);
    return scaled > needed ? scaled : needed;
}

unsigned CompressionBase::PerformCompression(const void* src, unsigned size, qv::core::codec::ICodec& deflator,
                                             void* dst, unsigned dstSize)
{
    deflator.SetInputBuffer(src, size);
    deflator.SetOutputBuffer(dst, dstSize);
    xcoreAssert(deflator.Exec( qv::core::codec::ICodec::FINISH ) == qv::core::codec::ICodec::STREAM_END);
    // The count is copied out before Reset, so the result does not depend on what Reset does to
    // the codec's fields.
    unsigned produced = static_cast<unsigned>(deflator.mOutputBytes);
    deflator.Reset();
    return produced;
}

unsigned CompressionBase::PerformDecompression(const void* src, qv::core::codec::IBufCodec& codec, void* dst)
{
    // No destination size is passed, so dst must already hold GetDecodedSize(src) bytes.
    return codec.Decode(dst, src);
}

unsigned CompressionBase::PerformDecompression(const void* src, qv::core::codec::IBufCodec& codec, void** dst)
{
    unsigned decompressAllocSize = codec.GetDecodedSize(src);
    // An empty stream still gets a buffer of its own, which the caller frees.
    void* buffer = Qx::Allocator::ICoreAllocator::GetDefaultAllocator()->Alloc(
        decompressAllocSize != 0 ? decompressAllocSize : 1, "DecompressBuffer", 0, 128, 0);
    unsigned decompressSize = codec.Decode(buffer, src);
    // CramletInflate returns 0 for a stream it rejects, so a sound header with a corrupt body
    // fails this comparison; a bad header gives 0 from both calls and passes as empty.
    xcoreAssert(decompressAllocSize == decompressSize);
    *dst = buffer;
    return decompressSize;
}

}  // namespace xcore
