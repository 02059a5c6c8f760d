// The codec interfaces: streaming codecs and whole-buffer decoders.
#pragma once

#include "core/CoreTypes.h"
#include "core/qx/QxAllocator.h"

namespace qv {
namespace core {
namespace codec {

class ICodec {
public:
    enum Mode { RUN = 0, FLUSH = 1, FINISH = 2 };
    enum Result { OK = 0, STREAM_END = 1, ERROR = -1 };

    // Without an allocator of its own the codec works from the default one.
    explicit ICodec(Qx::Allocator::ICoreAllocator* allocator = nullptr, unsigned level = 6)
        : mAllocator(allocator ? allocator : Qx::Allocator::ICoreAllocator::GetDefaultAllocator()), mReady(true),
          mLevel(level > 9 ? 9 : level) {}
    virtual ~ICodec() {}

    void SetInputBuffer(const void* data, unsigned size)
    {
        mInputBuffer = static_cast<const unsigned char*>(data);
        mInputBytesAvailable = size;
    }
    void SetOutputBuffer(void* data, unsigned size)
    {
        mOutputBuffer = static_cast<unsigned char*>(data);
        mOutputBytesAvailable = size;
    }
    virtual int Exec(Mode mode) = 0;
    virtual void Reset() { mOutputBytes = 0; }

    Qx::Allocator::ICoreAllocator* mAllocator;
    bool mReady;
    unsigned mLevel;
    unsigned mInputBytesAvailable = 0;
    unsigned mOutputBytesAvailable = 0;
    alignas(8) u64 mOutputBytes = 0;
    const unsigned char* mInputBuffer = nullptr;
    unsigned char* mOutputBuffer = nullptr;
};

// Whole-buffer decoder.
class IBufCodec {
public:
    virtual ~IBufCodec() {}
    // Decodes the stream at source into destination; the bytes produced.
    virtual unsigned Decode(void* destination, const void* source) = 0;
    // Bytes the stream at source decodes to.
    virtual unsigned GetDecodedSize(const void* source) = 0;
};

}  // namespace codec
}  // namespace core
}  // namespace qv
