// The QxLayer3 codec: layer III granules as self-contained units. "QL31"
// reads version-1 units (a flag byte, the granule, an optional PCM block);
// "L32P" and "L32S" read version-2 blocks (a size header, optionally an
// offset, PCM count and granule size, then the granule and PCM frames). A
// stream of more than two channels interleaves the units of its one- or
// two-channel sub-streams, one core each.
#pragma once

#include "audio/codec/Decoder.h"
#include "audio/codec/QxLayer3Core.h"

namespace qv { namespace audio { namespace core {

enum BlockOffsetMode : uint8_t {
    BLOCKOFFSETMODE_IGNORE = 0,    // the first mOffsetSamples are dropped
    BLOCKOFFSETMODE_PRESERVE = 1,  // kept
    BLOCKOFFSETMODE_MUTE = 2,      // kept and silenced
    BLOCKOFFSETMODE_MAX = 3,
};

struct QxLayer32Block {
    // Parses the block header at p; returns the block size in bytes.
    uint32_t Read(const uint8_t* p);
    static uint32_t ReadBlockSize(const uint8_t* p) { return (uint32_t(p[0]) << 8 | p[1]) & 0xFFFu; }
    uint32_t GetUsableSamples() const;

    System* mpSystem = nullptr;
    uint32_t mGranuleOffset = 0;  // 0: no granule
    uint32_t mGranuleSize = 0;
    uint32_t mPcmDataOffset = 0;
    uint32_t mPcmSamples = 0;
    uint32_t mNumChannels = 0;
    uint32_t mOffsetSamples = 0;
    BlockOffsetMode mBlockOffsetMode = BLOCKOFFSETMODE_IGNORE;
};

// Samples of the decoder delay a new "QL31" stream removes.
constexpr int32_t kQxLayer3Latency = 1105;

class QxLayer3DecBase : public Decoder {
public:
    static uint32_t GetSize(uint32_t channels, uint32_t* alignment);
    static int CreateInstance(Decoder* decoder, uint8_t version);
    static void ReleaseEvent(Decoder* decoder);
    static int32_t DecodeEvent(Decoder* decoder, SampleBuffer* out, int32_t samples);

    void Reset();
    void SkipBlocks();
    // Decodes one unit of `core` into rows (576 samples each); returns the
    // unit's size in bytes.
    uint32_t DecodeGranule(const uint8_t* unit, float* const* outputs, QxLayer3Core* core, int32_t* usable,
                           int32_t* latencyDropped, int32_t* skipDropped, uint32_t channels);
    // A version-1 PCM block; returns its size, 8 + channels * count * 2.
    uint32_t DecodeSpecialBlock(const uint8_t* p, float* const* outputs, uint32_t channels, uint32_t first);
    static void DecodePcm(float* const* outputs, const uint8_t* src, uint32_t channels, uint32_t count);

    const uint8_t* mpEncodedSample = nullptr;
    const uint8_t* mpEncodedDataEnd = nullptr;
    const int16_t* mpSeekData = nullptr;
    QxLayer3Core* mpQxLayer3Cores = nullptr;
    int32_t mRemainingSamples = 0;
    int32_t mNextBlockSize = 0;
    int32_t mLatency = kQxLayer3Latency;
    int32_t mSkipSamples = 0;
    uint8_t mOpenDecoders = 0;
    uint8_t mNewFeed = 0;
    uint8_t mVersion = 0;
    uint8_t mTotalChannels = 0;
    uint8_t mNumQxLayer3CoreInstances = 0;

private:
    uint32_t BytesLeft(const uint8_t* p) const;
};

struct QxLayer31Dec {
    static DecoderDesc* GetDecoderDesc();
    static int CreateInstanceEvent(Decoder* decoder) { return QxLayer3DecBase::CreateInstance(decoder, 0); }
};
struct QxLayer32PcmDec {
    static DecoderDesc* GetDecoderDesc();
    static int CreateInstanceEvent(Decoder* decoder) { return QxLayer3DecBase::CreateInstance(decoder, 1); }
};
struct QxLayer32SpikeDec {
    static DecoderDesc* GetDecoderDesc();
    static int CreateInstanceEvent(Decoder* decoder) { return QxLayer3DecBase::CreateInstance(decoder, 2); }
};

}}}  // namespace qv::audio::core
