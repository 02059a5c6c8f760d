// The decoder base: a ring of feed requests that players fill, the decode
// loop that drains it into planar floats, and, for codecs that decode whole
// blocks, an internal block buffer. Codecs are described by a `DecoderDesc`
// and built by `DecoderFactory`.
#pragma once

#include <cstdint>
#include <new>

#include "audio/core/Guid.h"
#include "audio/core/List.h"
#include "audio/core/SampleBuffer.h"

namespace qv { namespace audio { namespace core {

class System;
class Decoder;

// One slot of the request ring; numSamples 0 marks a free slot.
struct RequestDesc {
    const void* pSrc;
    const void* pSeekData;
    int32_t decoderSkip;  // samples decoded but not delivered at the start
    int32_t numSamples;   // samples covered, the skipped ones included
    int32_t numBytes;     // 0 when not given
    uint8_t feedType;     // Decoder::FeedType
    uint8_t seekDataVersion;
};

struct DecoderDesc {
    uint32_t (*pGetSize)(uint32_t channels, uint32_t* alignment);
    int (*pCreateInstanceEvent)(Decoder* decoder);
    void (*pReleaseEvent)(Decoder* decoder);
    int32_t (*pDecodeEvent)(Decoder* decoder, SampleBuffer* out, int32_t samples);
    ListNode listNode;
    uint32_t guid;          // four characters, the first in the high byte
    uint16_t maxBlockSize;  // samples a block-based codec decodes per call; 0: sample-exact
};

// The base's own fields, kept apart so that a codec's construction over a
// prepared base can carry them across.
struct DecoderFields {
    System* mpSystemUseGetSystemAccessor;
    Decoder* mpDecoder;
    void (*mpReleaseEvent)(Decoder* decoder);
    float* mSampleBufferStorage;
    int32_t (*mpDecodeEvent)(Decoder* decoder, SampleBuffer* out, int32_t samples);
    uint32_t mGuid;
    int32_t mDecodeSlotSamplesDecoded;
    uint32_t mInstanceSize;
    uint32_t mRequestDescOffset;
    uint32_t mSampleBufferOffset;  // modulo 65536
    uint16_t mDecodedSamplesAvailable;
    uint8_t mNumChannels;
    uint8_t mFeedSlot;
    uint8_t mPrepareSlot;
    uint8_t mDecodeSlot;
    uint8_t mMaxSlots;
    uint8_t mIsBlockBased;
};

class Decoder : public DecoderFields {
public:
    enum FeedType : uint8_t { FEEDTYPE_NEWSTREAM = 0, FEEDTYPE_CONTINUE = 1 };

    Decoder() = default;
    virtual void FeedEvent(int /*slot*/) {}
    virtual ~Decoder() = default;

    // The slot filled, or 0 when the ring is full (nothing is stored).
    int Feed(const void* pSrc, int32_t numSamples, uint8_t feedType, int32_t decoderSkip, const void* pSeekData,
             uint8_t seekDataVersion, int32_t numBytes);
    uint8_t AdvanceSlot(uint8_t* cursor) const;
    // The next request whose data the codec takes up, or null.
    RequestDesc* GetCurrentRequestDesc();
    RequestDesc* GetDecodingRequestDesc();
    void AdvanceDecodeState(int32_t n);
    int32_t GetSamplesRemaining(int slot) const;
    void Release();

    RequestDesc* Requests() const
    {
        return reinterpret_cast<RequestDesc*>(reinterpret_cast<uintptr_t>(this) + mRequestDescOffset);
    }
    SampleBuffer* BlockBuffer() const
    {
        return reinterpret_cast<SampleBuffer*>(reinterpret_cast<uintptr_t>(this) + mSampleBufferOffset);
    }
    System* GetSystem() const { return mpSystemUseGetSystemAccessor; }

    // Builds codec T over a decoder the factory prepared, keeping its base fields.
    template <typename T>
    static T* ConstructOver(Decoder* prepared)
    {
        const DecoderFields fields = *prepared;
        prepared->~Decoder();
        T* codec = new (prepared) T();
        static_cast<DecoderFields&>(*codec) = fields;
        return codec;
    }
};

struct DecoderBaseModule {
    // Samples written to every channel of out (at most n; fewer when the ring runs dry).
    static int32_t DecodeImpl(Decoder* decoder, SampleBuffer* out, int32_t n);
};

// A ready decoder, or null when memory runs out or the codec refuses.
Decoder* DecoderFactory(const DecoderDesc* desc, uint32_t numChannels, uint32_t slots, System* system);

// The instance size and alignment a codec class reports.
template <typename T>
uint32_t GetSizeOf(uint32_t /*channels*/, uint32_t* alignment)
{
    *alignment = 16;
    return sizeof(T);
}

}}}  // namespace qv::audio::core
