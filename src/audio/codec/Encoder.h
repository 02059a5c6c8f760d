// The encoder base and descriptor. The game encodes nothing; the shape is
// kept so that the registries of both directions match.
#pragma once

#include <cstdint>

#include "audio/core/List.h"

namespace qv { namespace audio { namespace core {

class System;
struct EncoderDesc;

class Encoder {
public:
    // What every encoder supplies: encode a block of planar samples, and
    // finish the stream.
    virtual int32_t Encode(const float* const* samples, int32_t count) = 0;
    virtual int32_t Flush() = 0;
    virtual int32_t GetDataRateOverhead() const { return mNumChannels * 10240; }
    virtual int32_t GetSeekMemoryRequired(int32_t /*samples*/) const { return 0; }
    // Destroys without freeing, then returns the memory to the system.
    virtual void Release();
    virtual ~Encoder() = default;

    System* mpSystem = nullptr;
    EncoderDesc* mpEncoderDesc = nullptr;
    float mAverageDataRate = 0.0f;
    float mVbrQuality = 0.0f;
    int32_t mCbrRate = 0;
    int32_t mLoopStart = 0;
    int32_t mLoopEnd = 0;
    int32_t mSampleRate = 0;
    uint8_t mNumChannels = 0;
    uint8_t mBitRateManagement = 0;
    bool mIsChunked = false;
};

struct EncoderDesc {
    uint32_t guid;
    Encoder* (*CreateInstance)(System* system, uint32_t channels);
    ListNode listNode;
    uint16_t maxLatency;
    uint8_t seekDataVersion;
    uint8_t isSeekable;
    uint8_t isLoopInfoRequired;
};

}}}  // namespace qv::audio::core
